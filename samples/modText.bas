Attribute VB_Name = "modText"
Option Explicit

' Text helpers. REM in upper case below is a comment too.
REM Trims and collapses blanks.
Public Function CleanText(ByVal strText As String) As String
    Dim strResult As String
    strResult = Trim$(strText)
    Do While InStr(strResult, "  ") > 0
        strResult = Replace(strResult, "  ", " ")
    Loop
    CleanText = strResult
End Function

Public Function Quote(ByVal strText As String) As String
    Quote = "'" & Replace(strText, "'", "''") & "'"   ' SQL-style quoting
End Function

' 把文字翻成拼音的占位函数
Public Function ToPinyin(ByVal strText As String) As String
    Select Case strText
        Case "北京": ToPinyin = "Beijing"
        Case "上海": ToPinyin = "Shanghai"
        Case Else: ToPinyin = strText
    End Select
End Function
