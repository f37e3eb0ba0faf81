/*
 * Holds a replay's values to fixed ranges and words the first objection in one line.
 * CheckReplayValues passes the values it limits through one Fields object, which keeps the first
 * failure and ignores later ones, so the order of the calls decides which message appears. Script
 * names go to IsReplayScriptName, which judges the text alone. Empty stages are looked for last,
 * once the plain values have passed.
 */
#include "core/ReplayCheck.h"

#include <cmath>

#include "core/GameValues.h"
#include "core/ReplayFile.h"

namespace {

constexpr std::size_t MaxVersionBytes = 64;

// Folds only A–Z and asks no locale, so the answer is the same on each machine; other bytes must
// match exactly. The sizes are compared first because one index runs through both texts.
bool AsciiEqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there, below 0x20, and
// accented names would be refused.
bool HasControlCharacter(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// The characters of well-formed UTF-8 text, or -1 when it is not.
long Utf8Characters(std::string_view text) {
  long count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length; a stray continuation byte such as 0x80 matches no
    // pattern and gets 0.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || text.size() - i < length) return -1;
    // Keeps the lead's payload bits; each further byte then adds six. E2 82 AC goes 0x2, 0x82,
    // 0x20AC.
    std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return -1;
      point = point << 6 | (next & 0x3Fu);
    }
    constexpr std::uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses a character written longer than it needs (C0 80 for 0), surrogates and anything past
    // U+10FFFF.
    if (point < Smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return -1;
    i += length;
  }
  return count;
}

// Checks one value; the first that fails names itself in `error`.
class Fields {
 public:
  explicit Fields(std::string& error) : error_(error) {}
  void Range(const char* field, std::int64_t value, std::int64_t low, std::int64_t high) {
    if (ok_ && (value < low || value > high))
      Fail(std::string(field) + " is out of range (" + std::to_string(value) + ", the game writes " +
           std::to_string(low) + (high >= INT32_MAX ? " or more" : "–" + std::to_string(high)) + ")");
  }
  void Fail(const std::string& why) {
    // Only the first failure reaches error; with no failure it stays untouched.
    if (!ok_) return;
    ok_ = false;
    error_ = "the replay's " + why;
  }
  [[nodiscard]] bool Ok() const { return ok_; }

 private:
  std::string& error_;
  bool ok_ = true;
};

}  // namespace

// Walks the parts between slashes, counting from 0: data/Script/a.txt stops at part 2 and passes,
// data/Script stops at part 1 and fails. A backslash is refused at once because Windows takes it
// as a separator, which this split would not see.
bool IsReplayScriptName(std::string_view name) {
  if (name.empty() || HasControlCharacter(name) || name.find('\\') != std::string_view::npos) return false;
  std::size_t part = 0;
  for (std::size_t at = 0;; ++part) {
    const std::size_t end = std::min(name.find('/', at), name.size());
    const std::string_view piece = name.substr(at, end - at);
    // An empty part is a leading '/' (an absolute path), "//" or a trailing '/'.
    if (piece.empty() || piece == "." || piece == "..") return false;
    if (part == 0 && !AsciiEqualsIgnoringCase(piece, "data")) return false;
    if (part == 1 && !AsciiEqualsIgnoringCase(piece, "script")) return false;
    if (end == name.size()) break;
    at = end + 1;
  }
  return part >= 2;  // a file inside the folder, not the folder itself
}

bool CheckReplayValues(const Replay& r, std::string& error) {
  Fields f(error);
  if (r.GameVersion.size() > MaxVersionBytes || HasControlCharacter(r.GameVersion))
    f.Fail("game version is not a version name");
  for (const ReplayScript& s : r.Scripts) {
    // The name is shown only when it is one short line.
    const std::string shown = HasControlCharacter(s.File) || s.File.size() > 80 ? "" : " " + s.File;
    if (!IsReplayScriptName(s.File)) f.Fail("script" + shown + " is not a file of the game's script folder");
  }
  f.Range("game type", r.GameType, 1, ReplayLastGameType);
  f.Range("lives", r.Lives, 1, ReplayMaxLives);
  if (r.Bombs) f.Range("bombs", *r.Bombs, 0, ReplayMaxBombs);
  // Range takes whole numbers, so power is tested by hand; NaN fails as well.
  if (r.Power && !(std::isfinite(*r.Power) && *r.Power >= 0 && *r.Power <= ReplayMaxPower))
    f.Fail("power is out of range (the game writes 0–100)");
  f.Range("difficulty", r.Difficulty, 0, RankCount - 1);
  f.Range("practice kind", r.PracticeKind, 0, 2);
  // Only kind 2 carries a card number; with the other kinds it must be 0.
  if (r.PracticeKind == 2)
    f.Range("practice card", r.PracticeCard, 1, PracticeCardLimit);
  else
    f.Range("practice card", r.PracticeCard, 0, 0);
  f.Range("carried play frames", r.Carried.PlayFrames, 0, INT32_MAX);
  f.Range("carried input cooldown", r.Carried.InputCooldown, 0, ReplayMaxCooldown);
  f.Range("carried graze", r.Carried.Graze, 0, INT32_MAX);
  f.Range("carried bank frames", r.Carried.BankFrames, 0, INT32_MAX);
  f.Range("carried shot cooldown", r.Carried.ShotCooldown, 0, ReplayMaxCooldown);
  f.Range("carried ship picture", r.Carried.Picture, 0, ReplayLastShipPicture);
  f.Range("carried shot mode", r.Carried.ShotMode, uint8_t(ShotMode::VERTICAL), uint8_t(ShotMode::SLANT));
  f.Range("date", r.Date, 0, INT64_MAX);
  const long letters = Utf8Characters(r.Name);
  if (letters < 0 || HasControlCharacter(r.Name)) f.Fail("name is not one line of text");
  f.Range("name length", letters, 0, long(ReplayNameLength));
  for (const ReplaySection& s : r.Sections) f.Range("stage game type", s.GameType, 1, ReplayLastGameType);
  // The tests below write error directly, so without this return they could replace an earlier
  // message.
  if (!f.Ok()) return false;
  // The game records a stage from its first frame on: a stage without frames was never played.
  if (r.FrameCount() == 0) {
    error = "the replay plays no frame";
    return false;
  }
  // The total can hide an empty stage: 300 frames in one and none in the next still make 300.
  for (const ReplaySection& s : r.Sections) {
    if (s.Runs.empty()) {
      error = "stage " + std::to_string(s.GameType) + " of the replay plays no frame";
      return false;
    }
  }
  return true;
}
