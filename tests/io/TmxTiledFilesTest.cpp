// Maps as Tiled saves them beyond plain CSV: base64 layers compressed with zlib or gzip, objects
// placed from templates (.tx) and tilesets whose file is missing. Compressed data is made here
// with stb's deflater (the counterpart of the inflater the reader uses), by hand for the parts it
// never writes (stored blocks, optional gzip header fields), and two streams from zlib itself
// (dynamic Huffman codes, a named gzip member) are kept as text.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Inflate.h"
#include "engine/io/TmxReader.h"
#include "tests/io/IoTestSupport.h"

// Declared by hand, with C linkage so the name matches the library's symbol. It returns a heap
// buffer of *out_len bytes that the caller must free.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

using fz::TmxMapInfo;
using fztest::LogCapture;

namespace {

// 16 x 16 tiles of ids 1..6 with one flip bit; the zlib streams below were made from the same.
std::vector<uint32_t> sampleGids() {
  // The two streams kept as text decode to exactly these values, so a change to the formula or the
  // flip bit needs new streams. For i = 5 the sum is 35 + 1 + 0 = 36, which gives id 1, and the
  // flip bit then makes it 0x80000001.
  std::vector<uint32_t> g;
  for (uint32_t i = 0; i < 256; ++i) g.push_back((i * 7 + i / 3 + (i * i) % 5) % 6 + 1);
  g[5] |= 0x80000000u;
  return g;
}

// The binary layer layout, four bytes per gid with the lowest first: 0x80000001 becomes 01 00 00
// 80. The 256 sample gids make 1024 bytes, the size the refusal cases below work from.
std::string littleEndian(const std::vector<uint32_t>& gids) {
  std::string out;
  for (uint32_t v : gids)
    for (int k = 0; k < 4; ++k) out.push_back(char((v >> (8 * k)) & 0xFF));
  return out;
}

// zlib.compress(level 9): a dynamic Huffman block, as Tiled's own zlib writes for real layers.
const char* kZlibDynamic =
    "eNrtjkEKwDAIBNWq7+7Ta2AOIrn07mEY3A1hVUSeQpuL18tGZuDcvYvhQ/ImsJPF6HQ4+DfJEoy7d5fNspt3827+t/kDz9gD+A==";
// gzip with FNAME "layer.bin", as Python's gzip module writes it.
const char* kGzipNamed =
    "H4sICAAAAAAC/2xheWVyLmJpbgDtjkEKwDAIBNWq7+7Ta2AOIrn07mEY3A1hVUSeQpuL18tGZuDcvYvhQ/ImsJPF6HQ4+DfJEoy7d5fNspt3"
    "827+t/kD8YDv7QAEAAA=";

std::string stbZlib(const std::string& raw) {
  int len = 0;
  unsigned char* z = stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(raw.data())),
                                        int(raw.size()), &len, 8);
  // Built from pointer and length, since compressed data can contain zero bytes; the copy lets the
  // library's buffer be freed at once.
  std::string out(reinterpret_cast<char*>(z), size_t(len));
  free(z);
  return out;
}

// zlib stores its closing checksum with the highest byte first, gzip stores its trailer with the
// lowest first, hence the two helpers.
std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// Stored (uncompressed) deflate blocks of at most 65535 bytes, which stb never writes.
std::string storedZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  // A stored block's length field has 16 bits, so longer input is split. Empty input would run no
  // iteration and leave the stream without a final block, so callers must pass at least one byte.
  for (size_t i = 0; i < raw.size(); i += 65535) {
    size_t n = std::min<size_t>(65535, raw.size() - i);
    // The low bit marks the last block and the two bits above it, both zero, mean stored; the rest
    // of the byte is padding.
    out.push_back(i + n == raw.size() ? 1 : 0);
    // The length and its complement, low bytes first, let a decoder check the field: 1024 gives 00
    // 04 FF FB.
    out += {char(n & 0xFF), char(n >> 8), char(~n & 0xFF), char((~n >> 8) & 0xFF)};
    out += raw.substr(i, n);
  }
  return out + be32(fz::adler32(raw));
}

