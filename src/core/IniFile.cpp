// Profile files (INI) with Windows profile-API semantics, in standard C++.
#include "core/IniFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>  // flock: a temporary file being written is locked, so it is never taken for stale
#include <unistd.h>    // fsync: the rename must not overtake the data on the disk
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// ASCII only: the trail bytes of Shift-JIS characters must not be touched.
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

enum class LineKind { Blank, Comment, Section, Key, Other };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed, quotes removed
};

ParsedLine ParseLine(std::string_view text) {
  ParsedLine p;
  const std::string_view t = Trim(text);
  if (t.empty()) {
    p.kind = LineKind::Blank;
  } else if (t.front() == ';' || t.front() == '#') {
    p.kind = LineKind::Comment;
  } else if (t.front() == '[') {
    const size_t close = t.find(']');
    p.kind = LineKind::Section;
    p.name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  } else if (const size_t eq = t.find('='); eq != std::string_view::npos && eq > 0) {
    p.kind = LineKind::Key;
    p.name = Trim(t.substr(0, eq));
    p.value = Trim(t.substr(eq + 1));
    if (p.value.size() >= 2 && (p.value.front() == '"' || p.value.front() == '\'') &&
        p.value.back() == p.value.front()) {
      p.value = p.value.substr(1, p.value.size() - 2);
    }
    if (p.name.empty()) p.kind = LineKind::Other;
  }
  return p;
}

// Whether text is in a wide encoding the profile routines cannot read: a UTF-16 or UTF-32 byte
// order mark, or (without one) the zero bytes ASCII has in such text: the second and fourth
// byte (little-endian) or the first and third (big-endian), where the file has them. Only these
// first bytes are looked at, and writing keys never changes them (it only adds lines after
// them), so a file read as text stays text. Zero bytes elsewhere do not count; such files are
// read like any other bytes.
bool IsWideText(std::string_view text) {
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") return true;
  const auto zeroOrAbsent = [&](size_t i) { return i >= text.size() || text[i] == '\0'; };
  const bool littleEndian = text.size() >= 2 && text[1] == '\0' && zeroOrAbsent(3);
  const bool bigEndian = !text.empty() && text[0] == '\0' && zeroOrAbsent(2);
  return littleEndian || bigEndian;
}

// The file a path names, with every symbolic link on the way followed: a settings file that is
// a link is rewritten where it points, and the link stays. A path that is no link stays as is.
fs::path ThroughLinks(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
  const fs::path target = fs::canonical(path, ec);
  return ec ? path : target;
}

// ".<file name>.<12 lowercase hex digits>.tmp": hidden, and unlike any name a player would give.
constexpr size_t TemporaryDigits = 12;

std::string TemporaryName(const fs::path& path) {
  std::random_device seed;
  std::mt19937_64 random(uint64_t(seed()) << 32 | seed());
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
  return "." + path.filename().string() + suffix;
}

// The file name a temporary file of that naming is written for; empty when it is none.
std::string_view TemporaryTarget(std::string_view name) {
  constexpr std::string_view Suffix = ".tmp";
  if (name.size() < 1 + 1 + TemporaryDigits + Suffix.size() || name[0] != '.' || !name.ends_with(Suffix))
    return {};
  name.remove_prefix(1);
  name.remove_suffix(Suffix.size());
  const std::string_view digits = name.substr(name.size() - TemporaryDigits);
  for (const char c : digits)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  name.remove_suffix(TemporaryDigits);
  if (name.size() < 2 || name.back() != '.') return {};
  name.remove_suffix(1);
  return name;
}

// Whether a write holds the temporary file open (and locked). A file that cannot be opened is
// taken as held: it is left alone.
bool HeldByAWrite(const fs::path& temporary) {
#if defined(__unix__) || defined(__APPLE__)
  const int fd = open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return true;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);  // lets go of the lock too
  return held;
#else
  return false;
#endif
}

}  // namespace

bool ParseProfileInteger(std::string_view text, int32_t& value) {
  text = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t magnitude = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  if (digits == 0) return false;
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > std::numeric_limits<int32_t>::max()) return false;
  value = int32_t(signedValue);
  return true;
}

