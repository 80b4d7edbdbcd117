// A compiled level map re-saved the ways Tiled can save it: its objects placed from templates
// (one .tx per map id, written beside the map), or its CSV tile layer as base64 compressed with
// zlib or gzip. Tests read or play each variant against the CSV original. Header only, engine
// only, so any test folder can include it as "../support/TiledVariants.h".
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/io/Base64.h"
#include "engine/io/Inflate.h"

// stb's deflater, compiled into the engine with the PNG writer.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace tiledvariants {

inline std::string zlibOf(const std::string& raw) {
  int len = 0;
  unsigned char* z = stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(raw.data())),
                                        int(raw.size()), &len, 8);
  std::string out(reinterpret_cast<char*>(z), size_t(len));
  std::free(z);
  return out;
}

/// A gzip member with a file name in its header, around stb's deflate stream.
inline std::string gzipOf(const std::string& raw) {
  std::string z = zlibOf(raw);
  std::string h = {'\x1f', '\x8b', 8, 8, 0, 0, 0, 0, 0, 3};
  h += std::string("layer\0", 6);
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  return h + z.substr(2, z.size() - 6) + le32(fz::crc32(raw.data(), raw.size())) + le32(uint32_t(raw.size()));
}

/// The map with its first CSV layer stored as base64 of little-endian ids compressed with
/// `compression` ("zlib" or "gzip"); "" when the map has no CSV layer.
inline std::string withCompressedLayer(const std::string& tmx, const std::string& compression) {
  static const std::regex csv("<data encoding=\"csv\">([^<]*)</data>");
  std::smatch m;
  if (!std::regex_search(tmx, m, csv)) return "";
  std::string raw;
  const std::string ids = m[1].str();
  for (size_t i = 0; i < ids.size();) {
    if (ids[i] < '0' || ids[i] > '9') {
      ++i;
      continue;
    }
    uint32_t v = uint32_t(std::strtoul(ids.c_str() + i, nullptr, 10));
    while (i < ids.size() && ids[i] >= '0' && ids[i] <= '9') ++i;
    for (int k = 0; k < 4; ++k) raw.push_back(char((v >> (8 * k)) & 0xFF));
  }
  std::string packed = compression == "gzip" ? gzipOf(raw) : zlibOf(raw);
  return m.prefix().str() + "<data encoding=\"base64\" compression=\"" + compression + "\">\n   " +
         fz::base64Encode(packed) + "\n  </data>" + m.suffix().str();
}

/// The map with every object placed from a template: templates/id-NAME.tx holds the name, the
/// size, a class the bears' own type overrides, and a property; the instance keeps its id, its
/// position and, for bears, its number. Templates are written under `dir` (the map's folder).
inline std::string withTemplates(const std::string& tmx, const std::string& dir) {
  static const std::regex object(
      "<object id=\"([0-9]+)\" name=\"([0-9]+)\"(?: type=\"([0-9]+)\")? x=\"([-0-9]+)\" y=\"([-0-9]+)\" "
      "width=\"([0-9]+)\" height=\"([0-9]+)\"/>");
  std::filesystem::create_directories(dir + "/templates");
  std::string out;
  auto it = std::sregex_iterator(tmx.begin(), tmx.end(), object);
  size_t last = 0;
  for (; it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const std::string name = m[2].str(), file = "templates/id-" + name + ".tx";
    std::ofstream(dir + "/" + file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n <object name=\"" << name
                                    << "\" class=\"0\" width=\"" << m[6].str() << "\" height=\"" << m[7].str()
                                    << "\">\n  <properties>\n   <property name=\"placed\" value=\"by template\"/>\n"
                                       "  </properties>\n </object>\n</template>\n";
    out += tmx.substr(last, size_t(m.position(0)) - last);
    // An instance that states nothing else keeps the template's class: "" for everything but a
    // bear, whose number is its own.
    out += "<object id=\"" + m[1].str() + "\" template=\"" + file + "\" type=\"" + m[3].str() + "\" x=\"" +
           m[4].str() + "\" y=\"" + m[5].str() + "\"/>";
    last = size_t(m.position(0) + m.length(0));
  }
  return out + tmx.substr(last);
}

}  // namespace tiledvariants
