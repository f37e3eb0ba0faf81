// Scripted bullets per frame: 5,000 and 20,000 bullets walking a typical bullet procedure on the
// real walker with the bullet dialect's rules (speed and angle changed every frame for 60 frames,
// an aimed turn, a picture change, NOMORESCRIPT), read from the statement texts and through the
// prepared statements, against the same logic in Lua 5.4 in this process. Also the stage timeline:
// a Main of 500 TIME-guarded statements. Prints milliseconds per frame and the ratio to Lua.
// Figures only; nothing here is a pass/fail gate.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "lang/Roading.h"

namespace {

// Has to agree with the literal 60s in both scripts. With a larger value, the extra frames would
// only drift finished bullets and pull the average down.
constexpr int kScriptFrames = 60;  // the procedure's own life: NOMORESCRIPT at COUNT 60
constexpr int kRepeats = 3;        // each figure is the best of this many runs (least disturbed)
// The Lua script holds the same point as PX and PY. If the two differ, the aimed turn at COUNT 30
// goes elsewhere and the checksums stop being comparable.
constexpr float kPlayerX = 200.0f;
constexpr float kPlayerY = 400.0f;
// Multiplying by this turns degrees into radians, dividing by it turns radians into degrees.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// The bullet procedure, as a stage file would hold it.
constexpr const char* kBulletScript = R"(TYPE
PROCEDURE SHOT;
END;
IMPLEMENTATION
PROCEDURE SHOT;
BEGIN
  IF COUNT = 1 THEN BEGIN
    SETPICTUREID(B3);
    SETANGLE(B1);
  END;
  IF COUNT <= 60 THEN BEGIN
    SETSPEED(B2 + COUNT * 0.05);
    SETANGLE(GETANGLE + 1.5);
  END;
  IF COUNT = 30 THEN SETANGLE(GETANGLETOPLAYER);
  IF COUNT = 45 THEN SETPICTUREID(GETPICTUREID + 1);
  IF COUNT = 60 THEN NOMORESCRIPT;
END;
)";

// The same logic in Lua: the frame loop runs in Lua too, over tables of bullet fields.
constexpr const char* kLuaScript = R"(
local cos, sin, atan, rad, deg, floor = math.cos, math.sin, math.atan, math.rad, math.deg, math.floor
local PX, PY = 200.0, 400.0
local function setangle(b, a) b.angle = a; b.vx = cos(rad(a)) * b.speed; b.vy = sin(rad(a)) * b.speed end
local function setspeed(b, s) b.speed = s; b.vx = cos(rad(b.angle)) * s; b.vy = sin(rad(b.angle)) * s end
local function shot(b)
  local count = b.count
  if count == 1 then b.picture = floor(b.b3 + 0.5); setangle(b, b.b1) end
  if count <= 60 then setspeed(b, b.b2 + count * 0.05); setangle(b, b.angle + 1.5) end
  if count == 30 then setangle(b, deg(atan(PY - b.y, PX - b.x))) end
  if count == 45 then b.picture = b.picture + 1 end
  if count == 60 then b.finished = true end
end
bullets = {}
function spawn(n)
  bullets = {}
  for i = 1, n do
    bullets[i] = {x = 0.0, y = 0.0, vx = 0.0, vy = 0.0, angle = 0.0, speed = 0.0, picture = 0, count = 0,
                  finished = false, b1 = (i % 360) * 1.0, b2 = 1.0 + (i % 5) * 0.25, b3 = 20 + i % 10}
  end
end
function frame()
  for i = 1, #bullets do
    local b = bullets[i]
    if not b.finished then b.count = b.count + 1; shot(b) end
    b.x = b.x + b.vx; b.y = b.y + b.vy
  end
end
function checksum()
  local s = 0.0
  for i = 1, #bullets do s = s + bullets[i].x + bullets[i].y + bullets[i].picture end
  return s
end
)";

// A scripted bullet with the bullet dialect's names and commands, on the shared walker.
class BenchBullet : public ScriptHost {
 public:
  // Procedure is kept as a reference and the walker gets a raw pointer to its Locals, so the table
  // that owns the procedure has to outlive the bullet. RunScriptBullets declares the table before
  // the vector of bullets, which destroys the bullets first.
  BenchBullet(const TProcedureTable& procedures, const TSecondStringList2& procedure, float b1, float b2,
              float b3)
      : Procedure(procedure),
        B1(b1),
        B2(b2),
        B3(b3),
        Walker(*this, kBulletRules, procedures, procedure.Locals.get()) {}

