// Checks the generated resources: every name the game uses is in the manifest and on disk, every
// resource name written in the game's and the engine's code is there too, the sprite sheets parse
// with frames inside their image and apart, and the bitmap fonts have their page and digits.
// The source tree is read at test time, since others keep adding names to it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Plist.h"
#include "engine/scene/LabelFont.h"

namespace fs = std::filesystem;

namespace {

// First folders a manifest place may start with. A place under another folder passes only if the
// game asks for it by that full path.
const char* const kFolders[] = {"Chinese", "plist", "communalUI", "btn", "fonts", "map", "other",
                                "sound", "newYear", "res", "spring", "InvitationFriend", "element", "prop"};
// Base names of the sheets: each stands for a .plist and a .png of that name in the plist folder.
const char* const kSheets[] = {"eliminate", "box", "monster", "newWK"};

// Reads in binary so that image and sound bytes stay as they are. A file that cannot be opened
// gives an empty string, which callers notice through their own parse or size checks.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// name -> every place it was written ("btn/ok.png", "sheet:newWK").
using Manifest = std::multimap<std::string, std::string>;

// Splits each line at its first tab, so "ok.png", a tab and "btn/ok.png" become name and place.
// Blank lines, # lines and lines without a tab are skipped, and a file that cannot be opened gives
// an empty manifest, which SetUp reports.
Manifest loadManifest() {
  Manifest m;
  std::ifstream in(fs::path(FZ_RES_DIR) / "manifest.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    m.emplace(line.substr(0, tab), line.substr(tab + 1));
  }
  return m;
}

struct PngSize {
  int w = 0, h = 0;
};

// Takes the size from the first 24 bytes without decoding the picture. A PNG has an 8-byte
// signature with "PNG" at bytes 1-3, then the IHDR chunk: its length at 8, its type at 12, the
// width at 16 and the height at 20. On false, out is left untouched.
bool readPngSize(const fs::path& p, PngSize& out) {
  std::string head = readFile(p).substr(0, 24);
  if (head.size() < 24 || head.compare(1, 3, "PNG") != 0 || head.compare(12, 4, "IHDR") != 0) return false;
  // Big-endian, so bytes 0, 0, 2, 128 give 640. The casts matter where char is signed: a byte of
  // 128 or more would otherwise turn negative and spoil the bits above it.
  auto be = [&](int at) {
    return (unsigned char)head[at] << 24 | (unsigned char)head[at + 1] << 16 | (unsigned char)head[at + 2] << 8 |
           (unsigned char)head[at + 3];
  };
  out.w = be(16);
  out.h = be(20);
  return true;
}

class Assets : public ::testing::Test {
 protected:
  // gtest makes a new fixture for each test, so the manifest is read again each time. A failed
  // ASSERT here keeps the test body from running, so the bodies can count on a manifest with
  // entries.
  void SetUp() override {
    manifest = loadManifest();
    ASSERT_FALSE(manifest.empty()) << "no manifest in " << FZ_RES_DIR << ": build the 'assets' target first";
  }
  bool has(const std::string& name) const { return manifest.count(name) > 0; }
  Manifest manifest;
};

TEST_F(Assets, EveryListedNameIsGenerated) {
  fs::path list = fs::path(FZ_SOURCE_DIR) / "content" / "art" / "resource-names.txt";
  std::ifstream in(list);
  ASSERT_TRUE(in) << "cannot read the checklist " << list;
  std::vector<std::string> missing;
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    ++count;
    if (!has(line)) missing.push_back(line);
  }
  // Guards against an empty or cut-off checklist, which would otherwise pass with nothing missing.
  EXPECT_GT(count, 100);
  EXPECT_TRUE(missing.empty()) << "not generated: " << ::testing::PrintToString(missing);
}

