-- Rename: a control array with its event procedure and its uses in the
-- form and through the form elsewhere; a procedure across modules; the
-- refusals.
local h = require('harness')
h.start()
local util = h.open('Util.bas')
local form = h.open('Main.frm')

local function rename(buf, line, character, new)
  local params = h.at(buf, line, character)
  params.newName = new
  local result, err = h.request('textDocument/rename', params, buf)
  if result then
    vim.lsp.util.apply_workspace_edit(result, 'utf-16')
  end
  return result, err
end

-- txtName: its Begin line, its Change event, its uses in the form and
-- frmMain.txtName in Util.bas.
assert(rename(form, 30, 22, 'txtUser'))
local lines = h.lines(form)
h.eq(lines[31], '   Begin VB.TextBox txtUser ', 'the Begin line')
h.eq(lines[45], '    txtUser.Text = Greeting("é") & cmdGo(Index).Caption', 'a use in the form')
h.eq(lines[48], 'Private Sub txtUser_Change()', 'the event procedure')
h.eq(h.lines(util)[13], '    frmMain.txtUser.Text = APP_TITLE', 'the use through the form')

-- The control array: both elements and cmdGo_Click.
assert(rename(form, 44, 37, "cmdRun"))
lines = h.lines(form)
h.eq({ lines[14], lines[22], lines[43] },
  { '      Begin VB.CommandButton cmdRun ', '      Begin VB.CommandButton cmdRun ',
    'Private Sub cmdRun_Click(Index As Integer)' }, 'the array and its event procedure')

-- A procedure: the header and its calls in other files.
assert(rename(util, 4, 18, 'Salute'))
h.eq(h.lines(util)[5], 'Public Function Salute(ByVal who As String) As String', 'the header')
h.eq(h.lines(util)[8], '    Salute = prefix & who', 'the return value')
h.eq(h.lines(form)[45], '    txtUser.Text = Salute("é") & cmdRun(Index).Caption', 'the call')

-- Refused, with the reason.
local cases = {
  { form, 13, 30, 'txtUser', 'a control named txtUser already exists on frmMain' },
  { util, 4, 18, 'ShowMain', 'ShowMain already exists: Util.bas:11' },
  { util, 4, 18, '2fast', "'2fast' is not a valid name: a letter, then letters, digits and _, at most 40" },
  { util, 4, 18, 'Next', "'Next' is a reserved word" },
  { util, 1, 3, 'Foo', 'only procedures and controls can be renamed' },
}
for _, c in ipairs(cases) do
  local result, err = rename(c[1], c[2], c[3], c[4])
  h.eq({ result, err and err.message }, { nil, c[5] }, 'renaming to ' .. c[4])
end

-- Saved, the files on disk hold the renamed text.
vim.cmd('wall')
assert(h.disk('Util.bas'):find('frmMain.txtUser.Text = APP_TITLE\r\n', 1, true), 'Util.bas on disk')
h.done()
