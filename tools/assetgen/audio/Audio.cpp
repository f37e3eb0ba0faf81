// WriteAudio: renders every sound effect and piece of music and writes the files, spreading the
// work over two threads (each file is made by one thread alone, so the output does not depend on
// the scheduling).
#include "Audio.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "AudioParts.h"
#include "Music.h"
#include "screens/MusicCatalog.h"

namespace assetgen::audio {

namespace {

constexpr std::uint32_t kSerialBase = 0x4F57'4200;  // Ogg stream serial numbers: fixed, one per piece

static_assert(MusicCatalog.size() == kLastPiece - kFirstPiece + 1, "one piece of music per catalogue entry");

std::string_view TitleOf(int number) {
  for (const MusicPiece& piece : MusicCatalog)
    if (piece.number == number) return piece.title;
  return {};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

StereoBuffer RenderMusic(int number) {
  const PieceStyle style = StyleOfPiece(number);
  // Vorbis can overshoot a peak by more than a decibel, so the Ogg pieces leave more room.
  return RenderScore(Compose(style), style, number == kAdventurePiece ? -1.2f : -2.5f);
}

std::vector<std::uint8_t> MusicFile(int number) {
  StereoBuffer sound = RenderMusic(number);
  if (number == kAdventurePiece) return EncodeWave(sound);
  // The decoded peak must stay under -1 dBFS; how far Vorbis overshoots depends on the music, so the
  // result is checked and, where needed, encoded again a little quieter.
  const float ceiling = DbToGain(-1.1f);
  std::vector<std::uint8_t> file;
  for (int attempt = 0; attempt < 4; ++attempt) {
    file = EncodeOgg(sound, kSerialBase + static_cast<std::uint32_t>(number), TitleOf(number));
    const float peak = DecodedPeak(file);
    if (peak <= ceiling) break;
    sound.Scale(ceiling / peak * 0.99f);
  }
  return file;
}

}  // namespace assetgen::audio

void WriteAudio(const std::filesystem::path& dataDir) {
  using namespace assetgen::audio;
  const std::filesystem::path effects = dataDir / "Music" / "effect";
  const std::filesystem::path music = dataDir / "Music" / "BGM";
  std::filesystem::create_directories(effects);
  std::filesystem::create_directories(music);

  // Longest jobs first, so that the two threads finish close together.
  std::vector<std::function<void()>> jobs;
  for (int number : {6, 10, 4, 1, 8, 2, 9, 7, 3, 5, 0}) {
    jobs.emplace_back([number, &music] {
      const char* extension = number == kAdventurePiece ? ".wav" : ".ogg";
      WriteBytes(music / (std::to_string(number) + extension), MusicFile(number));
    });
  }
  jobs.emplace_back([&effects] {
    for (int number = 0; number < kEffectCount; ++number)
      WriteBytes(effects / (std::to_string(number) + ".wav"), EncodeWave(RenderEffect(number)));
  });

  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failures(jobs.size());
  auto worker = [&] {
    for (std::size_t job; (job = next++) < jobs.size();) {
      try {
        jobs[job]();
      } catch (...) {
        failures[job] = std::current_exception();
      }
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
