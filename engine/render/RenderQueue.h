// What a frame draws: triangles with texture, colour and opacity, collected from the node tree in
// tree order and then sorted by global z-order (stable, so tree order breaks ties). Backends only
// ever see this list; drawing never changes game state.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace fz {

class Texture;

struct Vertex {
  float x, y;        // design units, y up
  float u, v;        // 0..1 in the texture, v down
  Color4B color;     // straight alpha
};

enum class BlendMode : uint8_t { Alpha, Additive };

struct DrawCommand {
  Texture* texture;      // nullptr: solid colour
  uint32_t firstVertex;  // into RenderQueue::vertices, 3 per triangle
  uint32_t vertexCount;
  float globalZ;
  uint32_t order;        // tree order
  BlendMode blend;
};

class RenderQueue {
 public:
  void clear();
  /// Four corners in order bottom-left, bottom-right, top-left, top-right (two triangles).
  void addQuad(Texture* texture, const Vertex quad[4], float globalZ, BlendMode blend = BlendMode::Alpha);
  /// Any triangle list (progress timers, fans); count a multiple of 3.
  void addTriangles(Texture* texture, const Vertex* verts, uint32_t count, float globalZ,
                    BlendMode blend = BlendMode::Alpha);
  /// Stable sort by global z-order; after it, commands are in drawing order.
  void sort();
  const std::vector<Vertex>& getVertices() const { return mVertexArr; }
  const std::vector<DrawCommand>& getCommands() const { return mCommandArr; }

 private:
  std::vector<Vertex> mVertexArr;
  std::vector<DrawCommand> mCommandArr;
  uint32_t mNextOrder = 0;
};

/// The seam to a drawing backend (SDL window, offscreen, none).
class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Draws one sorted queue; the design-space rectangle (0,0)-(visibleWidth,1280) fills the target.
  virtual void render(const RenderQueue& queue, Color4B clearColor) = 0;
};

}  // namespace fz
