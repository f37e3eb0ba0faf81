// The rewriting evaluator: operator passes, signs, single-precision results, functions, errors.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/Random.h"
#include "lang/Evaluate.h"
#include "lang/ScriptErrors.h"

namespace {

// Stands in for a dialect's names. A lookup that returns false is not a failure: the evaluator
// then counts the name as 0, which the UNKNOWN rows in the table rely on.
class Names : public ScriptValueSource {
 public:
  bool GetValue(std::string_view name, float& value) override {
    const auto found = Values.find(std::string(name));
    if (found == Values.end()) return false;
    value = found->second;
    return true;
  }
  // An enemy-style function with two comma-separated arguments, and one rounding its argument.
  bool CallFunction(std::string_view name, std::string_view inside, ScriptEvaluator& evaluator,
                    float& value) override {
    // Both halves go back into the evaluator that is still working on the outer expression, so
    // Evaluate has to be re-entrant. The split is at the first comma: PAIR(2,3) gives 2 * 100 + 3
    // = 203.
    if (name == "PAIR") {
      const std::size_t comma = inside.find(',');
      value =
          evaluator.Evaluate(inside.substr(0, comma)) * 100 + evaluator.Evaluate(inside.substr(comma + 1));
      return true;
    }
    if (name == "RSIN") {
      // nearbyint rounds halves to even in the default rounding mode, so 29.5 and 30.4 both become
      // 30. The sine is taken in double and narrowed only at the end, which is what lets the rows
      // expect exactly 0.5.
      value = static_cast<float>(
          std::sin(std::nearbyint(evaluator.Evaluate(inside)) * 3.14159265358979323846 / 180));
      return true;
    }
    // Hands the name back to the evaluator, whose UnknownFunctionRule then decides: FOO(3)+1 is 4
    // as a plain group, but 0 where the whole expression becomes zero.
    return false;
  }
  std::map<std::string, float> Values{{"X", 2.0f}, {"NEG", -3.0f}, {"TIME", 100.0f}};
};

struct Row {
  const char* expression;
  float rounded;  // stage and bullet dialects: "/" rounds the quotient
  float real;     // enemy dialect: "/" is the real quotient
};

}  // namespace

TEST(Evaluate, ExpressionTable) {
  // Quotients round halves to even: 7/2 is 3.5 and gives 4, 5/2 is 2.5 and gives 2. "|" rounds its
  // operands first and then truncates, so 7.6|2 is 8|2 = 4 and -7|2 is -3. In 1-5-2 the
  // intermediate -4 begins with a sign that must not be taken for a subtraction. 16777216+1 falls
  // back to 16777216 in single precision, so taking 16777216 away leaves 0.
  const Row rows[] = {
      {"2+3*4", 14, 14},
      {"7-2-1", 4, 4},
      {"1-5-2", -6, -6},
      {"-3-2", -5, -5},
      {"2*-3", -6, -6},
      {"1+-2*3", -5, -5},
      {"5--3", 8, 8},
      {"7/2", 4, 3.5f},
      {"5/2", 2, 2.5f},
      {"-7/2", -4, -3.5f},
      {"7|2", 3, 3},
      {"-7|2", -3, -3},
      {"7.6|2", 4, 4},
      {"-7%3", -1, -1},
      {"7%-3", 1, 1},
      // Operands beyond 64-bit integers take the floating road: 1E19 is 9999999980506447872 in
      // single precision, a multiple of 3.
      {"10000000000000000000|3", 3333333326835482624.0f, 3333333326835482624.0f},
      {"10000000000000000000%3", 0, 0},
      {"-10000000000000000000|-3", 3333333326835482624.0f, 3333333326835482624.0f},
      {"-10000000000000000000|3000000000000000000", -3, -3},  // truncates towards 0
      {"(1+2)*3", 9, 9},
      {"3*(1+2)+1", 10, 10},
      {"SIN(30)", 0.5f, 0.5f},
      {"2*SIN(30)", 1, 1},
      {"RANDOM(1)", 0, 0},
      {"RANDOM(0)", 0, 0},
      {"12", 12, 12},
      {"-4", -4, -4},
      {"", 0, 0},
      // Names: whole, as operands, signed; unknown names are 0.
      {"X", 2, 2},
      {"X*X+1", 5, 5},
      {"-X", -2, -2},
      {"3-X", 1, 1},
      {"2*-X", -4, -4},
      {"-NEG", 3, 3},
      {"UNKNOWN", 0, 0},
      {"UNKNOWN+2", 2, 2},
      {"TIME/3", 33, 33.333332f},
      // Signs in front of groups and double signs read naturally.
      {"-(0-3)", 3, 3},
      {"2*-(0-3)", 6, 6},
      {"5---3", 2, 2},
      {"--3", 3, 3},
      {"1-(2-5)", 4, 4},
      {"(2-5)*2", -6, -6},
      // Left to right within a level; "|" and "%" are multiplicative.
      {"8/2/2", 2, 2},
      {"7|2*2", 6, 6},
      {"10%4*3", 6, 6},
      {"2*3%4", 2, 2},
      // An unknown function acts as a plain bracket group (stage, enemy); dialect functions work.
      {"FOO(3)+1", 4, 4},
      {"PAIR(2,3)", 203, 203},
      {"RSIN(29.5)", 0.5f, 0.5f},
      {"RSIN(30.4)", 0.5f, 0.5f},
      {"SIN(COS(0)*30)", 0.5f, 0.5f},
      // Every intermediate result is single precision.
      {"16777216+1-16777216", 0, 0},
      {"0.1+0.2", 0.1f + 0.2f, 0.1f + 0.2f},
      {"1/3*3", 0, 1.0f / 3.0f * 3.0f},
  };
  Names names;
  ScriptEvaluator stage(names, {DivisionRule::RoundedQuotient, UnknownFunctionRule::PlainGroup});
  ScriptEvaluator enemy(names, {DivisionRule::Real, UnknownFunctionRule::PlainGroup});
  for (const Row& row : rows) {
    // Compared without a tolerance on purpose: a nearly equal check would accept results whose
    // intermediate steps were kept in double precision.
    EXPECT_EQ(stage.Evaluate(row.expression), row.rounded) << "rounded: " << row.expression;
    EXPECT_EQ(enemy.Evaluate(row.expression), row.real) << "real: " << row.expression;
  }
}

