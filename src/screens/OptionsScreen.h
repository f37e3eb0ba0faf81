// The options screen of the title's sub-menu (その他, third position), with its two pages: the key
// settings and the records. The list: BGM and effect volumes, window scale, full screen, smooth
// scaling, the frame-rate figure, the spell card's name, then the two pages, the language,
// restoring the defaults and going back.
// Every change is put in effect and saved at once through the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/PlayerOptions.h"

class MenuCanvas;
class TInputKit;
class TKeySettingsPage;
class TRecordsPage;
class TSoundKit;
struct TSettings;

// What the options screen changes outside itself; the composition root implements it.
class TOptionsHost {
 public:
  virtual ~TOptionsHost() = default;
  // Puts the options in effect (window, volumes, keys) and saves them in the settings file.
  virtual void ChangeOptions(const TPlayerOptions& options) = 0;
  [[nodiscard]] virtual bool FullScreen() const = 0;
  // Full screen or a window, now and at the next start (the file's FullScreen key).
  virtual void ChangeFullScreen(bool fullScreen) = 0;
  // The language the game speaks now (the player's choice, or the locale's on a first start).
  [[nodiscard]] virtual Language CurrentLanguage() const { return Language::Japanese; }
  // Milliseconds the game has run, over every run including this one.
  [[nodiscard]] virtual int64_t RunningMilliseconds() const = 0;
};

struct OptionsScreenParts {
  MenuCanvas& Canvas;
  TInputKit& Input;
  TSoundKit& Sound;
  const TSettings& Settings;  // the options in effect and the rankings
  TOptionsHost& Host;
};

// What a page of the options screen asks after a frame.
struct PageResult {
  int cooldown = 0;             // the title's key cooldown from now on
  bool back = false;            // back to the options list
  bool waitForRelease = false;  // every key must be let go before the next action
};

class TOptionsScreen {
 public:
  enum class Page : uint8_t { List, Keys, Records };
  // List items, top to bottom.
  enum Item : uint8_t {
    BgmVolumeItem,
    SeVolumeItem,
    WindowScaleItem,
    FullScreenItem,
    SmoothItem,
    FpsItem,
    SpellNameItem,
    KeysItem,
    RecordsItem,
    LanguageItem,
    DefaultsItem,
    BackItem,
    ItemCount
  };
  static constexpr int32_t MaxListedScale = 4;  // the list offers fit and 1×–4×

  explicit TOptionsScreen(const OptionsScreenParts& parts);
  ~TOptionsScreen();

  // On entering from the sub-menu: the list, cursor on its first item.
  void Open();
  // One frame. keysOpen: the title's cooldown is over and no key from before is held. Returns
  // the cooldown the title takes (0: none), and sets `leave` when the player goes back to the
  // sub-menu. `waitForRelease` is set when the keys must all be let go before the next action.
  struct Result {
    int cooldown = 0;
    bool leave = false;
    bool waitForRelease = false;
  };
  Result Update(int alpha, bool keysOpen);
  // The back key: one level back, as cancel goes (a page to the list, the list to the sub-menu).
  Result Back();
  // A key or button is being rebound: the frame loop's back and quit keys are held off.
  [[nodiscard]] bool CapturingKeys() const;

  [[nodiscard]] Page CurrentPage() const { return page_; }
  [[nodiscard]] int Cursor() const { return cursor_; }

 private:
  Result updateList(bool keysOpen);
  Result fromPage(const PageResult& page, Item openedBy);
  void drawList();
  void change(Item item, int direction);
  void confirmSound();
  void cancelSound();

  OptionsScreenParts parts_;
  Page page_ = Page::List;
  int cursor_ = 0;
  std::unique_ptr<TKeySettingsPage> keys_;
  std::unique_ptr<TRecordsPage> records_;
};

// The value shown beside an item: "100", "自動", "2×", "オン", "オフ"; each language by its own
// name ("日本語", "English"); empty for the items without one.
[[nodiscard]] std::string OptionValueText(TOptionsScreen::Item item, const TPlayerOptions& options,
                                          bool fullScreen, Language language = Language::Japanese);
// The window scale after one step right (+1) or left (−1) through fit, 1×–4×, wrapping.
[[nodiscard]] int32_t StepWindowScale(int32_t scale, int direction);
