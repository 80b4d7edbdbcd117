/*
 * Turns a parsed Tiled map into child nodes that hold ready-made triangles. Both create() routes
 * end in initWithInfo(), which sizes the map, loads each tileset's pictures into a list parallel
 * to the tileset list, then builds and adds one child per tile layer. buildLayer() resolves each
 * tile id to a tileset and a texture rectangle and collects vertices in batches, one per picture.
 * Drawing only transforms and tints copies of those vertices, so tiles are not looked up again.
 * The pictures must load first, since a tile without a texture gets no quad.
 */
#include "engine/scene/TmxMapNode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/render/Texture.h"

namespace fz {
namespace {
// The top bits of a raw id carry the flips, the rest is the tile id: 0x80000005 is tile 5 mirrored
// horizontally.
constexpr uint32_t kFlipH = 0x80000000u;
constexpr uint32_t kFlipV = 0x40000000u;
constexpr uint32_t kFlipD = 0x20000000u;
constexpr uint32_t kFlipBits = 0xF0000000u;  // the fourth is the hexagonal turn, also not an id

// Keeps the trailing slash so a relative name can be appended directly: "maps/a.tmx" gives
// "maps/", and a bare file name gives "".
std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// ----------------------------------------------------------------------------- layer

TmxMapNode::LayerNode* TmxMapNode::LayerNode::create(const TmxLayer& layer) {
  auto* n = new LayerNode();
  if (!n->init(layer)) {
    delete n;
    return nullptr;
  }
  n->autorelease();
  return n;
}

bool TmxMapNode::LayerNode::init(const TmxLayer& layer) {
  mLayer = layer;
  setName(layer.name);
  setVisible(layer.visible);
  // Clamped before scaling so that the result fits a byte; an opacity of 0.5 becomes 127.5 and
  // rounds to 128.
  mLayerOpacity = uint8_t(std::lround(clampf(layer.opacity, 0, 1) * 255));
  return true;
}

uint32_t TmxMapNode::LayerNode::getTileRawGIDAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= mLayer.width || row >= mLayer.height) return 0;
  // Ids are stored row by row from the top: in a layer 10 wide, column 3 of row 2 is entry 23. A
  // list shorter than width times height reads as empty tiles.
  size_t i = size_t(row) * size_t(mLayer.width) + size_t(column);
  return i < mLayer.gids.size() ? mLayer.gids[i] : 0;
}

uint32_t TmxMapNode::LayerNode::getTileGIDAt(int column, int row) const {
  return getTileRawGIDAt(column, row) & ~kFlipBits;
}

size_t TmxMapNode::LayerNode::getQuadCount() const {
  size_t n = 0;
  for (const Batch& b : mBatchArr) n += b.vertices.size() / 6;
  return n;
}

void TmxMapNode::LayerNode::draw(RenderQueue& queue, const AffineTransform& t) {
  uint8_t alpha = uint8_t(unsigned(mDisplayedOpacity) * mLayerOpacity / 255);
  if (alpha == 0) return;
  Color4B c(mDisplayedColor, alpha);
  std::vector<Vertex> out;
  for (const Batch& b : mBatchArr) {
    // Works on a copy: the batch has to stay in layer space, or each frame's transform would pile
    // onto the last.
    out = b.vertices;
    for (Vertex& v : out) {
      Vec2 p = t.apply({v.x, v.y});
      v.x = p.x;
      v.y = p.y;
      v.color = c;
    }
    queue.addTriangles(b.texture.get(), out.data(), uint32_t(out.size()), mGlobalZOrder);
  }
}

// ----------------------------------------------------------------------------- map

TmxMapNode* TmxMapNode::create(const std::string& tmxFile) {
  auto* m = new TmxMapNode();
  if (!m->initWithFile(tmxFile)) {
    delete m;
    return nullptr;
  }
  m->autorelease();
  return m;
}

TmxMapNode* TmxMapNode::create(const std::string& tmxFile, const TmxMapInfo& info) {
  auto* m = new TmxMapNode();
  if (!m->initWithInfo(tmxFile, info)) {
    delete m;
    return nullptr;
  }
  m->autorelease();
  return m;
}

bool TmxMapNode::initWithFile(const std::string& tmxFile) {
  TmxMapInfo info;
  if (!loadTmxFile(tmxFile, info)) return false;  // the reader logged why
  return initWithInfo(tmxFile, info);
}

