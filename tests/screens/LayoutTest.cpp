// Every screen and dialog laid out as the player sees it: each road in tests/flows/screens takes
// the real program, headless, into one screen and prints its `layout`. On every window (a dialog,
// or a layer inside one) no two labels or buttons partly overlap (one wholly inside the other is
// a count on its button and fine), every label and button lies inside the window's frame, every
// label's drawn text fits the box the layout gives it, and a label standing on a button (its
// count) stays on it. On the scene's own top layer no two buttons partly overlap. Every frame,
// label and button lies in the area the window shows, also after the window is maximised,
// restored or made taller with the screen open, and when the screen was opened maximised. One
// test per screen, so ctest runs them side by side; the shots land in screenshots/screens/.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/FlowRun.h"

namespace {

struct Screen {
  const char* road;                   // tests/flows/screens/<road>.script
  std::vector<const char*> windows;   // the windows that must be on screen, bottom first
  // Close buttons whose place is given on the frame's edge (centred on its top edge or its
  // right edge, or just above its top), or whose picture stands in the frame's corner with its
  // touch area a few units past the frame: they may stand partly outside it.
  std::vector<const char*> onEdge = {};
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.road; }

// One road into each screen; the windows named are those the road must reach.
const Screen kScreens[] = {
    {"title", {}},
    {"map", {}},
    {"play", {"PlayDialog"}},
    {"intro", {"LoadingLayer"}},
    {"targets", {"TargetDialog"}},
    {"win", {"WinDialog"}},
    {"failed", {"FailedDialog"}},
    {"moves", {"MovesDialog"}, {"btn_move_close.png"}},
    {"pause", {"PauseDialog"}},
    {"shop_map", {"CoinDialog"}},
    {"shop_level", {"MovesDialog", "CoinDialog"}, {"btn_move_close.png"}},
    {"purchase", {"CoinDialog", "TestPurchaseDialog"}},
    {"lives", {"LifeDialog"}},
    {"free_coins", {"CoinDialog", "FreeCoinDialog"}},
    {"daily", {"DayLoadLayer"}, {"btn_coin_close1.png"}},
    {"package", {"PackageLayer"}, {"dayLoadCloseIcon.png"}},
    {"rate", {"RateDiolog"}, {"X.png"}},
    {"spring", {"Spring", "SpringExchange"}, {"btn_move_close.png"}},
    {"exchange", {"Spring", "SpringExchange"}, {"btn_move_close.png"}},
    {"share", {"Spring", "SpringExchange", "SpringShare"}, {"btn_move_close.png", "Spring_Close_button.png"}},
    {"guide", {"NewGuide"}, {"btn_next1.png"}},
};

struct Entry {
  std::string owner, kind, text, picture;
  float x = 0, y = 0, w = 0, h = 0;
  float textW = 0, textH = 0;
  int on = -1;
  std::string describe() const {
    std::ostringstream s;
    s << kind << " " << (text.empty() ? picture : "\"" + text + "\"") << " [" << x << "," << y << "," << w << ","
      << h << "]";
    return s.str();
  }
};

constexpr float kSlack = 1.5f;  // rounding of scaled pictures

bool inside(const Entry& a, const Entry& b) {  // a wholly inside b
  return a.x >= b.x - kSlack && a.y >= b.y - kSlack && a.x + a.w <= b.x + b.w + kSlack &&
         a.y + a.h <= b.y + b.h + kSlack;
}

bool overlap(const Entry& a, const Entry& b) {
  float ox = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float oy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return ox > kSlack && oy > kSlack;
}

// `screen`, when given, receives the design area the window shows ([x, y, width, height]).
std::vector<Entry> parseLayout(const std::string& line, Entry* screen = nullptr) {
  std::vector<Entry> out;
  rapidjson::Document doc;
  doc.Parse(line.c_str());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("layout")) return out;
  if (screen && doc.HasMember("screen") && doc["screen"].IsArray() && doc["screen"].Size() == 4) {
    const auto& box = doc["screen"].GetArray();
    screen->kind = "screen";
    screen->x = box[0].GetFloat(), screen->y = box[1].GetFloat(), screen->w = box[2].GetFloat(),
    screen->h = box[3].GetFloat();
  }
  for (const auto& v : doc["layout"].GetArray()) {
    Entry e;
    e.owner = v["owner"].GetString();
    e.kind = v["kind"].GetString();
    if (v["text"].IsString()) e.text = v["text"].GetString();
    if (v["picture"].IsString()) e.picture = v["picture"].GetString();
    const auto& box = v["box"].GetArray();
    e.x = box[0].GetFloat(), e.y = box[1].GetFloat(), e.w = box[2].GetFloat(), e.h = box[3].GetFloat();
    if (v.HasMember("textSize")) {
      e.textW = v["textSize"][0].GetFloat();
      e.textH = v["textSize"][1].GetFloat();
    }
    if (v["on"].IsInt()) e.on = v["on"].GetInt();
    out.push_back(e);
  }
  return out;
}

