// The catalogue readers: .po as translators write it, .mo as msgfmt compiles it, and files that
// are neither.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/TextCatalogue.h"

namespace {

// Feeds the catalogue .po text, .mo bytes built in memory and the build's own files, then looks
// entries up by id and context. PO samples can start with this header entry, whose empty msgid
// marks it as metadata and which is not counted as an entry. The failure tests load a good
// catalogue first, so finding it empty afterwards proves that a failed load clears what was there.
const char* const Header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

TEST(TextCatalogue, PoEntriesAsMsgfmtReadsThem) {
  const std::string po = std::string(Header) +
                         "# a translator's comment\n"
                         "#. Title\n"
                         "msgid \"ゲーム開始\"\nmsgstr \"Start Game\"\n\n"
                         "msgid \"\"\n\"二行\"\n\"の文\"\nmsgstr \"\"\n\"Two \"\n\"lines\"\n\n"
                         "msgid \"引用\"\nmsgstr \"Say \\\"hi\\\"\\\\now\\n\"\n\n"
                         "#, fuzzy\nmsgid \"あいまい\"\nmsgstr \"Fuzzy\"\n\n"
                         "msgid \"空\"\nmsgstr \"\"\n\n"
                         "msgctxt \"key\"\nmsgid \"終了\"\nmsgstr \"Quit key\"\n\n"
                         "msgid \"終了\"\nmsgstr \"Quit\"\n\n"
                         "#, c-format\nmsgid \"%d 個\"\nmsgid_plural \"%d 個たち\"\nmsgstr[0] \"%d piece\"\n"
                         "msgstr[1] \"%d pieces\"\n";
  TextCatalogue c;
  ASSERT_TRUE(c.LoadPo(po));
  // The id is the joined text of all its string pieces, and the context tells the two entries for
  // 終了 apart. A plural entry is found by its singular id and gives its first form. Fuzzy, empty
  // and absent entries all give null.
  const struct {
    const char* id;
    const char* context;
    const char* expected;  // null: no translation
  } cases[] = {
      {"ゲーム開始", "", "Start Game"},
      {"二行の文", "", "Two lines"},
      {"引用", "", "Say \"hi\"\\now\n"},
      {"あいまい", "", nullptr},
      {"空", "", nullptr},
      {"終了", "key", "Quit key"},
      {"終了", "", "Quit"},
      {"%d 個", "", "%d piece"},
      {"ない", "", nullptr},
  };
  for (const auto& k : cases) {
    const std::string* found = c.Find(k.id, k.context);
    if (!k.expected) {
      EXPECT_EQ(found, nullptr) << k.id;
    } else {
      // Must stop the test here, because the next line dereferences the pointer.
      ASSERT_NE(found, nullptr) << k.id;
      EXPECT_EQ(*found, k.expected) << k.id;
    }
  }
  // Every entry is listed for checks, the fuzzy and the empty ones too, with its line.
  ASSERT_EQ(c.Entries().size(), 8u);
  EXPECT_TRUE(c.Entries()[3].Fuzzy);
  EXPECT_EQ(c.Entries()[3].Id, "あいまい");
  EXPECT_EQ(c.Entries()[0].Line, 6);
}

TEST(TextCatalogue, PoSyntaxErrorsNameTheirLineAndLeaveItEmpty) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"\n", 3},  // an entry without msgstr at the end
      {"msgid \"a\"\nmsgstr \"b\n", 2},                 // an unclosed string
      {"msgid \"a\"\nmsgstr \"\\q\"\n", 2},             // an unknown escape
      {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"c\"\n", 2},  // two msgids
      {"msgstr \"b\"\n", 1},                            // msgstr without msgid
      {"\"stray\"\n", 1},                               // a continuation of nothing
      {"msgid \"a\" x\nmsgstr \"b\"\n", 1},             // text after the string
      {"msgident \"a\"\n", 1},                          // an unknown keyword
  };
  for (const auto& k : cases) {
    TextCatalogue c;
    // Without this load the check for emptiness would pass even if a failed load left old entries
    // in place.
    ASSERT_TRUE(c.LoadPo("msgid \"x\"\nmsgstr \"y\"\n"));
    int line = 0;
    EXPECT_FALSE(c.LoadPo(k.text, &line)) << k.text;
    EXPECT_EQ(line, k.line) << k.text;
    EXPECT_TRUE(c.Empty()) << k.text;
  }
}

