// The text writer in English: Latin texts in the Latin face, the Japanese ones still in the
// Japanese face, and every spell-card name of the stages within the room the HUD and the card list
// give it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/StageTexts.h"
#include "core/TextEncoding.h"
#include "platform/Graphics.h"

namespace {

// Gives each test a device with a null back end, its translation loaded from the game folder and
// set to English. A writer built with this device follows that language, while one built with a
// null device keeps the Japanese face, so the tests can compare the two side by side.
class TextWriterLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    device_.Translation().Load(OW_GAME_DIR);
    device_.Translation().SetLanguage(Language::English);
  }
  TGraphicsDevice device_{TGraphicsDevice::NullBackEnd()};
};

TEST_F(TextWriterLanguage, LatinTextTakesTheLatinFaceAndJapaneseItsOwn) {
  TSXTextWriter english(&device_, 16), japanese(nullptr, 16);
  const std::string latin = "Lantern Sign";
  auto a = english.MakeTextTexture(latin), b = japanese.MakeTextTexture(latin);
  ASSERT_TRUE(a && b);
  // Width stands in for the face here, since equal widths would mean both writers drew with the
  // same letters. The kana text below turns this round, with equal width and height as the sign of
  // a shared face.
  EXPECT_NE(a->Width, b->Width) << "another face draws Latin letters in English";
  const std::string kana = Utf8ToShiftJis("ツムギ");
  auto c = english.MakeTextTexture(kana), d = japanese.MakeTextTexture(kana);
  ASSERT_TRUE(c && d);
  EXPECT_EQ(c->Width, d->Width) << "a text with kana keeps the Japanese face";
  EXPECT_EQ(c->Height, d->Height);
}

TEST_F(TextWriterLanguage, EveryCardNameFitsItsRoom) {
  int cards = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(OW_TESTS_ROOT) / ".." / "content")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const StageText& text : FindStageTexts(source)) {
      if (text.Kind != StageText::Kind::CardName) continue;
      ++cards;
      const std::string name = Utf8ToShiftJis(text.Text);
      for (const auto& [height, room] : {std::pair{20, 330}, std::pair{20, 358}}) {  // the HUD's, the list's
        // A new writer for each pair, so a height changed while fitting one name cannot carry over
        // to the next.
        TSXTextWriter writer(&device_, 16);
        writer.SetFontHeight(height);
        auto picture = writer.MakeStageTextTexture(name, room);
        ASSERT_TRUE(picture) << text.Text;
        EXPECT_LE(picture->Width, room) << text.Text << " at " << height;
        EXPECT_EQ(writer.FontHeight(), height) << "the writer keeps its height";
      }
    }
  }
  // Without a lower bound the test would pass on an empty folder, or if no card name were found in
  // the texts.
  EXPECT_GT(cards, 20);
}

}  // namespace
