// The music decoder of the sound kit: every rate at its own pitch and tempo, 1 to 8 channels mixed
// down in the Vorbis order, 44100 Hz stereo exactly as the library decodes it, chained files,
// damaged pages stepped over, and layouts it refuses.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "OggEncode.h"
#include "SoundAnalysis.h"
#include "SoundTestFiles.h"
#include "platform/SoundOgg.h"

using namespace soundtest;

namespace {

const TOggVorbis& Library() {
  static TOggVorbis library;
  if (!library.Loaded()) {
    EXPECT_TRUE(library.Load()) << "the Ogg Vorbis libraries are not installed";
  }
  return library;
}

// Everything the stream gives, read in half-second blocks as the music player reads.
std::vector<int16_t> DecodeAll(TOggStream& stream) {
  std::vector<int16_t> out;
  std::vector<int16_t> block(22050 * 2);
  for (;;) {
    const int got = stream.Read(block.data(), 22050);
    out.insert(out.end(), block.begin(), block.begin() + got * 2);
    if (got < 22050) break;
  }
  return out;
}

// The library's own 16-bit samples of a file, interleaved as it gives them.
std::vector<int16_t> LibraryDecode(const std::string& bytes, int& channels) {
  ScratchFolder dir;
  const std::string path = dir / "reference.ogg";
  WriteBytes(path, bytes);
  OggVorbis_File vf;
  std::vector<int16_t> out;
  if (ov_fopen(path.c_str(), &vf) != 0) return out;
  channels = ov_info(&vf, -1)->channels;
  char buffer[8192];
  int link = 0;
  for (long got; (got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &link)) > 0;) {
    const size_t at = out.size();
    out.resize(at + size_t(got) / 2);
    std::memcpy(out.data() + at, buffer, size_t(got));
  }
  ov_clear(&vf);
  return out;
}

}  // namespace