TEST(Evaluate, TangentIsWithinOneUnitInTheLastPlace) {
  Names names;
  ScriptEvaluator evaluator(names, {});
  const float tan45 = evaluator.Evaluate("TAN(45)");
  // The bound is the gap between 1 and the next larger single, 2^-23 or about 0.00000012.
  EXPECT_LE(std::fabs(tan45 - 1.0f), std::nextafter(1.0f, 2.0f) - 1.0f);
  EXPECT_EQ(evaluator.Evaluate("COS(60)"), 0.5f);
}

TEST(Evaluate, UnknownFunctionMakesTheWholeExpressionZeroForBullets) {
  Names names;
  ScriptEvaluator bullet(names, {DivisionRule::RoundedQuotient, UnknownFunctionRule::WholeExpressionZero});
  EXPECT_EQ(bullet.Evaluate("FOO(3)+1"), 0.0f);
  // The zero reaches out through the brackets. If only FOO(3) counted as 0, the result would be
  // 2*(1+0) = 2.
  EXPECT_EQ(bullet.Evaluate("2*(1+FOO(3))"), 0.0f);
  EXPECT_EQ(bullet.Evaluate("SIN(30)+1"), 1.5f);
  // Only the side that holds the unknown function becomes 0, not the condition itself: the
  // comparison is 0=0 and therefore true.
  EXPECT_TRUE(bullet.CheckCondition("FOO(1)=0"));
  EXPECT_EQ(bullet.Evaluate("7/2"), 4.0f);
}

