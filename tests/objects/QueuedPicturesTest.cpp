// Fast-forward: the quads of frames that are not rendered stay queued for the next render, so a
// dialogue page turn, a cleared adventure text and a new spell-card name must not free a text
// picture those quads still show. Each case queues frames without a render, turns the picture
// over, and checks every picture of the queued quads before the render reads them.
#include <string>

#include "common/GameWorld.h"
#include "common/QueuedPictures.h"
#include "objects/EnemyBoss.h"

namespace {

using testsupport::ExpectQueuedPicturesAlive;
using testsupport::NoteQueuedPictures;

class QueuedPictures : public worldtest::GameWorld {
 protected:
  void SetUp() override {
    fillSlots(textures.BackTextures, 62, [](int) { return worldtest::MakePicture(256, 256); });
  }

  // Frames without a render, then one more holding Ctrl (which turns a page): the pictures of
  // the quads queued before it must all still be there for the render.
  void FastForwardThenTurn(int frames) {
    for (int i = 0; i < frames; ++i) FastForwardFrame();
    const auto noted = NoteQueuedPictures(*background.Scene);
    ASSERT_FALSE(noted.empty());
    Hold({Key::Ctrl});
    FastForwardFrame();
    ExpectQueuedPicturesAlive(noted);
    background.Scene->Render(nullptr);  // the render reads them, then lets them go
  }
};

// A page of wide letters, then one of a narrow letter: a freed picture whose memory went to the
// next page's picture would show that page's size.
const std::string Procedures = "PROCEDURE SCENE;\n";
const std::string Wide = "WWWWWWWWWWWWWWWW";

TEST_F(QueuedPictures, ANovelPageTurnKeepsThePreviousLinesForTheQueuedQuads) {
  LoadProcedures(Procedures, "PROCEDURE SCENE;\nBEGIN\n@" + Wide + ";\n@I;\nEND;\n");
  ASSERT_TRUE(runner.StartScene("SCENE", RunnerMode::ModeNovel));
  FastForwardThenTurn(30);  // the text shows from the window's 21st frame
  EXPECT_EQ(runner.DialogueIndex, 3) << "the second page was taken";
}

TEST_F(QueuedPictures, ClearingTheAdventureTextKeepsItsLinesForTheQueuedQuads) {
  LoadProcedures(Procedures, "PROCEDURE SCENE;\nBEGIN\n@" + Wide + "[R]" + Wide + ";\n\\;\n@I;\nEND;\n");
  ASSERT_TRUE(runner.StartScene("SCENE", RunnerMode::ModeAdv));
  FastForwardThenTurn(30);
  EXPECT_EQ(overlays.AdvLineCount, 0) << "the text was cleared and the next page shown";
}

TEST_F(QueuedPictures, ANewSpellNameKeepsThePreviousNameForTheQueuedQuads) {
  LoadProcedures("PROCEDURE B;\n",
                 "PROCEDURE B;\nBEGIN\nIF OPENING THEN BEGIN\nX := 200; Y := 100;\nEND;\n"
                 "IF COUNT = 1 THEN SETSPELLNAME('" +
                     Wide + "');\nIF COUNT = 31 THEN SETSPELLNAME('I');\nEND;\n");
  TSecondStringList2* procedure = runner.Procedures.Find("B");
  ASSERT_NE(procedure, nullptr);
  root.StageObjects.CreateBoss(*procedure);
  ParkShip(200, 400);
  FastForwardThenTurn(30);  // the name is drawn through its introduction
  ASSERT_NE(overlays.SpellNameTexture, nullptr);
  EXPECT_LT(overlays.SpellNameTexture->Width, 20) << "the second name replaced the first";
}

}  // namespace
