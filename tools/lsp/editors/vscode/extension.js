// The smallest client of orbweave_lsp: no dependencies, nothing to build. It starts the server,
// frames JSON-RPC over its standard input and output, sends each Orbweave document as it opens
// and changes, shows the published diagnostics, and asks the server for hovers, completions,
// definitions and outlines.
'use strict';
const vscode = require('vscode');
const { spawn } = require('child_process');

let server = null;
let nextId = 0;
const waiting = new Map();
let buffer = Buffer.alloc(0);

function send(message) {
  const body = Buffer.from(JSON.stringify(Object.assign({ jsonrpc: '2.0' }, message)), 'utf8');
  server.stdin.write(`Content-Length: ${body.length}\r\n\r\n`);
  server.stdin.write(body);
}
function request(method, params) {
  const id = ++nextId;
  return new Promise((resolve) => { waiting.set(id, resolve); send({ id, method, params }); });
}
function notify(method, params) { send({ method, params }); }

function received(chunk, diagnostics) {
  buffer = Buffer.concat([buffer, chunk]);
  for (;;) {
    const end = buffer.indexOf('\r\n\r\n');
    if (end < 0) return;
    const length = Number(/Content-Length:\s*(\d+)/i.exec(buffer.slice(0, end).toString())[1]);
    if (buffer.length < end + 4 + length) return;
    const message = JSON.parse(buffer.slice(end + 4, end + 4 + length).toString('utf8'));
    buffer = buffer.slice(end + 4 + length);
    if (message.id !== undefined && waiting.has(message.id)) {
      waiting.get(message.id)(message.result);
      waiting.delete(message.id);
    } else if (message.method === 'textDocument/publishDiagnostics') {
      const uri = vscode.Uri.parse(message.params.uri);
      diagnostics.set(uri, message.params.diagnostics.map((d) => {
        const shown = new vscode.Diagnostic(range(d.range), d.message,
          d.severity === 1 ? vscode.DiagnosticSeverity.Error : vscode.DiagnosticSeverity.Warning);
        shown.source = d.source;
        return shown;
      }));
    }
  }
}

const range = (r) => new vscode.Range(r.start.line, r.start.character, r.end.line, r.end.character);
const at = (document, position) => ({
  textDocument: { uri: document.uri.toString() },
  position: { line: position.line, character: position.character },
});
const isOurs = (document) => document.languageId === 'orbweave';

function activate(context) {
  const settings = vscode.workspace.getConfiguration('orbweave');
  const args = settings.get('data') ? ['--data', settings.get('data')] : [];
  server = spawn(settings.get('server'), args);
  const diagnostics = vscode.languages.createDiagnosticCollection('orbweave');
  server.stdout.on('data', (chunk) => received(chunk, diagnostics));
  server.on('error', (error) => vscode.window.showErrorMessage(`orbweave_lsp could not start: ${error.message}`));
  const versions = new Map();
  const opened = (document) => {
    if (!isOurs(document)) return;
    versions.set(document.uri.toString(), document.version);
    notify('textDocument/didOpen', { textDocument: { uri: document.uri.toString(), languageId: 'orbweave', version: document.version, text: document.getText() } });
  };
  request('initialize', { processId: process.pid, rootUri: null, capabilities: {} }).then(() => {
    notify('initialized', {});
    vscode.workspace.textDocuments.forEach(opened);
  });
  const selector = { language: 'orbweave' };
  context.subscriptions.push(
    diagnostics,
    vscode.workspace.onDidOpenTextDocument(opened),
    vscode.workspace.onDidChangeTextDocument((event) => {
      if (!isOurs(event.document)) return;
      notify('textDocument/didChange', { textDocument: { uri: event.document.uri.toString(), version: event.document.version }, contentChanges: [{ text: event.document.getText() }] });
    }),
    vscode.workspace.onDidCloseTextDocument((document) => {
      if (!isOurs(document)) return;
      notify('textDocument/didClose', { textDocument: { uri: document.uri.toString() } });
      diagnostics.delete(document.uri);
    }),
    vscode.languages.registerHoverProvider(selector, {
      provideHover: async (document, position) => {
        const hover = await request('textDocument/hover', at(document, position));
        return hover ? new vscode.Hover(new vscode.MarkdownString(hover.contents.value)) : null;
      },
    }),
    vscode.languages.registerCompletionItemProvider(selector, {
      provideCompletionItems: async (document, position) => {
        const list = await request('textDocument/completion', at(document, position));
        return list.items.map((item) => {
          const shown = new vscode.CompletionItem(item.label, item.kind - 1);
          shown.detail = item.detail;
          if (item.documentation) shown.documentation = new vscode.MarkdownString(item.documentation.value);
          return shown;
        });
      },
    }),
    vscode.languages.registerDefinitionProvider(selector, {
      provideDefinition: async (document, position) => {
        const place = await request('textDocument/definition', at(document, position));
        return place ? new vscode.Location(vscode.Uri.parse(place.uri), range(place.range)) : null;
      },
    }),
    vscode.languages.registerDocumentSymbolProvider(selector, {
      provideDocumentSymbols: async (document) => {
        const symbols = await request('textDocument/documentSymbol', { textDocument: { uri: document.uri.toString() } });
        return symbols.map((s) => new vscode.DocumentSymbol(s.name, s.detail, vscode.SymbolKind.Function, range(s.range), range(s.selectionRange)));
      },
    }),
  );
}

function deactivate() {
  if (!server) return undefined;
  return request('shutdown', null).then(() => { notify('exit', null); });
}

module.exports = { activate, deactivate };
