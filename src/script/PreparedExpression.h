// An expression text reduced once to a tree that gives bit for bit what the rewriting evaluator
// gives: the same operator passes and signs, single-precision results re-read as the rewritten
// text would be, RANDOM drawn in the same order, the same script errors at the same moment. A
// text outside the form modelled here (a group glued to a name, stray brackets, a number out of
// range, ...) keeps being evaluated by rewriting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "script/Evaluate.h"

class TVariableList;
struct TSecondSingle;

// Where the names of an expression are read from: the list the walker reads variables from now
// (the called procedure's locals or the dialect's own table), or none; and whether a variable
// that GetValue can answer with is named with an operator character (% * + - / |), for only then
// can a whole text such as "A+B" be a name, which rewriting alone tells.
struct ExpressionScope {
  TVariableList* Variables = nullptr;
  bool OperatorNames = false;
};

class PreparedExpression {
 public:
  explicit PreparedExpression(std::string text);
  // The tree points into the text it owns: never copied or moved.
  PreparedExpression(const PreparedExpression&) = delete;
  PreparedExpression& operator=(const PreparedExpression&) = delete;

  // False when the text is left to the rewriting evaluator.
  [[nodiscard]] bool Modelled() const { return !Levels.empty(); }
  [[nodiscard]] const std::string& Text() const { return Text_; }

  // The value, as ScriptEvaluator::Evaluate would give it at the evaluator's present depth.
  [[nodiscard]] float Evaluate(ScriptEvaluator& evaluator, const ExpressionScope& scope) const;

 private:
  enum class Kind : std::uint8_t { Number, Name, Group, Call };
  enum class Builtin : std::uint8_t { None, Random, Sin, Cos, Tan };

  // One operand of a level: an odd number of "-" in front of it makes it negative.
  struct Term {
    Kind What = Kind::Number;
    bool Negative = false;
    Builtin Function = Builtin::None;
    float Number = 0.0f;      // Number: the value the text (sign included) reads as
    std::uint32_t Index = 0;  // Name: into Names; Group, Call: the level inside the brackets
    std::string_view Name;    // Call: the function's name
    std::string_view Inside;  // Call: the text between the brackets
  };
  // One bracket level: terms and the operators between them (Operators[i] follows Terms[i]).
  struct Level {
    std::vector<Term> Terms;
    std::string Operators;
  };
  // A name and what it was last found to be for one dialect and one variable list: a variable
  // read directly, a named value of the dialect read by its number, or a question for GetValue.
  struct NameSlot {
    std::string_view Name;
    mutable const std::type_info* Dialect = nullptr;
    mutable std::uint64_t ListSerial = 0;
    mutable std::size_t ListSize = 0;
    mutable TSecondSingle* Variable = nullptr;
    mutable int Named = -1;
  };
  struct Run {
    ScriptEvaluator& Evaluator;
    TVariableList* Variables;
    bool OperatorNames;
  };

  bool Parse(std::string_view text, int nesting, std::uint32_t& levelIndex);
  float EvaluateTop(const Run& run) const;
  float EvaluateLevel(const Run& run, std::uint32_t level, int depth) const;
  float EvaluateCall(const Run& run, const Term& term, int depth) const;
  float TermValue(const Run& run, const Term& term, float groupValue) const;
  bool NameValue(const Run& run, const NameSlot& slot, float& value) const;

  std::string Text_;
  std::vector<Level> Levels;  // Levels[0] is the whole text; empty when not modelled
  std::vector<NameSlot> Names;
  bool Single = false;  // the whole text is one number or one name, with or without signs
};

// Expressions met outside any statement text (a part a dialect function cuts from its argument,
// say), prepared once and kept by their text. Past a few thousand texts new ones are prepared for
// the one evaluation and not kept. The procedure table keeps one for the stage it holds.
class LooseExpressions {
 public:
  LooseExpressions();
  ~LooseExpressions();
  LooseExpressions(const LooseExpressions&) = delete;
  LooseExpressions& operator=(const LooseExpressions&) = delete;

  [[nodiscard]] float Evaluate(ScriptEvaluator& evaluator, std::string_view text,
                               const ExpressionScope& scope);
  void Clear();

 private:
  struct Kept;
  std::unique_ptr<Kept> Texts;
};
