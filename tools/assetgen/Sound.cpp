// Sound synthesis and encoding; see Sound.h.
#include "Sound.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

extern char** environ;

namespace ag {
namespace {

using Buf = std::vector<float>;

Buf silence(double seconds) { return Buf(static_cast<size_t>(seconds * kSampleRate), 0.0f); }

double noteHz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A tone with a few harmonics and an attack/decay envelope; `glide` multiplies the pitch per
// second (1 = steady). When `wrap` is set, samples past the end continue at the start (loops).
void tone(Buf& b, double start, double dur, double hz, double amp, double attack, double release,
          double brightness = 0.3, double glide = 1.0, bool wrap = false) {
  const size_t n = b.size();
  const int s0 = static_cast<int>(start * kSampleRate);
  const int len = static_cast<int>((dur + release) * kSampleRate);
  double phase = 0;
  for (int i = 0; i < len; ++i) {
    double t = double(i) / kSampleRate;
    double env = t < attack ? t / attack : (t < dur ? 1.0 : std::exp(-(t - dur) / (release / 4 + 1e-4)));
    if (t >= dur) env *= std::max(0.0, 1 - (t - dur) / release);
    double f = hz * std::pow(glide, t);
    phase += 2 * M_PI * f / kSampleRate;
    double v = std::sin(phase) + brightness * std::sin(2 * phase) * 0.5 + brightness * brightness * std::sin(3 * phase) * 0.3;
    long idx = s0 + i;
    if (wrap) idx %= static_cast<long>(n);
    else if (idx >= static_cast<long>(n)) break;
    b[idx] += static_cast<float>(v * env * amp);
  }
}

// A bell-like pluck: quick attack and an exponential decay.
void bell(Buf& b, double start, double hz, double amp, double decay, bool wrap = false) {
  const size_t n = b.size();
  const int s0 = static_cast<int>(start * kSampleRate);
  const int len = static_cast<int>(decay * 5 * kSampleRate);
  for (int i = 0; i < len; ++i) {
    double t = double(i) / kSampleRate;
    double env = std::min(1.0, t / 0.004) * std::exp(-t / decay);
    double v = std::sin(2 * M_PI * hz * t) + 0.35 * std::sin(2 * M_PI * hz * 2.01 * t) * std::exp(-t / (decay * 0.4)) +
               0.15 * std::sin(2 * M_PI * hz * 3.98 * t) * std::exp(-t / (decay * 0.2));
    long idx = s0 + i;
    if (wrap) idx %= static_cast<long>(n);
    else if (idx >= static_cast<long>(n)) break;
    b[idx] += static_cast<float>(v * env * amp);
  }
}

// Filtered noise with an envelope; `cutoff` sweeps from `c0` to `c1` Hz over the burst.
void noise(Buf& b, double start, double dur, double amp, double c0, double c1, uint32_t seed, double attack = 0.005) {
  const int s0 = static_cast<int>(start * kSampleRate);
  const int len = static_cast<int>(dur * kSampleRate);
  double lp = 0, lp2 = 0;
  uint32_t x = seed * 2654435761u + 1;
  for (int i = 0; i < len && s0 + i < static_cast<int>(b.size()); ++i) {
    double t = double(i) / len;
    x = x * 1664525u + 1013904223u;
    double white = (x >> 8) / double(1 << 24) * 2 - 1;
    double c = c0 + (c1 - c0) * t;
    double a = 1 - std::exp(-2 * M_PI * c / kSampleRate);
    lp += a * (white - lp);
    lp2 += a * (lp - lp2);
    double ti = double(i) / kSampleRate;
    double env = std::min(1.0, ti / attack) * std::pow(1 - t, 2);
    b[s0 + i] += static_cast<float>(lp2 * env * amp * 2.5);
  }
}

void normalise(Buf& b, double peak = 0.85) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (float& v : b) v = static_cast<float>(v / m * peak);
}

// C major pentatonic steps, in semitones from A4, starting at C5.
double pentatonic(int step) {
  static const int steps[5] = {0, 2, 4, 7, 9};
  int oct = step / 5, k = step % 5;
  return 3 + 12 * oct + steps[k];
}

Buf connect(int n) {
  Buf b = silence(0.5);
  double hz = noteHz(pentatonic(n - 1));
  bell(b, 0, hz, 0.6, 0.09);
  bell(b, 0.0, hz * 2, 0.15, 0.05);
  normalise(b, 0.7);
  return b;
}

Buf pop(int) {
  Buf b = silence(0.25);
  tone(b, 0, 0.06, 900, 0.7, 0.002, 0.05, 0.2, 0.02);
  noise(b, 0, 0.03, 0.4, 4000, 2000, 7);
  normalise(b, 0.7);
  return b;
}

Buf compound(int) {
  Buf b = silence(0.8);
  for (int i = 0; i < 5; ++i) bell(b, i * 0.06, noteHz(pentatonic(5 + i * 2)), 0.4, 0.12);
  normalise(b);
  return b;
}

Buf bomb(int) {
  Buf b = silence(0.9);
  tone(b, 0, 0.05, 90, 1.0, 0.002, 0.5, 0.6, 0.35);
  noise(b, 0, 0.7, 0.9, 2500, 150, 3);
  normalise(b, 0.9);
  return b;
}

Buf sweep(int) {
  Buf b = silence(0.55);
  noise(b, 0, 0.45, 0.6, 500, 5000, 11, 0.08);
  tone(b, 0.02, 0.3, 400, 0.35, 0.03, 0.15, 0.2, 12);
  normalise(b);
  return b;
}

Buf bottle(int) {
  Buf b = silence(1.2);
  for (int i = 0; i < 6; ++i) bell(b, i * 0.09, noteHz(pentatonic(10 - i)), 0.35, 0.1);
  tone(b, 0.5, 0.4, 300, 0.3, 0.05, 0.2, 0.1, 3);
  normalise(b);
  return b;
}

Buf donut(int) {
  Buf b = silence(0.6);
  // A springy "boing": a falling pitch with a fast wobble.
  const int len = static_cast<int>(0.45 * kSampleRate);
  double ph = 0;
  for (int i = 0; i < len; ++i) {
    double t = double(i) / kSampleRate;
    double f = 420 * std::exp(-t * 2.2) * (1 + 0.08 * std::sin(2 * M_PI * 18 * t)) + 120;
    ph += 2 * M_PI * f / kSampleRate;
    b[i] += static_cast<float>(std::sin(ph) * std::exp(-t * 5) * 0.8);
  }
  noise(b, 0, 0.05, 0.3, 1500, 800, 5);
  normalise(b);
  return b;
}

Buf frost(int) {
  Buf b = silence(0.9);
  for (int i = 0; i < 14; ++i) bell(b, i * 0.045, 2000 + (i * 733 % 1800), 0.2, 0.05);
  noise(b, 0, 0.7, 0.25, 6000, 9000, 13, 0.1);
  normalise(b, 0.7);
  return b;
}

Buf thaw(int) {
  Buf b = silence(0.8);
  for (int i = 0; i < 4; ++i) noise(b, i * 0.08, 0.06, 0.8, 5000, 1500, 20 + i);
  for (int i = 0; i < 5; ++i) bell(b, 0.2 + i * 0.07, 1800 - i * 220, 0.2, 0.06);
  normalise(b, 0.8);
  return b;
}

Buf croak(int variant) {
  Buf b = silence(variant ? 0.45 : 0.7);
  if (variant == 0) {  // caught: a croak falling away
    for (int i = 0; i < 2; ++i) tone(b, i * 0.2, 0.14, 220 - i * 60, 0.7, 0.01, 0.08, 0.9, 0.35);
  } else {  // eating: two gulps
    tone(b, 0, 0.08, 160, 0.8, 0.005, 0.05, 0.7, 0.4);
    tone(b, 0.14, 0.1, 130, 0.8, 0.005, 0.06, 0.7, 0.3);
    noise(b, 0.12, 0.06, 0.3, 800, 300, 9);
  }
  normalise(b, 0.8);
  return b;
}

Buf package(int) {
  Buf b = silence(0.7);
  noise(b, 0, 0.18, 0.8, 3000, 6000, 31);
  bell(b, 0.15, noteHz(pentatonic(9)), 0.5, 0.15);
  bell(b, 0.22, noteHz(pentatonic(12)), 0.4, 0.15);
  normalise(b);
  return b;
}

Buf button(int) {
  Buf b = silence(0.15);
  tone(b, 0, 0.03, 1200, 0.6, 0.001, 0.04, 0.1, 0.5);
  noise(b, 0, 0.01, 0.2, 6000, 3000, 2);
  normalise(b, 0.6);
  return b;
}

Buf whoosh(int) {
  Buf b = silence(0.5);
  noise(b, 0, 0.4, 0.7, 300, 2400, 41, 0.15);
  normalise(b, 0.6);
  return b;
}

Buf ping(int) {
  Buf b = silence(0.4);
  bell(b, 0, noteHz(pentatonic(10)), 0.5, 0.08);
  bell(b, 0.05, noteHz(pentatonic(13)), 0.4, 0.1);
  normalise(b, 0.7);
  return b;
}

Buf chime(int) {
  Buf b = silence(1.0);
  bell(b, 0, noteHz(pentatonic(12)), 0.5, 0.25);
  bell(b, 0, noteHz(pentatonic(14)), 0.3, 0.2);
  normalise(b, 0.75);
  return b;
}

// Short tunes: (step, start beat, length in beats) on the pentatonic scale.
struct Note {
  int step;
  double beat, len;
};

Buf jingle(const std::vector<Note>& notes, double bpm, double seconds, double bright) {
  Buf b = silence(seconds);
  double beat = 60 / bpm;
  for (const Note& n : notes) {
    double hz = noteHz(pentatonic(n.step));
    tone(b, n.beat * beat, n.len * beat * 0.9, hz, 0.35, 0.01, 0.25, bright);
    bell(b, n.beat * beat, hz * 2, 0.12, 0.15);
  }
  normalise(b);
  return b;
}

Buf target(int) { return jingle({{5, 0, 0.5}, {7, 0.5, 0.5}, {9, 1, 0.5}, {10, 1.5, 1.5}, {7, 1.5, 1.5}}, 150, 1.6, 0.4); }
Buf win(int) {
  return jingle({{5, 0, 0.5}, {7, 0.5, 0.5}, {9, 1, 0.5}, {10, 1.5, 0.5}, {12, 2, 0.5}, {10, 2.5, 0.5}, {12, 3, 1.5},
                 {15, 3, 1.5}, {10, 3, 1.5}},
                150, 2.6, 0.4);
}
Buf failed(int) { return jingle({{9, 0, 0.75}, {7, 0.75, 0.75}, {5, 1.5, 0.75}, {3, 2.25, 1.5}}, 110, 2.2, 0.15); }

// A calm tune that loops without a seam: pad chords, a soft bass and a bell melody, rendered
// with tails wrapping to the start.
Buf tune(int variant) {
  const double bpm = variant == 0 ? 96 : 104;
  const int bars = variant == 0 ? 12 : 13;
  const double beat = 60 / bpm;
  Buf b = silence(bars * 4 * beat);
  // Chord roots as pentatonic steps (I, vi, IV, V feel), each a bar long.
  const int prog0[4] = {0, 4, 3, 1};
  const int prog1[4] = {0, 3, 4, 2};
  uint32_t x = variant ? 777 : 4242;
  for (int bar = 0; bar < bars; ++bar) {
    int root = (variant ? prog1 : prog0)[bar % 4];
    double t0 = bar * 4 * beat;
    for (int k = 0; k < 3; ++k) tone(b, t0, 4 * beat * 0.95, noteHz(pentatonic(root + k * 2) - 12), 0.07, 0.4, 0.6, 0.15, 1, true);
    tone(b, t0, beat * 1.5, noteHz(pentatonic(root) - 24), 0.16, 0.02, 0.3, 0.2, 1, true);
    tone(b, t0 + 2 * beat, beat * 1.5, noteHz(pentatonic(root + 2) - 24), 0.12, 0.02, 0.3, 0.2, 1, true);
    for (int e = 0; e < 8; ++e) {
      x = x * 1103515245u + 12345u;
      if (((x >> 16) % 10) < 4) continue;  // rests keep it calm
      int step = 5 + root + static_cast<int>((x >> 20) % 6);
      bell(b, t0 + e * beat / 2, noteHz(pentatonic(step)), 0.13, 0.35, true);
    }
  }
  normalise(b, 0.6);
  return b;
}

}  // namespace

