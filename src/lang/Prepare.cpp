#include "lang/Prepare.h"

#include <algorithm>
#include <array>
#include <climits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lang/PreparedStatement.h"
#include "lang/ScriptErrors.h"

namespace {

// Each gets a ";" right after its first occurrence in a line, wherever it stands (even inside a
// longer word): this is how "IF ... THEN x;" becomes two statements.
constexpr std::array<std::string_view, 8> kTerminatedWords = {"THEN", "DO ",  "BEGIN", "VAR",
                                                              "ELSE", "USES", "TYPE",  "IMPLEMENTATION"};

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool EndsWithHeaderWord(std::string_view text) {
  return EndsWith(text, "PROCEDURE") || EndsWith(text, "FOR") || EndsWith(text, "IF");
}

// Calls `line` for every line of the text; CR LF, LF and CR all end a line.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    line(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) line(text.substr(start));
}

// The two scans below charge every statement they look at to `work`.
std::optional<std::size_t> ProcedureEndCounted(const TStatementList& list, std::size_t start,
                                               long long& work) {
  int depth = 0;
  bool sawBegin = false;
  for (std::size_t i = start; i < list.size(); ++i) {
    if (--work < 0) return std::nullopt;
    if (list[i] == "BEGIN;") {
      ++depth;
      sawBegin = true;
    } else if (list[i] == "END;") {
      --depth;
    }
    if (sawBegin && depth == 0) return i;
  }
  return std::nullopt;
}

std::size_t BlockEndCounted(const TStatementList& list, std::size_t start, long long& work) {
  int depth = 0;
  for (std::size_t i = start; i < list.size(); ++i) {
    if (--work < 0) return 0;
    if (list[i] == "BEGIN;") {
      ++depth;
    } else if (list[i] == "END;") {
      --depth;
    }
    if (depth == 0) return i;
  }
  return 0;
}

// Builds the body of each name from its last header, in file order, and attaches it; reports
// (once) when the load runs out of budget. Returns the names that got a body.
std::vector<std::string> BuildLastHeaders(TProcedureTable& procedures, const TStatementList& list,
                                          const std::unordered_map<std::string, std::size_t>& lastHeader,
                                          const std::string& label, PreparationBudget& budget) {
  std::vector<std::pair<std::size_t, std::string>> headers;
  headers.reserve(lastHeader.size());
  for (const auto& [name, index] : lastHeader) headers.emplace_back(index, name);
  std::sort(headers.begin(), headers.end());
  std::vector<std::string> attached;
  for (const auto& [index, name] : headers) {
    auto body = BuildProcedure(list, index, label, &budget);
    if (body) {
      procedures.Attach(name, std::move(body));
      attached.push_back(name);
    } else if (!budget.Reported) {
      budget.Reported = true;
      ReportScriptError(
          {label, name, -1, {}, "script too large to prepare; remaining procedures have no body"});
    }
  }
  return attached;
}

// Where the declarations of the TYPE section at `typeIndex` end: at its "END;" (the first statement
// that contains one), or at "IMPLEMENTATION;" when that comes first (a section whose "END;" was
// forgotten must not swallow the first procedure's header).
std::size_t DeclarationsEnd(const TStatementList& list, std::size_t typeIndex) {
  for (std::size_t i = typeIndex; i < list.size(); ++i) {
    if (list[i] == "IMPLEMENTATION;" || list[i].find("END;") != std::string::npos) return i;
  }
  return list.size();
}

// Reports every name registered from index `first` on that got no body: declared in a TYPE
// section (of the file `declaredIn` gives) but never implemented.
struct Declaration {
  std::string File;
  SourcePlace Place;
};
void ReportUnimplemented(const TProcedureTable& procedures, std::size_t first,
                         const std::vector<Declaration>& declaredIn) {
  for (std::size_t i = first; i < procedures.Count(); ++i) {
    if (procedures.ProcedureAt(i)) continue;
    const std::string& name = procedures.NameAt(i);
    const Declaration where = i < declaredIn.size() ? declaredIn[i] : Declaration{};
    ReportScriptError({where.File,
                       name,
                       -1,
                       {},
                       "procedure " + name + " is declared in TYPE but never implemented",
                       where.Place});
  }
}

