// The harness's core commands: input in design coordinates (keys: commands_input.cpp), virtual time, screenshots, the
// application's transitions, the wall clock, the generator's seed and the end of the run.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "KeyNames.h"
#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "ScriptRunner.h"
#include "engine/base/CharConv.h"
#include "engine/base/Random48.h"
#include "engine/base/WallClock.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"

namespace {

using Args = std::vector<std::string>;

// Whole-word numbers only: "10x", "" or "nan" are errors, not 10 or 0.
// A leading '+' is allowed ("clock +2400"), but not before another sign.
const char* skipPlus(const char* b, const char* e) {
  if (b != e && *b == '+' && b + 1 != e && b[1] != '-' && b[1] != '+') ++b;
  return b;
}

bool parseNumber(const std::string& s, double& out) {
  const char* e = s.data() + s.size();
  const char* b = skipPlus(s.data(), e);
  auto r = fz::fromChars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

bool parseInteger(const std::string& s, long long& out) {
  const char* e = s.data() + s.size();
  const char* b = skipPlus(s.data(), e);
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

// The longest wait one command may ask for: a day of play is 5.2 million frames already.
constexpr double kMaxWaitSeconds = 86400;
// Design coordinates far off any screen are a typo, not a gesture.
constexpr double kMaxCoordinate = 100000;

int expectArgs(ScriptContext& ctx, const Args& a, size_t n, const char* usage) {
  return a.size() == n + 1 ? 0 : ScriptArgs::usage(ctx, usage);
}

bool parsePoint(ScriptContext& ctx, const Args& a, fz::Vec2& p) {
  double x = 0, y = 0;
  if (!parseNumber(a[1], x) || !parseNumber(a[2], y) || std::fabs(x) > kMaxCoordinate ||
      std::fabs(y) > kMaxCoordinate) {
    ctx.report(a[0] + ": X and Y must be numbers (design units)");
    return false;
  }
  p = fz::Vec2(float(x), float(y));
  return true;
}

ScriptRunner* runnerOf(ScriptContext& ctx) {
  auto* r = dynamic_cast<ScriptRunner*>(&ctx);
  if (!r) ctx.report("this command needs the program's script runner");
  return r;
}

// Each input command queues its event and runs one frame, so the next line sees its effect.
int touchCommand(ScriptContext& ctx, const Args& a, void (fz::Director::*queue)(const fz::Vec2&)) {
  if (int rc = expectArgs(ctx, a, 2, (a[0] + " X Y").c_str())) return rc;
  fz::Vec2 p;
  if (!parsePoint(ctx, a, p)) return 2;
  (fz::Director::getInstance()->*queue)(p);
  ctx.advance(1.0f / 60);
  return 0;
}

const ScriptCommandRegistrar kSeed("seed", [](ScriptContext& ctx, const Args& a) {
  if (int rc = expectArgs(ctx, a, 1, "seed N")) return rc;
  long long n = 0;
  if (!parseInteger(a[1], n)) {
    ctx.report("seed: N must be an integer");
    return 2;
  }
  fz::Random48::srand48(long(n));
  return 0;
});

const ScriptCommandRegistrar kTap("tap", [](ScriptContext& ctx, const Args& a) {
  if (int rc = expectArgs(ctx, a, 2, "tap X Y")) return rc;
  fz::Vec2 p;
  if (!parsePoint(ctx, a, p)) return 2;
  ScriptArgs::tapAt(ctx, p);
  return 0;
});

const ScriptCommandRegistrar kDown("down", [](ScriptContext& ctx, const Args& a) {
  return touchCommand(ctx, a, &fz::Director::queueTouchBegan);
});
const ScriptCommandRegistrar kMove("move", [](ScriptContext& ctx, const Args& a) {
  return touchCommand(ctx, a, &fz::Director::queueTouchMoved);
});
const ScriptCommandRegistrar kUp("up", [](ScriptContext& ctx, const Args& a) {
  return touchCommand(ctx, a, &fz::Director::queueTouchEnded);
});

const ScriptCommandRegistrar kWait("wait", [](ScriptContext& ctx, const Args& a) {
  if (int rc = expectArgs(ctx, a, 1, "wait SECONDS")) return rc;
  double s = 0;
  if (!parseNumber(a[1], s) || s < 0 || s > kMaxWaitSeconds) {
    ctx.report("wait: SECONDS must be a number from 0 to 86400");
    return 2;
  }
  ctx.advance(float(s));
  return 0;
});

// `frame SECONDS [down X Y | move X Y | up X Y | back | keydown NAME | keyup NAME | paddown BUTTON |
// padup BUTTON]...`: one frame of that length, with the listed input queued before it (a window's
// frames as a recording keeps them: uneven, and with every touch and key the frame handled).
const ScriptCommandRegistrar kFrame("frame", [](ScriptContext& ctx, const Args& a) {
  const char* kUsage =
      "frame SECONDS [down X Y | move X Y | up X Y | back | keydown NAME | keyup NAME | paddown BUTTON | "
      "padup BUTTON]...";
  double s = 0;
  if (a.size() < 2) return ScriptArgs::usage(ctx, kUsage);
  if (!parseNumber(a[1], s) || !(s > 0) || s > 1) {
    ctx.report("frame: SECONDS must be a number above 0 and at most 1");
    return 2;
  }
  struct Queued {
    int kind;  // 0 down, 1 move, 2 up, 3 back, 4 a key or button
    fz::Vec2 point;
    fz::KeyCode key = fz::KeyCode::None;
    bool pressed = false;
  };
  std::vector<Queued> input;
  for (size_t i = 2; i < a.size();) {
    if (a[i] == "back") {
      input.push_back({3, {}});
      ++i;
      continue;
    }
    const bool keyWord = a[i] == "keydown" || a[i] == "keyup";
    const bool padWord = a[i] == "paddown" || a[i] == "padup";
    if (keyWord || padWord) {
      fz::KeyCode code = fz::KeyCode::None;
      if (i + 1 >= a.size()) return ScriptArgs::usage(ctx, kUsage);
      if (keyWord ? !keynames::keyByName(a[i + 1], code) : !keynames::padByName(a[i + 1], code)) {
        ctx.report("frame: '" + a[i + 1] + "' is no " + (keyWord ? "key (" : "button (") +
                   (keyWord ? keynames::keyList() : keynames::padList()) + ")");
        return 2;
      }
      input.push_back({4, {}, code, a[i] == "keydown" || a[i] == "paddown"});
      i += 2;
      continue;
    }
    int kind = a[i] == "down" ? 0 : a[i] == "move" ? 1 : a[i] == "up" ? 2 : -1;
    if (kind < 0 || i + 2 >= a.size()) return ScriptArgs::usage(ctx, kUsage);
    Args point = {a[i], a[i + 1], a[i + 2]};
    fz::Vec2 p;
    if (!parsePoint(ctx, point, p)) return 2;
    input.push_back({kind, p});
    i += 3;
  }
  ScriptRunner* r = runnerOf(ctx);
  if (!r) return 1;
  fz::Director* d = fz::Director::getInstance();
  for (const Queued& q : input) {
    if (q.kind == 0) d->queueTouchBegan(q.point);
    else if (q.kind == 1) d->queueTouchMoved(q.point);
    else if (q.kind == 2) d->queueTouchEnded(q.point);
    else if (q.kind == 4) d->queueKey(q.key, q.pressed);
    else {
      d->queueKey(fz::KeyCode::Back, true);
      d->queueKey(fz::KeyCode::Back, false);
    }
  }
  if (r->getBackend().isAlive() && !d->isEndRequested()) r->getBackend().stepFor(float(s));
  return 0;
});

const ScriptCommandRegistrar kScreenshot("screenshot", [](ScriptContext& ctx, const Args& a) {
  if (int rc = expectArgs(ctx, a, 1, "screenshot PATH")) return rc;
  ScriptRunner* r = runnerOf(ctx);
  if (!r) return 1;
  std::string error;
  // A path that could only be written by replacing something other than a file, or by making a
  // folder, is a mistake in the script: refused before anything is drawn.
  if (!fz::FileUtils::checkRegularFileTarget(a[1], error)) {
    ctx.report("screenshot: " + error);
    return 2;
  }
  if (!r->getBackend().saveScreenshot(a[1], error)) {
    ctx.report("screenshot: " + error);
    return 1;
  }
  return 0;
});

const ScriptCommandRegistrar kBackground("background", [](ScriptContext& ctx, const Args& a) {
  if (int rc = expectArgs(ctx, a, 0, "background")) return rc;
  ScriptRunner* r = runnerOf(ctx);
  if (!r) return 1;
  r->getBackend().enterBackground();
  return 0;
});

const ScriptCommandRegistrar kForeground("foreground", [](ScriptContext& ctx, const Args& a) {
  if (int rc = expectArgs(ctx, a, 0, "foreground")) return rc;
  ScriptRunner* r = runnerOf(ctx);
  if (!r) return 1;
  r->getBackend().enterForeground();
  return 0;
});

// The largest window side a script may ask for: beyond any screen, and a screenshot of it is
// still a sane allocation.
constexpr long long kMaxWindowSide = 8192;

const ScriptCommandRegistrar kResize("resize", [](ScriptContext& ctx, const Args& a) {
  if (a.size() == 2 && (a[1] == "max" || a[1] == "restore")) {
    ScriptRunner* r = runnerOf(ctx);
    if (!r) return 1;
    std::string error;
    if (!r->getBackend().maximize(a[1] == "max", error)) {
      ctx.report("resize: " + error);
      return 1;
    }
    ctx.advance(1.0f / 60);
    return 0;
  }
  if (int rc = expectArgs(ctx, a, 2, "resize W H | resize max | resize restore")) return rc;
  long long w = 0, h = 0;
  if (!parseInteger(a[1], w) || !parseInteger(a[2], h) || w < 1 || h < 1 || w > kMaxWindowSide ||
      h > kMaxWindowSide) {
    ctx.report("resize: W and H must be whole numbers of pixels from 1 to " + std::to_string(kMaxWindowSide));
    return 2;
  }
  ScriptRunner* r = runnerOf(ctx);
  if (!r) return 1;
  std::string error;
  if (!r->getBackend().resize(int(w), int(h), error)) {
    ctx.report("resize: " + error);
    return 1;
  }
  ctx.advance(1.0f / 60);  // the next line sees the frame drawn at the new size
  return 0;
});

const ScriptCommandRegistrar kClock("clock", [](ScriptContext& ctx, const Args& a) {
  if (int rc = expectArgs(ctx, a, 1, "clock +SECONDS")) return rc;
  long long s = 0;
  // Whole seconds, signed; a century either way is plenty for any calendar test.
  if (!parseInteger(a[1], s) || s > 3155760000LL || s < -3155760000LL) {
    ctx.report("clock: SECONDS must be a whole number such as +2400 or -60");
    return 2;
  }
  fz::WallClock::advance(s);
  return 0;
});

const ScriptCommandRegistrar kQuit("quit", [](ScriptContext& ctx, const Args& a) {
  if (int rc = expectArgs(ctx, a, 0, "quit")) return rc;
  fz::Director::getInstance()->end();
  return 0;
});

}  // namespace
