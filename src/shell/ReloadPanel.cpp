#include "shell/ReloadPanel.h"

#include <array>

#include "backgrounds/TextureList.h"
#include "core/TextEncoding.h"
#include "platform/Graphics.h"

namespace {

constexpr int PanelPicture = 19;  // ElseTextures: the adventure scene's panel, stretched
constexpr uint32_t PanelColour = 0xC0FFFFFF;
constexpr float Left = 40, Top = 40, Width = 560, LineStep = 20;
constexpr std::size_t MaxLineBytes = 74;  // what fits the panel at this font height

// A texture on a screen rectangle, its corners in QuadCorners' order.
void PushRectangle(TSXScene& scene, TKitTexture& texture, float x, float y, float width, float height,
                   uint32_t colour) {
  const float u = texture.MaxU, v = texture.MaxV;
  scene.PushQuad(x, y,
                 {QuadVertex{0, 0, colour, 0, 0}, QuadVertex{width, 0, colour, u, 0},
                  QuadVertex{0, height, colour, 0, v}, QuadVertex{width, height, colour, u, v}},
                 0, /*screenSpace=*/true, /*bilinear=*/true, BlendAlpha, &texture);
}

std::string Shortened(std::string text) {
  if (text.size() <= MaxLineBytes) return text;
  // Cut on a character boundary of the UTF-8 text.
  std::size_t cut = MaxLineBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

}  // namespace

TReloadPanel::TReloadPanel(TGraphicsDevice& device, const TTextureList& textures)
    : Device(device), Textures(textures) {}

TReloadPanel::~TReloadPanel() = default;

void TReloadPanel::Show(const std::vector<ScriptErrorReport>& errors) {
  Clear();
  Lines.push_back("The stage file did not load. Fix it and press F6.");
  for (std::size_t i = 0; i < errors.size() && i < MaxErrors; ++i) {
    const ScriptErrorReport& e = errors[i];
    // The file's name alone: the log beside the game has the whole path.
    std::string line = ShiftJisToUtf8(e.File.substr(e.File.find_last_of("/\\") + 1));
    if (e.Place.Line != 0) line += ":" + std::to_string(e.Place.Line) + ":" + std::to_string(e.Place.Column);
    Lines.push_back(Shortened(line + ": " + e.Reason));
  }
  if (errors.size() > MaxErrors)
    Lines.push_back("... and " + std::to_string(errors.size() - MaxErrors) + " more in the log");
  if (!Writer) {
    Writer = std::make_unique<TSXTextWriter>(&Device, 16);
    Writer->SetFontHeight(14);
  }
  for (const std::string& line : Lines) Pictures.push_back(Writer->MakeTextTexture(Utf8ToShiftJis(line)));
}

void TReloadPanel::Clear() {
  Lines.clear();
  Pictures.clear();
}

void TReloadPanel::Draw(TSXScene& scene) const {
  if (Lines.empty()) return;
  const float height = LineStep * float(Lines.size()) + 20;
  if (TKitTexture* panel = Textures.Get(TextureKind::Else, PanelPicture))
    PushRectangle(scene, *panel, Left, Top, Width, height, PanelColour);
  for (std::size_t i = 0; i < Pictures.size(); ++i) {
    if (!Pictures[i]) continue;
    TKitTexture& text = *Pictures[i];
    PushRectangle(scene, text, Left + 12, Top + 10 + LineStep * float(i), float(text.Width),
                  float(text.Height), 0xFFFFFFFF);
  }
}
