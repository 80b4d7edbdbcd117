// The generated sounds as a player hears them: decoded gaplessly (as SDL_mixer and the browsers
// play them) and measured for loudness per group, true peak, clicks at the edges and the loops'
// joins. One test per file, so ctest spreads the decoding over its jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Mp3Decoder.h"
#include "SoundAnalysis.h"

namespace fs = std::filesystem;

namespace {

enum class Group { Effect, Jingle, Music };

struct Expect {
  const char* name;
  Group group;
  bool hardStart = false;  // percussive starts: a pop, a click, a blast, a crack, a tear
  int bars = 0;            // music: the loop is this many whole bars...
  double bpm = 0;          // ...at this tempo
};

std::vector<Expect> expected() {
  std::vector<Expect> v;
  for (const char* n : {"connect_1", "connect_2", "connect_3", "connect_4", "connect_5", "connect_6", "connect_7",
                        "connect_8", "connect_9", "connect_10", "connect_11", "connect_12", "connect_13", "connect_14",
                        "connect_15", "compound", "row_col", "bottle", "donut", "ice_frost", "monster_die",
                        "monster_eat", "replace_scene", "move_award", "win_star"})
    v.push_back({n, Group::Effect});
  for (const char* n : {"eliminate", "bomb", "ice_thaw", "package", "button"}) v.push_back({n, Group::Effect, true});
  for (const char* n : {"target", "win", "failed"}) v.push_back({n, Group::Jingle});
  v.push_back({"main_scene", Group::Music, false, 12, 96});
  v.push_back({"game_scene", Group::Music, false, 16, 105});
  return v;
}

// gtest names a failing case by this rather than by the struct's bytes.
void PrintTo(const Expect& e, std::ostream* os) { *os << e.name; }

sc::DecodedSound decode(const std::string& name, bool gapless = true) {
  sc::DecodedSound s;
  std::string error;
  EXPECT_TRUE(sc::decodeMp3((fs::path(FZ_RES_DIR) / "sound" / (name + ".mp3")).string(), s, gapless, &error)) << error;
  return s;
}

class SoundLevels : public testing::TestWithParam<Expect> {};

TEST_P(SoundLevels, LoudnessPeakEdgesAndJoin) {
  const Expect& e = GetParam();
  sc::DecodedSound s = decode(e.name);
  ASSERT_EQ(s.rate, 44100);
  ASSERT_FALSE(s.pcm.empty());
  const double lufs = sc::integratedLoudness(s.pcm, s.rate);
  switch (e.group) {
    case Group::Effect:
      EXPECT_NEAR(lufs, -16, 1.0);
      break;
    case Group::Jingle:
      EXPECT_NEAR(lufs, -14, 1.0);
      break;
    case Group::Music:
      EXPECT_GE(lufs, -16);
      EXPECT_LE(lufs, -14);
      break;
  }
  EXPECT_LE(sc::truePeakDb(s.pcm), -1.0);
  if (e.group == Group::Music) {
    // The loop is whole bars long, so the beat runs on across the join...
    const double bar = 4 * 60.0 / e.bpm * s.rate;
    EXPECT_NEAR(double(s.pcm.size()), e.bars * bar, 1.0);
    // ...and its end flows into its start: no step larger than the music's own, no dip.
    sc::LoopJoin j = sc::loopJoin(s.pcm, s.rate);
    EXPECT_LT(j.stepRatio, 2.0);
    EXPECT_GT(j.dipDb, -12.0);
  } else {
    EXPECT_LT(sc::endLevelDb(s.pcm, s.rate), -40);
    if (!e.hardStart) {
      EXPECT_LT(sc::startLevelDb(s.pcm, s.rate), -40);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Generated, SoundLevels, testing::ValuesIn(expected()),
                         [](const testing::TestParamInfo<Expect>& info) { return std::string(info.param.name); });

// Effects and link tones all play at one volume setting: none may stand out from the rest.
TEST(SoundLevelsTogether, EffectsWithinOneAndAHalfLu) {
  double lo = 0, hi = -100;
  for (const Expect& e : expected()) {
    if (e.group != Group::Effect) continue;
    sc::DecodedSound s = decode(e.name);
    double lufs = sc::integratedLoudness(s.pcm, s.rate);
    lo = std::min(lo, lufs);
    hi = std::max(hi, lufs);
  }
  EXPECT_LE(hi - lo, 1.5) << "quietest " << lo << " LUFS, loudest " << hi << " LUFS";
}

// The link tones climb a C major scale, one note per link, over two octaves: in tune with the
// music and never shrill.
TEST(SoundLevelsTogether, LinkTonesClimbTheScaleWithinTwoOctaves) {
  std::vector<double> semitones;
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(n);
    sc::DecodedSound s = decode("connect_" + std::to_string(n));
    double semis = 12 * std::log2(sc::averageSpectrum(s.pcm, s.rate).peakHz() / 440.0);
    long note = std::lround(semis);
    EXPECT_NEAR(semis, double(note), 0.15) << "out of tune";
    const long pitchClass = ((note + 9) % 12 + 12) % 12;  // 0 = C
    EXPECT_TRUE(pitchClass == 0 || pitchClass == 2 || pitchClass == 4 || pitchClass == 5 || pitchClass == 7 ||
                pitchClass == 9 || pitchClass == 11)
        << "semitone " << note << " from A4 is not in C major";
    if (!semitones.empty()) {
      EXPECT_GT(semis, semitones.back() + 0.5) << "does not climb";
    }
    semitones.push_back(semis);
  }
  EXPECT_LE(semitones.back() - semitones.front(), 24.5);
}

// The join check does see a gap: decoded without the gapless tag (the encoder's delay and
// padding kept, as a decoder that ignores the tag would play it), the loop dips into silence.
TEST(SoundLevelsTogether, JoinCheckSeesTheEncoderGap) {
  sc::DecodedSound raw = decode("main_scene", false);
  EXPECT_LT(sc::loopJoin(raw.pcm, raw.rate).dipDb, -30);
}

// Measurements on made-up signals whose figures are known.
TEST(SoundAnalysis, KnownSignals) {
  const int rate = 48000;
  // A 1 kHz sine at -20 dBFS peak reads -23.0 LUFS (the K-weighting is 0 dB at 1 kHz...
  // give or take its +0.69 dB, which the -0.691 offset removes), -20 dBTP.
  std::vector<float> sine(rate * 2);
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = float(0.1 * std::sin(2 * 3.14159265358979 * 1000 * i / rate));
  EXPECT_NEAR(sc::integratedLoudness(sine, rate), -23.0, 0.1);
  EXPECT_NEAR(sc::truePeakDb(sine), -20.0, 0.05);
  // A sine at a quarter of the rate, sampled off its crests, peaks between samples: the samples
  // read 3 dB low, the true peak does not.
  // (Faded in and out over 10 ms: a wave cut in at full level really does overshoot.)
  std::vector<float> quarter(4800);
  for (size_t i = 0; i < quarter.size(); ++i) {
    double edge = std::min(1.0, std::min(double(i), double(quarter.size() - 1 - i)) / 480);
    quarter[i] = float(0.5 * (0.5 - 0.5 * std::cos(3.14159265358979 * edge)) *
                       std::sin(3.14159265358979 / 2 * i + 3.14159265358979 / 4));
  }
  EXPECT_NEAR(sc::truePeakDb(quarter), sc::toDb(0.5), 0.05);
  // Silence is gated out; a sound after a long silence is measured on its own blocks (those
  // straddling its start count too, a little quieter).
  std::vector<float> quiet(rate * 3, 0.0f);
  EXPECT_EQ(sc::integratedLoudness(quiet, rate), sc::kSilentDb);
  std::copy(sine.begin(), sine.end(), quiet.begin() + rate);
  EXPECT_NEAR(sc::integratedLoudness(quiet, rate), -23.0, 0.5);
  // Edges: the sine starts at zero and reaches -20 dBFS within 2 ms.
  EXPECT_NEAR(sc::startLevelDb(sine, rate), -20.0, 0.1);
  EXPECT_EQ(sc::startLevelDb(quiet, rate), sc::kSilentDb);
  // A whole number of cycles joins smoothly; cutting it mid-wave leaves a step and 40 ms of
  // silence appended leave a dip.
  EXPECT_LT(sc::loopJoin(sine, rate).stepRatio, 1.1);
  std::vector<float> cut(sine.begin(), sine.begin() + rate + 12);
  EXPECT_GT(sc::loopJoin(cut, rate).stepRatio, 5);
  std::vector<float> gap = sine;
  gap.resize(gap.size() + rate / 25, 0.0f);
  EXPECT_LT(sc::loopJoin(gap, rate).dipDb, -60);
  // Band shares: all of a 1 kHz sine lies in 1-4 kHz.
  EXPECT_GT(sc::averageSpectrum(sine, rate).fraction(900, 4000), 0.99);
}

}  // namespace
