// Tiled TMX maps as the board reads them: map size, tilesets, tile layers (CSV, plain XML, base64
// plain or zlib/gzip compressed) and object groups with their properties, objects placed from
// Tiled's templates (.tx) included. zstd data, infinite maps, size mismatches, maps over 1024 tiles
// a side, maps that would decode to more than the bounds below and malformed XML are refused with
// one log line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fz {

struct TmxObject {
  int id = 0;
  std::string name, type;  // "type", or "class" as newer Tiled versions write it
  float x = 0, y = 0, width = 0, height = 0;
  uint32_t gid = 0;  // raw, with Tiled's flip bits, in the map's ids (a template's are mapped)
  std::map<std::string, std::string> properties;
  std::string templateFile;  // the template it was placed from, as the map names it; "" for none
};

struct TmxObjectGroup {
  std::string name;
  std::vector<TmxObject> objects;
};

/// One tile of a tileset made of single images (Tiled's "collection of images").
struct TmxTileImage {
  int id = 0;  // the tile's id in its tileset (gid - firstGid)
  std::string source;  // relative to the map, like the tileset's own picture
  int width = 0, height = 0;
};

struct TmxTileset {
  int firstGid = 1;
  std::string name, imageSource;
  int tileWidth = 0, tileHeight = 0, imageWidth = 0, imageHeight = 0, columns = 0, tileCount = 0, spacing = 0,
      margin = 0;
  std::string source;  // external tileset file as written in the map ("" when embedded)
  std::vector<TmxTileImage> tileImages;  // one picture per tile when the set has no imageSource
  bool missing = false;  // the external file was not found: no pictures, the map still loads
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
/// What one map may decode in total, with the files it names; over any of them it is refused.
/// Tiles of all layers (four 1024 x 1024 layers; 16 MB as ids):
constexpr size_t kTmxMaxTiles = size_t(4) << 20;
/// Bytes of property names and values of all objects, those copied from templates included:
constexpr size_t kTmxMaxPropertyBytes = size_t(4) << 20;
/// Bytes of the external tilesets and templates read:
constexpr size_t kTmxMaxFileBytes = size_t(16) << 20;
/// Objects in all object groups:
constexpr size_t kTmxMaxObjects = 65536;

/// False + one log line on refused input; out is only replaced on success. Reads no other file:
/// external tilesets keep only their firstGid and source, and an object placed from a template
/// keeps only its own attributes, with templateFile naming the template (loadTmxPath reads both).
/// Numbers must be finite as floats (x="1e300" is refused, not overflowed into a float).
bool parseTmx(const std::string& xmlText, TmxMapInfo& out, std::string* error = nullptr);
/// A map file by its path (no search paths). External tilesets and templates are read relative
/// to the map (a template's tileset relative to the template); a missing or unreadable template
/// refuses the map, a tileset file that does not exist only sets its `missing` flag.
bool loadTmxPath(const std::string& path, TmxMapInfo& out, std::string* error = nullptr);
/// Through FileUtils, then as loadTmxPath. A missing map logs "missing resource: NAME".
bool loadTmxFile(const std::string& name, TmxMapInfo& out);

}  // namespace fz
