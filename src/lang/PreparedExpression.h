// An expression text reduced once to a tree that gives bit for bit what the rewriting evaluator
// gives: the same operator passes and signs, single-precision results re-read as the rewritten
// text would be, RANDOM drawn in the same order, the same script errors at the same moment. A
// text outside the form modelled here (a group glued to a name, stray brackets, a number out of
// range, ...) keeps being evaluated by rewriting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "lang/Evaluate.h"
#include "lang/ScriptValues.h"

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
  // Inlined into the walker's hot paths on purpose (the common shapes are a few instructions).
  [[nodiscard, gnu::always_inline]] float Evaluate(ScriptEvaluator& evaluator,
                                                   const ExpressionScope& scope) const {
    // A number or a name alone, the most common expression, is read here at once. A text that
    // reads as a number is that number even where a variable may be named with operators.
    if (Plain && evaluator.Depth < kMaxExpressionNesting) return SingleNumber;
    if (Single == Shape::Name && !scope.OperatorNames && evaluator.Depth < kMaxExpressionNesting) {
      float value = 0.0f;
      if (!ReadName(evaluator.Names, scope.Variables, Names[0], value))
        return 0.0f;  // unknown, signed or not
      return SingleNegative ? -value : value;
    }
    return EvaluateOther(evaluator, scope);
  }

  // The shapes a compiled statement reads without Evaluate: a number as the text stands (at
  // depth 0, where every statement's parts are evaluated), or a name alone, signed or not, when
  // no variable is named with an operator character.
  [[nodiscard]] bool NumberAlone() const { return Plain; }
  [[nodiscard]] float Number() const { return SingleNumber; }
  [[nodiscard]] bool NameAlone() const { return Single == Shape::Name; }
  [[nodiscard, gnu::always_inline]] float ReadNameAlone(ScriptValueSource& names, TVariableList* list) const {
    float value = 0.0f;
    if (!ReadName(names, list, Names[0], value)) return 0.0f;  // unknown, signed or not
    return SingleNegative ? -value : value;
  }

 private:
  enum class Kind : std::uint8_t { Number, Name, Group, Call };
  enum class FieldKind : std::uint8_t { None, Float, Integer };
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
    bool Brackets = false;  // a term is a group or a call
  };
  // A name and what it was last found to be for one dialect and one variable list: a variable
  // read directly, a named value of the dialect read by its number, or a question for GetValue.
  struct NameSlot {
    std::string_view Name;
    mutable const std::type_info* Dialect = nullptr;
    mutable std::uint64_t ListSerial = 0;
    mutable TSecondSingle* Variable = nullptr;
    mutable int Named = -1;
    // A named value that is a field of the dialect object: its place from the object's start.
    mutable std::ptrdiff_t FieldOffset = 0;
    mutable FieldKind Field = FieldKind::None;
  };
  struct Run {
    ScriptEvaluator& Evaluator;
    TVariableList* Variables;
    bool OperatorNames;
  };
  enum class Shape : std::uint8_t { Other, Number, Name };

  // A name's value in the dialect's search order: found (true) or unknown.
  [[nodiscard, gnu::always_inline]] static bool ReadName(ScriptValueSource& names, TVariableList* list,
                                                         const NameSlot& slot, float& value) {
    const std::uint64_t serial = list ? list->Serial() : 0;
    if (slot.Dialect != &typeid(names) || slot.ListSerial != serial) Learn(names, list, slot);
    if (slot.Variable) {
      value = slot.Variable->Value;
      return true;
    }
    if (slot.Field != FieldKind::None) {
      const char* field = reinterpret_cast<const char*>(&names) + slot.FieldOffset;
      if (slot.Field == FieldKind::Float) {
        std::memcpy(&value, field, sizeof value);
      } else {
        std::int32_t integer = 0;
        std::memcpy(&integer, field, sizeof integer);
        value = static_cast<float>(integer);
      }
      return true;
    }
    if (slot.Named >= 0) {
      value = names.NamedValue(slot.Named);
      return true;
    }
    return names.GetValue(slot.Name, value);
  }
  // Finds out what a name is for this dialect and this list.
  static void Learn(ScriptValueSource& names, TVariableList* list, const NameSlot& slot);

  [[nodiscard]] float EvaluateOther(ScriptEvaluator& evaluator, const ExpressionScope& scope) const;

  // The compiled form: the tree flattened once into steps over numbered registers, in the order
  // the tree evaluates (groups and calls of a level first, then its operands, then the operator
  // passes), with the parts that are constant computed at compile time. Only for texts without
  // calls of the dialect's functions; those keep the tree.
  struct Step {
    // The operators: "*", "+" and "-" by a code each, the others by Operator; the Last codes
    // give the level's value, the others a result read back as its text.
    enum class Code : std::uint8_t {
      Number,
      Name,
      Group,
      Random,
      Sin,
      Cos,
      Tan,
      Multiply,
      Add,
      Subtract,
      Operator,
      LastMultiply,
      LastAdd,
      LastSubtract,
      LastOperator,
    };
    Code What = Code::Number;
    char Operator = 0;
    bool Negative = false;
    std::uint16_t Target = 0, Left = 0, Right = 0;
    float Number = 0.0f;     // Number
    std::uint32_t Slot = 0;  // Name: into Names
  };
  struct Register {
    bool Known = false;   // its value is known at compile time...
    bool Loaded = false;  // ...and a Number step puts it there at run time
    float Value = 0.0f;
  };
  void Compile();
  std::uint16_t CompileLevel(std::uint32_t level, std::vector<Register>& registers);
  std::uint16_t Use(std::uint16_t index, std::vector<Register>& registers);
  [[nodiscard]] float RunProgram(const Run& run) const;

  bool Parse(std::string_view text, int nesting, std::uint32_t& levelIndex);
  float EvaluateTop(const Run& run) const;
  float EvaluateLevel(const Run& run, std::uint32_t level, int depth) const;
  float EvaluateCall(const Run& run, const Term& term, int depth) const;
  float TermValue(const Run& run, const Term& term, float groupValue) const;
  // A group's or call's value as the operand its text becomes, the signs in front applied.
  static float GroupTermValue(ScriptValueSource& names, bool negative, float groupValue);

  std::string Text_;
  std::vector<Level> Levels;  // Levels[0] is the whole text; empty when not modelled
  std::vector<NameSlot> Names;
  std::vector<Step> Program;  // empty: not compiled
  std::uint16_t Registers = 0;
  std::uint16_t Result = 0;  // the register holding the value
  int Nesting = 0;           // bracket levels, the whole text counting one
  // The whole text is one number or one name (Names[0]), with or without signs.
  Shape Single = Shape::Other;
  bool Plain = false;  // a number as the text stands, which no variable's name can hide
  bool SingleNegative = false;
  float SingleNumber = 0.0f;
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