// Of a procedure whose BEGIN ... END never balances (statements from `first` up to the next
// header): the BEGIN that was left open. Nesting alone would blame the procedure's own BEGIN, whose
// END closed the inner block instead; the indentation says which END was meant for which BEGIN,
// so an END is matched to the open BEGIN whose line starts in the same column, when there is one.
std::size_t UnclosedBegin(const TStatementList& list, std::size_t first, std::size_t header) {
  std::size_t limit = first;
  while (limit < list.size() && list[limit].find("PROCEDURE ") == std::string::npos) ++limit;
  // The column at which each line's first statement starts.
  std::unordered_map<std::uint32_t, std::uint32_t> indent;
  for (std::size_t i = first; i < limit; ++i) {
    const SourcePlace place = list.PlaceAt(i);
    const auto [at, added] = indent.emplace(place.Line, place.Column);
    if (!added) at->second = std::min(at->second, place.Column);
  }
  const auto indentOf = [&](std::size_t i) { return indent[list.PlaceAt(i).Line]; };
  std::vector<std::size_t> open;
  std::optional<std::size_t> skipped;  // the innermost BEGIN an END passed over
  for (std::size_t i = first; i < limit; ++i) {
    if (list[i] == "BEGIN;") {
      open.push_back(i);
    } else if (list[i] == "END;" && !open.empty()) {
      const std::uint32_t column = indentOf(i);
      const auto meant =
          std::find_if(open.rbegin(), open.rend(), [&](std::size_t b) { return indentOf(b) == column; });
      if (meant == open.rend() || meant == open.rbegin()) {
        open.pop_back();
        continue;
      }
      if (!skipped) skipped = open.back();
      open.erase(std::prev(meant.base()), open.end());
    }
  }
  if (skipped) return *skipped;
  return open.empty() ? header : open.back();
}

// An IF or FOR whose guarded block never ends: at run time it would jump to statement 1.
void ReportMissingBlock(const TSecondStringList2& procedure, std::size_t index, const std::string& statement,
                        const char* keyword) {
  ReportScriptError(
      {procedure.SourceFile, procedure.Name, static_cast<int>(index), statement,
       std::string(keyword) + " without its block: no statement or balanced BEGIN ... END follows",
       procedure.Statements->PlaceAt(index)});
}

std::size_t FindStatement(const TStatementList& list, std::string_view statement) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == statement) return i;
  }
  return list.size();
}

}  // namespace

std::string CompactStatement(std::string_view statement) {
  const std::string_view trimmed = TrimScript(statement);
  std::string out;
  out.reserve(trimmed.size());
  for (char c : trimmed) {
    if (c == ' ') {
      const std::string_view t = out;
      const bool afterHeaderWord = t == "PROCEDURE" || t == "FOR" || t == "IF" ||
                                   (!t.empty() && EndsWithHeaderWord(t.substr(0, t.size() - 1)));
      const bool afterForDo = EndsWith(t, "DO") && t.substr(0, 3) == "FOR";
      if (!afterHeaderWord && !afterForDo) continue;
    }
    out += c;
  }
  return out;
}

