// The desktop's music as SDL_mixer plays it: the mixer renders into SDL's disk audio driver (a
// file, as fast as it can), and the second turn of each tune must carry on sample for sample
// from the first, with no gap where the file's encoder delay and padding would sit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "BackendTestSupport.h"
#include "Mp3Decoder.h"
#include "engine/backend/sdl/MixerAudioDevice.h"

namespace {

// Points SDL's audio at a file for the life of the object, then back at the silent driver.
class DiskAudio {
 public:
  explicit DiskAudio(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  ~DiskAudio() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }
};

long fileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? long(st.st_size) : 0;
}

// Appends the left channel of the 16-bit stereo frames the disk driver has written since the last
// call (left holds one sample per frame read so far).
void readLeft(const std::string& path, std::vector<float>& left) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(std::streamoff(left.size() * 4));
  int16_t frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0] / 32768.0f);
}

// Where the tune's opening begins in the mixer's output, or -1 while it is not all there yet.
// Before playMusic the mixer writes exact silence, so the search starts a little before the first
// sample that is not zero, less the zeros the tune itself opens with.
long findStart(const std::vector<float>& out, const std::vector<float>& tune) {
  const long probe = 2048;
  long firstSound = 0;
  while (firstSound < long(out.size()) && out[size_t(firstSound)] == 0.0f) ++firstSound;
  long tuneZeros = 0;
  while (tuneZeros < long(tune.size()) && std::fabs(tune[size_t(tuneZeros)]) < 0.5f / 32768) ++tuneZeros;
  const long from = std::max(0L, firstSound - tuneZeros - 64);
  for (long off = from; off <= firstSound + 64 && off + probe <= long(out.size()); ++off) {
    double err = 0;
    for (long k = 0; k < probe && err < probe * 1e-3; ++k) err += std::fabs(out[size_t(off + k)] - tune[size_t(k)]);
    if (err < probe * 1e-3) return off;
  }
  return -1;
}

TEST(MixerMusicLoop, TunesTurnWithoutAGap) {
  backendtest::TempDir dir;
  for (const char* name : {"main_scene.mp3", "game_scene.mp3"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(FZ_RES_DIR) + "/sound/" + name;
    sc::DecodedSound ref;
    std::string error;
    ASSERT_TRUE(sc::decodeMp3(path, ref, true, &error)) << error;
    ASSERT_EQ(ref.rate, 44100);
    const long n = long(ref.pcm.size());

    // The mixer runs as fast as the disk driver lets it from the moment the device opens, so how
    // much silence comes before playMusic depends on how busy the machine is. Nothing here reads
    // the clock to decide what was written: the tune's start is found in the output itself, and the
    // wait lasts until one turn and half a second of the next lie after it (the deadline only stops
    // a broken mixer from hanging the test).
    const std::string raw = dir.file(std::string(name) + ".raw");
    std::vector<float> left;
    long start = -1;
    {
      DiskAudio disk(raw);
      fz::MixerAudioDevice device;
      ASSERT_TRUE(device.isOpen());
      device.playMusic(path, true);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      // Read only until the opening is found; after that only the file's size is watched.
      while (start < 0 && std::chrono::steady_clock::now() < deadline) {
        readLeft(raw, left);
        start = findStart(left, ref.pcm);
        if (start < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      while (start >= 0 && fileSize(raw) < (start + n + ref.rate / 2) * 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    readLeft(raw, left);
    ASSERT_GE(start, 0) << "the tune's opening is nowhere in the mixer's output";
    ASSERT_GE(long(left.size()), start + n + ref.rate / 2) << "the mixer wrote too little";
    // A quarter second either side of the join matches the tune read round: 16-bit rounding
    // is all that differs.
    float worst = 0;
    long worstAt = 0;
    for (long k = -ref.rate / 4; k < ref.rate / 4; ++k) {
      float d = std::fabs(left[size_t(start + n + k)] - ref.pcm[size_t((k + n) % n)]);
      if (d > worst) {
        worst = d;
        worstAt = k;
      }
    }
    EXPECT_LT(worst, 4 / 32768.0f) << "worst " << worst * 32768 << " LSB at " << worstAt << " samples from the join";
  }
}

}  // namespace
