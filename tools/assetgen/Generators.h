// The parts of the data generator. Each Add function appends the pictures of one family to the
// set; main writes them all. Picture families are independent of one another.
#pragma once

#include <filesystem>
#include <string>

#include "Picture.h"

class Canvas;

void AddBullets(PictureSet& out);         // Graphic/Bullet 0–130
void AddPlayer(PictureSet& out);          // Graphic/Player 0–5, 11
void AddEffects(PictureSet& out);         // Graphic/Effect 1, 5, 10
void AddEnemies(PictureSet& out);         // Graphic/Enemy/small 0–4
void AddBossSprites(PictureSet& out);     // Graphic/Enemy/boss 0–9
void AddPortraits(PictureSet& out);       // Graphic/Enemy/boss 10–30, Graphic/Back 31–39
void AddPracticeUi(PictureSet& out);      // Graphic/Else 115–129: the practice screens
void AddUi(PictureSet& out);              // Graphic/Else: digits, menus, HUD, windows, items
void AddSidePanel(PictureSet& out);       // Graphic/Else 25 (part of AddUi)
void AddBanners(PictureSet& out);         // Graphic/Else: stage and music titles
void AddReplayPictures(PictureSet& out);  // Graphic/Else 100–114: the replay screens
void AddScreens(PictureSet& out);         // Graphic/Back 0, 1, 20, 30, and the scenes:
void AddScenes(PictureSet& out);          // Graphic/Back 21–29 (part of AddScreens)
void AddLayers(PictureSet& out);          // Graphic/Back 2–19, and the spell-card tiles:
void AddSpellBacks(PictureSet& out);      // Graphic/Back 40–59 (part of AddLayers)
void AddLogos(PictureSet& out);           // Graphic/Other 9, 10, 12
void AddMeshTextures(PictureSet& out);    // Graphic/SX 22tex, 97tex

// The orb-web O of the title logo, ring radius r, centred on (cx, cy); the icons are drawn from it.
void LogoEmblem(Canvas& cv, double cx, double cy, double r, double glow);

void WriteMeshes(const std::filesystem::path& dataDir);  // Graphic/SX 777.sx, 3dback_l3.sx
// The program's icon for desktops at every size of IconSizes, laid out as an icon theme:
// <dir>/<size>x<size>/apps/<name>.png. Not game data: the install puts them into hicolor.
inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
void WriteIcons(const std::filesystem::path& dir, const std::string& name);
// backdrop: "checker" (default), "dark" or "light" — what shows through transparent pixels.
void WriteContactSheet(const PictureSet& pictures, const std::filesystem::path& png,
                       const std::string& backdrop = "checker", double zoom = 1);
// Review aids: a few whole screens composed from the pictures as the game places them, and the
// tunnels rendered through the game's camera (part of WriteMockScreens).
void WriteMockScreens(const PictureSet& pictures, const std::filesystem::path& dir);
void WriteTunnelPreviews(const PictureSet& pictures, const std::filesystem::path& dir);
