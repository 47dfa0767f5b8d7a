// Starts `tinkerly lsp` for the workspace and hands it the Basic files.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const config = vscode.workspace.getConfiguration('tinkerly');
  const command = config.get('path') || 'tinkerly';
  const project = config.get('project');
  client = new LanguageClient(
    'tinkerly',
    'Tinkerly',
    { command, args: ['lsp'] },
    {
      documentSelector: [
        { scheme: 'file', language: 'tinkerly-basic' },
        { scheme: 'file', language: 'tinkerly-project' },
      ],
      initializationOptions: {
        codePage: config.get('codePage') || '1252',
        ...(project && project.length ? { project } : {}),
      },
      synchronize: {
        fileEvents: vscode.workspace.createFileSystemWatcher('**/*.{bas,cls,frm,ctl,vbp,mak,frx}'),
      },
    },
  );
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
