// The expression evaluator shared by every script dialect. It rewrites the expression text:
// bracket groups and function calls are replaced by their value, then the multiplicative and the
// additive operators, leftmost first, until one value is left. Every intermediate result is a
// single-precision float and is written back as its shortest exact decimal text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// "/" gives the real quotient (enemy dialect) or the quotient rounded to the nearest integer,
// halves to even (stage and bullet dialects).
enum class DivisionRule { Real, RoundedQuotient };

// A call NAME(...) that neither the evaluator nor the dialect knows: evaluated as a plain bracket
// group (stage, enemy), or it makes the whole expression 0 (bullet).
enum class UnknownFunctionRule { PlainGroup, WholeExpressionZero };

struct EvaluatorRules {
  DivisionRule Division = DivisionRule::RoundedQuotient;
  UnknownFunctionRule UnknownFunction = UnknownFunctionRule::PlainGroup;
};

class ScriptEvaluator;

// A quicker road to the same values (the walker's prepared expressions, PreparedExpression.h).
// While one is set, Evaluate goes through it; it falls back to the rewriting evaluator for
// anything it does not model, and must give bit for bit what the rewriting evaluator gives.
class ExpressionShortcut {
 public:
  virtual ~ExpressionShortcut() = default;
  [[nodiscard]] virtual float Evaluate(ScriptEvaluator& evaluator, std::string_view expression) = 0;
};

// What a dialect offers to expressions: its named values and any functions of its own.
class ScriptValueSource {
 public:
  virtual ~ScriptValueSource() = default;
  // Resolves a name (upper-case text) met in an expression, in the dialect's own search order.
  // A query: prepared expressions may ask it less often than the rewriting evaluator does. Names
  // other than the walker's variables are a fixed set per dialect class (prepared expressions
  // remember, per class and variable list, whether a name reads a variable) and never contain an
  // operator character; a variable's value is returned as it is.
  virtual bool GetValue(std::string_view name, float& value) = 0;
  // The dialect's own named values by number, so that a prepared expression looks a name up once
  // and then reads it by its number. NamedValueIndex gives a number k >= 0 for a name that
  // GetValue always answers, with NamedValue(k), unless a walker's variable answers it first (its
  // own names and the stage's; -1 for any other name, which is then asked of GetValue every time).
  [[nodiscard]] virtual int NamedValueIndex(std::string_view name) { return -1; }
  [[nodiscard]] virtual float NamedValue(int index) { return 0.0f; }
  // Where named value k lies in this object when it is one of its own fields, a float read as it
  // is or a 32-bit integer read as a float: a prepared expression then reads it directly, in
  // every object of the same class. Null when it must be asked of NamedValue.
  struct NamedField {
    const void* Address = nullptr;
    bool Integer = false;
  };
  [[nodiscard]] virtual NamedField NamedValueField(int index) { return {}; }
  // A call the evaluator does not know itself (it knows RANDOM, SIN, COS, TAN). `inside` is the
  // raw text between the brackets, commas included; evaluate its parts with `evaluator`.
  virtual bool CallFunction(std::string_view name, std::string_view inside, ScriptEvaluator& evaluator,
                            float& value) {
    return false;
  }
};

// Limits that keep malformed player scripts from hanging or overflowing the stack; exceeding one
// is a script error.
inline constexpr std::size_t kMaxExpressionLength = 4096;
inline constexpr int kMaxExpressionNesting = 64;

class ScriptEvaluator {
 public:
  ScriptEvaluator(ScriptValueSource& names, EvaluatorRules rules) : Names(names), Rules(rules) {}

  // Throws ScriptError on division by zero, an operator without a right operand, RANDOM of a
  // negative number, unbalanced brackets, a number out of single-precision range, or a limit.
  // A name that is neither a number nor known to the dialect is 0.
  [[nodiscard]] float Evaluate(std::string_view expression);
  // The rewriting evaluator itself, whatever shortcut is set: the definition of the language.
  [[nodiscard]] float EvaluateByRewriting(std::string_view expression);

  // The first of "<>", "<=", ">=", "=", "<", ">" found anywhere splits the condition; both sides
  // are evaluated and compared. A condition without any of them is false.
  [[nodiscard]] bool CheckCondition(std::string_view condition);

  [[nodiscard]] const EvaluatorRules& GetRules() const { return Rules; }
  [[nodiscard]] ScriptValueSource& GetNames() const { return Names; }
  void SetShortcut(ExpressionShortcut* shortcut) { Shortcut = shortcut; }

 private:
  friend class PreparedExpression;
  friend class ScriptWalker;  // reads Depth: the compiled walk runs at depth 0
  // Thrown when an unknown function makes the whole expression 0 (bullet dialect); caught by the
  // outermost Evaluate.
  struct WholeExpressionIsZero {};

  float EvaluateText(std::string_view text);
  float EvaluateFlat(std::string_view text);
  void ReplaceGroups(std::string& text);
  float CallBuiltinOrDialect(std::string_view name, std::string_view inside);
  float OperatorPasses(std::string& text);
  float ApplyOperator(std::string& text, std::size_t at);
  float OperandValue(std::string_view operand);

  ScriptValueSource& Names;
  EvaluatorRules Rules;
  int Depth = 0;
  ExpressionShortcut* Shortcut = nullptr;
};
