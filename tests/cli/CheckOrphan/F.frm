VERSION 4.00
Begin VB.Form F
   Caption = "F"
End
Attribute VB_Name = "F"
Sub cmdGone_Click()
End Sub
