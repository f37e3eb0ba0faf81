// The title's replay screens: the offer to save the game just played (a name of up to eight
// characters chosen from a grid of letters, or none and the date stands for it) and the list of
// saved replays, from which one is watched in the game.
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "core/TextEncoding.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "screens/ReplayScreen.h"
#include "screens/Title.h"

namespace {

constexpr int ListHeading = 101;  // "リプレイ" over the list
constexpr int SaveHeading = 102;  // the question of the save screen
constexpr int ListHint = 103;     // the keys of the list
constexpr int EmptyList = 104;    // "no replays saved yet"
constexpr int FirstAction = 105;  // 105 消す, 106 決定, 107 保存しない
constexpr int NameLabel = 108;    // "名前"
constexpr int RowTop = 120, RowStep = 28;
// Where each column starts; the score ends at ScoreRight. The name, the one cell a player
// writes, is cut to its column's width (eight capitals fit), so it never covers the next one.
constexpr int ColumnX[ReplayScreens::Columns] = {20, 215, 330, 412, 0};
constexpr int ScoreRight = 620;
constexpr int NameColumn = 1;
constexpr int NameWidth = ColumnX[NameColumn + 1] - ColumnX[NameColumn] - 4;
constexpr std::size_t MostCellCharacters = 64;  // more never fits a column
constexpr int LetterX = 120, LetterY = 220, LetterStep = 40;
constexpr int ActionY = LetterY + ReplayScreens::LetterRows * LetterStep + 10;
constexpr int ActionX[ReplayScreens::ActionCount] = {120, 260, 400};

int WrapInto(int value, int count) {
  return ((value % count) + count) % count;
}

const char* TypeText(int32_t type) {
  static const char* const names[] = {"", "Stage1", "Stage2", "Stage3", "Stage4", "Extra"};
  return type >= 1 && type <= 5 ? names[type] : "?";
}

const char* DifficultyText(int32_t d) {
  static const char* const names[] = {"Easy", "Normal", "Hard", "Lunatic"};
  return d >= 0 && d <= 3 ? names[d] : "?";
}

// "What failed: why", the first part in the chosen language (the reasons are the files' own).
std::string MessageLine(const TTitle& t, const std::string& what, const std::string& why) {
  const TTranslation& translation = t.Writer->Translation();
  return translation.Game(what) + (translation.English() ? ": " : "：") + why;
}

// The cells of one row of the list: date, name (none: the date says it), difficulty, the stage
// it started at and, when it went on, the stage it reached, score.
std::array<std::string, ReplayScreens::Columns> RowCells(const ReplayListing& l) {
  std::string stages = TypeText(l.GameType);
  if (l.StageReached != l.GameType) stages += std::string("→") + TypeText(l.StageReached);
  // A card practice names its card: stage 2's third card is "2 C3".
  if (l.PracticedCard > 0) stages += " C" + std::to_string(l.PracticedCard);
  return {l.Date, l.Name == l.Date ? std::string() : l.Name, DifficultyText(l.Difficulty), stages,
          std::to_string(l.Score)};
}

// The UTF-8 text's characters, each as its bytes; a control character (a line break, a tab)
// becomes a space, so a name is always one line. At most `most` characters are taken.
std::vector<std::string> CellCharacters(const std::string& text, std::size_t most) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size() && out.size() < most;) {
    std::size_t length = 1;
    while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
      ++length;
    const auto lead = static_cast<unsigned char>(text[i]);
    out.push_back(lead < 0x20 || lead == 0x7F ? std::string(" ") : text.substr(i, length));
    i += length;
  }
  return out;
}

std::string Joined(const std::vector<std::string>& characters, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += characters[i];
  return text;
}

// The picture of a name: on one line, with as many of its characters as fit `width`.
std::unique_ptr<TKitTexture> NamePicture(TSXTextWriter& writer, const std::string& text, int width) {
  const std::vector<std::string> characters = CellCharacters(text, MostCellCharacters);
  auto make = [&](std::size_t count) {
    return writer.MakeTextTexture(Utf8ToShiftJis(Joined(characters, count)));
  };
  std::unique_ptr<TKitTexture> whole = make(characters.size());
  if (!whole || int(whole->Width) <= width) return whole;
  // The longest start of the text that fits: fewer characters are never wider.
  std::size_t fits = 0, tooWide = characters.size();
  std::unique_ptr<TKitTexture> best;
  while (tooWide - fits > 1) {
    const std::size_t middle = (fits + tooWide) / 2;
    std::unique_ptr<TKitTexture> tried = make(middle);
    if (!tried || int(tried->Width) <= width) {
      fits = middle;
      best = std::move(tried);
    } else {
      tooWide = middle;
    }
  }
  return best;
}

}  // namespace

int TTitle::ChosenReplay() const {
  return replays_ ? replays_->Chosen : 0;
}

