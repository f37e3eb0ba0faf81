// Scripted bullets in real play frames against the same logic in Lua 5.4 and LuaJIT, in one
// process. 5,000 and 20,000 TEnemyTamaScript bullets, made by the game's own maker, live in the
// enemy control; each frame runs the stage runner, the player control and the enemy control's
// Process (script, move, removal box, graze and hit tests with the ship, quads queued into the
// scene, whose queue the null back end empties). The bullets run one procedure over their whole
// scripted life (121 frames: a spiral, an aimed turn at COUNT 60, a picture change at 90,
// NOMORESCRIPT after 120), once with the procedure and once with it emptied; the difference is
// what the script costs. Lua runs the same procedure over tables of the same fields, likewise
// with and without the procedure. Prints milliseconds per frame, best of three, and the ratios.
// Figures only; nothing here is a pass/fail gate.
//
// Then the preparation and compile times of every stage in content/ (or the folder given as the
// one argument).
//
// "bench_game_bullets script N [RUNS]" runs only the scripted game frames with N bullets (ten
// times, or RUNS), for a profiler; "bench_game_bullets lua N [RUNS]" the same in Lua 5.4.
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "BenchWorld.h"
#include "bullets/EnemyTama.h"
#include "lang/Prepare.h"
#include "lang/PreparedStatement.h"
#include "lang/ScriptFiles.h"
#include "objects/EnemyControl.h"
#include "objects/ObjectContext.h"
#include "script/ScriptRun.h"

namespace {

constexpr int kLifeFrames = 121;  // COUNT 1 to 121: NOMORESCRIPT is met on the last
constexpr int kRepeats = 3;       // each figure is the best of this many runs
constexpr float kShipX = 200.0f;
constexpr float kShipY = 440.0f;

// SHOT is the bullets' procedure; IDLE is the same procedure emptied.
constexpr const char* kStageText = R"(TYPE
PROCEDURE OPENING;
PROCEDURE MAIN;
PROCEDURE SHOT;
PROCEDURE IDLE;
END;
IMPLEMENTATION
PROCEDURE OPENING;
BEGIN
  SETSHOTMODE(VERTICAL);
END;
PROCEDURE MAIN;
BEGIN
END;
PROCEDURE SHOT;
BEGIN
  IF COUNT = 1 THEN SETX(200);
  IF COUNT = 1 THEN SETY(100);
  IF COUNT = 1 THEN SETPICTUREID(20+B2);
  IF COUNT < 60 THEN SETSPEED(COUNT*0.05);
  IF COUNT < 60 THEN SETANGLE(B1+COUNT*2);
  IF COUNT = 60 THEN SETANGLE(GETANGLETOPLAYER);
  IF COUNT = 60 THEN SETSPEED(3);
  IF COUNT = 90 THEN SETPICTUREID(60+B2);
  IF COUNT > 120 THEN NOMORESCRIPT;
END;
PROCEDURE IDLE;
BEGIN
END;
)";

// The same procedure in Lua (5.1 and 5.4 alike), over tables holding a bullet's fields, with the
// bullet commands as the game defines them (the picture rule included). frame() counts, runs the
// procedure and moves every bullet; idle() does the same without the procedure.
constexpr const char* kLuaScript = R"(
local cos, sin, rad, deg, floor = math.cos, math.sin, math.rad, math.deg, math.floor
local atan2 = math.atan2 or math.atan
local PX, PY = ...
local function radius_of(n)
  if n >= 10 and n <= 19 then return 4 end
  if n >= 20 and n <= 39 then return 6 end
  if n >= 50 and n <= 59 then return 5 end
  if n >= 60 and n <= 69 then return 2 end
  if n >= 70 and n <= 79 then return 4 end
  if n >= 80 and n <= 89 then return 8 end
  if n >= 100 and n <= 109 then return 6 end
  return 0
end
local function setpictureid(b, v)
  local n = floor(v + 0.5)
  b.picture = n
  b.rotates = true
  if b.radius == 0 then
    b.radius = radius_of(n)
    if n >= 10 and n <= 19 then b.rotates = false end
  end
end
local function setangle(b, a)
  b.angle = a
  b.vx = cos(rad(a)) * b.speed
  b.vy = sin(rad(a)) * b.speed
end
local function setspeed(b, s)
  b.speed = s
  b.vx = cos(rad(b.angle)) * s
  b.vy = sin(rad(b.angle)) * s
