/*
 * Parses the text notation of a level into a record and an object map, and writes both out as
 * plist and TMX text. The parser reads key lines until 'board', gathers the remaining lines as
 * rows, and expands the rows only after the whole text is read. Faults go to the caller's list and
 * parsing continues, so the result is complete only when the parser returns true. Object names are
 * map ids in decimal, and the TMX writer relies on that to find the holes.
 */
#include "tools/levels/LevelSource.h"

#include <cmath>
#include <sstream>

#include "engine/io/Plist.h"
#include "tools/levels/MapIds.h"

namespace fzlevels {

namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The result is an offset added to both the first jelly id and the first bear id, so its order
// must match the colour order of the map ids: 'b' gives 2, hence jelly 11 + 2 = 13 and bear 80 + 2
// = 82.
int colourOfLetter(char c) {
  switch (c) {
    case 'r': return 0;
    case 'y': return 1;
    case 'b': return 2;
    case 'g': return 3;
    case 'p': return 4;
    default: return -1;
  }
}

// bearNum is the number after a bear letter, 1 to 99; 0 marks the other objects, whose type then
// stays empty.
struct Placed {
  int id, bearNum;
};

// One board cell token, e.g. "jr", "s2b^", "R6", "c3>", "x": the map objects it stands for.
bool parseCellToken(const std::string& tok, std::vector<Placed>& out, std::string& err) {
  // '.', 'x' and '~' count only as the whole token; the other marks can be combined and are read
  // left to right. "s2b^" gives syrup 21, blue jelly 13 and top wall 71, in that order.
  out.clear();
  if (tok == ".") return true;
  if (tok == "x") { out.push_back({mapid::kHole, 0}); return true; }
  if (tok == "~") { out.push_back({mapid::kPassHole, 0}); return true; }
  size_t i = 0;
  auto number = [&](int lo, int hi, const char* what) {
    size_t start = i;
    while (i < tok.size() && isDigit(tok[i])) ++i;
    // Three digits at most keep stoi from overflowing. The ranges asked for below start at 1, so
    // -1 can only mean failure.
    if (start == i || i - start > 3) { err = std::string(what) + " needs a number"; return -1; }
    int v = std::stoi(tok.substr(start, i - start));
    if (v < lo || v > hi) { err = std::string(what) + " " + std::to_string(v) + " out of range"; return -1; }
    return v;
  };
  while (i < tok.size()) {
    char ch = tok[i++];
    int colour = colourOfLetter(ch);
    // Maps a capital to its small letter, so 'R' gives 0 and "R6" becomes id 80 with number 6.
    int upper = colourOfLetter(static_cast<char>(ch - 'A' + 'a'));
    if (colour >= 0) {
      out.push_back({mapid::kJellyFirst + colour, 0});
    } else if (ch >= 'A' && ch <= 'Z' && upper >= 0) {
      int n = number(1, 99, "bear");
      if (n < 0) return false;
      out.push_back({mapid::kBearFirst + upper, n});
    } else if (ch == 'n') {
      out.push_back({mapid::kPeanut, 0});
    } else if (ch == 'j') {
      out.push_back({mapid::kJam, 0});
    } else if (ch == 's') {
      int n = number(1, 2, "syrup");
      if (n < 0) return false;
      out.push_back({n == 1 ? mapid::kSyrup1 : mapid::kSyrup2, 0});
    } else if (ch == 'c') {
      int n = number(1, 4, "cake");
      if (n < 0) return false;
      out.push_back({mapid::kSugar1 + n - 1, 0});
    } else if (ch == 'k') {
      out.push_back({mapid::kPackage, 0});
    } else if (ch == 'h') {
      out.push_back({mapid::kCowhide, 0});
    } else if (ch == 'm') {
      out.push_back({mapid::kMonster, 0});
    } else if (ch == '^' || ch == '>') {
      // A doubled mark is one object: "^^" consumes both characters and gives the single id
      // kWallTop2, not two top walls.
      bool twice = i < tok.size() && tok[i] == ch;
      if (twice) ++i;
      int id = ch == '^' ? (twice ? mapid::kWallTop2 : mapid::kWallTop) : (twice ? mapid::kWallRight2 : mapid::kWallRight);
      out.push_back({id, 0});
    } else {
      err = std::string("unknown mark '") + ch + "'";
      return false;
    }
  }
  return true;
}

// Accepts digits, one colon, digits. A second colon fails the digit test, and a missing side is
// refused first, so stoi gets a non-empty string. "3:4" gives {3, 4}.
bool parseCellRef(const std::string& w, std::pair<int, int>& rc) {
  size_t p = w.find(':');
  if (p == std::string::npos || p == 0 || p + 1 >= w.size()) return false;
  for (size_t i = 0; i < w.size(); ++i)
    if (i != p && !isDigit(w[i])) return false;
  rc = {std::stoi(w.substr(0, p)), std::stoi(w.substr(p + 1))};
  return true;
}

}  // namespace

