// Every text a player can meet has its English: each dialogue page, speaker and spell-card name
// of the stages, and each Japanese text the game's screens draw at run time (the pictures' texts
// are checked by the data generator, which fails on a missing one). The catalogues hold no fuzzy
// or empty entry and nothing Shift-JIS cannot show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/StageTexts.h"
#include "core/TextCatalogue.h"
#include "core/TextEncoding.h"
#include "core/Translation.h"
#include "screens/MusicCatalog.h"

namespace fs = std::filesystem;

namespace {

const fs::path Repository = fs::path(OW_TESTS_ROOT) / "..";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasKanaOrKanji(const std::string& utf8) {
  static const std::regex japanese("[\\xE3-\\xE9][\\x80-\\xBF][\\x80-\\xBF]");
  for (std::sregex_iterator it(utf8.begin(), utf8.end(), japanese), end; it != end; ++it) {
    const std::string c = it->str();
    // U+3040–U+30FF (E3 81 80 – E3 83 BF) and U+4E00–U+9FFF (E4 B8 80 – E9 BF BF).
    if ((c[0] == '\xE3' && (c[1] >= '\x81' && c[1] <= '\x83')) ||
        (c[0] >= '\xE4' && (c[0] != '\xE4' || c[1] >= '\xB8')))
      return true;
  }
  return false;
}

// The string literals of a C++ source, comments left out, adjacent literals joined as the
// compiler joins them.
std::vector<std::string> StringLiterals(const std::string& source) {
  std::vector<std::string> out;
  std::string current;
  bool open = false;  // the last token was a literal: another one joins it
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
      continue;
    }
    if (c == '\'') {  // a character literal, perhaps '"'
      i = source.find('\'', i + (source[i + 1] == '\\' ? 3 : 2));
      continue;
    }
    if (c == '"') {
      std::string literal;
      for (++i; i < source.size() && source[i] != '"'; ++i) {
        if (source[i] == '\\' && i + 1 < source.size()) ++i;
        literal += source[i];
      }
      if (open)
        current += literal;
      else
        current = literal;
      open = true;
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') continue;
    if (open) out.push_back(current);
    open = false;
  }
  if (open) out.push_back(current);
  return out;
}

TTranslation BuiltEnglish() {
  TTranslation t;
  t.Load(OW_GAME_DIR);
  t.SetLanguage(Language::English);
  return t;
}

TEST(CatalogueCompleteness, EveryStagePageSpeakerAndCard) {
  const TTranslation t = BuiltEnglish();
  int pages = 0, cards = 0;
  for (const auto& entry : fs::directory_iterator(Repository / "content")) {
    if (entry.path().extension() != ".txt") continue;
    for (const StageText& text : FindStageTexts(ReadText(entry.path()))) {
      const std::string where = entry.path().filename().string() + ":" + std::to_string(text.Line);
      // The game holds the text in Shift-JIS, upper-cased and without its spaces.
      const std::string shown = Utf8ToShiftJis(StageTextKey(text.Text));
      if (text.Kind == StageText::Kind::Page) {
        ++pages;
        EXPECT_NE(t.Page(shown), shown) << where << ": no English for the page " << text.Text;
      } else {
        ++cards;
        EXPECT_NE(t.Stage(shown), shown) << where << ": no English for the card " << text.Text;
      }
    }
  }
  EXPECT_GT(pages, 60) << "the stages' pages were not found";
  EXPECT_GT(cards, 20) << "the stages' cards were not found";
}

// English lines are broken between words; nothing may be left over past the window's lines: three
// in a novel scene, twelve in an adventure scene (the special chapter), three in the music room.
TEST(CatalogueCompleteness, EveryEnglishPageFitsItsWindow) {
  const TTranslation t = BuiltEnglish();
  for (const auto& entry : fs::directory_iterator(Repository / "content")) {
    if (entry.path().extension() != ".txt") continue;
    const std::string source = ReadText(entry.path());
    const size_t lines = source.find("ADVMODE(") != std::string::npos ? 12 : 3;
    for (const StageText& text : FindStageTexts(source)) {
      if (text.Kind != StageText::Kind::Page) continue;
      const std::string shown = ShiftJisToUtf8(t.Page(Utf8ToShiftJis(StageTextKey(text.Text))));
      EXPECT_LE(WrapWords(shown, EnglishLineBytes, 99).size(), lines)
          << entry.path().filename().string() << ":" << text.Line << ": " << shown;
    }
  }
  for (const MusicPiece& piece : MusicCatalog) {
    if (piece.credit.empty()) continue;
    const std::string shown = t.Game(piece.credit);
    EXPECT_NE(shown, piece.credit);
    EXPECT_LE(WrapWords(shown, EnglishLineBytes, 99).size(), 3u) << shown;
  }
}

