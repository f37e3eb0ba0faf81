// The practice screens' keys and pictures, and the seek's progress picture.
#include "screens/PracticeScreen.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "lang/SpellCards.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "screens/GameFlow.h"

namespace {

// ElseTextures numbers of the practice pictures.
constexpr int StagePracticeTitle = 115;                // also the sub-menu's item
constexpr int CardPracticeTitle = 116;                 // also the sub-menu's item
// Indexed by menu row in DrawMenu, which covers the rows before SectionRow; the order must match
// the row constants.
constexpr int RowLabels[] = {117, 118, 119, 120, 28};  // ステージ 残機 ボム パワー 難易度
constexpr int DotPicture = 121;
constexpr int ExtraTag = 122;  // EX, the extra stage in the stage row and the card list
constexpr int CapturesCaption = 123, AttemptsCaption = 129;  // 取得, 挑戦 over the list's columns
constexpr int SeekFrame = 125;
constexpr int SeekFill = 126;
constexpr int MenuHint = 127;
constexpr int ListHint = 128;
constexpr int StartItem = 35;  // はじめる
constexpr int SectionLabel = 143, WholeStage = 144, WaveTag = 145, MidBossTag = 146, BossTag = 147;
constexpr int TrainerLabel = 149;
// One label for each trainer row, in row order; the last is the way back, which has no value
// beside it.
constexpr int TrainerLabels[] = {150, 151, 152, 153, 154, 155, 156, 157, 161};  // 無敵 … もどる
constexpr int OnItem = 158, OffItem = 159, PercentItem = 160, TrainerHint = 164;
constexpr int DifficultyItems[RankCount] = {23, 24, 26, 27};

constexpr int MenuBackground = 20;  // BackTextures: the sub-menu's
constexpr int ConfirmChannel = 11;
constexpr int CancelChannel = 10;
constexpr uint8_t KeyCooldown = 15;
constexpr uint32_t SelectedColour = 0xFFFFFFFF;
constexpr uint32_t UnselectedColour = 0xFF777777;

// Layout of the menu: rows 45 pixels apart, labels then values.
constexpr int MenuTop = 100, MenuStep = 39, LabelX = 120, ValueX = 330;
constexpr int TrainerTop = 100, TrainerStep = 34, TrainerValueX = 380;
// Layout of the list: a tag, the name, captures and attempts.
constexpr int ListTop = 100, ListStep = 30, TagX = 40, NameX = 90, CapturesX = 460, AttemptsX = 530;
constexpr int DigitWidth = 20;
// Works out at 460 - 90 - 12 = 358 pixels, the limit given to the text writer for a card's name.
constexpr int CardNameRoom = CapturesX - NameX - 12;  // a name ends clear of the captures' column
constexpr int DotWidth = 10;
constexpr float ListDigitScale = 0.7f;  // the list's figures, to fit its rows

constexpr const char* UnmetName = "？？？";

// Both ends belong to the range, unlike a plain modulo. Wrap(0, 1, 5) has a count of 5: -1 becomes
// 4, and adding the low end gives 5, so a step below the first value lands on the last. High must
// not be below low.
int Wrap(int value, int low, int high) {
  const int count = high - low + 1;
  return low + (((value - low) % count) + count) % count;
}

// A picture at (x, y), width × height pixels (its own size where negative).
void PushPicture(TSXScene* scene, TKitTexture* texture, int x, int y, float width, float height,
                 uint32_t colour, int blend) {
  // A missing or empty picture, or no scene, draws nothing, so callers can pass on what the
  // texture list returned without testing it.
  if (!texture || texture->Empty() || !scene) return;
  const float w = width < 0 ? float(texture->Width) : width, h = height < 0 ? float(texture->Height) : height;
  const float u = texture->MaxU, v = texture->MaxV;
  // Filtering is switched on only when the size on screen differs from the texture's own; unscaled
  // pictures keep point sampling and stay sharp.
  const bool scaled = w != float(texture->Width) || h != float(texture->Height);
  scene->PushQuad(float(x), float(y),
                  {QuadVertex{0, 0, colour, 0, 0}, QuadVertex{w, 0, colour, u, 0},
                   QuadVertex{0, h, colour, 0, v}, QuadVertex{w, h, colour, u, v}},
                  0, /*screenSpace=*/true, /*bilinear=*/scaled, blend, texture);
}

}  // namespace

