-- What every feature script shares: the server started through Neovim's
-- own client on the fixture copy, files opened in buffers, requests made
-- and checked, edits applied as the editor applies them.
local M = {}

M.root = assert(os.getenv('TK_FIXTURE'), 'TK_FIXTURE not set')
local tinkerly = assert(os.getenv('TINKERLY'), 'TINKERLY not set')

-- The fixture is Windows-1252 with CR LF, as the old IDE wrote it.
vim.o.fileencodings = 'cp1252'
vim.o.fileformats = 'dos,unix'
vim.o.swapfile = false
vim.o.hidden = true

function M.fail(message)
  error(message, 2)
end

function M.eq(actual, expected, what)
  if not vim.deep_equal(actual, expected) then
    error((what or 'value') .. ':\n  expected ' .. vim.inspect(expected) .. '\n  got      ' ..
      vim.inspect(actual), 2)
  end
end

function M.path(name)
  return M.root .. '/' .. name
end

function M.uri(name)
  return vim.uri_from_fname(M.path(name))
end

function M.start(options)
  local id = vim.lsp.start_client({
    cmd = { tinkerly, 'lsp' },
    root_dir = M.root,
    name = 'tinkerly',
    init_options = vim.tbl_extend('force', { debounceMs = 20 }, options or {}),
  })
  assert(id, 'the client did not start')
  M.id = id
  M.client = vim.lsp.get_client_by_id(id)
  if not vim.wait(10000, function() return M.client.initialized end, 10) then
    M.fail('the server did not initialize')
  end
  return M.client
end

-- Opens a file of the fixture in a buffer attached to the server.
function M.open(name)
  vim.cmd('edit ' .. vim.fn.fnameescape(M.path(name)))
  local buf = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(buf, M.id)
  return buf
end

-- The buffer's diagnostics once the server has published some, as
-- "line:code" strings (lines from 0).
function M.diagnostics(buf, wanted)
  local function codes()
    local out = {}
    for _, d in ipairs(vim.diagnostic.get(buf)) do
      table.insert(out, d.lnum .. ':' .. tostring(d.code))
    end
    table.sort(out)
    return out
  end
  vim.wait(5000, function() return vim.deep_equal(codes(), wanted) end, 10)
  return codes()
end

function M.request(method, params, buf)
  local response, err = M.client.request_sync(method, params, 10000, buf or 0)
  if not response then
    M.fail(method .. ': no response (' .. tostring(err) .. ')')
  end
  if response.err then
    return nil, response.err
  end
  return response.result
end

function M.at(buf, line, character)
  return { textDocument = { uri = vim.uri_from_bufnr(buf) },
           position = { line = line, character = character } }
end

-- "File:line:character" of each location, in the order given.
function M.places(locations)
  local out = {}
  for _, l in ipairs(locations or {}) do
    local name = vim.fn.fnamemodify(vim.uri_to_fname(l.uri), ':t')
    table.insert(out, name .. ':' .. l.range.start.line .. ':' .. l.range.start.character)
  end
  return out
end

function M.lines(buf)
  return vim.api.nvim_buf_get_lines(buf, 0, -1, false)
end

-- A file's bytes on disk.
function M.disk(name)
  local f = assert(io.open(M.path(name), 'rb'))
  local bytes = f:read('*a')
  f:close()
  return bytes
end

function M.done()
  M.client.stop()
  vim.wait(2000, function() return M.client.is_stopped() end, 10)
  vim.cmd('qall!')
end

return M