TStatementList SplitScriptText(std::string_view fileText, const std::string& label) {
  TStatementList statements;
  // The text being cut into statements, and for each of its bytes the place it came from: a
  // statement is placed where its first character was written.
  // The place buffers live across lines, so that a line costs no allocation of its own.
  std::string carry;
  std::vector<SourcePlace> carryPlaces;
  std::vector<SourcePlace> places;
  std::uint32_t lineNumber = 0;
  bool droppedLong = false;
  ForEachLine(fileText, [&](std::string_view rawLine) {
    ++lineNumber;
    std::string line = std::move(carry);
    carry.clear();
    places.assign(carryPlaces.begin(), carryPlaces.end());
    carryPlaces.clear();
    places.reserve(places.size() + rawLine.size() + kTerminatedWords.size());
    std::uint32_t column = 1;
    for (std::size_t i = 0; i < rawLine.size(); ++i, ++column) {
      places.push_back({lineNumber, column});
      if (IsShiftJisLeadByte(static_cast<unsigned char>(rawLine[i])) && i + 1 < rawLine.size()) {
        places.push_back({lineNumber, column});
        ++i;
      }
    }
    line += rawLine;
    if (const std::size_t comment = line.find("//"); comment != std::string::npos) {
      line.erase(comment);
      places.resize(comment);
    }
    line = UpperCaseScript(line);
    {
      const std::string_view trimmed = TrimScript(line);
      const auto begin = static_cast<std::ptrdiff_t>(trimmed.data() - line.data());
      const auto end = begin + static_cast<std::ptrdiff_t>(trimmed.size());
      places.erase(places.begin() + end, places.end());
      places.erase(places.begin(), places.begin() + begin);
      line = std::string(trimmed);
    }
    if (line.empty()) return;
    for (std::string_view word : kTerminatedWords) {
      const std::size_t at = line.find(word);
      if (at == std::string::npos) continue;
      const std::size_t after = at + word.size();
      line.insert(after, ";");
      places.insert(places.begin() + static_cast<std::ptrdiff_t>(after), places[after - 1]);
    }
    std::size_t from = 0;
    for (std::size_t semicolon; (semicolon = line.find(';', from)) != std::string::npos;
         from = semicolon + 1) {
      const std::string_view whole = std::string_view(line).substr(from, semicolon + 1 - from);
      const std::string_view piece = TrimScript(whole);
      if (piece.empty()) continue;
      const auto start = static_cast<std::size_t>(piece.data() - line.data());
      statements.push_back(CompactStatement(piece), places[start]);
    }
    carry = line.substr(from);
    carryPlaces.assign(places.begin() + static_cast<std::ptrdiff_t>(from), places.end());
    if (carry.size() > kMaxStatementLength) {
      // Once per file: the lines after a runaway statement would each repeat it.
      if (!droppedLong)
        ReportScriptError({label,
                           {},
                           -1,
                           carry.substr(0, 200),
                           "statement longer than 8192 bytes dropped",
                           carryPlaces.front()});
      droppedLong = true;
      carry.clear();
      carryPlaces.clear();
    }
  });
  return statements;  // a remainder without ";" at the end of the file is dropped
}

std::optional<std::size_t> FindProcedureEnd(const TStatementList& list, std::size_t start) {
  long long unlimited = LLONG_MAX;
  return ProcedureEndCounted(list, start, unlimited);
}

std::size_t FindBlockEnd(const TStatementList& list, std::size_t start) {
  long long unlimited = LLONG_MAX;
  return BlockEndCounted(list, start, unlimited);
}

std::string ProcedureNameOf(std::string_view header) {
  if (header.size() <= 10) return {};
  std::string_view name = header.substr(10);
  name.remove_suffix(1);
  if (const std::size_t bracket = name.find('('); bracket != std::string_view::npos)
    name = name.substr(0, bracket);
  return std::string(name);
}

void RegisterTypeSection(const TStatementList& list, std::size_t typeIndex, TProcedureTable& procedures,
                         std::vector<SourcePlace>* places) {
  for (std::size_t i = typeIndex; i < list.size(); ++i) {
    // Empty and repeated names are not registered.
    if (procedures.Register(ProcedureNameOf(list[i])) && places) places->push_back(list.PlaceAt(i));
    if (list[i].find("END;") != std::string::npos) break;
  }
}