TPracticeScreen::TPracticeScreen(const TitleParts& parts, std::filesystem::path scriptRoot)
    : parts_(parts), scriptRoot_(std::move(scriptRoot)) {
  writer_ = std::make_unique<TSXTextWriter>(&parts.Device, 16);
  writer_->SetFontHeight(20);
}

TPracticeScreen::~TPracticeScreen() = default;

// Goes through the stages in ascending order, so the cards of one stage lie together in the list.
// UpdateCardList relies on this when it jumps to a stage's first card. Card numbers count from 1
// within their stage, as the records and StartCard use them.
std::vector<PracticeCardEntry> TPracticeScreen::ListCards(const std::filesystem::path& scriptRoot) {
  std::vector<PracticeCardEntry> cards;
  for (int stage = 1; stage <= PracticeChoice::StageCount; ++stage) {
    const std::vector<std::string> names = ListSpellCardNames(stage, scriptRoot);
    for (size_t k = 0; k < names.size(); ++k) cards.push_back({stage, int(k + 1), names[k]});
  }
  return cards;
}

// Only marks the list as stale. The entries and their name pictures stay valid until the next
// UpdateCardList loads them again, so this may be called while a reference into cards_ is still in
// use.
void TPracticeScreen::ForgetCards() {
  cardsLoaded_ = false;
}

// Fills cards_ and cardNames_ side by side: the same index must mean the same card in both, since
// DrawCards reads them together.
void TPracticeScreen::LoadCards() {
  cards_ = ListCards(scriptRoot_);
  TSXScene* scene = parts_.Background.Scene.get();
  for (auto& old : cardNames_) ReplacePicture(scene, old, nullptr);  // may still be queued
  cardNames_.clear();
  for (const PracticeCardEntry& card : cards_) {
    // A card without a record counts as not met, so its real name stays hidden behind the
    // placeholder until it has been met.
    const TCardRecord* record = parts_.Settings.Practice.Card(card.Stage, card.Card);
    const bool met = record && record->Met;
    cardNames_.push_back(met ? writer_->MakeStageTextTexture(card.Name, CardNameRoom)
                             : writer_->MakeGameTextTexture(UnmetName));
  }
  // The cursor survives a reload, but the new list may be shorter. The empty case is kept apart
  // because std::clamp with an upper bound of -1 below its lower bound of 0 is undefined.
  CardCursor = cards_.empty() ? 0 : std::clamp(CardCursor, 0, int(cards_.size()) - 1);
  cardsLoaded_ = true;
}

// ---- Stage practice

TPracticeScreen::Outcome TPracticeScreen::UpdateStageMenu(int alpha, bool keysOpen, uint8_t& cooldown) {
  Outcome outcome = Outcome::Stay;
  const Direction2 d = parts_.Input.Direction();
  // Tested before the general shot branch, because shot on every other row, not only on the start
  // row, begins the stage.
  if (keysOpen && parts_.Input.ButtonDown(Button::Shot) && MenuRow == TrainerRow) {
    ConfirmSound();
    cooldown = KeyCooldown;
    TrainerRowAt = InvincibleRow;
    outcome = Outcome::Trainer;
  } else if (keysOpen && parts_.Input.ButtonDown(Button::Shot)) {
    ConfirmSound();
    cooldown = KeyCooldown;
    StartStage();
    outcome = Outcome::Started;
  } else if (keysOpen && parts_.Input.ButtonDown(Button::Bomb)) {
    CancelSound();
    cooldown = KeyCooldown;
    outcome = Outcome::Back;
  } else if (keysOpen && (d.x != 0 || d.y != 0)) {
    // The row moves first, so on a diagonal press the value changed below is that of the newly
    // selected row.
    if (d.y != 0) MenuRow = Wrap(MenuRow + d.y, 0, RowCount - 1);
    if (d.x != 0) ChangeValue(d.x);
    CancelSound();
    cooldown = KeyCooldown;
  }
  // The menu is drawn after the keys, so it shows this frame's change at once, and it is drawn
  // whatever the outcome.
  DrawMenu(alpha);
  return outcome;
}

