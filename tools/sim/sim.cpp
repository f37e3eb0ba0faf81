// orbweave_sim: runs the game's own start-up, frames and shutdown without pacing and without a
// visible window, driven by a per-frame input script. Same seed and input → same frames.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "SimBot.h"
#include "SimInput.h"
#include "SimReplay.h"
#include "backgrounds/Back.h"
#include "bullets/EnemyExplosion.h"
#include "bullets/EnemyTama.h"
#include "bullets/EnemyTamaLaser.h"
#include "bullets/EnemyTamaScript.h"
#include "core/GameFolders.h"
#include "core/TextEncoding.h"
#include "lang/ScriptErrors.h"
#include "objects/EnemyBoss.h"
#include "objects/EnemyControl.h"
#include "platform/App.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"
#include "play/StageSections.h"
#include "player/PlayerControl.h"
#include "shell/GAME.h"
#include "shell/GameRoot.h"
#include "shell/StageSeek.h"

namespace {

// One --layer option after parsing. The defaults matter for alpha: parseLayer leaves it at 255
// when the text has only three numbers.
struct LayerRequest {
  int slot = 1, picture = -1, type = 0, alpha = 255;
};

// 44100 Hz, 16-bit stereo PCM in a canonical WAVE file.
bool writeWave(const std::string& path, const std::vector<int16_t>& samples) {
  // Binary mode keeps the samples from being altered by line-end translation on platforms that do
  // it.
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  // The two helpers write a value's bytes as they lie in memory. WAVE fields are little-endian, so
  // this relies on a little-endian host.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes for each sample value, left and right counted separately. One second is 44100 * 2 =
  // 88200 values, which makes 176400 bytes.
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk with
  // its header and 8 for the data chunk's header, 36 in all, plus the samples. For 176400 data
  // bytes it is 176436.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  // The 16-byte format body follows in fixed order: format 1 (PCM), two channels, sample rate,
  // bytes per second, bytes per sample frame (2 channels * 2 bytes = 4) and bits per sample.
  u32(16);
  u16(1);
  u16(2);
  u32(44100);
  u32(44100 * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(dataBytes));
  return bool(out);
}

bool parseLayer(const std::string& text, LayerRequest& out) {
  // sscanf returns how many numbers it stored, so three or four are accepted. "2:5:1" gives slot
  // 2, picture 5, type 1 and keeps alpha 255; "4:5:1" is refused because slots run from 1 to 3. On
  // refusal `out` may already be partly overwritten.
  return std::sscanf(text.c_str(), "%d:%d:%d:%d", &out.slot, &out.picture, &out.type, &out.alpha) >= 3 &&
         out.slot >= 1 && out.slot <= 3;
}

// The ship's figures and timers.
nlohmann::json playerJson(const TPlayer& p) {
  // The JSON library turns a brace list into an object only when its elements are all pairs that
  // start with a string. A new entry must keep that shape, or the whole value becomes an array.
  return {{"x", p.X},
          {"y", p.Y},
          {"lives", p.Lives},
          {"bombs", p.Bombs},
          {"shield", p.Shield},
          {"power", p.Power},
          {"graze", p.GrazeCount},
          {"alive", p.Alive},
          {"active", p.Active},
          {"picture", p.Picture},
          {"bomb_timer", p.BombTimer},
          {"invincible_timer", p.InvincibleTimer},
          {"death_timer", p.DeathTimer},
          {"shot_cooldown", p.ShotCooldown}};
}

// Every object of the enemy side, in list order: kind (class name), position, and the values the
// kind has.
nlohmann::json objectsJson(const TEnemyControl& lists) {
  // The arrays are created explicitly, so an empty list is dumped as [] and not as null.
  nlohmann::json enemies = nlohmann::json::array(), bullets = nlohmann::json::array(),
                 items = nlohmann::json::array(), effects = nlohmann::json::array();
  for (const TEnemyBase* e : lists.Enemies) {
    nlohmann::json enemy = {
        {"kind", e->ClassName()}, {"x", e->X},      {"y", e->Y}, {"hp", e->HP}, {"radius", e->HitRadius},
        {"picture", e->Picture},  {"dead", e->Dead}};
    // Keys that belong to one class are added after a cast to it, so a reader of the dump must
    // expect them to be absent from other kinds.
    if (const auto* boss = dynamic_cast<const TBoss*>(e)) {
      enemy["max_hp"] = boss->MaxHP;
      enemy["immune"] = boss->Immune;
      enemy["blasting"] = boss->Blasting;
      enemy["blast_timer"] = boss->BlastTimer;
    }
    enemies.push_back(enemy);
  }
  for (const TBulletBase* b : lists.Bullets) {
    nlohmann::json bullet = {{"kind", b->ClassName()}, {"x", b->PosX},          {"y", b->PosY},
                             {"radius", b->HitRadius}, {"picture", b->Picture}, {"grazed", b->Grazed}};
    // The casts below are separate tests, not an else chain: a bullet that matches several of the
    // classes collects the keys of each.
    if (const auto* tama = dynamic_cast<const TEnemyTama*>(b)) bullet["angle"] = tama->Angle;
    if (const auto* scripted = dynamic_cast<const TEnemyTamaScript*>(b)) {
      bullet["count"] = scripted->Age;
      bullet["finished"] = scripted->Finished;
    }
    if (const auto* laser = dynamic_cast<const TEnemyTamaLaser1*>(b)) {
      // The beam through its first and last segments, and the timeline they share.
      bullet["segments"] = laser->Segments.size();
      bullet["hit_cooldown"] = laser->HitCooldown;
      // front() and back() are undefined on an empty vector. A laser without segments is therefore
      // listed with "segments" 0 and without the beam's keys.
      if (!laser->Segments.empty()) {
        const TEnemyTamaLaserBullet& first = *laser->Segments.front();
        const TEnemyTamaLaserBullet& last = *laser->Segments.back();
        // Two plain numbers in braces become the array [x, y], unlike the string-led pairs that
        // make objects.
        bullet["from"] = {first.PosX, first.PosY};
        bullet["to"] = {last.PosX, last.PosY};
        bullet["beam_angle"] = first.Angle;
        bullet["segment_age"] = first.SegmentAge;
        bullet["alpha"] = first.Alpha;
        // The width after scaling: a BeamWidth of 16 with a WidthScale of 0.5 is dumped as 8.
        bullet["width"] = first.BeamWidth * first.WidthScale;
        bullet["dangerous"] = first.Dangerous();
        // Replaces the picture of the laser object itself, stored when the entry was created, with
        // that of its first segment.
        bullet["picture"] = first.Picture;
      }
    }
    bullets.push_back(bullet);
  }
  for (const TItemBase* i : lists.Items)
    items.push_back({{"kind", i->ClassName()}, {"x", i->X}, {"y", i->Y}, {"attracted", i->Attracted}});
  for (const TEffectBase* x : lists.Effects) {
    nlohmann::json effect = {{"kind", x->ClassName()}, {"x", x->X}, {"y", x->Y}};
    if (const auto* explosion = dynamic_cast<const TEnemyExplosion*>(x)) {
      effect["angle"] = explosion->Angle;
      effect["cell"] = explosion->Cell;
      effect["age"] = explosion->Age;
    }
    effects.push_back(effect);
  }
  return {{"enemies", enemies}, {"bullets", bullets}, {"items", items}, {"effects", effects}};
}

// The three picture layers (spell backgrounds among them): picture (−1 none), scroll type, alpha.
nlohmann::json layersJson(const TMostBackGroundPicture& layers) {
  // The array order is the slot order: index 0 is slot 1 of --layer, index 2 is slot 3.
  nlohmann::json list = nlohmann::json::array();
  for (const auto* layer : {&layers.Layer1, &layers.Layer2, &layers.Layer3})
    list.push_back(
        {{"picture", layer->LayerPicture}, {"type", layer->ScrollType}, {"alpha", layer->LayerAlpha}});
  return list;
}

// The spell card as the session runs it, and the boss it holds (null when none is registered).
nlohmann::json spellJson(const PlaySession& s, const TStageOverlays& shown) {
  // The session reaches the boss's figures through pointers. All three are tested before any is
  // followed, and if one is null the boss stays null in the dump.
  nlohmann::json boss = nullptr;
  if (s.BossHp && s.BossMaxHp && s.BossHold)
    boss = {{"hp", *s.BossHp}, {"max_hp", *s.BossMaxHp}, {"immune", *s.BossHold}};
  // The name is converted because JSON text has to be UTF-8: the library throws when it is asked
  // to write a string that is not.
  return {{"active", s.SpellActive},
          {"name", ShiftJisToUtf8(shown.SpellName)},
          {"declared", s.SpellCardsDeclared},
          {"time_left", s.SpellTimeLeft},
          {"bonus", s.SpellBonus},
          {"captured", s.SpellCaptured},
          {"intro_timer", s.SpellIntroTimer},
          {"result_timer", s.SpellResultTimer},
          {"picture", s.SpellPicture},
          {"name_shown", shown.SpellNameTexture != nullptr},
          {"boss", boss}};
}

// The practice trainer's options on and the hits it logged.
nlohmann::json trainerJson(const Trainer& trainer) {
  // The whole list is copied on each call, so a hit logged in frame 100 shows again in later lines
  // for as long as the trainer keeps it.
  nlohmann::json hits = nlohmann::json::array();
  for (const HitRecord& h : trainer.Hits)
    hits.push_back(
        {{"frame", h.Frame}, {"time", h.Time}, {"card", h.Card}, {"section", h.Section}, {"cause", h.Cause}});
  return {{"flags", trainer.Options.Text()}, {"hits", hits}};
}

}  // namespace

