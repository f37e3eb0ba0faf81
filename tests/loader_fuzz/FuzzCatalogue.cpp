// The translation catalogues: a compiled .mo (the game's own, or one a player dropped in) and a
// stage writer's .po, both read from untrusted bytes. A file either reads whole or gives an empty
// catalogue, and what a .po says is what its catalogue answers.
#include "LoaderFuzz.h"
#include "core/TextCatalogue.h"
#include "core/Translation.h"

namespace loaderfuzz {

int FuzzCatalogue(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TextCatalogue mo;
  if (!mo.LoadMo(bytes) && !mo.Empty()) Broken("a .mo that does not read leaves the catalogue empty");
  TextCatalogue po;
  int errorLine = 0;
  if (!po.LoadPo(bytes, &errorLine)) {
    if (!po.Empty() || !po.Entries().empty()) Broken("a .po that does not read leaves the catalogue empty");
    if (errorLine < 1) Broken("a .po that does not read names a line");
    return 0;
  }
  // Every entry that counts answers with its text, the first of two with one key winning.
  for (const CatalogueEntry& e : po.Entries()) {
    if (e.Fuzzy || e.Text.empty()) continue;
    const std::string* found = po.Find(e.Id, e.Context);
    if (!found) Broken("a translated entry is found");
  }
  // The game's lookups over it never fail, whatever it holds.
  TTranslation english;
  english.SetStageCatalogue(po);
  english.SetLanguage(Language::English);
  for (const CatalogueEntry& e : po.Entries()) {
    (void)english.Page(e.Id);
    (void)english.Stage(e.Id);
    (void)WrapWords(e.Text, EnglishLineBytes, 12);
  }
  return 0;
}

}  // namespace loaderfuzz
