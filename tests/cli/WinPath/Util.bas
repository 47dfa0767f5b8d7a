Attribute VB_Name = "Util"
Public Total As Long
