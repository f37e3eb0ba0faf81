// The text writer: Shift-JIS text rendered by SDL2_ttf with IPA P Gothic into a new texture,
// white glyphs whose alpha is the glyph coverage.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "core/TextEncoding.h"
#include "platform/Graphics.h"

namespace {

// The game's copy of the font first, then the system's.
constexpr const char* kFontPaths[] = {"data/Font/ipagp.ttf",
                                      "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"};
// A game folder ships its copy, so a missing one is worth a line; the Debian package installs none
// and depends on the font package instead, so there the system's copy is the one expected.
#ifdef ORBWEAVE_FONTS_FROM_SYSTEM
constexpr bool kGameCopyShipped = false;
#else
constexpr bool kGameCopyShipped = true;
#endif
// The Latin face of the English texts, likewise.
constexpr const char* kLatinFontPaths[] = {"data/Font/DejaVuSans.ttf",
                                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

bool LatinOnly(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Every writer (the stage runner's, the title's, each boss's) opens the font itself; a font
// problem is named once per run, by the full path of the file concerned.
bool FirstReport(const std::string& path) {
  static std::mutex lock;
  static std::set<std::string> reported;
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  const std::lock_guard held(lock);
  return reported.insert(error ? path : full.string()).second;
}

// Why the game's own font (the first path) could not be used, for the line naming it.
std::string GameFontProblem() {
  std::error_code error;
  if (!std::filesystem::exists(kFontPaths[0], error)) return "is missing";
  return std::string("cannot be read: ") + TTF_GetError();
}

}  // namespace

struct TSXTextWriter::Impl {
  TTF_Font* font = nullptr;
  int openedHeight = 0;
  bool ownsTtf = false;
  TTF_Font* latin = nullptr;
  int latinHeight = 0;

  ~Impl() {
    if (font) TTF_CloseFont(font);
    if (latin) TTF_CloseFont(latin);
    if (ownsTtf) TTF_Quit();
  }

  // The Latin face at this height; the Japanese face when it cannot be opened.
  TTF_Font* LatinFont(int height) {
    if (latin && latinHeight == height) return latin;
    if (latin) TTF_CloseFont(latin);
    latin = nullptr;
    TTF_Font* japanese = Font(height);  // initialises the library
    for (const char* path : kLatinFontPaths) {
      latin = TTF_OpenFont(path, height);
      if (latin) break;
    }
    if (!latin && FirstReport(kLatinFontPaths[0]))
      std::fprintf(stderr, "TSXTextWriter: %s cannot be opened; English is drawn with the Japanese face\n",
                   kLatinFontPaths[0]);
    latinHeight = height;
    return latin ? latin : japanese;
  }

  TTF_Font* Font(int height) {
    if (font && openedHeight == height) return font;
    if (font) TTF_CloseFont(font);
    font = nullptr;
    // Every writer holds its own reference to the library (TTF_Init counts them), so a writer
    // that goes away (a boss's) never closes the library under another writer's open font.
    if (!ownsTtf) {
      if (TTF_Init() != 0) {
        std::fprintf(stderr, "TSXTextWriter: %s\n", TTF_GetError());
        return nullptr;
      }
      ownsTtf = true;
    }
    std::string gameFontProblem;
    bool gameCopyMissing = false;
    for (const char* path : kFontPaths) {
      font = TTF_OpenFont(path, height);  // the size in points at 72 dpi is the size in pixels
      if (font) break;
      if (path == kFontPaths[0]) {
        std::error_code error;
        gameCopyMissing = !std::filesystem::exists(path, error);
        gameFontProblem = GameFontProblem();
      }
    }
    if (!font) {
      if (FirstReport(kFontPaths[1]))
        std::fprintf(stderr, "TSXTextWriter: no font (%s %s, and %s cannot be opened): no text is drawn\n",
                     kFontPaths[0], gameFontProblem.c_str(), kFontPaths[1]);
    } else if (!gameFontProblem.empty() && (kGameCopyShipped || !gameCopyMissing) &&
               FirstReport(kFontPaths[0])) {
      std::fprintf(stderr, "TSXTextWriter: %s %s; the system's copy of the font is used\n", kFontPaths[0],
                   gameFontProblem.c_str());
    }
    openedHeight = height;
    return font;
  }
};

TSXTextWriter::TSXTextWriter(TGraphicsDevice* device, int glyphCacheDepth)
    : impl_(std::make_unique<Impl>()), device_(device) {
  // SDL_ttf caches glyphs itself: the glyph-cache depth has nothing to set here.
}

TSXTextWriter::~TSXTextWriter() = default;

void TSXTextWriter::SetFontHeight(int pixels) {
  fontHeight_ = pixels > 0 ? pixels : 1;
}

std::unique_ptr<TKitTexture> TSXTextWriter::MakeTextTexture(const std::string& shiftJis) {
  if (shiftJis.empty()) return nullptr;
  const bool latin = Translation().English() && LatinOnly(shiftJis);
  TTF_Font* font = latin ? impl_->LatinFont(fontHeight_) : impl_->Font(fontHeight_);
  if (!font) return nullptr;
  const std::string utf8 = ShiftJisToUtf8(shiftJis);
  const SDL_Color white{255, 255, 255, 255};
  // Line breaks in the text start new lines; otherwise one line of its natural width.
  SDL_Surface* rendered = utf8.find('\n') == std::string::npos
                              ? TTF_RenderUTF8_Blended(font, utf8.c_str(), white)
                              : TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, 0);
  if (!rendered) {
    std::fprintf(stderr, "TSXTextWriter: %s\n", TTF_GetError());
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return nullptr;
  auto texture = std::make_unique<TKitTexture>();
  std::vector<uint32_t> pixels(size_t(argb->w) * size_t(argb->h));
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        ptrdiff_t(y) * argb->pitch);
    std::copy(row, row + argb->w, pixels.begin() + ptrdiff_t(size_t(y) * size_t(argb->w)));
  }
  SDL_UnlockSurface(argb);
  texture->LoadFromPixels(argb->w, argb->h, pixels.data());
  SDL_FreeSurface(argb);
  return texture;
}

const TTranslation& TSXTextWriter::Translation() const {
  static const TTranslation japanese;
  return device_ ? device_->Translation() : japanese;
}

std::unique_ptr<TKitTexture> TSXTextWriter::MakeGameTextTexture(const std::string& utf8) {
  return MakeTextTexture(Utf8ToShiftJis(Translation().Game(utf8)));
}

std::unique_ptr<TKitTexture> TSXTextWriter::MakeStageTextTexture(const std::string& shiftJis) {
  return MakeTextTexture(Translation().Stage(shiftJis));
}

std::unique_ptr<TKitTexture> TSXTextWriter::MakeStageTextTexture(const std::string& shiftJis, int maxWidth) {
  const std::string shown = Translation().Stage(shiftJis);
  std::unique_ptr<TKitTexture> texture = MakeTextTexture(shown);
  if (shown == shiftJis || !texture || texture->Width <= maxWidth) return texture;
  const int height = fontHeight_;
  for (int smaller = height - 1; smaller >= height * 2 / 3 && texture && texture->Width > maxWidth;
       --smaller) {
    fontHeight_ = smaller;
    texture = MakeTextTexture(shown);
  }
  fontHeight_ = height;
  return texture;
}