void TTitle::ShowReplays() {
  Screen = ReplayList;
  Cooldown = KeyCooldown;  // the key that ended a watched replay does nothing here
  HeldKeyGuard = true;     // nor does one still held from it
  ReplayScreens& s = ReplayState();
  s.Stale = true;
  // A watched replay that stopped agreeing says where.
  s.MessageText = parts_.Replays ? parts_.Replays->WatchMessage(Writer->Translation()) : std::string();
  ReplacePicture(parts_.Background.Scene.get(), s.Message,
                 s.MessageText.empty() ? nullptr : Writer->MakeTextTexture(Utf8ToShiftJis(s.MessageText)));
}

namespace {

// The text pictures of the visible rows, from the entry in the top row on.
void ShowReplayRows(TTitle& t) {
  ReplayScreens& s = t.ReplayState();
  TSXScene* scene = t.Parts().Background.Scene.get();
  s.Rows.resize(ReplayScreens::VisibleRows);
  for (int i = 0; i < ReplayScreens::VisibleRows; ++i) {
    const int entry = s.First + i;
    const bool shown = entry < int(s.Entries.size());
    const auto cells =
        shown ? RowCells(s.Entries[size_t(entry)]) : std::array<std::string, ReplayScreens::Columns>{};
    for (int k = 0; k < ReplayScreens::Columns; ++k)
      ReplacePicture(scene, s.Rows[size_t(i)][size_t(k)],
                     cells[size_t(k)].empty() ? nullptr
                     : k == NameColumn        ? NamePicture(*t.Writer, cells[size_t(k)], NameWidth)
                                              : t.Writer->MakeTextTexture(Utf8ToShiftJis(cells[size_t(k)])));
  }
}

class ReplayListScreen final : public TitlePage {
 public:
  using TitlePage::TitlePage;

  void Enter() override { title_.ShowReplays(); }
  void Update(int alpha) override;
};

void ReplayListScreen::Update(int alpha) {
  TTitle& t = title_;
  DrawBackground(alpha);
  if (!t.HasReplayState()) t.ShowReplays();
  ReplayScreens& s = t.ReplayState();
  if (s.Stale && t.Parts().Replays) {
    s.Entries = t.Parts().Replays->List();
    s.First = 0;
    s.Chosen = 0;
    s.Stale = false;
    ShowReplayRows(t);
  }
  const int count = int(s.Entries.size());
  if (t.KeysOpen() && t.OkHeld() && count > 0 && t.Parts().Replays) {
    std::string message;
    if (t.Parts().Replays->Watch(s.Entries[size_t(s.Chosen)].File, message)) {
      t.CrossFade = 0;
      t.ConfirmSound();
      return;
    }
    s.MessageText = MessageLine(t, "再生できません", message);
    ReplacePicture(t.Parts().Background.Scene.get(), s.Message,
                   t.Writer->MakeTextTexture(Utf8ToShiftJis(s.MessageText)));
    t.CancelSound();
    t.Cooldown = TTitle::KeyCooldown;
  }
  if (t.KeysOpen() && t.CancelHeld()) {
    t.GoTo(TTitle::SubMenu);
    t.Cursor = TTitle::ReplayListPosition;
    t.CancelSound();
    t.Cooldown = TTitle::KeyCooldown;
    return;
  }
  if (t.KeysOpen() && t.Parts().Input.Direction().y != 0 && count > 0) {
    // The chosen entry, any of the list; the rows scroll to keep it in view.
    s.Chosen = WrapInto(s.Chosen + t.Parts().Input.Direction().y, count);
    const int first = std::clamp(s.First, s.Chosen - ReplayScreens::VisibleRows + 1, s.Chosen);
    if (first != s.First) {
      s.First = first;
      ShowReplayRows(t);
    }
    t.CancelSound();
    t.Cooldown = TTitle::KeyCooldown;
  }
  t.DrawItem(ListHeading, 40, 40, true);
  t.DrawItem(ListHint, 40, 430, false);
  if (count == 0) t.DrawItem(EmptyList, 120, 200, false);
  for (int i = 0; i < int(s.Rows.size()); ++i) {
    const uint32_t colour = s.First + i == s.Chosen ? TTitle::SelectedColour : TTitle::UnselectedColour;
    for (int k = 0; k < ReplayScreens::Columns; ++k) {
      TKitTexture* cell = s.Rows[size_t(i)][size_t(k)].get();
      const int x = k == ReplayScreens::Columns - 1 && cell ? ScoreRight - int(cell->Width) : ColumnX[k];
      t.DrawPicture(cell, x, RowTop + RowStep * i, colour, BlendAlpha);
    }
  }
  if (s.Message) t.DrawPicture(s.Message.get(), 40, 400, 0xFFFFC0C0, BlendAlpha);
}

class ReplaySaveScreen final : public TitlePage {
 public:
  using TitlePage::TitlePage;

