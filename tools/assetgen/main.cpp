// assetgen: writes the game's data folder (pictures, meshes, font licence, and the sounds and
// music of the audio half) from code, the desktop icons, or a contact sheet of every picture for
// review.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Bmp.h"
#include "Generators.h"
#include "Text.h"
#include "TextFit.h"
#include "core/TextCatalogue.h"

#if __has_include("audio/Audio.h") && defined(ASSETGEN_HAVE_AUDIO)
#include "audio/Audio.h"
// Needs both the header and the build's own switch. The later audio blocks test this one macro, so
// the call to WriteAudio and the summary's mention of sounds are compiled in or out together.
#define ASSETGEN_AUDIO 1
#endif

#ifdef ASSETGEN_HAVE_CLI11
#include <CLI/CLI.hpp>
#endif

namespace fs = std::filesystem;

namespace {

// An empty string means that job was not asked for. Both parsers below fill the same fields, so a
// default given here holds whichever of them is built in.
struct Options {
  std::string out;
  std::string sheet;
  std::string only;   // contact sheet: only pictures whose path starts with this
  std::string mock;   // folder for composed review screens
  std::string icons;  // icon theme folder for the desktop icons
  std::string iconName = "orbweave";
  std::string backdrop = "checker";
  double zoom = 1;
  bool noAudio = false;
  std::string catalogue;  // the compiled English catalogue of the game's texts
  bool checkTextFit = false;
};

// The result depends on the language set through DrawInEnglish at the time of the call: main calls
// this once before setting a catalogue and, when it has one, again after, then compares the two
// sets.
PictureSet GeneratePictures() {
  PictureSet pictures;
  AddPlayer(pictures);
  AddBullets(pictures);
  AddEnemies(pictures);
  AddBossSprites(pictures);
  AddPortraits(pictures);
  AddUi(pictures);
  AddPracticeUi(pictures);
  AddBanners(pictures);
  AddReplayPictures(pictures);
  AddEffects(pictures);
  AddScreens(pictures);
  AddLayers(pictures);
  AddLogos(pictures);
  AddMeshTextures(pictures);
  return pictures;
}

// Binary mode keeps font bytes unaltered. An unreadable file throws, which main turns into a
// message and exit code 1; an empty file gives an empty vector.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's fonts and their licences travel with the data.
void WriteFonts(const fs::path& dataDir) {
  WriteFileIfChanged(dataDir / "Font/DejaVuSans.ttf", ReadFile(LatinFontPath));
  WriteFileIfChanged(dataDir / "Font/DejaVu_Fonts_License.txt", ReadFile(LatinFontLicence));
  WriteFileIfChanged(dataDir / "Font/ipagp.ttf", ReadFile(FontPath));
  // An absolute path on the machine that runs the tool: if the font's documentation is not
  // installed there, ReadFile throws and the run ends, with the pictures and meshes already
  // written.
  const fs::path doc = "/usr/share/doc/fonts-ipafont-gothic";
  WriteFileIfChanged(dataDir / "Font/IPA_Font_License.txt", ReadFile(doc / "copyright"));
  WriteFileIfChanged(dataDir / "Font/Readme_IPAfont00303.txt", ReadFile(doc / "Readme_IPAfont00303.txt"));
}

// True means main should go on; false means it should return `exitCode` at once, which is set on
// each such path. The fallback parser can also throw, for a missing value or a bad number, so the
// call has to stay inside main's try block.
bool Parse(int argc, char** argv, Options& o, int& exitCode) {
#ifdef ASSETGEN_HAVE_CLI11
  CLI::App app{"Writes Orbweave's data folder (pictures, meshes, sounds, music, fonts) from code."};
  app.add_option("--out", o.out, "data folder to write (created if missing)");
  app.add_option("--contact-sheet", o.sheet,
                 "PNG showing every generated picture with its folder and number");
  app.add_option("--only", o.only,
                 "contact sheet: only pictures whose path starts with this, e.g. Graphic/Bullet");
  app.add_option("--backdrop", o.backdrop, "contact sheet: checker, dark or light behind transparent pixels");
  app.add_option("--zoom", o.zoom, "contact sheet: extra magnification of the thumbnails");
  app.add_option("--mock-screens", o.mock, "folder to write a few composed screens into, for review");
  app.add_option("--icons", o.icons,
                 "icon theme folder to write the desktop icons into, as <size>x<size>/apps/NAME.png");
  app.add_option("--icon-name", o.iconName, "file name of the icons, without .png");
  app.add_flag("--no-audio", o.noAudio, "skip sounds and music");
  app.add_option("--catalogue", o.catalogue,
                 "compiled English catalogue (game.mo): --out also writes the English set of the pictures "
                 "with words under Graphic/en/; a text it lacks is an error");
  app.add_flag("--check-text-fit", o.checkTextFit,
               "check that every text of every picture lies inside its picture and clear of the others, "
               "in Japanese and (with --catalogue) in English; exit 1 naming those that do not");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 treats --help as a ParseError too; app.exit prints the help or the error and returns 0
    // for help, nonzero for real mistakes.
    exitCode = app.exit(e);
    return false;
  }
#else
  // Name and value must be separate arguments here: "--out data" works, while "--out=data" matches
  // no branch and ends in the usage text with code 2.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advances the loop's own `i`, so the value is not read again as an option. With "--out data
    // --no-audio", `i` goes from 1 to 2 here and the loop resumes at 3.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      v = argv[++i];
    };
    if (a == "--out")
      value(o.out);
    else if (a == "--contact-sheet")
      value(o.sheet);
    else if (a == "--only")
      value(o.only);
    else if (a == "--backdrop")
      value(o.backdrop);
    else if (a == "--mock-screens")
      value(o.mock);
    else if (a == "--icons")
      value(o.icons);
    else if (a == "--icon-name")
      value(o.iconName);
    else if (a == "--catalogue")
      value(o.catalogue);
    else if (a == "--check-text-fit")
      o.checkTextFit = true;
    else if (a == "--zoom") {
      std::string z;
      value(z);
      o.zoom = std::stod(z);
    } else if (a == "--no-audio")
      o.noAudio = true;
    else {
      std::printf(
          "usage: assetgen [--out DIR] [--no-audio] [--contact-sheet FILE.png [--only PREFIX,...]\n"
          "                [--backdrop checker|dark|light] [--zoom K]] [--mock-screens DIR]\n"
          "                [--icons DIR [--icon-name NAME]]\n");
      exitCode = (a == "--help" || a == "-h") ? 0 : 2;
      return false;
    }
  }