// A gzip member around stb's deflate stream, with the optional header fields `flags` asks for.
std::string gzipOf(const std::string& raw, unsigned flags) {
  std::string z = stbZlib(raw);
  // Drops zlib's two header bytes and the four checksum bytes at the end, six in all, leaving the
  // bare deflate data that gzip wraps differently.
  std::string deflate = z.substr(2, z.size() - 6);
  // Ten fixed bytes: signature, method 8 for deflate, flags, four bytes of time, extra flags and
  // system. The flags sit at index 3, where a later test overwrites them.
  std::string h = {'\x1f', '\x8b', 8, char(flags), 0, 0, 0, 0, 0, 3};
  // A two-byte length of 3, then the data. The literal is split because abc would otherwise be
  // read as more hex digits of the escape, and the size is given because of the zero byte.
  if (flags & 4) h += std::string("\x03\x00" "abc", 5);
  // Name and comment end at a zero byte, which the explicit counts of 8 and 14 include. The order
  // extra, name, comment, checksum is fixed by the format, not by the flag values.
  if (flags & 8) h += std::string("map.bin\0", 8);
  if (flags & 16) h += std::string("saved by hand\0", 14);
  if (flags & 2) {
    // Only the low 16 bits are stored, and they cover every header byte so far, so this has to
    // come after the optional fields.
    uint32_t crc = fz::crc32(h.data(), h.size());
    h += {char(crc & 0xFF), char((crc >> 8) & 0xFF)};
  }
  // Both trailer values describe the uncompressed data, four bytes each, so the last eight bytes
  // are checksum, then length.
  return h + deflate + le32(fz::crc32(raw.data(), raw.size())) + le32(uint32_t(raw.size()));
}

// Map and layer get the same size. The line breaks and spaces around data are what an indented
// file has, and the reader must cope with them before decoding.
std::string layerMap(int w, int h, const std::string& data, const std::string& dataAttrs) {
  return "<map orientation=\"orthogonal\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\" tilewidth=\"78\" tileheight=\"78\"><layer name=\"bg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><data " + dataAttrs + ">\n   " + data + "\n  </data></layer></map>";
}

std::string base64Layer(const std::string& packed, const char* compression, int w = 16, int h = 16) {
  return layerMap(w, h, fz::base64Encode(packed),
                  std::string("encoding=\"base64\" compression=\"") + compression + "\"");
}

}  // namespace

TEST(TmxTiledFilesTest, ZlibAndGzipLayersReadAsTheirTiles) {
  const std::vector<uint32_t> gids = sampleGids();
  const std::string raw = littleEndian(gids);
  std::string zlibDynamic, gzipNamed;
  ASSERT_TRUE(fz::base64Decode(kZlibDynamic, zlibDynamic));
  ASSERT_TRUE(fz::base64Decode(kGzipNamed, gzipNamed));
  // Six encodings of one tile list, so a failure points at the container or block type. Flag 1 in
  // the last case is only a text hint and adds no header field.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"zlib from zlib (dynamic codes)", layerMap(16, 16, kZlibDynamic, "encoding=\"base64\" compression=\"zlib\"")},
      {"zlib from stb (fixed codes)", base64Layer(stbZlib(raw), "zlib")},
      {"zlib stored blocks", base64Layer(storedZlib(raw), "zlib")},
      {"gzip from zlib with a file name", base64Layer(gzipNamed, "gzip")},
      {"gzip plain", base64Layer(gzipOf(raw, 0), "gzip")},
      {"gzip with every optional field", base64Layer(gzipOf(raw, 1 | 2 | 4 | 8 | 16), "gzip")},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    TmxMapInfo map;
    LogCapture log;
    ASSERT_TRUE(fz::parseTmx(text, map)) << (log.count() ? log.lines()[0] : "");
    EXPECT_EQ(log.count(), 0u);
    ASSERT_EQ(map.layers.size(), 1u);
    EXPECT_EQ(map.layers[0].gids, gids);
  }
}