  void Update(int alpha) override;
};

void ReplaySaveScreen::Update(int alpha) {
  TTitle& t = title_;
  DrawBackground(alpha);
  ReplayScreens& s = t.ReplayState();
  TSXScene* scene = t.Parts().Background.Scene.get();
  if (s.LetterPictures.empty()) {
    for (const char* c = ReplayScreens::Letters; *c; ++c)
      s.LetterPictures.push_back(
          t.Writer->MakeTextTexture(*c == ' ' ? Utf8ToShiftJis("□") : std::string(1, *c)));
  }
  auto leave = [&] {
    s.Name.clear();
    s.Column = s.Row = 0;
    s.MessageText.clear();
    ReplacePicture(scene, s.Message, nullptr);
    t.GoTo(TTitle::MainMenu);
  };
  const bool onActions = s.Row == ReplayScreens::LetterRows;
  if (t.KeysOpen() && t.OkHeld()) {
    if (!onActions) {
      if (s.Name.size() < ReplayScreens::NameLetters)
        s.Name += ReplayScreens::Letters[s.Row * ReplayScreens::LetterColumns + s.Column];
    } else if (s.Column == ReplayScreens::Erase) {
      if (!s.Name.empty()) s.Name.pop_back();
    } else if (s.Column == ReplayScreens::Done && t.Parts().Replays) {
      // Spaces at the ends say nothing: a name of spaces is no name, and the date stands for it.
      const auto first = s.Name.find_first_not_of(' ');
      const std::string name = first == std::string::npos
                                   ? std::string()
                                   : s.Name.substr(first, s.Name.find_last_not_of(' ') - first + 1);
      std::string message;
      if (t.Parts().Replays->SaveUnsaved(name, message)) {
        leave();
      } else {
        s.MessageText = MessageLine(t, "保存できません", message);
        ReplacePicture(scene, s.Message, t.Writer->MakeTextTexture(Utf8ToShiftJis(s.MessageText)));
      }
    } else if (t.Parts().Replays) {
      t.Parts().Replays->DropUnsaved();
      leave();
    }
    t.ConfirmSound();
    t.Cooldown = TTitle::KeyCooldown;
  }
  if (t.KeysOpen() && t.CancelHeld()) {
    // Cancel takes back the last letter.
    if (!s.Name.empty()) s.Name.pop_back();
    t.CancelSound();
    t.Cooldown = TTitle::KeyCooldown;
  }
  const Direction2 d = t.Parts().Input.Direction();
  if (t.KeysOpen() && (d.x != 0 || d.y != 0)) {
    s.Row = WrapInto(s.Row + d.y, ReplayScreens::LetterRows + 1);
    const int columns =
        s.Row == ReplayScreens::LetterRows ? int(ReplayScreens::ActionCount) : ReplayScreens::LetterColumns;
    s.Column = WrapInto(std::min(s.Column, columns - 1) + d.x, columns);
    t.CancelSound();
    t.Cooldown = TTitle::KeyCooldown;
  }
  if (s.NameShown != s.Name || !s.NameLine) {
    std::string line = s.Name;
    line.resize(ReplayScreens::NameLetters, '_');
    ReplacePicture(scene, s.NameLine, t.Writer->MakeTextTexture(line));
    s.NameShown = s.Name;
  }
  t.DrawItem(SaveHeading, 40, 40, true);
  t.DrawItem(NameLabel, 120, 150, true);
  t.DrawPicture(s.NameLine.get(), 220, 150, TTitle::SelectedColour, BlendAlpha);
  for (int i = 0; i < int(s.LetterPictures.size()); ++i) {
    const int row = i / ReplayScreens::LetterColumns, column = i % ReplayScreens::LetterColumns;
    const bool lit = row == s.Row && column == s.Column;
    t.DrawPicture(s.LetterPictures[size_t(i)].get(), LetterX + LetterStep * column,
                  LetterY + LetterStep * row, lit ? TTitle::SelectedColour : TTitle::UnselectedColour,
                  BlendAlpha);
  }
  for (int a = 0; a < ReplayScreens::ActionCount; ++a)
    t.DrawItem(FirstAction + a, ActionX[a], ActionY, s.Row == ReplayScreens::LetterRows && s.Column == a);
  if (s.Message) t.DrawPicture(s.Message.get(), 40, 430, 0xFFFFC0C0, BlendAlpha);
}

}  // namespace

std::unique_ptr<TitlePage> MakeReplayListScreen(TTitle& title) {
  return std::make_unique<ReplayListScreen>(title);
}

std::unique_ptr<TitlePage> MakeReplaySaveScreen(TTitle& title) {
  return std::make_unique<ReplaySaveScreen>(title);
}
