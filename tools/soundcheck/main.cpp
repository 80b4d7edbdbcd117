// soundcheck: prints one line of measurements per MP3, for reviewing the game's sounds.
//   soundcheck [--raw] [--loop] FILE...
// --raw keeps the encoder delay and padding (a decoder that ignores the LAME tag); --loop adds how
// each file's end meets its start.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Mp3Decoder.h"
#include "SoundAnalysis.h"

// Measures the given MP3s in parallel and prints a table in argument order. Worker threads claim
// file indices from a shared atomic counter, and each decodes its file, runs the measurements and
// stores the text in that file's own slot of `lines`. Printing waits until the threads are joined,
// so the slots need no lock. The exit code is 2 without files, 1 if a decode failed, otherwise 0.
int main(int argc, char** argv) {
  bool raw = false, loop = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--raw")) raw = true;
    else if (!std::strcmp(argv[i], "--loop")) loop = true;
    else files.push_back(argv[i]);
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: soundcheck [--raw] [--loop] FILE...\n");
    return 2;
  }
  std::vector<std::string> lines(files.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    // The atomic increment hands each index to one thread only; a thread stops once its index
    // reaches the file count.
    for (size_t i; (i = next++) < files.size();) {
      sc::DecodedSound s;
      std::string error;
      if (!sc::decodeMp3(files[i], s, !raw, &error)) {
        lines[i] = "error: " + error;
        failed = true;
        continue;
      }
      std::ifstream in(files[i], std::ios::binary);
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      sc::LameTag tag;
      bool tagged = sc::readLameTag(data, tag);
      sc::Spectrum sp = sc::averageSpectrum(s.pcm, s.rate);
      // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
      // kept.
      std::string name = files[i].substr(files[i].find_last_of('/') + 1);
      char line[512];
      // The band columns overlap: 1-4k is also counted in >1k, whose 1e6 Hz limit lies far above
      // half of any usual sample rate. A delay and pad of -1 mean no tag was read.
      std::snprintf(line, sizeof line, "%-18s %6.3f %6.1f %6.1f %6.1f %6.1f %5.1f %5.1f %5.1f %5d %5d", name.c_str(),
                    double(s.pcm.size()) / s.rate, sc::integratedLoudness(s.pcm, s.rate), sc::truePeakDb(s.pcm),
                    sc::startLevelDb(s.pcm, s.rate), sc::endLevelDb(s.pcm, s.rate), 100 * sp.fraction(0, 200),
                    100 * sp.fraction(1000, 4000), 100 * sp.fraction(1000, 1e6), tagged ? tag.delay : -1,
                    tagged ? tag.padding : -1);
      lines[i] = line;
      if (loop) {
        sc::LoopJoin j = sc::loopJoin(s.pcm, s.rate);
        std::snprintf(line, sizeof line, " %6.2f %6.1f", j.stepRatio, j.dipDb);
        lines[i] += line;
      }
    }
  };
  std::vector<std::thread> pool;
  // hardware_concurrency may return 0 when unknown; the outer max still gives one worker.
  unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(work);
  for (auto& t : pool) t.join();
  std::printf("%-18s %6s %6s %6s %6s %6s %5s %5s %5s %5s %5s%s\n", "file", "sec", "LUFS", "dBTP", "start", "end",
              "<200", "1-4k", ">1k", "delay", "pad", loop ? "   step    dip" : "");
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  return failed ? 1 : 0;
}
