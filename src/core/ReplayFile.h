// A recorded game as it lives in memory and on disk: how it started (the session, the generator's
// state and the values a game inherits from the one before), the buttons of every frame,
// run-length coded, a hash of the play state every 60 frames, one section per stage. The file is
// versioned, little-endian and ends in a CRC-32; the reader refuses anything damaged, cut short or
// foreign with one line and never trusts a length it has not checked against the bytes left.
// docs/replay-format.md describes the layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/FrameInput.h"
#include "core/SessionCarry.h"

inline constexpr std::uint16_t ReplayFormatVersion = 1;
inline constexpr std::int32_t ReplayHashPeriod = 60;  // frames between two state hashes
inline constexpr std::size_t ReplayNameLength = 8;    // characters of a player's name

// The parts of the play state a hash covers, in the order they are stored; a difference names
// the parts by these words.
enum ReplayHashPart : std::size_t {
  HashTime,
  HashScore,
  HashShip,
  HashEnemies,
  HashBullets,
  HashItems,
  HashRandom,
  HashMode,
  HashPartCount
};
inline constexpr const char* ReplayHashPartNames[HashPartCount] = {
    "TIME", "score", "ship", "enemies", "bullets", "items", "random generator", "runner mode"};

struct ReplayStateHash {
  std::uint32_t Frame = 0;  // the frame (from 1) after which the state was taken
  std::array<std::uint32_t, HashPartCount> Parts{};
  friend bool operator==(const ReplayStateHash&, const ReplayStateHash&) = default;
};

// The parts two hashes of the same frame differ in, as "score, ship".
[[nodiscard]] std::string DifferingParts(const ReplayStateHash& recorded, const ReplayStateHash& played);

// The buttons the game received in one frame, after key mapping: a FrameInput's bits.
using ReplayButtons = std::uint32_t;
// Bits 0–16: the input kit's buttons 0–16 (0 shot, 1 bomb, 3 and 4 pause, 5 slow, 16 quit).
inline constexpr int ReplayPadButtons = FrameInput::Buttons;
enum ReplayButton : std::uint32_t {
  ReplayUp = FrameInput::Up,
  ReplayDown = FrameInput::Down,
  ReplayLeft = FrameInput::Left,
  ReplayRight = FrameInput::Right,
  ReplayShift = FrameInput::Shift,  // the keys the game reads directly
  ReplayCtrl = FrameInput::Ctrl,
  ReplayTab = FrameInput::Tab,
  ReplayButtonMask = FrameInput::Mask,
};

struct ReplayRun {
  std::uint32_t Frames = 0;  // consecutive frames holding
  ReplayButtons Buttons = 0;
  friend bool operator==(const ReplayRun&, const ReplayRun&) = default;
};

// One stage of the game: its frames, in order, and the hashes taken in them.
struct ReplaySection {
  std::int32_t GameType = 1;
  std::uint32_t FirstFrame = 1;  // the game's frame number of the section's first frame
  std::int32_t Score = 0;        // the stage's score when it ended
  std::vector<ReplayRun> Runs;
  std::vector<ReplayStateHash> Hashes;

  [[nodiscard]] std::uint32_t FrameCount() const;
  void Append(ReplayButtons buttons);
  friend bool operator==(const ReplaySection&, const ReplaySection&) = default;
};

// A stage script file the game loaded, and the FNV-1a hash of its bytes.
struct ReplayScript {
  std::string File;  // as the game names it, relative to the game folder ("data/Script/Stage1.txt")
  std::uint64_t Hash = 0;
  friend bool operator==(const ReplayScript&, const ReplayScript&) = default;
};

struct Replay {
  std::string GameVersion;
  std::vector<ReplayScript> Scripts;
  // How the game started (the play session's start).
  std::uint32_t Seed = 0;         // the seed the session was started with; 0 when it ran on
  std::uint64_t RandomState = 0;  // the generator's state as play began
  std::int32_t GameType = 1;
  std::int32_t Lives = 3;
  std::optional<std::int32_t> Bombs;
  std::optional<float> Power;
  std::int32_t Difficulty = 1;
  std::uint8_t PracticeKind = 0;  // 0 none, 1 stage practice, 2 card practice
  std::int32_t PracticeCard = 0;  // card practice: the card's index in its stage
  // What a game takes over from the one before it.
  SessionCarry Carried;
  // Filled when it is saved.
  std::int64_t Date = 0;  // seconds since 1970, UTC
  std::string Name;       // up to 8 characters (UTF-8), empty: the date stands for it

  std::vector<ReplaySection> Sections;

  [[nodiscard]] std::uint32_t FrameCount() const;
  [[nodiscard]] std::int64_t TotalScore() const;
  // The frame's buttons (frames from 1); 0 past the end.
  [[nodiscard]] ReplayButtons ButtonsAt(std::uint32_t frame) const;
  friend bool operator==(const Replay&, const Replay&) = default;
};

[[nodiscard]] std::vector<std::uint8_t> EncodeReplay(const Replay& replay);
// False, with one line in `error`, for anything that is not a whole replay of this format.
[[nodiscard]] bool DecodeReplay(std::span<const std::uint8_t> bytes, Replay& replay, std::string& error);

// Writes beside the target, flushes to the disk and renames over it, so a file is either the old
// one or the whole new one. False with one line in `error`.
[[nodiscard]] bool WriteReplayFile(const std::filesystem::path& path, const Replay& replay,
                                   std::string& error);
// Removes what writes of replays into the folder killed before their rename left there (the
// writer's own temporary files only, none a write still holds). Returns how many.
int RemoveStaleReplayTemporaries(const std::filesystem::path& folder);
// Reads a whole file (at most a few megabytes: replays are far smaller); anything but a regular
// file is refused unopened.
[[nodiscard]] bool ReadReplayFile(const std::filesystem::path& path, Replay& replay, std::string& error);

// The file's checksum: CRC-32 (the zlib polynomial) of the bytes.
[[nodiscard]] std::uint32_t ReplayChecksum(std::span<const std::uint8_t> bytes);

// FNV-1a, 64 bits: the script files' hash.
[[nodiscard]] std::uint64_t HashBytes(std::span<const std::uint8_t> bytes,
                                      std::uint64_t seed = 0xcbf29ce484222325ull);
