Attribute VB_Name = "Mod7"
Option Explicit

Sub Run7()
End Sub
