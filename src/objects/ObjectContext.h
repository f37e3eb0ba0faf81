// What every game object and the two object managers reach of the rest of the game: the play
// field, the picture and sound tables, the scene (through the background, which replaces it on
// ResetScene), the play session and the scripts' overlays, the stage (through StageLink: its
// procedures, names and scenes, never the stage runner itself), the enemy lists, the ship and the
// maker of the objects defined elsewhere. The play world makes one and hands it to TEnemyControl,
// TPlayerControl and every object they create.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/FrameInput.h"
#include "core/GameValues.h"
#include "objects/ObjectKinds.h"
#include "objects/ObjectMaker.h"
#include "objects/StageLink.h"

class PlaySession;
class ScriptEvaluator;
class TBackGround;
class TEnemyControl;
class TKitTexture;
class TSoundKit;
class TSoundList;
class TSXScene;
class TTextureList;
struct TSettings;
struct TStageOverlays;
enum class TextureKind : int;

// What an object that only draws itself on the field reaches (the explosions, the ship's shots):
// the play field (its origin and shot mode), the picture tables and the scene.
struct FieldPictures {
  TPlayField& Field;
  TTextureList& Textures;
  TBackGround& Background;  // holds the scene, which ResetScene replaces

  // The scene every sprite is queued into, or null when there is none.
  [[nodiscard]] TSXScene* Scene() const;
  // A drawable picture, or null for an empty slot or a number outside the table.
  [[nodiscard]] TKitTexture* Texture(TextureKind kind, int n) const;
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
  // Live enemies, bosses and familiars together at most: a familiar that makes familiars, or
  // thousands of CREATEENEMY in one frame, stop here instead of taking the machine's memory.
  static constexpr std::size_t MaxEnemies = 4096;
  // Live lasers at most (a laser is a row of up to 200 segments; it counts as a bullet too).
  static constexpr std::size_t MaxLasers = 1024;

  TPlayField& Field;
  TAppState& App;
  TTextureList& Textures;
  TBackGround& Background;
  TSoundKit& Sound;
  TSoundList& Sounds;
  const FrameInput& Input;    // the buttons of the frame being played
  PlaySession& Session;       // the run: score, spell card, stage clear, game over
  TStageOverlays& Overlays;   // the spell card's name; the dialogue window the ship holds fire for
  const TSettings& Settings;  // the music's level for the scripts' sounds
  StageLink& Stage;           // the procedures, names and scenes of the stage being played
  TEnemyControl& Enemies;
  TObjectMaker& Makers;
  // The ship and its shots. The composition root sets it once the player control exists, which
  // itself is made with this context.
  TPlayerSide* Players = nullptr;
  // The stage (the procedure table's generation) whose first refused enemy or laser has been
  // reported; see RoomForEnemy.
  std::size_t EnemyRefusalReported = std::size_t(-1);
  std::size_t LaserRefusalReported = std::size_t(-1);

  // The part of the context the drawing-only objects get.
  [[nodiscard]] FieldPictures Drawing() const { return {Field, Textures, Background}; }
  [[nodiscard]] TSXScene* Scene() const { return Drawing().Scene(); }
  [[nodiscard]] TKitTexture* Texture(TextureKind kind, int n) const { return Drawing().Texture(kind, n); }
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
  // Whether another enemy, boss or familiar may join the list (see MaxEnemies), and another laser
  // the bullets (see MaxLasers). The first refusal of a stage throws ScriptError, so it is
  // reported with the statement that asked (and ends that walk); later ones only return false.
  [[nodiscard]] bool RoomForEnemy();
  [[nodiscard]] bool RoomForLaser();
  void AddBullet(std::unique_ptr<TBulletBase> bullet);
  // An explosion at play-field (x, y) turned by angle degrees.
  void AddExplosion(float angle, float x, float y);
};

// The script function GETANGLETOPLAYERFLOMOBJECT(x, y) of the enemy and bullet dialects: the
// direction from (x, y) to the ship, its two arguments being the comma fields of the group. False
// for any other name.
[[nodiscard]] bool CallAngleToPlayerFunction(const ObjectContext& context, std::string_view name,
                                             std::string_view inside, ScriptEvaluator& evaluator,
                                             float& value);
