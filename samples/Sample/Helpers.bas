Attribute VB_Name = "Helpers"
Option Explicit

Sub CenterOnScreen(F As Form)
    F.Left = Screen.Width / 2 - F.Width / 2
    F.Top = Screen.Height / 2 - F.Height / 2
End Sub

Function CountWords(ByVal Text As String) As Integer
Dim Count As Integer
Dim InWord As Integer
Dim I As Integer
For I = 1 To Len(Text)
If Mid$(Text, I, 1) = " " Then
InWord = False
ElseIf Not InWord Then
InWord = True
Count = Count + 1
End If
Next I
CountWords = Count
End Function

Function DayName(ByVal Day As Integer) As String
Select Case Day
Case 1
DayName = "Sunday"
Case 7
DayName = "Saturday"
Case Else
DayName = "Weekday"
End Select
End Function
