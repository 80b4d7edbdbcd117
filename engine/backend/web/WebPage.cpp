#include "engine/backend/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <string>

#include "engine/backend/web/WebGlRenderer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace fz {
namespace {
// Kept after open() so that contextRestored() can make the same context current again.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gContext = 0;

// Lays the canvas out as the largest rectangle of the design's aspect in the window, with a
// drawing buffer of the screen's real pixels so nothing is blurred on a dense screen.
EM_JS(void, fz_layout_canvas, (float aspect), {
  var c = Module['canvas'];
  var w = window.innerWidth, h = window.innerHeight;
  var cw = w, ch = w / aspect;
  if (ch > h) { ch = h; cw = h * aspect; }
  c.style.width = cw + 'px';
  c.style.height = ch + 'px';
  var dpr = window.devicePixelRatio || 1;
  c.width = Math.max(1, Math.round(cw * dpr));
  c.height = Math.max(1, Math.round(ch * dpr));
});

EM_JS(void, fz_first_frame_shown, (), {
  if (Module['fzOnFirstFrame']) Module['fzOnFirstFrame']();
});

void loopBody() { WebPage::getInstance()->frame(); }
}  // namespace

// Made on first use and not deleted here, so the loop and the script's entry points share one
// page.
WebPage* WebPage::getInstance() {
  static WebPage* page = new WebPage();
  return page;
}

bool WebPage::open() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = false;
  attrs.depth = false;
  attrs.stencil = false;
  attrs.antialias = false;
  attrs.premultipliedAlpha = false;
  // Screenshots of the canvas read what was drawn last.
  attrs.preserveDrawingBuffer = true;
  attrs.majorVersion = 1;
  gContext = emscripten_webgl_create_context("#canvas", &attrs);
  // Failure shows as a handle of zero or below.
  if (gContext <= 0) {
    logDebug("page: no WebGL context (%d)", int(gContext));
    return false;
  }
  // The renderer's GL calls go to the current context, so this precedes init().
  emscripten_webgl_make_context_current(gContext);
  mRenderer = std::make_unique<WebGlRenderer>();
  if (!mRenderer->init()) return false;
  // Called once the renderer exists, since resized() also gives it the output size.
  resized();
  Director::getInstance()->setRenderer(mRenderer.get());
  return true;
}

void WebPage::resized() {
  Director* d = Director::getInstance();
  Size design = d->getDesignResolutionSize();
  float aspect = design.height > 0 ? design.width / design.height : 720.0f / 1280.0f;
  // For an aspect of 0.5625 in a 1000 by 800 window, full width would need a height of 1778, so
  // the canvas becomes 450 by 800; at a pixel ratio of 2 its buffer is 900 by 1600.
  fz_layout_canvas(aspect);
  int w = 0, h = 0;
  // Read back after the layout, because the script rounds the sizes.
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  d->setFrameSize(float(w), float(h));
  if (mRenderer) mRenderer->setOutputSize(w, h);
}

void WebPage::touch(int phase, float x, float y) {
  Director* d = Director::getInstance();
  Vec2 p = d->convertFrameToDesign(Vec2(x, y));
  switch (phase) {
    case 0:
      // A second finger is ignored while one is down, so began and ended stay paired.
      if (mInBackground || mFingerDown) return;
      mFingerDown = true;
      d->queueTouchBegan(p);
      break;
    case 1:
      if (!mFingerDown) return;
      d->queueTouchMoved(p);
      break;
    default:  // ended or cancelled: the finger leaves where it was
      if (!mFingerDown) return;
      mFingerDown = false;
      d->queueTouchEnded(p);
      break;
  }
  // Stored in frame pixels, not design units, because visibility() sends them through touch()
  // again, which converts them.
  mFingerX = x;
  mFingerY = y;
}

void WebPage::backKey(bool pressed) {
  if (mInBackground) return;
  Director::getInstance()->queueKey(KeyCode::Back, pressed);
}

void WebPage::key(int code, bool pressed) {
  if (mInBackground) return;
  // Only the codes the page sends: the arrows, WASD, Space, Enter, Delete, Tab, the keypad, and
  // a controller's d-pad, A, B and Start.
  const bool known = code == int(KeyCode::Space) || code == int(KeyCode::Enter) ||
                     (code >= int(KeyCode::Tab) && code <= int(KeyCode::D)) ||
                     (code >= int(KeyCode::Keypad1) && code <= int(KeyCode::KeypadEnter)) ||
                     (code >= int(KeyCode::PadUp) && code <= int(KeyCode::PadStart));
  if (known) Director::getInstance()->queueKey(KeyCode(code), pressed);
}