TPracticeScreen::Outcome TPracticeScreen::UpdateTrainerPage(int alpha, bool keysOpen, uint8_t& cooldown) {
  Outcome outcome = Outcome::Stay;
  const Direction2 d = parts_.Input.Direction();
  const bool shot = parts_.Input.ButtonDown(Button::Shot);
  // Shot goes back only from the last row; on the others it falls through to the next branch and
  // changes the value.
  if (keysOpen && (parts_.Input.ButtonDown(Button::Bomb) || (shot && TrainerRowAt == TrainerBackRow))) {
    CancelSound();
    cooldown = KeyCooldown;
    outcome = Outcome::Back;
  } else if (keysOpen && (shot || d.x != 0 || d.y != 0)) {
    if (d.y != 0) TrainerRowAt = Wrap(TrainerRowAt + d.y, 0, TrainerRowCount - 1);
    // Shot counts as a step to the right unless left or right is pressed too, in which case that
    // direction decides. The row has already moved if up or down came in the same frame.
    if (d.x != 0 || shot) ChangeTrainer(d.x != 0 ? d.x : 1);
    (shot ? ConfirmSound() : CancelSound());
    cooldown = KeyCooldown;
  }
  DrawTrainer(alpha);
  return outcome;
}

void TPracticeScreen::ChangeTrainer(int step) {
  TrainerOptions& t = Choice.Trainer;
  // Pointers in trainer row order. The null entry holds the place of SpeedRow, which is no switch;
  // DrawTrainer has a table in the same order, and the two must change together. The back row lies
  // past the end and is left alone by the size test below.
  bool* flags[] = {&t.Invincible, &t.InfiniteLives, &t.InfiniteBombs, &t.PowerLocked,
                   nullptr,       &t.HitCircles,    &t.KeysShown,     &t.HitLog};
  if (TrainerRowAt == SpeedRow) {
    const int count = int(std::size(TrainerOptions::Speeds));
    // Looks up the current speed's position so that the step goes through the listed speeds in
    // order, from the last round to the first. A speed not in the list leaves the position at
    // count, and Wrap still brings the result to a valid index.
    int at = 0;
    while (at < count && TrainerOptions::Speeds[at] != t.Speed) ++at;
    t.Speed = TrainerOptions::Speeds[Wrap(at + step, 0, count - 1)];
  } else if (TrainerRowAt < int(std::size(flags)) && flags[TrainerRowAt]) {
    *flags[TrainerRowAt] = !*flags[TrainerRowAt];
  }
}

// Keeps the sections of one stage and lists them again only when Choice.Stage has changed, since
// menu drawing asks for them every frame. The returned reference shows the new stage's sections
// after such a reload, so no element of it should be held across a change of stage.
const std::vector<StageSection>& TPracticeScreen::Sections() {
  if (sectionsStage_ != Choice.Stage) {
    sections_ = ListStageSections(Choice.Stage, scriptRoot_);
    sectionsStage_ = Choice.Stage;
  }
  return sections_;
}

