Attribute VB_Name = "Mod1"
Option Explicit

Sub Run1()
End Sub
