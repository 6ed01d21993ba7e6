Attribute VB_Name = "modMain"
Option Explicit

' 全局常量：商店的名字
Public Const SHOP_NAME As String = "Trovex 小店"
Private Const MAX_CUSTOMERS As Long = 100

Private mcolCustomers As Collection

Rem Starts the program and shows the main form.
Public Sub Main()
    Set mcolCustomers = New Collection
    LoadCustomers
    frmMain.Show
End Sub

' Adds a few customers so that the list is not empty.
' The names hold apostrophes: O'Brien's shop isn't a comment.
Private Sub LoadCustomers()
    Dim objCustomer As clsCustomer
    Set objCustomer = New clsCustomer
    objCustomer.Name = "O'Brien"
    objCustomer.City = "北京"
    mcolCustomers.Add objCustomer, objCustomer.Name
    Set objCustomer = New clsCustomer
    objCustomer.Name = "Zhang San"   ' 张三
    objCustomer.City = "上海"
    mcolCustomers.Add objCustomer, objCustomer.Name
End Sub

Public Function CustomerCount() As Long
    CustomerCount = mcolCustomers.Count
End Function

Public Function FindCustomer(ByVal strName As String) As clsCustomer
    Dim objCustomer As clsCustomer
    For Each objCustomer In mcolCustomers
        If StrComp(objCustomer.Name, strName, vbTextCompare) = 0 Then
            Set FindCustomer = objCustomer
            Exit Function
        End If
    Next
End Function

Public Function Describe(ByVal strName As String, _
                         ByVal strCity As String) As String
    ' A continued line above: the comment sits after it.
    Describe = strName & " (" & strCity & ")" _
             & " - " & SHOP_NAME
End Function
