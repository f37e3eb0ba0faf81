#include "shell/ReloadPanel.h"

#include <array>
#include <string>
#include <vector>

#include "backgrounds/TextureList.h"
#include "core/TextEncoding.h"
#include "platform/Graphics.h"
#include "shell/ScreenRectangle.h"

namespace {

constexpr int PanelPicture = 19;  // ElseTextures: the adventure scene's panel, stretched
constexpr uint32_t PanelColour = 0xC0FFFFFF;
// Inside the play field, so the HUD beside it stays in view.
constexpr float Left = 36, Top = 24, Width = 392, LineStep = 18;
constexpr float Bottom = 462;  // the field's lower edge, less a margin
// What fits the panel's width at this font height, in columns: a character of ASCII takes one,
// a Japanese character two.
constexpr std::size_t RowColumns = 52;
constexpr const char* RowIndent = "    ";  // a message's continued rows

// A message cut into rows of at most RowColumns, at a space where one comes late enough, else
// wherever (on a character boundary of the UTF-8 text).
std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> rows;
  std::string row;
  std::size_t columns = 0;
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    const std::size_t width = length == 1 ? 1 : 2;
    if (columns + width > RowColumns) {
      std::string rest;
      if (lastSpace != std::string::npos && lastSpace > row.size() / 2) {
        rest = row.substr(lastSpace + 1);
        row.erase(lastSpace);
      }
      rows.push_back(std::move(row));
      row = RowIndent + rest;
      columns = row.size();  // the indent and a cut word are ASCII or counted again below
      lastSpace = std::string::npos;
    }
    if (c == ' ') lastSpace = row.size();
    row.append(text, i, length);
    columns += width;
    i += length;
  }
  if (!row.empty()) rows.push_back(std::move(row));
  return rows;
}

}  // namespace

TReloadPanel::TReloadPanel(TGraphicsDevice& device, const TTextureList& textures)
    : Device(device), Textures(textures) {}

// Defined here because the header only forward-declares the writer and texture classes, and
// unique_ptr needs the complete types to delete them.
TReloadPanel::~TReloadPanel() = default;

void TReloadPanel::Show(const std::vector<ScriptErrorReport>& errors) {
  Clear();
  Lines.push_back("The stage file did not load. Fix it and press F6.");
  for (std::size_t i = 0; i < errors.size() && i < MaxErrors; ++i) {
    const ScriptErrorReport& e = errors[i];
    // The file's name alone: the log beside the game has the whole path.
    std::string line = ShiftJisToUtf8(e.File.substr(e.File.find_last_of("/\\") + 1));
    if (e.Place.Line != 0) line += ":" + std::to_string(e.Place.Line) + ":" + std::to_string(e.Place.Column);
    Lines.push_back(line + ": " + e.Reason);
  }
  if (errors.size() > MaxErrors)
    Lines.push_back("... and " + std::to_string(errors.size() - MaxErrors) + " more in the log");
  if (!Writer) {
    Writer = std::make_unique<TSXTextWriter>(&Device, 16);
    Writer->SetFontHeight(14);
  }
  const auto maxRows = static_cast<std::size_t>((Bottom - Top - 20) / LineStep);
  for (const std::string& line : Lines) {
    for (std::string& row : Wrapped(line)) Rows.push_back(std::move(row));
  }
  if (Rows.size() > maxRows) {
    Rows.resize(maxRows - 1);
    Rows.push_back("... (the rest is in the log)");
  }
  for (const std::string& row : Rows) Pictures.push_back(Writer->MakeTextTexture(Utf8ToShiftJis(row)));
}

void TReloadPanel::Clear() {
  Lines.clear();
  Rows.clear();
  Pictures.clear();
}

void TReloadPanel::Draw(TSXScene& scene) const {
  if (Lines.empty()) return;
  const float height = LineStep * float(Rows.size()) + 20;
  if (TKitTexture* panel = Textures.Get(TextureKind::Else, PanelPicture))
    PushScreenRectangle(scene, *panel, Left, Top, Width, height, PanelColour);
  for (std::size_t i = 0; i < Pictures.size(); ++i) {
    if (!Pictures[i]) continue;
    TKitTexture& text = *Pictures[i];
    PushScreenRectangle(scene, text, Left + 12, Top + 10 + LineStep * float(i), float(text.Width),
                        float(text.Height), 0xFFFFFFFF);
  }
}
