Attribute VB_Name = "Mod1"
Sub Main()
End Sub
