// A Tiled map on screen: every tile layer drawn as quads cut from its tileset pictures (found
// beside the map, then through the search paths), the object groups kept as parsed so the board
// can read its covers and walls. Tilesets cut from one picture and tilesets made of single
// images both draw. A missing or malformed map answers nullptr (one log line); a missing tileset
// picture or tileset file is logged and its tiles are left out, the map itself still loads.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/io/TmxReader.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Node.h"

namespace fz {

class Texture;

class TmxMapNode : public Node {
 public:
  /// One tile layer: its tiles prepared once as quads in the map's space.
  class LayerNode : public Node {
   public:
    static LayerNode* create(const TmxLayer& layer);
    bool init(const TmxLayer& layer);
    const std::string& getLayerName() const { return mLayer.name; }
    Size getLayerSize() const { return Size(float(mLayer.width), float(mLayer.height)); }
    /// Tile id at (column, row counted from the top), flip bits removed; 0 when empty or outside.
    uint32_t getTileGIDAt(int column, int row) const;
    /// Raw id with Tiled's flip bits.
    uint32_t getTileRawGIDAt(int column, int row) const;
    size_t getQuadCount() const;
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

   private:
    friend class TmxMapNode;
    struct Batch {
      RefPtr<Texture> texture;
      std::vector<Vertex> vertices;  // 6 per tile, colour applied at draw time
    };
    TmxLayer mLayer;
    std::vector<Batch> mBatchArr;
    uint8_t mLayerOpacity = 255;
  };

  /// nullptr + one log line when the file is missing or not a map we can read.
  static TmxMapNode* create(const std::string& tmxFile);
  bool initWithFile(const std::string& tmxFile);
  /// The map `info` already read from `tmxFile` (its tileset pictures are looked for beside that
  /// file), so that a caller who reads the map for itself does not make the node read it again.
  static TmxMapNode* create(const std::string& tmxFile, const TmxMapInfo& info);
  bool initWithInfo(const std::string& tmxFile, const TmxMapInfo& info);

  /// In tiles.
  Size getMapSize() const { return Size(float(mInfo.width), float(mInfo.height)); }
  /// In pixels (design units) of the map's grid.
  Size getTileSize() const { return Size(float(mInfo.tileWidth), float(mInfo.tileHeight)); }
  /// nullptr when the map has no object group of that name.
  const TmxObjectGroup* getObjectGroup(const std::string& name) const { return mInfo.getObjectGroup(name); }
  const std::vector<TmxObjectGroup>& getObjectGroups() const { return mInfo.objectGroups; }
  /// nullptr when the map has no tile layer of that name.
  LayerNode* getLayer(const std::string& name) const;
  const TmxMapInfo& getMapInfo() const { return mInfo; }
  const std::string& getFileName() const { return mFileName; }

 private:
  /// The pictures of one tileset: one sheet to cut tiles from, or one picture per tile id.
  struct TilesetPictures {
    RefPtr<Texture> sheet;
    std::map<int, RefPtr<Texture>> tiles;
  };
  bool buildLayer(LayerNode* node, const std::vector<TilesetPictures>& pictures);

  TmxMapInfo mInfo;
  std::string mFileName;
  std::vector<LayerNode*> mLayerArr;  // children
};

}  // namespace fz
