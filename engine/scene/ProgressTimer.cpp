/*
 * Cuts a sprite's picture down to the part that matches a percentage and queues it as triangles.
 * draw() gets the shape from buildTriangles(), which lets the sprite draw into a private queue,
 * takes the four corners from the result and hands them to radial() or bar(). Both work in the
 * unit square of the picture, with (0, 0) at the bottom left, and at() maps their points back to
 * position and texture together. The shape is rebuilt on every draw, so a new percentage or
 * midpoint needs no further call.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace fz {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kEps = 1e-6f;

// The sprite's quad corners: bottom-left, bottom-right, top-left, top-right.
Vertex lerp(const Vertex& a, const Vertex& b, float k) {
  // The colour comes from a unblended, which is enough because Sprite::draw gives its four corners
  // one colour.
  return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.u + (b.u - a.u) * k, a.v + (b.v - a.v) * k, a.color};
}

/// The point (s, t) of the unit square mapped onto the quad: position and texture together.
Vertex at(const Vertex c[4], float s, float t) { return lerp(lerp(c[0], c[1], s), lerp(c[2], c[3], s), t); }

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  if (!sprite) {
    logDebug("ProgressTimer: no sprite");
    return nullptr;
  }
  auto* p = new ProgressTimer();
  if (!p->initWithSprite(sprite)) {
    delete p;
    return nullptr;
  }
  p->autorelease();
  return p;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setSprite(sprite);
  return sprite != nullptr;
}

ProgressTimer::~ProgressTimer() = default;

void ProgressTimer::setSprite(Sprite* sprite) {
  mSprite = sprite;
  setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float p) {
  // NaN and both infinities become 0, so positive infinity shows nothing rather than a full
  // picture.
  if (!std::isfinite(p)) p = 0;
  mPercentage = clampf(p, 0, 100);
}

void ProgressTimer::setMidpoint(const Vec2& m) { mMidpoint = Vec2(clampf(m.x, 0, 1), clampf(m.y, 0, 1)); }

void ProgressTimer::setBarChangeRate(const Vec2& r) {
  mBarChangeRate = Vec2(clampf(r.x, 0, 1), clampf(r.y, 0, 1));
}

std::vector<Vertex> ProgressTimer::buildTriangles() {
  std::vector<Vertex> out;
  if (!mSprite || mPercentage <= 0) return out;
  // The sprite draws its own quad (trimming, sheet rotation, flips, colour); we cut it up.
  mSprite->updateDisplayedOpacity(mDisplayedOpacity);
  // The timer's own colour and opacity are pushed into the sprite before it draws, because the
  // corners carry the sprite's displayed colour into the result.
  mSprite->updateDisplayedColor(mDisplayedColor);
  RenderQueue quad;
  mSprite->draw(quad, AffineTransform::identity());
  // A sprite without a frame, or at zero opacity, queues nothing; the lookup of v[5] below needs
  // all six vertices.
  if (quad.getVertices().size() != 6) return out;
  const auto& v = quad.getVertices();
  const Vertex corners[4] = {v[0], v[1], v[2], v[5]};
  if (mType == Type::Radial) radial(corners, out);
  else bar(corners, out);
  return out;
}

void ProgressTimer::radial(const Vertex c[4], std::vector<Vertex>& out) const {
  const Vec2 m = mMidpoint;
  const float sign = mReverse ? -1.0f : 1.0f;
  const float end = kTwoPi * mPercentage / 100.0f;
  // Angles run from twelve o'clock, clockwise (counter-clockwise when reversed), in the unit
  // square of the picture, so 25 % always reaches the middle of the right (left) edge.
  auto angleOf = [&](Vec2 q) {
    float a = std::atan2(sign * (q.x - m.x), q.y - m.y);
    return a < 0 ? a + kTwoPi : a;
  };
  auto hit = [&](float angle) {
    Vec2 d(sign * std::sin(angle), std::cos(angle));
    float t = 1e9f;
    // The distance to the nearest edge of the square along d wins. The kEps tests keep a ray
    // parallel to an edge from dividing by almost zero; d has length 1, so at least one test
    // passes and replaces 1e9.
    if (d.x > kEps) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -kEps) t = std::min(t, -m.x / d.x);
    if (d.y > kEps) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -kEps) t = std::min(t, -m.y / d.y);
    return Vec2(clampf(m.x + d.x * t, 0, 1), clampf(m.y + d.y * t, 0, 1));
  };
  std::vector<std::pair<float, Vec2>> corners;
  for (Vec2 q : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
    float a = angleOf(q);
    // A corner on the midpoint has no direction, and one at angle 0 or at the end is already
    // supplied by hit(), so these are left out.
    if (q.distance(m) > kEps && a > 1e-5f && a < end - 1e-5f) corners.push_back({a, q});
  }
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Vec2> rim;
  rim.push_back(hit(0));
  for (const auto& [a, q] : corners) rim.push_back(q);
  // With a centred midpoint, 25 % gives the rim (0.5, 1), (1, 1), (1, 0.5) and so two triangles.
  // At 100 % the first point is reused, so that rounding in sin and cos cannot leave a gap.
  rim.push_back(mPercentage >= 100 ? rim.front() : hit(end));
  const Vertex centre = at(c, m.x, m.y);
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    if (std::fabs(cross(m, rim[i], rim[i + 1])) < 1e-7f) continue;  // a sliver of no area
    out.push_back(centre);
    out.push_back(at(c, rim[i].x, rim[i].y));
    out.push_back(at(c, rim[i + 1].x, rim[i + 1].y));
  }
}

void ProgressTimer::bar(const Vertex c[4], std::vector<Vertex>& out) const {
  const float p = mPercentage / 100.0f;
  Vec2 m = mReverse ? Vec2(1 - mMidpoint.x, 1 - mMidpoint.y) : mMidpoint;
  float lx = 1 - mBarChangeRate.x * (1 - p);
  float ly = 1 - mBarChangeRate.y * (1 - p);
  if (lx <= kEps || ly <= kEps) return;
  // The hidden share is split between both sides in proportion to the midpoint, which keeps the
  // bar inside the square. At 50 % with rate 1, lx is 0.5: midpoint 0.5 shows 0.25 to 0.75,
  // midpoint 0 shows 0 to 0.5.
  float x0 = m.x * (1 - lx), y0 = m.y * (1 - ly);
  float x1 = x0 + lx, y1 = y0 + ly;
  Vertex bl = at(c, x0, y0), br = at(c, x1, y0), tl = at(c, x0, y1), tr = at(c, x1, y1);
  out.insert(out.end(), {bl, br, tl, tl, br, tr});
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& t) {
  if (mDisplayedOpacity == 0) return;
  std::vector<Vertex> tris = buildTriangles();
  if (tris.empty()) return;
  for (Vertex& v : tris) {
    Vec2 p = t.apply({v.x, v.y});
    v.x = p.x;
    v.y = p.y;
  }
  queue.addTriangles(mSprite->getTexture(), tris.data(), uint32_t(tris.size()), mGlobalZOrder,
                     mSprite->getBlendMode());
}

}  // namespace fz
