VERSION 4.00
Begin VB.Form frmLayout 
   Caption         =   "Layout"
   ClientHeight    =   4500
   ClientLeft      =   1000
   ClientTop       =   1000
   ClientWidth     =   6000
   Height          =   4900
   Left            =   940
   LinkTopic       =   "Form1"
   ScaleHeight     =   4500
   ScaleWidth      =   6000
   Top             =   655
   Width           =   6120
   Begin VB.Label lblOne 
      Caption         =   "One"
      Height          =   300
      Left            =   240
      TabIndex        =   0
      Top             =   100
      Width           =   1200
   End
   Begin VB.Label lblTwo 
      Caption         =   "Two"
      Height          =   300
      Left            =   1680
      TabIndex        =   1
      Top             =   600
      Width           =   900
   End
   Begin VB.Label lblThree 
      Caption         =   "Three"
      Height          =   300
      Left            =   3000
      TabIndex        =   2
      Top             =   2000
      Width           =   600
   End
   Begin VB.Label lblTwin 
      Caption         =   "Twin"
      Height          =   300
      Left            =   3720
      TabIndex        =   3
      Top             =   2000
      Width           =   600
   End
   Begin VB.Label lblUpA 
      Caption         =   "Up A"
      Height          =   300
      Left            =   4440
      TabIndex        =   4
      Top             =   -500
      Width           =   600
   End
   Begin VB.Label lblUpB 
      Caption         =   "Up B"
      Height          =   300
      Left            =   5160
      TabIndex        =   5
      Top             =   -120
      Width           =   600
   End
   Begin VB.Label lblHideA 
      Caption         =   "Hidden A"
      Height          =   255
      Left            =   -6000
      TabIndex        =   6
      Top             =   3000
      Width           =   1000
   End
   Begin VB.Label lblHideB 
      Caption         =   "Hidden B"
      Height          =   255
      Left            =   -4000
      TabIndex        =   7
      Top             =   3300
      Width           =   500
   End
   Begin VB.CommandButton cmdGo 
      Caption         =   "Go"
      Height          =   495
      Left            =   240
      TabIndex        =   8
      Top             =   3600
      Width           =   1215
   End
   Begin VB.Timer tmrPoll 
      Interval        =   500
      Left            =   4800
      Top             =   3600
   End
End
Attribute VB_Name = "frmLayout"
Attribute VB_Creatable = False
Attribute VB_Exposed = False
Option Explicit