bool isText(const Entry& e) { return e.kind == "label" || e.kind == "button" || e.kind == "menuitem"; }

class LayoutTest : public flowrun::FlowTest<::testing::TestWithParam<Screen>> {
 public:
  LayoutTest() : FlowTest("layout") {}
};

// Every check of one printed layout; `when` names the moment in failures.
void checkLayout(const Screen& screen, const std::string& line, const std::string& when) {
  Entry shown;
  std::vector<Entry> all = parseLayout(line, &shown);
  ASSERT_FALSE(all.empty()) << when;
  ASSERT_EQ(shown.kind, "screen") << when << ": the layout gives no screen";

  std::map<std::string, std::vector<int>> byOwner;
  std::map<std::string, int> frameOf;
  for (int i = 0; i < int(all.size()); ++i) {
    byOwner[all[i].owner].push_back(i);
    if (all[i].kind == "frame") frameOf[all[i].owner] = i;
  }
  for (const char* window : screen.windows) {
    EXPECT_TRUE(frameOf.count(window)) << when << ": the road reaches no " << window << " with a frame";
  }

  for (const auto& [owner, members] : byOwner) {
    const bool isWindow = frameOf.count(owner) > 0;
    for (size_t i = 0; i < members.size(); ++i) {
      const Entry& a = all[members[i]];
      // What the player must reach or read lies in the area the window shows.
      if (a.kind == "frame" || isText(a)) {
        EXPECT_TRUE(inside(a, shown)) << when << ": " << owner << ": " << a.describe() << " is off the screen "
                                      << shown.describe();
      }
      if (!isText(a) || (!isWindow && a.kind != "button")) continue;
      bool edge = std::find_if(screen.onEdge.begin(), screen.onEdge.end(),
                               [&](const char* p) { return a.picture == p; }) != screen.onEdge.end();
      if (isWindow && !edge) {
        EXPECT_TRUE(inside(a, all[frameOf[owner]])) << when << ": " << owner << ": " << a.describe()
                                                    << " is not inside the frame " << all[frameOf[owner]].describe();
      }
      if (a.kind == "label") {
        EXPECT_LE(a.textW, a.w + kSlack) << when << ": " << owner << ": the text of " << a.describe()
                                         << " is wider than its box";
        EXPECT_LE(a.textH, a.h + kSlack) << when << ": " << owner << ": the text of " << a.describe()
                                         << " is taller than its box";
        if (a.on >= 0 && all[a.on].kind == "button") {
          EXPECT_TRUE(inside(a, all[a.on])) << when << ": " << owner << ": " << a.describe() << " runs off "
                                            << all[a.on].describe() << ", which it stands on";
        }
      }
      for (size_t j = i + 1; j < members.size(); ++j) {
        const Entry& b = all[members[j]];
        if (!isText(b) || (!isWindow && b.kind != "button")) continue;
        if (overlap(a, b) && !inside(a, b) && !inside(b, a)) {
          ADD_FAILURE() << when << ": " << owner << ": " << a.describe() << " and " << b.describe()
                        << " partly overlap";
        }
      }
    }
  }
}