// x swings around 400 by up to 230 with a period of 20 levels; y falls by 94 per level, counted
// from 10240 up to level 100 and from 14080 after it. Level 6 has k = 5, so x = 400 + 230 = 630,
// iconY = 630 and y = 9610.
std::string positionOfLevel(int level) {
  int k = level - 1;
  const double kPi = 3.14159265358979323846;
  long x = std::lround(400.0 + 230.0 * std::sin(2.0 * kPi * k / 20.0));
  long iconY = 160 + 94L * k;
  long y = (level <= 100 ? 10240 : 14080) - iconY;
  return "{" + std::to_string(x) + "," + std::to_string(y) + "}";
}

bool parseLevelSource(const std::string& file, const std::string& text, SourceLevel& out, std::vector<std::string>& errors) {
  size_t before = errors.size();
  out = SourceLevel{};
  out.file = file;
  RawRecord& rec = out.compiled;
  rec.present = true;
  // Defaults for lines that may be left out; move, show and targets stay unset so that their
  // absence can be noticed at the end.
  rec.star = 3;
  rec.guideType = 0;
  std::vector<std::vector<std::string>> boardRows;
  std::vector<int> boardLines;
  bool inBoard = false;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& msg) { errors.push_back(file + ":" + std::to_string(lineNo) + ": " + msg); };
  auto number = [&](const std::vector<std::string>& w, long long lo, long long hi, std::optional<long long>& dst) {
    if (w.size() != 2 || w[1].empty() || w[1].size() > 6 || w[1].find_first_not_of("0123456789") != std::string::npos) {
      fail("'" + w[0] + "' takes one number");
      return;
    }
    long long v = std::stoll(w[1]);
    // An out-of-range value is still stored, so the missing-line checks below do not add a second
    // message for the same line.
    if (v < lo || v > hi) fail("'" + w[0] + "' " + w[1] + " out of range");
    dst = v;
  };

  while (std::getline(in, line)) {
    ++lineNo;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line = line.substr(0, hash);
    std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    // Nothing ends the board: every later non-blank line is a row, so keys must stand above
    // 'board'. boardLines keeps each row's line number for messages raised after reading.
    if (inBoard) {
      boardRows.push_back(w);
      boardLines.push_back(lineNo);
      continue;
    }
    const std::string& key = w[0];
    if (key == "level" || key == "record") {
      std::optional<long long> v;
      number(w, key == "level" ? 1 : 0, key == "level" ? kRecordCount : kRecordCount - 1, v);
      // "level 12" and "record 11" both give 11.
      if (v) out.record = static_cast<int>(key == "level" ? *v - 1 : *v);
    } else if (key == "moves") {
      number(w, 1, 999, rec.move);
    } else if (key == "star") {
      number(w, 0, 3, rec.star);
    } else if (key == "position") {
      if (w.size() != 2) fail("'position' takes x,y");
      else rec.position = "{" + w[1] + "}";
    } else if (key == "show" || key == "goals") {
      // Builds the id:count list, with names turned into map ids: "red:10 jam:05" becomes
      // "11:10,100:5", as stoi drops leading zeros. Bad entries are reported and left out; the
      // list is stored even when empty, so the missing-line check stays quiet.
      std::string joined;
      for (size_t i = 1; i < w.size(); ++i) {
        size_t p = w[i].find(':');
        int id = p == std::string::npos ? -1 : mapIdOfGoalName(w[i].substr(0, p));
        std::string count = p == std::string::npos ? "" : w[i].substr(p + 1);
        if (id < 0 || count.empty() || count.find_first_not_of("0123456789") != std::string::npos || count.size() > 4) {
          fail("'" + w[i] + "' is not name:number");
          continue;
        }
        if (!joined.empty()) joined += ",";
        joined += std::to_string(id) + ":" + std::to_string(std::stoi(count));
      }
      if (w.size() < 2) fail("'" + key + "' needs at least one entry");
      (key == "show" ? rec.show : rec.targets) = joined;
    } else if (key == "guide") {
      static const char* kinds[] = {"link", "jar", "donut", "ice"};
      // 0 stands for no match; otherwise the type is the place in the list counted from 1, so
      // "donut" gives 3.
      int t = 0;
      for (int i = 0; i < 4; ++i)
        if (w.size() == 2 && w[1] == kinds[i]) t = i + 1;
      if (!t) fail("'guide' is one of link, jar, donut, ice");
      rec.guideType = t;
    } else if (key == "step") {
      if (w.size() < 3) {
        fail("'step' takes a kind (show, link, aim) and cells row:col");
        continue;
      }
      StepKind kind = StepKind::Show;
      if (w[1] == "link") kind = StepKind::Link;
      else if (w[1] == "aim") kind = StepKind::Aim;
      else if (w[1] != "show") fail("step kind '" + w[1] + "' is not show, link or aim");
      std::string path;
      for (size_t i = 2; i < w.size(); ++i) {
        std::pair<int, int> rc;
        if (!parseCellRef(w[i], rc)) {
          fail("'" + w[i] + "' is not row:col");
          continue;
        }
        if (!path.empty()) path += ",";
        path += std::to_string(rc.first) + ":" + std::to_string(rc.second);
      }
      rec.hasPath = true;
      // Both lists grow together, even after a bad kind or cell, so the same index in paths and
      // stepKinds belongs to the same step.
      rec.paths.push_back(path);
      out.stepKinds.push_back(kind);
    } else if (key == "board") {
      inBoard = true;
      out.hasBoard = true;
    } else {
      fail("unknown key '" + key + "'");
    }
  }
  lineNo = 0;
  if (out.record < 0) fail("no 'level' (or 'record') line");
  if (!rec.move) fail("no 'moves' line");
  if (!rec.show) fail("no 'show' line");
  if (!rec.targets) fail("no 'goals' line");
  if (!rec.position && out.record >= 0) rec.position = positionOfLevel(out.record + 1);
  if (out.hasBoard) {
    RawMap& map = out.map;
    map.height = static_cast<int>(boardRows.size());
    // The first row sets the width; rows of another length are reported and not expanded.
    map.width = boardRows.empty() ? 0 : static_cast<int>(boardRows[0].size());
    if (boardRows.empty()) fail("'board' has no rows");
    for (size_t t = 0; t < boardRows.size(); ++t) {
      lineNo = boardLines[t];
      if (static_cast<int>(boardRows[t].size()) != map.width) {
        fail("board row has " + std::to_string(boardRows[t].size()) + " cells, the first has " + std::to_string(map.width));
        continue;
      }
      for (int col = 0; col < map.width; ++col) {
        std::vector<Placed> placed;
        std::string err;
        if (!parseCellToken(boardRows[t][col], placed, err)) {
          fail("cell '" + boardRows[t][col] + "': " + err);
          continue;
        }
        for (const Placed& p : placed) {
          RawObject o;
          o.name = std::to_string(p.id);
          if (p.bearNum) o.type = std::to_string(p.bearNum);
          o.x = col * kTile;
          o.y = static_cast<double>((t + 1) * kTile);  // bottom edge of the tile, as Tiled writes tile objects
          o.width = o.height = kTile;
          map.objects.push_back(o);
        }
      }
    }
  }
  return errors.size() == before;
}

