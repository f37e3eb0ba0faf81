// The language server, spoken to as an editor speaks to it: the real orbweave_lsp on pipes, with
// the protocol's framing; and the reference reader its hovers come from, over the real reference.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ReferenceTables.h"
#include "lang/DialectCatalogue.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(OW_TEST_DIR) / "fixtures";

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A language server child process and the client end of its pipes.
class Client {
 public:
  Client() {
    int toServer[2], fromServer[2];
    EXPECT_EQ(pipe(toServer), 0);
    EXPECT_EQ(pipe(fromServer), 0);
    Pid = fork();
    if (Pid == 0) {
      dup2(toServer[0], 0);
      dup2(fromServer[1], 1);
      close(toServer[1]);
      close(fromServer[0]);
      execl(OW_LSP, OW_LSP, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toServer[0]);
    close(fromServer[1]);
    In = toServer[1];
    Out = fromServer[0];
  }
  ~Client() {
    if (In >= 0) close(In);
    if (Out >= 0) close(Out);
    if (Pid > 0 && !Waited) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
  }

  void Send(const json& message) {
    const std::string body = message.dump();
    const std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    ASSERT_EQ(write(In, framed.data(), framed.size()), static_cast<ssize_t>(framed.size()));
  }
  void Notify(const std::string& method, const json& params) {
    Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // The answer to a request; the notifications that come before it are kept in Notifications.
  json Request(const std::string& method, const json& params) {
    const int id = ++LastId;
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
    for (;;) {
      json message = Read();
      if (message.is_null()) return message;
      if (message.contains("id") && message["id"] == id) return message;
      Notifications.push_back(std::move(message));
    }
  }
  // The next message the server sends; null at the end of its output.
  json Read() {
    std::string header;
    while (header.find("\r\n\r\n") == std::string::npos) {
      char c;
      if (read(Out, &c, 1) != 1) return nullptr;
      header += c;
    }
    const std::size_t length = std::stoul(header.substr(header.find(':') + 1));
    std::string body(length, '\0');
    for (std::size_t got = 0; got < length;) {
      const ssize_t n = read(Out, body.data() + got, length - got);
      if (n <= 0) return nullptr;
      got += static_cast<std::size_t>(n);
    }
    return json::parse(body);
  }
  // The diagnostics the server published for a file, from the notifications read so far.
  json DiagnosticsFor(const std::string& uri) {
    json found;
    for (const json& message : Notifications)
      if (message["method"] == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri)
        found = message["params"]["diagnostics"];
    return found;
  }
  int Exit() {
    int status = 0;
    waitpid(Pid, &status, 0);
    Waited = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<json> Notifications;

 private:
  pid_t Pid = -1;
  int In = -1, Out = -1;
  int LastId = 0;
  bool Waited = false;
};

json At(const std::string& uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}};
}

std::vector<std::string> Labels(const json& completion) {
  std::vector<std::string> labels;
  for (const json& item : completion["result"]["items"]) labels.push_back(item["label"]);
  return labels;
}

bool Has(const std::vector<std::string>& labels, const std::string& label) {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

}  // namespace

TEST(LanguageServer, AnswersAnEditorFromOpeningToExit) {
  const fs::path stage = fs::absolute(kFixtures / "Stage.txt");
  const std::string uri = "file://" + stage.generic_string();
  const std::string text = ReadText(stage);
  Client client;

  const json initialized = client.Request(
      "initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", json::object()}});
  const json& capabilities = initialized["result"]["capabilities"];
  EXPECT_EQ(capabilities["textDocumentSync"], 1);
  EXPECT_EQ(capabilities["hoverProvider"], true);
  EXPECT_EQ(capabilities["definitionProvider"], true);
  EXPECT_EQ(capabilities["documentSymbolProvider"], true);
  EXPECT_TRUE(capabilities.contains("completionProvider"));
  client.Notify("initialized", json::object());

  // Opened clean: an empty list of diagnostics (the outline request makes sure it has been read).
  client.Notify(
      "textDocument/didOpen",
      {{"textDocument", {{"uri", uri}, {"languageId", "orbweave"}, {"version", 1}, {"text", text}}}});
  const json symbols = client.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}});
  ASSERT_TRUE(client.DiagnosticsFor(uri).is_array());
  EXPECT_TRUE(client.DiagnosticsFor(uri).empty()) << client.DiagnosticsFor(uri).dump();

  // The outline: the file's own procedures with the dialect each runs in, not the unit's.
  ASSERT_EQ(symbols["result"].size(), 3u) << symbols.dump();
  const std::pair<const char*, const char*> outline[] = {
      {"OPENING", "stage"}, {"MAIN", "stage"}, {"FAIRY", "enemy"}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(symbols["result"][k]["name"], outline[k].first);
    EXPECT_EQ(symbols["result"][k]["detail"], outline[k].second);
  }
  EXPECT_EQ(symbols["result"][2]["range"]["start"]["line"], 20);
  EXPECT_EQ(symbols["result"][2]["range"]["end"]["line"], 30);
  EXPECT_EQ(symbols["result"][2]["selectionRange"]["start"]["character"], 10);

  // A typo made: the checker's finding, on the word, in the protocol's 0-based lines.
  std::string changed = text;
  changed.replace(changed.find("MOVETOWITHTIME"), 14, "MOVETOWTIHTIME");
  client.Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", 2}}},
                                           {"contentChanges", json::array({{{"text", changed}}})}});
  const json hover = client.Request("textDocument/hover", At(uri, 29, 23));
  const json diagnostics = client.DiagnosticsFor(uri);
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["severity"], 1);
  EXPECT_EQ(diagnostics[0]["range"]["start"], (json{{"line", 27}, {"character", 20}}));
  EXPECT_EQ(diagnostics[0]["range"]["end"], (json{{"line", 27}, {"character", 34}}));
  EXPECT_NE(diagnostics[0]["message"].get<std::string>().find("MOVETOWTIHTIME is read as MOVETO"),
            std::string::npos);

  // Hover on DESTROY: the reference's row.
  const std::string destroy = hover["result"]["contents"]["value"];
  EXPECT_NE(destroy.find("7.2 Enemy commands"), std::string::npos) << destroy;
  EXPECT_NE(destroy.find("removes the enemy right after this frame's walk"), std::string::npos) << destroy;
  // On TIME in MAIN: the stage's name.
  const std::string time =
      client.Request("textDocument/hover", At(uri, 17, 6))["result"]["contents"]["value"];
  EXPECT_NE(time.find("frames since the stage loaded"), std::string::npos) << time;
  // On a procedure: where it is and how it runs.
  const std::string fairy =
      client.Request("textDocument/hover", At(uri, 17, 34))["result"]["contents"]["value"];
  EXPECT_NE(fairy.find("PROCEDURE FAIRY"), std::string::npos) << fairy;
  EXPECT_NE(fairy.find("run as a enemy"), std::string::npos) << fairy;

  // Completion by dialect: in the enemy, its commands, names, variables and the procedures; not
  // the stage's commands. In MAIN the other way round.
  const std::vector<std::string> inFairy = Labels(client.Request("textDocument/completion", At(uri, 28, 2)));
  for (const char* label : {"BU01", "MOVETOWITHTIME", "DESTROY", "RSIN", "GETSELFX", "COUNT", "TIME", "RANK",
                            "ANGLE", "FAN", "FAIRY"})
    EXPECT_TRUE(Has(inFairy, label)) << label;
  for (const char* label : {"SETMAINCOUNT", "CREATEENEMY", "SETSPELLNAME"})
    EXPECT_FALSE(Has(inFairy, label)) << label;
  const std::vector<std::string> inMain = Labels(client.Request("textDocument/completion", At(uri, 17, 2)));
  for (const char* label : {"SETMAINCOUNT", "CREATEENEMY", "SETBACKGRAPHIC1", "TIME", "FAIRY"})
    EXPECT_TRUE(Has(inMain, label)) << label;
  for (const char* label : {"BU01", "GETSELFX", "ANGLE"}) EXPECT_FALSE(Has(inMain, label)) << label;

  // Definition of FAN, across the USES unit: its header in Shots.txt.
  const json definition = client.Request("textDocument/definition", At(uri, 28, 22));
  ASSERT_TRUE(definition["result"].is_object()) << definition.dump();
  const std::string target = definition["result"]["uri"];
  EXPECT_TRUE(target.ends_with("/fixtures/Shots.txt")) << target;
  EXPECT_EQ(definition["result"]["range"]["start"]["line"], 6);
  // Of FAIRY, in the file itself.
  const json own = client.Request("textDocument/definition", At(uri, 17, 34));
  EXPECT_EQ(own["result"]["uri"], uri);
  EXPECT_EQ(own["result"]["range"]["start"]["line"], 20);

  // The typo mended: the diagnostics are withdrawn.
  client.Notifications.clear();
  client.Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", 3}}},
                                           {"contentChanges", json::array({{{"text", text}}})}});
  (void)client.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}});
  ASSERT_TRUE(client.DiagnosticsFor(uri).is_array());
  EXPECT_TRUE(client.DiagnosticsFor(uri).empty());

  EXPECT_TRUE(client.Request("shutdown", nullptr)["result"].is_null());
  client.Notify("exit", nullptr);
  EXPECT_EQ(client.Exit(), 0);
}

