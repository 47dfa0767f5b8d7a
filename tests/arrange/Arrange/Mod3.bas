Attribute VB_Name = "Mod3"
Option Explicit

Sub Run3()
End Sub
