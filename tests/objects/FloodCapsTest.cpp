// Floods a script can start: familiars that make familiars, thousands of CREATEENEMY in one walk
// of MAIN, lasers fired by the thousand. Live enemies and familiars together, and lasers, stop at
// their caps; the first refusal of a stage is a script error of the statement that asked, later
// ones are silent, and everything else goes on.
#include <string>

#include "bullets/EnemyTamaLaser.h"
#include "common/GameWorld.h"

namespace {

using worldtest::GameWorld;

class FloodCaps : public GameWorld {
 protected:
  [[nodiscard]] size_t Lasers() const { return BulletsOf<TEnemyTamaLaser1>().size(); }
  [[nodiscard]] size_t ReportsMentioning(const std::string& text) const {
    size_t n = 0;
    for (const ScriptErrorReport& r : errors.Reports) n += r.Reason.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(FloodCaps, FamiliarsThatMakeFamiliarsStopAtTheEnemyCap) {
  LoadProcedures("PROCEDURE F;\n", "PROCEDURE F;\nBEGIN\nCREATETUKAIMA(F);\nCREATETUKAIMA(F);\nEND;\n");
  root.StageObjects.CreateTukaima(*runner.Procedures.Find("F"));
  for (int frame = 0; frame < 16; ++frame) enemies.Process();
  EXPECT_EQ(enemies.Enemies.size(), ObjectContext::MaxEnemies);
  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_EQ(errors.Reports[0].Procedure, "F");
  EXPECT_EQ(errors.Reports[0].Statement, "CREATETUKAIMA(F);");
  EXPECT_EQ(ReportsMentioning("enemies and familiars on the field"), 1u);
}

TEST_F(FloodCaps, ThousandsOfCreateEnemyInMainStopAtTheEnemyCap) {
  std::string main = "PROCEDURE MAIN;\nBEGIN\nIF TIME <= 3 THEN BEGIN\n";
  for (int i = 0; i < 5000; ++i) main += "CREATEENEMY(E);\n";
  main += "END;\nIF TIME = 3 THEN SETSTAGEOPENINGTEXTURE1(54);\nEND;\n";
  LoadStage("TYPE\nPROCEDURE MAIN;\nPROCEDURE E;\nEND;\nIMPLEMENTATION\n" + main +
            "PROCEDURE E;\nBEGIN\nEND;\n");
  for (int frame = 0; frame < 3; ++frame) {
    runner.RunFrame();
    enemies.Process();
  }
  EXPECT_EQ(enemies.Enemies.size(), ObjectContext::MaxEnemies);
  EXPECT_EQ(ReportsMentioning("enemies and familiars on the field"), 1u);
  EXPECT_EQ(errors.Reports.size(), 1u);
  EXPECT_EQ(overlays.StageBannerTimer, 0) << "MAIN goes on after the refusals of later frames";
}

TEST_F(FloodCaps, LasersStopAtTheirCapAndFiringGoesOn) {
  LoadProcedures("PROCEDURE E;\n",
                 "PROCEDURE E;\nVAR\nI: SINGLE;\nA: SINGLE;\nBEGIN\nFOR I := 0 TO 700 DO BEGIN\n"
                 "LA01(100, 100, 0, 16, 8, 60, 30, 3);\nEND;\nA := A + 1;\nEND;\n");
  ParkShip(300, 400);
  Spawn("E");
  enemies.Process();
  EXPECT_EQ(Lasers(), 700u);
  enemies.Process();
  EXPECT_EQ(Lasers(), ObjectContext::MaxLasers);
  EXPECT_EQ(enemies.LiveLasers, ObjectContext::MaxLasers);
  enemies.Process();
  EXPECT_EQ(Lasers(), ObjectContext::MaxLasers);
  EXPECT_EQ(ReportsMentioning("lasers on the field"), 1u);
  EXPECT_EQ(errors.Reports.size(), 1u);
  TSecondSingle* a = runner.Procedures.Find("E")->Locals->Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->Value, 2) << "only the frame of the first refusal ended its walk there";
  enemies.ClearBullets();
  EXPECT_EQ(enemies.LiveLasers, 0u);
}

}  // namespace