TEST(LanguageServer, AnUnknownRequestIsAnErrorAndTheServerGoesOn) {
  Client client;
  const json answer = client.Request("textDocument/formatting", json::object());
  EXPECT_EQ(answer["error"]["code"], -32601);
  EXPECT_TRUE(client.Request("shutdown", nullptr)["result"].is_null());
  client.Notify("exit", nullptr);
  EXPECT_EQ(client.Exit(), 0);
}

// Every command of every dialect has its row in the reference, so a hover never comes up empty.
TEST(ReferenceTables, EveryCommandHasItsEntry) {
  const std::vector<ReferenceEntry> entries = ReadReferenceTables(EmbeddedReference());
  for (std::size_t d = 0; d < kDialectCount; ++d) {
    for (const CommandShape& command : ShapeOf(Dialect(d)).Commands) {
      const bool found = std::any_of(entries.begin(), entries.end(),
                                     [&](const ReferenceEntry& e) { return e.Name == command.Keyword; });
      EXPECT_TRUE(found) << DialectName(Dialect(d)) << " " << command.Keyword;
    }
  }
}

TEST(ReferenceTables, RowsBecomeEntriesForEachNameTheirFirstCellGives) {
  const std::string markdown =
      "## 7. Enemies\n\n### 7.3 Enemy names\n\n| name | value |\n|---|---|\n"
      "| `GETSELFX`, `GETSELFY` | its own position |\n| `A | B` | an operator |\n\n"
      "```\n| `INFENCE` | no |\n```\n\n## 13. Limits\n\n| what | limit |\n|---|---|\n| `LIMITED` | 1 |\n";
  const std::vector<ReferenceEntry> entries = ReadReferenceTables(markdown);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, "GETSELFX");
  EXPECT_EQ(entries[1].Name, "GETSELFY");
  EXPECT_EQ(entries[1].Heading, "7.3 Enemy names");
  EXPECT_EQ(entries[1].Column, "name");
  EXPECT_EQ(entries[1].Markdown, "**`GETSELFX`, `GETSELFY`** — *7.3 Enemy names*\n\nits own position");
}

// The VS Code extension's grammar colours every command of every dialect as a command.
TEST(EditorGrammar, NamesEveryCommand) {
  const json grammar = json::parse(ReadText(fs::path(OW_TESTS_ROOT) / ".." / "tools" / "lsp" / "editors" /
                                            "vscode" / "syntaxes" / "orbweave.tmLanguage.json"));
  const std::string commands = grammar["repository"]["command"]["match"];
  for (std::size_t d = 0; d < kDialectCount; ++d) {
    for (const CommandShape& command : ShapeOf(Dialect(d)).Commands) {
      if (command.Keyword == "@" || command.Keyword == "\\;") continue;  // pages and the clearing line
      const std::string word = "|" + std::string(command.Keyword) + "|";
      const std::size_t open = commands.find('(');
      const std::string alternatives = "|" + commands.substr(open + 1, commands.rfind(')') - open - 1) + "|";
      EXPECT_NE(alternatives.find(word), std::string::npos) << command.Keyword;
    }
  }
  // A longer keyword first, or the shorter one would colour only its start.
  EXPECT_LT(commands.find("MOVETOWITHTIME"), commands.find("|MOVETO|"));
}