  // Age goes up before the walk, so the script's first frame sees COUNT = 1. NOMORESCRIPT falls on
  // the sixtieth walk, the last one timed, so the early return does not thin out the measured
  // work.
  void Update() {
    if (Finished) return;
    ++Age;
    (void)Walker.Run(Procedure);
  }
  // Kept apart from Update because a bullet whose script has finished still moves on with its last
  // velocity.
  void Move() {
    PosX += VelX;
    PosY += VelY;
  }

  int ExecuteLine(std::string_view statement) override;
  bool GetValue(std::string_view name, float& value) override {
    // Own names, then the stage's, then the procedure's variables, then B1 to B3.
    if (name == "COUNT")
      value = float(Age);
    else if (name == "GETSELFX")
      value = PosX;
    else if (name == "GETSELFY")
      value = PosY;
    else if (name == "GETPICTUREID")
      value = float(Picture);
    else if (name == "GETANGLE")
      value = Angle;
    else if (name == "GETIDOUX")
      value = VelX;
    else if (name == "GETIDOUY")
      value = VelY;
    else if (name == "GETANGLETOPLAYER")
      value = float(std::atan2(double(kPlayerY) - PosY, double(kPlayerX) - PosX) / kDegrees);
    else if (name == "TIME")
      value = 100.0f;
    else if (name == "GETPLAYERX")
      value = kPlayerX;
    else if (name == "GETPLAYERY")
      value = kPlayerY;
    else if (name == "TRUE")
      value = 1.0f;
    else if (name == "FALSE")
      value = 0.0f;
    else if (Walker.LocalValue(name, value))
      return true;
    else if (name == "B1")
      value = B1;
    else if (name == "B2")
      value = B2;
    else if (name == "B3")
      value = B3;
    else
      return false;
    // Reached by the branches that set value themselves. LocalValue has already filled it and
    // returns directly, and an unknown name returns false with value untouched.
    return true;
  }

  // The argument is evaluated before Angle is overwritten, so GETANGLE inside it reads the old
  // angle: from 10 degrees, SETANGLE(GETANGLE + 1.5) gives 11.5.
  int SetAngle(const ScriptLine& line) {
    Angle = line.Evaluate(line.BalancedInner());
    Recompute();
    return kNextStatement;
  }
  // Uses the angle as it stands. When SETANGLE follows in the same frame, the velocity is worked
  // out again with the new speed and the new angle.
  int SetSpeed(const ScriptLine& line) {
    Speed = line.Evaluate(line.BalancedInner());
    Recompute();
    return kNextStatement;
  }
  // The expression yields a float while a picture is a whole number, hence the rounding. A bullet
  // with B3 = 27 shows picture 27 from COUNT 1 and 28 from COUNT 45.
  int SetPictureId(const ScriptLine& line) {
    Picture = RoundToInteger(line.Evaluate(line.BalancedInner()));
    return kNextStatement;
  }
  // Sets a flag and lets the current walk go on to the next statement. Update reads the flag on
  // its next call.
  int NoMoreScript(const ScriptLine&) {
    Finished = true;
    return kNextStatement;
  }

  const TSecondStringList2& Procedure;
  float B1, B2, B3;
  int Age = 0;
  float PosX = 0, PosY = 0, VelX = 0, VelY = 0, Angle = 0, Speed = 0;
  std::int32_t Picture = 0;
  bool Finished = false;
  // Declared last, so the fields above are already initialised when the constructor hands *this to
  // the walker.
  ScriptWalker Walker;

 private:
  // Move reads only VelX and VelY, so each change of Angle or Speed has to end here or the bullet
  // keeps its old course. At angle 90 and speed 2 the velocity is about (0, 2). The sums run in
  // double and are then narrowed to float.
  void Recompute() {
    VelX = float(std::cos(double(Angle) * kDegrees) * Speed);
    VelY = float(std::sin(double(Angle) * kDegrees) * Speed);
  }
};

// The size counts both halves, the looping control rows and the five rows here, so adding a
// command means raising the inner 5 and the outer 10 together.
const std::array<ScriptCommand<BenchBullet>, 10> kBulletCommands =
    JoinRows<BenchBullet>(LoopingControlRows<BenchBullet>(),
                          std::array<ScriptCommand<BenchBullet>, 5>{{
                              AssignmentRow<BenchBullet>(),
                              {"SETANGLE", Match::Prefix, Control::None, &BenchBullet::SetAngle},
                              {"SETSPEED", Match::Prefix, Control::None, &BenchBullet::SetSpeed},
                              {"SETPICTUREID", Match::Prefix, Control::None, &BenchBullet::SetPictureId},
                              {"NOMORESCRIPT", Match::Prefix, Control::None, &BenchBullet::NoMoreScript},
                          }});