bool IsReadOnlyFile(const fs::path& path) {
  std::error_code ec;
  const fs::perms perms = fs::status(path, ec).permissions();
  if (ec) return false;
  // No write bit for anyone: the player marked it read-only (even an administrator's run keeps
  // off it, as the profile API did).
  if ((perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
      fs::perms::none)
    return true;
#if defined(__unix__) || defined(__APPLE__)
  return access(path.c_str(), W_OK) != 0;
#else
  return false;
#endif
}

bool ReplaceFileContents(const fs::path& linkOrFile, std::string_view text, const WriteProbe& probe) {
  const fs::path path = ThroughLinks(linkOrFile);
  if (IsReadOnlyFile(path)) return false;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const fs::path temporary = folder / TemporaryName(path);
  // "x": never reuse or clobber an existing file of that name.
  std::FILE* out = std::fopen(temporary.string().c_str(), "wbx");
  if (!out) return false;
#if defined(__unix__) || defined(__APPLE__)
  // Held until the file is closed: RemoveStaleTemporaries in another program leaves it alone.
  (void)flock(fileno(out), LOCK_EX);
#endif
  constexpr size_t Piece = 4096;
  bool ok = true;
  for (size_t written = 0; ok && written < text.size(); written += Piece) {
    if (probe && !probe(written)) {
      ok = false;
      break;
    }
    const size_t n = std::min(Piece, text.size() - written);
    ok = std::fwrite(text.data() + written, 1, n, out) == n;
  }
  ok = ok && std::fflush(out) == 0;
#if defined(__unix__) || defined(__APPLE__)
  ok = ok && fsync(fileno(out)) == 0;
#endif
  ok = (std::fclose(out) == 0) && ok;
  std::error_code ec;
  if (ok) {
    // Keep the file's own permissions.
    const fs::file_status status = fs::status(path, ec);
    if (!ec) fs::permissions(temporary, status.permissions(), ec);
    ec.clear();
    fs::rename(temporary, path, ec);  // atomic replacement on one file system
    ok = !ec;
  }
  if (!ok) fs::remove(temporary, ec);
  return ok;
}

int RemoveStaleTemporaries(const fs::path& linkOrFile) {
  const fs::path path = ThroughLinks(linkOrFile);  // temporary files are made beside the target
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string fileName = path.filename().string();
  return RemoveStaleTemporariesIn(folder,
                                  [&fileName](std::string_view target) { return target == fileName; });
}

int RemoveStaleTemporariesIn(const fs::path& folder, const std::function<bool(std::string_view)>& isTarget) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& entry = it->path();
    const std::string name = entry.filename().string();
    const std::string_view target = TemporaryTarget(name);
    if (target.empty() || !isTarget(target)) continue;
    std::error_code statusError;
    if (!fs::is_regular_file(fs::symlink_status(entry, statusError)) || HeldByAWrite(entry)) continue;
    std::error_code removeError;
    if (fs::remove(entry, removeError)) ++removed;
  }
  return removed;
}

TIniFile::TIniFile(fs::path path) : path_(std::move(path)) {
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) return;
  const std::uintmax_t size = fs::file_size(path_, ec);
  if (ec || size > MaxBytes) {
    std::fprintf(stderr, "settings: %s is unreadable or too large; using defaults\n", path_.string().c_str());
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  original_ = text.str();
  if (IsWideText(original_)) {
    std::fprintf(stderr, "settings: %s is not plain text (UTF-16?); using defaults and leaving it as it is\n",
                 path_.string().c_str());
    original_.clear();
    return;
  }
  loaded_ = true;

  std::vector<Line> lines;
  std::string_view rest = original_;
  if (rest.substr(0, Utf8Bom.size()) == Utf8Bom) rest.remove_prefix(Utf8Bom.size());
  lines.reserve(std::size_t(std::count(rest.begin(), rest.end(), '\n')) + 1);
  // A line ends at CR LF, LF or a lone CR (old Mac editors), whichever comes first; each line
  // keeps its own ending, so the file is written back with the endings it had.
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back({std::string(rest), ""});
      break;
    }
    const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
    const std::string_view ending = rest.substr(end, crlf ? 2 : 1);
    lines.push_back({std::string(rest.substr(0, end)), std::string(ending)});
    rest.remove_prefix(end + ending.size());
  }
  for (const Line& line : lines) {
    if (!line.end.empty()) {
      newLine_ = line.end;  // only ever the last line has none: later writes keep this the first
      break;
    }
  }
  Index(std::move(lines));
}

std::size_t TIniFile::NameHash::operator()(std::string_view name) const {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64-bit also where size_t is narrower
  for (const char c : name)
    hash = (hash ^ std::uint64_t(static_cast<unsigned char>(LowerAscii(c)))) * 1099511628211ull;
  return std::size_t(hash);
}

bool TIniFile::SameName::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

void TIniFile::Index(std::vector<Line> lines) {
  blocks_.assign(1, Block{});
  sections_.clear();
  for (Line& line : lines) {
    const ParsedLine p = ParseLine(line.text);
    if (p.kind == LineKind::Section) {
      sections_.try_emplace(std::string(p.name), blocks_.size());
      blocks_.emplace_back();
    }
    // IndexLine's work with the parse at hand (the name taken before the line moves).
    Block& block = blocks_.back();
    std::string key = p.kind == LineKind::Key ? std::string(p.name) : std::string();
    block.lines.push_back(std::move(line));
    const std::size_t at = block.lines.size() - 1;
    if (p.kind != LineKind::Section && p.kind != LineKind::Blank) block.lastContent = at;
    if (p.kind == LineKind::Key) block.keys.try_emplace(std::move(key), at);
  }
}

