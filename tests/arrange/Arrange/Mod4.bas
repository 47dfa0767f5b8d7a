Attribute VB_Name = "Mod4"
Option Explicit

Sub Run4()
End Sub
