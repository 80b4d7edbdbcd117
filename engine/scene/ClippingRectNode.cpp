/*
 * Cuts a subtree's triangles to a rectangle. While clipping is on, visit collects the subtree's
 * draw commands in a private queue, turns the region into four half-planes in world space, and
 * passes what survives to the caller's queue. The point tests answer the same question for
 * touches, in node space, from the same region and switch.
 */
#include "engine/scene/ClippingRectNode.h"

#include <vector>

#include "engine/render/RenderQueue.h"

namespace fz {
namespace {
// A half-plane a*x + b*y + c >= 0.
struct Edge {
  float a, b, c;
  // Zero counts as inside. Edges are not normalised, because only the sign and the ratio of two
  // results are used.
  float side(const Vertex& v) const { return a * v.x + b * v.y + c; }
};

uint8_t mix(uint8_t p, uint8_t q, float k) { return uint8_t(float(p) + (float(q) - float(p)) * k + 0.5f); }

Vertex cut(const Vertex& p, const Vertex& q, float k) {
  Color4B c(mix(p.color.r, q.color.r, k), mix(p.color.g, q.color.g, k), mix(p.color.b, q.color.b, k),
            mix(p.color.a, q.color.a, k));
  return {p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k, p.u + (q.u - p.u) * k, p.v + (q.v - p.v) * k, c};
}

// Sutherland-Hodgman: the part of a convex polygon on the inner side of each edge in turn.
void clipPolygon(std::vector<Vertex>& poly, const Edge edges[4]) {
  std::vector<Vertex> next;
  for (int e = 0; e < 4 && !poly.empty(); ++e) {
    next.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vertex& p = poly[i];
      const Vertex& q = poly[(i + 1) % poly.size()];
      float sp = edges[e].side(p), sq = edges[e].side(q);
      if (sp >= 0) next.push_back(p);
      // Opposite sides make sp - sq nonzero. With sp = 3 and sq = -1, k is 0.75, three quarters of
      // the way from p to q.
      if ((sp >= 0) != (sq >= 0)) next.push_back(cut(p, q, sp / (sp - sq)));
    }
    poly.swap(next);
  }
}
}  // namespace

ClippingRectNode* ClippingRectNode::create() { return createAuto<ClippingRectNode>(); }

ClippingRectNode* ClippingRectNode::create(const Rect& region) {
  ClippingRectNode* n = create();
  if (n) n->setClippingRegion(region);
  return n;
}

bool ClippingRectNode::init() { return true; }

bool ClippingRectNode::containsWorldPoint(const Vec2& worldPoint) const {
  if (!mEnabled) return true;
  return mRegion.containsPoint(convertToNodeSpace(worldPoint));
}

bool ClippingRectNode::isPointVisibleThroughClippers(const Node* node, const Vec2& worldPoint) {
  // The walk begins at the parent, so a clipper is not hidden by its own region; a null node
  // counts as visible.
  for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
    if (auto* clip = dynamic_cast<const ClippingRectNode*>(n); clip && !clip->containsWorldPoint(worldPoint))
      return false;
  return true;
}

void ClippingRectNode::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
  if (!mVisible) return;
  if (!mEnabled) {
    Node::visit(queue, parentToWorld);
    return;
  }
  // A nested clipper writes its already cut triangles here, so nested regions intersect.
  RenderQueue inner;
  Node::visit(inner, parentToWorld);
  if (inner.getCommands().empty()) return;

  // The region's corners in world space, counter-clockwise whatever the transform's handedness.
  AffineTransform world = parentToWorld.after(getNodeToParentTransform());
  Vec2 c[4] = {world.apply({mRegion.getMinX(), mRegion.getMinY()}), world.apply({mRegion.getMaxX(), mRegion.getMinY()}),
               world.apply({mRegion.getMaxX(), mRegion.getMaxY()}), world.apply({mRegion.getMinX(), mRegion.getMaxY()})};
  // Twice the signed area of the first three corners: an unturned 10 by 5 region gives 50, a
  // mirrored one -50.
  float turn = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
  if (turn == 0) return;  // a region of no area shows nothing
  if (turn < 0) std::swap(c[1], c[3]);
  Edge edges[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = c[i], q = c[(i + 1) % 4];
    // The inner side lies left of p to q: for (0,0) to (10,0) the result is 10*y, so points above
    // pass.
    edges[i] = {-(q.y - p.y), q.x - p.x, (q.y - p.y) * p.x - (q.x - p.x) * p.y};
  }

  const auto& verts = inner.getVertices();
  std::vector<Vertex> out, poly;
  for (const DrawCommand& cmd : inner.getCommands()) {
    out.clear();
    for (uint32_t i = cmd.firstVertex; i + 2 < cmd.firstVertex + cmd.vertexCount; i += 3) {
      const Vertex* t = &verts[i];
      bool inside = true;
      for (const Edge& e : edges)
        if (e.side(t[0]) < 0 || e.side(t[1]) < 0 || e.side(t[2]) < 0) inside = false;
      if (inside) {
        out.insert(out.end(), t, t + 3);
        continue;
      }
      poly.assign(t, t + 3);
      clipPolygon(poly, edges);
      // A fan from the first corner works because the cut polygon stays convex; fewer than three
      // corners add nothing.
      for (size_t k = 1; k + 1 < poly.size(); ++k) out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
    }
    // Children keep their own drawing order values; the outer sort places them as before.
    if (!out.empty()) queue.addTriangles(cmd.texture, out.data(), uint32_t(out.size()), cmd.globalZ, cmd.blend);
  }
}

}  // namespace fz
