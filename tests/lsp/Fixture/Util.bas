Attribute VB_Name = "Util"
Option Explicit
Global Const APP_TITLE = "Fixture €"

Public Function Greeting(ByVal who As String) As String
    Dim prefix As String
    prefix = "Grüße, "
    Greeting = prefix & who
End Function

Public Sub ShowMain()
    frmMain.Show
    frmMain.txtName.Text = APP_TITLE
End Sub