// Works in a fixed order: parse the options, resolve paths and read or open files while the
// starting directory is still current, enter the game folder, start video and the form, begin the
// requested play, run the frames, then write what was collected. Past option parsing, 2 stands for
// a request or file that cannot be used, or a game folder that cannot be entered. 1 stands for a
// start that failed or for output or verification that went wrong, and 0 for success.
int main(int argc, char** argv) {
  CLI::App app{"orbweave_sim: the game, headless and unpaced"};
  std::string dataDir;
  unsigned seed = 1;
  // The default is one second of play: at 735 sample frames per game frame, 60 frames make 44100.
  // A replay puts its own length here later.
  int frames = 60;
  std::string start = "opening";
  std::string inputFile;
  std::vector<std::string> screenshots;
  std::string dumpFile;
  std::vector<std::string> layers;
  std::string audioOut;
  bool dumpObjects = false;
  bool invulnerable = false, bot = false, stopAtEnd = false;
  app.add_option("--data", dataDir,
                 "game folder holding data/ (default: the working directory, or the installed game's data "
                 "when the sim is installed)");
  app.add_option("--seed", seed, "seed of the game's random generator");
  std::string language;
  // The allowed values are checked during parsing. Without the option the string stays empty,
  // which the check does not see.
  app.add_option("--language", language,
                 "ja | en: the language of the run (not saved); locale: the game's own choice (the "
                 "settings file's Language key, on a first start LC_ALL/LC_MESSAGES/LANG). Default: the "
                 "settings file's key, else ja")
      ->check(CLI::IsMember({"ja", "en", "locale"}));
  app.add_option("--frames", frames, "frames to run after start-up")->check(CLI::NonNegativeNumber);
  app.add_option("--start", start,
                 "opening | title | stage:N (a new game as the title starts one: a fresh ship with 3 lives, "
                 "then GameStart(N)) | practice:N (stage N practised alone, unranked; 5 the extra stage) | "
                 "card:N:K (stage N run ahead without drawing to its K-th spell card, mid-boss cards "
                 "counted, from 1; play takes over there) | section:N:K (stage N practised from its K-th "
                 "section, from 1: its waves, mid-boss and boss in the order of their TIMEs, started "
                 "through the seek); a stage, card or section that does not exist exits 1");
  std::string trainer;
  app.add_option("--trainer", trainer,
                 "practice trainer options for --start practice/card/section, comma separated: invincible, "
                 "lives, bombs, power, speed=25|50|75|100, circles, keys, hitlog; the dump then shows "
                 "trainer {flags, hits [{frame, time, card, section, cause}]}");
  std::string replaySeek;
  app.add_option("--replay-seek", replaySeek,
                 "AT:FRAME, with --replay: before the run's frame AT the playback jumps to just after its "
                 "frame FRAME (the session again, its frames run undrawn), as the watcher's jumps do");
  bool dumpHash = false;
  app.add_flag("--dump-hash", dumpHash, "the dump shows each frame's state hash as a replay keeps it (hash)");
  // Optional, so that an option not given leaves the value SessionStart already has, and a given 0
  // (allowed for bombs and power) still counts as given.
  std::optional<int> lives, bombs;
  std::optional<float> power;
  app.add_option("--lives", lives, "lives of the new ship of --start stage/practice/card (default 3)")
      ->check(CLI::Range(1, 99));
  std::string seekShot;
  app.add_option("--seek-screenshot", seekShot,
                 "FILE.png: the picture the game shows while --start card:N:K runs ahead (taken at its "
                 "first update); without it the sim's seek draws nothing");
  app.add_option("--bombs", bombs, "bombs of the new ship (default 3)")->check(CLI::Range(0, 99));
  app.add_option("--power", power, "shot power of the new ship (default 1.0)")->check(CLI::Range(0.0, 100.0));
  int difficulty = RankNormal;
  app.add_option(
         "--difficulty", difficulty,
         "0 Easy, 1 Normal (the default), 2 Hard, 3 Lunatic: what --start stage:N or --stage plays at, as if "
         "chosen on the title (scripts read it as RANK)")
      ->check(CLI::Range(0, RankCount - 1));
  std::string stageFile;
  app.add_option(
      "--stage", stageFile,
      "a stage file (UTF-8 or Shift-JIS) from any folder, played as a new game plays a stage: its "
      "USES units are looked up in the game folder, then beside it; F6 (in --input) reloads it; a file "
      "that has still not started when the run ends (its errors shown) exits 1");
  int32_t atTime = 0;
  app.add_option(
         "--at", atTime,
         "with --stage or --start stage:N: play starts at this TIME, the frames before it run without "
         "drawing (the seek), the ship out of harm")
      ->check(CLI::NonNegativeNumber);
  app.add_option(
      "--input", inputFile,
      "per-frame input: lines 'FROM[-TO] NAME[+NAME...]'; names: up down left right shot (Z) bomb (X) "
      "slow pause quit ctrl shift tab f3 f4 f5, any key by name (c, return, kp7), buttonN");
  app.add_option("--screenshot", screenshots,
                 "FRAME:FILE.png, the picture of that frame; frame 0 is the loading picture (repeatable)");
  app.add_option(
      "--dump", dumpFile,
      "one JSON object per frame: frame, app_mode, time, mode, score, counts, clear, banners, "
      "background {variant, animation_frame, layers [{picture, type, alpha}], origin [x, y]}, player, spell "
      "{active, time_left, bonus, captured, intro_timer, result_timer, picture, "
      "name_shown, boss {hp, max_hp, immune}}, game_over, title {screen, cursor, cooldown}, dialogue {index, "
      "window_frames, page_wait, adv_line_count}, reference_score, game_type, difficulty");
  app.add_flag("--dump-objects", dumpObjects,
               "the dump lists every enemy, bullet, item and effect by class name (kind); explosions add "
               "angle, cell, age; bosses add max_hp, "
               "immune, blasting, blast_timer; scripted bullets count, finished; lasers segments, from, to, "
               "beam_angle, segment_age, alpha, width, dangerous, hit_cooldown");
  app.add_option("--layer", layers,
                 "SLOT:PICTURE:TYPE[:ALPHA] sets picture layer SLOT (1-3) after start-up (repeatable)");
  app.add_option("--audio-out", audioOut,
                 "the mixer's output as a WAVE file, 735 sample frames per game frame");
  // Test-only switches: the game itself has neither.
  bool overlay = false;
  app.add_flag(
      "--overlay", overlay,
      "the debug overlay (F7 in the game) from the start, in every kind of play: TIME, the runner's mode, "
      "live counts, the frame's play update time, hit circles");
  app.add_flag("--invulnerable", invulnerable,
               "test only: the ship is never hit (it still grazes), so a whole stage plays through");
  app.add_flag("--bot", bot,
               "test only: a dodging bot plays, holding shot and slow and steering away from the nearest "
               "bullets and live laser beams; its keys add to --input");
  app.add_flag(
      "--stop-at-end", stopAtEnd,
      "end the run at the first frame of a stage-clear tally or of a game over, or when play is left");
  SimReplayOptions replayOptions;
  AddReplayOptions(app, replayOptions);
  // The macro returns from main by itself, on a parse error and also after --help. The options are
  // bound to the variables by reference, so their values can be used only from here on.
  CLI11_PARSE(app, argc, argv);
  // Paths are taken relative to where the sim was started, not the game folder.
  if (!seekShot.empty()) seekShot = std::filesystem::absolute(seekShot).string();
  // Read before any video or game start-up, so a damaged file ends the run early with status 2.
  // The replay waits here until the form exists.
  std::optional<Replay> replay;
  if (!replayOptions.ReplayFile.empty()) {
    replay = LoadReplayForSim(replayOptions);
    if (!replay) return 2;
  }

  std::map<int, std::vector<std::string>> shots;
  for (const std::string& s : screenshots) {
    // Split at the first colon, so the file name may hold more of them: "30:a:b.png" asks for
    // frame 30 in a file named "a:b.png". Several files may share one frame, hence a vector for
    // each key.
    const auto colon = s.find(':');
    if (colon == std::string::npos) {
      std::fprintf(stderr, "--screenshot wants FRAME:FILE.png, got '%s'\n", s.c_str());
      return 2;
    }
    // Screenshot paths are taken relative to where the sim was started, not the game folder.
    shots[std::atoi(s.substr(0, colon).c_str())].push_back(
        std::filesystem::absolute(s.substr(colon + 1)).string());
  }
  std::vector<LayerRequest> layerRequests;
  for (const std::string& l : layers) {
    LayerRequest r;
    if (!parseLayer(l, r)) {
      std::fprintf(stderr, "--layer wants SLOT:PICTURE:TYPE[:ALPHA], got '%s'\n", l.c_str());
      return 2;
    }
    layerRequests.push_back(r);
  }
  // Loaded before the game folder is entered, so a relative name is found from the starting
  // directory. Without --input the script has no rules.
  SimInputScript input;
  if (!inputFile.empty()) {
    std::string error;
    if (!input.Load(inputFile, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  // Stays closed without --dump; the frame loop tests is_open() to know whether a line is wanted.
  std::ofstream dump;
  if (!dumpFile.empty()) {
    dump.open(std::filesystem::absolute(dumpFile), std::ios::binary);
    if (!dump) {
      std::fprintf(stderr, "cannot write %s\n", dumpFile.c_str());
      return 2;
    }
  }

  // The stage file is named from where the sim was started, not the game folder.
  if (!stageFile.empty()) stageFile = std::filesystem::absolute(stageFile).string();
  // Also serves as the switch for sound capture: when it is empty, the loop pulls no samples and
  // no file is written at the end.
  const std::string audioPath =
      audioOut.empty() ? std::string() : std::filesystem::absolute(audioOut).string();

  // Off-screen rendering through EGL needs no X server; sound goes nowhere.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The last argument 0 means "do not overwrite": a driver already set in the environment wins, so
  // a run can be made visible or audible from outside.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // From EnterGameFolder on, relative names no longer mean what the user typed, so user paths must
  // be made absolute or used before this point.
  const GameFolders folders = FindGameFolders(dataDir);
  if (!EnterGameFolder(folders)) return 2;
  (void)PreparePlayerFolder(folders);
  SetScriptErrorLogPath(folders.PlayerFile("script_errors.log").string());
  if (!platform::InitVideo()) return 1;
  // Declared before the form: whatever way the run ends, the form's GL objects go before the
  // context.
  const platform::ShutdownAtExit platformLast;

  // Holds failures that do not end the run, such as a screenshot that cannot be saved: the frames
  // go on and the exit status still tells of it. The block that follows limits the form's
  // lifetime.
  int status = 0;
  {
    TForm1 form(TForm1::Options{.headless = true, .fixedSeed = true, .seed = seed}, folders);
    form.ChooseLanguage(ParseLanguage(language), language == "locale");
    if (!form.FormCreate()) {
      std::fprintf(stderr, "no OpenGL 3.3 device\n");
      return 1;
    }
    // Game time is the frame counter: the sim's clock advances exactly one frame per frame.
    int frame = 0;
    // Captures the counter by reference, so advancing `frame` advances the game's time. It reads 0
    // now and exactly 30 intervals in frame 30, however long the computer takes. `frame` must
    // therefore live outside the loop.
    form.Clock = [&] { return double(frame) * double(TForm1::FrameInterval); };
    form.ProcessMessages = [] {};
    // Called once the clock and the message handler are in place, and before anything below uses
    // the root or takes the frame 0 picture.
    form.Timer1Timer();
    GameRoot& game = *form.Root();
    game.Replays.OfferSave = replayOptions.OfferSave;
    // Frame 0 is the picture start-up presented last: the loading picture.
    if (auto it = shots.find(0); it != shots.end()) {
      for (const std::string& path : it->second) {
        if (!form.Device()->SavePng(path)) {
          std::fprintf(stderr, "cannot save %s\n", path.c_str());
          status = 1;
        }
      }
    }
    // Samples for the whole run are kept in memory, because the WAVE header states their size
    // ahead of them. Each frame adds 735 * 2 values, 2940 bytes.
    std::vector<int16_t> audio;

    // The seek draws its progress only when its picture is asked for.
    bool seekShotTaken = false;
    game.SeekProgress = {};
    if (!seekShot.empty()) {
      // The path is copied into the function, while the form and the flag are used by reference
      // and must outlive the seek.
      game.SeekProgress = [&form, &seekShotTaken, path = seekShot](int32_t seekFrames) {
        PresentSeekProgress(form, seekFrames);
        // The flag is set only by a successful save, so a failed one is tried again at the next
        // update. After a success, later updates are still presented but leave the file alone.
        if (!seekShotTaken && form.Device()->SavePng(path)) seekShotTaken = true;
      };
    }
    SessionStart session;
    session.Difficulty = difficulty;
    if (lives) session.Lives = *lives;
    if (bombs) session.Bombs = *bombs;
    if (power) session.Power = *power;
    int cardStage = 0, card = 0, sectionNumber = 0;
    // Parsed even when --trainer is absent, in which case the text is empty. An unknown option
    // ends the run before a session starts.
    const std::optional<TrainerOptions> trainerOptions = TrainerOptions::Parse(trainer);
    if (!trainerOptions) {
      std::fprintf(stderr, "--trainer: unknown option in '%s'\n", trainer.c_str());
      return 2;
    }
    session.Trainer = *trainerOptions;
    // A section start replaces this value below with the section's own time.
    session.AtTime = atTime;
    // The order of this chain decides between options: a stage file wins and --start is then not
    // looked at. The numbered forms are told apart by their prefix or by sscanf storing both
    // numbers.
    if (!stageFile.empty()) {
      session.StageFile = stageFile;
      game.StartSession(session);
    } else if (start == "title") {
      // Only the mode changes; no session is started, so the ship and rank options in `session`
      // have no effect here.
      form.App.AppMode = AppMode::Title;
    } else if (start.rfind("stage:", 0) == 0) {
      // A new game as the title starts one: a fresh ship with three lives, then the stage.
      session.GameType = std::atoi(start.c_str() + 6);
      game.StartSession(session);
      if (!game.ScriptRun.Loaded) return 1;  // no such stage: its loader said so
    } else if (start.rfind("practice:", 0) == 0) {
      session.GameType = std::atoi(start.c_str() + 9);
      session.Practice = PracticeStage;
      game.StartSession(session);
      if (!game.ScriptRun.Loaded) return 1;
    } else if (std::sscanf(start.c_str(), "card:%d:%d", &cardStage, &card) == 2) {
      session.GameType = cardStage;
      session.Practice = PracticeCard;
      session.Card = card;
      game.StartSession(session);
      // Can be asked straight after StartSession, as can SeekFrames: the run ahead to the card
      // happens inside that call.
      if (!game.Practice.CardFound) {
        std::fprintf(stderr, "stage %d has no spell card %d\n", cardStage, card);
        return 1;
      }
      std::fprintf(stderr, "seek to stage %d card %d: %d frames\n", cardStage, card,
                   game.Practice.SeekFrames);
    } else if (std::sscanf(start.c_str(), "section:%d:%d", &cardStage, &sectionNumber) == 2) {
      const std::vector<StageSection> sections = ListStageSections(cardStage);
      // Section numbers count from 1 and the vector from 0. With four sections, 4 is accepted and
      // reads index 3, while 0 and 5 are refused here, before the index is formed.
      if (sectionNumber < 1 || sectionNumber > int(sections.size())) {
        std::fprintf(stderr, "stage %d has no section %d\n", cardStage, sectionNumber);
        return 1;
      }
      session.GameType = cardStage;
      session.Practice = PracticeStage;
      session.Section = sectionNumber;
      session.AtTime = SectionSeekTime(sections[size_t(sectionNumber - 1)]);
      game.StartSession(session);
      if (!game.ScriptRun.Loaded) return 1;
      std::fprintf(stderr, "section %d:%d starts at TIME %d\n", cardStage, sectionNumber,
                   sections[size_t(sectionNumber - 1)].Time);
    } else if (start != "opening") {
      // "opening" itself needs no branch: it matches none of the cases above and leaves the form
      // as start-up left it.
      std::fprintf(stderr, "--start wants opening, title, stage:N, practice:N, card:N:K or section:N:K\n");
      return 2;
    }
    if (replay) {
      // The start and the input come from the file.
      if (!StartReplayInSim(game, std::move(*replay), replayOptions, frames)) return 2;
    }
    // Done after the session or replay has started, so the requested pictures go over whatever
    // that start put into the layers. If a slot is named twice, the last request is the one
    // applied last.
    for (const LayerRequest& r : layerRequests) {
      TMostBackGroundPicture& l = game.Background.Layers;
      TSpellBackTexture& layer = r.slot == 1 ? l.Layer1 : (r.slot == 2 ? l.Layer2 : l.Layer3);
      layer.SetPicture(r.picture, r.type, r.alpha);
    }

    game.DebugOverlay.Shown = overlay;
    // Zero stands for no jump, since the loop counts from 1 and never meets it.
    int seekAt = 0;
    unsigned seekFrame = 0;
    if (!replaySeek.empty() && std::sscanf(replaySeek.c_str(), "%d:%u", &seekAt, &seekFrame) != 2) {
      std::fprintf(stderr, "--replay-seek wants AT:FRAME, got '%s'\n", replaySeek.c_str());
      return 2;
    }
    // Frames count from 1 as in the input script, because 0 is the loading picture. With --frames
    // 0 the body is skipped, but the recording, the checks and the sound file below are still
    // handled.
    for (frame = 1; frame <= frames && !form.CloseRequested(); ++frame) {
      // The jump comes before this frame's input and update, so the frame already plays from the
      // new position. A jump that fails leaves the loop, and the closing steps still run.
      if (frame == seekAt && !game.Replays.SeekTo(seekFrame, game.SeekProgress)) break;
      InputState keys = input.At(frame);
      TPlayer& ship = game.Players.Player;
      // The bot also holds shot through dialogue scenes, which turns their pages.
      if (bot && form.App.AppMode == AppMode::Playing) {
        // The bot decides from the lists as the previous frame left them. It is told when the
        // field is sideways, for which SimDodgeBot has separate home coordinates.
        const InputState botKeys =
            SimDodgeBot{}.Decide(ship, game.Enemies, form.Field.ShotMode == ShotMode::SIDEWAYS);
        // Keys are merged by OR, so the script can add a bomb to the bot's move. Script and bot
        // may also hold opposite directions at once.
        keys.keys |= botKeys.keys;
      }
      // Held above zero through the frame's own countdown, so no hit lands.
      if (invulnerable) ship.InvincibleTimer = std::max(ship.InvincibleTimer, 2);
      // The state must be injected before RunFrame, which plays this frame with it.
      form.Input().Inject(keys);
      form.RunFrame(form.Clock());
      if (!audioPath.empty()) {
        // 44100 / 60 sample frames per game frame; refills raised so far run before the next pull.
        const size_t at = audio.size();
        // The offset is kept as an index, and data() is taken again after the resize, which may
        // move the buffer. In frame 3 it is 2 * 1470 = 2940.
        audio.resize(at + 735 * 2);
        form.Sound()->Pull(audio.data() + at, 735);
      }
      if (auto it = shots.find(frame); it != shots.end()) {
        for (const std::string& path : it->second) {
          if (!form.Device()->SavePng(path)) {
            std::fprintf(stderr, "cannot save %s\n", path.c_str());
            status = 1;
          }
        }
      }
      if (dump.is_open()) {
        // Built after RunFrame, so the values are those at the end of the frame, the same moment a
        // screenshot of it shows.
        nlohmann::json line = {
            {"frame", frame},
            {"app_mode", int(form.App.AppMode)},
            {"rendered", form.Rendered()},
            {"fps", form.Pacer.CurrentFps},
            {"input_cooldown", form.App.InputCooldown},
            {"time", game.ScriptRun.MainCount},
            {"mode", int(game.ScriptRun.Mode)},
            {"score", game.Session.Score},
            {"player", playerJson(game.Players.Player)},
            {"game_over", game.Session.GameOver},
            {"spell", spellJson(game.Session, game.Overlays)},
            {"counts",
             {{"enemies", game.Enemies.Enemies.size()},
              {"bullets", game.Enemies.Bullets.size()},
              {"items", game.Enemies.Items.size()},
              {"effects", game.Enemies.Effects.size()}}},
            {"clear", {{"active", game.Session.ClearActive}, {"countdown", game.Session.ClearCountdown}}},
            {"banners",
             {{"stage", game.Overlays.StageBannerTimer}, {"music", game.Overlays.MusicBannerTimer}}},
            {"background",
             {{"variant", game.Background.Variant},
              {"animation_frame", game.Background.AnimationFrame},
              {"layers", layersJson(game.Background.Layers)},
              {"origin", {form.Field.PlayFieldOriginX, form.Field.PlayFieldOriginY}}}},
            {"title",
             {{"screen", int(game.TitleScreen.Screen)},
              {"cursor", game.TitleScreen.Cursor},
              {"cooldown", game.TitleScreen.Cooldown}}},
            {"dialogue",
             {{"index", game.ScriptRun.DialogueIndex},
              {"window_frames", game.Overlays.WindowFrames},
              {"page_wait", game.ScriptRun.PageWait},
              {"adv_line_count", game.Overlays.AdvLineCount}}},
            {"reference_score", game.Session.ReferenceScore},
            {"game_type", game.Session.GameType},
            {"reload_panel", game.ReloadPanel.Text()},
            {"difficulty", game.Session.Difficulty},
            {"practice",
             {{"kind", game.Practice.Kind}, {"stage", game.Practice.Stage}, {"card", game.Practice.Card}}}};
        // Optional parts are added as extra keys, so lines of a run without these options do not
        // hold them at all.
        if (dumpObjects) line["objects"] = objectsJson(game.Enemies);
        if (dumpHash) line["hash"] = game.World.Hash(uint32_t(frame)).Parts;
        if (!trainer.empty()) line["trainer"] = trainerJson(game.World.Training);
        // dump() without an indent puts the object on one line, and line breaks inside strings are
        // escaped; a reader can split the file at '\n'.
        dump << line.dump() << '\n';
      }
      // A game over held with shot is confirmed in its own frame: leaving play ends the run too.
      if (stopAtEnd &&
          (game.Session.ClearActive || game.Session.GameOver || form.App.AppMode != AppMode::Playing))
        break;
      // Ends the run when playback is over, even if frames are left to run. It stands after the
      // dump, so the frame in which playback stopped is still written.
      if (!replayOptions.ReplayFile.empty() && !game.Replays.Replaying()) break;
    }
    // Runs however the loop ended. Only a non-zero result is taken over, so a 0 does not hide an
    // earlier failed screenshot.
    if (const int replayStatus = FinishReplayInSim(game, replayOptions)) status = replayStatus;
    // A stage file still refused when the run ends (its errors said why; an F6 in --input may
    // have put it right since) never started: the run did not do what it was asked.
    if (!stageFile.empty() && !game.ReloadPanel.Text().empty()) {
      std::fprintf(stderr, "the stage file %s did not start\n", stageFile.c_str());
      if (status == 0) status = 1;
    }
    // Comes after the last use of `game` and of the device. The sound file needs only the
    // collected samples, so it can be written afterwards.
    form.FormDestroy();
    if (!audioPath.empty() && !writeWave(audioPath, audio)) {
      std::fprintf(stderr, "cannot write %s\n", audioPath.c_str());
      status = 1;
    }
  }
  // By now the form is gone; the video shutdown object declared before it is destroyed as main
  // returns.
  return status;
}