void TPracticeScreen::ChangeValue(int step) {
  PracticeChoice& c = Choice;
  switch (MenuRow) {
    case StageRow:
      c.Stage = Wrap(c.Stage + step, 1, PracticeChoice::StageCount);
      c.Section = 0;  // another stage has its own sections
      break;
    case SectionRow:
      // Zero is the whole stage and n is element n - 1 of the list, so a stage with six sections
      // offers seven choices, 0 to 6. A stage without sections stays at 0.
      c.Section = Wrap(c.Section + step, 0, int(Sections().size()));
      break;
    case LivesRow:
      c.Lives = Wrap(c.Lives + step, PracticeChoice::MinLives, PracticeChoice::MaxLives);
      break;
    case BombsRow:
      c.Bombs = Wrap(c.Bombs + step, 0, PracticeChoice::MaxBombs);
      break;
    case PowerRow:
      c.PowerStep = Wrap(c.PowerStep + step, 0, PracticeChoice::PowerSteps - 1);
      break;
    case DifficultyRow:
      c.Difficulty = Wrap(c.Difficulty + step, 0, RankCount - 1);
      break;
    // The trainer and start rows have nothing to step, so left and right leave them as they are.
    default:
      break;
  }
}

void TPracticeScreen::StartStage() {
  Start(Choice.Stage, PracticeStage, 0);
}

// Shared by both practices. The game type is the stage number in either case, and the card is 0
// for stage practice. Lives, bombs, power, difficulty and trainer options come from the stage
// menu's choice, so they apply to a card started from the list as well.
void TPracticeScreen::Start(int32_t gameType, int32_t practice, int32_t card) {
  SessionStart start;
  start.GameType = gameType;
  start.Lives = Choice.Lives;
  start.Bombs = Choice.Bombs;
  start.Power = Choice.Power();
  start.Difficulty = Choice.Difficulty;
  start.Practice = practice;
  start.Card = card;
  start.Trainer = Choice.Trainer;
  // A section counts only in stage practice; a card started while one is still chosen in the other
  // menu must not seek to it. Outside the valid range the session keeps its default section and
  // time and starts as a whole stage.
  if (practice == PracticeStage && Choice.Section > 0 && Choice.Section <= int(Sections().size())) {
    start.Section = Choice.Section;
    start.AtTime = SectionSeekTime(Sections()[size_t(Choice.Section - 1)]);
  }
  parts_.Flow.StartSession(start);
}

void TPracticeScreen::DrawMenu(int alpha) {
  // Alpha goes into the colour's top byte over white: 128 gives 0x80FFFFFF. Only the background
  // fades this way; the labels and values are drawn in their own opaque colours.
  DrawPicture(parts_.Textures.Get(TextureKind::Back, MenuBackground), 0, 0,
              (uint32_t(alpha) << 24) | 0xFFFFFF, BlendAlpha);
  DrawItem(StagePracticeTitle, 60, 40, true);
  // Covers the rows whose labels stand in RowLabels. The section, trainer and start rows follow
  // one by one because their values are drawn differently or not at all.
  for (int row = 0; row < SectionRow; ++row) {
    const int y = MenuTop + MenuStep * row;
    DrawItem(RowLabels[row], LabelX, y, MenuRow == row);
    DrawValue(row, ValueX, y, MenuRow == row);
  }
  const int sectionY = MenuTop + MenuStep * SectionRow;
  DrawItem(SectionLabel, LabelX, sectionY, MenuRow == SectionRow);
  DrawSection(ValueX, sectionY, MenuRow == SectionRow);
  const int trainerY = MenuTop + MenuStep * TrainerRow;
  DrawItem(TrainerLabel, LabelX, trainerY, MenuRow == TrainerRow);
  DrawOnOff(Choice.Trainer.Any(), ValueX, trainerY, MenuRow == TrainerRow);
  DrawItem(StartItem, LabelX, MenuTop + MenuStep * StartRow, MenuRow == StartRow);
  DrawItem(MenuHint, 60, 420, true);
}

