VERSION 4.00
Begin VB.Form frmTarget 
   Caption         =   "Target"
   ClientHeight    =   2000
   ClientLeft      =   60
   ClientTop       =   60
   ClientWidth     =   3000
End
Attribute VB_Name = "frmTarget"
Option Explicit