std::unique_ptr<TSecondStringList2> BuildProcedure(const TStatementList& list, std::size_t headerIndex,
                                                   std::string sourceFile, PreparationBudget* budget) {
  long long unlimited = LLONG_MAX;
  long long& work = budget ? budget->Remaining : unlimited;
  auto procedure = std::make_unique<TSecondStringList2>();
  const std::string& header = list[headerIndex];
  procedure->Name = ProcedureNameOf(header);
  procedure->SourceFile = std::move(sourceFile);
  procedure->HeaderPlace = list.PlaceAt(headerIndex);
  TStatementList& statements = *procedure->Statements;
  TVariableList& locals = *procedure->Locals;

  const auto end = ProcedureEndCounted(list, headerIndex + 1, work);
  if (work < 0) return nullptr;
  if (!end) {
    // Said at the BEGIN left open, when the indentation shows which one it is.
    const std::size_t open = UnclosedBegin(list, headerIndex + 1, headerIndex);
    ReportScriptError({procedure->SourceFile, procedure->Name, -1, list[open],
                       open == headerIndex ? "no balanced BEGIN ... END: the procedure has no statements"
                                           : "no balanced BEGIN ... END: this BEGIN is never closed, so the "
                                             "procedure has no statements",
                       list.PlaceAt(open)});
  } else {
    work -= static_cast<long long>(*end - headerIndex);
    if (work < 0) return nullptr;
    statements.AssignRange(list, headerIndex + 1, *end + 1);
  }

  if (header.find('(') != std::string::npos) {
    const std::string_view parameters = FieldBetweenView(header, "(", ":", 1);
    // "P(:SINGLE)" or a header without a type declares no parameter rather than one named "".
    if (!parameters.empty()) {
      for (std::string_view name : SplitFields(parameters, ',')) locals.Add(std::string(name));
    }
    procedure->ParameterCount = locals.Count();
  }

  // A VAR scan runs to the first "BEGIN;". A later statement containing "VAR" before that BEGIN
  // would only declare the same names again, so its scan is skipped and names are declared once.
  std::size_t declaredUntil = 0;
  for (std::size_t j = 0; j < statements.size(); ++j) {
    std::string s = statements[j];
    if (s.find("IF ") != std::string::npos) {
      if (const std::size_t then = s.find("THEN;"); then != std::string::npos) s.erase(then);
      const std::size_t blockEnd = BlockEndCounted(statements, j + 1, work);
      if (work < 0) return nullptr;
      // An IF without a block is reported and made harmless: both ways lead to the next statement.
      if (blockEnd == 0) ReportMissingBlock(*procedure, j, s, "IF");
      const std::size_t after = blockEnd == 0 ? j + 1 : blockEnd + 1;
      s += "(" + std::to_string(j + 1) + ")(" + std::to_string(after) + ")";
    }
    if (StartsWithKeyword("FOR ", s)) {
      const std::string variable = FieldBetween(s, "FOR ", ":=", 1);
      const std::string from = FieldBetween(s, ":=", "TO", 1);
      const std::string to = FieldBetween(s, "TO", "DO", 1);
      const std::size_t blockEnd = BlockEndCounted(statements, j + 1, work);
      if (work < 0) return nullptr;
      if (blockEnd == 0) {
        // Without a balanced end there is no loop: reported, and left as written, which no
        // dialect runs.
        ReportMissingBlock(*procedure, j, s, "FOR");
      } else {
        s = "FOR(" + variable + "," + from + "," + to + ")(" + std::to_string(j + 1) + "," +
            std::to_string(blockEnd + 1) + ")";
        statements.Set(blockEnd, "END(" + std::to_string(j) + ")");
      }
    }
    if (s != statements[j]) statements.Set(j, std::move(s));
    if (j >= declaredUntil && statements[j].find("VAR") != std::string::npos) {
      std::size_t k = j;
      for (; k < statements.size() && statements[k] != "BEGIN;"; ++k) {
        const std::string_view declaration = statements[k];
        if (TrimScript(FieldBetweenView(declaration, ":", ";", 1)) != "SINGLE") continue;
        const std::string name(declaration.substr(0, declaration.find(':')));
        work -= static_cast<long long>(locals.Count());  // the lookup below is linear
        if (work < 0) return nullptr;
        if (!locals.Find(name)) locals.Add(name);
      }
      declaredUntil = k;
      work -= static_cast<long long>(k - j);
      if (work < 0) return nullptr;
    }
  }
  return procedure;
}

