/*
 * Draws menu pictures and lines of text by queueing them as screen quads on the background's
 * scene. Text is translated, converted to Shift-JIS and rendered to a picture by the writer; fixed
 * lines are kept in a map, while a changing line has a single picture that is replaced. Pictures,
 * fixed or made from text, all go through DrawScreenPicture, which skips a missing one, so callers
 * need not check.
 */
#include "screens/MenuCanvas.h"

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "core/TextEncoding.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"

MenuCanvas::MenuCanvas(TGraphicsDevice& device, TTextureList& textures, TBackGround& background)
    : textures_(textures), background_(background) {
  writer_ = std::make_unique<TSXTextWriter>(&device, 16);
  writer_->SetFontHeight(TextHeight);
}

// Defined here because the header only declares the writer and picture types, and unique_ptr needs
// them complete to delete them.
MenuCanvas::~MenuCanvas() = default;

void MenuCanvas::Background(int number, int alpha) {
  // Alpha goes in the top byte over white: 128 gives 0x80FFFFFF. It must stay within 0–255, as
  // higher bits are shifted out.
  draw(textures_.Get(TextureKind::Back, number), 0, 0, (uint32_t(alpha) << 24) | 0xFFFFFF, BlendAlpha);
}

void MenuCanvas::Item(int number, int x, int y, bool selected) {
  draw(textures_.Get(TextureKind::Else, number), x, y, selected ? SelectedColour : UnselectedColour,
       BlendAdd);
}

void MenuCanvas::Text(const std::string& utf8, int x, int y, bool selected, bool alignRight) {
  TKitTexture* line = lineOf(utf8);
  if (!line) return;
  draw(line, alignRight ? x - line->Width : x, y, selected ? SelectedColour : UnselectedColour, BlendAlpha);
}

void MenuCanvas::ChangingText(const std::string& utf8, int x, int y, bool selected) {
  // The language is part of the comparison, so switching it remakes the picture even if the words
  // stay the same. There is one picture for the whole canvas, so two different changing lines in a
  // frame would remake it at each call.
  const std::string shown = std::string(LanguageCode(writer_->Translation().Current())) + ":" + Tr(utf8);
  if (shown != changingText_) {
    // The old picture may still be queued: the scene keeps it until it has been drawn.
    ReplacePicture(background_.Scene.get(), changingLine_,
                   writer_->MakeTextTexture(Utf8ToShiftJis(Tr(utf8))));
    changingText_ = shown;
  }
  draw(changingLine_.get(), x, y, selected ? SelectedColour : UnselectedColour, BlendAlpha);
}

int MenuCanvas::TextWidth(const std::string& utf8) {
  // Measuring makes and keeps the picture, which a later Text call then reuses.
  const TKitTexture* line = lineOf(utf8);
  return line ? line->Width : 0;
}

std::string MenuCanvas::Tr(const std::string& utf8) const {
  return writer_->Translation().Game(utf8);
}

bool MenuCanvas::English() const {
  return writer_->Translation().English();
}

TKitTexture* MenuCanvas::lineOf(const std::string& utf8) {
  if (utf8.empty()) return nullptr;
  // Kept by the language and the text shown (each language draws with its own face), so a line
  // of either language is made once.
  const std::string shown = Tr(utf8);
  const std::string key = std::string(LanguageCode(writer_->Translation().Current())) + ":" + shown;
  auto found = lines_.find(key);
  if (found == lines_.end())
    found = lines_.emplace(key, writer_->MakeTextTexture(Utf8ToShiftJis(shown))).first;
  // The map keeps ownership. A null result is kept too, so a line that could not be made is not
  // tried again.
  return found->second.get();
}

void MenuCanvas::draw(TKitTexture* picture, int x, int y, uint32_t colour, int blend) {
  DrawScreenPicture(background_.Scene.get(), picture, x, y, colour, blend);
}

void DrawScreenPicture(TSXScene* scene, TKitTexture* picture, int x, int y, uint32_t colour, int blend) {
  if (!picture || picture->Empty() || !scene) return;
  const float w = float(picture->Width), h = float(picture->Height);
  // The picture may fill only part of its texture, so the far corners use MaxU and MaxV instead of
  // 1.
  const float u = picture->MaxU, v = picture->MaxV;
  scene->PushQuad(float(x), float(y),
                  {QuadVertex{0, 0, colour, 0, 0}, QuadVertex{w, 0, colour, u, 0},
                   QuadVertex{0, h, colour, 0, v}, QuadVertex{w, h, colour, u, v}},
                  0, /*screenSpace=*/true, /*bilinear=*/false, blend, picture);
}

void PlayMenuSound(TSoundKit& sound, bool confirm) {
  TSoundChannel& channel = sound.Channels[confirm ? 11 : 10];
  channel.Stop();
  channel.Play();
}