TEST(Evaluate, MalformedExpressionsAreScriptErrors) {
  Names names;
  ScriptEvaluator evaluator(names, {});
  // Some of these fail only after rounding or calculating: in 5%0.4 the divisor rounds to 0, and
  // in the 39-digit product the left operand still fits a single while ten times it does not.
  const char* errors[] = {"1/0",
                          "X/0",
                          "1|0",
                          "5%0.4",
                          "5*",
                          "5-",
                          "2*-",
                          "RANDOM(-2)",
                          "(1+2",
                          "SIN(1",
                          "1E39",
                          "340000000000000000000000000000000000000*10",
                          "RANDOM(3000000000)",
                          "RANDOM(2147483648)"};  // 2^31, the single nearest to 2147483647
  // One evaluator serves every expression, so the successful results further down also show that a
  // thrown error leaves it usable.
  for (const char* expression : errors)
    EXPECT_THROW((void)evaluator.Evaluate(expression), ScriptError) << expression;

  // Well-formed text can be refused too: this is the number 1 inside 200 pairs of brackets.
  std::string deep = "1";
  for (int i = 0; i < 200; ++i) deep = "(" + deep + ")";
  EXPECT_THROW((void)evaluator.Evaluate(deep), ScriptError);
  // The text grows two characters at a time and the loop stops at the first length above the
  // limit, so it passes the limit by one or two characters at most.
  std::string longSum = "1";
  while (longSum.size() <= kMaxExpressionLength) longSum += "+1";
  EXPECT_THROW((void)evaluator.Evaluate(longSum), ScriptError);

  // Harmless oddities are not errors.
  EXPECT_EQ(evaluator.Evaluate("RANDOM(-0.4)"), 0.0f);
  EXPECT_LT(evaluator.Evaluate("RANDOM(2147483520)"), 2147483520.0f);  // the largest single below 2^31
  EXPECT_EQ(evaluator.Evaluate("+5"), 5.0f);  // empty left operand: an unknown name, 0
  EXPECT_EQ(evaluator.Evaluate("*5"), 0.0f);
  EXPECT_EQ(evaluator.Evaluate("3)"), 0.0f);
  EXPECT_EQ(evaluator.Evaluate("()"), 0.0f);
}

TEST(Evaluate, RandomDrawsEveryValueEvenly) {
  Names names;
  ScriptEvaluator evaluator(names, {});
  // A fixed seed makes the counts below the same on each run, so the tolerance cannot fail by
  // chance from one run to the next.
  SeedGameRandom(12345);
  int counts[3] = {0, 0, 0};
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) {
    const float value = evaluator.Evaluate("RANDOM(3)");
    // Has to stay an ASSERT ahead of the increment: it leaves the test on an unexpected value,
    // which would otherwise index outside counts.
    ASSERT_TRUE(value == 0.0f || value == 1.0f || value == 2.0f) << value;
    ++counts[static_cast<int>(value)];
  }
  for (int count : counts) EXPECT_NEAR(count, kDraws / 3, 600);  // about 6 standard deviations
  for (int i = 0; i < 1000; ++i) {
    // The half goes to the even neighbour here as well. Rounding up to 3 would let the value 2
    // appear, and 1000 draws would almost certainly show it.
    const float value = evaluator.Evaluate("RANDOM(2.5)");  // 2.5 rounds to 2
    ASSERT_TRUE(value == 0.0f || value == 1.0f) << value;
  }
}

TEST(CheckCondition, OperatorsInTheirSearchOrder) {
  struct Case {
    const char* condition;
    bool expected;
  };
  // Two-character operators must be found before their single characters: cutting 2<=2 at "="
  // would leave "2<" as the left side.
  const Case cases[] = {
      {"1<>2", true},      {"2<>2", false},    {"2<=2", true},  {"3<=2", false},
      {"3>=4", false},     {"4>=4", true},     {"1=1", true},   {"1=2", false},
      {"1<2", true},       {"2<1", false},     {"2>1", true},   {"1>2", false},
      {"TIME>=100", true}, {"TIME=99", false}, {"X*2=4", true}, {"ABC", false},  // no comparison: false
      {"", false},         {"1<2=0", true},  // "=" is searched before "<": "1<2" is an unknown name, 0
  };
  Names names;
  ScriptEvaluator evaluator(names, {});
  for (const auto& c : cases) EXPECT_EQ(evaluator.CheckCondition(c.condition), c.expected) << c.condition;
}

TEST(CheckCondition, SinglePrecisionOnBothSides) {
  Names names;
  // The evaluator reads names at each evaluation instead of keeping a copy, so the changes to
  // Values below take effect and names must outlive it.
  ScriptEvaluator evaluator(names, {});
  names.Values["V"] = evaluator.Evaluate("1.1");  // a variable set from the text 1.1
  // Holds only if the literal is narrowed to single precision like the stored variable; 1.1 kept
  // as a double differs from 1.1f.
  EXPECT_TRUE(evaluator.CheckCondition("V=1.1"));
  names.Values["V"] = evaluator.Evaluate("0.1*3");
  EXPECT_EQ(names.Values["V"], 0.1f * 3.0f);
}
