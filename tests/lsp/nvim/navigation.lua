-- Definition, references and hover across the project, with a non-ASCII
-- line in between.
local h = require('harness')
h.start()
local form = h.open('Main.frm')

-- Greeting("é") & cmdGo(Index).Caption: the columns are UTF-16 units of
-- the decoded Windows-1252 line.
local line = h.lines(form)[45]
h.eq(line, '    txtName.Text = Greeting("é") & cmdGo(Index).Caption', 'the line as decoded')

h.eq(h.places(h.request('textDocument/definition', h.at(form, 44, 21), form)),
  { 'Util.bas:4:16' }, 'Greeting')
h.eq(h.places(h.request('textDocument/definition', h.at(form, 44, 36), form)),
  { 'Main.frm:13:29', 'Main.frm:21:29' }, 'the control array cmdGo')
h.eq(h.places(h.request('textDocument/definition', h.at(form, 42, 15), form)),
  { 'Main.frm:13:29', 'Main.frm:21:29' }, 'the event procedure points at its control')

local params = h.at(form, 44, 36)
params.context = { includeDeclaration = true }
h.eq(h.places(h.request('textDocument/references', params, form)),
  { 'Main.frm:13:29', 'Main.frm:21:29', 'Main.frm:44:35' }, 'references to cmdGo')

local hover = h.request('textDocument/hover', h.at(form, 44, 21), form)
h.eq(hover.contents.value,
  '```vb\nPublic Function Greeting(ByVal who As String) As String\n```\nUtil.bas:5', 'hover')

-- Jump with the editor's own command and land on the Begin line.
vim.api.nvim_win_set_cursor(0, { 45, 22 }) -- on Greeting
vim.lsp.buf.definition()
vim.wait(5000, function() return vim.api.nvim_buf_get_name(0):match('Util%.bas$') ~= nil end, 10)
h.eq({ vim.fn.fnamemodify(vim.api.nvim_buf_get_name(0), ':t'), vim.api.nvim_win_get_cursor(0) },
  { 'Util.bas', { 5, 16 } }, 'where the jump lands')
h.done()