TEST(OggStream, EveryRateAndChannelCountPlaysAtItsOwnPitchAndTempo) {
  struct Case {
    int rate;
    int channels;
  };
  const Case cases[] = {{44100, 1}, {22050, 1}, {22050, 2}, {8000, 1},  {11025, 5}, {32000, 7},
                        {44100, 4}, {48000, 6}, {44100, 8}, {96000, 3}, {192000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    TOggStream stream(Library());
    ASSERT_TRUE(stream.OpenBytes(EncodeSine(1.0, 440.0, 0.5, c.rate, c.channels), "piece.ogg"))
        << stream.Error();
    EXPECT_EQ(stream.SourceRate(), c.rate);
    EXPECT_EQ(stream.SourceChannels(), c.channels);
    const std::vector<int16_t> out = DecodeAll(stream);
    EXPECT_FALSE(stream.Failed()) << stream.Error();
    // One second of source is one second of output, to the frame.
    EXPECT_NEAR(double(out.size() / 2), 44100.0, 2.0);
    for (int side : {0, 1}) {
      EXPECT_NEAR(PitchOf(out, side, 4410, 39690), 440.0, 1.0) << "side " << side;
      // Every channel carries the sine: the mix keeps its level (0.5 of full scale).
      EXPECT_NEAR(LevelOf(out, side, 4410, 39690), 0.5 * 32768 / std::sqrt(2.0), 600) << "side " << side;
    }
  }
}

TEST(OggStream, ChannelsAreMixedDownInTheVorbisOrder) {
  enum Role { Left, Right, Both, Neither };
  struct Case {
    int channels;
    std::vector<Role> roles;  // where a sine in channel i is heard
  };
  const Case cases[] = {
      {3, {Left, Both, Right}},                                     // left, centre, right
      {4, {Left, Right, Left, Right}},                              // front, rear
      {5, {Left, Both, Right, Left, Right}},                        // 5.0
      {6, {Left, Both, Right, Left, Right, Neither}},               // 5.1: the LFE is left out
      {7, {Left, Both, Right, Left, Right, Both, Neither}},         // 6.1: rear centre
      {8, {Left, Both, Right, Left, Right, Left, Right, Neither}},  // 7.1
  };
  const double sine = 0.5 * 32768 / std::sqrt(2.0);
  for (const Case& c : cases) {
    for (int channel = 0; channel < c.channels; ++channel) {
      SCOPED_TRACE(std::to_string(c.channels) + " channels, sine in channel " + std::to_string(channel));
      std::vector<double> gains(size_t(c.channels), 0.0);
      gains[size_t(channel)] = 1.0;
      TOggStream stream(Library());
      ASSERT_TRUE(stream.OpenBytes(EncodeSine(0.5, 440.0, 0.5, 44100, c.channels, gains), "piece.ogg"));
      const std::vector<int16_t> out = DecodeAll(stream);
      const double left = LevelOf(out, 0, 2205, 19845) / sine, right = LevelOf(out, 1, 2205, 19845) / sine;
      switch (c.roles[size_t(channel)]) {
        case Left:
          EXPECT_GT(left, 0.15);
          EXPECT_LT(right, 0.02);
          break;
        case Right:
          EXPECT_LT(left, 0.02);
          EXPECT_GT(right, 0.15);
          break;
        case Both:
          EXPECT_GT(left, 0.1);
          EXPECT_NEAR(left, right, 0.02);
          break;
        case Neither:
          EXPECT_LT(left, 0.02);
          EXPECT_LT(right, 0.02);
          break;
      }
    }
  }
}

TEST(OggStream, StereoAt44100IsExactlyWhatTheLibraryDecodes) {
  for (int channels : {2, 1}) {
    const std::string piece = EncodeSine(3.0, 523.0, 0.7, 44100, channels);
    int libraryChannels = 0;
    const std::vector<int16_t> expected = LibraryDecode(piece, libraryChannels);
    ASSERT_EQ(libraryChannels, channels);
    TOggStream stream(Library());
    ASSERT_TRUE(stream.OpenBytes(piece, "piece.ogg"));
    const std::vector<int16_t> out = DecodeAll(stream);
    ASSERT_EQ(out.size() / 2, expected.size() / size_t(channels));
    for (size_t i = 0; i < out.size() / 2; ++i) {
      const int16_t left = expected[i * size_t(channels)],
                    right = expected[i * size_t(channels) + size_t(channels - 1)];
      ASSERT_EQ(out[2 * i], left) << channels << " channels, frame " << i;
      ASSERT_EQ(out[2 * i + 1], right) << channels << " channels, frame " << i;
    }
    // The loop starts again from the very same samples.
    ASSERT_TRUE(stream.Rewind());
    std::vector<int16_t> again(4410 * 2);
    ASSERT_EQ(stream.Read(again.data(), 4410), 4410);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), out.begin()));
  }
}

TEST(OggStream, ChainedLinksMayChangeLayout) {
  // Links of several pages each (the library skips a first link made of one audio page).
  const std::string piece = EncodeSine(4.0, 440.0, 0.5, 44100, 2, {}, 1) +
                            EncodeSine(4.0, 440.0, 0.5, 22050, 1, {}, 2) +
                            EncodeSine(4.0, 440.0, 0.5, 48000, 6, {}, 3);
  TOggStream stream(Library());
  ASSERT_TRUE(stream.OpenBytes(piece, "chain.ogg"));
  const std::vector<int16_t> out = DecodeAll(stream);
  EXPECT_FALSE(stream.Failed()) << stream.Error();
  EXPECT_NEAR(double(out.size() / 2), 12.0 * 44100, 3.0);
  for (int link = 0; link < 3; ++link) {
    const size_t start = size_t(link) * 4 * 44100;
    EXPECT_NEAR(PitchOf(out, 0, start + 44100, start + 3 * 44100), 440.0, 1.0) << "link " << link;
  }
}