TEST_P(LayoutTest, NothingOverlapsNothingIsCutOffEveryTextFits) {
  const Screen& screen = GetParam();
  flowrun::RunResult r = run(std::string("screens/") + screen.road + ".script");
  std::vector<std::string> lines = flowrun::linesWithField(r, "layout");
  ASSERT_EQ(lines.size(), 1u) << "the road prints one layout";
  checkLayout(screen, lines[0], screen.road);
  EXPECT_TRUE(shotExists(std::string("screens/") + screen.road + ".png"));
}

// A finger needs room: on a 390 px wide phone 44 CSS px (what phone platforms ask for) is 82
// design units of the 720 wide design, so no button or menu item on any screen, the level's own
// layer included, is smaller than that either way.
constexpr float kMinTouch = 82.0f;

TEST_P(LayoutTest, EveryButtonIsLargeEnoughToTouch) {
  const Screen& screen = GetParam();
  flowrun::RunResult r = run(std::string("screens/") + screen.road + ".script");
  std::vector<std::string> lines = flowrun::linesWithField(r, "layout");
  ASSERT_EQ(lines.size(), 1u) << "the road prints one layout";
  int buttons = 0;
  for (const Entry& e : parseLayout(lines[0])) {
    if (e.kind != "button" && e.kind != "menuitem") continue;
    ++buttons;
    EXPECT_TRUE(e.w >= kMinTouch - 0.05f && e.h >= kMinTouch - 0.05f)
        << screen.road << ": " << e.owner << ": " << e.describe() << " is under " << kMinTouch << " x " << kMinTouch;
  }
  EXPECT_GT(buttons, 0) << screen.road << ": the layout lists no button";
}

// A prop's price tag is lower than a finger, so its touch area reaches down onto the top of the
// prop's picture. A tap there picks the prop, as it did before the tag grew, and spends nothing;
// a tap on the tag, or on its grown edge above the picture, buys one. Level 12 with one jar and
// 200 coins; the jar's picture spans y 129 to 223 at x 350, its tag's picture y 228 to 270.
class PriceTagTest : public flowrun::FlowTest<> {
 public:
  PriceTagTest() : FlowTest("price-tag") {}
};

TEST_F(PriceTagTest, APropPickedUnderTheTagsEdgeCostsNothingAndTheTagStillBuys) {
  struct Case {
    const char* name;
    int y;
    int coins;         // after the tap
    int selectedProp;  // -1: none
  };
  const Case cases[] = {
      {"picture-under-the-edge", 215, 200, 0},
      {"tag", 249, 120, -1},
      {"edge-above-the-tag", 285, 120, -1},
  };
  for (const Case& c : cases) {
    flowrun::RunResult r = runText(c.name, "setstore prop_bottle 1\nsetstore coin_num 200\nlevel 12\nwait 0.5\ntap 350 " +
                                               std::to_string(c.y) + "\nwait 0.5\nstate\nquit\n");
    std::vector<std::string> states = flowrun::linesWithField(r, "scene");
    ASSERT_EQ(states.size(), 1u) << c.name;
    rapidjson::Document doc;
    doc.Parse(states[0].c_str());
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("coins") && doc.HasMember("selectProp")) << states[0];
    EXPECT_EQ(doc["coins"].GetInt(), c.coins) << c.name;
    EXPECT_EQ(doc["selectProp"].GetInt(), c.selectedProp) << c.name;
  }
}

// The road's script up to its `layout`: the commands that lead into the screen.
std::string roadInto(const Screen& screen) {
  std::ifstream in(std::string(FZ_SOURCE_DIR) + "/tests/flows/screens/" + screen.road + ".script");
  std::string text, line;
  while (std::getline(in, line) && line != "layout") text += line + "\n";
  return text;
}

// The window maximised (to a landscape screen) and restored, and made taller than the screens'
// shape, while the screen is open; and the screen opened while maximised, then restored. Every
// window stays whole on screen and keeps the layout it had, at once, at each size.
class ResizeLayoutTest : public flowrun::FlowTest<::testing::TestWithParam<Screen>> {
 public:
  ResizeLayoutTest() : FlowTest("resize") {}
};

