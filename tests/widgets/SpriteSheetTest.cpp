// Sheet plists as packers write them: frames without a size are skipped with one line for the
// sheet, and a sheet of a format we do not read (another packer's keys, an unknown metadata
// format) says so and registers nothing, instead of loading frames of 0 x 0.
#include <string>

#include "WidgetFixture.h"
#include "engine/io/Plist.h"

using namespace fz;

namespace {
// Wraps the frame entries in the "frames" dictionary and puts the metadata beside it as a sibling
// key, so a test can combine either frame style with any metadata block.
std::string sheetText(const std::string& frames, const std::string& metadata) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
         "</dict>" + metadata + "</dict></plist>\n";
}
// The rect is written as {{x,y},{width,height}}. sourceSize stays 8 x 8 whatever the rect says, so
// a frame can have an empty rect and still a proper source size.
std::string format2Frame(const std::string& name, const std::string& rect) {
  return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
         "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
         "<key>sourceSize</key><string>{8,8}</string></dict>";
}
const char* kFormat2 =
    "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
    "<string>sheet.png</string></dict>";

// Another packer's frame: a "frame" dictionary of x, y, w, h and a "meta" block.
std::string foreignFrame(const std::string& name) {
  // Here "frame" is a dictionary and not a rect string, so the reader finds no width and height in
  // it although w and h are both 8.
  return "<key>" + name + "</key><dict><key>frame</key><dict><key>x</key><integer>0</integer><key>y</key>"
         "<integer>0</integer><key>w</key><integer>8</integer><key>h</key><integer>8</integer></dict>"
         "<key>rotated</key><false/></dict>";
}
const char* kForeignMeta =
    "<key>meta</key><dict><key>image</key><string>sheet.png</string><key>size</key><dict><key>w</key>"
    "<integer>32</integer><key>h</key><integer>32</integer></dict></dict>";

class SpriteSheetTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    writePng("sheet.png", 32, 32);
  }
  // Each comparison adds 0 or 1, giving the number of log lines that contain the text. Tests can
  // thus demand exactly one such line, not just its presence.
  size_t linesWith(const std::string& part) const {
    size_t n = 0;
    for (const auto& l : logLines) n += l.find(part) != std::string::npos;
    return n;
  }
};
}  // namespace

TEST_F(SpriteSheetTest, FramesWithoutASizeAreSkippedWithOneLine) {
  // b is 0 wide and c is 0 high: one missing side is enough to skip a frame. The usable a and d
  // stand around them, so loading must carry on after a skipped frame.
  writeText("mixed.plist", sheetText(format2Frame("a.png", "{{0,0},{8,8}}") + format2Frame("b.png", "{{8,0},{0,8}}") +
                                         format2Frame("c.png", "{{8,8},{8,0}}") + format2Frame("d.png", "{{16,0},{8,8}}"),
                                     kFormat2));
  auto* cache = SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache->addSpriteFramesWithFile("mixed.plist"));
  EXPECT_NE(cache->getSpriteFrameByName("a.png"), nullptr);
  EXPECT_NE(cache->getSpriteFrameByName("d.png"), nullptr);
  EXPECT_EQ(cache->getSpriteFrameByName("b.png"), nullptr);
  EXPECT_EQ(cache->getSpriteFrameByName("c.png"), nullptr);
  // Two frames were skipped but one line is allowed in all; it carries the count and the first
  // name in the sheet's order.
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_EQ(linesWith("sprite sheet mixed.plist: 2 frame(s) without a width and height skipped (the first: b.png)"),
            1u);
}

TEST_F(SpriteSheetTest, SheetsOfAFormatWeDoNotReadSaySoAndRegisterNothing) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  std::string foreign;
  // The 17 frames are the number quoted in the expected message.
  for (int i = 0; i < 17; ++i) foreign += foreignFrame("f" + std::to_string(i) + ".png");
  // The second row's frame is well formed and has a size, so its refusal rests on the format
  // number 7 alone.
  const std::vector<Case> cases = {
      {"another packer's keys", sheetText(foreign, kForeignMeta),
       "not a sheet format we read (none of its 17 frames has a width and height)"},
      {"unknown metadata format", sheetText(format2Frame("a.png", "{{0,0},{8,8}}"),
                                            "<key>metadata</key><dict><key>format</key><integer>7</integer></dict>"),
       "format 7 is not a sheet format we read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cache is shared and both rows use the name sheet.plist, so frames and log are emptied
    // before each load.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    logLines.clear();
    writeText("sheet.plist", c.text);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->size(), 0u);
    // A refused sheet must not count as loaded either.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("sheet.plist"));
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(linesWith(std::string("sprite sheet sheet.plist: ") + c.message), 1u);
  }
}