// A .mo file as msgfmt lays it out: header, the two tables of (length, offset), the strings
// each followed by a NUL.
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian) {
  std::string out;
  // Appends one 32-bit word in the chosen byte order. The shifts run 24, 16, 8, 0 for big-endian
  // and 0, 8, 16, 24 for little-endian, whatever the machine's own order is.
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char(bigEndian ? (v >> (24 - 8 * i)) & 0xFF : (v >> (8 * i)) & 0xFF);
  };
  const uint32_t n = uint32_t(entries.size());
  // The header is seven words, 28 bytes, and each table takes 8 bytes per entry. With four entries
  // the translations start at 60 and the strings at 92.
  const uint32_t originals = 28, translations = originals + 8 * n;
  uint32_t at = translations + 8 * n;
  std::string strings;
  std::vector<std::pair<uint32_t, uint32_t>> ids, texts;
  for (const auto& [id, text] : entries) {
    // The offset is taken before the string is appended, so it points at its first byte. The
    // length leaves out the closing NUL.
    ids.push_back({uint32_t(id.size()), at + uint32_t(strings.size())});
    strings += id + '\0';
  }
  for (const auto& [id, text] : entries) {
    texts.push_back({uint32_t(text.size()), at + uint32_t(strings.size())});
    strings += text + '\0';
  }
  // The magic number is written in the file's own byte order, which is how a reader can tell the
  // order of everything after it.
  word(0x950412de);
  word(0);
  word(n);
  word(originals);
  word(translations);
  // A hash table size of zero says that there is none, so the offset after it can simply point at
  // the strings.
  word(0);
  word(at);
  for (auto [l, o] : ids) word(l), word(o);
  for (auto [l, o] : texts) word(l), word(o);
  return out + strings;
}

TEST(TextCatalogue, MoInEitherByteOrder) {
  // A .mo key joins context and id with the byte 4, and a plural entry holds its forms with NULs
  // between them. Those strings need an explicit length, or they would end at the first NUL.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"", "Content-Type: text/plain; charset=UTF-8\n"},
      {"記録", "Records"},
      {std::string("key\x04終了"), "Quit key"},
      {std::string("%d 個\0%d 個たち", 20), std::string("%d piece\0%d pieces", 18)},
  };
  for (const bool big : {false, true}) {
    TextCatalogue c;
    ASSERT_TRUE(c.LoadMo(MoFile(entries, big))) << big;
    EXPECT_EQ(c.Size(), 3u) << "the header is no entry";
    ASSERT_NE(c.Find("記録"), nullptr);
    EXPECT_EQ(*c.Find("記録"), "Records");
    ASSERT_NE(c.Find("終了", "key"), nullptr);
    EXPECT_EQ(*c.Find("終了", "key"), "Quit key");
    ASSERT_NE(c.Find("%d 個"), nullptr);
    EXPECT_EQ(*c.Find("%d 個"), "%d piece");
  }
}

TEST(TextCatalogue, DamagedMoGivesAnEmptyCatalogue) {
  const std::string good = MoFile({{"記録", "Records"}, {"終了", "Quit"}}, false);
  std::vector<std::string> damaged = {
      "", good.substr(0, 27), good.substr(0, good.size() - 1),  // the last NUL cut off
      std::string("\x12\x34\x56\x78") + good.substr(4),         // not the magic number
  };
  std::string revision = good;
  revision[7] = 2;  // major revision 2
  damaged.push_back(revision);
  std::string count = good;
  // Byte 11 is the top byte of the little-endian count, which becomes 0x40000002. Eight times that
  // wraps to 16 in 32 bits, the same table size as for the real two entries, so a bounds check in
  // 32-bit arithmetic would let it through.
  count[11] = 0x40;  // a count far past the file
  damaged.push_back(count);
  std::string offset = good;
  // Skips the 28-byte header and the 4-byte length to reach the top byte of the first offset,
  // turning 60 into 0x7F00003C.
  offset[28 + 4 + 3] = 0x7F;  // the first string's offset past the end
  damaged.push_back(offset);
  for (size_t i = 0; i < damaged.size(); ++i) {
    TextCatalogue c;
    ASSERT_TRUE(c.LoadMo(good));
    EXPECT_FALSE(c.LoadMo(damaged[i])) << i;
    EXPECT_TRUE(c.Empty()) << i;
  }
}

TEST(TextCatalogue, TheBuildsCompiledCatalogueReadsLikeItsSource) {
  TextCatalogue compiled, source;
  ASSERT_TRUE(compiled.LoadFile(std::string(OW_GAME_DIR) + "/data/Locale/en/game.mo"));
  ASSERT_TRUE(source.LoadFile(std::string(OW_TESTS_ROOT) + "/../po/game.en.po"));
  // An empty source would let the loop below pass without comparing anything.
  ASSERT_FALSE(source.Entries().empty());
  EXPECT_EQ(compiled.Size(), source.Size());
  for (const CatalogueEntry& e : source.Entries()) {
    const std::string* found = compiled.Find(e.Id, e.Context);
    // The source lists fuzzy and untranslated entries too, while msgfmt leaves them out by
    // default, so an unfinished translation fails here.
    ASSERT_NE(found, nullptr) << e.Id;
    EXPECT_EQ(*found, e.Text) << e.Id;
  }
}

}  // namespace
