/*
 * Loads a stage script and drives it frame by frame. LoadStage fills the statement store and
 * procedure table, lets the checker report on them, then walks OPENING through a temporary host
 * that borrows the stage's command table and named values. RunFrame then either runs a dialogue
 * scene or advances TIME and walks MAIN, whose statements go through the command table to handlers
 * acting on the game parts. Handlers and dialogue scenes hold pointers into the procedure table,
 * so clearing it must go together with dropping those pointers. Unload empties the script data and
 * the field but leaves Mode and Loaded to the next load.
 */
#include "script/ScriptRun.h"

#include <array>
#include <string>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "core/PlaySession.h"
#include "core/Settings.h"
#include "lang/ScriptCheck.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"
#include "script/StageOverlays.h"

namespace {

// The stage's named values, in the order GetValue tries them.
constexpr std::array<std::string_view, 5> kStageValueNames = {"TIME", "GETPLAYERX", "GETPLAYERY", "TRUE",
                                                              "FALSE"};

// Slot counts of the picture lists the commands address; a number outside is a script error.
constexpr int32_t ElseSlots = TextureSlotCount(TextureKind::Else);
constexpr int32_t BackSlots = TextureSlotCount(TextureKind::Back);

}  // namespace

// OPENING runs once at load time through this host: it knows SETLOOP and SETSHOTMODE, which
// Main does not, and hands everything else to the stage's own table.
class OpeningHost : public ScriptHost {
 public:
  // The host has a walker of its own over the run's procedure table, so OPENING keeps its walking
  // state apart from the walker that runs MAIN.
  explicit OpeningHost(TScriptRun& run) : run_(run), walker_(*this, kStageRules, run.Procedures) {}

  void Run(const TSecondStringList2& opening) { walker_.Run(opening); }

  // The two statements only OPENING knows, tested before the stage's own.
  static std::span<const ScriptCommand<OpeningHost>> Commands() {
    static constexpr auto table = std::to_array<ScriptCommand<OpeningHost>>({
        {"SETLOOP", Match::Prefix, Control::None, &OpeningHost::SetLoop},
        {"SETSHOTMODE", Match::Prefix, Control::None, &OpeningHost::SetShotMode},
    });
    return table;
  }

  // Only kNotThisCommand passes a statement on; a result from the host's own two rows is final.
  // The stage's handlers then act on run_, but they are given this host's walker, so jumps and
  // assignments in OPENING affect the walk that is executing them.
  int ExecuteLine(std::string_view statement) override {
    const int result = TryCommandTable(*this, Commands(), walker_, statement);
    if (result != kNotThisCommand) return result;
    return RunCommandTable(run_, TScriptRun::Commands(), walker_, statement);
  }

  // Locals come from this host's walker and are asked first, so a variable of the procedure being
  // walked hides a stage name such as TIME.
  bool GetValue(std::string_view name, float& value) override {
    return walker_.LocalValue(name, value) || run_.namedValue(name, value);
  }

 private:
  // Accepted and consumed; whether the stage loops changes nothing that is drawn or run.
  int SetLoop(const ScriptLine&) { return kNextStatement; }

  // The mode word is compared exactly, in upper case. A word that matches none of the three leaves
  // the field's shot mode as it was, and the walk goes on.
  int SetShotMode(const ScriptLine& line) {
    TPlayField& field = run_.Parts.Field;
    const std::string_view mode = line.Group(1);
    if (mode == "VERTICAL") {
      field.ShotMode = ShotMode::VERTICAL;
      field.ResetOrigin();
    } else if (mode == "SIDEWAYS") {
      field.ShotMode = ShotMode::SIDEWAYS;
    } else if (mode == "SLANT") {
      field.ShotMode = ShotMode::SLANT;
    }
    return kNextStatement;
  }

  TScriptRun& run_;
  ScriptWalker walker_;
};

