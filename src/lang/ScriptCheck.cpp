/*
 * Checks scripts without running them and returns the mistakes as reports. For a stage, Run starts
 * at OPENING and MAIN and follows calls and spawning commands through a queue, checking a
 * procedure once for each dialect it is reached in. Each statement goes by its keyword to a check
 * of its own, and the expressions inside it to CheckExpression. Commands that belong to another
 * dialect are held back until the queue is empty, because only then is it known where their
 * procedure runs. A unit that is not a stage is checked procedure by procedure, with no dialect.
 */
#include "lang/ScriptCheck.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <set>
#include <string_view>
#include <utility>

#include "lang/DialectCatalogue.h"
#include "lang/ScriptMistakes.h"
#include "lang/ScriptNumbers.h"
#include "lang/ScriptText.h"
#include "lang/Walker.h"

namespace {

constexpr std::string_view kOperatorCharacters = "%*+-/|";

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The inside of the first balanced bracket group.
std::string_view BalancedInside(std::string_view statement) {
  const std::size_t open = statement.find('(');
  if (open == std::string_view::npos) return {};
  const auto close = MatchingBracket(statement, open);
  return close ? statement.substr(open + 1, *close - open - 1) : std::string_view();
}

// The arguments of a command as its dialect cuts them out: every comma splits, even one inside a
// function's brackets.
std::vector<std::string_view> CommandFields(std::string_view statement, bool balanced) {
  std::string_view inner;
  if (balanced) {
    inner = BalancedInside(statement);
  } else {
    // Without a bracket there are no arguments at all, as in a bare "NAME;".
    if (statement.find('(') == std::string_view::npos) return {};
    inner = FieldBetweenView(statement, "(", ")", 1);
  }
  // A blank group counts as no arguments, so "NAME()" is not taken for a call with one empty
  // argument.
  if (TrimScript(inner).empty()) return {};
  return SplitFields(inner, ',');
}

// The procedure a command names, read as its dialect reads it: the stage and a boss's NOVELMODE
// take the whole first group, an enemy's CREATETUKAIMA its whole balanced inside, CREATEBULLET
// its first field.
std::string_view NamedProcedure(std::string_view statement, const CommandShape& command,
                                const DialectShape& shape, const std::vector<std::string_view>& fields) {
  if (!shape.BalancedArguments || command.Keyword == "NOVELMODE")
    return TrimScript(FieldBetweenView(statement, "(", ")", 1));
  if (command.Keyword == "CREATETUKAIMA") return TrimScript(BalancedInside(statement));
  return fields.empty() ? std::string_view() : TrimScript(fields[0]);
}

// 1000000 as 1,000,000.
std::string WithThousands(long long n) {
  std::string digits = std::to_string(n);
  // Works from the right so that earlier positions stay valid: 1000000 has 7 digits, gets a comma
  // at 4, then at 1, and the next position, -2, ends the loop. The bound of 1 for negatives keeps
  // -100000 from becoming "-,100,000".
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > (digits[0] == '-' ? 1 : 0); at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

std::string Plural(std::size_t n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

// Good for one Run: the reports are moved out at its end. It holds the script by reference, so the
// script must outlive it.
class Checker {
 public:
  explicit Checker(const CheckedScript& script) : Script(script) {}

  std::vector<ScriptErrorReport> Run() {
    const TProcedureTable& table = Script.Procedures;
    if (Script.Stage) {
      if (const TSecondStringList2* opening = table.Find("OPENING")) Use(*opening, Dialect::Stage, true);
      if (const TSecondStringList2* main = table.Find("MAIN")) Use(*main, Dialect::Stage, true);
      while (!Pending.empty()) {
        // Copied before pop_front destroys it; CheckProcedure also appends to Pending through Use
        // while this visit is in hand.
        const Visit visit = Pending.front();
        Pending.pop_front();
        CheckProcedure(*visit.Procedure, visit.Kind, visit.TopLevel);
      }
      // A command of another dialect in a procedure that also runs in that dialect does its work
      // there and nothing here: meant, most likely, so a warning; otherwise an error.
      for (const ForeignCommand& found : Foreign) {
        // A procedure may have been reached as a top-level one or by a call, so both forms of the
        // key are tried.
        const bool alsoThere = Visited.count({found.Procedure, found.Knows, false}) != 0 ||
                               Visited.count({found.Procedure, found.Knows, true}) != 0;
        if (alsoThere) {
          if (Script.WarnSharedDialects && !IsHold(found))
            Warn(*found.Procedure, found.Index, found.SharedReason);
        } else {
          Fail(*found.Procedure, found.Index, found.Reason);
        }
      }
      for (std::size_t i = 0; i < table.Count(); ++i) {
        const TSecondStringList2* procedure = table.ProcedureAt(i);
        // Limited to procedures written in the stage's own file, so those that come from other
        // files may go unused without a warning.
        if (!procedure || Used.count(procedure) != 0 || procedure->SourceFile != Script.StageFile) continue;
        Warn(*procedure, std::nullopt, "procedure " + procedure->Name + " is never used");
      }
    } else {
      for (std::size_t i = 0; i < table.Count(); ++i) {
        // With no dialect there is no starting point to follow, so all prepared procedures are
        // read in table order.
        if (const TSecondStringList2* procedure = table.ProcedureAt(i))
          CheckProcedure(*procedure, std::nullopt, false);
      }
    }
    return std::move(Reports);
  }

 private:
  struct Visit {
    const TSecondStringList2* Procedure;
    Dialect Kind;
    bool TopLevel;
  };

  // Queues a procedure for one dialect. The key is recorded before the visit takes place, so
  // procedures that call each other, or themselves, do not queue for ever. Reaching the same
  // procedure in a second dialect is a new key and gets its own check.
  void Use(const TSecondStringList2& procedure, Dialect dialect, bool topLevel = false) {
    Used.insert(&procedure);
    const auto key = std::make_tuple(&procedure, dialect, topLevel);
    if (!Visited.insert(key).second) return;
    Pending.push_back({&procedure, dialect, topLevel});
  }

  void Add(const TSecondStringList2& procedure, std::optional<std::size_t> index, std::string reason,
           Severity level) {
    const TStatementList& statements = *procedure.Statements;
    // Without an index the report is about the procedure as a whole: index -1, no statement text,
    // and the place of its header.
    ScriptErrorReport report(procedure.SourceFile, procedure.Name, index ? static_cast<int>(*index) : -1,
                             index ? statements[*index] : std::string(), std::move(reason),
                             index ? statements.PlaceAt(*index) : procedure.HeaderPlace, level);
    // A procedure checked in several dialects meets the same mistake several times; the first
    // report is kept and the repeats dropped. The separator keeps neighbouring fields from running
    // together. The reason is read from the report because the parameter has been moved from.
    std::string key = report.File + '\x1f' + std::to_string(report.Index) + '\x1f' + report.Procedure +
                      '\x1f' + report.Reason;
    if (!Seen.insert(std::move(key)).second) return;
    Reports.push_back(std::move(report));
  }
  void Fail(const TSecondStringList2& p, std::optional<std::size_t> i, std::string reason) {
    Add(p, i, std::move(reason), Severity::Error);
  }
  void Warn(const TSecondStringList2& p, std::optional<std::size_t> i, std::string reason) {
    Add(p, i, std::move(reason), Severity::Warning);
  }

  // ---- One procedure in one dialect (none: a unit read alone, checked for what every dialect shares)

  void CheckProcedure(const TSecondStringList2& procedure, std::optional<Dialect> dialect, bool topLevel) {
    const TStatementList& statements = *procedure.Statements;
    const DialectShape* shape = dialect ? &ShapeOf(*dialect) : nullptr;
    // Kept because CheckCommand may be handed the table of a further dialect, while
    // CheckCommandWord needs the one the procedure is read in.
    Reading = shape;
    const bool stageTop = topLevel && dialect == Dialect::Stage;
    // The opening block of an enemy, boss or familiar holds settings, not statements.
    std::size_t openingFrom = statements.size(), openingTo = 0;
    if (shape && shape->HasOpeningBlock) {
      for (std::size_t i = 0; i < statements.size(); ++i) {
        if (statements[i].find("OPENING") == std::string::npos) continue;
        const auto after = ReadIntegerLiteral(FieldBetweenView(statements[i], "(", ")", 2));
        openingFrom = i;
        // The second group holds the number of the first statement after the block. A block found
        // at statement 2 with 5 there covers 2, 3 and 4; without a positive number only the
        // OPENING statement itself is left out.
        openingTo = after && *after > 0 ? static_cast<std::size_t>(*after) : i + 1;
        break;
      }
      // Done here because the loop below passes over the whole block.
      for (std::size_t i = openingFrom; i < openingTo && i < statements.size(); ++i)
        CheckOpeningPicture(procedure, i, *dialect);
    }
    bool declaring = false;  // between VAR and BEGIN: declarations
    for (std::size_t i = 0; i < statements.size(); ++i) {
      const std::string& s = statements[i];
      // Tested before the skip on the next line, otherwise a VAR section would never end and the
      // body would go unchecked.
      if (s == "BEGIN;") declaring = false;
      if (declaring || s == "BEGIN;" || s == "END;") continue;
      if (i >= openingFrom && i < openingTo) continue;
      if (s == "VAR;") {
        declaring = true;
        if (stageTop)
          Fail(procedure, i,
               "VAR in " + procedure.Name + ": the stage has no variables of its own to declare");
        continue;
      }
      CheckStatement(procedure, i, shape, stageTop);
    }
  }

  // Sorts one statement by its beginning, and the order matters. Jumps and loops are tried first,
  // then assignments, then the commands of the dialect, and what nobody claims is taken for a
  // procedure call. A null shape stands for a unit read alone, whose commands and calls cannot be
  // judged.
  void CheckStatement(const TSecondStringList2& procedure, std::size_t i, const DialectShape* shape,
                      bool stageTop) {
    const TStatementList& statements = *procedure.Statements;
    const std::string& s = statements[i];
    if (s.ends_with("ELSE;")) return;  // ELSE does nothing anywhere
    if (shape && !shape->Walks) {
      CheckSceneStatement(procedure, i, *shape);
      return;
    }
    if (StartsWithKeyword("GOTO", s)) {
      CheckGoto(procedure, i);
      return;
    }
    if (StartsWithKeyword("IF ", s)) {
      CheckCondition(procedure, i, shape);
      return;
    }
    if (StartsWithKeyword("FOR(", s)) {
      CheckLoop(procedure, i, shape);
      return;
    }
    // These are accepted as they stand: the END marker and EXIT hold nothing to check here, and
    // "FOR " with a space is not the loop form handled above.
    if (StartsWithKeyword("FOR ", s) || StartsWithKeyword("END(", s) || StartsWithKeyword("EXIT;", s)) return;
    if (StartsWithKeyword("WHILE", s)) {
      Fail(procedure, i, "there is no WHILE loop in the script language");
      return;
    }
    if (!shape) {
      // A unit alone: only what every dialect reads the same way.
      if (s.find(":=") != std::string::npos) CheckAssignedExpression(procedure, i, shape);
      return;
    }
    if (s.find(":=") != std::string::npos) {
      if (stageTop) {
        // Reported before the target is looked up, since no name could be a variable at the
        // stage's top level.
        Fail(procedure, i, "the stage cannot assign in " + procedure.Name + ": it has no variables there");
        return;
      }
      const std::string_view target = std::string_view(s).substr(0, s.find(":="));
      // Only a variable of this very procedure counts as a target.
      if (procedure.Locals->Find(target)) {
        CheckAssignedExpression(procedure, i, shape);
        return;
      }
      if (shape->Kind == Dialect::Stage) {
        Fail(procedure, i,
             std::string(target) + " is not a variable of " + procedure.Name +
                 ": the assignment does nothing");
        return;
      }
      // The other dialects go on to their commands with it.
    }
    // The dialect's own commands go before those of the dialect it also knows, so its own argument
    // rules win where both have the keyword.
    if (CheckCommand(procedure, i, *shape, stageTop)) return;
    if (shape->AlsoKnows && CheckCommand(procedure, i, ShapeOf(*shape->AlsoKnows), stageTop)) return;
    // Reached when no command claimed a statement with ":="; without this it would be reported as
    // a call to a procedure that does not exist.
    if (const std::size_t at = s.find(":="); at != std::string::npos) {
      Fail(procedure, i,
           std::string(std::string_view(s).substr(0, at)) + " is not a variable of " + procedure.Name +
               ": the assignment does nothing");
      return;
    }
    CheckCall(procedure, i, *shape);
  }

  // A dialogue scene applies the statements its table knows and skips every other.
  void CheckSceneStatement(const TSecondStringList2& procedure, std::size_t i, const DialectShape& shape) {
    if (CheckCommand(procedure, i, shape, false)) return;
    Fail(procedure, i,
         "a " + std::string(DialectName(shape.Kind)) + " does not know this statement: it is skipped");
  }

  // Whether a row of the table claims the statement; checks it if so.
  bool CheckCommand(const TSecondStringList2& procedure, std::size_t i, const DialectShape& shape,
                    bool stageTop) {
    const std::string& s = (*procedure.Statements)[i];
    // The first row whose keyword fits settles the matter, so the order of the table counts where
    // one keyword begins another.
    for (const CommandShape& command : shape.Commands) {
      if (!StartsWithKeyword(command.Keyword, s)) continue;
      // Outside the stage's OPENING such a row is passed over, and a later row or the call check
      // may still take the statement.
      if (command.OpeningOnly && !(stageTop && procedure.Name == "OPENING")) continue;
      const std::vector<std::string_view> fields = CommandFields(s, shape.BalancedArguments);
      CheckCommandWord(procedure, i, command);
      CheckNumberedField(procedure, i, shape.Kind, command, fields);
      // A negative MaxArguments means the number is not checked. With a minimum of 2 and a maximum
      // of 3 the message reads "takes 2 to 3 arguments"; equal limits give a single number.
      if (command.MaxArguments >= 0 && (fields.size() < std::size_t(command.MinArguments) ||
                                        fields.size() > std::size_t(command.MaxArguments))) {
        const std::string wanted = command.MinArguments == command.MaxArguments
                                       ? Plural(std::size_t(command.MinArguments), "argument")
                                       : std::to_string(command.MinArguments) + " to " +
                                             Plural(std::size_t(command.MaxArguments), "argument");
        std::string reason =
            std::string(command.Keyword) + " takes " + wanted + ", given " + std::to_string(fields.size());
        // The hint is added only when there are too many fields and a second "(" exists, as in a
        // call with a function of two arguments inside it.
        if (shape.BalancedArguments && fields.size() > std::size_t(command.MaxArguments) &&
            s.find('(', s.find('(') + 1) != std::string::npos)
          reason += " (every comma splits the arguments, also one inside a function's brackets)";
        Fail(procedure, i, reason);
      }
      std::size_t firstExpression = 0;
      if (command.Read == ArgumentRead::ProcedureName) {
        // Field 0 is the name of a procedure and would be misread as an expression, so the
        // expression check starts at field 1.
        firstExpression = 1;
        const std::string_view named = NamedProcedure(s, command, shape, fields);
        const TSecondStringList2* target = Script.Procedures.Find(named);
        if (!target && Script.Procedures.Contains(named)) {
          // Declared, but its body could not be prepared: said where the body is.
        } else if (!target) {
          Fail(procedure, i,
               std::string(command.Keyword) + " names no procedure " + std::string(named) +
                   ": it does nothing");
        } else if (command.Runs) {
          // The named procedure runs in the dialect the command starts, not in the caller's, so it
          // is queued for that one.
          Use(*target, *command.Runs);
        }
      }
      if (command.Read == ArgumentRead::Expressions || command.Read == ArgumentRead::ProcedureName) {
        for (std::size_t k = firstExpression; k < fields.size(); ++k)
          CheckExpression(procedure, i, fields[k], &shape);
      }
      // True means claimed, also when mistakes were reported, so the caller does not go on to
      // treat the statement as a call.
      return true;
    }
    return false;
  }

  void CheckCall(const TSecondStringList2& procedure, std::size_t i, const DialectShape& shape) {
    const std::string& s = (*procedure.Statements)[i];
    // The name ends at the first "(" or ";", so "NAME(1);" and "NAME;" both give "NAME".
    const std::string_view name = std::string_view(s).substr(0, s.find_first_of("(;"));
    const TSecondStringList2* callee = Script.Procedures.Find(name);
    if (!callee && Script.Procedures.Contains(name)) return;  // its missing body is reported where it is
    if (!callee) {
      std::string reason = "no procedure " + std::string(name) + " to call";
      if (shape.Kind != Dialect::Stage)
        reason += ", nor a command of the " + std::string(DialectName(shape.Kind)) + " dialect";
      reason += ": the statement does nothing";
      if (const auto other = DialectKnowing(procedure, i, shape.Kind)) {
        if (*other == Dialect::Stage)
          reason = std::string(name) + " is a stage command; " + std::string(DialectPlural(shape.Kind)) +
                   " cannot use it (" + reason + ")";
        // Both wordings are stored because the choice between warning and error depends on visits
        // that may still be waiting. Run picks one after the queue is empty.
        Foreign.push_back({&procedure, i, *other,
                           std::string(name) + " is a " + std::string(DialectName(*other)) +
                               " command, unknown to the " + std::string(DialectName(shape.Kind)) +
                               " dialect: when " + procedure.Name + " runs for a " +
                               std::string(DialectName(shape.Kind)) + " it does nothing",
                           reason});
        return;
      }
      Fail(procedure, i, reason);
      return;
    }
    const std::vector<std::string_view> arguments = CommandFields(s, false);
    // The count must match exactly. The fields come from the first plain group and not the
    // balanced one, so a bracketed function inside an argument shortens what is counted.
    if (arguments.size() != callee->ParameterCount) {
      Fail(procedure, i,
           std::string(name) + " takes " + Plural(callee->ParameterCount, "argument") + ", given " +
               std::to_string(arguments.size()));
    }
    for (std::string_view argument : arguments) CheckExpression(procedure, i, argument, &shape);
    // A called procedure runs in the caller's dialect, with the caller's commands.
    Use(*callee, shape.Kind);
  }

  // Another dialect whose commands claim the statement, if any.
  std::optional<Dialect> DialectKnowing(const TSecondStringList2& procedure, std::size_t i,
                                        Dialect except) const {
    const std::string& s = (*procedure.Statements)[i];
    // Goes through the dialects in the order of their numbers and gives the first that fits, even
    // if several know the keyword.
    for (std::size_t d = 0; d < kDialectCount; ++d) {
      if (Dialect(d) == except) continue;
      for (const CommandShape& command : ShapeOf(Dialect(d)).Commands)
        if (StartsWithKeyword(command.Keyword, s)) return Dialect(d);
    }
    return std::nullopt;
  }

  void CheckGoto(const TSecondStringList2& procedure, std::size_t i) {
    const std::string& s = (*procedure.Statements)[i];
    // The jump target is in the second group; a missing group is reported as an unreadable number.
    const std::string_view field = FieldBetweenView(s, "(", ")", 2);
    const auto target = ReadIntegerLiteral(field);
    const std::size_t count = procedure.Statements->size();
    if (!target) {
      // Valid targets run from 0 to count - 1: with 10 statements 9 is accepted and 10 is
      // reported.
      Fail(procedure, i, "GOTO wants a statement number, not \"" + std::string(field) + "\"");
    } else if (*target < 0 || std::size_t(*target) >= count) {
      Fail(procedure, i,
           "GOTO to statement " + std::to_string(*target) + ", which " + procedure.Name +
               " does not have (it has " + Plural(count, "statement") + ", numbered from 0)");
    }
  }

  void CheckCondition(const TSecondStringList2& procedure, std::size_t i, const DialectShape* shape) {
    const std::string& s = (*procedure.Statements)[i];
    // The prepared IF ends in its two jump groups; the condition is what stands before the first "(".
    const std::string_view condition = FieldBetweenView(s, "IF ", "(", 1);
    const std::size_t groups = s.rfind(")(");
    const std::size_t firstBracket = s.find('(');
    // Compares the first "(" with the one that opens the first jump group. In "IF A=1(3)(7)" they
    // are the same and nothing is said. In "IF A=(B+1)(3)(7)" the first one comes earlier, the
    // condition is cut to "A=", and the warning shows that.
    if (groups != std::string::npos && firstBracket < s.rfind('(', groups)) {
      Warn(procedure, i,
           "the condition ends at its first \"(\": only \"" + std::string(condition) +
               "\" is compared (an IF condition holds no brackets)");
    }
    // The same order as in PreparedStatement::ReadControl, longer operators first, so that "A<=5"
    // splits into "A" and "5" and not into "A<" and "5".
    for (std::string_view op : {"<>", "<=", ">=", "=", "<", ">"}) {
      const std::size_t at = condition.find(op);
      if (at == std::string_view::npos) continue;
      CheckExpression(procedure, i, condition.substr(0, at), shape);
      CheckExpression(procedure, i, condition.substr(at + op.size()), shape);
      return;
    }
    // A condition without an operator still has its names and numbers checked as one expression.
    CheckExpression(procedure, i, condition, shape);
  }

  void CheckLoop(const TSecondStringList2& procedure, std::size_t i, const DialectShape* shape) {
    const TStatementList& statements = *procedure.Statements;
    const std::string& s = statements[i];
    const std::string_view head = FieldBetweenView(s, "(", ")", 1);
    const std::vector<std::string_view> parts = SplitFields(head, ',');
    // Part 0 is the loop variable, a name; the expressions begin with part 1.
    for (std::size_t k = 1; k < parts.size(); ++k) CheckExpression(procedure, i, parts[k], shape);
    // The bound matters only where the dialect runs the loop, and only a head of exactly three
    // parts has a start and an end to compare.
    if (shape && shape->RunsLoops && parts.size() == 3) CheckLoopBound(procedure, i, parts[1], parts[2]);
    // A body that is not a BEGIN ... END block is a single statement, which the END marker replaced.
    const auto first = ReadIntegerLiteral(CommaField(FieldBetweenView(s, "(", ")", 2), 1));
    // The first number of the second group is where the body begins. If the END marker already
    // stands there, the body is empty.
    if (first && *first >= 0 && std::size_t(*first) < statements.size() &&
        StartsWithKeyword("END(", statements[*first])) {
      Warn(procedure, i,
           "FOR without BEGIN: its one-statement body is dropped (write the body as BEGIN ... END;)");
    }
  }

  void CheckAssignedExpression(const TSecondStringList2& procedure, std::size_t i,
                               const DialectShape* shape) {
    const std::string& s = (*procedure.Statements)[i];
    const std::size_t at = s.find(":=");
    std::string_view expression = std::string_view(s).substr(at + 2);
    expression = expression.substr(0, expression.find(';'));
    CheckExpression(procedure, i, expression, shape);
  }

  // ---- Expressions: the quirks the evaluator keeps

  bool KnownFunction(std::string_view name, const DialectShape* shape) const {
    const auto known = [&](std::span<const std::string_view> names) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Without a dialect a function known to at least one of them passes, because the unit may
    // later run in that one.
    if (known(CommonFunctions())) return true;
    if (shape) return known(shape->Functions);
    for (std::size_t d = 0; d < kDialectCount; ++d)
      if (known(ShapeOf(Dialect(d)).Functions)) return true;
    return false;
  }

  void CheckExpression(const TSecondStringList2& procedure, std::size_t i, std::string_view expression,
                       const DialectShape* shape) {
    expression = TrimScript(expression);
    // Only the first "$" of an expression is reported.
    if (const std::size_t dollar = expression.find('$'); dollar != std::string_view::npos) {
      std::size_t end = dollar + 1;
      while (end < expression.size() && IsNameCharacter(expression[end])) ++end;
      Warn(procedure, i,
           "$ hexadecimal is not read inside an expression: " +
               std::string(expression.substr(dollar, end - dollar)) +
               " is an unknown name, worth 0 (write the number in decimal)");
    }
    for (std::size_t open = expression.find('('); open != std::string_view::npos;
         open = expression.find('(', open + 1)) {
      // Walks back from the bracket to the nearest operator, bracket or comma. In "2*SIN(X)" the
      // bracket is at 5 and the walk stops at 2, giving "SIN". An empty name means plain grouping
      // brackets.
      std::size_t start = open;
      while (start > 0 && kOperatorCharacters.find(expression[start - 1]) == std::string_view::npos &&
             expression[start - 1] != '(' && expression[start - 1] != ',')
        --start;
      const std::string_view name = expression.substr(start, open - start);
      if (name.empty() || KnownFunction(name, shape)) continue;
      const bool zeroes = shape ? shape->UnknownFunctionZeroes : false;
      Warn(procedure, i,
           "unknown function " + std::string(name) +
               (zeroes ? ": it makes the whole expression 0 in a scripted bullet"
                       : ": read as plain brackets, so " + std::string(name) + "(-1) is -1"));
    }
    // Finds the number literals. Both skips leave k on the character after the name or number, and
    // the loop's own step then passes it.
    for (std::size_t k = 0; k < expression.size(); ++k) {
      if (!(IsDigit(expression[k]) ||
            (expression[k] == '.' && k + 1 < expression.size() && IsDigit(expression[k + 1]))))
        continue;
      // Digits that belong to a name are no literal: in "X2+10" the 2 is skipped and only "10" is
      // checked.
      if (k > 0 && IsNameCharacter(expression[k - 1])) {
        while (k < expression.size() && IsNameCharacter(expression[k])) ++k;
        continue;
      }
      std::size_t end = k;
      while (end < expression.size() && (IsDigit(expression[end]) || expression[end] == '.')) ++end;
      // The exponent counts only if digits follow the E directly. "1.5E3" is one literal, while
      // "2E-3" is read as 2 and then 3.
      if (end < expression.size() && expression[end] == 'E') {
        std::size_t e = end + 1;
        while (e < expression.size() && IsDigit(expression[e])) ++e;
        if (e > end + 1) end = e;
      }
      CheckLiteral(procedure, i, expression.substr(k, end - k));
      k = end;
    }
  }

  void CheckLiteral(const TSecondStringList2& procedure, std::size_t i, std::string_view literal) {
    // The copy gives strtod the terminating zero that a view does not promise.
    const std::string text(literal);
    char* end = nullptr;
    const double exact = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return;  // not a number the evaluator reads either
    const auto single = static_cast<float>(exact);
    if (!std::isfinite(single)) {
      Warn(procedure, i, "the number " + text + " is beyond single precision");
      return;
    }
    char shortest[64];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, single);
    const std::string kept(shortest, written.ptr);
    // The comparison goes through the shortest text of the float, not the float itself. 0.1 has no
    // exact float, but its shortest text is "0.1" again, so it passes. 16777217 comes back as
    // 16777216 and is reported.
    if (std::strtod(kept.c_str(), nullptr) != exact)
      Warn(procedure, i, "the number " + text + " is beyond single precision: it is read as " + kept);
  }

  // A command met in a dialect that does not know it, with the wording for each outcome:
  // SharedReason if its procedure also runs where the command is known, Reason if it does not.
  struct ForeignCommand {
    const TSecondStringList2* Procedure;
    std::size_t Index;
    Dialect Knows;
    std::string SharedReason;
    std::string Reason;
  };

  // ---- The mistakes the dialects take without complaint

  // MOVETOWTIHTIME(...) is MOVETO(...) to every dialect: it tests its keywords by their letters.
  void CheckCommandWord(const TSecondStringList2& procedure, std::size_t i, const CommandShape& command) {
    std::vector<const DialectShape*> dialects;
    if (Reading) {
      // Includes the further dialect whose commands are understood too, so that a long word which
      // is a real command there can be recognised.
      dialects.push_back(Reading);
      if (Reading->AlsoKnows) dialects.push_back(&ShapeOf(*Reading->AlsoKnows));
    }
    if (command.Keyword == "SETSHOTMODE") CheckShotMode(procedure, i);
    const auto found = LongCommandWord((*procedure.Statements)[i], command.Keyword, dialects);
    if (!found) return;
    if (found->MeantAsRead) {
      Warn(procedure, i, found->Reason);
    } else {
      Fail(procedure, i, found->Reason);
    }
  }

  // SETSHOTMODE knows three words; any other changes nothing.
  void CheckShotMode(const TSecondStringList2& procedure, std::size_t i) {
    static constexpr std::array<std::string_view, 3> kModes = {"VERTICAL", "SIDEWAYS", "SLANT"};
    const std::string_view mode = TrimScript(FieldBetweenView((*procedure.Statements)[i], "(", ")", 1));
    if (std::find(kModes.begin(), kModes.end(), mode) != kModes.end()) return;
    // The strict comparison below keeps the earlier word on a tie, so VERTICAL is suggested if
    // nothing is nearer.
    std::string_view nearest = kModes[0];
    for (std::string_view candidate : kModes)
      if (EditDistance(mode, candidate) < EditDistance(mode, nearest)) nearest = candidate;
    Fail(procedure, i,
         "SETSHOTMODE knows VERTICAL, SIDEWAYS and SLANT; " + std::string(mode) +
             " changes nothing — did you mean " + std::string(nearest) + "?");
  }

  void CheckNumberedField(const TSecondStringList2& procedure, std::size_t i, Dialect dialect,
                          const CommandShape& command, const std::vector<std::string_view>& fields) {
    const auto where = NumberedFieldOf(dialect, command.Keyword);
    // Field counts from 1. A command with too few fields is left to the argument count in
    // CheckCommand.
    if (!where || fields.size() < std::size_t(where->Field)) return;
    const auto number = ReadIntegerLiteral(TrimScript(fields[std::size_t(where->Field) - 1]));
    // An expression or a variable has its value only at run time, so just plain numbers are
    // compared with the table.
    if (!number) return;
    // Tables are told apart by address, so this holds for the one kMusicPieces object and not for
    // a copy of it.
    if (where->Table == &kMusicPieces &&
        std::find(Script.OwnMusic.begin(), Script.OwnMusic.end(), *number) != Script.OwnMusic.end())
      return;  // the stage's own piece
    if (const auto outside = OutsideTable(*where->Table, *number)) Fail(procedure, i, *outside);
  }

  // PICTURE:= of an enemy's or familiar's opening block names a small enemy picture, a boss's a
  // boss picture.
  void CheckOpeningPicture(const TSecondStringList2& procedure, std::size_t i, Dialect dialect) {
    const std::string& s = (*procedure.Statements)[i];
    const std::size_t at = s.find("PICTURE:=");
    // A name character in front means the match is the tail of a longer name. The 9 below is the
    // length of "PICTURE:=".
    if (at == std::string::npos || (at > 0 && IsNameCharacter(s[at - 1]))) return;
    std::string_view value = std::string_view(s).substr(at + 9);
    value = value.substr(0, value.find(';'));
    const auto number = ReadIntegerLiteral(TrimScript(value));
    if (!number) return;
    const NumberTable& table = dialect == Dialect::Boss ? kBossPictures : kSmallEnemyPictures;
    if (const auto outside = OutsideTable(table, *number)) Fail(procedure, i, *outside);
  }

  // A loop with literal bounds whose iterations alone pass what one walk may run.
  void CheckLoopBound(const TSecondStringList2& procedure, std::size_t i, std::string_view from,
                      std::string_view to) {
    const auto first = ReadIntegerLiteral(TrimScript(from));
    const auto last = ReadIntegerLiteral(TrimScript(to));
    if (!first || !last) return;
    // Both ends are included, so 1 to 10 gives 10 times. Widening before the subtraction keeps far
    // apart bounds from overflowing; a loop that counts to a lower number gives zero or less and
    // passes.
    const long long times = static_cast<long long>(*last) - *first + 1;
    if (times <= kDefaultStatementLimit) return;
    Fail(procedure, i,
         "the loop runs " + WithThousands(times) + " times, past the " +
             WithThousands(kDefaultStatementLimit) +
             " statements one script may run in a frame: a script error when it runs, and the script stops "
             "for good");
  }

  // The mid-boss hold: a procedure the stage calls every frame to hold TIME with SETMAINCOUNT,
  // which the mid-boss calls too (as it leaves, to let TIME go on). Its SETMAINCOUNT does nothing
  // in the boss's walk, as it is meant to.
  static bool IsHold(const ForeignCommand& found) {
    return found.Knows == Dialect::Stage &&
           StartsWithKeyword("SETMAINCOUNT", (*found.Procedure->Statements)[found.Index]);
  }

  const CheckedScript& Script;
  const DialectShape* Reading = nullptr;  // the dialect of the procedure being checked
  std::vector<ForeignCommand> Foreign;
  std::deque<Visit> Pending;
  // Keys of the visits already queued; Run also reads it to learn which dialects a procedure was
  // reached in.
  std::set<std::tuple<const TSecondStringList2*, Dialect, bool>> Visited;
  // Procedures reached in whatever dialect; the rest may be reported as never used.
  std::set<const TSecondStringList2*> Used;
  std::set<std::string> Seen;
  std::vector<ScriptErrorReport> Reports;
};

}  // namespace

std::vector<ScriptErrorReport> CheckScript(const CheckedScript& script) {
  return Checker(script).Run();
}
