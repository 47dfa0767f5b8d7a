-- Document symbols (the control tree and the sections) and workspace
-- symbols across the project.
local h = require('harness')
h.start()
local form = h.open('Main.frm')

local symbols = h.request('textDocument/documentSymbol',
  { textDocument = { uri = vim.uri_from_bufnr(form) } }, form)
local names = {}
for _, s in ipairs(symbols) do
  table.insert(names, s.name)
end
h.eq(names, { 'frmMain', '(declarations)', 'cmdGo_Click', 'txtName_Change', 'lblGone_Click' },
  'top-level symbols')
local box = symbols[1].children[1]
h.eq({ box.name, box.children[1].name, box.children[2].name }, { 'fraBox', 'cmdGo(0)', 'cmdGo(1)' },
  'the frame and its control array')
h.eq(symbols[3].selectionRange, { start = { line = 42, character = 12 },
  ['end'] = { line = 42, character = 23 } }, 'the procedure name range')

local found = h.request('workspace/symbol', { query = 'bump' }, form)
h.eq(#found, 1, 'one symbol for "bump"')
h.eq({ found[1].name, found[1].containerName, h.places({ found[1].location })[1] },
  { 'Bump', 'Counter', 'Counter.cls:11:11' }, 'Counter.Bump')

found = h.request('workspace/symbol', { query = 'util' }, form)
h.eq(h.places(vim.tbl_map(function(s) return s.location end, found)), { 'Util.bas:0:0' },
  'the module itself')
h.done()