void TPracticeScreen::DrawValue(int row, int x, int y, bool selected) {
  const PracticeChoice& c = Choice;
  switch (row) {
    case StageRow:
      // The highest stage number is the extra stage, shown by its tag instead of a digit.
      if (c.Stage == PracticeChoice::StageCount)
        DrawItem(ExtraTag, x, y, selected);
      else
        DrawDigits(c.Stage, x, y, selected);
      break;
    case LivesRow:
      DrawDigits(c.Lives, x, y, selected);
      break;
    case BombsRow:
      DrawDigits(c.Bombs, x, y, selected);
      break;
    case PowerRow: {
      // Rounded rather than cut, so that a product a hair under 23 still shows as 2.3 and not 2.2.
      // The whole part is 23 / 10 = 2 and the decimal 23 % 10 = 3; the dot stands one digit's
      // width along, so the whole part must be a single digit.
      const int tenths = int(std::lround(c.Power() * 10));
      DrawDigits(tenths / 10, x, y, selected);
      DrawItem(DotPicture, x + DigitWidth, y, selected);
      DrawDigits(tenths % 10, x + DigitWidth + DotWidth, y, selected);
      break;
    }
    case DifficultyRow:
      DrawItem(DifficultyItems[c.Difficulty], x - 10, y - 18, selected);
      break;
    default:
      break;
  }
}

void TPracticeScreen::DrawSection(int x, int y, bool selected) {
  const std::vector<StageSection>& sections = Sections();
  // The same range test as in Start, so what is shown here as the whole stage is also started as
  // the whole stage.
  if (Choice.Section <= 0 || Choice.Section > int(sections.size())) {
    DrawItem(WholeStage, x, y, selected);
    return;
  }
  const StageSection& s = sections[size_t(Choice.Section - 1)];
  switch (s.What) {
    case StageSection::Kind::Wave:
      DrawItem(WaveTag, x, y, selected);
      DrawDigits(s.Number, x + 70, y, selected);
      break;
    case StageSection::Kind::MidBoss:
      DrawItem(MidBossTag, x, y, selected);
      break;
    case StageSection::Kind::Boss:
      DrawItem(BossTag, x, y, selected);
      break;
  }
  // Its attempts and clears without a hit.
  if (const TSectionRecord* r = parts_.Settings.Practice.Section(Choice.Stage, Choice.Section)) {
    // Reached only when this section has a record; an untried one shows no figures at all, where
    // the card list shows zeros.
    DrawItem(CapturesCaption, x + 120, y - 14, selected);
    DrawDigits(r->Clears, x + 124, y + 8, selected, ListDigitScale);
    DrawItem(AttemptsCaption, x + 190, y - 14, selected);
    DrawDigits(r->Attempts, x + 194, y + 8, selected, ListDigitScale);
  }
}

void TPracticeScreen::DrawOnOff(bool on, int x, int y, bool selected) {
  DrawItem(on ? OnItem : OffItem, x, y, selected);
}

void TPracticeScreen::DrawTrainer(int alpha) {
  DrawPicture(parts_.Textures.Get(TextureKind::Back, MenuBackground), 0, 0,
              (uint32_t(alpha) << 24) | 0xFFFFFF, BlendAlpha);
  DrawItem(TrainerLabel, 60, 40, true);
  const TrainerOptions& t = Choice.Trainer;
  // Same order as the pointers in ChangeTrainer. The false in the middle only fills SpeedRow's
  // place and is not read, because that row is drawn by its own branch.
  const bool flags[] = {t.Invincible, t.InfiniteLives, t.InfiniteBombs, t.PowerLocked,
                        false,        t.HitCircles,    t.KeysShown,     t.HitLog};
  for (int row = 0; row < TrainerRowCount; ++row) {
    const int y = TrainerTop + TrainerStep * row;
    const bool selected = TrainerRowAt == row;
    DrawItem(TrainerLabels[row], LabelX, y, selected);
    if (row == SpeedRow) {
      DrawDigits(t.Speed, TrainerValueX, y + 6, selected, ListDigitScale);
      DrawItem(PercentItem, TrainerValueX + 50, y, selected);
    } else if (row < int(std::size(flags))) {
      // The back row has no entry in the table and so gets no value.
      DrawOnOff(flags[row], TrainerValueX, y, selected);
    }
  }
  DrawItem(TrainerHint, 60, 420, true);
}

// ---- Card practice

