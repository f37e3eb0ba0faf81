// Script text preparation: turns script file text into flat lists of normalised statement strings
// and fills the procedure table. Nothing is parsed into a tree; every interpreter walks these
// lists by index. Kept quirks: the ";" inserted after eight words wherever they stand, the space
// rules of CompactStatement, statements carried across lines without a separator.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/ScriptValues.h"

// A statement still open after this many bytes is dropped (and reported): carrying it on would
// make every further line cost its whole length. Real statements, dialogue lines included, are
// far shorter; expressions are limited to 4096 bytes anyway.
inline constexpr std::size_t kMaxStatementLength = 8192;

// Work allowed for preparing one stage with its units, counted in statements scanned or copied.
// Real stages use a tiny fraction of it; it stops a hostile file (say, thousands of headers each
// copying the rest of the file as its body) from exhausting time or memory. A procedure that
// would exceed it gets no body, and the load reports a script error.
inline constexpr long long kPreparationWorkLimit = 4000000;
struct PreparationBudget {
  long long Remaining = kPreparationWorkLimit;
  bool Reported = false;
};

// Line processing of both loaders: comments, upper-casing, ";" insertion, splitting into
// statements at ";", each passed through CompactStatement. Text after the last ";" of the file
// is dropped. Lines end at CR LF, LF or CR. `label` names the file in error reports.
[[nodiscard]] TStatementList SplitScriptText(std::string_view fileText, const std::string& label = {});

// Trims the statement and removes every space except the one after a leading "PROCEDURE", "FOR"
// or "IF" and the one after the "DO" of a FOR statement.
[[nodiscard]] std::string CompactStatement(std::string_view statement);

// From `start`: the first index at which the BEGIN;/END; depth is back to zero after a "BEGIN;"
// was seen. Nothing when the list ends first.
[[nodiscard]] std::optional<std::size_t> FindProcedureEnd(const TStatementList& list, std::size_t start);

// From `start`: the first index at which the BEGIN;/END; depth is zero, so a single statement is
// its own block. 0 when the depth never returns to zero (a valid result is always >= start >= 1).
[[nodiscard]] std::size_t FindBlockEnd(const TStatementList& list, std::size_t start);

// The procedure name of a header statement: from its 11th character on (after "PROCEDURE "),
// without its last character, cut before the first "(".
[[nodiscard]] std::string ProcedureNameOf(std::string_view header);

// Registers the names declared from the "TYPE;" statement at `typeIndex` up to and including the
// first statement that contains "END;". `places`, when given, receives where each new name was
// declared, in the table's order.
void RegisterTypeSection(const TStatementList& list, std::size_t typeIndex, TProcedureTable& procedures,
                         std::vector<SourcePlace>* places = nullptr);

// Builds the procedure object of the header at `headerIndex`: statements up to the procedure's
// END (IF and FOR rewritten with their jump targets), parameters, then VAR declarations.
// With a budget: nullptr when the budget runs out (nothing is attached then).
[[nodiscard]] std::unique_ptr<TSecondStringList2> BuildProcedure(const TStatementList& list,
                                                                 std::size_t headerIndex,
                                                                 std::string sourceFile,
                                                                 PreparationBudget* budget = nullptr);

// Reads a unit file, returning false when it cannot be found or read. `name` is as written in a
// USES list (upper-case, "\" or "/" separators). The default reads from disk relative to a root.
using UnitFileReader = std::function<bool(std::string_view name, std::string& text, std::string& label)>;

// Step 3 of loading a stage: visits the stage's statements, loading USES units, registering TYPE
// names and building procedure bodies (a header inside a TYPE section declares, it builds no
// body). Reports a USES unit that does not exist and a name declared in TYPE that no header
// implements. `label` names the stage file in error reports.
void PrepareStageStatements(const TStatementList& store, TProcedureTable& procedures,
                            const UnitFileReader& readUnit, const std::string& label);

// Compiles the statements of every procedure in the table once (the parts of each statement and
// their expressions; each walker binds its dialect's commands on its first walk). The end of
// PrepareStageStatements.
void CompileProcedures(const TProcedureTable& procedures);

// A unit's text: TYPE names, then procedure bodies after "IMPLEMENTATION;". USES is not followed.
// Returns the names that got a body; `declared`, when given, receives where each name it
// registered was declared.
std::vector<std::string> PrepareUnitText(std::string_view fileText, TProcedureTable& procedures,
                                         const std::string& label, PreparationBudget* budget = nullptr,
                                         std::vector<SourcePlace>* declared = nullptr);