end
local function shot(b)
  local count = b.count
  if count == 1 then b.x = 200 end
  if count == 1 then b.y = 100 end
  if count == 1 then setpictureid(b, 20 + b.b2) end
  if count < 60 then setspeed(b, count * 0.05) end
  if count < 60 then setangle(b, b.b1 + count * 2) end
  if count == 60 then setangle(b, deg(atan2(PY - b.y, PX - b.x))) end
  if count == 60 then setspeed(b, 3) end
  if count == 90 then setpictureid(b, 60 + b.b2) end
  if count > 120 then b.finished = true end
end
bullets = {}
function spawn(n)
  bullets = {}
  for i = 1, n do
    bullets[i] = {x = 0.0, y = 0.0, vx = 0.0, vy = 0.0, angle = 0.0, speed = 0.0, picture = 0, radius = 0,
                  rotates = false, count = 0, finished = false, b1 = (i - 1) * 360.0 / n, b2 = (i - 1) % 10}
  end
end
function frame()
  local bs = bullets
  for i = 1, #bs do
    local b = bs[i]
    if not b.finished then
      b.count = b.count + 1
      shot(b)
    end
    b.x = b.x + b.vx
    b.y = b.y + b.vy
  end
end
function idle()
  local bs = bullets
  for i = 1, #bs do
    local b = bs[i]
    if not b.finished then b.count = b.count + 1 end
    b.x = b.x + b.vx
    b.y = b.y + b.vy
  end
end
function checksum()
  local s = 0.0
  for i = 1, #bullets do s = s + bullets[i].x + bullets[i].y + bullets[i].picture end
  return s
end
)";

// The processor time of this thread: the machines these run on are shared, and time spent waiting
// for a core is no part of a frame's cost. Both the game and Lua are measured this way.
struct Clock {
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
  }
};

// ---- The game

// The managers a play frame runs, made by the game's composition root on the null back end.
struct World : BenchWorld {
  World() : BenchWorld("orbweave-bench-game-bullets", kStageText) {
    root.Players.Player.X = kShipX;
    root.Players.Player.Y = kShipY;
  }

  // A fresh volley: B1 spreads the bullets round the circle, B2 picks one of ten pictures.
  void Spawn(const char* procedureName, int count) {
    root.Enemies.ClearBullets();
    TSecondStringList2& procedure = *root.ScriptRun.Procedures.Find(procedureName);
    for (int i = 0; i < count; ++i) {
      root.Objects.AddBullet(root.Objects.Makers.MakeScriptBullet(procedure, float(i) * 360.0f / float(count),
                                                                  float(i % 10), 0.0f));
    }
  }

  // The stage's MAIN, then the ship and the enemy side; the sprite queue emptied, not drawn.
  void Frame() {
    root.ScriptRun.RunFrame();
    BenchWorld::Frame();
  }

  [[nodiscard]] double Checksum() const {
    double sum = 0;
    for (const TBulletBase* bullet : root.Enemies.Bullets)
      sum += double(bullet->PosX) + bullet->PosY + bullet->Picture;
    return sum;
  }
};

struct Figures {
  double MsPerFrame = 0;
  double Checksum = 0;
  std::size_t Bullets = 0;  // live after the last frame
};

Figures RunGame(World& world, const char* procedure, int count) {
  world.Spawn(procedure, count);
  const auto start = Clock::now();
  for (int frame = 0; frame < kLifeFrames; ++frame) world.Frame();
  const double ms = (Clock::now() - start) / kLifeFrames;
  return {ms, world.Checksum(), world.root.Enemies.Bullets.size()};
}

// ---- Lua, loaded at run time: Lua 5.4 and LuaJIT export the same names, so neither is linked.

struct lua_State;