TEST_P(ResizeLayoutTest, EveryWindowFollowsTheWindowSize) {
  const Screen& screen = GetParam();
  const std::string road = roadInto(screen);
  ASSERT_FALSE(road.empty());
  struct Case {
    const char* name;
    std::string script;
    std::vector<const char*> moments;  // one per printed layout
  };
  const Case cases[] = {
      {"open", "resize 477 848\n" + road +
                   "layout\nresize 1920 1080\nlayout\nresize 477 848\nlayout\nresize 477 1000\nlayout\n"
                   "resize 477 848\nlayout\nquit\n",
       {"at 477 x 848", "maximised", "restored", "taller", "restored again"}},
      {"opened", "resize 1920 1080\n" + road + "layout\nresize 477 848\nlayout\nquit\n",
       {"opened maximised", "then restored"}},
  };
  for (const Case& c : cases) {
    flowrun::RunResult r = runText(c.name, c.script);
    EXPECT_EQ(r.exitCode, 0) << c.name;
    std::vector<std::string> lines = flowrun::linesWithField(r, "layout");
    ASSERT_EQ(lines.size(), c.moments.size()) << c.name;
    for (size_t i = 0; i < lines.size(); ++i)
      checkLayout(screen, lines[i], std::string(screen.road) + ", " + c.name + ", " + c.moments[i]);
  }
}

// A level with one goal shows it centred in its goal box: the goal's picture and what stands by
// it (the "x" and count, or the check mark), taken together, share the box's middle.
struct OneGoal {
  const char* road;
  const char* box;    // the goal box's picture
  const char* title;  // the heading drawn in the same box, not part of the goal
};

void PrintTo(const OneGoal& g, std::ostream* os) { *os << g.road; }

const OneGoal kOneGoal[] = {
    {"play", "target_frame.png", "target_txt.png"},
    {"win", "target_frame.png", "win_txt.png"},
};

class OneGoalTest : public flowrun::FlowTest<::testing::TestWithParam<OneGoal>> {
 public:
  OneGoalTest() : FlowTest("layout") {}
};

TEST_P(OneGoalTest, StandsCentredInItsBox) {
  const OneGoal& g = GetParam();
  flowrun::RunResult r = run(std::string("screens/") + g.road + ".script");
  std::vector<std::string> lines = flowrun::linesWithField(r, "layout");
  ASSERT_EQ(lines.size(), 1u);
  std::vector<Entry> all = parseLayout(lines[0]);
  int box = -1;
  for (int i = 0; i < int(all.size()); ++i)
    if (all[i].picture == g.box) box = i;
  ASSERT_GE(box, 0) << g.road << ": no " << g.box;
  auto standsOnBox = [&](int i) {
    for (int hops = 0; i >= 0 && hops < 16; ++hops) {
      if (all[i].on == box) return true;
      i = all[i].on;
    }
    return false;
  };
  float left = 1e9f, right = -1e9f;
  int parts = 0;
  for (int i = 0; i < int(all.size()); ++i) {
    if (!standsOnBox(i) || all[i].picture == g.title) continue;
    left = std::min(left, all[i].x);
    right = std::max(right, all[i].x + all[i].w);
    ++parts;
  }
  ASSERT_GT(parts, 0) << g.road << ": nothing stands in the goal box";
  const Entry& b = all[box];
  EXPECT_NEAR((left + right) / 2, b.x + b.w / 2, 3.0f)
      << g.road << ": the goal spans [" << left << "," << right << "] in " << b.describe();
}

INSTANTIATE_TEST_SUITE_P(Screens, OneGoalTest, ::testing::ValuesIn(kOneGoal),
                         [](const ::testing::TestParamInfo<OneGoal>& info) { return std::string(info.param.road); });

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.road); });
INSTANTIATE_TEST_SUITE_P(Screens, ResizeLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.road); });

}  // namespace
