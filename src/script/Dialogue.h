// The dialogue scenes: walkers that show a procedure of the stage script page by page instead of
// executing it. Once per frame, when a page may be taken (the first page at once, later ones
// when the shot button or Ctrl is held after PageWait), the walker applies the picture, colour,
// music and sound statements it meets from DialogueIndex on until it reaches a text page ("@…"),
// which it renders into the play state's line pictures. Each walker is a table of statements,
// tested in its order; a statement no row claims ("BEGIN;", "END;") is skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameValues.h"
#include "lang/Walker.h"

class TKitTexture;
class TScriptRun;
class TSoundWave;

class TDialogueScenes {
 public:
  static constexpr int32_t PageWaitButton = 20;  // holding the button turns a page every 21 frames
  static constexpr int32_t PageWaitCtrl = 3;     // holding Ctrl, every 4 frames
  static constexpr int NovelLineCount = 3;
  static constexpr int AdventureLineCount = 12;
  static constexpr int NovelSoundChannel = 1;      // shared with the ship's volley
  static constexpr int AdventureSoundChannel = 9;  // the scripts' sound effects
  static constexpr int MusicChannel = 0;

  // The scenes of this stage runner: they show its DialogueLines and reach the game through its
  // parts.
  explicit TDialogueScenes(TScriptRun& run);
  ~TDialogueScenes();
  TDialogueScenes(const TDialogueScenes&) = delete;
  TDialogueScenes& operator=(const TDialogueScenes&) = delete;

  // The novel walker (ModeNovel) and the adventure walker (ModeAdv): one page step per frame.
  void RunNovel();
  void RunAdv();

 private:
  [[nodiscard]] std::vector<std::string> PageLines(std::string_view text, size_t lineCount,
                                                   bool marked) const;
  using Commands = std::span<const ScriptCommand<TDialogueScenes>>;
  static Commands NovelCommands();
  static Commands AdventureCommands();

  void TakePage(Commands commands);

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

  void StartMusicBanner(const ScriptLine& line);
  // Puts a text picture into a line slot of the page; the one it replaces stays alive until the
  // quads already queued for it have been rendered (fast-forward puts renders off).
  void ReplaceLine(std::unique_ptr<TKitTexture>& slot, std::unique_ptr<TKitTexture> picture) const;
  // A sound effect on a channel at the music's level.
  void PlayAtMusicLevel(int channel, TSoundWave* wave) const;

  TScriptRun& run_;
  bool ctrlHeld_ = false;                         // for the page wait of the page being taken
  std::unique_ptr<TSoundWave> novelSoundEffect_;  // the last SETSE wave of a novel scene
};
