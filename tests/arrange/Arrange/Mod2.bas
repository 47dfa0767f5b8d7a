Attribute VB_Name = "Mod2"
Option Explicit

Sub Run2()
End Sub