// Defined after the table because it needs the table, which in turn needs the finished class for
// its member pointers.
int BenchBullet::ExecuteLine(std::string_view statement) {
  return RunCommandTable(*this, kBulletCommands, Walker, statement);
}

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The checksum sums final positions and pictures, which shows whether two runs took their bullets
// to the same end state.
struct Figures {
  double MsPerFrame;
  double Checksum;
};

// Milliseconds per frame over the bullets' 60 scripted frames (update, then move, as the game does).
Figures RunScriptBullets(int count, bool prepared) {
  const TStatementList store = SplitScriptText(kBulletScript);
  TProcedureTable procedures;
  PrepareStageStatements(store, procedures, {}, "bench");
  // The result of Find is dereferenced unchecked, so the script text has to go on declaring a
  // procedure named SHOT.
  const TSecondStringList2& shot = *procedures.Find("SHOT");
  std::vector<std::unique_ptr<BenchBullet>> bullets;
  bullets.reserve(static_cast<std::size_t>(count));
  // Counts from 1 like spawn in the Lua script, so both sides get equal parameters: bullet 7 has
  // B1 = 7, B2 = 1.5 and B3 = 27.
  for (int i = 1; i <= count; ++i) {
    bullets.push_back(std::make_unique<BenchBullet>(procedures, shot, float(i % 360),
                                                    1.0f + float(i % 5) * 0.25f, float(20 + i % 10)));
    // The stage is prepared the same way in both modes; this switch decides which form the walker
    // reads.
    bullets.back()->Walker.UsePreparedStatements(prepared);
  }
  // Splitting, preparing and allocating are done by now and stay out of the figure.
  const auto start = Clock::now();
  for (int frame = 0; frame < kScriptFrames; ++frame) {
    for (auto& bullet : bullets) {
      bullet->Update();
      bullet->Move();
    }
  }
  const double ms = Milliseconds(Clock::now() - start) / kScriptFrames;
  double checksum = 0;
  for (const auto& bullet : bullets) checksum += double(bullet->PosX) + bullet->PosY + bullet->Picture;
  return {ms, checksum};
}

// Needs kLuaScript already run in this state, as it calls the globals defined there. The calls are
// unprotected, so a Lua error ends the process instead of coming back as a result.
Figures RunLuaBullets(lua_State* lua, int count) {
  lua_getglobal(lua, "spawn");
  lua_pushinteger(lua, count);
  lua_call(lua, 1, 0);
  const auto start = Clock::now();
  // One call from C++ per frame covers every bullet, so the cost of crossing into Lua is spread
  // over the whole volley.
  for (int frame = 0; frame < kScriptFrames; ++frame) {
    lua_getglobal(lua, "frame");
    lua_call(lua, 0, 0);
  }
  const double ms = Milliseconds(Clock::now() - start) / kScriptFrames;
  lua_getglobal(lua, "checksum");
  lua_call(lua, 0, 1);
  const double checksum = lua_tonumber(lua, -1);
  lua_pop(lua, 1);
  // Collects the tables that spawn replaced, outside the timed part, so that their clean-up does
  // not fall into a later run.
  lua_gc(lua, LUA_GCCOLLECT);
  return {ms, checksum};
}

// The stage's timeline: Main of 500 statements IF TIME = t THEN CREATEENEMY(...), one walk per frame.
class TimelineStage : public ScriptHost {
 public:
  int ExecuteLine(std::string_view statement) override;
  bool GetValue(std::string_view name, float& value) override {
    // Locals come first here, unlike in BenchBullet, so a local named TIME would hide the stage
    // clock.
    if (Walker.LocalValue(name, value)) return true;
    if (name != "TIME") return false;
    value = float(Time);
    return true;
  }
  // Creates nothing: it adds up the length of the captured text, which gives the command a small,
  // visible effect.
  int Spawn(const ScriptLine& line) {
    Spawned += line.Group(1).size();
    return kNextStatement;
  }
  // Has to stay above Walker, whose initialiser takes this table.
  TProcedureTable Procedures;
  ScriptWalker Walker{*this, kStageRules, Procedures};
  int Time = 0;
  std::size_t Spawned = 0;
};

// The control rows name their kind of control and no handler. The space in "IF " keeps the row
// from taking a statement that merely begins with those two letters.
const std::array<ScriptCommand<TimelineStage>, 4> kTimelineCommands = {{
    {"GOTO", Match::Prefix, Control::Goto},
    {"IF ", Match::Prefix, Control::If},
    {"CREATEENEMY", Match::Prefix, Control::None, &TimelineStage::Spawn},
    {":=", Match::Contains, Control::Assign},
}};

