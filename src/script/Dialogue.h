// The dialogue scenes: walkers that show a procedure of the stage script page by page instead of
// executing it. Once per frame, when a page may be taken (the first page at once, later ones
// when the shot button or Ctrl is held after PageWait), the walker applies the picture, colour,
// music and sound statements it meets from DialogueIndex on until it reaches a text page ("@…"),
// which it renders into the play state's line pictures. Each walker is a table of statements,
// tested in its order; a statement no row claims ("BEGIN;", "END;") is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "core/GameValues.h"
#include "script/Walker.h"

class TEnemyControl;
class TInputKit;
class TScriptRun;
class TSoundKit;
class TSoundList;
class TSoundWave;
class TState;
class TTextureList;

// What the scenes reach besides the stage runner. A statement that needs a missing one is a
// script error naming the statement.
struct DialogueLinks {
  TState* State = nullptr;     // the page fields, music and the stage clear
  TInputKit* Input = nullptr;  // without it no page after the first is taken
  TSoundKit* Sound = nullptr;
  TSoundList* Sounds = nullptr;  // the adventure scene's sound effects
  TEnemyControl* Enemies = nullptr;
  TTextureList* Textures = nullptr;  // the music-title banners
  TAppState* App = nullptr;          // GAMETERMINATE switches to the title
  // The music player: piece n (novel scenes), and the WAVE music of the adventure scenes.
  std::function<void(int n)> PlayMusic;
  std::function<void()> PlayWaveMusic;
  // Puts the title on its main menu (GAMETERMINATE); a cooldown above 0 becomes the title's own.
  std::function<void(int titleCooldown)> ShowTitleMainMenu;
  std::filesystem::path Root;  // the folder that holds data/ (empty: the working directory)
};

class TDialogueScenes {
 public:
  static constexpr int32_t PageWaitButton = 20;  // holding the button turns a page every 21 frames
  static constexpr int32_t PageWaitCtrl = 3;     // holding Ctrl, every 4 frames
  static constexpr int NovelLineCount = 3;
  static constexpr int AdventureLineCount = 12;
  static constexpr int NovelSoundChannel = 1;      // shared with the ship's volley
  static constexpr int AdventureSoundChannel = 9;  // the scripts' sound effects
  static constexpr int MusicChannel = 0;

  explicit TDialogueScenes(TScriptRun& run);
  ~TDialogueScenes();
  TDialogueScenes(const TDialogueScenes&) = delete;
  TDialogueScenes& operator=(const TDialogueScenes&) = delete;

  DialogueLinks Links;

  // The novel walker (ModeNovel) and the adventure walker (ModeAdv): one page step per frame.
  void RunNovel();
  void RunAdv();

 private:
  static const std::array<ScriptCommand<TDialogueScenes>, 11>& NovelCommands();
  static const std::array<ScriptCommand<TDialogueScenes>, 10>& AdventureCommands();

  template <class Table>
  void TakePage(const Table& commands);

  // Statements of both scenes.
  int SetPictureCentre(const ScriptLine& line);
  int SetPictureLeft(const ScriptLine& line);
  int SetPictureRight(const ScriptLine& line);
  int SetTextColour(const ScriptLine& line);
  // Novel scenes.
  int NovelPage(const ScriptLine& line);
  int NovelMusic(const ScriptLine& line);
  int NovelSoundEffect(const ScriptLine& line);
  int CleanBullet(const ScriptLine& line);
  int CleanEnemy(const ScriptLine& line);
  int GameMode(const ScriptLine& line);
  int StageAdjustment(const ScriptLine& line);
  // Adventure scenes.
  int SetBackPicture(const ScriptLine& line);
  int AdventurePage(const ScriptLine& line);
  int ClearText(const ScriptLine& line);
  int AdventureMusic(const ScriptLine& line);
  int AdventureSoundEffect(const ScriptLine& line);
  int GameTerminate(const ScriptLine& line);

  [[nodiscard]] TState& State(const ScriptLine& line) const;
  [[nodiscard]] TSoundKit& Sound(const ScriptLine& line) const;
  void StartMusicBanner(const ScriptLine& line);
  [[nodiscard]] int MusicVolumeLevel(const TState& state) const;

  TScriptRun& run_;
  bool ctrlHeld_ = false;                         // for the page wait of the page being taken
  std::unique_ptr<TSoundWave> novelSoundEffect_;  // the last SETSE wave of a novel scene
};
