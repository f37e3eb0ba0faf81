// The options list: moving, changing values with left and right (or OK), and the way to the key
// settings and records pages.
#include "screens/OptionsScreen.h"

#include <algorithm>
#include <array>

#include "core/Settings.h"
#include "platform/Input.h"
#include "screens/KeySettingsPage.h"
#include "screens/MenuCanvas.h"
#include "screens/RecordsPage.h"

namespace {

// ElseTextures numbers: the page's caption and the items' labels, in Item order.
constexpr int Caption = 92;
// Indexed by the Item enum, so a new item needs its label at the same position: LanguageItem is 9
// and takes 114. The array's size follows ItemCount, but a missing entry would compile as 0 and
// show picture 0.
constexpr std::array<int, TOptionsScreen::ItemCount> ItemLabels = {82,  83, 84, 85,  86, 87,
                                                                   113, 88, 89, 114, 90, 91};
constexpr int MenuBackground = 20;
constexpr int KeyCooldown = 15;

// With twelve items ItemStep comes to min(32, 330 / 11) = 30, which puts the last row exactly at y
// 430.
constexpr int LabelX = 110, ValueX = 520, FirstItemY = 100, LastItemY = 430;
// 32 pixels apart while the list fits above LastItemY, closer when it would not.
constexpr int ItemStep = std::min(32, (LastItemY - FirstItemY) / (TOptionsScreen::ItemCount - 1));
constexpr int CaptionX = 60, CaptionY = 30;

// The second addition is there because % keeps the sign of a negative value: Wrap(-1, 12) goes
// through -1 and 11 to 11, the last item. The count must be above zero.
int Wrap(int value, int count) {
  return ((value % count) + count) % count;
}

}  // namespace

int32_t StepWindowScale(int32_t scale, int direction) {
  // fit (0), 1×, 2×, 3×, 4×; a larger scale from the file steps back into the row.
  const int32_t from = std::min(scale, TOptionsScreen::MaxListedScale + 1);
  // The row has five values, 0 to 4. From 4 a step right gives 5 and wraps to 0; a scale of 7 is
  // first cut to 5, so left gives 4 and right gives 1.
  return Wrap(from + direction, TOptionsScreen::MaxListedScale + 1);
}

std::string OptionValueText(TOptionsScreen::Item item, const TPlayerOptions& o, bool fullScreen,
                            Language language) {
  auto onOff = [](bool on) { return std::string(on ? "オン" : "オフ"); };
  switch (item) {
    case TOptionsScreen::BgmVolumeItem:
      return std::to_string(o.BgmVolume);
    case TOptionsScreen::SeVolumeItem:
      return std::to_string(o.SeVolume);
    case TOptionsScreen::WindowScaleItem:
      // Zero means fit to the window and has no factor to print, hence the word instead of a
      // number.
      return o.WindowScale == 0 ? "自動" : std::to_string(o.WindowScale) + "×";
    case TOptionsScreen::FullScreenItem:
      return onOff(fullScreen);
    case TOptionsScreen::SmoothItem:
      return onOff(o.SmoothScaling);
    case TOptionsScreen::FpsItem:
      return onOff(o.ShowFps);
    case TOptionsScreen::SpellNameItem:
      return onOff(o.ShowSpellName);
    case TOptionsScreen::LanguageItem:
      return std::string(LanguageName(language));
    // Items that open a page or act at once have no value; drawList takes the empty text as a sign
    // to draw none.
    default:
      return {};
  }
}

// The parts are held as references, so the canvas, input, sound, settings and host must outlive
// this screen. Both pages are built once here and kept; their own Open runs each time one is
// entered.
TOptionsScreen::TOptionsScreen(const OptionsScreenParts& parts)
    : parts_(parts),
      keys_(std::make_unique<TKeySettingsPage>(parts)),
      records_(std::make_unique<TRecordsPage>(parts)) {}

// Defined here because the header only declares the two page classes, and destroying a unique_ptr
// needs the complete type.
TOptionsScreen::~TOptionsScreen() = default;

void TOptionsScreen::Open() {
  page_ = Page::List;
  cursor_ = 0;
}

// The key page exists even while the list is showing, so its state counts only while it is the
// current page.
bool TOptionsScreen::CapturingKeys() const {
  return page_ == Page::Keys && keys_->Capturing();
}

TOptionsScreen::Result TOptionsScreen::Update(int alpha, bool keysOpen) {
  parts_.Canvas.Background(MenuBackground, alpha);
  Result result;
  switch (page_) {
    case Page::List:
      result = updateList(keysOpen);
      break;
    case Page::Keys:
      result = fromPage(keys_->Update(keysOpen), KeysItem);
      break;
    case Page::Records:
      result = fromPage(records_->Update(keysOpen), RecordsItem);
      break;
  }
  // This looks at page_ after the update. A frame that opens a page draws neither list nor page
  // over the background, while a frame in which a page goes back already draws the list.
  if (page_ == Page::List && !result.leave) drawList();
  return result;
}