// FOR, the END marker and EXIT are not among the stage's statements: they fall through to the
// procedure call and do nothing.
std::span<const ScriptCommand<TScriptRun>> TScriptRun::Commands() {
  using C = ScriptCommand<TScriptRun>;
  // Rows are tested from the top, so a longer keyword must stand above one that is its prefix. The
  // table is static because the returned span points into it, and because prepared statements
  // remember which rows claim them by the table's address, one bit per row, which limits it to 64
  // rows.
  static const auto table = JoinRows<TScriptRun>(
      JumpRows<TScriptRun>(),
      std::to_array<C>({
          {"CREATEENEMY", Match::Prefix, Control::None, &TScriptRun::CreateEnemyCommand},
          {"CREATEBOSS", Match::Prefix, Control::None, &TScriptRun::CreateBossCommand},
          {"CREATETUKAIMA", Match::Prefix, Control::None, &TScriptRun::CreateTukaimaCommand},
          AssignmentRow<TScriptRun>(),
          {"NOVELMODE", Match::Prefix, Control::None, &TScriptRun::NovelModeCommand},
          {"ADVMODE", Match::Prefix, Control::None, &TScriptRun::AdvModeCommand},
          {"SETSTAGEOPENINGTEXTURE1", Match::Prefix, Control::None, &TScriptRun::StageOpeningTexture1},
          {"SETSTAGEOPENINGTEXTURE2", Match::Prefix, Control::None, &TScriptRun::StageOpeningTexture2},
          {"SETMUSIC", Match::Prefix, Control::None, &TScriptRun::SetMusicCommand},
          {"SETBACKGRAPHIC1", Match::Prefix, Control::None, &TScriptRun::SetBackGraphic1},
          {"SETBACKGRAPHIC2", Match::Prefix, Control::None, &TScriptRun::SetBackGraphic2},
          {"SETBACKGRAPHIC3", Match::Prefix, Control::None, &TScriptRun::SetBackGraphic3},
          {"CLEANBULLET", Match::Prefix, Control::None, &TScriptRun::CleanBullet},
          // Tested before CLEANENEMY, which it begins with.
          {"CLEANENEMYWITHOUTBOSS", Match::Prefix, Control::None, &TScriptRun::CleanEnemyWithoutBoss},
          {"CLEANENEMY", Match::Prefix, Control::None, &TScriptRun::CleanEnemy},
          {"STAGEADJUSTMENT", Match::Prefix, Control::None, &TScriptRun::StageAdjustment},
          {"SETMAINCOUNT", Match::Prefix, Control::None, &TScriptRun::SetMainCount},
      }));
  return table;
}

// FullScreen is declared before Parts and so is initialised first; it reads the constructor's
// argument, not the member. Procedures is likewise declared before walker_, which is given a
// reference to it.
TScriptRun::TScriptRun(const ScriptRunParts& parts)
    : FullScreen(parts.Settings.FullScreen), Parts(parts), walker_(*this, kStageRules, Procedures) {
  TextWriter = std::make_unique<TSXTextWriter>(&parts.Device, 16);
  TextWriter->SetFontHeight(20);
  walker_.BindCommands<TScriptRun>(Commands());  // ExecuteLine is the table alone
}

// Defined here because the header only forward-declares TSXTextWriter, and destroying the
// unique_ptr to it needs the complete type.
TScriptRun::~TScriptRun() = default;

