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
  [[nodiscard]] TKitTexture* Get(TextureKind kind, int n) const;
  [[nodiscard]] const TextureSlots& List(TextureKind kind) const;
  [[nodiscard]] const std::string& DataRoot() const { return dataRoot_; }

  TextureSlots PlayerTextures;
  TextureSlots EnemySmallTextures;
  TextureSlots EnemyBossTextures;
  TextureSlots BulletTextures;
  TextureSlots ElseTextures;
  TextureSlots EffectTextures;
  TextureSlots BackTextures;
  std::unique_ptr<TKitTexture> TitlePicture;  // null when the file is absent

  // Loads one keyed picture the way every table slot is loaded: null when the file does not
  // exist or cannot be read as a BMP (the kit reports the latter on standard error).
  [[nodiscard]] static std::unique_ptr<TKitTexture> LoadKeyed(const std::string& path, uint32_t keyRgb);

 private:
  // What LoadAll found for a slot that stayed empty, as far as reporting goes.
  enum class SlotReport : uint8_t { None, Absent, Reported };

  TextureSlots& listOf(TextureKind kind);
  // Names a missing folder on the way to path once; true when there was one.
  bool reportMissingFolder(const std::string& path);
  std::string dataRoot_;
  std::set<std::string> reportedFolders_;
  // Per kind, per slot; filled by LoadAll, written by Get when it reports.
  mutable std::array<std::vector<SlotReport>, std::size(TextureLayouts)> slotReports_;
};
