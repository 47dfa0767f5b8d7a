-- Code actions: the add-in's text commands on a selection, the quick fix
-- for an orphaned event procedure, and a form tool run as a command whose
-- edit the editor applies, with the pictures file written beside it.
local h = require('harness')
h.start()
local form = h.open('Main.frm')

local function actions(buf, first, last)
  return h.request('textDocument/codeAction', {
    textDocument = { uri = vim.uri_from_bufnr(buf) },
    range = { start = { line = first, character = 0 }, ['end'] = { line = last, character = 0 } },
    context = { diagnostics = vim.diagnostic.get(buf) },
  }, buf)
end
local function titled(list, title)
  for _, a in ipairs(list) do
    if a.title == title then return a end
  end
  h.fail('no action "' .. title .. '" among ' .. vim.inspect(vim.tbl_map(function(a) return a.title end, list)))
end

-- Comment the two lines of txtName_Change's If block, then uncomment them.
vim.lsp.util.apply_workspace_edit(titled(actions(form, 48, 50), 'Comment').edit, 'utf-16')
h.eq(vim.api.nvim_buf_get_lines(form, 48, 50, false), { "'If Len(txtName.Text) > 3 Then", "'Beep" },
  'commented')
vim.lsp.util.apply_workspace_edit(titled(actions(form, 48, 50), 'Uncomment').edit, 'utf-16')
h.eq(vim.api.nvim_buf_get_lines(form, 48, 50, false), { 'If Len(txtName.Text) > 3 Then', 'Beep' },
  'uncommented')
vim.lsp.util.apply_workspace_edit(titled(actions(form, 48, 51), 'Indent').edit, 'utf-16')
h.eq(vim.api.nvim_buf_get_lines(form, 48, 51, false),
  { '   If Len(txtName.Text) > 3 Then', '      Beep', '   End If' }, 'indented as the add-in does')

-- The orphan's quick fix deletes the whole procedure.
h.eq(h.diagnostics(form, { '53:orphan-event' }), { '53:orphan-event' }, 'the orphan is reported')
local fix = titled(actions(form, 53, 54), 'Delete the orphaned event procedure lblGone_Click')
h.eq(fix.kind, 'quickfix', 'a quick fix')
vim.lsp.util.apply_workspace_edit(fix.edit, 'utf-16')
h.eq(#h.lines(form), 53, 'three lines fewer')
h.eq(h.diagnostics(form, {}), {}, 'nothing left to report')

-- Copy imgLogo with its picture from Pics.frm into Target.frm, as a command.
local cli = vim.fn.tempname()
vim.fn.mkdir(cli, 'p')
for _, f in ipairs({ 'Pics.frm', 'Pics.frx', 'Target.frm' }) do
  vim.fn.writefile(vim.fn.readfile(h.path(f), 'b'), cli .. '/' .. f, 'b')
end
vim.fn.system({ os.getenv('TINKERLY'), 'copy-controls', cli .. '/Pics.frm', cli .. '/Target.frm',
  '--control', 'imgLogo', '--with-pictures' })
h.eq(vim.v.shell_error, 0, 'the CLI copy ran')
local function read(path)
  local f = assert(io.open(path, 'rb'))
  local b = f:read('*a')
  f:close()
  return b
end

local target = h.open('Target.frm')
h.request('workspace/executeCommand', { command = 'tinkerly.copyControls',
  arguments = { h.uri('Pics.frm'), h.uri('Target.frm'), { 'imgLogo' }, { pictures = true } } }, target)
vim.wait(5000, function() return #h.lines(target) > 12 end, 10)
vim.cmd('write')
h.eq(h.disk('Target.frm'), read(cli .. '/Target.frm'), 'the target as the CLI writes it')
vim.wait(5000, function() return vim.loop.fs_stat(h.path('Target.frx')) ~= nil end, 10)
h.eq(h.disk('Target.frx'), read(cli .. '/Target.frx'), 'the pictures file as the CLI writes it')

-- Delete it again with its code, from the action on the control.
local delete = titled(h.request('textDocument/codeAction', {
  textDocument = { uri = vim.uri_from_bufnr(target) },
  range = { start = { line = 7, character = 22 }, ['end'] = { line = 7, character = 22 } },
  context = { diagnostics = {} },
}, target), 'Delete control imgLogo and its code')
h.request('workspace/executeCommand', delete.command, target)
vim.wait(5000, function() return not table.concat(h.lines(target), '\n'):find('imgLogo') end, 10)
vim.cmd('write')
vim.fn.system({ os.getenv('TINKERLY'), 'delete-controls', cli .. '/Target.frm', '--control', 'imgLogo' })
h.eq(h.disk('Target.frm'), read(cli .. '/Target.frm'), 'the target after the delete, as the CLI writes it')
h.done()