void TScriptRun::LoadStage(int stageNumber) {
  LoadErrors.clear();
  std::error_code error;
  // The file is looked for before anything is cleared, so a missing stage leaves the earlier
  // procedures, Mode and Loaded untouched; only LoadErrors changes.
  if (StageFile.empty() ? !FindStageScript(stageNumber, Parts.Root)
                        : !std::filesystem::is_regular_file(StageFile, error)) {
    // Without its file the stage has nothing to run: no enemies, no banner, no end. Named once.
    const std::string file = StageFile.empty() ? "data/Script/Stage" + std::to_string(stageNumber) + ".txt"
                                               : StageFile.generic_string();
    LoadErrors.emplace_back(file, "", -1, "", "the stage script is missing");
    ReportScriptError(LoadErrors.back());
    return;
  }
  Parts.Objects.KillAllEnemies();
  StatementStore.clear();
  Procedures.Clear();
  std::string label;
  // What the load reports goes on to the log as always, and its errors are kept.
  const ScriptErrorSink log = SetScriptErrorSink({});
  // The lambda refers to the local log by reference, so the old sink must be put back before this
  // function returns.
  SetScriptErrorSink([&](const ScriptErrorReport& report) {
    if (report.Level == Severity::Error) LoadErrors.push_back(report);
    if (log) log(report);
  });
  if (StageFile.empty())
    (void)LoadStageScript(stageNumber, StatementStore, Procedures, Parts.Root, &label);
  else
    (void)LoadStageFile(StageFile, StatementStore, Procedures, Parts.Root, &label);
  // Runs while the collecting sink is still in place, so the checker's errors reach LoadErrors
  // too. OPENING runs after the sink is restored, and what it reports goes to the log alone.
  CheckStage(label);
  SetScriptErrorSink(log);
  if (const TSecondStringList2* opening = Procedures.Find("OPENING")) {
    walker_.CurrentLocals = nullptr;
    OpeningHost host(*this);
    host.Run(*opening);
  }
  // Set after OPENING, so a SETMAINCOUNT or NOVELMODE in OPENING does not last: TIME still starts
  // at 0 and the stage starts in game mode.
  MainCount = 0;
  Mode = RunnerMode::ModeGame;
  mainStopped_ = false;
  Loaded = true;
}

void TScriptRun::CheckStage(const std::string& label) const {
  // Stops at the first finding, since an empty file would also be reported as having no MAIN.
  if (StatementStore.empty()) {
    ReportScriptError({label, {}, -1, {}, "the stage file holds no statements"});
    return;
  }
  if (!Procedures.Find("MAIN")) ReportScriptError({label, {}, -1, {}, "the stage has no procedure MAIN"});
  // What the checker finds that cannot work; its warnings about the language's quirks are for
  // orbweave_check, the game runs those statements as written.
  for (const ScriptErrorReport& report : CheckScript({Procedures, true, label})) {
    if (report.Level == Severity::Error) ReportScriptError(report);
  }
}

// Pause and the dialogue modes return before the count, so TIME stands still during them and MAIN
// resumes at the next number.
void TScriptRun::RunFrame() {
  if (!Loaded) return;
  switch (Mode) {
    case RunnerMode::ModePause:
      return;
    case RunnerMode::ModeNovel:
      Scenes.RunNovel();
      return;
    case RunnerMode::ModeAdv:
      Scenes.RunAdv();
      return;
    default:
      break;
  }
  walker_.CurrentLocals = nullptr;
  // SETMAINCOUNT may leave TIME at the top of the range; it wraps to the bottom.
  MainCount = int32_t(uint32_t(MainCount) + 1u);
  // TIME has already advanced, so the first walk after a load sees 1, not 0. It keeps counting
  // when there is no MAIN or its walk was stopped.
  const TSecondStringList2* main = Procedures.Find("MAIN");
  if (!main || mainStopped_) return;
  (void)walker_.Run(*main);
  if (walker_.RanAway()) mainStopped_ = true;
}

void TScriptRun::Unload() {
  StatementStore.clear();
  Procedures.Clear();
  // A scene left by the back key or GAMETERMINATE must not be walked again from freed statements
  // (Mode stays a dialogue mode until a stage loads, and a stage file may be missing).
  DialogueLines = nullptr;
  walker_.CurrentLocals = nullptr;
  TBackGround& background = Parts.Background;
  background.Variant = 0;
  Parts.Objects.RemoveAllEnemies();
  Parts.Objects.ClearBullets();
  // Picture -1 lies outside the 0 to BackSlots - 1 range that the SETBACKGRAPHIC commands accept,
  // so it cannot be mistaken for a picture a script chose.
  background.Layers.Layer1.SetPicture(-1, 0, 0);
  background.Layers.Layer2.SetPicture(-1, 0, 0);
  background.Layers.Layer3.SetPicture(-1, 0, 0);
  Parts.Objects.DeactivatePlayerShots();
  Parts.Overlays.Reset();
  Parts.Session.ResetStage();
}

