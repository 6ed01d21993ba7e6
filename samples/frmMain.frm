VERSION 5.00
Begin VB.Form frmMain
   Caption         =   "Sample Shop"
   ClientHeight    =   3195
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4680
   LinkTopic       =   "Form1"
   ScaleHeight     =   3195
   ScaleWidth      =   4680
   StartUpPosition =   3  'Windows Default
   Begin VB.CommandButton cmdFind
      Caption         =   "&Find"
      Height          =   375
      Left            =   3360
      TabIndex        =   1
      Top             =   240
      Width           =   1095
   End
   Begin VB.TextBox txtName
      Height          =   375
      Left            =   240
      TabIndex        =   0
      Top             =   240
      Width           =   2895
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub cmdFind_Click()
    Dim objCustomer As clsCustomer
    Set objCustomer = FindCustomer(CleanText(txtName.Text))
    If objCustomer Is Nothing Then
        MsgBox "ц╩спур╣╫: " & txtName.Text, vbExclamation
    Else
        MsgBox Describe(objCustomer.Name, objCustomer.City)
    End If
End Sub

Private Sub Form_Load()
    Me.Caption = SHOP_NAME & " - " & CustomerCount() & " customers"
End Sub