TOptionsScreen::Result TOptionsScreen::Back() {
  cancelSound();
  if (page_ == Page::List) return {.cooldown = KeyCooldown, .leave = true};
  // Builds the result a page itself would give on going back, so the return to the opening item is
  // handled in one place, fromPage.
  return fromPage(PageResult{.cooldown = KeyCooldown, .back = true},
                  page_ == Page::Keys ? KeysItem : RecordsItem);
}

// A page going back returns to the list on the item that opened it.
TOptionsScreen::Result TOptionsScreen::fromPage(const PageResult& page, Item openedBy) {
  if (page.back) {
    page_ = Page::List;
    cursor_ = openedBy;
  }
  // Leave is false here on purpose: a page can only go back to the list, and only the list leaves
  // for the sub-menu.
  return {page.cooldown, false, page.waitForRelease};
}

TOptionsScreen::Result TOptionsScreen::updateList(bool keysOpen) {
  Result result;
  if (!keysOpen) return result;
  TInputKit& input = parts_.Input;
  const Direction2 d = input.Direction();
  // Read before the cursor can move, so this frame's action belongs to the item the player saw
  // selected. The branches below exclude one another: shot, then cancel, then up and down, then
  // left and right, so a diagonal only moves the cursor.
  const Item item = Item(cursor_);
  if (input.ButtonDown(Button::Shot)) {
    confirmSound();
    result.cooldown = KeyCooldown;
    switch (item) {
      case KeysItem:
        keys_->Open();
        page_ = Page::Keys;
        break;
      case RecordsItem:
        records_->Open();
        page_ = Page::Records;
        break;
      case DefaultsItem: {
        // The defaults keep the language: a player is never left in one they cannot read.
        TPlayerOptions defaults;
        defaults.ChosenLanguage = parts_.Settings.Options.ChosenLanguage;
        parts_.Host.ChangeOptions(defaults);
      }
        // Full screen is no part of TPlayerOptions, so the defaults above do not touch it and it
        // is reset through its own host call, made only when there is something to change.
        if (parts_.Host.FullScreen()) parts_.Host.ChangeFullScreen(false);
        break;
      case BackItem:
        result.leave = true;
        break;
      default:
        change(item, +1);  // OK steps a value as right does
        break;
    }
  } else if (input.ButtonDown(Button::Bomb)) {
    cancelSound();
    result.cooldown = KeyCooldown;
    result.leave = true;
  } else if (d.y != 0) {
    cursor_ = Wrap(cursor_ + d.y, ItemCount);
    cancelSound();
    result.cooldown = KeyCooldown;
  } else if (d.x != 0 && (item <= SpellNameItem || item == LanguageItem)) {
    // The test above relies on the enum's order: the items up to SpellNameItem all have values,
    // and LanguageItem is the one further down that does. A new value item placed elsewhere must
    // be added there.
    change(item, d.x);
    cancelSound();
    result.cooldown = KeyCooldown;
  }
  return result;
}

// Settings are const here, so the change is made on a copy and handed to the host, which puts it
// in effect and saves it.
void TOptionsScreen::change(Item item, int direction) {
  TPlayerOptions o = parts_.Settings.Options;
  switch (item) {
    case BgmVolumeItem:
      o.BgmVolume = StepVolume(o.BgmVolume, direction);
      break;
    case SeVolumeItem:
      o.SeVolume = StepVolume(o.SeVolume, direction);
      break;
    case WindowScaleItem:
      o.WindowScale = StepWindowScale(o.WindowScale, direction);
      break;
    case FullScreenItem:
      // Returns before ChangeOptions because the copy holds no full-screen field.
      parts_.Host.ChangeFullScreen(!parts_.Host.FullScreen());
      return;
    case SmoothItem:
      o.SmoothScaling = !o.SmoothScaling;
      break;
    case FpsItem:
      o.ShowFps = !o.ShowFps;
      break;
    case SpellNameItem:
      o.ShowSpellName = !o.ShowSpellName;
      break;
    case LanguageItem:
      // Two languages: either direction goes to the other, chosen from now on.
      o.ChosenLanguage =
          parts_.Host.CurrentLanguage() == Language::Japanese ? Language::English : Language::Japanese;
      break;
    default:
      return;
  }
  parts_.Host.ChangeOptions(o);
}

void TOptionsScreen::drawList() {
  MenuCanvas& canvas = parts_.Canvas;
  canvas.Item(Caption, CaptionX, CaptionY, true);
  for (int i = 0; i < ItemCount; ++i) {
    const int y = FirstItemY + ItemStep * i;
    const bool selected = cursor_ == i;
    canvas.Item(ItemLabels[size_t(i)], LabelX, y, selected);
    const std::string value = OptionValueText(Item(i), parts_.Settings.Options, parts_.Host.FullScreen(),
                                              parts_.Host.CurrentLanguage());
    // ValueX is the right edge of the values, so numbers and words of different length line up
    // there.
    if (!value.empty()) canvas.Text(value, ValueX, y + 4, selected, /*alignRight=*/true);
  }
}

void TOptionsScreen::confirmSound() {
  PlayMenuSound(parts_.Sound, true);
}

void TOptionsScreen::cancelSound() {
  PlayMenuSound(parts_.Sound, false);
}
