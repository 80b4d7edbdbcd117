/*
 * Turns a folder of level sources into one catalogue in memory, then writes that catalogue to
 * disk. Faults are collected across the sources as messages, so one run can report several of
 * them, and success means that the message list did not grow. Writing takes a filled catalogue and
 * stops at the first file that fails.
 */
#include "tools/levels/Compiler.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/FileUtils.h"

namespace fzlevels {

namespace {

const char* kindName(StepKind k) { return k == StepKind::Show ? "show" : k == StepKind::Link ? "link" : "aim"; }

}  // namespace

bool compileSources(const std::string& srcDir, CatalogueInput& out, std::vector<std::string>& errors) {
  size_t before = errors.size();
  out = CatalogueInput{};
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(srcDir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".lvl") files.push_back(entry.path().string());
  if (ec) {
    errors.push_back(srcDir + ": " + ec.message());
    return false;
  }
  // Directory order is unspecified, so sorting keeps the messages, and which of two duplicate
  // sources wins, the same from run to run.
  std::sort(files.begin(), files.end());
  // Path of the source that claimed each record. An empty string means unclaimed, which serves
  // both the duplicate check and the search for missing records below.
  std::vector<std::string> owner(kRecordCount);
  for (const std::string& path : files) {
    std::ifstream f(path);
    std::ostringstream text;
    text << f.rdbuf();
    SourceLevel lvl;
    if (!f || !parseLevelSource(path, text.str(), lvl, errors)) {
      if (!f) errors.push_back(path + ": cannot be read");
      continue;
    }
    // The parser fails on a missing or out-of-range record, so n is a valid index here.
    int n = lvl.record;
    if (!owner[n].empty()) {
      errors.push_back(path + ": record " + std::to_string(n) + " is also defined in " + owner[n]);
      continue;
    }
    owner[n] = path;
    if (n == kEventRecord && lvl.hasBoard) errors.push_back(path + ": the event record plays the chain's boards; it has no board");
    if (n != kEventRecord && !lvl.hasBoard) errors.push_back(path + ": no 'board'");
    std::vector<StepKind> expected = expectedStepKinds(n, lvl.compiled.guideType.value_or(0), lvl.stepKinds.size());
    if (!lvl.stepKinds.empty() && expected != lvl.stepKinds) {
      std::string want;
      for (StepKind k : expected) want += std::string(want.empty() ? "" : ", ") + kindName(k);
      errors.push_back(path + ": the tutorial of this level runs the steps " + want);
    }
    // Records count from 0 and maps from 1: record 0 goes with maps[1], later level1.tmx. A source
    // with board or step faults is still stored, but the result is false.
    out.records[n] = lvl.compiled;
    if (lvl.hasBoard) out.maps[n + 1] = lvl.map;
  }
  for (int n = 0; n < kRecordCount; ++n)
    if (owner[n].empty()) errors.push_back(srcDir + ": no source for record " + std::to_string(n) + " (level " + std::to_string(n + 1) + ")");
  return errors.size() == before;
}

bool writeCompiled(const std::string& resDir, const CatalogueInput& in, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(resDir + "/plist", ec);
  std::filesystem::create_directories(resDir + "/map", ec);
  std::string plist = resDir + "/plist/levels.plist";
  // The catalogue goes first, so a failure among the maps leaves it and the earlier maps already
  // written.
  if (!fz::FileUtils::writeFileAtomic(plist, writeCataloguePlist(in.records), 0644)) {
    error = plist + ": cannot be written";
    return false;
  }
  for (const auto& [level, map] : in.maps) {
    std::string path = resDir + "/map/level" + std::to_string(level) + ".tmx";
    if (!fz::FileUtils::writeFileAtomic(path, writeTmx(map), 0644)) {
      error = path + ": cannot be written";
      return false;
    }
  }
  return true;
}

}  // namespace fzlevels
