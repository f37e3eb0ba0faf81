// What each dialect of the script language knows, written down as data for the checker: its
// commands in the order the dialect tests them, how many arguments each takes and how they are
// read, which command hands a procedure to which dialect, and the functions its expressions know.
// The interpreters keep their own tables (the walkers' command tables); a test holds the two
// together.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The dialect a procedure runs in follows from how it is used: the stage's OPENING and MAIN and
// what they call, CREATEENEMY, CREATEBOSS, CREATETUKAIMA, CREATEBULLET, NOVELMODE, ADVMODE.
enum class Dialect : std::uint8_t { Stage, Enemy, Boss, Familiar, Bullet, Novel, Adventure };
inline constexpr std::size_t kDialectCount = 7;

[[nodiscard]] std::string_view DialectName(Dialect dialect);

// How a command reads its arguments.
enum class ArgumentRead : std::uint8_t {
  Expressions,    // each field evaluated
  Literals,       // integer literals, read directly ($ hex allowed)
  Text,           // words or names read as they are (SETSHOTMODE, SETSPELLNAME, SETSE of a novel)
  ProcedureName,  // the first field names a procedure; the rest are expressions
};

struct CommandShape {
  constexpr CommandShape(std::string_view keyword, int minArguments, int maxArguments,
                         ArgumentRead read = ArgumentRead::Expressions, std::optional<Dialect> runs = {},
                         bool openingOnly = false)
      : Keyword(keyword),
        MinArguments(static_cast<std::int8_t>(minArguments)),
        MaxArguments(static_cast<std::int8_t>(maxArguments)),
        Read(read),
        Runs(runs),
        OpeningOnly(openingOnly) {}

  std::string_view Keyword;
  std::int8_t MinArguments = 0;
  std::int8_t MaxArguments = 0;  // -1: not counted
  ArgumentRead Read = ArgumentRead::Expressions;
  // For ProcedureName: the dialect the named procedure runs in.
  std::optional<Dialect> Runs;
  bool OpeningOnly = false;  // known only while the stage's OPENING runs
};

struct DialectShape {
  Dialect Kind;
  // Commands, tested in this order by prefix (a longer keyword comes before one it begins with).
  std::span<const CommandShape> Commands;
  // How the command arguments are cut out of the statement: the first balanced bracket group
  // (enemies, bullets) or the text up to the first ")" (stage, dialogue).
  bool BalancedArguments = false;
  // Functions the expressions know besides RANDOM, SIN, COS and TAN.
  std::span<const std::string_view> Functions;
  // An unknown function makes the whole expression 0 rather than a plain bracket group.
  bool UnknownFunctionZeroes = false;
  // Whether the dialect runs statements at all (dialogue scenes only apply their commands): IF,
  // GOTO, assignments and procedure calls.
  bool Walks = true;
  // FOR loops are executed (otherwise a FOR statement does nothing and its body runs once).
  bool RunsLoops = false;
  // Scripts of this dialect read an opening block (IF OPENING THEN BEGIN X:=...; END;).
  bool HasOpeningBlock = false;
  // Another dialect whose commands it also knows (a boss runs every enemy command too).
  std::optional<Dialect> AlsoKnows;
};

[[nodiscard]] const DialectShape& ShapeOf(Dialect dialect);

// The functions every dialect knows.
[[nodiscard]] std::span<const std::string_view> CommonFunctions();
