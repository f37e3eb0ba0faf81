/*
 * Checks the folder that sits beside a stage file and bears its name without the extension. Each
 * regular file met in the walk is sorted by the subfolder it lies in: music must have a numeric
 * name and an Ogg header, pictures a number within their kind's range and a readable BMP header.
 * Files that fail become reports with a reason and a severity, and the numbers of accepted music
 * files are collected beside them. Nothing on disk is changed.
 */
#include "lang/StageOwnFiles.h"

#include <array>
#include <charconv>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The second value is a count, not the highest number: Player with 12 takes pictures 0 to 11. The
// names are compared exactly, including case, with "Graphic/" put in front.
constexpr std::array<OwnPictureFolder, 7> kFolders = {{{"Player", 12},
                                                       {"Bullet", 131},
                                                       {"Enemy/small", 5},
                                                       {"Enemy/boss", 31},
                                                       {"Else", 170},
                                                       {"Effect", 12},
                                                       {"Back", 62}}};
constexpr int kMaxPictureSide = 8192;  // what the game's picture reader accepts

// The whole name before the extension must be a number that fits an int: "12.ogg" gives 12, while
// "12a.ogg", "-1.ogg", ".ogg" and "12.OGG" give nothing. Leading zeros are accepted, so "007.bmp"
// is 7.
std::optional<int> NumberOf(const fs::path& file, std::string_view extension) {
  const std::string name = file.filename().string();
  if (name.size() <= extension.size() || !name.ends_with(extension)) return std::nullopt;
  int n = -1;
  const char* last = name.data() + name.size() - extension.size();
  const auto [end, error] = std::from_chars(name.data(), last, n);
  if (error != std::errc() || end != last || n < 0) return std::nullopt;
  return n;
}

std::string Head(const fs::path& file, std::size_t bytes) {
  std::ifstream in(file, std::ios::binary);
  std::string head(bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(bytes));
  // Cut to what was really read: a short file gives a shorter string and one that cannot be opened
  // gives "", so callers must check the size or compare the whole string.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// What is wrong with a picture file's header, or "" when the game can read it.
std::string BmpProblem(const fs::path& file) {
  // 26 bytes reach just past the height in the longer header form, which takes bytes 22 to 25.
  const std::string h = Head(file, 26);
  if (h.size() < 26 || h[0] != 'B' || h[1] != 'M') return "is not BMP (the game reads BMP files only)";
  const auto byte = [&](std::size_t at) { return std::uint32_t(static_cast<unsigned char>(h[at])); };
  // BMP numbers are little-endian: the bytes 0x80 0x02 give 0x80 + 0x200 = 640.
  const auto u16 = [&](std::size_t at) { return byte(at) | (byte(at + 1) << 8); };
  const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  long long width = 0, height = 0;
  // A header size of 12 marks the old BMP form with 16-bit sides at 18 and 20; the later forms
  // hold 32-bit sides at 18 and 22.
  if (u32(14) == 12) {
    width = static_cast<std::int16_t>(u16(18));
    height = static_cast<std::int16_t>(u16(20));
  } else {
    width = static_cast<std::int32_t>(u32(18));
    height = static_cast<std::int32_t>(u32(22));
  }
  // A negative height marks a picture stored top row first and is valid. In long long even the
  // lowest 32-bit value can be negated without overflow.
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    return "is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels: the game reads pictures of 1 to 8192 pixels a side";
  return {};
}

}  // namespace

std::span<const OwnPictureFolder> OwnPictureFolders() {
  return kFolders;
}

StageOwnFiles CheckStageOwnFolder(const fs::path& stageFile) {
  StageOwnFiles found;
  const fs::path folder = stageFile.parent_path() / stageFile.stem();
  std::error_code error;
  // A stage without a folder of its own is normal and gives an empty result, not a report.
  if (!fs::is_directory(folder, error)) return found;
  const auto report = [&](const fs::path& file, std::string reason, Severity level) {
    found.Reports.push_back({file.generic_string(), {}, -1, {}, std::move(reason), {}, level});
  };
  // Using an error code instead of exceptions, a folder that cannot be read ends the walk, and
  // what was found so far is still returned.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const fs::path file = it->path();
    // Forward slashes on every platform, so it can be compared with the names above. A file
    // directly in the stage's folder gives ".", which matches no kind.
    const std::string under = file.parent_path().lexically_relative(folder).generic_string();
    if (under == "Music/BGM") {
      const auto n = NumberOf(file, ".ogg");
      if (!n) {
        report(file, "the game plays Music/BGM/<number>.ogg of a stage's folder: this file is never played",
               Severity::Warning);
      } else if (Head(file, 4) != "OggS") {
        report(file, "this file is not Ogg Vorbis: the music is not played", Severity::Error);
      } else {
        // Numbers come in the order of the directory walk, which is unspecified, and 7.ogg and
        // 07.ogg would both add 7.
        found.Music.push_back(*n);
      }
      continue;
    }
    const OwnPictureFolder* kind = nullptr;
    for (const OwnPictureFolder& candidate : kFolders)
      if (under == "Graphic/" + std::string(candidate.Folder)) kind = &candidate;
    if (!kind) {
      report(file,
             "this file is in no folder the game reads a stage's files from (Graphic/<kind>/<number>.bmp, "
             "Music/BGM/<number>.ogg): it is never used",
             Severity::Warning);
      continue;
    }
    // Name, range and header are tested in this order, so a file gets at most one report and is
    // opened only when its number is in range.
    const auto n = NumberOf(file, ".bmp");
    if (!n) {
      report(
          file,
          "the game reads Graphic/" + std::string(kind->Folder) + "/<number>.bmp: this file is never shown",
          Severity::Warning);
    } else if (*n >= kind->Slots) {
      report(file,
             "picture " + std::to_string(*n) + " is outside the game's " + std::string(kind->Folder) +
                 " pictures, 0–" + std::to_string(kind->Slots - 1) + ": it is never shown",
             Severity::Error);
    } else if (const std::string problem = BmpProblem(file); !problem.empty()) {
      report(file, "this picture " + problem + "; the game's own picture stays", Severity::Error);
    }
  }
  return found;
}