int TimelineStage::ExecuteLine(std::string_view statement) {
  return RunCommandTable(*this, kTimelineCommands, Walker, statement);
}

double RunTimeline(bool prepared) {
  constexpr int kFrames = 2000;
  std::string source = "TYPE PROCEDURE MAIN; END;\nIMPLEMENTATION\nPROCEDURE MAIN;\nBEGIN\n";
  // The guards run from TIME = 7 to TIME = 3500 in steps of 7. Over 2,000 frames the first 285
  // come true once each (285 * 7 = 1995), so a frame spawns at most one enemy and mostly measures
  // failed guards.
  for (int k = 1; k <= 500; ++k)
    source +=
        "  IF TIME = " + std::to_string(k * 7) + " THEN CREATEENEMY(ENEMY" + std::to_string(k % 40) + ");\n";
  source += "END;\n";
  TimelineStage stage;
  stage.Walker.UsePreparedStatements(prepared);
  const TStatementList store = SplitScriptText(source);
  PrepareStageStatements(store, stage.Procedures, {}, "bench");
  const TSecondStringList2& main = *stage.Procedures.Find("MAIN");
  const auto start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    // Raised before the walk, so MAIN sees TIME 1 to 2000.
    ++stage.Time;
    stage.Walker.CurrentLocals = nullptr;
    (void)stage.Walker.Run(main);
  }
  return Milliseconds(Clock::now() - start) / kFrames;
}

// Keeps the whole record of the fastest run, so the time and the checksum come from the same run.
template <class F>
Figures Best(F run) {
  Figures best = run();
  for (int r = 1; r < kRepeats; ++r) {
    const Figures f = run();
    if (f.MsPerFrame < best.MsPerFrame) best = f;
  }
  return best;
}

}  // namespace

// "bench_bullets prepared" runs only the prepared bullets, for a profiler.
int main(int argc, char** argv) {
  // Handled before the Lua state is created, so a profile holds script work alone.
  if (argc > 1 && std::string_view(argv[1]) == "prepared") {
    for (int r = 0; r < 10; ++r) std::printf("%.3f ms per frame\n", RunScriptBullets(20000, true).MsPerFrame);
    return 0;
  }
  // Script errors go to stderr, apart from the table on stdout.
  SetScriptErrorSink([](const ScriptErrorReport& report) {
    std::fprintf(stderr, "%s\n", FormatScriptErrorLine(report).c_str());
  });
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  // Running the chunk defines spawn, frame and checksum, which RunLuaBullets looks up by name.
  if (luaL_dostring(lua, kLuaScript) != LUA_OK) {
    std::fprintf(stderr, "lua: %s\n", lua_tostring(lua, -1));
    return 1;
  }
  std::printf("Scripted bullets, %d scripted frames each, ms per frame (best of %d)\n", kScriptFrames,
              kRepeats);
  std::printf("%8s %12s %12s %12s %18s %18s\n", "bullets", "text", "prepared", "Lua 5.4", "text / Lua",
              "prepared / Lua");
  for (const int count : {5000, 20000}) {
    const Figures text = Best([&] { return RunScriptBullets(count, false); });
    const Figures prepared = Best([&] { return RunScriptBullets(count, true); });
    const Figures lua54 = Best([&] { return RunLuaBullets(lua, count); });
    std::printf("%8d %12.3f %12.3f %12.3f %18.2f %18.2f\n", count, text.MsPerFrame, prepared.MsPerFrame,
                lua54.MsPerFrame, text.MsPerFrame / lua54.MsPerFrame, prepared.MsPerFrame / lua54.MsPerFrame);
    // Compared without a tolerance, since both roads should do the same float arithmetic. Lua's
    // sum is just printed, because its doubles round differently.
    if (text.Checksum != prepared.Checksum)
      std::printf("  the two roads ended in different places: %.9g vs %.9g\n", text.Checksum,
                  prepared.Checksum);
    std::printf("  checksums: script %.6g, Lua %.6g (Lua computes in double precision)\n", prepared.Checksum,
                lua54.Checksum);
  }
  lua_close(lua);
  // Best of three, written out by hand: changing kRepeats does not change it.
  const double timelineText = std::min({RunTimeline(false), RunTimeline(false), RunTimeline(false)});
  const double timelinePrepared = std::min({RunTimeline(true), RunTimeline(true), RunTimeline(true)});
  std::printf("Stage Main, 500 TIME-guarded statements: text %.4f ms per frame, prepared %.4f ms per frame\n",
              timelineText, timelinePrepared);
  return 0;
}