TPracticeScreen::Outcome TPracticeScreen::UpdateCardList(int alpha, bool keysOpen, uint8_t& cooldown) {
  // Loaded on first use and again after ForgetCards, so names and the met state follow the
  // records.
  if (!cardsLoaded_) LoadCards();
  Outcome outcome = Outcome::Stay;
  const Direction2 d = parts_.Input.Direction();
  const int count = int(cards_.size());
  // With an empty list shot and the directions do nothing, which keeps CardCursor from indexing
  // into it; cancel still works.
  if (keysOpen && parts_.Input.ButtonDown(Button::Shot) && count > 0) {
    ConfirmSound();
    cooldown = KeyCooldown;
    StartCard(cards_[size_t(CardCursor)]);
    // Comes after StartCard, which was handed a reference into cards_; clearing the flag leaves
    // that entry in place.
    ForgetCards();  // the card is met now, and its attempts have grown
    outcome = Outcome::Started;
  } else if (keysOpen && parts_.Input.ButtonDown(Button::Bomb)) {
    CancelSound();
    cooldown = KeyCooldown;
    outcome = Outcome::Back;
  } else if (keysOpen && count > 0 && (d.x != 0 || d.y != 0)) {
    if (d.y != 0) CardCursor = Wrap(CardCursor + d.y, 0, count - 1);
    if (d.x != 0) {
      // The first card of the next (or previous) stage that has cards.
      const int stage = cards_[size_t(CardCursor)].Stage;
      // Left and right search outward from the selected card's stage, passing over stages without
      // cards: from stage 2, with none in stage 3, a step right tries 3 and then 4.
      int target = Wrap(stage + d.x, 1, PracticeChoice::StageCount);
      // One try for each stage is enough to come round to the stage the search began from. If it
      // is the only one with cards, the cursor goes to its first card, and the loop always ends.
      for (int tries = 0; tries < PracticeChoice::StageCount; ++tries) {
        auto it = std::find_if(cards_.begin(), cards_.end(),
                               [&](const PracticeCardEntry& c) { return c.Stage == target; });
        if (it != cards_.end()) {
          CardCursor = int(it - cards_.begin());
          break;
        }
        target = Wrap(target + d.x, 1, PracticeChoice::StageCount);
      }
    }
    CancelSound();
    cooldown = KeyCooldown;
  }
  // Not drawn in the frame that starts a card, unlike the stage menu, which is drawn either way.
  if (outcome != Outcome::Started) DrawCards(alpha);
  return outcome;
}

void TPracticeScreen::StartCard(const PracticeCardEntry& card) {
  Start(card.Stage, PracticeCard, card.Card);
}

void TPracticeScreen::DrawCards(int alpha) {
  DrawPicture(parts_.Textures.Get(TextureKind::Back, MenuBackground), 0, 0,
              (uint32_t(alpha) << 24) | 0xFFFFFF, BlendAlpha);
  DrawItem(CardPracticeTitle, 60, 30, true);
  DrawItem(CapturesCaption, CapturesX - 8, 68, true);
  DrawItem(AttemptsCaption, AttemptsX - 8, 68, true);
  const int count = int(cards_.size());
  // Keeps the cursor near the middle of the window until an end of the list is reached. With ten
  // rows visible of 30 cards, cursor 12 gives a first row of 7, while cursor 29 would give 24 and
  // is held at 20. The inner max keeps the upper bound at 0 for a list shorter than the window.
  const int first = std::clamp(CardCursor - VisibleCards / 2, 0, std::max(0, count - VisibleCards));
  for (int i = first; i < std::min(count, first + VisibleCards); ++i) {
    const PracticeCardEntry& card = cards_[size_t(i)];
    const bool selected = i == CardCursor;
    const int y = ListTop + ListStep * (i - first);
    if (card.Stage == PracticeChoice::StageCount)
      DrawItem(ExtraTag, TagX - 8, y - 3, selected);
    else
      DrawDigits(card.Stage, TagX, y + 2, selected, ListDigitScale);
    DrawPicture(cardNames_[size_t(i)].get(), NameX, y + 4, selected ? SelectedColour : UnselectedColour,
                BlendAlpha);
    const TCardRecord* record = parts_.Settings.Practice.Card(card.Stage, card.Card);
    // Unlike the name, the figures are read from the records each frame; a card without a record
    // shows 0 for both.
    DrawDigits(record ? record->Captures : 0, CapturesX, y + 2, selected, ListDigitScale);
    DrawDigits(record ? record->Attempts : 0, AttemptsX, y + 2, selected, ListDigitScale);
  }
  DrawItem(ListHint, 60, 420, true);
}

