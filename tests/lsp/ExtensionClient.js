// The VS Code extension's client, run on a stand-in of the editor's API (editor_stub/): it starts
// the real orbweave_lsp, sends a document with a typo, and shows what the server answers through
// the editor's own types. Exits 1 on anything other than the expected answers.
//   node ExtensionClient.js EXTENSION_DIR LSP STAGE_FILE
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const vscode = require('vscode');

const [extensionDir, lsp, stage] = process.argv.slice(2);
process.env.ORBWEAVE_TEST_LSP = lsp;
const extension = require(path.join(extensionDir, 'extension.js'));
extension.activate({ subscriptions: [] });
const text = fs.readFileSync(stage, 'utf8').replace('MOVETOWITHTIME', 'MOVETOWTIHTIME');
const uri = 'file://' + stage;
const doc = { uri: { toString: () => uri }, languageId: 'orbweave', version: 1, getText: () => text };

(async () => {
  vscode._listeners.open(doc);
  const hover = await vscode._providers.hover.provideHover(doc, { line: 29, character: 23 });
  assert.match(hover.c.value, /7\.2 Enemy commands/);
  const diagnostics = vscode._diag.get(uri);
  assert.strictEqual(diagnostics.length, 1);
  assert.match(diagnostics[0].m, /^MOVETOWTIHTIME is read as MOVETO/);
  assert.strictEqual(diagnostics[0].s, vscode.DiagnosticSeverity.Error);
  assert.deepStrictEqual([diagnostics[0].r.a, diagnostics[0].r.b], [27, 20]);
  const items = await vscode._providers.completion.provideCompletionItems(doc, { line: 28, character: 2 });
  assert.ok(items.some((item) => item.label === 'BU01'));
  assert.ok(!items.some((item) => item.label === 'SETMAINCOUNT'));
  const place = await vscode._providers.definition.provideDefinition(doc, { line: 28, character: 22 });
  assert.match(place.uri.s, /\/Shots\.txt$/);
  const symbols = await vscode._providers.symbols.provideDocumentSymbols(doc);
  assert.deepStrictEqual(symbols.map((s) => s.name + '/' + s.detail), ['OPENING/stage', 'MAIN/stage', 'FAIRY/enemy']);
  await extension.deactivate();
  console.log('the extension got diagnostics, a hover, completions, a definition and the outline');
  process.exit(0);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