std::string writeTmx(const RawMap& map) {
  // Holes get tile 0 so the tray shows no cell there; playable cells alternate light and dark.
  std::vector<bool> blank(static_cast<size_t>(map.width * map.height), false);
  // Undoes the parser's placement: y is the bottom edge, so the first text row has y = kTile, and
  // 1 - 1 = 0 gives its index back. Holes outside the grid are ignored, which keeps the index
  // inside the vector.
  for (const RawObject& o : map.objects) {
    if (o.name != "0" && o.name != "1") continue;
    int col = static_cast<int>(o.x) / kTile, t = static_cast<int>(o.y) / kTile - 1;
    if (col >= 0 && col < map.width && t >= 0 && t < map.height) blank[t * map.width + col] = true;
  }
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
    << map.width << "\" height=\"" << map.height << "\" tilewidth=\"" << kTile << "\" tileheight=\"" << kTile
    << "\" infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"" << map.objects.size() + 1 << "\">\n"
    << " <tileset firstgid=\"1\" name=\"map_tiles\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"2\" columns=\"2\">\n"
    << "  <image source=\"map_tiles.png\" width=\"156\" height=\"78\"/>\n"
    << " </tileset>\n"
    << " <layer id=\"1\" name=\"bg\" width=\"" << map.width << "\" height=\"" << map.height << "\">\n"
    << "  <data encoding=\"csv\">\n";
  for (int t = 0; t < map.height; ++t) {
    for (int c = 0; c < map.width; ++c) {
      // The pattern counts rows from the bottom, so the bottom left cell gets tile 1 whatever the
      // height, unless it is a hole.
      int row = map.height - 1 - t;
      s << (blank[t * map.width + c] ? 0 : ((row + c) % 2 == 0 ? 1 : 2));
      if (!(t == map.height - 1 && c == map.width - 1)) s << ",";
    }
    s << "\n";
  }
  s << "</data>\n </layer>\n <objectgroup id=\"2\" name=\"object\">\n";
  int id = 1;
  for (const RawObject& o : map.objects) {
    s << "  <object id=\"" << id++ << "\" name=\"" << o.name << "\"";
    if (!o.type.empty()) s << " type=\"" << o.type << "\"";
    s << " x=\"" << static_cast<long long>(o.x) << "\" y=\"" << static_cast<long long>(o.y) << "\" width=\""
      << static_cast<long long>(o.width) << "\" height=\"" << static_cast<long long>(o.height) << "\"/>\n";
  }
  s << " </objectgroup>\n</map>\n";
  return s.str();
}