// Every board size, so that a stream's last code falls at every bit position: the decoder
// reads ahead of it and must be given the trailer behind the stream to read into.
TEST(TmxTiledFilesTest, CompressedLayersOfEverySmallSizeRead) {
  for (int w = 1; w <= 9; ++w)
    for (int h = 1; h <= 9; ++h) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
      std::vector<uint32_t> gids;
      // Ids from 0 to 2 that shift from row to row: for w = 3, i = 4 gives (20 + 1) % 3 = 0. Sizes
      // run from one tile, 4 bytes, to 81 tiles, 324 bytes.
      for (int i = 0; i < w * h; ++i) gids.push_back(uint32_t((i * 5 + i / w) % 3));
      const std::string raw = littleEndian(gids);
      for (const auto& [compression, packed] : {std::pair<const char*, std::string>{"zlib", stbZlib(raw)},
                                                {"gzip", gzipOf(raw, 0)}}) {
        SCOPED_TRACE(compression);
        TmxMapInfo map;
        std::string err;
        ASSERT_TRUE(fz::parseTmx(base64Layer(packed, compression, w, h), map, &err)) << err;
        EXPECT_EQ(map.layers[0].gids, gids);
      }
    }
}

// Each refused layer: false, one log line that says what is wrong, the output untouched.
TEST(TmxTiledFilesTest, DamagedOrForeignCompressedLayersAreRefused) {
  const std::string raw = littleEndian(sampleGids());
  // Takes its string by value, so z and gz stay whole for the other cases. XOR with a nonzero
  // constant changes the byte whatever it held.
  auto flipByte = [](std::string s, size_t at) {
    s[at] = char(s[at] ^ 0x55);
    return s;
  };
  // With flags 2 and 8 the gzip header is 10 + 8 + 2 = 20 bytes. Index 12 therefore lies in the
  // name, which only the header checksum covers, size - 6 in the data checksum and size - 2 in the
  // length.
  const std::string z = stbZlib(raw), gz = gzipOf(raw, 2 | 8);
  std::string badFlags = gzipOf(raw, 0);
  badFlags[3] = char(0x20);
  // The third member is a piece of the expected message, which ties each refusal to its intended
  // reason. The sizes follow from four bytes per tile: 16 x 15 allows 960 bytes against 1024
  // packed, and 1020 bytes are 255 tiles where 256 are declared.
  const std::vector<std::tuple<const char*, std::string, const char*>> cases = {
      {"zstd", base64Layer("\x28\xb5\x2f\xfd", "zstd"), "save the map with the CSV or zlib layer format"},
      {"unknown method", base64Layer(z, "lzma"), "save the map with the CSV or zlib layer format"},
      {"compressed csv", layerMap(2, 2, "1,2,3,4", "encoding=\"csv\" compression=\"zlib\""), "must be base64"},
      {"zlib of too many tiles", base64Layer(z, "zlib", 16, 15), "more than 960 bytes"},
      {"zlib of too few tiles", base64Layer(stbZlib(raw.substr(0, 1020)), "zlib"), "1020 bytes, 1024 expected"},
      {"zlib of nothing", base64Layer(stbZlib(""), "zlib"), "zlib data"},
      {"zlib checksum", base64Layer(flipByte(z, z.size() - 1), "zlib"), "checksum"},
      {"zlib header", base64Layer(flipByte(z, 1), "zlib"), "bad header"},
      {"zlib truncated", base64Layer(z.substr(0, z.size() / 2), "zlib"), "zlib data"},
      {"zlib given gzip", base64Layer(gz, "zlib"), "zlib data"},
      {"gzip given zlib", base64Layer(z, "gzip"), "not a gzip stream"},
      {"gzip reserved flag", base64Layer(badFlags, "gzip"), "reserved flags"},
      {"gzip header checksum", base64Layer(flipByte(gz, 12), "gzip"), "header checksum"},
      {"gzip data checksum", base64Layer(flipByte(gz, gz.size() - 6), "gzip"), "checksum or length"},
      {"gzip length", base64Layer(flipByte(gz, gz.size() - 2), "gzip"), "checksum or length"},
      {"gzip name never ends", base64Layer(gz.substr(0, 10) + std::string(30, 'a'), "gzip"), "header truncated"},
      {"gzip too short", base64Layer(gz.substr(0, 12), "gzip"), "not a gzip stream"},
      {"gzip of too many tiles", base64Layer(gz, "gzip", 15, 16), "more than 960 bytes"},
      {"infinite map chunks", layerMap(2, 2, "<chunk x=\"0\" y=\"0\" width=\"2\" height=\"2\">1,2,3,4</chunk>",
                                       "encoding=\"csv\""),
       "infinite maps"},
  };
  for (const auto& [what, text, message] : cases) {
    SCOPED_TRACE(what);
    TmxMapInfo out;
    out.width = 99;
    std::string err;
    LogCapture log;
    EXPECT_FALSE(fz::parseTmx(text, out, &err));
    EXPECT_EQ(log.count(), 1u);
    EXPECT_NE(err.find(message), std::string::npos) << err;
    EXPECT_EQ(out.width, 99);
  }
}

