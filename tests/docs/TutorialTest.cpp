// The tutorial stage (content/examples/Tutorial.txt) plays from its first frame to its stage
// clear without a script error, and shows everything it promises: a wave, aimed shots, rings,
// scripted bullets, both lasers, a familiar, a boss with two spell cards and a dialogue scene.
// The ship is parked out of the way and kept unhurt, so the cards end by their clocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "ReferenceExamples.h"
#include "common/GameWorld.h"
#include "core/TextEncoding.h"
#include "objects/EnemyBoss.h"

namespace {

class TutorialStage : public worldtest::GameWorld {};

// The boss comes at 1000; its two 20-second cards, the scene and the pause between them end
// before frame 3700 (see the timeline at the top of the file).
constexpr int kFrames = 3800;

TEST_F(TutorialStage, PlaysToItsStageClearShowingEveryPiece) {
  const std::string text =
      reference::ReadTextFile(reference::RepositoryRoot() / "content" / "examples" / "Tutorial.txt");
  LoadStage(Utf8ToShiftJis(text));
  ParkShip(390, 430);
  Hold({Key::Ctrl});  // dialogue pages turn every 4 frames

  std::map<std::string, int> firstSeen;  // class name -> TIME when it was first on the field
  auto see = [&](const std::string& kind) { firstSeen.emplace(kind, runner.MainCount); };
  std::set<std::string> sceneSeen;
  int cardsDeclared = 0;
  bool spellWasActive = false;
  int clearFrame = -1;
  int mostFairies = 0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    players.Player.InvincibleTimer = 10;
    Frame();
    int enemiesNow = 0;
    for (TEnemyBase* e : enemies.Enemies) {
      see(e->ClassName());
      enemiesNow += std::string(e->ClassName()) == "TEnemy";
    }
    if (frame <= 340) mostFairies = std::max(mostFairies, enemiesNow);
    for (TBulletBase* b : enemies.Bullets) see(b->ClassName());
    if (runner.Mode == RunnerMode::ModeNovel) sceneSeen.insert(frame < 1000 ? "overture" : "talk");
    if (session.SpellActive && !spellWasActive) ++cardsDeclared;
    spellWasActive = session.SpellActive;
    if (session.ClearActive && clearFrame < 0) clearFrame = frame;
  }

  EXPECT_TRUE(errors.Reports.empty())
      << errors.Reports.size() << " script errors, the first: "
      << (errors.Reports.empty() ? "" : FormatScriptErrorLine(errors.Reports[0]));
  // The wave: several fairies on the field at once, firing aimed shots (plain bullets).
  EXPECT_GE(mostFairies, 3);
  EXPECT_TRUE(firstSeen.count("TEnemyBullet1"));
  // The ring thrower's scripted bullets, the beam post's laser and familiar, the boss's lasers.
  for (const char* kind : {"TEnemyTamaScript", "TEnemyTamaLaser1", "TTukaima", "TBoss", "TEnemyTamaLaser2"})
    EXPECT_TRUE(firstSeen.count(kind)) << kind << " never appeared";
  if (firstSeen.count("TBoss")) {
    EXPECT_EQ(firstSeen["TBoss"], 1000);
  }
  if (firstSeen.count("TEnemyTamaLaser1") && firstSeen.count("TTukaima")) {
    EXPECT_LT(firstSeen["TTukaima"], firstSeen["TEnemyTamaLaser1"]);
  }
  // The music's one-frame scene, the talk before the fight, two cards, the stage clear.
  EXPECT_TRUE(sceneSeen.count("overture"));
  EXPECT_TRUE(sceneSeen.count("talk"));
  EXPECT_EQ(cardsDeclared, 2);
  EXPECT_GT(clearFrame, 3000);
}

}  // namespace
