/*
 * Checks the map reader from both sides: two fixture maps are read field by field, small maps
 * built as text must be refused, and files that are absent are tried last. A refusal has to return
 * false, log one line and leave the caller's map as it was. LogCapture counts those lines, so it
 * is created before the call it watches. mapText and csvLayer build maps in memory, which lets a
 * refused map differ little from an accepted one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/Base64.h"
#include "engine/io/TmxReader.h"
#include "tests/io/IoTestSupport.h"

using fz::TmxMapInfo;
using fztest::LogCapture;

TEST(TmxReaderTest, ReadsCsvMapWithTilesetsAndObjects) {
  TmxMapInfo map;
  LogCapture log;
  ASSERT_TRUE(fz::loadTmxFile(fztest::fixture("board_csv.tmx"), map));
  EXPECT_EQ(log.count(), 0u);
  EXPECT_EQ(map.orientation, "orthogonal");
  EXPECT_EQ(map.width, 3);
  EXPECT_EQ(map.height, 2);
  EXPECT_EQ(map.tileWidth, 78);
  EXPECT_EQ(map.tileHeight, 78);

  ASSERT_EQ(map.tilesets.size(), 2u);
  const auto& tray = map.tilesets[0];
  EXPECT_EQ(tray.firstGid, 1);
  EXPECT_EQ(tray.name, "tray");
  EXPECT_EQ(tray.imageSource, "tiles/tray.png");
  // The sheet's numbers fit together: margin 1, tile 78, spacing 2, tile 78 and margin 1 add up to
  // 160 for two columns.
  EXPECT_EQ(tray.imageWidth, 160);
  EXPECT_EQ(tray.spacing, 2);
  EXPECT_EQ(tray.margin, 1);
  EXPECT_EQ(tray.columns, 2);
  EXPECT_EQ(tray.tileCount, 4);
  const auto& extra = map.tilesets[1];  // external file beside the map
  EXPECT_EQ(extra.firstGid, 5);
  EXPECT_EQ(extra.name, "extra");
  EXPECT_EQ(extra.imageSource, "pics/extra.png");
  EXPECT_EQ(extra.tileWidth, 78);

  ASSERT_EQ(map.layers.size(), 1u);
  EXPECT_EQ(map.layers[0].name, "background");
  EXPECT_FLOAT_EQ(map.layers[0].opacity, 0.5f);
  EXPECT_TRUE(map.layers[0].visible);
  // Three by two gives six entries; 0 is an empty cell and 2147483649 is 0x80000001, tile 1 with
  // its top flip bit still set, so the reader must not mask gids.
  EXPECT_EQ(map.layers[0].gids, (std::vector<uint32_t>{1, 2, 3, 4, 0, 2147483649u}));

  const fz::TmxObjectGroup* group = map.getObjectGroup("object");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(map.getObjectGroup("none"), nullptr);
  ASSERT_EQ(group->objects.size(), 3u);
  const auto& jam = group->objects[0];
  EXPECT_EQ(jam.id, 1);
  EXPECT_EQ(jam.name, "100");
  EXPECT_EQ(jam.y, 78);
  EXPECT_EQ(jam.height, 78);
  const auto& bear = group->objects[1];
  EXPECT_EQ(bear.type, "3");
  EXPECT_EQ(bear.x, 156);
  EXPECT_EQ(bear.gid, 2u);
  EXPECT_EQ(bear.properties.at("note"), "a & b");
  EXPECT_EQ(bear.properties.at("long"), "two\nlines");
  const auto& wall = group->objects[2];
  EXPECT_EQ(wall.type, "wall");
  EXPECT_FLOAT_EQ(wall.x, 78.5f);
  EXPECT_FLOAT_EQ(wall.y, -1.25f);
  EXPECT_EQ(wall.width, 0);
}

TEST(TmxReaderTest, ReadsPlainXmlAndBase64LayersInsideGroups) {
  TmxMapInfo map;
  ASSERT_TRUE(fz::loadTmxFile(fztest::fixture("board_xml.tmx"), map));
  ASSERT_EQ(map.layers.size(), 2u);
  EXPECT_FALSE(map.layers[0].visible);
  // 4294967295 has all 32 bits set, so gids have to be parsed as unsigned 32-bit values; a signed
  // int would not hold it.
  EXPECT_EQ(map.layers[0].gids, (std::vector<uint32_t>{7, 0, 3, 4294967295u}));
  EXPECT_EQ(map.layers[1].name, "inner");
  EXPECT_EQ(map.layers[1].gids, (std::vector<uint32_t>{1, 2, 3, 0x80000000u}));
  // An object group without objects is still listed, so callers can tell empty from absent.
  ASSERT_NE(map.getObjectGroup("deco"), nullptr);
  EXPECT_TRUE(map.getObjectGroup("deco")->objects.empty());
}

namespace {
std::string mapText(const std::string& attrs, const std::string& body) {
  return "<map orientation=\"orthogonal\" " + attrs + " tilewidth=\"78\" tileheight=\"78\">" + body + "</map>";
}
// extra is pasted straight behind the encoding attribute, so it must bring its own leading space.
// w and h are only the layer's claim and need not match data.
std::string csvLayer(int w, int h, const std::string& data, const std::string& extra = "") {
  return "<layer name=\"l\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"><data encoding=\"csv\"" +
         extra + ">" + data + "</data></layer>";
}
}  // namespace

// Each refused map: false, exactly one log line, and the output untouched.
TEST(TmxReaderTest, RefusesBadMapsWithOneLogLine) {
  const std::string wh = "width=\"2\" height=\"2\"";
  std::string tooManyTiles = "<data>";
  for (int i = 0; i < 5; ++i) tooManyTiles += "<tile gid=\"1\"/>";
  tooManyTiles += "</data>";
  // Base for the truncated case, whose cut of 10 characters ends inside the layer's closing tag,
  // and the accepted control after the loop.
  const std::string good = mapText(wh, csvLayer(2, 2, "1,2,3,4"));
  std::string deepGroups;
  // With the map element around them the groups reach 71 levels; they are closed again below so
  // that depth is all that is wrong.
  for (int i = 0; i < 70; ++i) deepGroups += "<group>";
  for (int i = 0; i < 70; ++i) deepGroups += "</group>";
  // Several sizes sit close to what is allowed: "base64 short" packs 12 bytes, three gids, where 2
  // x 2 needs 16, and the width 1025 is one above the 1024 accepted at the end.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not a map", "<plist/>"},
      {"truncated", good.substr(0, good.size() - 10)},
      {"garbage", "\x01\x02 not xml"},
      {"too few csv tiles", mapText(wh, csvLayer(2, 2, "1,2,3"))},
      {"too many csv tiles", mapText(wh, csvLayer(2, 2, "1,2,3,4,5"))},
      {"bad csv token", mapText(wh, csvLayer(2, 2, "1,x,3,4"))},
      {"negative gid", mapText(wh, csvLayer(2, 2, "1,-2,3,4"))},
      {"too many xml tiles", mapText(wh, "<layer name=\"l\" width=\"2\" height=\"2\">" + tooManyTiles + "</layer>")},
      {"base64 short", mapText(wh, "<layer width=\"2\" height=\"2\"><data encoding=\"base64\">" +
                                       fz::base64Encode(std::string(12, '\0')) + "</data></layer>")},
      {"base64 malformed", mapText(wh, "<layer width=\"2\" height=\"2\"><data encoding=\"base64\">@@@@</data></layer>")},
      {"zlib in csv", mapText(wh, csvLayer(2, 2, "eJxjYGBgAAAABAAB", " compression=\"zlib\""))},
      {"gzip not gzip", mapText(wh, "<layer width=\"2\" height=\"2\"><data encoding=\"base64\" compression=\"gzip\">AAAA</data></layer>")},
      {"unknown encoding", mapText(wh, "<layer width=\"2\" height=\"2\"><data encoding=\"hex\">01020304</data></layer>")},
      {"layer without data", mapText(wh, "<layer width=\"2\" height=\"2\"/>")},
      {"map too wide", mapText("width=\"1025\" height=\"1\"", "")},
      {"map too tall", mapText("width=\"1\" height=\"100000\"", "")},
      {"map zero", mapText("width=\"0\" height=\"3\"", "")},
      {"map size missing", "<map tilewidth=\"78\" tileheight=\"78\"/>"},
      {"map size not a number", mapText("width=\"2x\" height=\"2\"", "")},
      {"layer too wide", mapText(wh, csvLayer(2000, 1, "1"))},
      {"infinite", "<map width=\"2\" height=\"2\" infinite=\"1\"/>"},
      {"bad object x", mapText(wh, "<objectgroup name=\"object\"><object x=\"abc\"/></objectgroup>")},
      {"deep nesting", mapText(wh, deepGroups)},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    TmxMapInfo out;
    // A value no case contains, so a reader that wrote into out before refusing would show.
    out.width = 99;
    std::string err;
    LogCapture log;
    EXPECT_FALSE(fz::parseTmx(text, out, &err));
    EXPECT_EQ(log.count(), 1u);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(out.width, 99);
  }
  TmxMapInfo out;
  EXPECT_TRUE(fz::parseTmx(good, out));
  // 1024 is the widest size let through, and a map without layers is valid.
  EXPECT_TRUE(fz::parseTmx(mapText("width=\"1024\" height=\"1\"", ""), out));
}

// A missing map is named; a missing tileset file does not refuse the map (the board does not
// need it): the tileset is flagged and the map node logs it when it draws.
TEST(TmxReaderTest, MissingFileLogsTheNameAndMissingTilesetIsFlagged) {
  TmxMapInfo out;
  {
    LogCapture log;
    EXPECT_FALSE(fz::loadTmxFile("level999.tmx", out));
    ASSERT_EQ(log.count(), 1u);
    EXPECT_EQ(log.lines()[0], "missing resource: level999.tmx");
  }
  fztest::TempDir dir;
  {
    // The temporary stream is destroyed at the semicolon, which flushes and closes the file before
    // it is read.
    std::ofstream(dir.file("m.tmx")) << mapText("width=\"1\" height=\"1\"", "<tileset firstgid=\"1\" source=\"gone.tsx\"/>");
    LogCapture log;
    ASSERT_TRUE(fz::loadTmxFile(dir.file("m.tmx"), out));
    EXPECT_EQ(log.count(), 0u);
    ASSERT_EQ(out.tilesets.size(), 1u);
    EXPECT_TRUE(out.tilesets[0].missing);
  }
}
