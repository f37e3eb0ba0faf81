// Renders a score: every part through its instrument, the drums through the kit, shared reverb and
// echo, then a gentle bus compressor, the loop fades and peak normalisation.
#include <algorithm>
#include <cmath>
#include <deque>

#include "Music.h"

namespace assetgen::audio {

namespace {

// Peak-following compressor on both sides together (so the stereo image does not wander).
void Compress(StereoBuffer& buffer, float threshold, float ratio) {
  // Both factors are one-pole coefficients per frame: after 3 ms of a steady higher level, or 150
  // ms of a lower one, the follower has covered about 63 % of the distance.
  const float attack = std::exp(-1.0f / (0.003f * kSampleRate));
  const float release = std::exp(-1.0f / (0.15f * kSampleRate));
  float follower = 0.0f;
  for (std::size_t i = 0; i < buffer.Frames(); ++i) {
    const float level = std::max(std::fabs(buffer.left[i]), std::fabs(buffer.right[i]));
    const float coef = level > follower ? attack : release;
    follower = coef * follower + (1.0f - coef) * level;
    if (follower > threshold) {
      // Above the threshold the level's excess is raised to 1 / ratio. With threshold 0.4 and
      // ratio 2.5, a follower of 0.8 gives 2^-0.6, a gain of about 0.66. At the threshold itself
      // the gain would be 1, so compression sets in without a jump.
      const float gain = std::pow(follower / threshold, 1.0f / ratio - 1.0f);
      buffer.left[i] *= gain;
      buffer.right[i] *= gain;
    }
  }
}

// Look-ahead peak limiter: the gain needed by every frame is spread backwards over the look-ahead
// (a running minimum, then a running mean, which never exceeds the need) and recovers slowly.
void Limit(StereoBuffer& buffer, float ceiling) {
  const std::size_t frames = buffer.Frames();
  const std::size_t window = static_cast<std::size_t>(0.004f * kSampleRate);
  std::vector<float> need(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const float peak = std::max(std::fabs(buffer.left[i]), std::fabs(buffer.right[i]));
    need[i] = peak > ceiling ? ceiling / peak : 1.0f;
  }
  std::vector<float> ahead(frames);  // minimum of need[i … i + window]
  std::deque<std::size_t> candidates;
  for (std::size_t k = frames; k-- > 0;) {
    while (!candidates.empty() && need[candidates.back()] >= need[k]) candidates.pop_back();
    // Needs rise from the front of the queue to its back, so the front is the smallest. Frame k
    // goes in before stale entries are dropped, which keeps the queue from being empty when
    // front() is read.
    candidates.push_back(k);
    while (candidates.front() > k + window) candidates.pop_front();
    ahead[k] = need[candidates.front()];
  }
  const float recover = 1.0f - std::exp(-1.0f / (0.08f * kSampleRate));
  double sum = 0.0;
  float gain = 1.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    sum += ahead[i];
    // Keeps the last window + 1 values in the sum. Each is a minimum over a stretch that includes
    // frame i, so their mean cannot exceed need[i].
    if (i > window) sum -= ahead[i - window - 1];
    const float smooth = static_cast<float>(sum / static_cast<double>(std::min(i + 1, window + 1)));
    // A lower target is taken at once and a higher one approached over about 80 ms, so gain stays
    // at or below smooth and the ceiling holds.
    gain = smooth < gain ? smooth : gain + (smooth - gain) * recover;
    buffer.left[i] *= gain;
    buffer.right[i] *= gain;
  }
}

float Rms(const StereoBuffer& buffer) {
  double sum = 0.0;
  for (std::size_t i = 0; i < buffer.Frames(); ++i)
    sum += double(buffer.left[i]) * buffer.left[i] + double(buffer.right[i]) * buffer.right[i];
  return static_cast<float>(std::sqrt(sum / std::max<std::size_t>(1, 2 * buffer.Frames())));
}

void RemoveDc(std::vector<float>& side) {
  OnePole low;
  low.SetCutoff(18.0f);
  for (float& v : side) v = low.HighPass(v);
}

}  // namespace

