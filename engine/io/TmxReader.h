// Tiled TMX maps as the board reads them: map size, tilesets, tile layers (CSV, plain XML or
// uncompressed base64 data) and object groups with their properties. Compressed data, size
// mismatches, maps over 1024 tiles a side and malformed XML are refused with one log line.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fz {

struct TmxObject {
  int id = 0;
  std::string name, type;  // "type", or "class" as newer Tiled versions write it
  float x = 0, y = 0, width = 0, height = 0;
  uint32_t gid = 0;  // raw, with Tiled's flip bits
  std::map<std::string, std::string> properties;
};

struct TmxObjectGroup {
  std::string name;
  std::vector<TmxObject> objects;
};

struct TmxTileset {
  int firstGid = 1;
  std::string name, imageSource;
  int tileWidth = 0, tileHeight = 0, imageWidth = 0, imageHeight = 0, columns = 0, tileCount = 0, spacing = 0,
      margin = 0;
  std::string source;  // external tileset file as written in the map ("" when embedded)
};

struct TmxLayer {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint32_t> gids;  // row-major, top row first
  bool visible = true;
  float opacity = 1;
};

struct TmxMapInfo {
  std::string orientation;
  int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
  std::vector<TmxTileset> tilesets;
  std::vector<TmxLayer> layers;
  std::vector<TmxObjectGroup> objectGroups;
  /// nullptr when the map has no group of that name.
  const TmxObjectGroup* getObjectGroup(const std::string& name) const;
};

constexpr int kTmxMaxSide = 1024;

/// False + one log line on refused input; out is only replaced on success. External tilesets
/// keep their firstGid and source (loadTmxFile reads them).
bool parseTmx(const std::string& xmlText, TmxMapInfo& out, std::string* error = nullptr);
/// Through FileUtils; external tilesets are read from beside the map. A missing map logs
/// "missing resource: NAME".
bool loadTmxFile(const std::string& name, TmxMapInfo& out);

}  // namespace fz