namespace {
// A map with two external tilesets and four objects, three of them placed from templates.
struct TemplateMap {
  fztest::TempDir dir;
  TemplateMap() {
    // The folders have to exist first, since an output stream does not create them and would fail
    // silently here.
    std::filesystem::create_directories(dir.file("templates"));
    std::filesystem::create_directories(dir.file("sets"));
    std::ofstream(dir.file("sets/pieces.tsx"))
        << "<tileset name=\"pieces\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"4\" columns=\"4\">"
           "<image source=\"pieces.png\" width=\"312\" height=\"78\"/></tileset>";
    std::ofstream(dir.file("sets/tray.tsx"))
        << "<tileset name=\"tray\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"2\" columns=\"2\">"
           "<image source=\"tray.png\" width=\"156\" height=\"78\"/></tileset>";
    // The template numbers the pieces from 1; the map holds them from 3, after the tray.
    std::ofstream(dir.file("templates/jelly.tx"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n"
           " <tileset firstgid=\"1\" source=\"../sets/pieces.tsx\"/>\n"
           " <object name=\"11\" type=\"\" gid=\"1073741826\" width=\"78\" height=\"78\" x=\"500\" y=\"500\">\n"
           "  <properties><property name=\"colour\" value=\"red\"/><property name=\"glow\" value=\"no\"/></properties>\n"
           " </object>\n</template>\n";
    std::ofstream(dir.file("templates/bear.tx"))
        << "<template><object name=\"80\" class=\"2\" width=\"78\" height=\"78\"/></template>";
    // Object 1 takes all but its id and position from the template, 2 overrides the name and one
    // property, 3 overrides the type, and 4 uses no template. Tileset paths are relative to the
    // file naming them, so the template's ../sets and the map's sets lead to the same file.
    std::ofstream(dir.file("level.tmx"))
        << "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"78\" tileheight=\"78\">"
           "<tileset firstgid=\"1\" source=\"sets/tray.tsx\"/><tileset firstgid=\"3\" source=\"sets/pieces.tsx\"/>"
           "<layer name=\"bg\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,2,1,2,1,2</data></layer>"
           "<objectgroup name=\"object\">"
           "<object id=\"1\" template=\"templates/jelly.tx\" x=\"0\" y=\"78\"/>"
           "<object id=\"2\" template=\"templates/jelly.tx\" name=\"12\" x=\"78\" y=\"78\">"
           "<properties><property name=\"glow\" value=\"yes\"/></properties></object>"
           "<object id=\"3\" template=\"templates/bear.tx\" type=\"5\" x=\"156\" y=\"156\"/>"
           "<object id=\"4\" name=\"100\" x=\"0\" y=\"156\" width=\"78\" height=\"78\"/>"
           "</objectgroup></map>";
  }
};
}  // namespace

TEST(TmxTiledFilesTest, ObjectsPlacedFromTemplatesTakeTheTemplatesAttributes) {
  TemplateMap m;
  TmxMapInfo map;
  LogCapture log;
  ASSERT_TRUE(fz::loadTmxPath(m.dir.file("level.tmx"), map)) << (log.count() ? log.lines()[0] : "");
  EXPECT_EQ(log.count(), 0u);
  const fz::TmxObjectGroup* g = map.getObjectGroup("object");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->objects.size(), 4u);
  const fz::TmxObject& jelly = g->objects[0];
  EXPECT_EQ(jelly.id, 1);
  EXPECT_EQ(jelly.name, "11");
  EXPECT_EQ(jelly.type, "");
  EXPECT_EQ(jelly.templateFile, "templates/jelly.tx");
  EXPECT_FLOAT_EQ(jelly.x, 0) << "the position is the instance's, never the template's";
  EXPECT_FLOAT_EQ(jelly.y, 78);
  EXPECT_FLOAT_EQ(jelly.width, 78);
  EXPECT_FLOAT_EQ(jelly.height, 78);
  // The template stores 1073741826, which is 0x40000002. The flip bit has to be kept out of the
  // arithmetic 2 - 1 + 3 = 4.
  EXPECT_EQ(jelly.gid, 0x40000000u | 4u) << "template tile 2 of pieces (from 1) is map tile 4 (from 3), flip kept";
  EXPECT_EQ(jelly.properties.at("colour"), "red");
  EXPECT_EQ(jelly.properties.at("glow"), "no");