TEST_F(Assets, ManifestEntriesExistWhereTheySay) {
  std::set<std::string> folders(std::begin(kFolders), std::end(kFolders));
  // Sheet name to its frame names, gathered first so that the "sheet:" entries below can be looked
  // up without parsing a sheet again.
  std::map<std::string, std::set<std::string>> sheetFrames;
  for (const char* s : kSheets) {
    fz::PlistValue root;
    ASSERT_TRUE(fz::parsePlist(readFile(fs::path(FZ_RES_DIR) / "plist" / (std::string(s) + ".plist")), root)) << s;
    if (const fz::PlistValue* frames = root.find("frames"))
      for (const auto& [name, v] : frames->asDict()) sheetFrames[s].insert(name);
  }
  for (const auto& [name, where] : manifest) {
    if (where.rfind("sheet:", 0) == 0) {
      // substr(6) drops "sheet:", so "sheet:newWK" looks in newWK. A sheet that is not in kSheets
      // gets an empty set from operator[] and so fails as a missing frame.
      EXPECT_TRUE(sheetFrames[where.substr(6)].count(name)) << name << " is not a frame of " << where;
      continue;
    }
    fs::path p = fs::path(FZ_RES_DIR) / where;
    EXPECT_TRUE(fs::is_regular_file(p)) << name << ": no file " << p;
    // file_size throws for a missing file, so that case counts as 0 bytes and the loop goes on to
    // the other entries.
    EXPECT_GT(fs::exists(p) ? fs::file_size(p) : 0, 0u) << name;
    // Files live in a search folder; a name with its own folder resolves from the resource root.
    std::string top = where.substr(0, where.find('/'));
    // A name such as "fonts/Marker Felt.ttf" counts as found from the root only if its place is
    // the very same path.
    bool viaRoot = name.find('/') != std::string::npos && where == name;
    EXPECT_TRUE(folders.count(top) || viaRoot) << name << " lies outside the search folders: " << where;
    if (name.find('/') == std::string::npos) {
      EXPECT_EQ(fs::path(where).filename().string(), name) << "file name differs from the resource name";
    }
  }
}

// Names written as string literals in the game's and the engine's code.
TEST_F(Assets, EveryLiteralNameInTheCodeIsGenerated) {
  // Group 1 is the text between the quotes. Spaces, slashes and % are allowed so that names with
  // folders and numbered patterns match as well. The raw string needs its own delimiter, re,
  // because the pattern itself contains a closing bracket followed by a quote.
  const std::regex literal(R"re("([A-Za-z0-9_ ./%-]+\.(png|jpg|plist|fnt|ttf|TTF|mp3|tmx))")re");
  // The level compiler writes these; the test of the level tools covers them.
  const std::set<std::string> notOurs = {"level%d.tmx", "levels.plist"};
  std::set<std::string> missing;
  int seen = 0;
  for (const char* dir : {"game", "engine"}) {
    fs::path root = fs::path(FZ_SOURCE_DIR) / dir;
    if (!fs::exists(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::string text = readFile(e.path());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        // Suffixes joined to a colour or a prefix at run time ("_bear.png", "2.png") are not names.
        if (notOurs.count(name) || !std::isalpha(static_cast<unsigned char>(name.front()))) continue;
        size_t pct = name.find('%');
        if (pct != std::string::npos) {
          // A numbered pattern: its frames must start at 1; other formats are built at run time.
          if (name.compare(pct, 2, "%d") != 0 || name.find('%', pct + 1) != std::string::npos) continue;
          // "boom%d.png" becomes "boom1.png". Only this first frame is looked up, so a gap later
          // in the numbering does not show here.
          std::string first = name.substr(0, pct) + "1" + name.substr(pct + 2);
          ++seen;
          if (!has(first)) missing.insert(name + " (frame 1)");
          continue;
        }
        ++seen;
        if (!has(name)) missing.insert(name + " in " + fs::relative(e.path(), FZ_SOURCE_DIR).string());
      }
    }
  }
  EXPECT_TRUE(missing.empty()) << seen << " names seen; not generated: " << ::testing::PrintToString(missing);
}

