// What every game object and the two object managers reach of the rest of the game: the play
// field, the picture and sound tables, the scene (through the background, which replaces it on
// ResetScene), the play state, the stage runner, the enemy lists and the player. The main window
// makes one and hands it to TEnemyControl, TPlayerControl and every object it creates; a test
// makes its own from the same real classes on the headless platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameValues.h"
#include "objects/ObjectKinds.h"

class PlaySession;
class ScriptEvaluator;
class TBackGround;
class TEnemyControl;
class TInputKit;
class TKitTexture;
class TPlayerControl;
class TScriptRun;
class TSoundKit;
class TSoundList;
class TState;
class TSXScene;
class TTextureList;
struct TSecondStringList2;
struct TSettings;
enum class TextureKind : int;

// A laser order of the enemy commands LA01 and LA02: a beam from (X, Y) along Angle.
struct LaserOrder {
  float X = 0, Y = 0, Angle = 0, BeamWidth = 0, HitDiameter = 0;
  int32_t ChargeFrames = 0, ActiveFrames = 0, Picture = 0;
  float TurnRate = 0;   // LA02 only
  int32_t Ignored = 0;  // LA02's tenth value, kept by the turning laser and never used
};

// Makers of the object kinds the enemy script creates beyond its own bullets: lasers, scripted
// bullets and familiars. A command whose maker is not set is a script error naming the command.
struct ObjectMakers {
  std::function<std::unique_ptr<TBulletBase>(const LaserOrder&)> Laser1, Laser2;
  std::function<std::unique_ptr<TBulletBase>(TSecondStringList2& procedure, float b1, float b2, float b3)>
      ScriptBullet;
  std::function<std::unique_ptr<TEnemyBase>(TSecondStringList2& procedure, float x, float y)> Tukaima;
};

struct ObjectContext {
  // Sound channels of the objects' effects.
  static constexpr int VolleyChannel = 1;
  static constexpr int EnemyShotChannel = 4;
  static constexpr int LaserChannel = 6;
  static constexpr int ExplosionChannel = 8;
  static constexpr int ScriptSoundChannel = 9;
  // Live enemy bullets at most: a script that fires thousands a frame fills the field up to here
  // and its further shots are dropped, so the frame stays playable. Far above any real pattern.
  static constexpr std::size_t MaxBullets = 32768;

  TPlayField& Field;
  TAppState& App;
  TTextureList& Textures;
  TBackGround& Background;
  TSoundKit& Sound;
  TSoundList& Sounds;
  TInputKit& Input;
  TState& State;
  PlaySession& Session;       // the run: score, spell card, stage clear, game over
  const TSettings& Settings;  // the music's level for the scripts' sounds
  TScriptRun& Runner;
  TEnemyControl& Enemies;
  TPlayerControl* Players = nullptr;  // set as soon as the player control exists
  ObjectMakers Makers;

  // The scene every sprite is queued into, or null when there is none.
  [[nodiscard]] TSXScene* Scene() const;
  // A drawable picture, or null for an empty slot or a number outside the table.
  [[nodiscard]] TKitTexture* Texture(TextureKind kind, int n) const;
  // The ship, or null before the player control exists.
  [[nodiscard]] TPlayerBase* Ship() const;
  [[nodiscard]] float PlayerX() const;
  [[nodiscard]] float PlayerY() const;
  // The direction in degrees from a point to the ship, in (−180, 180].
  [[nodiscard]] float AngleToPlayer(float x, float y) const;

  // Stops the channel and plays it again from the start.
  void RestartChannel(int channel) const;
  // Whether another enemy bullet may join the list (see MaxBullets).
  [[nodiscard]] bool RoomForBullet() const;
  void AddBullet(std::unique_ptr<TBulletBase> bullet);
  // An explosion at play-field (x, y) turned by angle degrees.
  void AddExplosion(float angle, float x, float y);

  // The names of the makers (and the player control) that are not set; the game checks at
  // start-up that none is missing.
  [[nodiscard]] std::vector<std::string> MissingLinks() const;
};

// The script function GETANGLETOPLAYERFLOMOBJECT(x, y) of the enemy and bullet dialects: the
// direction from (x, y) to the ship, its two arguments being the comma fields of the group. False
// for any other name.
[[nodiscard]] bool CallAngleToPlayerFunction(const ObjectContext& context, std::string_view name,
                                             std::string_view inside, ScriptEvaluator& evaluator,
                                             float& value);

// Links the managers through the context: the makers of lasers, scripted bullets and familiars;
// the enemy lists get the player, the runner's mode, the score and the makers of explosions and
// items; the stage runner gets the ship's position, the shot deactivation, CREATEENEMY,
// CREATEBOSS and CREATETUKAIMA; the play state gets the ship's figures for its panel.
void ConnectObjects(ObjectContext& context);