class LuaRuntime {
 public:
  // Null when the library is not installed.
  static std::unique_ptr<LuaRuntime> Open(const char* library, bool is51) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    auto lua = std::unique_ptr<LuaRuntime>(new LuaRuntime(handle, is51));
    if (!lua->Bound()) return nullptr;
    return lua;
  }
  ~LuaRuntime() {
    if (State) close_(State);
    dlclose(Handle);
  }
  LuaRuntime(const LuaRuntime&) = delete;
  LuaRuntime& operator=(const LuaRuntime&) = delete;

  // Loads the script with the ship's position as its arguments; false with a message on failure.
  bool Load(const char* script, std::string& error) {
    State = newstate_();
    openlibs_(State);
    if (loadstring_(State, script) != 0 ||
        (pushnumber_(State, kShipX), pushnumber_(State, kShipY), Call(2, 0) != 0)) {
      error = tolstring_(State, -1, nullptr);
      return false;
    }
    return true;
  }

  Figures Run(const char* frameFunction, int count) {
    GetGlobal("spawn");
    pushnumber_(State, double(count));
    (void)Call(1, 0);
    const auto start = Clock::now();
    for (int frame = 0; frame < kLifeFrames; ++frame) {
      GetGlobal(frameFunction);
      (void)Call(0, 0);
    }
    const double ms = (Clock::now() - start) / kLifeFrames;
    GetGlobal("checksum");
    (void)Call(0, 1);
    const double checksum = Is51 ? tonumber51_(State, -1) : tonumberx_(State, -1, nullptr);
    settop_(State, 0);
    return {ms, checksum, std::size_t(count)};
  }

 private:
  static constexpr int kGlobalsIndex51 = -10002;  // LUA_GLOBALSINDEX of Lua 5.1

  LuaRuntime(void* handle, bool is51) : Handle(handle), Is51(is51) {
    Bind(newstate_, "luaL_newstate");
    Bind(openlibs_, "luaL_openlibs");
    Bind(loadstring_, "luaL_loadstring");
    Bind(pushnumber_, "lua_pushnumber");
    Bind(tolstring_, "lua_tolstring");
    Bind(settop_, "lua_settop");
    Bind(close_, "lua_close");
    if (is51) {
      Bind(pcall51_, "lua_pcall");
      Bind(getfield_, "lua_getfield");
      Bind(tonumber51_, "lua_tonumber");
    } else {
      Bind(pcallk_, "lua_pcallk");
      Bind(getglobal_, "lua_getglobal");
      Bind(tonumberx_, "lua_tonumberx");
    }
  }
  template <class F>
  void Bind(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(Handle, name));
    if (!function) Missing = true;
  }
  [[nodiscard]] bool Bound() const { return !Missing; }

  int Call(int arguments, int results) {
    return Is51 ? pcall51_(State, arguments, results, 0) : pcallk_(State, arguments, results, 0, 0, nullptr);
  }
  void GetGlobal(const char* name) {
    if (Is51)
      getfield_(State, kGlobalsIndex51, name);
    else
      getglobal_(State, name);
  }

  void* Handle;
  bool Is51;
  bool Missing = false;
  lua_State* State = nullptr;
  lua_State* (*newstate_)() = nullptr;
  void (*openlibs_)(lua_State*) = nullptr;
  int (*loadstring_)(lua_State*, const char*) = nullptr;
  void (*pushnumber_)(lua_State*, double) = nullptr;
  const char* (*tolstring_)(lua_State*, int, std::size_t*) = nullptr;
  void (*settop_)(lua_State*, int) = nullptr;
  void (*close_)(lua_State*) = nullptr;
  int (*pcall51_)(lua_State*, int, int, int) = nullptr;
  void (*getfield_)(lua_State*, int, const char*) = nullptr;
  double (*tonumber51_)(lua_State*, int) = nullptr;
  int (*pcallk_)(lua_State*, int, int, int, std::intptr_t, void*) = nullptr;
  int (*getglobal_)(lua_State*, const char*) = nullptr;
  double (*tonumberx_)(lua_State*, int, int*) = nullptr;
};

template <class F>
Figures Best(F run) {
  Figures best = run();
  for (int r = 1; r < kRepeats; ++r) {
    const Figures f = run();
    if (f.MsPerFrame < best.MsPerFrame) best = f;
  }
  return best;
}

// A peer's figures: the frame with and without the procedure, and what the procedure costs.
struct Peer {
  const char* Name;
  std::unique_ptr<LuaRuntime> Lua;
  Figures Scripted, Idle;
  [[nodiscard]] double Cost() const { return Scripted.MsPerFrame - Idle.MsPerFrame; }
};

// Preparing each stage of a content folder (read, split, procedures built and compiled) and the
// compile alone (every statement's parts and expressions read into their compiled form), best of
// kRepeats each. The files are read from the folder, whatever stages it holds.
void PrintStageCompileTimes(const std::filesystem::path& content) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(content, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Stage", 0) == 0 && name.find("Talk") == std::string::npos &&
        entry.path().extension() == ".txt")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::printf("no stage files in %s: no compile times\n", content.c_str());
    return;
  }
  SetScriptErrorSink([](const ScriptErrorReport&) {});
  std::printf(
      "\nStage preparation, ms of processor time (best of %d): the whole preparation, and the compile in "
      "it\n",
      kRepeats);
  std::printf("%14s | %10s %10s | %10s %10s\n", "stage", "statements", "procedures", "prepare", "compile");
  for (const auto& file : files) {
    double prepare = 1e9, compile = 1e9;
    std::size_t statements = 0, procedures = 0;
    for (int r = 0; r < kRepeats; ++r) {
      TStatementList store;
      TProcedureTable table;
      const auto start = Clock::now();
      (void)LoadStageFile(file, store, table, content);
      prepare = std::min(prepare, Clock::now() - start);
      statements = 0;
      procedures = 0;
      for (std::size_t p = 0; p < table.Count(); ++p) {
        if (const TSecondStringList2* procedure = table.ProcedureAt(p)) {
          ++procedures;
          statements += procedure->Statements->size();
          procedure->Prepared.reset();  // compiled again below, alone
        }
      }
      const auto compileStart = Clock::now();
      CompileProcedures(table);
      compile = std::min(compile, Clock::now() - compileStart);
    }
    std::printf("%14s | %10zu %10zu | %10.3f %10.3f\n", file.filename().c_str(), statements, procedures,
                prepare, compile);
  }
}

}  // namespace