void PrepareStageStatements(const TStatementList& store, TProcedureTable& procedures,
                            const UnitFileReader& readUnit, const std::string& label) {
  PreparationBudget budget;
  std::unordered_set<std::string> unitsRead;  // a unit named twice in one USES list is read once
  // The last header of a name wins, so only that header's body is built, once the whole file has
  // been visited. A unit read after a header replaces that header's body, as it would if built
  // on the spot.
  std::unordered_map<std::string, std::size_t> lastHeader;
  // The file whose TYPE section declared each name, by the table's order, for the names that are
  // never implemented.
  const std::size_t firstNew = procedures.Count();
  std::vector<Declaration> declaredIn(firstNew);
  std::vector<SourcePlace> places;  // of the names declared since the last note
  auto noteDeclarations = [&](const std::string& file) {
    for (std::size_t k = 0; declaredIn.size() < procedures.Count(); ++k)
      declaredIn.push_back({file, k < places.size() ? places[k] : SourcePlace{}});
    places.clear();
  };
  std::size_t declarationsEnd = 0;  // a header before it is a declaration of a TYPE section
  for (std::size_t i = 0; i < store.size(); ++i) {
    const std::string& statement = store[i];
    if (StartsWithKeyword("USES", statement)) {
      if (i + 1 >= store.size() || !readUnit) continue;
      std::string_view names = store[i + 1];
      names = names.substr(0, names.find(';'));
      for (std::string_view name : SplitFields(names, ',')) {
        name = TrimScript(name);
        if (name.empty() || !unitsRead.insert(std::string(name)).second) continue;
        std::string text;
        std::string unitLabel;
        if (!readUnit(name, text, unitLabel)) {
          ReportScriptError({label,
                             {},
                             -1,
                             store[i + 1],
                             "the unit " + std::string(name) + " named in USES does not exist",
                             store.PlaceAt(i + 1)});
          continue;
        }
        for (const std::string& attached : PrepareUnitText(text, procedures, unitLabel, &budget, &places)) {
          lastHeader.erase(UpperCaseScript(attached));
        }
        noteDeclarations(unitLabel);
      }
    } else if (StartsWithKeyword("TYPE;", statement)) {
      RegisterTypeSection(store, i, procedures, &places);
      noteDeclarations(label);
      declarationsEnd = DeclarationsEnd(store, i);
    } else if (statement.find("PROCEDURE ") != std::string::npos) {
      // A declaration is no body: a name declared and never implemented gets none, rather than
      // the statements that happen to follow its declaration.
      if (i < declarationsEnd) continue;
      const std::string name = ProcedureNameOf(statement);
      if (procedures.Contains(name)) lastHeader[UpperCaseScript(name)] = i;
    }
  }
  BuildLastHeaders(procedures, store, lastHeader, label, budget);
  // A load cut short by its budget has said so; its names without a body are not the author's.
  if (!budget.Reported) ReportUnimplemented(procedures, firstNew, declaredIn);
  CompileProcedures(procedures);
}

void CompileProcedures(const TProcedureTable& procedures) {
  for (std::size_t p = 0; p < procedures.Count(); ++p)
    if (const TSecondStringList2* procedure = procedures.ProcedureAt(p))
      PreparedStatementsOf(*procedure).CompileAll();
}

std::vector<std::string> PrepareUnitText(std::string_view fileText, TProcedureTable& procedures,
                                         const std::string& label, PreparationBudget* budget,
                                         std::vector<SourcePlace>* declared) {
  PreparationBudget own;
  PreparationBudget& allowance = budget ? *budget : own;
  const TStatementList list = SplitScriptText(fileText, label);
  if (const std::size_t type = FindStatement(list, "TYPE;"); type < list.size()) {
    RegisterTypeSection(list, type, procedures, declared);
  }
  std::unordered_map<std::string, std::size_t> lastHeader;
  const std::size_t implementation = FindStatement(list, "IMPLEMENTATION;");
  for (std::size_t i = implementation + 1; i < list.size(); ++i) {
    if (list[i].find("PROCEDURE") == std::string::npos) continue;
    const std::string name = ProcedureNameOf(list[i]);
    if (procedures.Contains(name)) lastHeader[UpperCaseScript(name)] = i;
  }
  return BuildLastHeaders(procedures, list, lastHeader, label, allowance);
}
