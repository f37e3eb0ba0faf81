/*
 * Loads translations from a compiled .mo or a textual .po into one map, which lookups then read.
 * Both loaders empty the catalogue first and install their results only once the whole input has
 * parsed, so a failed load leaves it empty rather than half filled. Both formats end up under the
 * same kind of key, the context joined to the id, so a lookup need not know where a text came
 * from. The .po path also keeps its parsed entries, including those the map leaves out.
 */
#include "core/TextCatalogue.h"

#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t MoMagic = 0x950412de;
constexpr char ContextSeparator = '\x04';  // msgctxt and msgid are joined by EOT in a .mo

// The caller must ensure that at + 4 bytes exist. The cast to unsigned char keeps bytes from 0x80
// up from being sign-extended into the higher bits.
uint32_t ReadWord(std::string_view bytes, size_t at, bool swapped) {
  const auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
  return swapped ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3))
                 : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
}

// The quoted string of a .po line starting at `at` (at its opening quote), unescaped.
std::optional<std::string> QuotedString(std::string_view line, size_t at) {
  // Callers pass line.size() for a line without a quote, which ends here as a failure.
  if (at >= line.size() || line[at] != '"') return std::nullopt;
  std::string out;
  for (size_t i = at + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      // Only blanks may follow the closing quote; anything else makes the line malformed.
      for (size_t j = i + 1; j < line.size(); ++j)
        if (line[j] != ' ' && line[j] != '\t' && line[j] != '\r') return std::nullopt;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps onto the escaped character; a backslash ending the line has none and is refused.
    if (++i >= line.size()) return std::nullopt;
    switch (line[i]) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '"':
      case '\\':
        out += line[i];
        break;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

// The same join a .mo uses, so ids read from one can be stored as they are. Without a context
// there is no separator, and the id alone is the key.
std::string TextCatalogue::key(std::string_view id, std::string_view context) {
  if (context.empty()) return std::string(id);
  std::string k(context);
  k += ContextSeparator;
  k += id;
  return k;
}

bool TextCatalogue::LoadMo(std::string_view bytes) {
  texts_.clear();
  entries_.clear();
  // The header is seven 32-bit words, so this check covers the fixed-offset reads below.
  if (bytes.size() < 28) return false;
  bool swapped = false;
  if (ReadWord(bytes, 0, false) != MoMagic) {
    if (ReadWord(bytes, 0, true) != MoMagic) return false;
    swapped = true;
  }
  if ((ReadWord(bytes, 4, swapped) >> 16) > 1) return false;  // an unknown major revision
  const uint64_t count = ReadWord(bytes, 8, swapped);
  const uint64_t originals = ReadWord(bytes, 12, swapped), translations = ReadWord(bytes, 16, swapped);
  // Each table row is 8 bytes, a length and an offset. The sums are in 64 bits, so even the
  // largest 32-bit count cannot wrap past the check.
  if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size()) return false;
  auto stringAt = [&](uint64_t table, uint64_t i) -> std::optional<std::string_view> {
    const uint64_t length = ReadWord(bytes, size_t(table + i * 8), swapped);
    const uint64_t offset = ReadWord(bytes, size_t(table + i * 8 + 4), swapped);
    // Each string is followed by a NUL that its length leaves out.
    if (offset + length + 1 > bytes.size() || bytes[size_t(offset + length)] != '\0') return std::nullopt;
    return bytes.substr(size_t(offset), size_t(length));
  };
  std::unordered_map<std::string, std::string> texts;
  for (uint64_t i = 0; i < count; ++i) {
    const auto id = stringAt(originals, i), text = stringAt(translations, i);
    if (!id || !text) return false;
    if (id->empty()) continue;  // the header
    // A plural entry holds its forms NUL-separated: the singular is the key and the first form.
    const std::string_view singular = id->substr(0, id->find('\0'));
    // A context stands before the singular and so stays in the key. The first of two equal ids
    // wins.
    texts.emplace(std::string(singular), std::string(text->substr(0, text->find('\0'))));
  }
  texts_ = std::move(texts);
  return true;
}

bool TextCatalogue::LoadPo(std::string_view text, int* errorLine) {
  texts_.clear();
  entries_.clear();
  std::vector<CatalogueEntry> entries;
  CatalogueEntry entry;
  std::string* open = nullptr;  // the string a continuation line adds to
  bool fuzzyFlag = false, haveId = false, haveText = false;
  std::string plural;
  // Closes the current entry and readies the state for the next. An entry with neither id nor
  // context is the header and is dropped. The open string must be reset too, or a stray
  // continuation line would add to the emptied entry.
  auto finish = [&] {
    if (haveId) {
      if (!entry.Id.empty() || !entry.Context.empty()) entries.push_back(entry);
    }
    entry = CatalogueEntry{};
    haveId = haveText = false;
    open = nullptr;
  };
  int lineNumber = 0;
  // The step past the last line makes the position size + 1, which ends the loop; a text ending in
  // a newline yields one more, empty line.
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = Trimmed(text.substr(at, end - at));
    at = end + 1;
    lineNumber += 1;
    auto fail = [&] {
      if (errorLine) *errorLine = lineNumber;
      return false;
    };
    if (line.empty()) continue;
    if (line[0] == '#') {
      if (line.substr(0, 2) == "#,") {
        // Flags stand before the entry they describe, so a finished entry is closed here. The
        // fuzzy mark waits outside the entry, where that reset cannot lose it, until the next
        // msgid takes it.
        if (haveText) finish();
        if (line.find("fuzzy") != std::string_view::npos) fuzzyFlag = true;
      }
      continue;
    }
    if (line[0] == '"') {
      const auto s = QuotedString(line, 0);
      // A continuation needs a string begun by a keyword line before it.
      if (!s || !open) return fail();
      *open += *s;
      continue;
    }
    const size_t space = line.find_first_of(" \t");
    if (space == std::string_view::npos) return fail();
    const std::string_view keyword = line.substr(0, space);
    const auto s = QuotedString(
        line, line.find('"', space) == std::string_view::npos ? line.size() : line.find('"', space));
    if (!s) return fail();
    if (keyword == "msgctxt") {
      if (haveText || haveId) finish();
      entry.Context = *s;
      open = &entry.Context;
    } else if (keyword == "msgid") {
      if (haveText) finish();
      // A second msgid before any msgstr means the first has no translation line, so the file is
      // refused.
      if (haveId) return fail();
      entry.Id = *s;
      entry.Line = lineNumber;
      entry.Fuzzy = fuzzyFlag;
      fuzzyFlag = false;
      haveId = true;
      open = &entry.Id;
    } else if (keyword == "msgid_plural") {
      if (!haveId) return fail();
      // Read into a scratch string, so that the plural's continuation lines are accepted without
      // altering the id.
      plural = *s;
      open = &plural;
    } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
      if (!haveId || haveText) return fail();
      entry.Text = *s;
      haveText = true;
      open = &entry.Text;
    } else if (keyword.substr(0, 7) == "msgstr[") {
      if (!haveText) return fail();
      plural = *s;  // later plural forms are not used
      open = &plural;
    } else {
      return fail();
    }
  }
  // The input ended after a msgid with no msgstr; the error points at that msgid's line, not at
  // the last one.
  if (haveId && !haveText) {
    if (errorLine) *errorLine = entry.Line;
    return false;
  }
  finish();
  for (const CatalogueEntry& e : entries)
    if (!e.Fuzzy && !e.Text.empty()) texts_.emplace(key(e.Id, e.Context), e.Text);
  entries_ = std::move(entries);
  return true;
}

bool TextCatalogue::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    texts_.clear();
    entries_.clear();
    return false;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The ending is compared exactly, case included; any other name is read as a .mo.
  const bool po = path.size() >= 3 && path.compare(path.size() - 3, 3, ".po") == 0;
  return po ? LoadPo(bytes) : LoadMo(bytes);
}

// The pointer refers into the map, so it must not be kept across a load or a change of keys.
const std::string* TextCatalogue::Find(std::string_view id, std::string_view context) const {
  const auto found = texts_.find(key(id, context));
  return found == texts_.end() ? nullptr : &found->second;
}

// Texts already present win over the other catalogue's; the list of parsed entries is not merged.
void TextCatalogue::Merge(const TextCatalogue& other) {
  for (const auto& [k, v] : other.texts_) texts_.emplace(k, v);
}

// The transform receives the whole key, context and separator included. If two keys become equal,
// one text survives, and which one depends on the map's unspecified order.
void TextCatalogue::TransformKeys(std::string (*transform)(std::string_view)) {
  std::unordered_map<std::string, std::string> texts;
  for (auto& [k, v] : texts_) texts.emplace(transform(k), std::move(v));
  texts_ = std::move(texts);
}