// ---- Pictures and sounds

void TPracticeScreen::DrawDigits(int value, int x, int y, bool selected, float scale) {
  const std::string text = std::to_string(std::max(0, value));
  const uint32_t colour = selected ? SelectedColour : UnselectedColour;
  TSXScene* scene = parts_.Background.Scene.get();
  for (size_t i = 0; i < text.size(); ++i) {
    // Pictures 0 to 9 of the Else textures are the digits themselves, so the character's value is
    // the texture number.
    TKitTexture* digit = Else(text[i] - '0');
    if (!digit) return;
    // The spacing shrinks with the digits: at a scale of 0.7 they stand 14 pixels apart, so the
    // third begins 28 pixels after x.
    PushPicture(scene, digit, x + int(std::lround(DigitWidth * scale * float(i))), y,
                float(digit->Width) * scale, float(digit->Height) * scale, colour, BlendAdd);
  }
}

TKitTexture* TPracticeScreen::Else(int n) const {
  return parts_.Textures.Get(TextureKind::Else, n);
}

// Items are blended by adding, so the grey of an unselected one adds less light and looks dimmer
// than the white of the selected one.
void TPracticeScreen::DrawItem(int number, int x, int y, bool selected) {
  DrawPicture(Else(number), x, y, selected ? SelectedColour : UnselectedColour, BlendAdd);
}

void TPracticeScreen::DrawPicture(TKitTexture* texture, int x, int y, uint32_t colour, int blend) {
  PushPicture(parts_.Background.Scene.get(), texture, x, y, -1, -1, colour, blend);
}

void TPracticeScreen::ConfirmSound() {
  parts_.Sound.Channels[ConfirmChannel].Stop();
  parts_.Sound.Channels[ConfirmChannel].Play();
}

void TPracticeScreen::CancelSound() {
  parts_.Sound.Channels[CancelChannel].Stop();
  parts_.Sound.Channels[CancelChannel].Play();
}

// A free function that needs no practice screen, so the picture can be drawn while a seek is
// running. The order matters: background, caption, frame, then the fill on top of the frame. The
// caption is an Else texture number chosen by the caller.
void DrawSeekProgress(TTextureList& textures, TBackGround& background, double fraction, int caption) {
  TSXScene* scene = background.Scene.get();
  PushPicture(scene, textures.Get(TextureKind::Back, MenuBackground), 0, 0, -1, -1, 0xFFFFFFFF, BlendAlpha);
  PushPicture(scene, textures.Get(TextureKind::Else, caption), 120, 190, -1, -1, 0xFFFFFFFF, BlendAdd);
  PushPicture(scene, textures.Get(TextureKind::Else, SeekFrame), 118, 238, -1, -1, 0xFFFFFFFF, BlendAlpha);
  TKitTexture* fill = textures.Get(TextureKind::Else, SeekFill);
  // Tested here, although PushPicture tests too, because the width is read before that call. The
  // whole picture is squeezed to the fraction, not cropped: 0.5 of a 200-pixel fill is 100 pixels
  // wide. The clamp also matters at the low end, since PushPicture takes a negative width as the
  // picture's full size and would show a complete bar.
  if (fill && !fill->Empty())
    PushPicture(scene, fill, 120, 240, float(fill->Width) * float(std::clamp(fraction, 0.0, 1.0)), -1,
                0xFFFFFFFF, BlendAlpha);
}
