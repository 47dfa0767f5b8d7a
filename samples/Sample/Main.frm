VERSION 4.00
Begin VB.Form frmMain 
   Caption         =   "Sample Notes"
   ClientHeight    =   4140
   ClientLeft      =   1140
   ClientTop       =   1770
   ClientWidth     =   6690
   Height          =   4830
   Left            =   1080
   LinkTopic       =   "Form1"
   ScaleHeight     =   4140
   ScaleWidth      =   6690
   Top             =   1140
   Width           =   6810
   Begin VB.TextBox txtNotes 
      Height          =   2895
      Left            =   120
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      TabIndex        =   0
      Top             =   120
      Width           =   6375
   End
   Begin VB.CommandButton cmdSave 
      Caption         =   "&Save"
      Height          =   495
      Left            =   120
      TabIndex        =   1
      Top             =   3240
      Width           =   1215
   End
   Begin VB.CommandButton cmdClear 
      Caption         =   "C&lear"
      Height          =   495
      Left            =   1560
      TabIndex        =   2
      Top             =   3240
      Width           =   1215
   End
   Begin VB.Label lblStatus 
      Caption         =   "Ready"
      Height          =   255
      Left            =   3000
      TabIndex        =   3
      Top             =   3360
      Width           =   3495
   End
   Begin VB.Menu mnuFile 
      Caption         =   "&File"
      Begin VB.Menu mnuFileOpen 
         Caption         =   "&Open..."
         Shortcut        =   ^O
      End
      Begin VB.Menu mnuFileSep 
         Caption         =   "-"
      End
      Begin VB.Menu mnuFileExit 
         Caption         =   "E&xit"
      End
   End
   Begin VB.Menu mnuTools 
      Caption         =   "&Tools"
      Begin VB.Menu mnuToolsOptions 
         Caption         =   "&Options..."
      End
      Begin VB.Menu mnuToolsKeypad 
         Caption         =   "&Keypad"
      End
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_Creatable = False
Attribute VB_Exposed = False
Option Explicit

Private Sub cmdClear_Click()
    txtNotes.Text = ""
    lblStatus.Caption = "Cleared"
End Sub

Private Sub cmdSave_Click()
    Dim Handle As Integer
    Handle = FreeFile
    Open NotesPath() For Output As #Handle
    Print #Handle, txtNotes.Text
    Close #Handle
    lblStatus.Caption = "Saved"
End Sub

Private Sub Form_Load()
    CenterOnScreen Me
    lblStatus.Caption = "Ready"
End Sub

Private Sub mnuFileExit_Click()
    Unload Me
End Sub

Private Sub mnuToolsKeypad_Click()
    frmKeypad.Show 1
End Sub

Private Sub mnuToolsOptions_Click()
    frmOptions.Show 1
End Sub