int TScriptRun::ExecuteLine(std::string_view statement) {
  return RunCommandTable(*this, Commands(), walker_, statement);
}

// The order decides who wins: a local variable hides a stage name, and both hide RANK. When none
// of them knows the name, the result is false.
bool TScriptRun::GetValue(std::string_view name, float& value) {
  return walker_.LocalValue(name, value) || namedValue(name, value) || RankValue(name, value);
}

bool TScriptRun::RankValue(std::string_view name, float& value) const {
  if (name != "RANK") return false;
  value = float(Rank);
  return true;
}

bool TScriptRun::namedValue(std::string_view name, float& value) {
  const int index = NamedValueIndex(name);
  if (index < 0) return false;
  value = stageValue(index);
  return true;
}

// The cases follow the order of kStageValueNames and must be changed together with it; FALSE,
// index 4, is the default case. TIME is exact as a float only up to 16777216; 16777217 reads as
// 16777216.
float TScriptRun::stageValue(int index) const {
  switch (index) {
    case 0:
      return float(MainCount);
    case 1:
      return Parts.Objects.PlayerX();
    case 2:
      return Parts.Objects.PlayerY();
    case 3:
      return 1.0f;
    default:
      return 0.0f;
  }
}

// The match is exact and case-sensitive: GETPLAYERY gives 2, while RANK gives -1 because it is
// answered separately.
int TScriptRun::NamedValueIndex(std::string_view name) {
  for (std::size_t k = 0; k < kStageValueNames.size(); ++k)
    if (name == kStageValueNames[k]) return int(k);
  return -1;
}

// The index must be one that NamedValueIndex returned as found, 0 to 4; it is used unchecked, so
// -1 must be filtered out by the caller. The local lookup is repeated on each call because a
// variable of that name may exist in one procedure and not in another.
float TScriptRun::NamedValue(int index) {
  float value = 0.0f;
  if (walker_.LocalValue(kStageValueNames[std::size_t(index)], value)) return value;
  return stageValue(index);
}

// ---- Commands

int TScriptRun::create(const ScriptLine& line, void (TStageField::*make)(TSecondStringList2&)) {
  // An unknown procedure name creates nothing and the walk simply goes on.
  if (TSecondStringList2* procedure = Procedures.Find(line.Group(1))) (Parts.Objects.*make)(*procedure);
  return kNextStatement;
}
int TScriptRun::CreateEnemyCommand(const ScriptLine& line) {
  return create(line, &TStageField::CreateEnemy);
}
int TScriptRun::CreateBossCommand(const ScriptLine& line) {
  return create(line, &TStageField::CreateBoss);
}
int TScriptRun::CreateTukaimaCommand(const ScriptLine& line) {
  return create(line, &TStageField::CreateTukaima);
}

// The lookup comes before any change, so a wrong name leaves the current mode and scene alone.
// DialogueLines points into Procedures and is valid only until that table is cleared.
bool TScriptRun::StartScene(std::string_view procedureName, RunnerMode mode) {
  TSecondStringList2* procedure = Procedures.Find(procedureName);
  if (!procedure) return false;
  Mode = mode;
  DialogueLines = procedure;
  DialogueIndex = 0;
  Parts.Overlays.WindowFrames = 0;
  return true;
}