void TIniFile::Reindex() {
  std::vector<Line> lines;
  for (Block& block : blocks_) {
    for (Line& line : block.lines) lines.push_back(std::move(line));
  }
  Index(std::move(lines));
}

// A line that is not a header, at or after the block's last content.
void TIniFile::IndexLine(Block& block, std::size_t line) {
  const ParsedLine p = ParseLine(block.lines[line].text);
  if (p.kind != LineKind::Blank) block.lastContent = line;
  if (p.kind == LineKind::Key) block.keys.try_emplace(std::string(p.name), line);
}

std::string TIniFile::Text() const {
  std::string text;
  if (std::string_view(original_).substr(0, Utf8Bom.size()) == Utf8Bom) text = Utf8Bom;
  size_t size = text.size();
  for (const Block& block : blocks_) {
    for (const Line& line : block.lines) size += line.text.size() + line.end.size();
  }
  text.reserve(size);
  for (const Block& block : blocks_) {
    for (const Line& line : block.lines) text.append(line.text).append(line.end);
  }
  return text;
}

const TIniFile::Block* TIniFile::SectionBlock(std::string_view section) const {
  const auto found = sections_.find(section);
  return found == sections_.end() ? nullptr : &blocks_[found->second];
}

const TIniFile::Line* TIniFile::KeyLine(std::string_view section, std::string_view key) const {
  const Block* block = SectionBlock(section);
  if (!block) return nullptr;
  const auto found = block->keys.find(key);
  return found == block->keys.end() ? nullptr : &block->lines[found->second];
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  const Line* line = KeyLine(section, key);
  if (!line) return std::string(defaultValue);
  return std::string(ParseLine(line->text).value);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const {
  const Line* line = KeyLine(section, key);
  if (!line) return defaultValue;
  int32_t value = 0;
  return ParseProfileInteger(ParseLine(line->text).value, value) ? value : defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!loaded_) return;
  if (const Line* found = KeyLine(section, key)) {
    // Keep the key as spelled in the file and the spacing after '='. The line stays that key's.
    std::string& text = const_cast<Line*>(found)->text;
    size_t valueStart = text.find('=') + 1;
    while (valueStart < text.size() && IsBlank(text[valueStart])) ++valueStart;
    text = text.substr(0, valueStart) + std::string(value);
    return;
  }
  std::string keyLine = std::string(key) + "=" + std::string(value);
  // A name that makes the new line a header (a key "[x") cuts its section in two: index anew.
  const bool newHeader = ParseLine(keyLine).kind == LineKind::Section;
  if (const Block* found = SectionBlock(section)) {
    Block& block = const_cast<Block&>(*found);
    Line& before = block.lines[block.lastContent];
    if (before.end.empty()) before.end = newLine_;
    const std::size_t line = block.lastContent + 1;
    block.lines.insert(block.lines.begin() + std::ptrdiff_t(line), Line{std::move(keyLine), newLine_});
    if (newHeader) {
      Reindex();
    } else {
      IndexLine(block, line);
    }
    return;
  }
  // An absent section goes at the end (only block 0 can be empty, and then it is the only one).
  if (Block& last = blocks_.back(); !last.lines.empty() && last.lines.back().end.empty())
    last.lines.back().end = newLine_;
  Block& added = blocks_.emplace_back();
  added.lines.push_back({"[" + std::string(section) + "]", newLine_});
  added.lines.push_back({std::move(keyLine), newLine_});
  if (newHeader) {
    Reindex();
    return;
  }
  // Named as it reads back: "[" + section + "]" is cut at its first ']' and trimmed.
  sections_.try_emplace(std::string(ParseLine(added.lines.front().text).name), blocks_.size() - 1);
  IndexLine(added, 1);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::UpdateFile(const WriteProbe& probe) {
  if (!loaded_) return false;
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) return false;  // deleted meanwhile: never recreate it
  const std::string text = Text();
  if (text == original_) return true;
  if (IsReadOnlyFile(ThroughLinks(path_))) {
    std::fprintf(stderr, "settings: %s is read-only; the file is unchanged\n", path_.string().c_str());
    return false;
  }
  if (!ReplaceFileContents(path_, text, probe)) {
    std::fprintf(stderr, "settings: cannot write %s; the file is unchanged\n", path_.string().c_str());
    return false;
  }
  original_ = text;
  return true;
}
