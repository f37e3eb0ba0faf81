// The stage's music across a retry: the piece playing carries on when the retried stage asks for
// it again; another piece, or any piece outside a retry, starts as always.
#include <gtest/gtest.h>

#include <vector>

#include "shell/MusicCarry.h"

namespace {

struct HeardMusic final : TBackgroundMusic {
  std::vector<int> Started;
  int Released = 0;
  void PlayMusic(int n) override { Started.push_back(n); }
  void PlayWaveMusic() override { Started.push_back(-2); }
  void ReleaseStream() override { Released += 1; }
};

TEST(MusicCarry, TheSamePieceCarriesOnThroughARetryOnly) {
  HeardMusic player;
  TMusicCarry music(&player);
  music.PlayMusic(1);
  music.PlayMusic(1);  // no retry: the stage starts its piece again
  music.Carry(true);
  music.PlayMusic(1);  // the retried stage's first piece: already playing
  music.PlayMusic(2);  // its boss's piece starts
  music.PlayMusic(2);
  music.Carry(false);
  music.PlayMusic(2);
  EXPECT_EQ(player.Started, (std::vector<int>{1, 1, 2, 2}));
}

TEST(MusicCarry, AfterTheTitleOrAReleaseNothingIsKnownToPlay) {
  HeardMusic player;
  TMusicCarry music(&player);
  music.PlayMusic(3);
  music.Forget();  // the title played its own piece
  music.Carry(true);
  music.PlayMusic(3);
  music.ReleaseStream();
  music.PlayMusic(3);
  EXPECT_EQ(player.Started, (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(player.Released, 1);
  TMusicCarry silent(nullptr);
  silent.PlayMusic(1);  // a silent game has no player to tell
}

}  // namespace