TEST_F(Assets, SheetsParseAndFramesLieInsideApart) {
  for (const char* s : kSheets) {
    SCOPED_TRACE(s);
    fz::PlistValue root;
    std::string error;
    // An ASSERT leaves the whole test, so a sheet that fails to parse also ends the checks of the
    // sheets after it. The EXPECTs further down report and carry on.
    ASSERT_TRUE(fz::parsePlist(readFile(fs::path(FZ_RES_DIR) / "plist" / (std::string(s) + ".plist")), root, &error)) << error;
    const fz::PlistValue* meta = root.find("metadata");
    const fz::PlistValue* frames = root.find("frames");
    ASSERT_TRUE(meta && frames);
    EXPECT_EQ(meta->find("format") ? meta->find("format")->asInt() : 0, 2);
    ASSERT_TRUE(meta->find("textureFileName"));
    std::string texture = meta->find("textureFileName")->asString();
    EXPECT_EQ(texture, std::string(s) + ".png");
    PngSize png;
    ASSERT_TRUE(readPngSize(fs::path(FZ_RES_DIR) / "plist" / texture, png)) << texture;
    EXPECT_LE(png.w, 4096);
    EXPECT_LE(png.h, 4096);
    fz::Size declared;
    ASSERT_TRUE(meta->find("size") && fz::parseSize(meta->find("size")->asString(), declared));
    // Frame rectangles are compared with the real picture below, so the size the sheet declares
    // must match the PNG's own header.
    EXPECT_EQ(declared, fz::Size(png.w, png.h));
    std::vector<std::pair<std::string, fz::Rect>> rects;
    for (const auto& [name, f] : frames->asDict()) {
      fz::Rect r;
      ASSERT_TRUE(f.find("frame") && fz::parseRect(f.find("frame")->asString(), r)) << name;
      EXPECT_TRUE(f.find("rotated") && !f.find("rotated")->asBool()) << name;
      fz::Size source;
      ASSERT_TRUE(f.find("sourceSize") && fz::parseSize(f.find("sourceSize")->asString(), source)) << name;
      // The source size equals the packed size, so no frame has had its empty border trimmed off.
      EXPECT_EQ(source, r.size) << name;
      EXPECT_GT(r.size.width, 0) << name;
      EXPECT_GE(r.getMinX(), 0) << name;
      EXPECT_GE(r.origin.y, 0) << name;
      EXPECT_LE(r.getMaxX(), png.w) << name;
      EXPECT_LE(r.origin.y + r.size.height, png.h) << name;
      rects.emplace_back(name, r);
    }
    EXPECT_FALSE(rects.empty());
    // Compares each pair once, starting j after i. Two frames are apart if one ends at or before
    // the other's start on either axis, so touching edges pass: x 0-32 beside x 32-64 is fine, x
    // 0-33 beside it is not if their rows meet too.
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const fz::Rect &a = rects[i].second, &b = rects[j].second;
        bool apart = a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() ||
                     a.origin.y + a.size.height <= b.origin.y || b.origin.y + b.size.height <= a.origin.y;
        EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first;
      }
  }
}

