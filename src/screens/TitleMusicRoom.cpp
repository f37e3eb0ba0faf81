// The title's music room: seven pieces in two columns, each played with its credit text in a
// panel that slides in the first time the room is shown.
#include <string>
#include <vector>

#include "backgrounds/Back.h"
#include "core/ObjectMath.h"
#include "core/TextEncoding.h"
#include "lang/TextLines.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "screens/MusicCatalog.h"
#include "screens/Title.h"

namespace {

constexpr int TextPanel = 20;       // ElseTextures number
constexpr int FirstPieceItem = 70;  // 70–76: pieces 1–7
constexpr int CreditLineCount = 3;
constexpr int MusicRoomPieces = 7;      // cursor 0–6 plays piece cursor + 1
constexpr int MusicRoomPositions = 10;  // 7–9 light nothing and play nothing
constexpr int MusicRoomColumnStep = 3;  // left and right jump between the two columns

struct Point {
  int x, y;
};
constexpr Point MusicRoomItems[MusicRoomPieces] = {{50, 100},  {50, 150},  {50, 200}, {50, 250},
                                                   {350, 100}, {350, 150}, {350, 200}};

// Right and left move by three, wrapping the way the music room always has: 10, 11, 12 come back
// to 0, 1, 2 and −3, −2, −1 go to 6, 7, 8 (not 7, 8, 9).
int MusicRoomColumnMove(int cursor, int step) {
  const int c = cursor + step * MusicRoomColumnStep;
  if (c >= MusicRoomPositions) return c - MusicRoomPositions;
  if (c < 0) return c + MusicRoomPositions - 1;
  return c;
}

class MusicRoomScreen final : public TitlePage {
 public:
  using TitlePage::TitlePage;

  // The music channel is stopped and its stream released on the way in.
  void Enter() override { title_.ReleaseMusic(); }

  void Update(int alpha) override {
    TTitle& t = title_;
    const TInputKit& input = t.Parts().Input;
    DrawBackground(alpha);
    if (!t.PendingCredit.empty()) SetUpCredit();

    // OK sets no cooldown of its own: choosing a piece gets one from the credit set-up in the next
    // frame; positions 7–9 replay the confirmation sound every frame OK is held.
    if (t.KeysOpen() && t.OkHeld()) {
      if (t.Cursor < MusicRoomPieces) {
        t.PendingCredit = Utf8ToShiftJis(MusicCatalog[t.Cursor].credit);
        t.ReleaseMusic();
        t.PlayMusic(t.Cursor + 1);
      }
      t.ConfirmSound();
    }
    if (t.KeysOpen() && t.CancelHeld()) {
      t.Cursor = 0;
      t.GoTo(TTitle::SubMenu);
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
      t.ReleaseMusic();
      t.PlayMusic(TTitle::TitleMusic);
    }
    if (t.KeysOpen() && (input.Direction().x != 0 || input.Direction().y != 0)) {
      const Direction2 d = input.Direction();
      int c = t.Cursor;
      if (d.y != 0) c = TTitle::Wrap(c + d.y, MusicRoomPositions);
      if (d.x != 0) c = MusicRoomColumnMove(c, d.x);
      t.Cursor = uint8_t(c);
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    for (int i = 0; i < MusicRoomPieces; ++i)
      t.DrawItem(FirstPieceItem + i, MusicRoomItems[i].x, MusicRoomItems[i].y, t.Cursor == i);
    DrawTextPanel();
  }

 private:
  void SetUpCredit() {
    TTitle& t = title_;
    // A translated credit is broken between words; the Japanese one as the game always cut it.
    const TTranslation& translation = t.Writer->Translation();
    const std::string english = translation.Game(ShiftJisToUtf8(t.PendingCredit));
    const std::vector<std::string> lines =
        translation.English() && english != ShiftJisToUtf8(t.PendingCredit)
            ? WrapWords(Utf8ToShiftJis(english), EnglishLineBytes, CreditLineCount)
            : SplitCreditText(t.PendingCredit);
    std::unique_ptr<TKitTexture>* slots[CreditLineCount] = {&t.CreditLine1, &t.CreditLine2, &t.CreditLine3};
    // The old lines may still be queued for a render that fast-forward put off.
    TSXScene* scene = t.Parts().Background.Scene.get();
    for (size_t i = 0; i < CreditLineCount; ++i)
      ReplacePicture(scene, *slots[i], i < lines.size() ? t.Writer->MakeTextTexture(lines[i]) : nullptr);
    t.Cooldown = TTitle::CreditCooldown;
    t.PendingCredit.clear();
  }

  void DrawTextPanel() {
    TTitle& t = title_;
    t.PanelFrames += 1;
    int x = 30;
    int alpha = 255;
    if (t.PanelFrames > 0 && t.PanelFrames < TTitle::PanelSlideFrames) {
      x = 90 - 3 * t.PanelFrames;
      alpha = RoundToInt32(double(t.PanelFrames * 255) / TTitle::PanelSlideFrames);
    }
    t.DrawPicture(t.Else(TextPanel), x, 340, (uint32_t(alpha) << 24) | 0xFFFFFF, BlendAlpha);
    if (t.PanelFrames <= TTitle::PanelSlideFrames) return;
    t.DrawPicture(t.CreditLine1.get(), 50, 360, TTitle::SelectedColour, BlendAlpha);
    t.DrawPicture(t.CreditLine2.get(), 50, 380, TTitle::SelectedColour, BlendAlpha);
    t.DrawPicture(t.CreditLine3.get(), 50, 400, TTitle::SelectedColour, BlendAlpha);
  }
};

}  // namespace

std::vector<std::string> SplitCreditText(const std::string& shiftJis) {
  return CutMarkedLines(shiftJis, CreditLineCount);
}

std::unique_ptr<TitlePage> MakeMusicRoomScreen(TTitle& title) {
  return std::make_unique<MusicRoomScreen>(title);
}