  const fz::TmxObject& other = g->objects[1];
  EXPECT_EQ(other.name, "12") << "the instance's own name wins";
  EXPECT_EQ(other.properties.at("glow"), "yes");
  EXPECT_EQ(other.properties.at("colour"), "red");

  const fz::TmxObject& bear = g->objects[2];
  EXPECT_EQ(bear.name, "80");
  EXPECT_EQ(bear.type, "5") << "the instance's type over the template's class";
  EXPECT_FLOAT_EQ(bear.width, 78);
  EXPECT_EQ(bear.gid, 0u);

  EXPECT_EQ(g->objects[3].name, "100");
  EXPECT_TRUE(g->objects[3].templateFile.empty());

  // Text alone cannot reach the template: the object keeps what it says itself and names it.
  std::string text;
  ASSERT_TRUE(fz::FileUtils::readFile(m.dir.file("level.tmx"), text));
  TmxMapInfo bare;
  // Success matters here: an unresolved template is an error only when the map is loaded from a
  // path.
  ASSERT_TRUE(fz::parseTmx(text, bare));
  EXPECT_EQ(bare.objectGroups[0].objects[0].name, "");
  EXPECT_EQ(bare.objectGroups[0].objects[0].templateFile, "templates/jelly.tx");
}

TEST(TmxTiledFilesTest, BrokenTemplatesRefuseTheMapNamingTheTemplate) {
  struct Case {
    const char* what;
    const char* file;     // written into templates/jelly.tx; nullptr: no file
    const char* message;  // in the error
  };
  const std::vector<Case> cases = {
      {"missing", nullptr, "object 1: template templates/jelly.tx missing or unreadable"},
      {"not xml", "<template><object", "template templates/jelly.tx:"},
      {"no object", "<template><tileset firstgid=\"1\" source=\"x.tsx\"/></template>",
       "template templates/jelly.tx: not a <template> with an <object>"},
      {"not a template", "<map><object name=\"11\"/></map>", "not a <template>"},
      {"bad number", "<template><object name=\"11\" width=\"wide\"/></template>", "bad number in width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateMap m;
    // The fixture has written a good template; it is removed so that a null file leaves none
    // behind.
    std::filesystem::remove(m.dir.file("templates/jelly.tx"));
    if (c.file) std::ofstream(m.dir.file("templates/jelly.tx")) << c.file;
    TmxMapInfo out;
    std::string err;
    LogCapture log;
    EXPECT_FALSE(fz::loadTmxPath(m.dir.file("level.tmx"), out, &err));
    EXPECT_EQ(log.count(), 1u);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// A template or an external tileset that is a FIFO: opening it for reading waited for a writer
// for ever. Refused at once like an unreadable file. (Should the load still wait, the test opens
// the FIFO's other end to let it go and fails.)
TEST(TmxTiledFilesTest, TemplatesAndTilesetsThatAreFifosAreRefusedWithoutWaiting) {
  for (const char* file : {"templates/jelly.tx", "sets/pieces.tsx"}) {
    SCOPED_TRACE(file);
    TemplateMap m;
    std::filesystem::remove(m.dir.file(file));
    ASSERT_EQ(mkfifo(m.dir.file(file).c_str(), 0644), 0);
    std::atomic<bool> done{false};
    bool loaded = true;
    std::string err;
    std::thread load([&] {
      TmxMapInfo out;
      loaded = fz::loadTmxPath(m.dir.file("level.tmx"), out, &err);
      done = true;
    });
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool waited = !done;
    while (!done) {
      int fd = ::open(m.dir.file(file).c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    load.join();
    EXPECT_FALSE(waited) << "the load waited on the FIFO";
    EXPECT_FALSE(loaded);
    EXPECT_NE(err.find(file == std::string("sets/pieces.tsx") ? "tileset sets/pieces.tsx" : "template templates/jelly.tx"),
              std::string::npos)
        << err;
  }
}

// What a map decodes in all is bounded before it is allocated: layers x size (a 557 KB map of 100
// compressed 1024 x 1024 layers took 1.26 GB), and property bytes, counted once per object that
// copies a template's (100 objects over a template with a 15 MiB property aborted).
TEST(TmxTiledFilesTest, MapsThatWouldDecodeTooMuchAreRefusedWithOneMessage) {
  // Layers of 1024 x 1024 empty tiles, a few KB each once compressed.
  const std::string packed = fz::base64Encode(stbZlib(std::string(size_t(1024) * 1024 * 4, '\0')));
  auto layers = [&](int n) {
    std::string text = "<map orientation=\"orthogonal\" width=\"1024\" height=\"1024\" tilewidth=\"78\" tileheight=\"78\">";
    for (int i = 0; i < n; ++i)
      text += "<layer name=\"l" + std::to_string(i) + "\"><data encoding=\"base64\" compression=\"zlib\">" + packed +
              "</data></layer>";
    return text + "</map>";
  };
  {
    TmxMapInfo map;
    ASSERT_TRUE(fz::parseTmx(layers(4), map)) << "four full-size layers are within the bound";
    EXPECT_EQ(map.layers.size(), 4u);
  }
  {
    TmxMapInfo map;
    std::string err;
    LogCapture log;
    EXPECT_FALSE(fz::parseTmx(layers(5), map, &err));
    EXPECT_EQ(log.count(), 1u);
    EXPECT_NE(err.find("more than 4194304 layer tiles"), std::string::npos) << err;
  }
  // A template with a 1 MiB property (counted once as read): two objects copying it are within
  // the bound, five are over it.
  for (int objects : {2, 5}) {
    SCOPED_TRACE(objects);
    TemplateMap m;
    std::ofstream(m.dir.file("templates/big.tx"))
        << "<template><object name=\"11\"><properties><property name=\"note\" value=\"" << std::string(1 << 20, 'x')
        << "\"/></properties></object></template>";
    std::string text = "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"78\" tileheight=\"78\">"
                       "<objectgroup name=\"object\">";
    for (int i = 0; i < objects; ++i)
      text += "<object id=\"" + std::to_string(i + 1) + "\" template=\"templates/big.tx\" x=\"0\" y=\"0\"/>";
    std::ofstream(m.dir.file("big.tmx")) << text << "</objectgroup></map>";
    TmxMapInfo map;
    std::string err;
    LogCapture log;
    const bool loaded = fz::loadTmxPath(m.dir.file("big.tmx"), map, &err);
    EXPECT_EQ(loaded, objects == 2) << err;
    if (!loaded) {
      EXPECT_EQ(log.count(), 1u);
      EXPECT_NE(err.find("bytes of object properties"), std::string::npos) << err;
    }
  }
}

TEST(TmxTiledFilesTest, TemplateTileFromATilesetTheMapLacksKeepsTheObject) {
  TemplateMap m;
  // Opening truncates, so this replaces the fixture's template. It points to a tileset the map
  // does not list, which leaves its tile 2 without a number in the map.
  std::ofstream(m.dir.file("templates/jelly.tx"))
      << "<template><tileset firstgid=\"1\" source=\"elsewhere.tsx\"/><object name=\"11\" gid=\"2\"/></template>";
  TmxMapInfo map;
  LogCapture log;
  ASSERT_TRUE(fz::loadTmxPath(m.dir.file("level.tmx"), map));
  EXPECT_EQ(log.count(), 1u) << "once per template, not per object";
  EXPECT_TRUE(log.contains("templates/jelly.tx"));
  EXPECT_EQ(map.objectGroups[0].objects[0].name, "11");
  // Zero rather than the template's 2, which in the map's numbering would be a tray tile.
  EXPECT_EQ(map.objectGroups[0].objects[0].gid, 0u);
}

TEST(TmxTiledFilesTest, MissingTilesetFileLeavesTheMapReadableAndAMalformedOneRefusesIt) {
  fztest::TempDir dir;
  const std::string text =
      "<map width=\"1\" height=\"1\" tilewidth=\"78\" tileheight=\"78\"><tileset firstgid=\"1\" source=\"gone.tsx\"/>"
      "<tileset firstgid=\"5\" source=\"pics.tsx\"/><objectgroup name=\"object\"><object name=\"11\" x=\"0\" "
      "y=\"78\"/></objectgroup></map>";
  std::ofstream(dir.file("m.tmx")) << text;
  // A tileset of single images: each tile's picture, relative to the map after reading.
  std::filesystem::create_directories(dir.file("art"));
  // Columns is 0 and each tile has its own image instead of one sheet. The ids skip from 0 to 3,
  // and the pictures are never created, so reading the map must not depend on opening them.
  std::ofstream(dir.file("pics.tsx"))
      << "<tileset name=\"pics\" tilewidth=\"90\" tileheight=\"120\" tilecount=\"2\" columns=\"0\">"
         "<tile id=\"0\"><image width=\"78\" height=\"78\" source=\"art/a.png\"/></tile>"
         "<tile id=\"3\"><properties><property name=\"k\" value=\"v\"/></properties>"
         "<image width=\"90\" height=\"120\" source=\"art/b.png\"/></tile></tileset>";
  TmxMapInfo map;
  {
    LogCapture log;
    ASSERT_TRUE(fz::loadTmxPath(dir.file("m.tmx"), map));
    EXPECT_EQ(log.count(), 0u) << "the map node that draws the tiles logs the missing file";
  }
  ASSERT_EQ(map.tilesets.size(), 2u);
  EXPECT_TRUE(map.tilesets[0].missing);
  EXPECT_EQ(map.tilesets[0].source, "gone.tsx");
  EXPECT_FALSE(map.tilesets[1].missing);
  EXPECT_TRUE(map.tilesets[1].imageSource.empty());
  ASSERT_EQ(map.tilesets[1].tileImages.size(), 2u);
  // tileImages holds only the tiles listed, in file order, so position 1 carries id 3; look tiles
  // up by id, not by index.
  EXPECT_EQ(map.tilesets[1].tileImages[1].id, 3);
  EXPECT_EQ(map.tilesets[1].tileImages[1].source, "art/b.png");
  EXPECT_EQ(map.tilesets[1].tileImages[1].height, 120);
  EXPECT_EQ(map.objectGroups[0].objects[0].name, "11");

  // The same map now finds the file but cannot parse it. Absence is tolerated, damage is not.
  std::ofstream(dir.file("gone.tsx")) << "<tileset";
  LogCapture log;
  std::string err;
  EXPECT_FALSE(fz::loadTmxPath(dir.file("m.tmx"), map, &err));
  EXPECT_EQ(log.count(), 1u);
  EXPECT_NE(err.find("tileset gone.tsx"), std::string::npos) << err;
}

// Positions beyond float's range would overflow the conversion into the object's float fields.
TEST(TmxTiledFilesTest, ObjectNumbersBeyondFloatRangeAreRefused) {
  auto object = [](const std::string& attrs) {
    return "<map width=\"2\" height=\"2\" tilewidth=\"78\" tileheight=\"78\"><objectgroup name=\"object\"><object "
           "name=\"11\" " + attrs + "/></objectgroup></map>";
  };
  // The largest float is about 3.4028e38. 3.5e38 lies just above it, 1e300 fits only a double,
  // 1e309 overflows a double as well, and nan and inf are words that number parsers such as strtod
  // accept.
  for (const char* attrs : {"x=\"1e300\"", "y=\"-1e39\"", "x=\"3.5e38\"", "width=\"1e309\"", "y=\"nan\"",
                            "x=\"inf\""}) {
    SCOPED_TRACE(attrs);
    TmxMapInfo out;
    LogCapture log;
    EXPECT_FALSE(fz::parseTmx(object(attrs), out));
    EXPECT_EQ(log.count(), 1u);
  }
  TmxMapInfo out;
  ASSERT_TRUE(fz::parseTmx(object("x=\"3e38\" y=\"-3e38\""), out)) << "large but a float";
  EXPECT_FLOAT_EQ(out.objectGroups[0].objects[0].x, 3e38f);
}
