/*
 * Appends vertices to one shared array and records each draw as a range in it, so sorting moves
 * only the small commands and their firstVertex stays valid.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace fz {

void RenderQueue::clear() {
  mVertexArr.clear();
  mCommandArr.clear();
  mNextOrder = 0;
}

void RenderQueue::addQuad(Texture* texture, const Vertex q[4], float globalZ, BlendMode blend) {
  uint32_t first = uint32_t(mVertexArr.size());
  // Corners 0 to 3 become triangles 0-1-2 and 2-1-3, which share the diagonal 1-2; with 12
  // vertices already stored, the command gets firstVertex 12 and vertexCount 6.
  mVertexArr.push_back(q[0]);
  mVertexArr.push_back(q[1]);
  mVertexArr.push_back(q[2]);
  mVertexArr.push_back(q[2]);
  mVertexArr.push_back(q[1]);
  mVertexArr.push_back(q[3]);
  mCommandArr.push_back({texture, first, 6, globalZ, mNextOrder++, blend});
}

void RenderQueue::addTriangles(Texture* texture, const Vertex* verts, uint32_t count, float globalZ,
                               BlendMode blend) {
  if (count == 0) return;
  uint32_t first = uint32_t(mVertexArr.size());
  mVertexArr.insert(mVertexArr.end(), verts, verts + count);
  mCommandArr.push_back({texture, first, count, globalZ, mNextOrder++, blend});
}

void RenderQueue::sort() {
  std::stable_sort(mCommandArr.begin(), mCommandArr.end(),
                   [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
}

}  // namespace fz
