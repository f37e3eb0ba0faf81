// Replay files: the reader refuses or accepts without crashing, hanging or asking for memory a
// damaged count names; what it accepts writes back to the very same bytes, and reading its
// buttons frame by frame stays inside the replay.
#include <algorithm>
#include <string>
#include <vector>

#include "LoaderFuzz.h"
#include "core/ReplayFile.h"

namespace loaderfuzz {

namespace {

int DecodeOnce(std::span<const std::uint8_t> bytes) {
  Replay replay;
  std::string error;
  if (!DecodeReplay(bytes, replay, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) Broken("a refusal is one line");
    if (!(replay == Replay{})) Broken("a refused file leaves no half-read replay");
    return 0;
  }
  const std::vector<std::uint8_t> again = EncodeReplay(replay);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()))
    Broken("an accepted replay writes back to the same bytes");
  // The first frames of every section, and the frame after the last, read as the runs say.
  for (const ReplaySection& s : replay.Sections) {
    if (s.Runs.empty()) continue;
    if (replay.ButtonsAt(s.FirstFrame) != s.Runs.front().Buttons)
      Broken("a section's first frame holds its first run");
  }
  if (replay.ButtonsAt(replay.FrameCount() + 1) != 0) Broken("past the end no button is held");
  return 0;
}

}  // namespace

int FuzzReplay(const std::uint8_t* data, std::size_t size) {
  DecodeOnce({data, size});
  // The checksum stops almost every change at the door; the same bytes with their checksum made
  // right reach the reader of the body too.
  if (size >= 4) {
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::uint32_t crc = ReplayChecksum({sealed.data(), size - 4});
    for (int i = 0; i < 4; ++i) sealed[size - 4 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
    DecodeOnce(sealed);
  }
  return 0;
}

}  // namespace loaderfuzz
