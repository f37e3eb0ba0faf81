// A message catalogue in GNU gettext's formats: the compiled .mo files the build makes from the
// repository's .po catalogues, and .po files themselves for the catalogues modders put beside a
// stage. Keys are the Japanese texts exactly as the game shows them (UTF-8), values the
// translation. Both readers take untrusted bytes: every offset and length is checked, and a file
// that fails a check gives an empty catalogue rather than a partial one.
//
// A reader of our own rather than a locale library: the game switches language at run time
// without any installed system locale, and the browser build reads the same files with no
// library to port; the .mo format is a documented table of offsets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One entry of a .po file as written, for checks (an untranslated or fuzzy entry is kept here).
struct CatalogueEntry {
  std::string Context;  // msgctxt, empty when none
  std::string Id;
  std::string Text;  // msgstr (the first form of a plural entry)
  bool Fuzzy = false;
  int Line = 0;  // 1-based line of its msgid
};

class TextCatalogue {
 public:
  // Reads a compiled catalogue; false (and an empty catalogue) for anything that is not one.
  bool LoadMo(std::string_view bytes);
  // Reads a .po file; false (and an empty catalogue) for a syntax error, with its line in
  // *errorLine. Fuzzy and empty entries are kept out of the lookup, as msgfmt keeps them out.
  bool LoadPo(std::string_view text, int* errorLine = nullptr);
  // Reads a file of either kind by its extension (.mo or .po); false when absent or unreadable.
  bool LoadFile(const std::string& path);

  // The translation of a text, or null when the catalogue has none.
  [[nodiscard]] const std::string* Find(std::string_view id, std::string_view context = {}) const;
  // Every key becomes transform(key) (the stages' catalogues are keyed as the game holds the
  // text, upper-cased).
  void TransformKeys(std::string (*transform)(std::string_view));
  // Entries of another catalogue join this one; this one's own win.
  void Merge(const TextCatalogue& other);
  [[nodiscard]] bool Empty() const { return texts_.empty(); }
  [[nodiscard]] size_t Size() const { return texts_.size(); }
  // The .po file's entries in file order, header excluded (empty for a .mo).
  [[nodiscard]] const std::vector<CatalogueEntry>& Entries() const { return entries_; }

 private:
  static std::string key(std::string_view id, std::string_view context);
  std::unordered_map<std::string, std::string> texts_;
  std::vector<CatalogueEntry> entries_;
};
