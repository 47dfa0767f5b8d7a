VERSION 4.00
Begin VB.Form frmPics 
   Caption         =   "Pictures"
   ClientHeight    =   2000
   ClientLeft      =   60
   ClientTop       =   60
   ClientWidth     =   3000
   Begin VB.Image imgLogo 
      Height          =   480
      Left            =   120
      Picture         =   "Pics.frx":0000
      Top             =   120
      Width           =   480
   End
End
Attribute VB_Name = "frmPics"
Private Sub imgLogo_Click()
    Beep
End Sub
