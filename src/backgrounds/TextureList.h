// The numbered picture table: seven lists of textures, one per kind of picture, each filled once
// at start-up from "data/Graphic/<Kind>/<N>.bmp". A missing or unreadable file leaves an empty
// slot, so slot i always holds file i. Draw through Get(), which answers null for anything that
// cannot be drawn (empty slot or a number past the end of the list).
// Problems are named on standard error, one line per file: an unreadable file when it is loaded,
// a missing file the first time the game asks for it (numbers nobody asks for are free, and stay
// silent), a missing folder once for everything below it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Language.h"
#include "platform/Graphics.h"

// The seven picture kinds, in the order of TTextureList::Lists().
enum class TextureKind : int { Player, EnemySmall, EnemyBoss, Bullet, Else, Effect, Back };

// Where a kind's pictures live, how many slots it has and which colour becomes transparent.
struct TextureListLayout {
  TextureKind kind;
  const char* folder;  // relative to the data root, ends with '/'
  int slots;
  uint32_t keyRgb;  // 0xRRGGBB
};

inline constexpr uint32_t KeyMagenta = 0xFF00FF;
inline constexpr uint32_t KeyWhite = 0xFFFFFF;
inline constexpr uint32_t KeyBlack = 0x000000;

// The table in loading order: player pictures first, the back pictures last.
inline constexpr TextureListLayout TextureLayouts[] = {
    {TextureKind::Player, "data/Graphic/Player/", 12, KeyMagenta},
    {TextureKind::Bullet, "data/Graphic/Bullet/", 131, KeyBlack},
    {TextureKind::EnemySmall, "data/Graphic/Enemy/small/", 5, KeyWhite},
    {TextureKind::EnemyBoss, "data/Graphic/Enemy/boss/", 31, KeyWhite},
    {TextureKind::Else, "data/Graphic/Else/", 170, KeyMagenta},
    {TextureKind::Effect, "data/Graphic/Effect/", 12, KeyMagenta},
    {TextureKind::Back, "data/Graphic/Back/", 62, KeyMagenta},
};

// The number of slots of a kind: picture numbers from 0 up to this, exclusive, name a slot.
[[nodiscard]] constexpr int TextureSlotCount(TextureKind kind) {
  for (const TextureListLayout& layout : TextureLayouts)
    if (layout.kind == kind) return layout.slots;
  return 0;
}

inline constexpr const char* TitlePictureFile = "data/Graphic/Other/12.bmp";
inline constexpr const char* EnglishTitlePictureFile = "data/Graphic/en/Other/12.bmp";

using TextureSlots = std::vector<std::unique_ptr<TKitTexture>>;  // null = empty slot

class TTextureList {
 public:
  // dataRoot is the folder that holds "data/"; "." is the working directory. Only the title logo
  // is loaded here; the lists stay empty until LoadAll.
  explicit TTextureList(std::string dataRoot = ".");
  ~TTextureList();
  TTextureList(const TTextureList&) = delete;
  TTextureList& operator=(const TTextureList&) = delete;

  // Fills all seven lists from disk in the loading order above. Lists already filled are
  // emptied first, so calling it twice does not double the slots. A missing folder is named once
  // on standard error (the outermost one: data/ rather than each kind's folder below it).
  void LoadAll();

  // The texture in slot n of a list; null when the slot is empty or n lies outside the list.
  // The first request for a slot whose file LoadAll did not find names that file.
  // (Inline: every sprite of every frame asks.)
  [[nodiscard]] TKitTexture* Get(TextureKind kind, int n) const {
    const TextureSlots& slots = *byKind_[size_t(kind)];
    if (n >= 0 && size_t(n) < slots.size())
      if (TKitTexture* texture = slots[size_t(n)].get()) return texture;
    return reportEmpty(kind, n);
  }
  [[nodiscard]] const TextureSlots& List(TextureKind kind) const { return *byKind_[size_t(kind)]; }
  // Lets every table picture's GPU copy (and decoded pixels) go; each is read again (from the
  // keyed-picture cache) when next drawn. Called where a stage starts, so that a game holds the
  // pictures of the stage it plays rather than of every stage it has played.
  void DropGpuCopies();
  [[nodiscard]] const std::string& DataRoot() const { return dataRoot_; }

  TextureSlots PlayerTextures;
  TextureSlots EnemySmallTextures;
  TextureSlots EnemyBossTextures;
  TextureSlots BulletTextures;
  TextureSlots ElseTextures;
  TextureSlots EffectTextures;
  TextureSlots BackTextures;
  std::unique_ptr<TKitTexture> TitlePicture;  // null when the file is absent

  // Pictures with words come in one set per language. The English set, under
  // data/Graphic/en/<Kind>/, holds only the pictures that have words; every other slot keeps the
  // Japanese picture. Takes effect at once, for the slots already filled by LoadAll.
  void SelectLanguage(Language language);
  [[nodiscard]] Language PictureLanguage() const { return pictureLanguage_; }
  // The folder of a kind's pictures in a language, relative to the data root.
  [[nodiscard]] static std::string LanguageFolder(const TextureListLayout& layout, Language language);

  // Loads one keyed picture the way every table slot is loaded: null when the file does not
  // exist or cannot be read as a BMP (the kit reports the latter on standard error).
  [[nodiscard]] static std::unique_ptr<TKitTexture> LoadKeyed(const std::string& path, uint32_t keyRgb);
  // Puts a picture into slot n of a list and gives back the one it held (a stage file's own
  // pictures in place of the game's while it plays). A number outside the list changes nothing
  // and gives the picture back.
  [[nodiscard]] std::unique_ptr<TKitTexture> Swap(TextureKind kind, int n,
                                                  std::unique_ptr<TKitTexture> picture);

 private:
  // What LoadAll found for a slot that stayed empty, as far as reporting goes.
  enum class SlotReport : uint8_t { None, Absent, Reported };

  TextureSlots& listOf(TextureKind kind);
  // Get for a slot without a picture: null, and the file named if it is missing and not yet named.
  TKitTexture* reportEmpty(TextureKind kind, int n) const;
  // The lists by TextureKind number.
  std::array<TextureSlots*, std::size(TextureLayouts)> byKind_{};
  // Names a missing folder on the way to path once; true when there was one.
  bool reportMissingFolder(const std::string& path);
  std::string dataRoot_;
  std::set<std::string> reportedFolders_;
  // The pictures of the language not shown, per kind and slot (null: the slot has one picture
  // for both); swapped with the lists' own when the language changes.
  std::array<TextureSlots, std::size(TextureLayouts)> otherLanguage_;
  std::unique_ptr<TKitTexture> otherTitlePicture_;
  bool otherLanguageLoaded_ = false;
  Language pictureLanguage_ = Language::Japanese;
  // Per kind, per slot; filled by LoadAll, written by Get when it reports.
  mutable std::array<std::vector<SlotReport>, std::size(TextureLayouts)> slotReports_;
};
