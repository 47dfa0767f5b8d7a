VERSION 4.00
Begin VB.Form frmMain 
   Caption         =   "Café"
   ClientHeight    =   3000
   ClientLeft      =   60
   ClientTop       =   60
   ClientWidth     =   4000
   Begin VB.Frame fraBox 
      Caption         =   "Box"
      Height          =   1500
      Left            =   120
      Top             =   120
      Width           =   3000
      Begin VB.CommandButton cmdGo 
         Caption         =   "Go"
         Height          =   375
         Index           =   0
         Left            =   120
         Top             =   240
         Width           =   1000
      End
      Begin VB.CommandButton cmdGo 
         Caption         =   "Go again"
         Height          =   375
         Index           =   1
         Left            =   1200
         Top             =   240
         Width           =   1000
      End
   End
   Begin VB.TextBox txtName 
      Height          =   285
      Left            =   120
      Top             =   1800
      Width           =   2000
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_Creatable = False
Option Explicit
Dim mCount As Integer

Private Sub cmdGo_Click(Index As Integer)
    mCount = mCount + 1
    txtName.Text = Greeting("é") & cmdGo(Index).Caption
End Sub

Private Sub txtName_Change()
If Len(txtName.Text) > 3 Then
Beep
End If
End Sub

Private Sub lblGone_Click()
    mCount = 0
End Sub