void WebPage::visibility(bool visible) {
  if (mSuspended || visible == !mInBackground) return;
  mInBackground = !visible;
  if (mInBackground) {
    // The finger cannot stay down while the game is away: end the gesture where it was.
    if (mFingerDown) touch(2, mFingerX, mFingerY);
    if (mHooks.didEnterBackground) mHooks.didEnterBackground();
  } else {
    mLastMs = 0;  // the time away is not one long frame
    if (mHooks.willEnterForeground) mHooks.willEnterForeground();
  }
}

void WebPage::suspend() {
  if (mSuspended) return;
  visibility(false);
  mSuspended = true;
}

void WebPage::contextLost() {
  if (mRenderer) mRenderer->contextLost();
}

void WebPage::contextRestored() {
  if (!mRenderer) return;
  emscripten_webgl_make_context_current(gContext);
  if (!mRenderer->contextRestored()) logDebug("page: WebGL came back but the renderer cannot start");
  resized();
  // The canvas lost its picture with the context: the next frame is drawn even if nothing moved.
  Director::getInstance()->requestRedraw();
}

void WebPage::frame() {
  double now = emscripten_get_now();
  float dt = mLastMs > 0 ? float((now - mLastMs) / 1000.0) : 1.0f / 60;
  mLastMs = now;
  dt = std::clamp(dt, 0.0f, 1.0f / 15);
  Director* d = Director::getInstance();
  if (mInBackground || d->isAnimationStopped()) return;
  Renderer* renderer = mRenderer && mRenderer->isReady() ? mRenderer.get() : nullptr;
  if (mMeasuring && renderer) {
    d->setRenderer(nullptr);
    double t0 = emscripten_get_now();
    d->tick(dt);
    double t1 = emscripten_get_now();
    d->setRenderer(renderer);
    mStats.addUpdate((t1 - t0) / 1000.0);
    // As an unmeasured frame: a picture that did not change is not drawn again (the canvas keeps
    // the last one), so only drawn frames count as draws.
    if (d->needsRedraw()) {
      d->drawFrame();
      glFinish();
      double t2 = emscripten_get_now();
      mStats.addDraw((t2 - t1) / 1000.0, (t2 - t1) / 1000.0);
    }
  } else {
    d->setRenderer(renderer);
    d->tick(dt);
  }
  if (!mFirstFrameShown && mRenderer && mRenderer->getLastBatchCount() > 0) {
    mFirstFrameShown = true;
    fz_first_frame_shown();
  }
}

void WebPage::setMeasuring(bool on) {
  mMeasuring = on;
  mStats = FrameStats();
}

// A rate of 0 follows the browser's animation frames, and the last 0 lets the call return instead
// of holding its caller.
void WebPage::run() { emscripten_set_main_loop(loopBody, 0, 0); }

}  // namespace fz

// The page script's entry points.
extern "C" {
EMSCRIPTEN_KEEPALIVE void fz_page_touch(int phase, float x, float y) { fz::WebPage::getInstance()->touch(phase, x, y); }
EMSCRIPTEN_KEEPALIVE void fz_page_back(int pressed) { fz::WebPage::getInstance()->backKey(pressed != 0); }
EMSCRIPTEN_KEEPALIVE void fz_page_key(int code, int pressed) { fz::WebPage::getInstance()->key(code, pressed != 0); }
EMSCRIPTEN_KEEPALIVE void fz_page_visibility(int visible) { fz::WebPage::getInstance()->visibility(visible != 0); }
EMSCRIPTEN_KEEPALIVE void fz_page_suspend() { fz::WebPage::getInstance()->suspend(); }
EMSCRIPTEN_KEEPALIVE void fz_page_resized() { fz::WebPage::getInstance()->resized(); }
EMSCRIPTEN_KEEPALIVE void fz_page_context_lost() { fz::WebPage::getInstance()->contextLost(); }
EMSCRIPTEN_KEEPALIVE void fz_page_context_restored() { fz::WebPage::getInstance()->contextRestored(); }
EMSCRIPTEN_KEEPALIVE void fz_page_measure(int on) { fz::WebPage::getInstance()->setMeasuring(on != 0); }
EMSCRIPTEN_KEEPALIVE const char* fz_page_frame_stats() {
  static std::string text;
  text = fz::WebPage::getInstance()->getStats().summary();
  return text.c_str();
}
}
