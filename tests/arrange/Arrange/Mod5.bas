Attribute VB_Name = "Mod5"
Option Explicit

Sub Run5()
End Sub
