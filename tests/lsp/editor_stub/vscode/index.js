// A stand-in for the editor API the VS Code extension uses, as much of it as the extension calls.
const listeners = {};
const providers = {};
const diag = new Map();
class Range { constructor(a,b,c,d){ Object.assign(this,{a,b,c,d}); } }
module.exports = {
  Range, Diagnostic: class { constructor(r,m,s){ Object.assign(this,{r,m,s}); } },
  DiagnosticSeverity: { Error: 0, Warning: 1 }, SymbolKind: { Function: 11 },
  Hover: class { constructor(c){ this.c=c; } }, MarkdownString: class { constructor(v){ this.value=v; } },
  CompletionItem: class { constructor(l,k){ this.label=l; this.kind=k; } },
  Location: class { constructor(u,r){ this.uri=u; this.range=r; } },
  DocumentSymbol: class { constructor(n,d){ this.name=n; this.detail=d; } },
  Uri: { parse: (s) => ({ s, toString: () => s }) },
  window: { showErrorMessage: (m) => console.log('ERROR', m) },
  workspace: {
    getConfiguration: () => ({ get: (k) => (k === 'server' ? process.env.ORBWEAVE_TEST_LSP : '') }),
    textDocuments: [], onDidOpenTextDocument: (f) => (listeners.open = f, {}),
    onDidChangeTextDocument: (f) => (listeners.change = f, {}), onDidCloseTextDocument: (f) => (listeners.close = f, {}),
  },
  languages: {
    createDiagnosticCollection: () => ({ set: (u, d) => diag.set(u.s, d), delete: () => {} }),
    registerHoverProvider: (s, p) => (providers.hover = p, {}), registerCompletionItemProvider: (s, p) => (providers.completion = p, {}),
    registerDefinitionProvider: (s, p) => (providers.definition = p, {}), registerDocumentSymbolProvider: (s, p) => (providers.symbols = p, {}),
  },
  _listeners: listeners, _providers: providers, _diag: diag,
};
