VERSION 4.00
Begin VB.Form frmKeypad 
   Caption         =   "Keypad"
   ClientHeight    =   2415
   ClientLeft      =   3000
   ClientTop       =   2500
   ClientWidth     =   2655
   BeginProperty Font 
      name            =   "MS Sans Serif"
      charset         =   0
      weight          =   700
      size            =   9.75
      underline       =   0   'False
      italic          =   0   'False
      strikethrough   =   0   'False
   EndProperty
   Height          =   2820
   Left            =   2940
   LinkTopic       =   "Form1"
   ScaleHeight     =   2415
   ScaleWidth      =   2655
   Top             =   2155
   Width           =   2775
   Begin VB.TextBox txtDisplay 
      Alignment       =   1  'Right Justify
      Height          =   375
      Left            =   120
      TabIndex        =   0
      Text            =   "0"
      Top             =   120
      Width           =   2415
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "1"
      Height          =   495
      Index           =   0
      Left            =   120
      TabIndex        =   1
      Top             =   600
      Width           =   735
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "2"
      Height          =   495
      Index           =   1
      Left            =   960
      TabIndex        =   2
      Top             =   600
      Width           =   735
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "3"
      Height          =   495
      Index           =   2
      Left            =   1800
      TabIndex        =   3
      Top             =   600
      Width           =   735
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "4"
      Height          =   495
      Index           =   3
      Left            =   120
      TabIndex        =   4
      Top             =   1200
      Width           =   735
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "5"
      Height          =   495
      Index           =   4
      Left            =   960
      TabIndex        =   5
      Top             =   1200
      Width           =   735
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "6"
      Height          =   495
      Index           =   5
      Left            =   1800
      TabIndex        =   6
      Top             =   1200
      Width           =   735
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "7"
      Height          =   495
      Index           =   6
      Left            =   120
      TabIndex        =   7
      Top             =   1800
      Width           =   735
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "8"
      Height          =   495
      Index           =   7
      Left            =   960
      TabIndex        =   8
      Top             =   1800
      Width           =   735
   End
   Begin VB.CommandButton cmdDigit 
      Caption         =   "9"
      Height          =   495
      Index           =   8
      Left            =   1800
      TabIndex        =   9
      Top             =   1800
      Width           =   735
   End
End
Attribute VB_Name = "frmKeypad"
Attribute VB_Creatable = False
Attribute VB_Exposed = False
Option Explicit

Private Sub cmdDigit_Click(Index As Integer)
    If txtDisplay.Text = "0" Then
        txtDisplay.Text = cmdDigit(Index).Caption
    Else
        txtDisplay.Text = txtDisplay.Text & cmdDigit(Index).Caption
    End If
End Sub

Private Sub Form_Load()
    txtDisplay.Text = "0"
End Sub