int TScriptRun::enterDialogue(const ScriptLine& line, RunnerMode mode) {
  (void)StartScene(line.Group(1), mode);
  // The walk is not ended here: statements after NOVELMODE or ADVMODE can still run in this frame,
  // and the scene takes over at the next RunFrame.
  return kNextStatement;
}
int TScriptRun::NovelModeCommand(const ScriptLine& line) {
  return enterDialogue(line, RunnerMode::ModeNovel);
}
int TScriptRun::AdvModeCommand(const ScriptLine& line) {
  return enterDialogue(line, RunnerMode::ModeAdv);
}

int TScriptRun::stageOpeningTexture(const ScriptLine& line, int which) {
  const int32_t n = line.IntegerArgument(0);
  if (n < 0 || n >= ElseSlots) line.Fail("picture number out of range");
  // A number in range whose picture is not loaded leaves the banner and its timer as they are.
  if (!Parts.Textures.Get(TextureKind::Else, n)) return kNextStatement;
  TStageOverlays& overlays = Parts.Overlays;
  (which == 1 ? overlays.StageBannerPicture1 : overlays.StageBannerPicture2) = n;
  // Both banner pictures share this timer, so setting either one restarts the banner for both.
  overlays.StageBannerTimer = 0;
  return kNextStatement;
}
int TScriptRun::StageOpeningTexture1(const ScriptLine& line) {
  return stageOpeningTexture(line, 1);
}
int TScriptRun::StageOpeningTexture2(const ScriptLine& line) {
  return stageOpeningTexture(line, 2);
}

int TScriptRun::SetMusicCommand(const ScriptLine& line) {
  // Read before the music switch is looked at, so the argument is evaluated even with music off.
  const int32_t n = line.IntegerArgument(0);
  if (!Parts.Settings.WhetherMusic) return kNextStatement;
  if (Parts.Music) Parts.Music->PlayMusic(n);
  Parts.Sound.Channels[0].PlayLooped();
  return kNextStatement;
}

int TScriptRun::setBackGraphic(const ScriptLine& line, int layer) {
  const int32_t n = line.RoundedArgument(0);
  const int32_t type = line.RoundedArgument(1);
  const int32_t alpha = line.RoundedArgument(2);
  if (n < 0 || n >= BackSlots) line.Fail("picture number out of range");
  // A slot without a loaded picture keeps the layer's present picture, type and alpha.
  if (!Parts.Textures.Get(TextureKind::Back, n)) return kNextStatement;
  TMostBackGroundPicture& layers = Parts.Background.Layers;
  (layer == 1 ? layers.Layer1 : (layer == 2 ? layers.Layer2 : layers.Layer3)).SetPicture(n, type, alpha);
  return kNextStatement;
}
int TScriptRun::SetBackGraphic1(const ScriptLine& line) {
  return setBackGraphic(line, 1);
}
int TScriptRun::SetBackGraphic2(const ScriptLine& line) {
  return setBackGraphic(line, 2);
}
int TScriptRun::SetBackGraphic3(const ScriptLine& line) {
  return setBackGraphic(line, 3);
}

// The field and stage-clear commands, shared with the novel scenes.
int TScriptRun::CleanBullet(const ScriptLine&) {
  Parts.Objects.ClearBullets();
  return kNextStatement;
}
int TScriptRun::CleanEnemyWithoutBoss(const ScriptLine&) {
  Parts.Objects.KillAllEnemiesExceptBosses();
  return kNextStatement;
}
int TScriptRun::CleanEnemy(const ScriptLine&) {
  Parts.Objects.KillAllEnemies();
  return kNextStatement;
}
int TScriptRun::StageAdjustment(const ScriptLine&) {
  Parts.Session.StartStageClear();
  return kNextStatement;
}
int TScriptRun::SetMainCount(const ScriptLine& line) {
  // Takes effect within the same walk: after SETMAINCOUNT with 100, later statements read TIME as
  // 100, and the next frame's walk starts at 101.
  MainCount = line.IntegerArgument(0);
  return kNextStatement;
}