TEST(OggStream, DamagedPagesAreSteppedOver) {
  std::string piece = EncodeSine(10.0, 440.0, 0.5);
  // Spoil the body of the page that starts nearest the middle: its checksum no longer holds, so
  // the library drops it and reports a hole. A page of this plain sine holds under two seconds.
  const size_t page = piece.find("OggS", piece.size() / 2);
  ASSERT_NE(page, std::string::npos);
  piece[page + 40] = char(piece[page + 40] ^ 0x5A);
  TOggStream stream(Library());
  ASSERT_TRUE(stream.OpenBytes(piece, "damaged.ogg"));
  const std::vector<int16_t> out = DecodeAll(stream);
  EXPECT_FALSE(stream.Failed()) << stream.Error();
  // Only the spoilt page is lost, not everything after it.
  EXPECT_GT(out.size() / 2, size_t(8.0 * 44100));
  EXPECT_NEAR(PitchOf(out, 0, out.size() / 2 - 44100, out.size() / 2 - 4410), 440.0, 1.0);
}

TEST(OggStream, RefusesWhatItCannotPlayAndSaysWhy) {
  std::string truncated = EncodeSine(1.0, 440.0, 0.5);
  truncated.resize(200);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"nine.ogg", EncodeSine(0.2, 440.0, 0.5, 44100, 9), "9 channels"},
      {"slow.ogg", EncodeSine(0.2, 100.0, 0.5, 500, 1), "500 Hz"},
      {"empty.ogg", "", "Ogg Vorbis"},
      {"text.ogg", "this is no music", "not Ogg Vorbis"},
      {"cut.ogg", truncated, "Vorbis"},
  };
  for (const Case& c : cases) {
    TOggStream stream(Library());
    EXPECT_FALSE(stream.OpenBytes(c.bytes, c.name)) << c.name;
    EXPECT_FALSE(stream.IsOpen()) << c.name;
    EXPECT_NE(stream.Error().find(c.name), std::string::npos) << stream.Error();
    EXPECT_NE(stream.Error().find(c.reason), std::string::npos) << stream.Error();
    std::vector<int16_t> out(100);
    EXPECT_EQ(stream.Read(out.data(), 50), 0) << c.name;
  }
  TOggStream missing(Library());
  EXPECT_FALSE(missing.Open("/nonexistent/orbweave/7.ogg"));
  EXPECT_NE(missing.Error().find("/nonexistent/orbweave/7.ogg"), std::string::npos) << missing.Error();
}

// A copy or download that stopped early still opens and plays up to the cut; the stream says it
// was cut short, from the file or from memory. A whole piece, chained pieces included, is not.
TEST(OggStream, APieceCutShortIsToldFromAWholeOne) {
  const std::string whole = EncodeSine(10.0, 440.0, 0.5);  // pages of under two seconds
  const size_t lastPage = whole.rfind("OggS");
  ASSERT_NE(lastPage, std::string::npos);
  struct Case {
    const char* name;
    std::string bytes;
    bool cutShort;
  };
  const Case cases[] = {
      {"whole", whole, false},
      {"chained", whole + EncodeSine(1.0, 660.0, 0.5, 44100, 2, {}, 99), false},
      {"cut in a page", whole.substr(0, whole.size() * 2 / 3), true},
      {"cut before the last page", whole.substr(0, lastPage), true},
      {"one byte short", whole.substr(0, whole.size() - 1), true},
      {"junk after the end", whole + "junk", true},
  };
  ScratchFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!OggEndsCleanly(c.bytes), c.cutShort);
    TOggStream memory(Library());
    ASSERT_TRUE(memory.OpenBytes(c.bytes, "piece.ogg"));
    EXPECT_EQ(memory.CutShort(), c.cutShort);
    const std::string path = dir / "piece.ogg";
    WriteBytes(path, c.bytes);
    TOggStream file(Library());
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.CutShort(), c.cutShort);
    EXPECT_GT(DecodeAll(file).size(), size_t(44100)) << "it plays up to the cut";
    file.Close();
    EXPECT_FALSE(file.CutShort());
  }
  EXPECT_FALSE(OggEndsCleanly(""));
  EXPECT_FALSE(OggEndsCleanly("OggS"));
}