const std::vector<SoundRecipe>& sounds() {
  static const std::vector<SoundRecipe> list = [] {
    std::vector<SoundRecipe> v;
    for (int n = 1; n <= 15; ++n) v.push_back({"connect_" + std::to_string(n) + ".mp3", connect, n});
    v.push_back({"eliminate.mp3", pop, 0});
    v.push_back({"compound.mp3", compound, 0});
    v.push_back({"bomb.mp3", bomb, 0});
    v.push_back({"row_col.mp3", sweep, 0});
    v.push_back({"bottle.mp3", bottle, 0});
    v.push_back({"donut.mp3", donut, 0});
    v.push_back({"ice_frost.mp3", frost, 0});
    v.push_back({"ice_thaw.mp3", thaw, 0});
    v.push_back({"monster_die.mp3", croak, 0});
    v.push_back({"monster_eat.mp3", croak, 1});
    v.push_back({"package.mp3", package, 0});
    v.push_back({"button.mp3", button, 0});
    v.push_back({"replace_scene.mp3", whoosh, 0});
    v.push_back({"move_award.mp3", ping, 0});
    v.push_back({"win_star.mp3", chime, 0});
    v.push_back({"target.mp3", target, 0});
    v.push_back({"win.mp3", win, 0});
    v.push_back({"failed.mp3", failed, 0});
    v.push_back({"main_scene.mp3", tune, 0});
    v.push_back({"game_scene.mp3", tune, 1});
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
  std::vector<float> pcm = sound.make(sound.variant);
  const std::string wav = tmpDir + "/" + sound.name + ".wav";
  const std::string mp3 = dir + "/" + sound.name;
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

}  // namespace ag