#endif
  // --only, --zoom, --catalogue and the like only adjust a job, so giving them alone is a usage
  // error.
  if (o.out.empty() && o.sheet.empty() && o.mock.empty() && o.icons.empty() && !o.checkTextFit) {
    std::fprintf(stderr,
                 "assetgen: give --out DIR, --contact-sheet FILE.png, --mock-screens DIR or --icons DIR\n");
    exitCode = 2;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  try {
    if (!Parse(argc, argv, options, exitCode)) return exitCode;
    const auto start = std::chrono::steady_clock::now();
    // The icons alone need none of the game's pictures.
    const bool needPictures = !options.out.empty() || !options.sheet.empty() || !options.mock.empty();
    // The text check needs the pictures even when nothing is to be written.
    const PictureSet pictures = needPictures || options.checkTextFit ? GeneratePictures() : PictureSet{};
    // The English set: the same pictures drawn from the catalogue; those that come out the same
    // (no words) are not written, the game shows the Japanese one in their place.
    PictureSet english;
    TextCatalogue catalogue;
    if (!options.catalogue.empty()) {
      if (!catalogue.LoadFile(options.catalogue))
        throw std::runtime_error("cannot read " + options.catalogue);
      // The second set must be drawn between this call and the reset below. `pictures` was drawn
      // before it, which is what gives EnglishSet a Japanese set to compare with.
      DrawInEnglish(&catalogue);
      english = EnglishSet(pictures, GeneratePictures());
      DrawInEnglish(nullptr);
      // Asked only after the English drawing, and before the first write, so an incomplete
      // catalogue leaves the data folder as it was.
      if (!MissingTexts().empty()) {
        for (const std::string& text : MissingTexts())
          std::fprintf(stderr, "assetgen: no English for \"%s\" in %s\n", text.c_str(),
                       options.catalogue.c_str());
        return 1;
      }
    }
    // Also runs ahead of all writing: a text that does not fit stops the run before any output.
    // Without a catalogue `english` is empty.
    if (options.checkTextFit) {
      const std::vector<std::string> problems = TextFitProblems(pictures, english);
      for (const std::string& problem : problems) std::fprintf(stderr, "assetgen: %s\n", problem.c_str());
      if (!problems.empty()) return 1;
      std::printf("assetgen: every text fits its picture (%zu pictures, %zu in English)\n", pictures.size(),
                  english.size());
    }
    if (!options.out.empty()) {
      const fs::path dataDir = options.out;
      for (const Picture& p : pictures) WriteBmp(dataDir, p);
      for (const Picture& p : english) WriteBmp(dataDir, p);
      WriteMeshes(dataDir);
      WriteFonts(dataDir);
#ifdef ASSETGEN_AUDIO
      if (!options.noAudio) WriteAudio(dataDir);
#endif
    }
    if (!options.sheet.empty()) {
      PictureSet chosen;
      // --only takes comma-separated path prefixes.
      std::vector<std::string> prefixes;
      // The `<=` lets an empty --only yield one empty prefix, which every path starts with, so the
      // sheet shows everything. "a,b" (size 3) gives "a" at 0, "b" at 2, then stops at 4.
      for (size_t at = 0; at <= options.only.size();) {
        const size_t comma = std::min(options.only.find(',', at), options.only.size());
        prefixes.push_back(options.only.substr(at, comma - at));
        at = comma + 1;
      }
      for (const Picture& p : pictures)
        for (const std::string& prefix : prefixes)
          if (p.RelativePath().rfind(prefix, 0) == 0) {
            chosen.push_back(p);
            // A picture matching several prefixes is listed once, and the sheet keeps the set's
            // order, not that of the prefixes.
            break;
          }
      WriteContactSheet(chosen, options.sheet, options.backdrop, options.zoom);
    }
    if (!options.mock.empty()) WriteMockScreens(pictures, options.mock);
    if (!options.icons.empty()) WriteIcons(options.icons, options.iconName);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool audio = false;
#ifdef ASSETGEN_AUDIO
    // Must mirror the conditions around WriteAudio above, or the summary would claim sounds that
    // were not written.
    audio = !options.out.empty() && !options.noAudio;
#endif
    std::printf("assetgen: %zu pictures%s%s%s in %.1f s\n", pictures.size(),
                options.out.empty() ? "" : ", meshes, fonts", audio ? ", sounds and music" : "",
                options.icons.empty() ? "" : ", icons", seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