int main(int argc, char** argv) {
  SetScriptErrorSink([](const ScriptErrorReport& report) {
    std::fprintf(stderr, "%s\n", FormatScriptErrorLine(report).c_str());
  });
  World world;
  if (argc > 2 && std::string_view(argv[1]) == "script") {
    const int count = std::max(1, std::atoi(argv[2]));
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    for (int r = 0; r < runs; ++r)
      std::printf("%.3f ms per frame\n", RunGame(world, "SHOT", count).MsPerFrame);
    return 0;
  }

  Peer peers[] = {{"Lua 5.4", LuaRuntime::Open("liblua5.4.so.0", false), {}, {}},
                  {"LuaJIT", LuaRuntime::Open("libluajit-5.1.so.2", true), {}, {}}};
  for (Peer& peer : peers) {
    std::string error;
    if (peer.Lua && !peer.Lua->Load(kLuaScript, error)) {
      std::fprintf(stderr, "%s: %s\n", peer.Name, error.c_str());
      peer.Lua.reset();
    }
    if (!peer.Lua) std::printf("%s is not installed: its columns stay empty\n", peer.Name);
  }
  if (argc > 2 && std::string_view(argv[1]) == "lua") {
    const int count = std::max(1, std::atoi(argv[2]));
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    if (!peers[0].Lua) return 1;
    for (int r = 0; r < runs; ++r)
      std::printf("%.3f ms per frame\n", peers[0].Lua->Run("frame", count).MsPerFrame);
    return 0;
  }

  std::printf(
      "Scripted bullets in play frames, %d frames of their life, ms of processor time per frame (best of "
      "%d)\n",
      kLifeFrames, kRepeats);
  std::printf("%8s | %9s %9s %9s | %9s %9s %9s | %9s %9s %9s | %12s %12s\n", "bullets", "game", "emptied",
              "script", "Lua 5.4", "emptied", "script", "LuaJIT", "emptied", "script", "script/Lua",
              "script/JIT");
  for (const int count : {5000, 20000}) {
    const Figures scripted = Best([&] { return RunGame(world, "SHOT", count); });
    const Figures idle = Best([&] { return RunGame(world, "IDLE", count); });
    for (Peer& peer : peers) {
      if (!peer.Lua) continue;
      peer.Scripted = Best([&] { return peer.Lua->Run("frame", count); });
      peer.Idle = Best([&] { return peer.Lua->Run("idle", count); });
    }
    const double cost = scripted.MsPerFrame - idle.MsPerFrame;
    std::printf("%8d | %9.3f %9.3f %9.3f", count, scripted.MsPerFrame, idle.MsPerFrame, cost);
    for (const Peer& peer : peers) {
      if (peer.Lua)
        std::printf(" | %9.3f %9.3f %9.3f", peer.Scripted.MsPerFrame, peer.Idle.MsPerFrame, peer.Cost());
      else
        std::printf(" | %9s %9s %9s", "-", "-", "-");
    }
    for (const Peer& peer : peers) {
      if (peer.Lua)
        std::printf(" %12.2f", cost / peer.Cost());
      else
        std::printf(" %12s", "-");
    }
    std::printf("\n");
    std::printf("         checksums: game %.6g (%zu bullets left)", scripted.Checksum, scripted.Bullets);
    for (const Peer& peer : peers)
      if (peer.Lua) std::printf(", %s %.6g", peer.Name, peer.Scripted.Checksum);
    std::printf(" (Lua computes in double precision)\n");
  }
  std::printf(
      "script = the frame with the procedure minus the frame with it emptied; the ratios compare "
      "those costs\n");
  PrintStageCompileTimes(argc > 1 ? std::filesystem::path(argv[1])
                                  : std::filesystem::path(ORBWEAVE_CONTENT_DIR));
  return 0;
}
