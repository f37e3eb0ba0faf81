// The play state of a headless game: a picture table whose ElseTextures are small generated
// pictures (each of its own size, so a queued quad tells which picture it is), and helpers to
// read the queued quads.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "common/GameWorld.h"
#include "core/GameValues.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "screens/Open.h"

namespace statetest {

using worldtest::MakePicture;

inline uint8_t AlphaOf(uint32_t colour) {
  return uint8_t(colour >> 24);
}

// The play state of a whole headless game (the composition root's): what it shows, and what its
// confirmations lead to.
class StateTest : public worldtest::GameWorld {
 protected:
  StateTest() {
    textures.ElseTextures.resize(81);
    // Digits 10 × 20; every other label 30 + n wide and 10 high.
    for (int n = 0; n < 81; ++n)
      textures.ElseTextures[size_t(n)] = n < 10 ? MakePicture(10, 20) : MakePicture(30 + n, 10);
    SetShip({3, 3, 4, 0, 400});
    app.AppMode = AppMode::Playing;
    state.Reset();
    session.BeginGame(1);
  }

  // One play frame: the previous frame's quads are dropped first.
  void Frame() {
    background.Scene->Render(nullptr);
    root.RouteOutcome(root.World.RunRules());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  void HoldShot(bool held) {
    InputState s;
    if (held) s.padButtons.set(0);
    input.Inject(s);
    input.Poll();
    root.PlayInput = input.Frame();
  }

  TKitTexture* Else(int n) { return textures.ElseTextures[size_t(n)].get(); }
  const std::vector<QueuedQuad>& Quads() const { return background.Scene->ScreenQueue(); }
  std::vector<QueuedQuad> QuadsOf(int n) {
    std::vector<QueuedQuad> found;
    for (const QueuedQuad& q : Quads())
      if (q.texture == Else(n)) found.push_back(q);
    return found;
  }
  // Width of a quad from its vertices.
  static float WidthOf(const QueuedQuad& q) { return q.v[1].x - q.v[0].x; }
  static float HeightOf(const QueuedQuad& q) { return q.v[2].y - q.v[0].y; }

  // The ship's figures as the panel shows them.
  void SetShip(const PlayerView& view) {
    player.Lives = view.Lives;
    player.Bombs = view.Bombs;
    player.Shield = view.Shield;
    player.GrazeCount = view.GrazeCount;
    player.Y = view.Y;
  }

  // A spell card running against a registered boss.
  void DeclareSpell(int32_t hp, int32_t maxHp, int32_t seconds, int32_t bonus) {
    bossHp = hp;
    bossMaxHp = maxHp;
    session.RegisterBoss(&bossHp, &bossMaxHp, &bossImmune);
    session.SpellIntroTimer = 0;
    session.SpellActive = true;
    session.SpellCaptured = true;
    session.SpellTimeLeft = seconds * 60;
    session.SpellBonus = bonus;
  }

  TPlayer& player = players.Player;
  RunnerMode& mode = runner.Mode;
  int32_t bossHp = 0, bossMaxHp = 0;
  bool bossImmune = false;
};

}  // namespace statetest
