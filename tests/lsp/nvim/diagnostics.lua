-- Diagnostics: the project's findings on open, refreshed as the buffer
-- changes and on save.
local h = require('harness')
h.start()

local form = h.open('Main.frm')
h.eq(h.diagnostics(form, { '53:orphan-event' }), { '53:orphan-event' }, 'the form on open')
local project = h.open('Fixture.vbp')
h.eq(h.diagnostics(project, { '3:missing-file' }), { '3:missing-file' }, 'the project file')

-- Remove the End Sub of cmdGo_Click: the procedure is left open.
local util = h.open('Util.bas')
h.eq(h.diagnostics(util, {}), {}, 'a clean module')
vim.api.nvim_buf_set_lines(util, 8, 9, false, {})
h.eq(h.diagnostics(util, { '4:unterminated-procedure' }), { '4:unterminated-procedure' },
  'after an edit')
-- Put it back: clean again.
vim.api.nvim_buf_set_lines(util, 8, 8, false, { 'End Function' })
h.eq(h.diagnostics(util, {}), {}, 'after the edit is undone')

-- Rename the orphan's control into existence by giving the form a label:
-- saving checks the form again.
vim.api.nvim_set_current_buf(form)
vim.api.nvim_buf_set_lines(form, 53, 54, false, { 'Private Sub txtName_Click()' })
vim.cmd('write')
h.eq(h.diagnostics(form, {}), {}, 'after the fix is saved')
h.done()
