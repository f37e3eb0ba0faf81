#include "script/Dialogue.h"

#include <string>

#include "backgrounds/Back.h"
#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "core/Settings.h"
#include "lang/ScriptFiles.h"
#include "lang/TextLines.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"
#include "script/ScriptRun.h"
#include "script/StageOverlays.h"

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

void TDialogueScenes::ReplaceLine(std::unique_ptr<TKitTexture>& slot,
                                  std::unique_ptr<TKitTexture> picture) const {
  ReplacePicture(run_.Parts.Background.Scene.get(), slot, std::move(picture));
}

TDialogueScenes::~TDialogueScenes() = default;

TDialogueScenes::Commands TDialogueScenes::NovelCommands() {
  using C = ScriptCommand<TDialogueScenes>;
  static constexpr auto table = std::to_array<C>({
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
  });
  return table;
}

TDialogueScenes::Commands TDialogueScenes::AdventureCommands() {
  using C = ScriptCommand<TDialogueScenes>;
  static constexpr auto table = std::to_array<C>({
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
  });
  return table;
}

void TDialogueScenes::RunNovel() {
  TakePage(NovelCommands());
}

void TDialogueScenes::RunAdv() {
  TakePage(AdventureCommands());
}

void TDialogueScenes::TakePage(Commands commands) {
  TSecondStringList2* scene = run_.DialogueLines;
  if (!scene) return;
  const FrameInput& input = run_.Parts.Input;
  const bool button = input.Held(Button::Shot);
  const bool ctrl = input.CtrlHeld();
  const bool mayTake = run_.Parts.Overlays.WindowFrames >= 0 &&
                       (run_.DialogueIndex == 0 || (run_.PageWait == 0 && (button || ctrl)));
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
      // The bad statement ends there and the scene goes on: a walk that stopped at it would
      // meet it again at every page and never reach the end of the scene.
      if (!error.Located())
        error.Locate(scene->SourceFile, scene->Name, int(i), statements[i], statements.PlaceAt(i));
      ReportScriptError(error);
      continue;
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

// A page's lines in the chosen language. Japanese is cut by bytes as written (at markers in the
// adventure scenes); a translation is broken between words, at its own markers too.
std::vector<std::string> TDialogueScenes::PageLines(std::string_view text, size_t lineCount,
                                                    bool marked) const {
  const TTranslation& translation = run_.TextWriter->Translation();
  if (translation.English()) {
    const std::string shown = translation.Page(text);
    if (shown != text) {
      std::vector<std::string> lines = WrapWords(shown, EnglishLineBytes, lineCount);
      // The novel page always has its three lines, empty ones too, as the Japanese cut gives them.
      if (!marked) lines.resize(lineCount);
      return lines;
    }
  }
  return marked ? CutMarkedLines(text, lineCount) : CutFixedLines(text, lineCount);
}

int TDialogueScenes::SetPictureCentre(const ScriptLine& line) {
  run_.Parts.Overlays.PortraitCentre = line.IntegerArgument(0);
  return kNextStatement;
}
int TDialogueScenes::SetPictureLeft(const ScriptLine& line) {
  run_.Parts.Overlays.PortraitLeft = line.IntegerArgument(0);
  return kNextStatement;
}
int TDialogueScenes::SetPictureRight(const ScriptLine& line) {
  run_.Parts.Overlays.PortraitRight = line.IntegerArgument(0);
  return kNextStatement;
}
int TDialogueScenes::SetTextColour(const ScriptLine& line) {
  run_.Parts.Overlays.TextColour = uint32_t(line.IntegerArgument(0));
  return kNextStatement;
}

// ---- Novel scenes

int TDialogueScenes::NovelPage(const ScriptLine& line) {
  TStageOverlays& page = run_.Parts.Overlays;
  const std::vector<std::string> lines = PageLines(PageText(line.Text), NovelLineCount, /*marked=*/false);
  for (int i = 0; i < NovelLineCount; ++i) {
    ReplaceLine(page.LinePictures[size_t(i)], run_.TextWriter->MakeTextTexture(lines[size_t(i)]));
  }
  return kPageShown;
}

int TDialogueScenes::NovelMusic(const ScriptLine& line) {
  const int32_t n = line.IntegerArgument(0);
  if (!run_.Parts.Settings.WhetherMusic) return kNextStatement;
  run_.Parts.Sound.Channels[MusicChannel].Stop();
  if (run_.Parts.Music) run_.Parts.Music->PlayMusic(n);
  StartMusicBanner(line);
  return kNextStatement;
}

int TDialogueScenes::NovelSoundEffect(const ScriptLine& line) {
  const std::string_view name = line.Group(1);
  if (!run_.Parts.Settings.WhetherMusic || !PlainFileName(name)) return kNextStatement;
  const auto file =
      ResolvePathIgnoringCase(std::string(NovelSoundFolder) + std::string(name) + ".wav", run_.Parts.Root);
  if (!file) return kNextStatement;
  std::unique_ptr<TSoundWave> wave = TSoundWave::FromFile(file->string());
  if (!wave) return kNextStatement;
  PlayAtMusicLevel(NovelSoundChannel, wave.get());
  novelSoundEffect_ = std::move(wave);  // the channel plays its own copy; the last one is kept
  return kNextStatement;
}

// The field and stage-clear commands are the stage's own.
int TDialogueScenes::CleanBullet(const ScriptLine& line) {
  return run_.CleanBullet(line);
}

// CLEANENEMYWITHOUTBOSS lands here too: a scene clears every enemy.
int TDialogueScenes::CleanEnemy(const ScriptLine& line) {
  return run_.CleanEnemy(line);
}

// Back to play at once; the statements after it are applied in this same frame.
int TDialogueScenes::GameMode(const ScriptLine&) {
  run_.Parts.Overlays.WindowFrames = -1;
  run_.Mode = RunnerMode::ModeGame;
  return kNextStatement;
}

int TDialogueScenes::StageAdjustment(const ScriptLine& line) {
  return run_.StageAdjustment(line);
}

// ---- Adventure scenes

int TDialogueScenes::SetBackPicture(const ScriptLine& line) {
  run_.Parts.Overlays.BackPicture = line.IntegerArgument(0);
  return kNextStatement;
}

// The page's lines go below those already shown. A page that does not fit shows what fits and
// sends the next page back to the top, over the old lines.
int TDialogueScenes::AdventurePage(const ScriptLine& line) {
  TStageOverlays& page = run_.Parts.Overlays;
  const std::vector<std::string> lines = PageLines(PageText(line.Text), AdventureLineCount, /*marked=*/true);
  int slot = page.AdvLineCount < 0 ? 0 : page.AdvLineCount + 1;
  int lastFilled = -1;
  bool overflow = false;
  for (const std::string& text : lines) {
    if (slot >= AdventureLineCount) {
      overflow = true;
      break;
    }
    ReplaceLine(page.LinePictures[size_t(slot)], run_.TextWriter->MakeTextTexture(text));
    lastFilled = slot;
    slot += 1;
  }
  if (overflow)
    page.AdvLineCount = -1;
  else if (lastFilled >= 0)
    page.AdvLineCount = lastFilled;
  return kPageShown;
}

int TDialogueScenes::ClearText(const ScriptLine&) {
  TStageOverlays& page = run_.Parts.Overlays;
  for (auto& picture : page.LinePictures) ReplaceLine(picture, nullptr);
  page.AdvLineCount = -1;
  return kNextStatement;
}

// The adventure scenes have their own WAVE music, played whatever the music setting says; the
// piece number is not used.
int TDialogueScenes::AdventureMusic(const ScriptLine& line) {
  if (run_.Parts.Music) run_.Parts.Music->PlayWaveMusic();
  StartMusicBanner(line);
  return kNextStatement;
}

int TDialogueScenes::AdventureSoundEffect(const ScriptLine& line) {
  // Only a plain integer plays; anything else plays nothing.
  const auto n = ReadIntegerLiteral(line.Group(1));
  if (!n) return kNextStatement;
  TSoundWave* wave = run_.Parts.Sounds.Sound(*n);
  if (!wave) return kNextStatement;
  PlayAtMusicLevel(AdventureSoundChannel, wave);
  return kNextStatement;
}

// The end of the game: the stage is left and the title shows its main menu, its cursor where it
// was and without a cooldown of its own. Mode stays as it is until the next stage loads.
int TDialogueScenes::GameTerminate(const ScriptLine&) {
  run_.Parts.Exit.LeaveForTitle(0);
  return kSceneLeft;
}

// ---- Helpers

// The second field of SETMUSIC names the piece's title picture, which slides in as a banner.
void TDialogueScenes::StartMusicBanner(const ScriptLine& line) {
  if (line.Argument(1).empty()) return;
  const int32_t p = line.IntegerArgument(1);
  if (p < 0 || p >= TextureSlotCount(TextureKind::Else)) line.Fail("picture number out of range");
  TStageOverlays& overlays = run_.Parts.Overlays;
  overlays.MusicTitleCell = run_.Parts.Textures.Get(TextureKind::Else, p);
  overlays.MusicBannerTimer = 0;
}

void TDialogueScenes::PlayAtMusicLevel(int channel, TSoundWave* wave) const {
  TSoundChannel& c = run_.Parts.Sound.Channels[size_t(channel)];
  c.SetWave(wave);
  c.SetVolume(MusicVolumeLevel(run_.Parts.Settings.MusicVolume));
  c.Play();
}
