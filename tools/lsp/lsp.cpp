// orbweave_lsp: the language server of Orbweave's script language, for any editor that speaks the
// Language Server Protocol over standard input and output. It prepares and checks each open file
// as orbweave_check does (diagnostics on open and every change), answers hovers and completions
// from the reference's tables, goes to a procedure's header across USES units, and outlines a
// file's procedures.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "ReferenceTables.h"
#include "core/TextEncoding.h"
#include "lang/DialectCatalogue.h"
#include "lang/ScriptCheckFile.h"
#include "lang/ScriptText.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// ---- file: addresses

int HexValue(char c) {
  // Both letter cases give 10 to 15, and -1 marks a character that is no hex digit, which
  // PathOfUri tests before it decodes a pair.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PathOfUri(const std::string& uri) {
  std::string_view rest = uri;
  if (rest.starts_with("file://")) rest.remove_prefix(7);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A "%" without two hex digits after it is kept as it stands: in "50%" the bound fails, and in
    // "%zz" HexValue gives -1.
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      // Skips the two digits; the loop's own step passes the "%".
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

// Builds the address from the absolute path with "." and ".." folded away, since a file address
// cannot hold a relative path. Bytes outside the plain set become "%" and two capitals: a space,
// 0x20, gives the digits 2 and 0, so "%20".
std::string UriOfPath(const fs::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // The byte has to be unsigned: as a negative char, a byte of a non-ASCII letter would index kHex
  // below its start.
  for (unsigned char c : fs::absolute(path).lexically_normal().generic_string()) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// ---- Text positions: the protocol counts UTF-16 units in a line; the checker counts characters

std::vector<std::string_view> LinesOf(std::string_view text) {
  // The lines are views into the caller's text, which must outlive them and stay unchanged. There
  // is at least one line, even for an empty text, and a text that ends in a line break has an
  // empty last line.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // A "\r\n" pair is one break: in "a\r\nb" the second byte is skipped here, giving "a" and "b"
    // with no empty line between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Each character of a UTF-8 line with its byte offset and its UTF-16 unit offset.
struct LineCharacter {
  std::size_t Byte;
  std::size_t Unit;
};
// Steps from lead byte to lead byte, taking the length from the lead byte's range. A two-byte
// letter followed by a four-byte one gives the byte and unit pairs 0/0, 2/1 and 6/3.
std::vector<LineCharacter> CharactersOf(std::string_view line) {
  std::vector<LineCharacter> characters;
  std::size_t unit = 0;
  for (std::size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    // A continuation byte found where a lead byte belongs counts as one character, so the walk
    // still moves forward on text that is not UTF-8.
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    characters.push_back({i, unit});
    // Four-byte characters lie above U+FFFF and take a surrogate pair in UTF-16; shorter ones take
    // one unit.
    unit += length == 4 ? 2 : 1;
    i += length;
  }
  // One entry past the last character gives the line's end as a position and keeps the list from
  // being empty, so callers can use back() and size() - 1 without a test.
  characters.push_back({line.size(), unit});
  return characters;
}

// Bytes of non-ASCII characters are not word bytes, so a word ends where such a character begins.
bool IsWordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '@';
}

// The word under a protocol position, upper-cased.
std::string WordAt(std::string_view text, std::size_t line, std::size_t unit) {
  const std::vector<std::string_view> lines = LinesOf(text);
  if (line >= lines.size()) return {};
  const std::string_view l = lines[line];
  // Starts at the line's end, which stands when the position lies beyond the last character.
  std::size_t byte = l.size();
  for (const LineCharacter& c : CharactersOf(l))
    if (c.Unit >= unit) {
      byte = c.Byte;
      break;
    }
  // Grows both ways from the cursor, so a cursor just behind a word still finds it: in "SETX(1)"
  // unit 4 is the "(", yet the left scan reaches 0 and the word is SETX. With no word byte on
  // either side the result is empty.
  std::size_t start = byte, end = byte;
  while (start > 0 && IsWordByte(l[start - 1])) --start;
  while (end < l.size() && IsWordByte(l[end])) ++end;
  return UpperCaseScript(l.substr(start, end - start));
}

// Both numbers are zero-based, as the protocol has them; places from the checker must be reduced
// by one first.
json Position(std::size_t line, std::size_t character) {
  return {{"line", line}, {"character", character}};
}

// The range of the word that starts at a checker's place (1-based line and character column).
json RangeAt(std::string_view text, SourcePlace place) {
  if (place.Line == 0) return {{"start", Position(0, 0)}, {"end", Position(0, 0)}};
  const std::vector<std::string_view> lines = LinesOf(text);
  const std::size_t line = place.Line - 1;
  // Reached when the text is shorter than the place says, for instance when a unit could not be
  // read and its text is empty. The line number is kept with an empty range.
  if (line >= lines.size()) return {{"start", Position(line, 0)}, {"end", Position(line, 0)}};
  const std::string_view l = lines[line];
  const std::vector<LineCharacter> characters = CharactersOf(l);
  // A column past the end is held to the closing entry. For column 3 of "X=SETX(1)" the index is
  // 2, the scan below stops at the "(" with last at 6, and the range covers SETX.
  const std::size_t index = std::min<std::size_t>(place.Column - 1, characters.size() - 1);
  std::size_t last = index;
  while (last + 1 < characters.size() && IsWordByte(l[characters[last].Byte])) ++last;
  if (last == index && index + 1 < characters.size()) ++last;  // at least one character
  return {{"start", Position(line, characters[index].Unit)}, {"end", Position(line, characters[last].Unit)}};
}

// ---- What the reference and the dialects know

const std::vector<ReferenceEntry>& Reference() {
  // The tables are parsed on the first call and kept for the life of the process, so later hovers
  // and completions just walk the list.
  static const std::vector<ReferenceEntry> entries = ReadReferenceTables(EmbeddedReference());
  return entries;
}

// The reference's sections of names each dialect reads (besides the stage's, which all know).
bool NamesKnownIn(const ReferenceEntry& entry, std::optional<Dialect> dialect) {
  // Commands and functions are left out here because Completion takes them from the dialects'
  // shapes.
  if (entry.Column != "name") return false;
  const std::string& h = entry.Heading;
  if (h.find("Stage names") != std::string::npos) return true;
  // With the dialect unknown, offering too many names is preferred to hiding one that may be
  // valid.
  if (!dialect) return true;
  switch (*dialect) {
    case Dialect::Enemy:
    case Dialect::Familiar:
      return h.find("Enemy names") != std::string::npos;
    case Dialect::Boss:
      return h.find("Enemy names") != std::string::npos || h.find("Boss names") != std::string::npos;
    case Dialect::Bullet:
      return h.find("bullet names") != std::string::npos;
    default:
      return false;
  }
}

// Which dialect each procedure runs in, as far as the file says: OPENING and MAIN are the stage's,
// a procedure named by CREATEENEMY, CREATEBOSS, ... runs in that one, a called procedure in its
// caller's.
std::map<std::string, Dialect> DialectsOf(const TProcedureTable& table) {
  // Spreads dialects from the two stage procedures along starts and calls until a pass adds
  // nothing. If MAIN calls A, A calls B, and the table holds B, A, MAIN, the first pass finds A,
  // the second B, and the third ends the loop. Procedures not reached this way have no entry in
  // the result.
  std::map<std::string, Dialect> dialects;
  if (table.Find("OPENING")) dialects["OPENING"] = Dialect::Stage;
  if (table.Find("MAIN")) dialects["MAIN"] = Dialect::Stage;
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t p = 0; p < table.Count(); ++p) {
      const TSecondStringList2* procedure = table.ProcedureAt(p);
      if (!procedure) continue;
      // Looked up once per procedure; the iterator stays valid while entries are added below, as
      // inserting into a std::map does not disturb it.
      const auto own = dialects.find(procedure->Name);
      for (const std::string& s : *procedure->Statements) {
        std::string_view statement = s;
        if (statement.starts_with("IF ")) continue;
        std::optional<Dialect> runs;
        std::string named;
        if (own != dialects.end()) {
          for (const CommandShape& command : ShapeOf(own->second).Commands) {
            // A command with Runs set starts another procedure in that dialect, and the
            // procedure's name is taken from inside the command's parentheses.
            if (!command.Runs || !StartsWithKeyword(command.Keyword, statement)) continue;
            runs = command.Runs;
            named = std::string(TrimScript(CommaField(FieldBetweenView(statement, "(", ")", 1), 1)));
            break;
          }
        }
        // Otherwise the statement is taken for a call, named by the text before its first "(" or
        // ";": "FIRE(3);" gives FIRE. Ordinary commands get this far too and are dropped by the
        // table lookup below.
        if (!runs && own != dialects.end()) {
          runs = own->second;
          named = std::string(statement.substr(0, statement.find_first_of("(;")));
        }
        if (!runs || !table.Find(named)) continue;
        // emplace leaves an existing entry alone, so a procedure used in two dialects keeps the
        // one found first. Since entries are never replaced, the passes must come to an end.
        if (dialects.emplace(named, *runs).second) changed = true;
      }
    }
  }
  return dialects;
}

