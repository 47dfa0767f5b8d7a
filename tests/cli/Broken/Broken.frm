VERSION 4.00
Begin VB.Form frmBroken 
   Caption         =   "Broken"
   Begin VB.Frame Frame1 
      Caption         =   "Open frame"
      Begin VB.CommandButton Command1 
         Caption         =   "OK"
      End
End
Attribute VB_Name = "frmBroken"
