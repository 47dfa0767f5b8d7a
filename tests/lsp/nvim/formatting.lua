-- Formatting and range formatting give exactly what `tinkerly format`
-- writes, in the buffer and, once saved, on disk.
local h = require('harness')
h.start()
local expected = vim.fn.system({ os.getenv('TINKERLY'), 'format', h.path('Main.frm') })
h.eq(vim.v.shell_error, 0, 'tinkerly format ran')

local form = h.open('Main.frm')
-- Only the three lines of txtName_Change are off; a range over the first
-- two fixes just those.
local edits = h.request('textDocument/rangeFormatting', {
  textDocument = { uri = vim.uri_from_bufnr(form) },
  range = { start = { line = 48, character = 0 }, ['end'] = { line = 49, character = 4 } },
  options = { tabSize = 8, insertSpaces = true },
}, form)
vim.lsp.util.apply_text_edits(edits, form, 'utf-16')
h.eq(vim.api.nvim_buf_get_lines(form, 48, 51, false),
  { '    If Len(txtName.Text) > 3 Then', '        Beep', 'End If' }, 'the range only')

vim.lsp.buf.formatting_sync(nil, 5000)
vim.cmd('write')
h.eq(h.disk('Main.frm'), expected, 'the saved file is the CLI output, byte for byte')
-- Formatting again changes nothing.
h.eq(h.request('textDocument/formatting', { textDocument = { uri = vim.uri_from_bufnr(form) },
  options = { tabSize = 4, insertSpaces = true } }, form), {}, 'a second run')
h.done()