// ---- The server

struct Document {
  std::string Uri;
  std::string Text;  // as the editor holds it (UTF-8)
  // Replaced whole at each update. Update sets it before checking the text, so the request
  // handlers read it without a null test.
  std::unique_ptr<CheckedFile> Checked;
  // The path under which the text was checked. Comparing it with a report's or procedure's file
  // tells this document's own places from those in units.
  std::string Label;
  std::set<std::string> ReportedUris;  // the files its last diagnostics went to
};

// Holds the open documents and answers one message at a time. Opening or changing a document
// stores its text, checks it and publishes the diagnostics at once; the requests then read the
// stored text and check result without checking again.
class Server {
 public:
  // The stream is held by reference and the log by plain pointer, so both must outlive the server.
  // A null log means no logging.
  Server(ScriptCheckOptions options, std::ostream& out, std::ofstream* log)
      : Options(std::move(options)), Out(out), Log(log) {}

  // One message in; false once the client said exit.
  bool Handle(const json& message) {
    const std::string method = message.value("method", "");
    // An id marks a request, which must be answered; a message without one is a notification and
    // gets no reply, not even when its method is unknown.
    const bool request = message.contains("id");
    const json params = message.value("params", json::object());
    if (method == "exit") return false;
    json result;
    if (method == "initialize") {
      // Sync kind 1 asks the client for the whole text at each change; the didChange branch
      // depends on it.
      result = {{"capabilities",
                 {{"textDocumentSync", 1},
                  {"hoverProvider", true},
                  {"completionProvider", {{"triggerCharacters", json::array()}}},
                  {"definitionProvider", true},
                  {"documentSymbolProvider", true}}},
                {"serverInfo", {{"name", "orbweave_lsp"}}}};
    } else if (method == "shutdown") {
      // Shutdown is just acknowledged; the process goes on reading until exit arrives or the input
      // ends.
      result = nullptr;
    } else if (method == "textDocument/didOpen") {
      const json& document = params["textDocument"];
      Update(document["uri"].get<std::string>(), document["text"].get<std::string>());
    } else if (method == "textDocument/didChange") {
      // Every change carries the full text under sync kind 1, so the last one alone is the current
      // state.
      const json& changes = params["contentChanges"];
      if (!changes.empty())
        Update(params["textDocument"]["uri"].get<std::string>(), changes.back()["text"].get<std::string>());
    } else if (method == "textDocument/didClose") {
      Documents.erase(params["textDocument"]["uri"].get<std::string>());
    } else if (method == "textDocument/hover") {
      result = Hover(params);
    } else if (method == "textDocument/completion") {
      result = Completion(params);
    } else if (method == "textDocument/definition") {
      result = Definition(params);
    } else if (method == "textDocument/documentSymbol") {
      result = Symbols(params);
    } else if (request) {
      // -32601 is JSON-RPC's code for a method that is not found.
      Send({{"jsonrpc", "2.0"},
            {"id", message["id"]},
            {"error", {{"code", -32601}, {"message", "unknown method " + method}}}});
      return true;
    }
    if (request) Send({{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", result}});
    return true;
  }

  void Send(const json& message) {
    // The body is complete before the first byte is written: dump throws on strings that are not
    // UTF-8, and a header already sent would then have no body.
    const std::string body = message.dump();
    if (Log) *Log << "<- " << body << "\n" << std::flush;
    // Content-Length counts bytes, which is what size() gives for UTF-8. The flush matters because
    // the client waits on this output.
    Out << "Content-Length: " << body.size() << "\r\n\r\n" << body << std::flush;
  }

 private:
  void Update(const std::string& uri, std::string text) {
    // An entry already there is reused, so ReportedUris survives from the previous check and
    // Publish can clear what it showed.
    Document& document = Documents[uri];
    document.Uri = uri;
    document.Text = std::move(text);
    const fs::path path = PathOfUri(uri);
    document.Label = path.generic_string();
    document.Checked = std::make_unique<CheckedFile>();
    ForgetReportedScriptErrors();
    CheckScriptBytes(document.Text, document.Label,
                     path.has_parent_path() ? path.parent_path() : fs::path("."), Options, *document.Checked);
    Publish(document);
  }

  // Groups the reports by file and sends one notification for each, because a notification
  // replaces everything the client shows for that file.
  void Publish(Document& document) {
    std::map<std::string, json> byUri;
    // The document gets a list even with no reports; an empty one removes the marks of its last
    // check.
    byUri[document.Uri] = json::array();
    for (const ScriptErrorReport& report : document.Checked->Reports) {
      const bool here = report.File.empty() || report.File == document.Label;
      const std::string uri = here ? document.Uri : UriOfPath(report.File);
      std::string text;
      if (!here) {
        // A report in another file needs that file's text to turn the checker's columns into
        // UTF-16 units, and it is read from disk, not from an open document.
        std::ifstream in(report.File, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
      }
      json diagnostic = {{"range", RangeAt(here ? document.Text : text, report.Place)},
                         {"severity", report.Level == Severity::Error ? 1 : 2},
                         {"source", "orbweave_check"},
                         {"message", report.Reason}};
      byUri[uri].push_back(std::move(diagnostic));
    }
    // If a unit had two problems last time and has none now, it gets an empty list once; it is
    // then not remembered below, so the next check does not send to it again.
    for (const std::string& uri : document.ReportedUris)
      if (!byUri.count(uri)) byUri[uri] = json::array();  // the problems there are gone
    document.ReportedUris.clear();
    for (auto& [uri, diagnostics] : byUri) {
      if (!diagnostics.empty()) document.ReportedUris.insert(uri);
      Send({{"jsonrpc", "2.0"},
            {"method", "textDocument/publishDiagnostics"},
            {"params", {{"uri", uri}, {"diagnostics", diagnostics}}}});
    }
  }

  // The pointer goes into the map's own entry and holds until that document is closed; null means
  // the client has not opened it.
  Document* Find(const json& params) {
    const auto at = Documents.find(params["textDocument"]["uri"].get<std::string>());
    return at == Documents.end() ? nullptr : &at->second;
  }

  std::string WordOf(const Document& document, const json& params) {
    return WordAt(document.Text, params["position"]["line"].get<std::size_t>(),
                  params["position"]["character"].get<std::size_t>());
  }

  // The procedure of this file whose body holds a line (0-based).
  const TSecondStringList2* ProcedureAtLine(const Document& document, std::size_t line) {
    const TSecondStringList2* best = nullptr;
    const TProcedureTable& table = document.Checked->Procedures;
    for (std::size_t p = 0; p < table.Count(); ++p) {
      const TSecondStringList2* procedure = table.ProcedureAt(p);
      // Procedures from units are passed over, since their line numbers belong to another file.
      if (!procedure || procedure->SourceFile != document.Label || procedure->HeaderPlace.Line == 0) continue;
      if (procedure->HeaderPlace.Line - 1 > line) continue;
      if (!best || procedure->HeaderPlace.Line > best->HeaderPlace.Line) best = procedure;
    }
    return best;
  }

  json Hover(const json& params) {
    Document* document = Find(params);
    if (!document) return nullptr;
    const std::string word = WordOf(*document, params);
    if (word.empty()) return nullptr;
    std::string text;
    // A word can have entries in several tables; they are joined with a rule between them, and a
    // procedure of the same name is added after them.
    for (const ReferenceEntry& entry : Reference()) {
      if (entry.Name != word) continue;
      if (!text.empty()) text += "\n\n---\n\n";
      text += entry.Markdown;
    }
    if (const TSecondStringList2* procedure = document->Checked->Procedures.Find(word)) {
      if (!text.empty()) text += "\n\n---\n\n";
      const auto dialects = DialectsOf(document->Checked->Procedures);
      const auto dialect = dialects.find(procedure->Name);
      // Procedure names and file names are converted from Shift-JIS here because JSON text must be
      // UTF-8.
      text += "**PROCEDURE " + ShiftJisToUtf8(procedure->Name) + "**";
      if (procedure->ParameterCount > 0)
        text += " (" + std::to_string(procedure->ParameterCount) + " parameters)";
      if (dialect != dialects.end()) text += ", run as a " + std::string(DialectName(dialect->second));
      text +=
          " — " + ShiftJisToUtf8(procedure->SourceFile) + ":" + std::to_string(procedure->HeaderPlace.Line);
    }
    if (text.empty()) return nullptr;
    return {{"contents", {{"kind", "markdown"}, {"value", text}}}};
  }

  json Completion(const json& params) {
    Document* document = Find(params);
    if (!document) return json::array();
    const TSecondStringList2* here =
        ProcedureAtLine(*document, params["position"]["line"].get<std::size_t>());
    const auto dialects = DialectsOf(document->Checked->Procedures);
    // Stays empty above the first procedure and in a procedure DialectsOf did not reach; the
    // commands of all dialects are then offered.
    std::optional<Dialect> dialect;
    if (here)
      if (const auto found = dialects.find(here->Name); found != dialects.end()) dialect = found->second;
    json items = json::array();
    std::set<std::string> given;
    // The first label given wins, so the order of the calls below decides: a name that is both a
    // command and a procedure is listed as a command. The kinds are the protocol's: 3 function, 6
    // variable, 9 module, 21 constant.
    auto add = [&](const std::string& label, int kind, const std::string& detail) {
      if (label.empty() || !given.insert(label).second) return;
      json item = {{"label", label}, {"kind", kind}, {"detail", detail}};
      for (const ReferenceEntry& entry : Reference())
        if (entry.Name == label) {
          item["documentation"] = {{"kind", "markdown"}, {"value", entry.Markdown}};
          break;
        }
      items.push_back(std::move(item));
    };
    std::vector<Dialect> commandsOf;
    if (dialect) {
      commandsOf.push_back(*dialect);
      if (const auto also = ShapeOf(*dialect).AlsoKnows) commandsOf.push_back(*also);
    } else {
      // The cast relies on the dialects being numbered from 0 without gaps up to kDialectCount.
      for (std::size_t d = 0; d < kDialectCount; ++d) commandsOf.push_back(Dialect(d));
    }
    for (Dialect d : commandsOf) {
      for (const CommandShape& command : ShapeOf(d).Commands)
        add(std::string(command.Keyword), 3, std::string(DialectName(d)) + " command");
      for (std::string_view function : ShapeOf(d).Functions) add(std::string(function), 3, "function");
    }
    for (std::string_view function : CommonFunctions()) add(std::string(function), 3, "function");
    for (const ReferenceEntry& entry : Reference())
      if (NamesKnownIn(entry, dialect)) add(entry.Name, 21, entry.Heading);
    if (here)
      for (std::size_t v = 0; v < here->Locals->Count(); ++v)
        add(ShiftJisToUtf8(here->Locals->NameAt(v)), 6, "variable of " + ShiftJisToUtf8(here->Name));
    const TProcedureTable& table = document->Checked->Procedures;
    for (std::size_t p = 0; p < table.Count(); ++p) add(ShiftJisToUtf8(table.NameAt(p)), 9, "procedure");
    // The word being typed is not looked at; the list is marked complete, so the editor narrows it
    // without asking again.
    return {{"isIncomplete", false}, {"items", items}};
  }

  json Definition(const json& params) {
    Document* document = Find(params);
    if (!document) return nullptr;
    const TSecondStringList2* procedure = document->Checked->Procedures.Find(WordOf(*document, params));
    // A procedure without a header place has nowhere to go to, and the subtractions below need a
    // line of at least 1.
    if (!procedure || procedure->HeaderPlace.Line == 0) return nullptr;
    const bool here = procedure->SourceFile == document->Label;
    const std::string uri = here ? document->Uri : UriOfPath(ShiftJisToUtf8(procedure->SourceFile));
    const std::size_t line = procedure->HeaderPlace.Line - 1;
    const std::size_t column = procedure->HeaderPlace.Column - 1;
    return {{"uri", uri}, {"range", {{"start", Position(line, column)}, {"end", Position(line, column)}}}};
  }

  json Symbols(const json& params) {
    Document* document = Find(params);
    if (!document) return json::array();
    const TProcedureTable& table = document->Checked->Procedures;
    const auto dialects = DialectsOf(table);
    const std::vector<std::string_view> lines = LinesOf(document->Text);
    json symbols = json::array();
    for (std::size_t p = 0; p < table.Count(); ++p) {
      const TSecondStringList2* procedure = table.ProcedureAt(p);
      if (!procedure || procedure->SourceFile != document->Label || procedure->HeaderPlace.Line == 0)
        continue;
      const std::size_t first = procedure->HeaderPlace.Line - 1;
      std::size_t last = first;
      const TStatementList& statements = *procedure->Statements;
      for (std::size_t i = 0; i < statements.size(); ++i)
        if (statements.PlaceAt(i).Line != 0)
          last = std::max<std::size_t>(last, statements.PlaceAt(i).Line - 1);
      const std::size_t lastEnd = last < lines.size() ? CharactersOf(lines[last]).back().Unit : 0;
      const auto dialect = dialects.find(procedure->Name);
      // The name, after "PROCEDURE ".
      const json header =
          RangeAt(document->Text, {procedure->HeaderPlace.Line, procedure->HeaderPlace.Column + 10});
      symbols.push_back(
          {{"name", ShiftJisToUtf8(procedure->Name)},
           {"detail", dialect == dialects.end() ? "" : std::string(DialectName(dialect->second))},
           {"kind", 12},
           {"range", {{"start", Position(first, 0)}, {"end", Position(last, lastEnd)}}},
           {"selectionRange", header}});
    }
    return symbols;
  }

  ScriptCheckOptions Options;
  std::ostream& Out;
  std::ofstream* Log;
  // Keyed by the address exactly as the client writes it, so lookups need no conversion to a path.
  std::map<std::string, Document> Documents;
};

// One message of the base protocol: headers, a blank line, Content-Length bytes of JSON.
bool ReadMessage(std::istream& in, std::string& body) {
  std::size_t length = 0;
  bool sawLength = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      // Blank lines ahead of a length are skipped; headers other than Content-Length are read and
      // passed over.
      if (!sawLength) continue;
      // A body far beyond any script is refused rather than allocated.
      if (length > (std::size_t{64} << 20)) return false;
      body.assign(length, '\0');
      in.read(body.data(), static_cast<std::streamsize>(length));
      // Fewer bytes than announced means the input ended inside the body.
      return static_cast<std::size_t>(in.gcount()) == length;
    }
    constexpr std::string_view kLength = "Content-Length:";
    if (line.size() > kLength.size() &&
        EqualsIgnoringCase(std::string_view(line).substr(0, kLength.size()), kLength)) {
      try {
        // stoul skips the space after the colon, so " 52" reads as 52. It throws when there is no
        // number or it is too large, and without a length the next message cannot be found.
        length = std::stoul(line.substr(kLength.size()));
        sawLength = true;
      } catch (const std::exception&) {
        return false;
      }
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "The language server of Orbweave's stage scripts: speaks the Language Server Protocol on standard "
      "input "
      "and output (diagnostics, hover, completion, definition, outline)."};
  std::string data, logFile;
  bool noSharedWarnings = false;
  app.add_option("--data", data,
                 "the game folder USES names are looked up in first (default: the working directory)");
  app.add_flag("--no-warn-shared", noSharedWarnings,
               "say nothing of a command of another dialect in a procedure that also runs in that dialect");
  app.add_option("--log", logFile, "write every message in and out to this file");
  bool stdio = true;
  app.add_flag("--stdio", stdio,
               "speak on standard input and output (the only way; accepted for editors that pass it)");
  CLI11_PARSE(app, argc, argv);

  // Has to come before the first use of the standard streams to be sure of its effect.
  std::ios::sync_with_stdio(false);
  std::unique_ptr<std::ofstream> log;
  // Appends, so earlier sessions stay in the file. The log is declared before the server and
  // therefore outlives it.
  if (!logFile.empty()) log = std::make_unique<std::ofstream>(logFile, std::ios::app);
  ScriptCheckOptions options;
  options.Root = data;
  options.WarnShared = !noSharedWarnings;
  Server server(options, std::cout, log.get());
  // Script errors go to the diagnostics, never to the terminal or a log file in the editor's folder.
  SetScriptErrorSink([](const ScriptErrorReport&) {});
  for (std::string body; ReadMessage(std::cin, body);) {
    if (log) *log << "-> " << body << "\n" << std::flush;
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    json message = json::parse(body, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
      // The id is null because none could be read; -32700 is JSON-RPC's parse error. The frame was
      // read whole, so the loop can go on with the next message.
      server.Send(
          {{"jsonrpc", "2.0"}, {"id", nullptr}, {"error", {{"code", -32700}, {"message", "not JSON"}}}});
      continue;
    }
    try {
      if (!server.Handle(message)) return 0;
    } catch (const json::exception& error) {
      // A field of the wrong type ends that message, not the server. Requests get -32602, invalid
      // parameters, and notifications are dropped without a reply.
      if (message.contains("id"))
        server.Send({{"jsonrpc", "2.0"},
                     {"id", message["id"]},
                     {"error", {{"code", -32602}, {"message", error.what()}}}});
    }
  }
  // Reached when ReadMessage gives up, so a client that closes the input without sending exit also
  // ends the server with status 0.
  return 0;
}
