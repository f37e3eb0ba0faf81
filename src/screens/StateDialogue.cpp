// The dialogue pages the play state draws over the play field while the stage runner shows a
// novel or adventure scene: the window, portraits and text lines set by the dialogue walkers.
// Update calls each at its place (the sideways novel page instead of the panel, the vertical
// novel and adventure pages last, on top of everything). Each page counts Overlays.WindowFrames on as it
// is drawn; the window slides in over the first 20 frames and the text follows.
#include <cmath>

#include "backgrounds/TextureList.h"
#include "platform/Graphics.h"
#include "screens/State.h"

namespace {

constexpr int WindowPicture = 20;   // ElseTextures: the novel window
constexpr int AdventurePanel = 19;  // ElseTextures: the adventure scene's panel
constexpr int WindowY = 340;
constexpr int SlideFrames = 20;            // the window slides in and fades up over these frames
constexpr int AdventurePanelAlpha = 0x44;  // the panel stays translucent
constexpr int NovelLineCount = 3;
constexpr int NovelLineTop = 360, NovelLineStep = 30;
constexpr int AdventureLineTop = 110, AdventureLineStep = 30;
constexpr int TextX = 50;

struct Slide {
  int x;
  int alpha;
};

// The window's place and alpha in window frame w (after this frame's count). A closed window
// drawn once more (w = 0, the frame a scene is left for the title) is invisible.
Slide WindowSlide(int w) {
  if (w >= SlideFrames) return {30, 255};
  if (w <= 0) return {90, 0};
  return {90 - 3 * w, int(std::nearbyint(double(w * 255) / SlideFrames))};
}

uint32_t WhiteAt(int alpha) {
  return (uint32_t(alpha) << 24) | 0x00FFFFFF;
}

}  // namespace

void TState::DrawNovelPageVertical() {
  Overlays.WindowFrames += 1;
  const int w = Overlays.WindowFrames;
  const Slide slide = WindowSlide(w);
  const uint32_t colour = WhiteAt(slide.alpha);
  // Portraits from the boss pictures; number 0 is a sprite, never a portrait, so it shows nothing.
  auto portrait = [&](int number, int x) {
    if (number > 0)
      DrawPicture(x, 150, -1, -1, parts_.Textures.Get(TextureKind::EnemyBoss, number), false, 0, colour,
                  false);
  };
  portrait(Overlays.PortraitCentre, 150);
  portrait(Overlays.PortraitLeft, 0);
  portrait(Overlays.PortraitRight, 300);
  DrawPicture(slide.x, WindowY, -1, -1, Label(WindowPicture), false, 0, colour, false);
  if (w <= SlideFrames) return;
  for (int i = 0; i < NovelLineCount; ++i)
    DrawPicture(TextX, NovelLineTop + NovelLineStep * i, -1, -1, Overlays.LinePictures[size_t(i)].get(),
                false, 0, Overlays.TextColour, false);
}

void TState::DrawNovelPageSideways() {
  Overlays.WindowFrames += 1;
  const int w = Overlays.WindowFrames;
  const Slide slide = WindowSlide(w);
  auto back = [&](int number) { return parts_.Textures.Get(TextureKind::Back, number); };
  if (Overlays.BackPicture != -1)
    DrawPicture(0, 0, -1, -1, back(Overlays.BackPicture), false, 0, 0xFFFFFFFF, false);
  // Tall portraits from the back pictures, shown at once when the window is in place.
  if (w > SlideFrames) {
    auto portrait = [&](int number, int x) {
      if (number != -1) DrawPicture(x, 0, -1, -1, back(number), false, 0, 0xFFFFFFFF, false);
    };
    portrait(Overlays.PortraitCentre, 200);
    portrait(Overlays.PortraitLeft, 60);
    portrait(Overlays.PortraitRight, 340);
  }
  DrawPicture(slide.x, WindowY, -1, -1, Label(WindowPicture), false, 0, WhiteAt(slide.alpha), false);
  if (w <= SlideFrames) return;
  for (int i = 0; i < NovelLineCount; ++i)
    DrawPicture(TextX, NovelLineTop + NovelLineStep * i, -1, -1, Overlays.LinePictures[size_t(i)].get(),
                false, 0, Overlays.TextColour, false);
}

void TState::DrawAdventurePage() {
  Overlays.WindowFrames += 1;
  const int a = Overlays.WindowFrames;
  int alpha = AdventurePanelAlpha;
  if (a < SlideFrames) alpha = a > 0 ? int(std::nearbyint(double(a * AdventurePanelAlpha) / SlideFrames)) : 0;
  DrawPicture(50, 40, -1, -1, Label(AdventurePanel), false, 0, WhiteAt(alpha), false);
  if (a <= SlideFrames) return;
  for (int i = 0; i < TStageOverlays::LinePictureCount; ++i)
    DrawPicture(TextX, AdventureLineTop + AdventureLineStep * i, -1, -1,
                Overlays.LinePictures[size_t(i)].get(), false, 0, Overlays.TextColour, false);
}
