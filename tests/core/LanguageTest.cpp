// The language of a run, the Language key, and the English texts as the game looks them up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/IniFile.h"
#include "core/Language.h"
#include "core/PlayerOptions.h"
#include "core/TextEncoding.h"
#include "core/Translation.h"

namespace {

// Checks how a run picks its language, how a chosen language is kept in the ini file, and how
// English texts stand in for Japanese ones. The language tests pass lambdas as the environment, so
// no real variable is read or changed. LanguageKey gives its tests a small ini file on disk. The
// Translation tests load PO text from strings; script pages and stage texts go in and come out as
// Shift-JIS, while game texts are UTF-8 on both sides.
TEST(Language, TheLocaleDecidesAFirstStart) {
  const struct {
    // LC_ALL outranks LC_MESSAGES, which outranks LANG: a Japanese LC_MESSAGES under an English
    // LC_ALL gives English. Case is ignored, and a locale other than Japanese, or none at all,
    // comes out as English.
    std::map<std::string, std::string> environment;
    Language expected;
  } cases[] = {
      {{{"LANG", "ja_JP.UTF-8"}}, Language::Japanese},
      {{{"LANG", "en_US.UTF-8"}}, Language::English},
      {{{"LANG", "de_DE.UTF-8"}}, Language::English},
      {{{"LANG", "JA_jp"}}, Language::Japanese},
      {{}, Language::English},
      {{{"LANG", "C"}}, Language::English},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, Language::English},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, Language::Japanese},
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, Language::English},
      {{{"LC_ALL", ""}, {"LANG", "ja_JP.eucJP"}}, Language::Japanese},  // an empty one is no choice
  };
  for (const auto& k : cases) {
    // Answers as getenv does, with null for an absent variable, which is distinct from an empty
    // one. The pointer reaches into the row's own map, so it stays valid through the call.
    const auto lookup = [&](const char* name) -> const char* {
      const auto found = k.environment.find(name);
      return found == k.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(LanguageFromLocale(lookup), k.expected) << testing::PrintToString(k.environment);
  }
}

TEST(Language, ForcedThenChosenThenLocale) {
  const auto japaneseDesktop = [](const char* name) -> const char* {
    return std::string(name) == "LANG" ? "ja_JP.UTF-8" : nullptr;
  };
  const auto english = Language::English, japanese = Language::Japanese;
  // Each call down to the locale one takes away the strongest source left, so the next in line
  // must decide.
  EXPECT_EQ(StartingLanguage(english, japanese, true, japaneseDesktop), english);
  EXPECT_EQ(StartingLanguage(std::nullopt, english, true, japaneseDesktop), english);
  EXPECT_EQ(StartingLanguage(std::nullopt, std::nullopt, true, japaneseDesktop), japanese);
  const auto noLocale = [](const char*) -> const char* { return nullptr; };
  EXPECT_EQ(StartingLanguage(std::nullopt, std::nullopt, true, noLocale), english);
  // The lookup is the same as in the call above and only the flag differs: true gives English for
  // an empty locale, false gives Japanese.
  EXPECT_EQ(StartingLanguage(std::nullopt, std::nullopt, false, noLocale), japanese)
      << "the sim never asks the machine";
}

TEST(Language, CodesBothWays) {
  EXPECT_EQ(ParseLanguage("ja"), Language::Japanese);
  EXPECT_EQ(ParseLanguage("EN"), Language::English);
  // The whole code must match: a prefix, a longer word or a trailing space gives no language.
  for (const char* bad : {"", "jp", "english", "e", "ja "})
    EXPECT_EQ(ParseLanguage(bad), std::nullopt) << bad;
  for (const Language l : {Language::Japanese, Language::English})
    EXPECT_EQ(ParseLanguage(LanguageCode(l)), l);
}