bool TmxMapNode::initWithInfo(const std::string& tmxFile, const TmxMapInfo& info) {
  mInfo = info;
  mFileName = tmxFile;
  if (!mInfo.orientation.empty() && mInfo.orientation != "orthogonal")
    logDebug("map %s: %s orientation drawn as orthogonal", tmxFile.c_str(), mInfo.orientation.c_str());
  setAnchorPoint(Vec2(0, 0));
  setContentSize(Size(float(mInfo.width * mInfo.tileWidth), float(mInfo.height * mInfo.tileHeight)));

  // Tileset pictures: beside the map first (Tiled writes paths relative to it), then by name
  // through the search paths.
  FileUtils* fu = FileUtils::getInstance();
  std::string mapDir = dirOf(fu->fullPathForFilename(tmxFile));
  auto loadPicture = [&](const std::string& source) -> Texture* {
    if (source.empty()) return nullptr;
    std::vector<std::string> candidates;
    if (source[0] != '/') candidates.push_back(mapDir + source);
    candidates.push_back(source);
    candidates.push_back(baseName(source));
    // With mapDir "maps/" and source "img/t.png" this tries "maps/img/t.png", "img/t.png", then
    // "t.png". A file that exists but does not load falls through to the next; only when all fail
    // is the source logged.
    for (const std::string& c : candidates) {
      if (!fu->isFileExist(c)) continue;
      if (Texture* tex = TextureCache::getInstance()->addImage(c)) return tex;
    }
    logMissingResource(source);
    return nullptr;
  };
  std::vector<TilesetPictures> pictures(mInfo.tilesets.size());
  for (size_t i = 0; i < mInfo.tilesets.size(); ++i) {
    const TmxTileset& ts = mInfo.tilesets[i];
    if (ts.missing) {
      logMissingResource(ts.source);  // the tileset file itself: its tiles cannot be drawn
      // The entry stays empty rather than being dropped, because buildLayer() uses the same index
      // for tilesets and pictures.
      continue;
    }
    if (!ts.imageSource.empty()) {
      pictures[i].sheet = loadPicture(ts.imageSource);
    } else {
      for (const TmxTileImage& ti : ts.tileImages)
        if (Texture* tex = loadPicture(ti.source)) pictures[i].tiles[ti.id] = tex;
    }
  }

  int z = 0;
  for (const TmxLayer& layer : mInfo.layers) {
    LayerNode* node = LayerNode::create(layer);
    if (!node) continue;
    buildLayer(node, pictures);
    addChild(node, z++);
    mLayerArr.push_back(node);
  }
  return true;
}

