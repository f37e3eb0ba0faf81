#include "script/Dialogue.h"

#include <string>

#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "objects/EnemyControl.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "screens/Music.h"
#include "screens/State.h"
#include "screens/TextLines.h"
#include "script/ScriptFiles.h"
#include "script/ScriptRun.h"

namespace {

// What a statement handler tells the page walk besides "go on".
constexpr int kPageShown = -10;  // a text page was rendered: the walk waits for the player
constexpr int kSceneLeft = -11;  // the stage was left: its statements are gone

constexpr const char* NovelSoundFolder = "data/Music/BGM/";

// A text page's text: the statement without its "@" and its final ";".
std::string_view PageText(std::string_view statement) {
  statement.remove_prefix(1);
  if (!statement.empty() && statement.back() == ';') statement.remove_suffix(1);
  return statement;
}

// A novel SETSE names a file of the music folder, nothing else.
bool PlainFileName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

TDialogueScenes::TDialogueScenes(TScriptRun& run) : run_(run) {}

TDialogueScenes::~TDialogueScenes() = default;

const std::array<ScriptCommand<TDialogueScenes>, 11>& TDialogueScenes::NovelCommands() {
  using C = ScriptCommand<TDialogueScenes>;
  static const std::array<C, 11> table{{
      {"SETPICTURECNTER", Match::Prefix, Control::None, &TDialogueScenes::SetPictureCentre},
      {"SETPICTURELEFT", Match::Prefix, Control::None, &TDialogueScenes::SetPictureLeft},
      {"SETPICTURERIGHT", Match::Prefix, Control::None, &TDialogueScenes::SetPictureRight},
      {"SETTEXTCOLOR", Match::Prefix, Control::None, &TDialogueScenes::SetTextColour},
      {"@", Match::Prefix, Control::None, &TDialogueScenes::NovelPage},
      {"SETMUSIC", Match::Prefix, Control::None, &TDialogueScenes::NovelMusic},
      {"SETSE", Match::Prefix, Control::None, &TDialogueScenes::NovelSoundEffect},
      {"CLEANBULLET", Match::Prefix, Control::None, &TDialogueScenes::CleanBullet},
      // CLEANENEMYWITHOUTBOSS lands here too: a scene clears every enemy.
      {"CLEANENEMY", Match::Prefix, Control::None, &TDialogueScenes::CleanEnemy},
      {"GAMEMODE", Match::Prefix, Control::None, &TDialogueScenes::GameMode},
      {"STAGEADJUSTMENT", Match::Prefix, Control::None, &TDialogueScenes::StageAdjustment},
  }};
  return table;
}

const std::array<ScriptCommand<TDialogueScenes>, 10>& TDialogueScenes::AdventureCommands() {
  using C = ScriptCommand<TDialogueScenes>;
  static const std::array<C, 10> table{{
      {"SETBACKPICTURE", Match::Prefix, Control::None, &TDialogueScenes::SetBackPicture},
      {"SETPICTURECNTER", Match::Prefix, Control::None, &TDialogueScenes::SetPictureCentre},
      {"SETPICTURELEFT", Match::Prefix, Control::None, &TDialogueScenes::SetPictureLeft},
      {"SETPICTURERIGHT", Match::Prefix, Control::None, &TDialogueScenes::SetPictureRight},
      {"SETTEXTCOLOR", Match::Prefix, Control::None, &TDialogueScenes::SetTextColour},
      {"@", Match::Prefix, Control::None, &TDialogueScenes::AdventurePage},
      {"\\;", Match::Prefix, Control::None, &TDialogueScenes::ClearText},
      {"SETMUSIC", Match::Prefix, Control::None, &TDialogueScenes::AdventureMusic},
      {"SETSE", Match::Prefix, Control::None, &TDialogueScenes::AdventureSoundEffect},
      {"GAMETERMINATE", Match::Prefix, Control::None, &TDialogueScenes::GameTerminate},
  }};
  return table;
}

void TDialogueScenes::RunNovel() {
  TakePage(NovelCommands());
}

void TDialogueScenes::RunAdv() {
  TakePage(AdventureCommands());
}

template <class Table>
void TDialogueScenes::TakePage(const Table& commands) {
  TSecondStringList2* scene = run_.DialogueLines;
  if (!scene || !Links.State) return;
  const bool button = Links.Input && Links.Input->ButtonDown(0);
  const bool ctrl = Links.Input && Links.Input->KeyHeld(Key::Ctrl);
  const bool mayTake =
      Links.State->WindowFrames >= 0 && (run_.DialogueIndex == 0 || (run_.PageWait == 0 && (button || ctrl)));
  if (!mayTake) {
    if (run_.PageWait > 0) run_.PageWait -= 1;
    return;
  }
  ctrlHeld_ = ctrl;

  const TStatementList& statements = *scene->Statements;
  // A scene without a further page applies what remains at every page taken; DialogueIndex
  // stays where it was.
  for (size_t i = size_t(run_.DialogueIndex < 0 ? 0 : run_.DialogueIndex); i < statements.size(); ++i) {
    int result = kNextStatement;
    try {
      result = TryCommandTable(*this, commands, run_.Walker(), statements[i]);
    } catch (ScriptError& error) {
      if (!error.Located()) error.Locate(scene->SourceFile, scene->Name, int(i), statements[i]);
      ReportScriptError(error);
      return;  // the rest of this frame's walk is abandoned
    }
    if (result == kSceneLeft) return;
    if (result == kPageShown) {
      run_.DialogueIndex = int32_t(i + 1);
      run_.PageWait = ctrl ? PageWaitCtrl : PageWaitButton;
      return;
    }
  }
}

// ---- Both scenes

int TDialogueScenes::SetPictureCentre(const ScriptLine& line) {
  State(line).PortraitCentre = line.IntegerArgument(0);
  return kNextStatement;
}
int TDialogueScenes::SetPictureLeft(const ScriptLine& line) {
  State(line).PortraitLeft = line.IntegerArgument(0);
  return kNextStatement;
}
int TDialogueScenes::SetPictureRight(const ScriptLine& line) {
  State(line).PortraitRight = line.IntegerArgument(0);
  return kNextStatement;
}
int TDialogueScenes::SetTextColour(const ScriptLine& line) {
  State(line).TextColour = uint32_t(line.IntegerArgument(0));
  return kNextStatement;
}

// ---- Novel scenes

int TDialogueScenes::NovelPage(const ScriptLine& line) {
  TState& state = State(line);
  const std::vector<std::string> lines = CutFixedLines(PageText(line.Text), NovelLineCount);
  for (int i = 0; i < NovelLineCount; ++i) {
    state.LinePictures[size_t(i)].reset();
    state.LinePictures[size_t(i)] = run_.TextWriter->MakeTextTexture(lines[size_t(i)]);
  }
  return kPageShown;
}

int TDialogueScenes::NovelMusic(const ScriptLine& line) {
  const int32_t n = line.IntegerArgument(0);
  TState& state = State(line);
  TSoundKit& sound = Sound(line);
  if (!Links.PlayMusic) line.FailUnlinked("the music player is");
  if (!state.Session.Records.WhetherMusic) return kNextStatement;
  sound.Channels[MusicChannel].Stop();
  Links.PlayMusic(n);
  StartMusicBanner(line);
  return kNextStatement;
}

int TDialogueScenes::NovelSoundEffect(const ScriptLine& line) {
  TState& state = State(line);
  TSoundKit& sound = Sound(line);
  const std::string_view name = line.Group(1);
  if (!state.Session.Records.WhetherMusic || !PlainFileName(name)) return kNextStatement;
  const auto file =
      ResolvePathIgnoringCase(std::string(NovelSoundFolder) + std::string(name) + ".wav", Links.Root);
  if (!file) return kNextStatement;
  std::unique_ptr<TSoundWave> wave = TSoundWave::FromFile(file->string());
  if (!wave) return kNextStatement;
  TSoundChannel& channel = sound.Channels[NovelSoundChannel];
  channel.SetWave(wave.get());
  channel.SetVolume(MusicVolumeLevel(state));
  channel.Play();
  novelSoundEffect_ = std::move(wave);  // the channel plays its own copy; the last one is kept
  return kNextStatement;
}

int TDialogueScenes::CleanBullet(const ScriptLine& line) {
  line.Linked(Links.Enemies, "the enemy lists are").ClearBullets();
  return kNextStatement;
}

int TDialogueScenes::CleanEnemy(const ScriptLine& line) {
  line.Linked(Links.Enemies, "the enemy lists are").KillAllEnemies();
  return kNextStatement;
}

// Back to play at once; the statements after it are applied in this same frame.
int TDialogueScenes::GameMode(const ScriptLine& line) {
  State(line).WindowFrames = -1;
  run_.Mode = ModeGame;
  return kNextStatement;
}

int TDialogueScenes::StageAdjustment(const ScriptLine& line) {
  State(line).Session.StartStageClear();
  return kNextStatement;
}

// ---- Adventure scenes

int TDialogueScenes::SetBackPicture(const ScriptLine& line) {
  State(line).BackPicture = line.IntegerArgument(0);
  return kNextStatement;
}

// The page's lines go below those already shown. A page that does not fit shows what fits and
// sends the next page back to the top, over the old lines.
int TDialogueScenes::AdventurePage(const ScriptLine& line) {
  TState& state = State(line);
  const std::vector<std::string> lines = CutMarkedLines(PageText(line.Text), AdventureLineCount);
  int slot = state.AdvLineCount < 0 ? 0 : state.AdvLineCount + 1;
  int lastFilled = -1;
  bool overflow = false;
  for (const std::string& text : lines) {
    if (slot >= AdventureLineCount) {
      overflow = true;
      break;
    }
    state.LinePictures[size_t(slot)].reset();
    state.LinePictures[size_t(slot)] = run_.TextWriter->MakeTextTexture(text);
    lastFilled = slot;
    slot += 1;
  }
  if (overflow)
    state.AdvLineCount = -1;
  else if (lastFilled >= 0)
    state.AdvLineCount = lastFilled;
  return kPageShown;
}

int TDialogueScenes::ClearText(const ScriptLine& line) {
  TState& state = State(line);
  for (auto& picture : state.LinePictures) picture.reset();
  state.AdvLineCount = -1;
  return kNextStatement;
}

// The adventure scenes have their own WAVE music, played whatever the music setting says; the
// piece number is not used.
int TDialogueScenes::AdventureMusic(const ScriptLine& line) {
  if (!Links.PlayWaveMusic) line.FailUnlinked("the music player is");
  Links.PlayWaveMusic();
  StartMusicBanner(line);
  return kNextStatement;
}

int TDialogueScenes::AdventureSoundEffect(const ScriptLine& line) {
  TState& state = State(line);
  TSoundKit& sound = Sound(line);
  TSoundList& sounds = line.Linked(Links.Sounds, "the sound table is");
  // Only a plain integer plays; anything else plays nothing.
  const auto n = ReadIntegerLiteral(line.Group(1));
  if (!n) return kNextStatement;
  TSoundWave* wave = sounds.Sound(*n);
  if (!wave) return kNextStatement;
  TSoundChannel& channel = sound.Channels[AdventureSoundChannel];
  channel.SetWave(wave);
  channel.SetVolume(MusicVolumeLevel(state));
  channel.Play();
  return kNextStatement;
}

// The end of the game: the stage is left and the title shows its main menu, its cursor where it
// was and without a cooldown of its own. Mode stays as it is until the next stage loads.
int TDialogueScenes::GameTerminate(const ScriptLine& line) {
  TAppState& app = line.Linked(Links.App, "the screen switch is");
  if (!Links.ShowTitleMainMenu) line.FailUnlinked("the title is");
  run_.Unload();
  app.AppMode = Title;
  Links.ShowTitleMainMenu(0);
  return kSceneLeft;
}

// ---- Helpers

TState& TDialogueScenes::State(const ScriptLine& line) const {
  return line.Linked(Links.State, "the play state is");
}

TSoundKit& TDialogueScenes::Sound(const ScriptLine& line) const {
  return line.Linked(Links.Sound, "the sound kit is");
}

// The second field of SETMUSIC names the piece's title picture, which slides in as a banner.
void TDialogueScenes::StartMusicBanner(const ScriptLine& line) {
  if (line.Argument(1).empty()) return;
  const int32_t p = line.IntegerArgument(1);
  if (p < 0 || p >= TextureSlotCount(TextureKind::Else)) line.Fail("picture number out of range");
  TState& state = State(line);
  state.MusicTitleCell = line.Linked(Links.Textures, "the picture table is").Get(TextureKind::Else, p);
  state.MusicBannerTimer = 0;
}

int TDialogueScenes::MusicVolumeLevel(const TState& state) const {
  return ::MusicVolumeLevel(state.Session.Records.MusicVolume);
}