// The key uses the vector index, so skipping an absent record leaves a gap and does not renumber
// the rest. Unset fields are left out of the dictionary instead of being written as 0.
std::string writeCataloguePlist(const std::vector<RawRecord>& records) {
  fz::PlistValue::Dict root;
  for (size_t n = 0; n < records.size(); ++n) {
    const RawRecord& r = records[n];
    if (!r.present) continue;
    fz::PlistValue::Dict d;
    if (r.position) d["position"] = fz::PlistValue::makeString(*r.position);
    if (r.move) d["move"] = fz::PlistValue::makeInt(*r.move);
    if (r.star) d["star"] = fz::PlistValue::makeInt(*r.star);
    if (r.guideType) d["guide_type"] = fz::PlistValue::makeInt(*r.guideType);
    if (r.show) d["show"] = fz::PlistValue::makeString(*r.show);
    if (r.targets) d["targets"] = fz::PlistValue::makeString(*r.targets);
    if (r.hasPath) {
      fz::PlistValue::Array a;
      for (const std::string& p : r.paths) a.push_back(fz::PlistValue::makeString(p));
      d["path"] = fz::PlistValue::makeArray(std::move(a));
    }
    root["level_" + std::to_string(n)] = fz::PlistValue::makeDict(std::move(d));
  }
  return fz::writePlist(fz::PlistValue::makeDict(std::move(root)));
}

}  // namespace fzlevels