StereoBuffer RenderScore(const Score& score, const PieceStyle& style, float ceilingDb) {
  const double secondsPerBeat = 60.0 / style.bpm;
  // Swing delays the off-beat sixteenths; positions between follow a straight line.
  auto frameOf = [&](double beat) {
    const double phase = std::fmod(beat * 4.0, 2.0);
    // Phase 1 is the off-beat sixteenth and gets the full delay: with swing 0.35, beat 0.25 moves
    // to 0.3375 while 0 and 0.5 stay put. A swing below 1 keeps positions in order.
    const double swung = beat + style.swing * 0.25 * (phase < 1.0 ? phase : 2.0 - phase);
    return static_cast<std::size_t>(std::llround(swung * secondsPerBeat * kSampleRate));
  };
  const std::size_t musicFrames = frameOf(score.totalBeats);
  const std::size_t total = musicFrames + static_cast<std::size_t>(style.tailSeconds * kSampleRate);

  StereoBuffer master(total), buffer(total);
  std::vector<float> reverbSend(total, 0.0f), delaySend(total, 0.0f);
  // Sends are taken after the part's level, so turning a part down lowers its reverb and echo too.
  // The mono sum drops the part's pan.
  auto send = [&](float level, float reverb, float delay) {
    for (std::size_t i = 0; i < total; ++i) {
      const float mono = 0.5f * (buffer.left[i] + buffer.right[i]) * level;
      reverbSend[i] += mono * reverb;
      delaySend[i] += mono * delay;
    }
  };
  Random rng(style.seed ^ 0x5EEDF00Dull);
  for (const ScorePart& part : score.parts) {
    if (part.notes.empty()) continue;
    std::fill(buffer.left.begin(), buffer.left.end(), 0.0f);
    std::fill(buffer.right.begin(), buffer.right.end(), 0.0f);
    for (const ScoreNote& note : part.notes) {
      const std::size_t start = frameOf(note.beat);
      // Both ends go through the swing, so a note ends where a neighbour written right after it
      // starts. The floor of one frame covers lengths that round to nothing.
      const std::size_t gate = std::max<std::size_t>(1, frameOf(note.beat + note.beats) - start);
      RenderNote(part.instrument, note.midi, note.velocity, gate, part.mix.pan, note.brightness, rng, buffer,
                 start);
    }
    buffer.Resize(total);
    master.Mix(buffer, 0, part.mix.level);
    send(part.mix.level, part.mix.reverb, part.mix.delay);
  }
  if (!score.hits.empty()) {
    std::fill(buffer.left.begin(), buffer.left.end(), 0.0f);
    std::fill(buffer.right.begin(), buffer.right.end(), 0.0f);
    for (const ScoreHit& hit : score.hits)
      RenderDrum(style.kit, hit.drum, hit.velocity, hit.pan, rng, buffer, frameOf(hit.beat));
    buffer.Resize(total);
    master.Mix(buffer, 0, style.drumMix.level);
    send(style.drumMix.level, style.drumMix.reverb, style.drumMix.delay);
  }

  Reverb room(style.reverbRoom, style.reverbDamp);
  room.Process(reverbSend, master, style.reverbLevel);
  PingPongDelay(delaySend, master, style.delayLevel, static_cast<float>(style.delayBeats * secondsPerBeat),
                style.delayFeedback, 3200.0f);

  RemoveDc(master.left);
  RemoveDc(master.right);
  // Bringing the peak to 1 first makes the fixed threshold of 0.4 mean the same for a sparse piece
  // and a dense one.
  const float peak = master.Peak();
  if (peak > 0.0f) master.Scale(1.0f / peak);
  Compress(master, 0.4f, 2.5f);
  const float rms = Rms(master);
  // Loudness is measured after compression, which changes it, and set before limiting, since this
  // gain can lift peaks over the ceiling. A silent mix is left alone.
  if (rms > 0.0f) master.Scale(DbToGain(style.loudness) / rms);
  Limit(master, DbToGain(ceilingDb));

  // The loop: a short fade-in against clicks, and the last bar's ring fading out through the tail.
  const std::size_t fadeIn = kSampleRate / 100;
  // With a tail of 1.2 s the fade lasts 1.8 s: it starts 0.6 s before the music ends and has
  // reached a gain of 0.75 at that end. The cap keeps total - fadeOut from wrapping below zero on
  // a very short score.
  const std::size_t fadeOut =
      std::min(total, static_cast<std::size_t>((style.tailSeconds + 0.6f) * kSampleRate));
  for (std::size_t i = 0; i < fadeIn && i < total; ++i) {
    const float g = static_cast<float>(i) / fadeIn;
    master.left[i] *= g;
    master.right[i] *= g;
  }
  for (std::size_t i = 0; i < fadeOut; ++i) {
    const float x = static_cast<float>(i) / fadeOut;  // 0 at the fade's start
    const float g = 0.5f + 0.5f * std::cos(kPi * x);
    master.left[total - fadeOut + i] *= g;
    master.right[total - fadeOut + i] *= g;
  }
  return master;
}

}  // namespace assetgen::audio
