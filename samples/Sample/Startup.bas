Attribute VB_Name = "Startup"
Option Explicit

Global KeepBackup As Integer
Global SaveMode As Integer

Sub Main()
    KeepBackup = True
    SaveMode = 0
    frmMain.Show
End Sub

Function NotesPath() As String
    NotesPath = App.Path & "\NOTES.TXT"
End Function
