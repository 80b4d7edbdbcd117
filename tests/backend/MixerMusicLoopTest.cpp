// The desktop's music as SDL_mixer plays it: the mixer renders into SDL's disk audio driver (a
// file, as fast as it can), and the second turn of each tune must carry on sample for sample
// from the first, with no gap where the file's encoder delay and padding would sit.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

    // One turn, half a second of the next, and room for the mixer's start-up buffers.
    const std::string raw = dir.file(std::string(name) + ".raw");
    const long wantBytes = (n + ref.rate) * 4;  // 16-bit stereo
    {
      DiskAudio disk(raw);
      fz::MixerAudioDevice device;
      ASSERT_TRUE(device.isOpen());
      device.playMusic(path, true);
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (fileSize(raw) < wantBytes && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> left;
    int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0] / 32768.0f);
    ASSERT_GE(long(left.size()), n + ref.rate / 2) << "the mixer wrote too little";

    // Where the music starts in what the mixer wrote (after the buffers it ran before playMusic).
    const long probe = 2048;
    long start = -1;
    for (long off = 0; off + probe < long(left.size()) - n && off < ref.rate; ++off) {
      double err = 0;
      for (long k = 0; k < probe && err < probe * 1e-3; ++k) err += std::fabs(left[size_t(off + k)] - ref.pcm[size_t(k)]);
      if (err < probe * 1e-3) {
        start = off;
        break;
      }
    }
    ASSERT_GE(start, 0) << "the tune's opening is nowhere in the mixer's output";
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
