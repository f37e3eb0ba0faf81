// What the title's option pages draw with: the title's pictures (backgrounds, Else items in the
// menu's colours) and lines of text made once by a text writer and kept, so a value shown every
// frame costs one picture, made when it first appears.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class TBackGround;
class TGraphicsDevice;
class TKitTexture;
class TSoundKit;
class TSXScene;
class TSXTextWriter;
class TTextureList;

class MenuCanvas {
 public:
  static constexpr uint32_t SelectedColour = 0xFFFFFFFF;  // the title's item colours
  static constexpr uint32_t UnselectedColour = 0xFF777777;
  static constexpr int TextHeight = 20;

  MenuCanvas(TGraphicsDevice& device, TTextureList& textures, TBackGround& background);
  ~MenuCanvas();
  MenuCanvas(const MenuCanvas&) = delete;
  MenuCanvas& operator=(const MenuCanvas&) = delete;

  void Background(int number, int alpha);
  // Else picture n in the item colour, additive, as the title draws its items.
  void Item(int number, int x, int y, bool selected);
  // A text of the game's (UTF-8) in the chosen language: lines drawn by Text and ChangingText
  // are looked up themselves; a line put together from parts looks up its words with this.
  [[nodiscard]] std::string Tr(const std::string& utf8) const;
  [[nodiscard]] bool English() const;
  // A line of text (UTF-8) in the item colour, in the chosen language; right-aligned at x when asked.
  void Text(const std::string& utf8, int x, int y, bool selected, bool alignRight = false);
  // A line that changes as it is shown (a running clock): it has its own picture, made again
  // only when the text changes, instead of one kept per text.
  void ChangingText(const std::string& utf8, int x, int y, bool selected);
  // The width in pixels of a line of text (0 when no font is found).
  [[nodiscard]] int TextWidth(const std::string& utf8);

 private:
  TKitTexture* lineOf(const std::string& utf8);
  void draw(TKitTexture* picture, int x, int y, uint32_t colour, int blend);

  TTextureList& textures_;
  TBackGround& background_;
  std::unique_ptr<TSXTextWriter> writer_;
  // Lines already made; a handful of values and labels, never released while the game runs
  // (a line may still be queued for drawing when it stops being shown).
  std::map<std::string, std::unique_ptr<TKitTexture>> lines_;
  std::string changingText_;
  std::unique_ptr<TKitTexture> changingLine_;
};

// The title's confirmation (channel 11) or cancel and cursor sound (channel 10), restarted.
void PlayMenuSound(TSoundKit& sound, bool confirm);

// A picture queued at (x, y), its own size, point sampled: how the title and its pages draw.
void DrawScreenPicture(TSXScene* scene, TKitTexture* picture, int x, int y, uint32_t colour, int blend);
