Attribute VB_Name = "Mod6"
Option Explicit

Sub Run6()
End Sub
