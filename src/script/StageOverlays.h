// What the scripts put over the play field besides objects: the stage title banner
// (SETSTAGEOPENINGTEXTURE), the music-title banner of a scene's SETMUSIC, the dialogue page of a
// novel or adventure scene (window, portraits, text lines) and the name of the spell card a boss
// declared. The stage runner, its dialogue walkers and the bosses write it; the play state draws
// it and counts its timers on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TKitTexture;

struct TStageOverlays {
  static constexpr int LinePictureCount = 12;
  static constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;

  TStageOverlays();
  ~TStageOverlays();
  TStageOverlays(const TStageOverlays&) = delete;
  TStageOverlays& operator=(const TStageOverlays&) = delete;

  // Back to a stage's start (GameStart and the stage unload). The line pictures and the spell
  // card's name stay until something replaces them.
  void Reset();

  // ---- The dialogue page.
  std::array<std::unique_ptr<TKitTexture>, LinePictureCount> LinePictures;
  int32_t AdvLineCount = 0;    // last filled adventure line, −1 when empty
  uint32_t TextColour = 0;     // ARGB of the text lines
  int32_t WindowFrames = 0;    // frames since the dialogue window opened, −1 when closed
  int32_t BackPicture = 0;     // −1 none
  int32_t PortraitCentre = 0;  // −1 none
  int32_t PortraitLeft = 0;
  int32_t PortraitRight = 0;

  // ---- The banners.
  TKitTexture* MusicTitleCell = nullptr;  // picture of the music-title banner (not owned)
  int32_t MusicBannerTimer = -1;          // −1 idle, else frames shown (ends at 180)
  int32_t MusicBannerX = 440;
  uint32_t MusicBannerColour = 0;   // the banner's colour this frame
  int32_t StageBannerTimer = 0;     // −1 idle, else frames shown (ends at 180)
  int32_t StageBannerPicture1 = 0;  // ElseTextures numbers of the two stage-title lines
  int32_t StageBannerPicture2 = 0;

  // ---- The spell card's name as the boss declared it; a card declared without a name keeps the
  // last one.
  std::unique_ptr<TKitTexture> SpellNameTexture;
  std::string SpellName;  // its text (Shift-JIS) as the script gives it
  // After the introduction the name stays small at the top of the field for the rest of the card,
  // unless the player has turned that off (the options' ShowSpellName, set before each frame).
  bool ShowSpellName = true;
};
