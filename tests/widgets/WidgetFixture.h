// Shared set-up for the widget tests: a clean director at the game's design resolution, a
// temporary resource root the tests write their pictures and fonts into, a log capture, and
// helpers to feed touches through the director's input queue and to collect a frame's triangles.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/TextureCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/LabelFont.h"
#include "engine/scene/Nodes.h"

// The texture, sprite-frame and font caches and the director are shared by the whole process, so
// each test empties them on both sides of its body. The helpers run synchronously: the director
// advances only when a test calls frames() or one of the touch helpers.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fzwidgets-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    // mkdtemp needs a terminated, writable buffer because it replaces the six X characters in
    // place. The range copied from the string leaves the terminator out.
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    root = buf.data();
    fz::FileUtils::getInstance()->setResourceRoot(root);
    fz::FileUtils::getInstance()->setSearchPaths({});
    fz::TextureCache::getInstance()->removeAllTextures();
    fz::SpriteFrameCache::getInstance()->removeSpriteFrames();
    fz::BMFont::purgeCache();
    // The sink captures this fixture, so TearDown has to detach it before the object is destroyed.
    fz::setLogSink([this](const std::string& l) { logLines.push_back(l); });
    fz::Director* d = fz::Director::getInstance();
    d->reset();
    // Frame and design size are equal, a ratio of 1 on both axes.
    d->setFrameSize(720, 1280);
    d->setDesignResolutionSize(720, 1280);
    scene = fz::Scene::create();
    d->runWithScene(scene);
  }

  void TearDown() override {
    fz::Director::getInstance()->reset();
    // Detached after the director's reset, so lines logged during that reset still reach logLines.
    fz::setLogSink(nullptr);
    fz::TextureCache::getInstance()->removeAllTextures();
    fz::SpriteFrameCache::getInstance()->removeSpriteFrames();
    fz::BMFont::purgeCache();
    // With an error code, remove_all reports a failed deletion there instead of throwing out of
    // TearDown.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  /// A w x h PNG of one colour under the resource root.
  void writePng(const std::string& name, int w, int h, fz::Color4B c = fz::Color4B(255, 255, 255, 255)) {
    fz::Image img;
    img.width = w;
    img.height = h;
    // Widening w first makes the whole product size_t arithmetic. A 78 x 78 picture takes 24336
    // bytes.
    img.rgba.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
      img.rgba[i] = c.r;
      img.rgba[i + 1] = c.g;
      img.rgba[i + 2] = c.b;
      img.rgba[i + 3] = c.a;
    }
    std::filesystem::create_directories(std::filesystem::path(root + "/" + name).parent_path());
    // A fatal assertion leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(fz::writePngFile(root + "/" + name, img));
  }

  void writeText(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(root + "/" + name).parent_path());
    // The unnamed stream closes at the end of the statement, so the text is written out before the
    // caller loads the file. Binary mode keeps line endings as given.
    std::ofstream(root + "/" + name, std::ios::binary) << text;
  }

  bool logged(const std::string& part) const {
    for (const auto& l : logLines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) fz::Director::getInstance()->tick(1.0f / 60);
  }
  // Queues the touch and then ticks once, so the director has run a frame before the helper
  // returns.
  static void down(float x, float y) {
    fz::Director::getInstance()->queueTouchBegan(fz::Vec2(x, y));
    frames(1);
  }
  static void move(float x, float y) {
    fz::Director::getInstance()->queueTouchMoved(fz::Vec2(x, y));
    frames(1);
  }
  static void up(float x, float y) {
    fz::Director::getInstance()->queueTouchEnded(fz::Vec2(x, y));
    frames(1);
  }
  // Takes two ticks, with press and release in separate frames.
  static void tap(float x, float y) {
    down(x, y);
    up(x, y);
  }

  /// The triangles one node's subtree draws, in world space.
  static fz::RenderQueue drawn(fz::Node* node) {
    fz::RenderQueue q;
    // visit() is handed the parent's world transform, so a nested node lands where it would on
    // screen. A node without a parent starts from identity.
    fz::AffineTransform parent = node->getParent() ? node->getParent()->getNodeToWorldTransform()
                                                   : fz::AffineTransform::identity();
    node->visit(q, parent);
    return q;
  }

  /// Axis-aligned bounds of everything in the queue.
  static fz::Rect bounds(const fz::RenderQueue& q) {
    const auto& v = q.getVertices();
    // An empty queue has no first vertex to seed the limits, so it yields a default Rect.
    if (v.empty()) return fz::Rect();
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (const auto& p : v) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    return fz::Rect(x0, y0, x1 - x0, y1 - y0);
  }

  std::string root;
  // Set by SetUp and handed to the director; the fixture itself does not delete it.
  fz::Scene* scene = nullptr;
  std::vector<std::string> logLines;
};