bool TmxMapNode::buildLayer(LayerNode* node, const std::vector<TilesetPictures>& pictures) {
  const TmxLayer& layer = node->mLayer;
  node->mBatchArr.clear();
  // One batch per picture, drawn in tileset order (a single-image set: in tile id order).
  std::map<std::pair<size_t, int64_t>, LayerNode::Batch> batches;
  bool reportedUnknown = false;
  for (int row = 0; row < layer.height; ++row) {
    for (int col = 0; col < layer.width; ++col) {
      uint32_t raw = node->getTileRawGIDAt(col, row);
      uint32_t gid = raw & ~kFlipBits;
      // Tested after the flip bits are removed, so an entry with nothing but flip bits counts as
      // empty too.
      if (gid == 0) continue;
      // The tileset is the one with the largest first id not above the tile's.
      int which = -1;
      for (size_t i = 0; i < mInfo.tilesets.size(); ++i)
        if (uint32_t(std::max(mInfo.tilesets[i].firstGid, 0)) <= gid &&
            (which < 0 || mInfo.tilesets[i].firstGid >= mInfo.tilesets[size_t(which)].firstGid))
          which = int(i);
      if (which < 0) continue;  // an id no tileset holds
      const TmxTileset& ts = mInfo.tilesets[size_t(which)];
      const TilesetPictures& pics = pictures[size_t(which)];
      uint32_t index = gid - uint32_t(ts.firstGid);
      Texture* tex = nullptr;
      int64_t picture = -1;
      int tw = 0, th = 0;
      float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
      if (pics.sheet) {
        tex = pics.sheet.get();
        tw = ts.tileWidth > 0 ? ts.tileWidth : mInfo.tileWidth;
        th = ts.tileHeight > 0 ? ts.tileHeight : mInfo.tileHeight;
        if (tw <= 0 || th <= 0) continue;
        int texW = tex->getPixelsWide(), texH = tex->getPixelsHigh();
        // The last tile has no gap after it, so one spacing is added before dividing: a picture 69
        // wide with margin 1, spacing 1 and tiles of 16 gives (69 - 2 + 1) / 17 = 4 columns.
        int cols = (texW - 2 * ts.margin + ts.spacing) / (tw + ts.spacing);
        int rows = (texH - 2 * ts.margin + ts.spacing) / (th + ts.spacing);
        // The column count is also the stride that splits an index into column and row, so the
        // tileset's own count applies when it is smaller.
        if (ts.columns > 0) cols = std::min(cols, ts.columns);
        if (cols <= 0 || rows <= 0 || index >= uint32_t(cols) * uint32_t(rows)) {
          if (!reportedUnknown) logDebug("map %s: tile %u outside its tileset picture", mFileName.c_str(), gid);
          reportedUnknown = true;
          continue;
        }
        // Continuing with 4 columns, index 5 is column 1 of row 1, and its left edge is 1 + 1 * 17
        // = 18.
        float sx = float(ts.margin + int(index % uint32_t(cols)) * (tw + ts.spacing));
        float sy = float(ts.margin + int(index / uint32_t(cols)) * (th + ts.spacing));
        u0 = sx / float(texW), u1 = (sx + float(tw)) / float(texW);
        v0 = sy / float(texH), v1 = (sy + float(th)) / float(texH);
      } else if (index <= uint32_t(INT32_MAX)) {
        // A tileset of single images: the tile is its whole picture, at the picture's size.
        auto it = pics.tiles.find(int(index));
        if (it == pics.tiles.end()) continue;  // missing picture (logged) or an id the set lacks
        tex = it->second.get();
        picture = it->first;
        tw = tex->getPixelsWide();
        th = tex->getPixelsHigh();
      }
      if (!tex) continue;  // missing picture (logged)

      // Display corners in (right, down) unit coordinates: BL, BR, TL, TR. Tiled flips the
      // picture diagonally first, then horizontally, then vertically; so a display corner reads
      // the texture corner found by undoing them in the reverse order.
      const float cornerArr[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
      float x0 = float(col * mInfo.tileWidth);
      // Rows count from the top while y grows upwards: in a layer of 10 rows with a grid of 32,
      // row 0 starts at y 288 and row 9 at 0.
      float y0 = float((layer.height - 1 - row) * mInfo.tileHeight);  // tall tiles grow upwards
      Vertex q[4];
      for (int k = 0; k < 4; ++k) {
        float dx = cornerArr[k][0], dy = cornerArr[k][1];
        float tx = dx, ty = dy;
        if (raw & kFlipV) ty = 1 - ty;
        if (raw & kFlipH) tx = 1 - tx;
        // The swap has to come last. With the horizontal and diagonal bits set, the bottom right
        // corner (1, 1) becomes (0, 1), then (1, 0), so it reads the picture's top right: a
        // quarter turn clockwise.
        if (raw & kFlipD) std::swap(tx, ty);
        q[k].x = x0 + dx * float(tw);
        q[k].y = y0 + (1 - dy) * float(th);
        q[k].u = u0 + (u1 - u0) * tx;
        q[k].v = v0 + (v1 - v0) * ty;
      }
      // Tiles cut from a sheet keep picture at -1 and so share one batch per tileset; single
      // images get a batch per tile id.
      LayerNode::Batch& batch = batches[{size_t(which), picture}];
      batch.texture = tex;
      // Two triangles, BL BR TL and TL BR TR, share the diagonal. getQuadCount() divides by these
      // six vertices.
      batch.vertices.insert(batch.vertices.end(), {q[0], q[1], q[2], q[2], q[1], q[3]});
    }
  }
  for (auto& [key, batch] : batches) node->mBatchArr.push_back(std::move(batch));
  return true;
}

TmxMapNode::LayerNode* TmxMapNode::getLayer(const std::string& name) const {
  // When several layers share a name, the first in map order is returned.
  for (LayerNode* l : mLayerArr)
    if (l->getLayerName() == name) return l;
  return nullptr;
}

}  // namespace fz
