// Text a player must read is readable at the window's default size (477 x 848): the tutorial's
// words and the level intro's tip are drawn at 16 px or more, solid, with a contrast of at least
// 4.5:1 against what lies behind them (measured on the drawn frame, as WCAG counts contrast).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "../support/FlowRun.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"

namespace {

constexpr int kWindowW = 477, kWindowH = 848;

struct Text {
  const char* road;   // tests/flows/screens/<road>.script
  const char* owner;  // the window the label belongs to
  const char* starts; // the label's text begins so
};

void PrintTo(const Text& t, std::ostream* os) { *os << t.road; }

const Text kTexts[] = {
    {"guide", "NewGuide", "Myst"},
    {"intro", "LoadingLayer", "TIPS:"},
};

double channel(uint8_t v) {
  double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const uint8_t* p) { return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]); }

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

std::string roadInto(const char* road) {
  std::ifstream in(std::string(FZ_SOURCE_DIR) + "/tests/flows/screens/" + road + ".script");
  std::string text, line;
  while (std::getline(in, line) && line != "layout") text += line + "\n";
  return text;
}

class ReadableTextTest : public flowrun::FlowTest<::testing::TestWithParam<Text>> {
 public:
  ReadableTextTest() : FlowTest("readable") {}
};

TEST_P(ReadableTextTest, SolidSixteenPixelsAndFourAndAHalfToOne) {
  const Text& t = GetParam();
  const std::string shot = mDataDir + "/shot.png";
  flowrun::RunResult r = runText(t.road, "resize " + std::to_string(kWindowW) + " " + std::to_string(kWindowH) +
                                             "\n" + roadInto(t.road) + "layout\nscreenshot " + shot + "\nquit\n");
  ASSERT_EQ(r.exitCode, 0);
  std::vector<std::string> lines = flowrun::linesWithField(r, "layout");
  ASSERT_EQ(lines.size(), 1u);
  rapidjson::Document doc;
  doc.Parse(lines[0].c_str());
  ASSERT_FALSE(doc.HasParseError());
  const rapidjson::Value* label = nullptr;
  for (const auto& e : doc["layout"].GetArray()) {
    if (std::string(e["kind"].GetString()) != "label" || std::string(e["owner"].GetString()) != t.owner) continue;
    if (e["text"].IsString() && std::string(e["text"].GetString()).rfind(t.starts, 0) == 0) label = &e;
  }
  ASSERT_NE(label, nullptr) << t.road << ": no label \"" << t.starts << "...\" on " << t.owner;

  const double scale = double(kWindowH) / doc["screen"][3].GetDouble();
  EXPECT_GE((*label)["fontSize"].GetDouble() * scale, 16.0) << t.road << ": the text's size in the window, in pixels";

  std::string bytes;
  fz::Image img;
  ASSERT_TRUE(fz::FileUtils::readFile(shot, bytes) && fz::decodeImage(bytes, img));
  ASSERT_EQ(img.width, kWindowW);
  // The label's box in the window's pixels (design origin bottom-left; pixels top-left).
  const auto& box = (*label)["box"];
  const int x0 = std::max(0, int(box[0].GetDouble() * scale)), x1 = std::min(img.width, int((box[0].GetDouble() + box[2].GetDouble()) * scale));
  const int y1 = std::min(img.height, int(kWindowH - box[1].GetDouble() * scale));
  const int y0 = std::max(0, int(kWindowH - (box[1].GetDouble() + box[3].GetDouble()) * scale));
  std::vector<double> lum;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) lum.push_back(luminance(&img.rgba[(size_t(y) * img.width + x) * 4]));
  ASSERT_GT(lum.size(), 100u);
  // What lies behind is what most of the box shows; the text's own colour is where its strokes
  // are solid: the pixels farthest from the background, short of the few extremes.
  std::vector<double> sorted = lum;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double behind = sorted[sorted.size() / 2];
  std::vector<double> against;
  for (double l : lum) against.push_back(contrast(l, behind));
  std::sort(against.begin(), against.end());
  const double ink = against[against.size() * 98 / 100];
  EXPECT_GE(ink, 4.5) << t.road << ": the text's contrast against its background";
}

INSTANTIATE_TEST_SUITE_P(Screens, ReadableTextTest, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<Text>& info) { return std::string(info.param.road); });

}  // namespace
