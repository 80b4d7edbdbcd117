// levels: compiles content/levels into the game's level catalogue and maps, checks them, and draws
// thumbnails of every board for review.
//
//   levels --src DIR --out RESDIR [--stamp FILE] [--thumbnails DIR]   compile, write, read back, check
//   levels --check RESDIR [--thumbnails DIR]                           check already compiled files
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/levels/Compiler.h"
#include "tools/levels/Reader.h"
#include "tools/levels/Thumbnails.h"

using namespace fzlevels;

namespace {

// Exit code 2 marks a wrong command line; faults in the levels or files end with 1.
int usage() {
  std::fprintf(stderr,
               "usage: levels --src DIR --out RESDIR [--stamp FILE] [--thumbnails DIR]\n"
               "       levels --check RESDIR [--thumbnails DIR]\n");
  return 2;
}

// Returns true when there is nothing to report, so callers stop on a false result.
bool report(const std::vector<std::string>& errors, const char* stage) {
  for (const std::string& e : errors) std::fprintf(stderr, "levels: %s\n", e.c_str());
  if (!errors.empty()) std::fprintf(stderr, "levels: %zu fault(s) %s\n", errors.size(), stage);
  return errors.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::string src, out, stamp, thumbs, check;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Every option takes a value, so arguments are read in pairs and a last option without one
    // ends in the usage text.
    if (i + 1 >= argc) return usage();
    std::string v = argv[++i];
    if (a == "--src") src = v;
    else if (a == "--out") out = v;
    else if (a == "--stamp") stamp = v;
    else if (a == "--thumbnails") thumbs = v;
    else if (a == "--check") check = v;
    else return usage();
  }
  if (check.empty() && (src.empty() || out.empty())) return usage();

  std::vector<std::string> errors;
  if (!src.empty()) {
    CatalogueInput compiled;
    compileSources(src, compiled, errors);
    if (!report(errors, "in the sources")) return 1;
    // Checked before anything is written, so faulty levels never replace the compiled files in the
    // output directory.
    if (!report(validateCatalogue(compiled), "in the compiled levels")) return 1;
    std::string err;
    if (!writeCompiled(out, compiled, err)) {
      std::fprintf(stderr, "levels: %s\n", err.c_str());
      return 1;
    }
    // From here on both modes run the same path. When sources are given, this replaces any
    // directory named with --check.
    check = out;
  }

  // Starts from an empty catalogue, so the second check sees only what the files themselves
  // contain.
  CatalogueInput readBack;
  readCompiled(check, readBack, errors);
  if (!report(errors, "reading the compiled files")) return 1;
  if (!report(validateCatalogue(readBack), "in the files as the game reads them")) return 1;

  if (!thumbs.empty()) {
    std::map<int, Board> boards;
    for (const auto& [level, map] : readBack.maps) {
      // These messages can be dropped because validateCatalogue has just built the same boards
      // without a fault.
      std::vector<std::string> ignored;
      Board b;
      if (buildBoard(map, b, ignored)) boards[level] = b;
    }
    std::string err;
    if (!writeThumbnails(thumbs, boards, err)) {
      std::fprintf(stderr, "levels: %s\n", err.c_str());
      return 1;
    }
  }
  // Written last, so the stamp appears only after every earlier stage has succeeded.
  if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
  std::printf("levels: %d records and %zu maps checked\n", kRecordCount, readBack.maps.size());
  return 0;
}