TEST_F(Assets, BitmapFontsHaveTheirPageAndDigits) {
  int fonts = 0;
  for (const auto& [name, where] : manifest) {
    // The length test comes first: for a shorter name, size() - 4 would wrap round to a huge
    // position and compare would throw.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".fnt") != 0) continue;
    SCOPED_TRACE(name);
    ++fonts;
    fs::path p = fs::path(FZ_RES_DIR) / where;
    std::ifstream in(p);
    std::string line, page;
    int scaleW = 0, scaleH = 0;
    std::map<int, std::vector<int>> chars;  // id -> x y w h
    while (std::getline(in, line)) {
      std::smatch m;
      // The patterns read the text form of .fnt line by line and expect the fields in this order;
      // a line that matches none of them is ignored.
      if (std::regex_search(line, m, std::regex(R"(^page id=0 file="([^"]+)\")"))) page = m[1];
      if (std::regex_search(line, m, std::regex(R"(^common .*scaleW=(\d+) scaleH=(\d+))"))) {
        scaleW = std::stoi(m[1]);
        scaleH = std::stoi(m[2]);
      }
      if (std::regex_search(line, m, std::regex(R"(^char id=(\d+) x=(\d+) y=(\d+) width=(\d+) height=(\d+))")))
        chars[std::stoi(m[1])] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
    }
    ASSERT_FALSE(page.empty());
    // The engine's own reader accepts it.
    fz::BMFont parsed;
    std::string error;
    EXPECT_TRUE(fz::BMFont::parse(readFile(p), parsed, error)) << error;
    PngSize png;
    // The page picture is looked for beside the .fnt file, not through the manifest.
    ASSERT_TRUE(readPngSize(p.parent_path() / page, png)) << page;
    EXPECT_EQ(png.w, scaleW);
    EXPECT_EQ(png.h, scaleH);
    for (char c : std::string("0123456789:/+-x%. ")) {
      // The char converts to its character code, which is the id in the file: '0' is 48. The
      // ASSERT also protects the next lines, since operator[] on a missing id would give an empty
      // vector and g[2] would read past its end.
      ASSERT_TRUE(chars.count(c)) << "no glyph for '" << c << "'";
      const std::vector<int>& g = chars[c];
      // A space draws nothing and may have no width, but its rectangle must still lie on the page.
      if (c != ' ') {
        EXPECT_GT(g[2], 0) << c;
      }
      EXPECT_LE(g[0] + g[2], png.w) << c;
      EXPECT_LE(g[1] + g[3], png.h) << c;
    }
  }
  // An exact count, so adding or dropping a font means changing it here. It counts manifest
  // entries, so a font listed at two places counts twice.
  EXPECT_EQ(fonts, 6);
}

TEST_F(Assets, TrueTypeFontsLoadInTheEngine) {
  for (const char* name : {"w9_BG.TTF", "fonts/Marker Felt.ttf"}) {
    // find on a multimap gives one entry even if the name is listed at several places; only that
    // file is loaded.
    auto it = manifest.find(name);
    ASSERT_NE(it, manifest.end()) << name;
    auto font = fz::TtfFont::loadPath((fs::path(FZ_RES_DIR) / it->second).string());
    ASSERT_TRUE(font) << name;
    for (char c : std::string("0Aa:")) EXPECT_TRUE(font->hasGlyph(static_cast<uint32_t>(c))) << name << " " << c;
  }
}

// MP3 frames start with an ID3 tag or an 11-bit frame sync; the tunes last 20 to 40 seconds
// (at the constant 96 kbit/s the generator encodes with).
TEST_F(Assets, SoundsAreMp3AndTheTunesLoopLongEnough) {
  int sounds = 0;
  for (const auto& [name, where] : manifest) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".mp3") != 0) continue;
    SCOPED_TRACE(name);
    ++sounds;
    std::string data = readFile(fs::path(FZ_RES_DIR) / where);
    // Also makes sure that the tag bytes read below, up to index 9, exist.
    ASSERT_GT(data.size(), 400u);
    size_t at = 0;
    if (data.compare(0, 3, "ID3") == 0) {
      // Skips the ID3v2 tag. Its size is stored in four bytes of 7 bits each and leaves out the
      // 10-byte header: size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the first frame starts at
      // 267.
      at = 10 + ((data[6] & 0x7f) << 21 | (data[7] & 0x7f) << 14 | (data[8] & 0x7f) << 7 | (data[9] & 0x7f));
    }
    ASSERT_LT(at + 1, data.size());
    EXPECT_EQ((unsigned char)data[at], 0xFF);
    // The mask keeps the top three bits, which with the 8 bits of the byte before make up the
    // 11-bit sync.
    EXPECT_EQ((unsigned char)data[at + 1] & 0xE0, 0xE0);
    if (name == "main_scene.mp3" || name == "game_scene.mp3") {
      // Length from file size alone: 240,000 bytes come to 20 seconds and 480,000 to 40. This
      // holds only at a constant 96 kbit/s, so a change of bit rate has to be made here too. Any
      // tag is counted in, though at 12,000 bytes a second a small one hardly matters.
      double seconds = data.size() * 8.0 / 96000.0;
      EXPECT_GE(seconds, 20);
      EXPECT_LE(seconds, 40);
    }
  }
  EXPECT_GE(sounds, 35);
}

// Distinct links sound different: the fifteen link tones are not copies of each other.
TEST_F(Assets, LinkTonesDiffer) {
  // Equal files collapse into one entry of the set, so it reaches 15 only if no two files have the
  // same bytes. It does not tell whether they sound alike.
  std::set<std::string> contents;
  for (int n = 1; n <= 15; ++n) {
    auto it = manifest.find("connect_" + std::to_string(n) + ".mp3");
    ASSERT_NE(it, manifest.end()) << n;
    contents.insert(readFile(fs::path(FZ_RES_DIR) / it->second));
  }
  EXPECT_EQ(contents.size(), 15u);
}

}  // namespace
