// The stage's music as play hears it, carried across a retry: while a retried session starts,
// the piece already playing is not started again from its top (a piece of its own starts as
// usual). Everything else goes to the music player as it is.
#pragma once

#include "script/StageLinks.h"

class TMusicCarry final : public TBackgroundMusic {
 public:
  explicit TMusicCarry(TBackgroundMusic* player) : player_(player) {}

  // Whether the piece playing carries on when asked for again.
  void Carry(bool on) { carry_ = on; }

  void PlayMusic(int n) override {
    if (carry_ && n == piece_) return;
    piece_ = n;
    if (player_) player_->PlayMusic(n);
  }
  void PlayWaveMusic() override {
    piece_ = NoPiece;
    if (player_) player_->PlayWaveMusic();
  }
  void ReleaseStream() override {
    piece_ = NoPiece;
    if (player_) player_->ReleaseStream();
  }
  // The title plays its own pieces past this: what plays is no longer known.
  void Forget() { piece_ = NoPiece; }

 private:
  static constexpr int NoPiece = -1;
  TBackgroundMusic* player_;
  bool carry_ = false;
  int piece_ = NoPiece;
};
