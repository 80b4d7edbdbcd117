// Sound recipes, levelling and encoding; see Sound.h.
#include "Sound.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Mp3Decoder.h"
#include "SoundAnalysis.h"
#include "SoundSynth.h"

extern char** environ;

namespace ag {
namespace {

using namespace synth;

// Soft-start sounds begin after this lead: the encoder smears an attack a few milliseconds
// back, and 7 ms keep the first 2 ms of the decoded file silent (no click when a sound cuts in
// over another) while the attack itself stays crisp.
constexpr double kLead = 0.007;

// C major, as semitones from A4, counted in scale steps from G4: fifteen link tones from G4 to
// G6, two octaves, so the longest links climb without turning shrill.
double linkScale(int step) {
  static const int steps[7] = {0, 2, 4, 5, 7, 9, 10};  // G A B C D E F
  return -2 + 12 * (step / 7) + steps[step % 7];
}

// C major pentatonic steps, in semitones from A4, starting at C5.
double pentatonic(int step) {
  static const int steps[5] = {0, 2, 4, 7, 9};
  int oct = step / 5, k = step % 5;
  return 3 + 12 * oct + steps[k];
}

Buf connect(int n) {
  Buf b = silence(1.6);
  double hz = noteHz(linkScale(n - 1));
  // Higher bars ring shorter, as real ones do; the longer the link, the brighter the strike.
  double decay = 0.42 * std::pow(392.0 / hz, 0.35);
  mallet(b, kLead, hz, 0.5, decay, 0.55 + 0.025 * n);
  fmBell(b, kLead, hz * 2, 0.07, decay * 0.5, 3.5, 1.2);
  return b;
}

Buf pop(int) {
  Buf b = silence(0.5);
  thump(b, 0, 0.09, 1300, 420, 0.55, 0.028, 1.6);
  noiseBurst(b, 0, 0.014, 0.45, 1500, 9000, 1200, 5000, 7, 0.0005, 2);
  mallet(b, 0.004, 990, 0.16, 0.06, 0.5);
  return b;
}

Buf compound(int) {
  Buf b = silence(2.2);
  for (int i = 0; i < 5; ++i) {
    double hz = noteHz(pentatonic(5 + i * 2));
    mallet(b, kLead + i * 0.06, hz, 0.32, 0.32, 0.8);
    fmBell(b, kLead + i * 0.06, hz * 2, 0.08, 0.3, 1.4, 2.0);
  }
  noiseBurst(b, 0.25, 0.5, 0.05, 6000, 12000, 7000, 14000, 19, 0.08, 1.5);
  return b;
}

Buf bomb(int) {
  Buf b = silence(1.6);
  // Four layers: the sub thump a big speaker feels, a saturated mid body and a crack a phone
  // speaker can play, a blast of noise closing down from 4 kHz, and scattered debris.
  thump(b, 0, 0.7, 95, 38, 0.62, 0.2, 1.2);
  thump(b, 0, 0.3, 260, 110, 0.32, 0.07, 3.0);
  noiseBurst(b, 0, 0.06, 0.55, 900, 9000, 700, 6000, 3, 0.0005, 2);
  noiseBurst(b, 0, 1.0, 0.75, 220, 4200, 90, 700, 4, 0.002, 2.6);
  uint32_t x = 99;
  for (int i = 0; i < 9; ++i) {
    x = x * 1103515245u + 12345u;
    double t = 0.07 + 0.05 * i + ((x >> 16) % 100) / 4000.0;
    noiseBurst(b, t, 0.025, 0.22 * (1 - i / 11.0), 1500, 5500, 1200, 4000, 40 + i, 0.001, 2);
  }
  return b;
}

Buf sweep(int) {
  Buf b = silence(1.1);
  noiseBurst(b, kLead, 0.45, 0.45, 400, 1500, 3000, 9000, 11, 0.06, 1.5);
  thump(b, kLead, 0.36, 300, 2400, 0.22, 0.3, 0.8);
  fmBell(b, 0.3, 1568, 0.12, 0.18, 3.5, 1.5);
  return b;
}

Buf bottle(int) {
  Buf b = silence(1.8);
  thump(b, kLead, 0.05, 700, 260, 0.3, 0.02, 1.0);  // the cap
  noiseBurst(b, kLead, 0.03, 0.2, 1500, 7000, 1000, 5000, 12, 0.001, 2);
  for (int i = 0; i < 6; ++i) mallet(b, 0.06 + i * 0.09, noteHz(pentatonic(10 - i)), 0.28, 0.22, 0.7);
  // The fizz: small bubbles, each a blip rising in pitch, thinning out.
  uint32_t x = 555;
  for (int i = 0; i < 36; ++i) {
    x = x * 1103515245u + 12345u;
    double t = 0.05 + 0.9 * std::pow(i / 36.0, 1.4) + ((x >> 16) % 100) / 3000.0;
    double hz = 1500 + ((x >> 8) % 2500);
    thump(b, t, 0.025, hz, hz * 1.35, 0.07 * (1 - i / 48.0), 0.008, 0);
  }
  return b;
}

Buf donut(int) {
  Buf b = silence(1.8);
  // A springy "boing": a falling pitch with a fast wobble, rich enough in harmonics to carry.
  const long len = long(1.7 * kRate), s0 = long(kLead * kRate);
  double ph = 0;
  for (long i = 0; i < len; ++i) {
    double t = double(i) / kRate;
    double f = 420 * std::exp(-t * 2.2) * (1 + 0.08 * std::sin(2 * kPi * 18 * t)) + 120;
    ph += 2 * kPi * f / kRate;
    double v = std::sin(ph) + 0.35 * std::sin(2 * ph) + 0.18 * std::sin(3 * ph) + 0.08 * std::sin(5 * ph);
    double env = std::min(1.0, t / 0.004) * std::exp(-t * 4.5);
    b[size_t(s0 + i)] += static_cast<float>(v * env * 0.55);
  }
  noiseBurst(b, kLead, 0.05, 0.25, 800, 3500, 600, 2000, 5, 0.003, 2);
  mallet(b, kLead, 523, 0.12, 0.12, 0.4);
  return b;
}

Buf frost(int) {
  Buf b = silence(1.6);
  mallet(b, kLead, 1047, 0.18, 0.4, 0.6);
  mallet(b, kLead + 0.02, 1568, 0.12, 0.35, 0.6);
  for (int i = 0; i < 14; ++i) fmBell(b, kLead + 0.03 + i * 0.045, 2000 + (i * 733 % 1800), 0.1, 0.09, 3.5, 2.0);
  noiseBurst(b, kLead, 0.8, 0.16, 5000, 10000, 6000, 12000, 13, 0.1, 1.5);
  return b;
}

Buf thaw(int) {
  Buf b = silence(1.5);
  thump(b, 0, 0.12, 210, 80, 0.3, 0.04, 2.5);
  for (int i = 0; i < 4; ++i) noiseBurst(b, i * 0.075, 0.05, 0.55, 1500, 7000, 1000, 4500, 20 + i, 0.0005, 2.5);
  // Drips: each a short rising blip that rings on.
  for (int i = 0; i < 5; ++i) {
    double t = 0.24 + i * 0.08, hz = 1700 - i * 180;
    thump(b, t, 0.03, hz * 0.7, hz, 0.12, 0.02, 0);
    fmBell(b, t + 0.02, hz, 0.1, 0.09, 1.0, 0.8);
  }
  return b;
}

Buf croak(int variant) {
  Buf b = silence(1.2);
  if (variant == 0) {  // caught: two croaks falling away, then a puff
    voice(b, kLead, 0.22, 210, 150, 0.5, {620, 1300, 2600}, 28);
    voice(b, 0.27, 0.32, 160, 85, 0.5, {520, 1100, 2400}, 22);
    noiseBurst(b, 0.5, 0.3, 0.12, 500, 3000, 300, 1500, 9, 0.03, 2);
  } else {  // eating: a chomp and two gulps
    noiseBurst(b, kLead, 0.03, 0.35, 1000, 5000, 800, 3000, 9, 0.002, 2);
    voice(b, 0.03, 0.1, 150, 110, 0.5, {420, 950, 2300}, 0, 0.006);
    voice(b, 0.17, 0.13, 130, 88, 0.5, {380, 850, 2200}, 0, 0.006);
  }
  return b;
}

Buf package(int) {
  Buf b = silence(1.8);
  // Paper tearing: rough, overlapping bursts of bright noise.
  uint32_t x = 31;
  for (int i = 0; i < 9; ++i) {
    x = x * 1103515245u + 12345u;
    double t = i * 0.02 + ((x >> 16) % 100) / 10000.0;
    noiseBurst(b, t, 0.035, 0.4 * (0.6 + ((x >> 8) % 40) / 100.0), 1500, 7000, 2500, 8000, 31 + i, 0.0005, 1.5);
  }
  mallet(b, 0.16, noteHz(pentatonic(9)), 0.3, 0.3, 0.8);
  mallet(b, 0.23, noteHz(pentatonic(12)), 0.26, 0.28, 0.8);
  fmBell(b, 0.23, noteHz(pentatonic(12)) * 2, 0.06, 0.25, 1.4, 2);
  return b;
}

Buf button(int) {
  Buf b = silence(0.5);
  // A rounded "bloop" with a wooden tick on top.
  thump(b, 0, 0.12, 560, 820, 0.55, 0.05, 1.4);
  noiseBurst(b, 0, 0.008, 0.3, 2000, 8000, 1500, 6000, 2, 0.0004, 2);
  mallet(b, 0, 1320, 0.16, 0.06, 0.3);
  return b;
}

Buf whoosh(int) {
  Buf b = silence(0.9);
  noiseBurst(b, kLead, 0.5, 0.6, 200, 1200, 1200, 5000, 41, 0.18, 1.5);
  noiseBurst(b, kLead + 0.05, 0.4, 0.25, 2500, 8000, 800, 3000, 42, 0.15, 2);
  return b;
}

Buf ping(int) {
  Buf b = silence(1.6);
  mallet(b, kLead, noteHz(pentatonic(10)), 0.38, 0.3, 0.8);
  mallet(b, kLead + 0.06, noteHz(pentatonic(13)), 0.32, 0.3, 0.8);
  fmBell(b, kLead + 0.06, noteHz(pentatonic(13)) * 2, 0.06, 0.25, 1.4, 2);
  return b;
}

Buf chime(int) {
  Buf b = silence(2.4);
  const double chord[3] = {noteHz(pentatonic(10)), noteHz(pentatonic(12)), noteHz(pentatonic(13))};
  for (int i = 0; i < 3; ++i) mallet(b, kLead + i * 0.03, chord[i], 0.26, 0.55, 0.7);
  fmBell(b, kLead + 0.09, chord[0] * 2, 0.12, 0.45, 1.4, 2.5);
  noiseBurst(b, kLead, 0.6, 0.05, 6000, 12000, 7000, 14000, 77, 0.05, 1.5);
  return b;
}

// Short tunes: (step, start beat, length in beats) on the pentatonic scale.
struct Note {
  int step;
  double beat, len;
};

// A jingle's voice: electric piano doubled by a struck bar an octave up, over a soft bass.
Buf jingle(const std::vector<Note>& notes, const std::vector<Note>& bass, double bpm, double seconds, double bright) {
  Buf b = silence(seconds + 1.5);
  double beat = 60 / bpm;
  for (const Note& n : notes) {
    double hz = noteHz(pentatonic(n.step));
    double t = kLead + n.beat * beat;
    epiano(b, t, n.len * beat * 0.9, hz, 0.22, 0.18);
    mallet(b, t, hz * 2, 0.09 * bright, 0.25, 0.6);
  }
  for (const Note& n : bass) {
    double hz = noteHz(pentatonic(n.step) - 24);
    thump(b, kLead + n.beat * beat, n.len * beat, hz, hz, 0.3, n.len * beat * 0.6, 1.5);
  }
  return b;
}

Buf target(int) {
  return jingle({{5, 0, 0.5}, {7, 0.5, 0.5}, {9, 1, 0.5}, {10, 1.5, 1.5}, {7, 1.5, 1.5}}, {{5, 0, 1.5}, {5, 1.5, 1.5}},
                150, 1.6, 1.0);
}
Buf win(int) {
  return jingle({{5, 0, 0.5}, {7, 0.5, 0.5}, {9, 1, 0.5}, {10, 1.5, 0.5}, {12, 2, 0.5}, {10, 2.5, 0.5}, {12, 3, 1.5},
                 {15, 3, 1.5}, {10, 3, 1.5}},
                {{5, 0, 1}, {8, 1, 1}, {9, 2, 1}, {5, 3, 1.5}}, 150, 2.6, 1.0);
}
Buf failed(int) {
  // Descending and mellow: no bright bar on top, the bass sinking with the tune.
  return jingle({{9, 0, 0.75}, {7, 0.75, 0.75}, {5, 1.5, 0.75}, {3, 2.25, 1.5}}, {{4, 0, 1.5}, {3, 1.5, 0.75}, {0, 2.25, 1.5}},
                110, 2.2, 0.3);
}

// A calm tune that loops without a seam: filtered pad chords that open and close every four
// bars, a warm bass, a struck-bar melody and light percussion, all rendered with tails wrapping
// to the start. Chords are scale degrees of C major (0 = C, 5 = A minor, ...).
Buf tune(int variant) {
  const bool game = variant == 1;
  // 105 bpm makes a beat exactly 25200 samples; 96 bpm a bar exactly 110250.
  const double bpm = game ? 105 : 96;
  const int bars = game ? 16 : 12;
  const double beat = 60 / bpm;
  const double loopSeconds = bars * 4 * beat;
  Buf pads = silence(loopSeconds), b = silence(loopSeconds);
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
  auto degreeHz = [&](int degree, int octave) {  // octave 4 = the one from middle C
    int d = ((degree % 7) + 7) % 7, o = octave + (degree - d) / 7;
    return noteHz(major[d] - 9 + 12 * (o - 4));
  };
  // Main: I vi IV V round and round. Game: I V vi IV twice, vi IV I V, then I V IV V back home.
  static const int mainProg[4] = {0, 5, 3, 4};
  static const int gameProg[16] = {0, 4, 5, 3, 0, 4, 5, 3, 5, 3, 0, 4, 0, 4, 3, 4};
  uint32_t x = game ? 777 : 4242;
  for (int bar = 0; bar < bars; ++bar) {
    const int chord = game ? gameProg[bar] : mainProg[bar % 4];
    const double t0 = bar * 4 * beat;
    for (int k = 0; k < 3; ++k) padNote(pads, t0, 4 * beat * 0.97, degreeHz(chord + 2 * k, 3), 0.09, 0.35, 0.5, true);
    padNote(pads, t0, 4 * beat * 0.97, degreeHz(chord, 4), 0.05, 0.5, 0.5, true);
    // Bass: root on the one, fifth on the three (game: and a pickup on the four-and).
    thump(b, t0, beat * 1.6, degreeHz(chord, 2), degreeHz(chord, 2), 0.11, beat * 1.2, 1.8, true);
    thump(b, t0 + 2 * beat, beat * 1.4, degreeHz(chord + 4, 2), degreeHz(chord + 4, 2), 0.085, beat, 1.8, true);
    if (game && bar % 2 == 1) thump(b, t0 + 3.5 * beat, beat * 0.5, degreeHz(chord, 3), degreeHz(chord, 3), 0.08, beat * 0.3, 1.8, true);
    // Melody on eighths from the chord's notes and the scale, with rests to keep it calm.
    for (int e = 0; e < 8; ++e) {
      x = x * 1103515245u + 12345u;
      if (((x >> 16) % 10) < (game ? 4 : 5)) continue;
      int pick = int((x >> 20) % 6);
      int degree = pick < 3 ? chord + 2 * pick : chord + int((x >> 24) % 7);
      double hz = degreeHz(degree, 5);
      mallet(b, t0 + e * beat / 2, hz, e % 2 ? 0.1 : 0.13, 0.45, 0.6, true);
      fmBell(b, t0 + e * beat / 2, hz * 2, 0.02, 0.3, 3.5, 1.0, true);
    }
    // Percussion: a soft shaker on every eighth (accented off-beats), a soft kick.
    for (int e = 0; e < 8; ++e) {
      double amp = (e % 2 ? 0.07 : 0.04) * (game ? 1.0 : 0.8);
      noiseBurst(b, t0 + e * beat / 2, 0.05, amp, 5000, 11000, 5000, 11000, 900 + bar * 8 + e, 0.004, 3, true);
    }
    for (int q = 0; q < 4; q += (game ? 2 : 4)) thump(b, t0 + q * beat, 0.16, 110, 45, 0.1, 0.05, 0.8, true);
  }
  // The pads breathe: the low-pass opens from 700 Hz to 2.2 kHz and closes again every four bars.
  const double period = 16 * beat;
  loopLowPass(pads, [period](double t) { return 700 + 1500 * (0.5 - 0.5 * std::cos(2 * kPi * t / period)); });
  mix(b, pads);
  return b;
}

// Runs lame on a WAV of the samples; false (with a message) when it cannot.
bool encode(const SoundRecipe& sound, const Buf& pcm, const std::string& wav, const std::string& mp3) {
  if (!writeWav(wav, pcm)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", wav.c_str());
    return false;
  }
  // Fixed arguments, no shell: names come from our own table and are passed as separate words.
  const char* argv[] = {"lame", "--quiet", "-m", "m", "-b", "96", "--noreplaygain", wav.c_str(), mp3.c_str(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "lame", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    std::fprintf(stderr, "assetgen: cannot run lame for %s (is it installed?)\n", sound.name.c_str());
    std::remove(wav.c_str());
    return false;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::remove(wav.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "assetgen: lame failed for %s\n", sound.name.c_str());
    return false;
  }
  return true;
}

// Brings the PCM to `lufs` with its true peak under `peakDb`: gain, then the limiter for the
// transients that would pass the ceiling, a few rounds since limiting takes a little loudness.
void level(Buf& pcm, double lufs, double peakDb) {
  const double ceiling = std::pow(10.0, (peakDb - 0.3) / 20);  // samples; the true peak lies a bit above
  for (int round = 0; round < 8; ++round) {
    double off = lufs - sc::integratedLoudness(pcm, kSampleRate);
    if (round > 0 && std::fabs(off) < 0.03) break;
    gain(pcm, std::pow(10.0, off / 20));
    limit(pcm, ceiling);
  }
  double over = sc::truePeakDb(pcm) - peakDb;
  if (over > 0) gain(pcm, std::pow(10.0, -over / 20));
}

}  // namespace

const std::vector<SoundRecipe>& sounds() {
  static const std::vector<SoundRecipe> list = [] {
    const double fx = kEffectLufs, jingle = kJingleLufs;
    std::vector<SoundRecipe> v;
    for (int n = 1; n <= 15; ++n) v.push_back({"connect_" + std::to_string(n) + ".mp3", connect, n, fx});
    v.push_back({"eliminate.mp3", pop, 0, fx, true});
    v.push_back({"compound.mp3", compound, 0, fx});
    v.push_back({"bomb.mp3", bomb, 0, fx, true});
    v.push_back({"row_col.mp3", sweep, 0, fx});
    v.push_back({"bottle.mp3", bottle, 0, fx});
    v.push_back({"donut.mp3", donut, 0, fx});
    v.push_back({"ice_frost.mp3", frost, 0, fx});
    v.push_back({"ice_thaw.mp3", thaw, 0, fx, true});
    v.push_back({"monster_die.mp3", croak, 0, fx});
    v.push_back({"monster_eat.mp3", croak, 1, fx});
    v.push_back({"package.mp3", package, 0, fx, true});
    v.push_back({"button.mp3", button, 0, fx, true});
    v.push_back({"replace_scene.mp3", whoosh, 0, fx});
    v.push_back({"move_award.mp3", ping, 0, fx});
    v.push_back({"win_star.mp3", chime, 0, fx});
    v.push_back({"target.mp3", target, 0, jingle});
    v.push_back({"win.mp3", win, 0, jingle});
    v.push_back({"failed.mp3", failed, 0, jingle});
    v.push_back({"main_scene.mp3", tune, 0, kMusicLufs, false, true});
    v.push_back({"game_scene.mp3", tune, 1, kMusicLufs, false, true});
    return v;
  }();
  return list;
}

bool writeWav(const std::string& path, const std::vector<float>& samples) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float s : samples) {
    int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return static_cast<bool>(out.flush());
}

bool writeSound(const SoundRecipe& sound, const std::string& dir, const std::string& tmpDir) {
  Buf pcm = sound.make(sound.variant);
  if (!sound.loop) finish(pcm, sound.hardStart);
  const std::string wav = tmpDir + "/" + sound.name + ".wav";
  // The rounds encode beside the WAV; only the chosen file is moved into place, so nothing
  // reading the resources meanwhile sees a half-written or a discarded round.
  const std::string mp3 = tmpDir + "/" + sound.name;
  auto ship = [&] {
    std::error_code ec;
    std::filesystem::rename(mp3, dir + "/" + sound.name, ec);
    if (ec) std::fprintf(stderr, "assetgen: cannot move %s into %s: %s\n", sound.name.c_str(), dir.c_str(), ec.message().c_str());
    return !ec;
  };
  // Level with headroom for what encoding adds to the peaks, then measure what a player decodes
  // and level again from there while it is off by more than a trace.
  double peakDb = kMaxTruePeakDb - 0.5, target = sound.lufs;
  level(pcm, target, peakDb);
  // The gates make loudness step a little as blocks cross them, so a few rounds may circle the
  // target: the closest round with its peak in bounds is the one shipped.
  Buf best;
  double bestOff = 1e9, bestLoudness = 0, bestPeak = 0;
  for (int round = 0; round < 4; ++round) {
    if (!encode(sound, pcm, wav, mp3)) return false;
    sc::DecodedSound decoded;
    std::string error;
    if (!sc::decodeMp3(mp3, decoded, true, &error)) {
      std::fprintf(stderr, "assetgen: cannot decode what lame wrote: %s\n", error.c_str());
      return false;
    }
    double loudness = sc::integratedLoudness(decoded.pcm, decoded.rate), peak = sc::truePeakDb(decoded.pcm);
    bool peakOk = peak <= kMaxTruePeakDb - 0.05;
    double off = std::fabs(loudness - sound.lufs);
    if (peakOk && off <= 0.1) return ship();
    if (peakOk && off < bestOff) {
      best = pcm;
      bestOff = off;
      bestLoudness = loudness;
      bestPeak = peak;
    }
    if (!peakOk) peakDb -= peak - (kMaxTruePeakDb - 0.1);
    // Aim the PCM past the target by what encoding took away (or added).
    target = sound.lufs - (loudness - sc::integratedLoudness(pcm, kSampleRate));
    level(pcm, target, peakDb);
  }
  if (best.empty()) {
    std::fprintf(stderr, "assetgen: %s keeps a true peak above %.1f dBTP\n", sound.name.c_str(), kMaxTruePeakDb);
    return false;
  }
  if (bestOff > 0.5)
    std::fprintf(stderr, "assetgen: %s ends at %.1f LUFS, %.1f dBTP (wanted %.1f LUFS)\n", sound.name.c_str(),
                 bestLoudness, bestPeak, sound.lufs);
  return encode(sound, best, wav, mp3) && ship();
}

}  // namespace ag
