VERSION 4.00
Begin VB.Form frmOptions 
   BorderStyle     =   3  'Fixed Dialog
   Caption         =   "Options"
   ClientHeight    =   2910
   ClientLeft      =   2760
   ClientTop       =   3750
   ClientWidth     =   4500
   Height          =   3315
   Left            =   2700
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   ScaleHeight     =   2910
   ScaleWidth      =   4500
   Top             =   3405
   Width           =   4620
   Begin VB.Frame fraSave 
      Caption         =   "When saving"
      Height          =   1575
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   4215
      Begin VB.CheckBox chkBackup 
         Caption         =   "Keep a &backup copy"
         Height          =   255
         Left            =   240
         TabIndex        =   1
         Top             =   360
         Value           =   1  'Checked
         Width           =   3735
      End
      Begin VB.OptionButton optAnsi 
         Caption         =   "&ANSI text"
         Height          =   255
         Left            =   240
         TabIndex        =   2
         Top             =   720
         Value           =   -1  'True
         Width           =   3735
      End
      Begin VB.OptionButton optOem 
         Caption         =   "&OEM text"
         Height          =   255
         Left            =   240
         TabIndex        =   3
         Top             =   1080
         Width           =   3735
      End
   End
   Begin VB.CommandButton cmdOK 
      Caption         =   "OK"
      Default         =   -1  'True
      Height          =   495
      Left            =   1800
      TabIndex        =   4
      Top             =   2160
      Width           =   1215
   End
   Begin VB.CommandButton cmdCancel 
      Cancel          =   -1  'True
      Caption         =   "Cancel"
      Height          =   495
      Left            =   3120
      TabIndex        =   5
      Top             =   2160
      Width           =   1215
   End
End
Attribute VB_Name = "frmOptions"
Attribute VB_Creatable = False
Attribute VB_Exposed = False
Option Explicit

Private Sub chkBackup_Click()
    KeepBackup = (chkBackup.Value = 1)
End Sub

Private Sub cmdCancel_Click()
    Unload Me
End Sub

Private Sub cmdOK_Click()
    If optAnsi.Value Then
        SaveMode = 0
    Else
        SaveMode = 1
    End If
    Unload Me
End Sub

Private Sub optOem_Click()
    lblHint = "OEM"
End Sub
