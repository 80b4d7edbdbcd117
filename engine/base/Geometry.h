// Plain value types of 2D geometry and colour. Points are in design units, y up, origin bottom-left.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fz {

// A plain pair of floats used both as a point and as a direction. Operators work component by
// component and return new values; only += and -= change the vector in place.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked: a zero s gives infinities or NaN by float rules, so callers that
  // may hold zero must test it first.
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Exact float comparison with no tolerance, so two points reached by different arithmetic may
  // differ in the last bit and compare unequal.
  bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
  bool operator!=(Vec2 o) const { return !(*this == o); }
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
  float dot(Vec2 o) const { return x * o.x + y * o.y; }
  /// Angle of the vector in radians, counter-clockwise from +x (atan2(y, x)).
  float getAngle() const { return std::atan2(y, x); }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  bool operator==(Size o) const { return width == o.width && height == o.height; }
  bool operator!=(Size o) const { return !(*this == o); }
  Size operator*(float s) const { return {width * s, height * s}; }
};

// An axis-aligned box kept as its lower-left corner plus a size. With y pointing up, getMaxY() is
// the top edge. The getters assume a width and height that are not negative.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  float getMinX() const { return origin.x; }
  float getMaxX() const { return origin.x + size.width; }
  float getMidX() const { return origin.x + size.width / 2; }
  float getMinY() const { return origin.y; }
  float getMaxY() const { return origin.y + size.height; }
  float getMidY() const { return origin.y + size.height / 2; }
  /// Edges included.
  bool containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  bool intersectsRect(const Rect& r) const {
    // Two boxes are apart only when one ends strictly before the other begins on some axis, so
    // boxes that merely touch do intersect: x from 0 to 10 and x from 10 to 15 meet, because 10 <
    // 10 is false.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  // The defaults form the identity matrix, which identity() and the fallback in inverse() rely on
  // when they return {}.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static constexpr AffineTransform identity() { return {}; }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// this applied after `first` (result(p) = this(first(p))).
  AffineTransform after(const AffineTransform& f) const {
    // Matrix product with this on the left, so order matters. With f scaling by 2 and this moving
    // x by 5, the result has a = 2 and tx = 5, and x = 3 goes to 11; the other way round it would
    // go to 16.
    return {a * f.a + c * f.b, b * f.a + d * f.b, a * f.c + c * f.d, b * f.c + d * f.d,
            a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
  }
  AffineTransform inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; the identity comes back instead, with no
    // sign of failure to the caller.
    if (det == 0) return {};
    float id = 1.0f / det;
    // The translation is undone through the inverted matrix, not just negated. For scale 2 and tx
    // = 10, det is 4 and the result has a = 0.5 and tx = -5, so 16, the image of 3, returns to 3.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
};

// The upper bound is applied last, so hi wins if lo is greater than hi.
inline float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace fz
