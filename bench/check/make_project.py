#!/usr/bin/env python3
"""Writes a synthetic project: FORMS forms (default 2000), each with a
frame of controls, a control array, a menu, a .frx companion and event code,
plus a few modules. Usage: make_project.py DIR [FORMS]"""
import os
import sys


def form(i):
    name = "frmF%04d" % i
    lines = ["VERSION 4.00", "Begin VB.Form " + name,
             '   Caption         =   "Form %d"' % i,
             "   ClientHeight    =   4000", "   ClientWidth     =   6000",
             '   Icon            =   "%s.frx":0000' % name,
             "   Begin VB.Frame Frame1",
             '      Caption         =   "Group"', "      Height          =   2000",
             "      Width           =   3000"]
    for c in range(8):
        lines += ["      Begin VB.TextBox Text%d" % c, "         Height          =   300",
                  "         Left            =   %d" % (100 + 50 * c), '         Text            =   "t"',
                  "         Top             =   %d" % (100 * c), "         Width           =   1200",
                  "      End"]
    lines.append("   End")
    for c in range(6):
        lines += ["   Begin VB.CommandButton cmdItem", '      Caption         =   "%d"' % c,
                  "      Index           =   %d" % c, "      Left            =   %d" % (3200 + 40 * c),
                  "      Top             =   %d" % (200 * c), "   End"]
    lines += ["   Begin VB.Menu mnuFile", '      Caption         =   "&File"',
              "      Begin VB.Menu mnuExit", '         Caption         =   "E&xit"', "      End",
              "   End", "End", 'Attribute VB_Name = "%s"' % name, "Option Explicit", "",
              "Private Sub Form_Load()", "    Text0.Text = \"loaded\"", "End Sub", "",
              "Private Sub cmdItem_Click(Index As Integer)",
              "    MsgBox \"Item \" & Index", "End Sub", ""]
    for c in range(8):
        lines += ["Private Sub Text%d_Change()" % c, "    If Len(Text%d.Text) > 10 Then" % c,
                  "        Text%d.Text = Left$(Text%d.Text, 10)" % (c, c), "    End If",
                  "End Sub", ""]
    lines += ["Private Sub mnuExit_Click()", "    Unload Me", "End Sub"]
    return "\r\n".join(lines) + "\r\n"


def main():
    out = sys.argv[1]
    forms = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    os.makedirs(os.path.join(out, "forms"), exist_ok=True)
    project = []
    for i in range(forms):
        name = "frmF%04d" % i
        with open(os.path.join(out, "forms", name + ".frm"), "w", newline="") as f:
            f.write(form(i))
        with open(os.path.join(out, "forms", name + ".frx"), "wb") as f:
            f.write(b"\x00" * 64)
        project.append("Form=forms\\%s.frm" % name)
    for m in range(20):
        with open(os.path.join(out, "Mod%02d.bas" % m), "w", newline="") as f:
            f.write('Attribute VB_Name = "Mod%02d"\r\nSub Helper%02d()\r\nEnd Sub\r\n' % (m, m))
        project.append("Module=Mod%02d; Mod%02d.bas" % (m, m))
    project.append('Name="Synthetic"')
    with open(os.path.join(out, "Synthetic.vbp"), "w", newline="") as f:
        f.write("\r\n".join(project) + "\r\n")


main()
