// The replay file: writer and reader of the layout in docs/replay-format.md.
#include "core/ReplayFile.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "core/FileRead.h"
#include "core/IniFile.h"
#include "core/ReplayCheck.h"

namespace {

constexpr char Magic[4] = {'O', 'W', 'R', 'P'};
// Limits a reader holds a file to before it trusts a count: far above any real game (a whole
// stage is a few thousand runs), low enough that a damaged count cannot ask for gigabytes.
constexpr std::uint32_t MaxScripts = 4096;
constexpr std::uint32_t MaxSections = 256;
constexpr std::uint32_t MaxStringBytes = 4096;
// ReadReplayFile passes this limit (64 MiB) to the file read, so it applies before any decoding
// starts.
constexpr std::uintmax_t MaxFileBytes = 64u << 20;

}  // namespace

// The common CRC-32, taken a byte at a time through a table built on the first call. EncodeReplay
// and DecodeReplay both rely on it, so a change here makes existing files fail their check.
std::uint32_t ReplayChecksum(std::span<const std::uint8_t> bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // Works through the eight bits of i from the lowest up, so the table serves the
      // right-shifting loop below.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones rather than 0 makes leading zero bytes change the result.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

namespace {

// Appends values to a growing byte list, the counterpart of Reader. Numbers are built by shifting,
// so the layout does not depend on the machine's byte order: U32(0x01020304) gives 04 03 02 01.
class Writer {
 public:
  void U8(std::uint8_t v) { out.push_back(v); }
  void U16(std::uint16_t v) { Little(v, 2); }
  void U32(std::uint32_t v) { Little(v, 4); }
  void U64(std::uint64_t v) { Little(v, 8); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  // Stores the float's bits unchanged, so it reads back exactly, with no rounding through text.
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  // The length goes first, in bytes and not characters, with no terminator. Reader::Text refuses
  // more than MaxStringBytes.
  void Text(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  std::vector<std::uint8_t> out;

 private:
  void Little(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

// Reads forward; any read past the end fails the whole reader, and every later read gives 0.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
  std::uint64_t U64() { return Little(8); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  std::string Text() {
    const std::uint32_t n = U32();
    // Tested before the string is made, so a damaged length neither allocates nor reads past the
    // end.
    if (n > MaxStringBytes || n > Left()) return Fail(), std::string();
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return s;
  }
  // A count of items of at least `itemBytes` each, checked against what is left.
  std::uint32_t Count(std::size_t itemBytes, std::uint32_t limit) {
    const std::uint32_t n = U32();
    // The product is taken in size_t, wider than the 32-bit count on 64-bit builds. With 80 bytes
    // left and 8 to an item, a count of 10 passes and 11 fails.
    if (n > limit || std::size_t(n) * itemBytes > Left()) return Fail(), 0;
    return n;
  }
  // Giving 0 after a failure makes any later non-empty Text or Count fail too.
  [[nodiscard]] std::size_t Left() const { return failed_ ? 0 : bytes_.size() - at_; }
  [[nodiscard]] bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }

 private:
  std::uint64_t Little(int n) {
    // at_ never passes the size, so the subtraction cannot wrap. A failed read leaves at_ where it
    // was.
    if (failed_ || bytes_.size() - at_ < std::size_t(n)) return Fail(), 0;
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint64_t(bytes_[at_ + std::size_t(i)]) << (8 * i);
    at_ += std::size_t(n);
    return v;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// The fewest bytes one item takes in the file, used by Count to bound the item counts. They must
// follow WriteBody: a value too large would refuse good files.
constexpr std::size_t RunBytes = 8;
constexpr std::size_t HashBytesEach = 4 + 4 * HashPartCount;
// Game type, first frame, score and the two counts; a section may have no runs or hashes as far as
// this bound goes.
constexpr std::size_t SectionBytes = 4 * 5;
// The length of an empty name, then the hash.
constexpr std::size_t ScriptBytes = 4 + 8;

// The order and width of these writes are the file format. ReadBody repeats them step for step, so
// a change to one needs the same change in the other, and a new ReplayFormatVersion.
void WriteBody(Writer& w, const Replay& r) {
  w.Text(r.GameVersion);
  w.U32(static_cast<std::uint32_t>(r.Scripts.size()));
  for (const ReplayScript& s : r.Scripts) {
    w.Text(s.File);
    w.U64(s.Hash);
  }
  w.U32(r.Seed);
  w.U64(r.RandomState);
  w.I32(r.GameType);
  w.I32(r.Lives);
  // An absent value still takes its place as flag 0 and value 0, which keeps the layout fixed;
  // ReadBody insists on that 0.
  w.U8(r.Bombs.has_value());
  w.I32(r.Bombs.value_or(0));
  w.U8(r.Power.has_value());
  w.F32(r.Power.value_or(0));
  w.I32(r.Difficulty);
  w.U8(r.PracticeKind);
  w.I32(r.PracticeCard);
  const SessionCarry& c = r.Carried;
  for (std::int32_t v :
       {c.Score, c.PlayFrames, c.InputCooldown, c.Graze, c.BankFrames, c.ShotCooldown, c.Picture})
    w.I32(v);
  w.U8(c.ShotMode);
  w.I64(r.Date);
  w.Text(r.Name);
  w.U32(static_cast<std::uint32_t>(r.Sections.size()));
  for (const ReplaySection& s : r.Sections) {
    w.I32(s.GameType);
    w.U32(s.FirstFrame);
    w.I32(s.Score);
    w.U32(static_cast<std::uint32_t>(s.Runs.size()));
    for (const ReplayRun& run : s.Runs) {
      w.U32(run.Frames);
      w.U32(run.Buttons);
    }
    w.U32(static_cast<std::uint32_t>(s.Hashes.size()));
    for (const ReplayStateHash& h : s.Hashes) {
      w.U32(h.Frame);
      for (std::uint32_t part : h.Parts) w.U32(part);
    }
  }
}

// Reads in WriteBody's order and fills r as it goes, so after a false return r may be half filled;
// DecodeReplay clears it. Reads past the end give 0 and set the reader's failed state, which is
// tested at the loops and once more at the end instead of after each value.
bool ReadBody(Reader& in, Replay& r, std::string& error) {
  r.GameVersion = in.Text();
  const std::uint32_t scripts = in.Count(ScriptBytes, MaxScripts);
  for (std::uint32_t i = 0; i < scripts && !in.Failed(); ++i) {
    ReplayScript s;
    s.File = in.Text();
    s.Hash = in.U64();
    r.Scripts.push_back(std::move(s));
  }
  r.Seed = in.U32();
  r.RandomState = in.U64();
  r.GameType = in.I32();
  r.Lives = in.I32();
  // A value that may be absent: a flag of 0 or 1, and 0 in its place when it is absent.
  const std::uint8_t hasBombs = in.U8();
  const std::int32_t bombs = in.I32();
  const std::uint8_t hasPower = in.U8();
  const std::uint32_t powerBits = in.U32();
  // Power is compared as bits, not as a float, so an absent power stored as -0.0 is refused too.
  if (hasBombs > 1 || hasPower > 1 || (!hasBombs && bombs != 0) || (!hasPower && powerBits != 0)) {
    error = "the start of the game is damaged";
    return false;
  }
  if (hasBombs) r.Bombs = bombs;
  if (hasPower) r.Power = std::bit_cast<float>(powerBits);
  r.Difficulty = in.I32();
  r.PracticeKind = in.U8();
  r.PracticeCard = in.I32();
  SessionCarry& c = r.Carried;
  for (std::int32_t* v :
       {&c.Score, &c.PlayFrames, &c.InputCooldown, &c.Graze, &c.BankFrames, &c.ShotCooldown, &c.Picture})
    *v = in.I32();
  c.ShotMode = in.U8();
  r.Date = in.I64();
  r.Name = in.Text();
  const std::uint32_t sections = in.Count(SectionBytes, MaxSections);
  // Frames count from 1 across the whole replay: if the first section has 300 frames, the second
  // must start at 301.
  std::uint32_t nextFrame = 1;
  for (std::uint32_t i = 0; i < sections && !in.Failed(); ++i) {
    ReplaySection s;
    s.GameType = in.I32();
    s.FirstFrame = in.U32();
    s.Score = in.I32();
    // No fixed limit is needed: Count holds the number to the bytes left, which also bounds the
    // reserve below.
    const std::uint32_t runs = in.Count(RunBytes, UINT32_MAX);
    s.Runs.reserve(runs);
    std::uint64_t frames = 0;
    for (std::uint32_t k = 0; k < runs && !in.Failed(); ++k) {
      // Braces fix the order of the two reads, frames before buttons; as arguments in parentheses
      // their order would be open.
      ReplayRun run{in.U32(), in.U32()};
      // Append never makes a run of no frames, and bits outside the mask are no button of the
      // game.
      if (run.Frames == 0 || (run.Buttons & ~std::uint32_t(ReplayButtonMask)) != 0) {
        error = "a run of the input is damaged";
        return false;
      }
      frames += run.Frames;
      s.Runs.push_back(run);
    }
    const std::uint32_t hashes = in.Count(HashBytesEach, UINT32_MAX);
    s.Hashes.reserve(hashes);
    for (std::uint32_t k = 0; k < hashes && !in.Failed(); ++k) {
      ReplayStateHash h;
      h.Frame = in.U32();
      for (std::uint32_t& part : h.Parts) part = in.U32();
      s.Hashes.push_back(h);
    }
    // Comes before the order test, since the zeros of a failed read would otherwise be reported as
    // sections out of order.
    if (in.Failed()) break;
    // Sections follow one another without a gap, and a hash belongs to a frame of its section.
    if (s.FirstFrame != nextFrame || frames > UINT32_MAX - nextFrame) {
      error = "the sections do not follow one another";
      return false;
    }
    // One past the section's last frame. The test above keeps it within 32 bits, so the cast below
    // loses nothing.
    const std::uint64_t end = nextFrame + frames;
    for (const ReplayStateHash& h : s.Hashes) {
      if (h.Frame < s.FirstFrame || h.Frame >= end) {
        error = "a state hash lies outside its section";
        return false;
      }
    }
    nextFrame = static_cast<std::uint32_t>(end);
    r.Sections.push_back(std::move(s));
  }
  if (in.Failed()) {
    error = "the file is cut short or a count is damaged";
    return false;
  }
  // Bytes left over mean that the counts and the contents disagree, even though the checksum
  // matched.
  if (in.Left() != 0) {
    error = "the file has bytes after its end";
    return false;
  }
  if (r.Sections.empty()) {
    error = "the replay holds no stage";
    return false;
  }
  // The layout is sound by now; the ranges of the values are judged last, on the complete replay.
  return CheckReplayValues(r, error);
}

}  // namespace

// Compares part by part and joins the names of those that differ, in the order of
// ReplayHashPartNames; an empty result means the hashes agree.
std::string DifferingParts(const ReplayStateHash& recorded, const ReplayStateHash& played) {
  std::string parts;
  for (std::size_t i = 0; i < HashPartCount; ++i) {
    if (recorded.Parts[i] == played.Parts[i]) continue;
    if (!parts.empty()) parts += ", ";
    parts += ReplayHashPartNames[i];
  }
  return parts;
}

// Adds in 32 bits, which is enough for a decoded replay: ReadBody refuses frame numbers that would
// not fit.
std::uint32_t ReplaySection::FrameCount() const {
  std::uint32_t n = 0;
  for (const ReplayRun& run : Runs) n += run.Frames;
  return n;
}

// Call once for each frame played. Equal buttons in a row lengthen the last run, so 4, 4, 0
// becomes {2, 4}, {1, 0}. A run already at the largest count is followed by a new one instead of
// wrapping to 0.
void ReplaySection::Append(ReplayButtons buttons) {
  if (!Runs.empty() && Runs.back().Buttons == buttons && Runs.back().Frames != UINT32_MAX)
    Runs.back().Frames += 1;
  else
    Runs.push_back({1, buttons});
}

std::uint32_t Replay::FrameCount() const {
  std::uint32_t n = 0;
  for (const ReplaySection& s : Sections) n += s.FrameCount();
  return n;
}

// Summed in 64 bits, as several 32-bit scores together can exceed 32.
std::int64_t Replay::TotalScore() const {
  std::int64_t total = 0;
  for (const ReplaySection& s : Sections) total += s.Score;
  return total;
}

// Walks the runs from the start, so its cost grows with their number. With runs of 10 and 5 frames
// from frame 1, frame 12 is not below 11 but is below 16, so it gets the second run's buttons.
// Frames outside the sections give 0, no button held.
ReplayButtons Replay::ButtonsAt(std::uint32_t frame) const {
  for (const ReplaySection& s : Sections) {
    if (frame < s.FirstFrame) return 0;
    std::uint32_t at = s.FirstFrame;
    for (const ReplayRun& run : s.Runs) {
      if (frame < at + run.Frames) return run.Buttons;
      at += run.Frames;
    }
  }
  return 0;
}

// The body is built first because its length stands in the head before it. The checksum comes last
// and covers all bytes ahead of it, magic and head included.
std::vector<std::uint8_t> EncodeReplay(const Replay& replay) {
  Writer body;
  WriteBody(body, replay);
  Writer w;
  w.out.assign(std::begin(Magic), std::end(Magic));
  w.U16(ReplayFormatVersion);
  w.U16(0);  // flags, none yet
  w.U32(static_cast<std::uint32_t>(body.out.size()));
  w.out.insert(w.out.end(), body.out.begin(), body.out.end());
  w.U32(ReplayChecksum(w.out));
  return std::move(w.out);
}

// Checks from the outside in: magic, size, version, flags, length, checksum, then the body. The
// version comes before the length and checksum so that a file of another format is named as such
// and not called damaged. On failure replay is left empty and error says why.
bool DecodeReplay(std::span<const std::uint8_t> bytes, Replay& replay, std::string& error) {
  replay = Replay{};
  constexpr std::size_t HeadBytes = 4 + 2 + 2 + 4, CrcBytes = 4;
  if (bytes.size() < 4 || std::memcmp(bytes.data(), Magic, 4) != 0) {
    error = "not a replay file";
    return false;
  }
  if (bytes.size() < HeadBytes + CrcBytes) {
    error = "the file is cut short";
    return false;
  }
  Reader head(bytes.subspan(4, HeadBytes - 4));
  const std::uint16_t version = head.U16();
  const std::uint16_t flags = head.U16();
  const std::uint32_t length = head.U32();
  if (version != ReplayFormatVersion) {
    error = "replay format " + std::to_string(version) + ", this game reads format " +
            std::to_string(ReplayFormatVersion);
    return false;
  }
  if (flags != 0) {
    error = "the file uses features this game does not know";
    return false;
  }
  // The size test above keeps this subtraction from wrapping. A file of 116 bytes must state a
  // body of 100: 12 bytes of head and 4 of checksum are taken off.
  if (length != bytes.size() - HeadBytes - CrcBytes) {
    error = length > bytes.size() - HeadBytes - CrcBytes ? "the file is cut short"
                                                         : "the file has bytes after its end";
    return false;
  }
  Reader tail(bytes.subspan(bytes.size() - CrcBytes));
  if (tail.U32() != ReplayChecksum(bytes.first(bytes.size() - CrcBytes))) {
    error = "the file is damaged (checksum mismatch)";
    return false;
  }
  Reader body(bytes.subspan(HeadBytes, length));
  if (!ReadBody(body, replay, error)) {
    // Drops what ReadBody had filled in, so a caller cannot play half a replay.
    replay = Replay{};
    return false;
  }
  return true;
}

bool WriteReplayFile(const std::filesystem::path& path, const Replay& replay, std::string& error) {
  const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
  // The settings file's writer: a locked temporary file beside the target, flushed to the disk
  // before the rename, so neither a kill nor a power cut leaves half a replay.
  if (!ReplaceFileContents(path,
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// Returns how many files were removed, by the shared cleanup and by the loop below together.
int RemoveStaleReplayTemporaries(const std::filesystem::path& folder) {
  const auto isReplay = [](std::string_view name) { return name.ends_with(".owr"); };
  int removed = RemoveStaleTemporariesIn(folder, isReplay);
  // Before the shared writer, a replay was written as FILE.owr.part, unlocked: one left over is
  // from a write that never reached its rename.
  std::error_code ec;
  // The error-code overloads make a folder that cannot be opened end the loop quietly instead of
  // throwing.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.ends_with(".owr.part")) continue;
    std::error_code statusError, removeError;
    // symlink_status looks at the entry itself, so a link with this ending is left alone. Only a
    // removal that succeeded is counted.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(it->path(), statusError)) &&
        std::filesystem::remove(it->path(), removeError))
      ++removed;
  }
  return removed;
}

// On a failed read replay keeps what it held, as decoding never began; a file that was read but
// refused leaves it empty. The path is put before the decoder's reason in error.
bool ReadReplayFile(const std::filesystem::path& path, Replay& replay, std::string& error) {
  std::string bytes;
  const FileReadResult read = ReadWholeFile(path, MaxFileBytes, bytes);
  if (read == FileReadResult::TooLarge) {
    error = path.string() + ": not a replay file (too large)";
    return false;
  }
  if (read != FileReadResult::Read) {
    error = "cannot read " + path.string();
    return false;
  }
  std::string why;
  if (!DecodeReplay(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), replay,
                    why)) {
    error = path.string() + ": " + why;
    return false;
  }
  return true;
}

// The FNV-1a step: xor the byte in, then multiply, wrapping at 64 bits. Passing one call's result
// as the next call's seed gives the same hash as one call over the joined bytes, so data can be
// hashed in pieces, but their order matters.
std::uint64_t HashBytes(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}