class LanguageKey : public testing::Test {
 protected:
  // The test's name in the path keeps this fixture's tests off each other's file when they run
  // side by side.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("language_key_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
  // The file must exist beforehand, because SavePlayerOptions fails without one. The temporary
  // stream closes at the end of the statement, so the text is on disk before the test body reads
  // it.
  void SetUp() override { std::ofstream(file) << "[Options]\nShowFps=0\n"; }
  void TearDown() override { std::filesystem::remove(file); }
  std::string Text() const {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(LanguageKey, NotWrittenUntilChosenThenReadBack) {
  TPlayerOptions o = ReadPlayerOptions(TIniFile(file.string()));
  EXPECT_EQ(o.ChosenLanguage, std::nullopt);
  ASSERT_TRUE(SavePlayerOptions(file.string(), o));
  EXPECT_EQ(Text().find("Language"), std::string::npos) << "a file without a choice stays without one";
  o.ChosenLanguage = Language::English;
  ASSERT_TRUE(SavePlayerOptions(file.string(), o));
  EXPECT_NE(Text().find("Language=en"), std::string::npos);
  // A new TIniFile is opened on the path, so the value comes from disk and not from o.
  EXPECT_EQ(ReadPlayerOptions(TIniFile(file.string())).ChosenLanguage, Language::English);
  o.ChosenLanguage = Language::Japanese;
  ASSERT_TRUE(SavePlayerOptions(file.string(), o));
  EXPECT_EQ(ReadPlayerOptions(TIniFile(file.string())).ChosenLanguage, Language::Japanese);
}

TEST_F(LanguageKey, AnUnknownValueIsNoChoice) {
  // Opening the stream truncates the text from SetUp, leaving this key alone. An unknown code
  // reads as no choice, not as English, so StartingLanguage can still go on to the locale.
  std::ofstream(file) << "[Options]\nLanguage=fr\n";
  EXPECT_EQ(ReadPlayerOptions(TIniFile(file.string())).ChosenLanguage, std::nullopt);
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. Empty PO text must
// load too: one test passes it for the game catalogue.
TTranslation EnglishWith(const std::string& gamePo, const std::string& stagePo) {
  TextCatalogue game, stages;
  EXPECT_TRUE(game.LoadPo(gamePo));
  EXPECT_TRUE(stages.LoadPo(stagePo));
  TTranslation t;
  t.SetCatalogues(std::move(game), std::move(stages));
  t.SetLanguage(Language::English);
  return t;
}

// Speaker and spoken line are separate entries, which Page joins. The msgid with [r] is also found
// by a page holding [R].
const char* const StagePo =
    "msgid \"ツムギ\"\nmsgstr \"Tsumugi\"\n"
    "msgid \"灯り……？\"\nmsgstr \"Lights...?\"\n"
    "msgid \"灯符「ほたる火の小径」\"\nmsgstr \"Lantern Sign \\\"Firefly Lane\\\"\"\n"
    "msgid \"ふと光った。[r]気がつくと、\"\nmsgstr \"A light.[r]And then,\"\n"
    "msgid \"名無しの台詞\"\nmsgstr \"A line of nobody's\"\n";

TEST(Translation, PagesNamesAndCardsAsDrawn) {
  const TTranslation t = EnglishWith("msgid \"記録\"\nmsgstr \"Records\"\n", StagePo);
  const struct {
    const char* page;  // UTF-8 here; the game holds Shift-JIS
    const char* shown;
  } pages[] = {
      {"ツムギ「灯り……？」", "Tsumugi: Lights...?"},
      {"ルミ「名無しの台詞」", "ルミ: A line of nobody's"},     // a speaker without an entry keeps her name
      {"ツムギ「ない台詞」", "ツムギ「ない台詞」"},             // a line without one keeps the page
      {"ふと光った。[R]気がつくと、", "A light.[r]And then,"},  // script text comes upper-cased
      {"「灯り……？」", "「灯り……？」"},                         // no speaker: the page is looked up whole
  };
  for (const auto& k : pages) EXPECT_EQ(ShiftJisToUtf8(t.Page(Utf8ToShiftJis(k.page))), k.shown) << k.page;
  // Stage looks the card name up whole, although it has the same name「text」 shape that Page splits
  // into speaker and line.
  EXPECT_EQ(ShiftJisToUtf8(t.Stage(Utf8ToShiftJis("灯符「ほたる火の小径」"))),
            "Lantern Sign \"Firefly Lane\"");
  EXPECT_EQ(t.Game("記録"), "Records");
  EXPECT_EQ(t.Game("ない"), "ない");
}

TEST(Translation, JapaneseGivesEveryTextBackAsItIs) {
  TTranslation t = EnglishWith("msgid \"記録\"\nmsgstr \"Records\"\n", StagePo);
  // The catalogues stay loaded, so it is the language alone that turns the lookup off.
  t.SetLanguage(Language::Japanese);
  const std::string page = Utf8ToShiftJis("ツムギ「灯り……？」");
  EXPECT_EQ(t.Page(page), page);
  EXPECT_EQ(t.Game("記録"), "記録");
  EXPECT_EQ(t.Stage(Utf8ToShiftJis("ツムギ")), Utf8ToShiftJis("ツムギ"));
}

TEST(Translation, AModdersCatalogueComesFirst) {
  TTranslation t = EnglishWith("", StagePo);
  TextCatalogue mod;
  ASSERT_TRUE(
      mod.LoadPo("msgid \"ツムギ\"\nmsgstr \"Tsumugi the Weaver\"\nmsgid \"my card\"\nmsgstr \"Mine\"\n"));
  t.SetStageCatalogue(std::move(mod));
  // The fallback works entry by entry: the name is in both catalogues and comes from the mod,
  // while the line is only in StagePo and is still found.
  EXPECT_EQ(ShiftJisToUtf8(t.Page(Utf8ToShiftJis("ツムギ「灯り……？」"))), "Tsumugi the Weaver: Lights...?");
  // Keys are matched as the game holds script text, upper-cased.
  EXPECT_EQ(t.Stage("MY CARD"), "Mine");
}

TEST(Translation, WordsWrapAtMarkersAndSpaces) {
  const struct {
    const char* text;
    // The width is inclusive, so "one two" fits in 7, and lines is a cap on the count. At width 4,
    // "abcdefghij" is cut into "abcd", "efgh" and "ij"; "ij kl" would need 5, so "kl" starts a new
    // line.
    size_t width, lines;
    std::vector<std::string> expected;
  } cases[] = {
      {"one two three", 7, 3, {"one two", "three"}},
      {"one two three four", 7, 2, {"one two", "three"}},  // what does not fit is dropped
      {"a[r]b[R]c", 10, 3, {"a", "b", "c"}},
      {"a[r][r]b", 10, 3, {"a", "", "b"}},
      {"abcdefghij kl", 4, 5, {"abcd", "efgh", "ij", "kl"}},  // a word past a line is cut
      {"  spaced   out  ", 20, 2, {"spaced out"}},
      {"", 10, 3, {}},
      {"exactly7", 8, 1, {"exactly7"}},
  };
  for (const auto& k : cases) EXPECT_EQ(WrapWords(k.text, k.width, k.lines), k.expected) << k.text;
}

TEST(Translation, FillInTakesEachPlaceOnce) {
  EXPECT_EQ(FillIn("frame %d (%s)", "12", "score"), "frame 12 (score)");
  EXPECT_EQ(FillIn("(%s) at %d", "12", "score"), "(score) at 12");
  // A percent sign followed by a space is plain text. The first %d takes the 1, and the second
  // stays as written because the value is used up.
  EXPECT_EQ(FillIn("100% %d %d", "1", ""), "100% 1 %d");
}

}  // namespace