TEST(CatalogueCompleteness, EveryJapaneseTextTheScreensDraw) {
  const TTranslation t = BuiltEnglish();
  int texts = 0;
  for (const char* folder : {"src/screens", "src/shell"}) {
    for (const auto& entry : fs::directory_iterator(Repository / folder)) {
      const fs::path& path = entry.path();
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      for (const std::string& literal : StringLiterals(ReadText(path))) {
        if (!HasKanaOrKanji(literal)) continue;
        ++texts;
        EXPECT_NE(t.Game(literal), literal)
            << path.filename().string() << ": no English for \"" << literal << "\"";
      }
    }
  }
  EXPECT_GT(texts, 0);
}

TEST(CatalogueCompleteness, NoFuzzyEmptyOrUnshowableEntry) {
  for (const char* name : {"game.en.po", "stages.en.po"}) {
    TextCatalogue c;
    ASSERT_TRUE(c.LoadFile((Repository / "po" / name).string())) << name;
    ASSERT_FALSE(c.Entries().empty()) << name;
    for (const CatalogueEntry& e : c.Entries()) {
      const std::string where = std::string(name) + ":" + std::to_string(e.Line);
      EXPECT_FALSE(e.Fuzzy) << where << " is fuzzy";
      EXPECT_FALSE(e.Text.empty()) << where << " is empty";
      EXPECT_EQ(ShiftJisToUtf8(Utf8ToShiftJis(e.Text)), e.Text)
          << where << " holds what Shift-JIS cannot show";
    }
  }
}

TEST(CatalogueCompleteness, TheLiteralScannerSeesWhatTheCompilerSees) {
  const std::string source =
      "// \"コメント\"\nauto a = \"一\" \"二\";  /* \"三\" */ char q = '\"'; f(\"四\\\"\", \"五\");\n";
  EXPECT_EQ(StringLiterals(source), (std::vector<std::string>{"一二", "四\"", "五"}));
  EXPECT_TRUE(HasKanaOrKanji("ボム"));
  EXPECT_TRUE(HasKanaOrKanji("記録"));
  EXPECT_FALSE(HasKanaOrKanji("？？？　—×"));
}

TEST(StageTexts, PagesAndCardNamesWithTheirPlaces) {
  const std::string source =
      "PROCEDURE TALK;\nBEGIN\n  @ツムギ「こんばんは。」;\n\t@A page; with a semicolon;\r\n"
      "  IF TIME = 3 THEN SETSPELLNAME('糸符「網目」');  // @not a page\n"
      "  setspellname('小文字');\n  X := 1; // SETSPELLNAME('in a comment')\n@;\nEND;\n";
  const std::vector<StageText> texts = FindStageTexts(source);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].Text, "ツムギ「こんばんは。」");
  EXPECT_EQ(texts[0].Line, 3);
  EXPECT_EQ(texts[0].Column, 4);
  EXPECT_EQ(texts[1].Text, "A page; with a semicolon");
  EXPECT_EQ(texts[1].Column, 3);
  EXPECT_EQ(texts[2].Kind, StageText::Kind::CardName);
  EXPECT_EQ(texts[2].Text, "糸符「網目」");
  EXPECT_EQ(texts[2].Line, 5);
  EXPECT_EQ(texts[3].Text, "小文字") << "commands are read in any case";
  EXPECT_EQ(texts[4].Text, "") << "an empty page; the commented card is none";
  EXPECT_EQ(StageCataloguePath("mods/MyStage.txt", "en"), fs::path("mods/MyStage.en.po"));
}

}  // namespace
