// The tile-map node: one quad per non-empty tile of each visible layer, cut from the right tile
// of the right tileset, flips, objects exposed as parsed, and the refusals.
#include <string>
#include <vector>

#include "WidgetFixture.h"

using namespace fz;

namespace {
// 3 x 2 tiles of 32: a 64 x 32 tileset of two tiles, another 32 x 32 one-tile set from id 3.
std::string mapText(const std::string& data, const std::string& tilesetImage = "tiles.png") {
  // The data argument fills only the "ground" layer and must hold six ids for the map to load. Ids
  // 1 and 2 come from the first tileset, 3 from the second, 0 is an empty cell. The "hidden" layer
  // is full of id 1, so drawing it by mistake adds six quads. tilesetImage replaces the first
  // set's picture only, which lets a test break one set and keep the other.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.10\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"32\" "
         "tileheight=\"32\">\n"
         " <tileset firstgid=\"1\" name=\"a\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"2\" columns=\"2\">\n"
         "  <image source=\"" + tilesetImage + "\" width=\"64\" height=\"32\"/>\n"
         " </tileset>\n"
         " <tileset firstgid=\"3\" name=\"b\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" columns=\"1\">\n"
         "  <image source=\"other.png\" width=\"32\" height=\"32\"/>\n"
         " </tileset>\n"
         " <layer name=\"ground\" width=\"3\" height=\"2\">\n"
         "  <data encoding=\"csv\">\n" + data + "\n</data>\n"
         " </layer>\n"
         " <layer name=\"hidden\" width=\"3\" height=\"2\" visible=\"0\">\n"
         "  <data encoding=\"csv\">1,1,1,1,1,1</data>\n"
         " </layer>\n"
         " <objectgroup name=\"object\">\n"
         "  <object id=\"1\" name=\"100\" type=\"3\" x=\"0\" y=\"64\" width=\"32\" height=\"32\">\n"
         "   <properties><property name=\"kind\" value=\"jam\"/></properties>\n"
         "  </object>\n"
         "  <object id=\"2\" name=\"31\" x=\"32\" y=\"32\" width=\"32\" height=\"32\"/>\n"
         " </objectgroup>\n"
         "</map>\n";
}

// The pictures lie in maps/ beside the map files, since a tileset's image source is looked up
// relative to the file that names it.
class TmxMapNodeTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    writePng("maps/tiles.png", 64, 32);
    writePng("maps/other.png", 32, 32);
  }

  /// The six vertices of the quad whose bottom-left corner is at (x, y), or empty.
  static std::vector<Vertex> quadAt(const RenderQueue& q, float x, float y) {
    // Quads are found by their first vertex, the bottom-left corner; callers read vertex 5 as the
    // top-right one. The exact float comparison works because the tests place tiles at whole
    // numbers. An i + 5 bound keeps the copy inside the list, also when nothing was drawn.
    const auto& v = q.getVertices();
    for (size_t i = 0; i + 5 < v.size(); i += 6)
      if (v[i].x == x && v[i].y == y) return std::vector<Vertex>(v.begin() + long(i), v.begin() + long(i) + 6);
    return {};
  }
};
}  // namespace

TEST_F(TmxMapNodeTest, DrawsOneQuadPerTileOfTheVisibleLayers) {
  // Row 0 is the top row of the file and the top of the drawing.
  writeText("maps/m.tmx", mapText("1,0,2,\n3,1,0"));
  TmxMapNode* map = TmxMapNode::create("maps/m.tmx");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getMapSize(), Size(3, 2));
  EXPECT_EQ(map->getTileSize(), Size(32, 32));
  EXPECT_EQ(map->getContentSize(), Size(96, 64));
  scene->addChild(map);
  // The offset shifts all expected corners: x is 100 + 32 * column, y is 10 for the bottom row and
  // 10 + 32 = 42 for the top row.
  map->setPosition(100, 10);

  RenderQueue q = drawn(map);
  EXPECT_EQ(q.getVertices().size(), 4u * 6) << "six cells minus two empty ones; the hidden layer draws nothing";
  EXPECT_EQ(q.getCommands().size(), 2u) << "one batch per tileset picture";
  // Pictures are cached under their full path, so the lookup needs root in front.
  Texture* tiles = TextureCache::getInstance()->getTextureForKey(root + "/maps/tiles.png");
  Texture* other = TextureCache::getInstance()->getTextureForKey(root + "/maps/other.png");
  ASSERT_NE(tiles, nullptr);
  ASSERT_NE(other, nullptr);

  struct Cell {
    float x, y;
    Texture* texture;
    float u0;  // left texture edge of the tile
  };
  // Id 2 is the right half of the 64-wide picture, hence its left edge at 32 / 64 = 0.5. Id 3
  // starts at 0 again because it is the first tile of its own set.
  const std::vector<Cell> cells = {
      {100, 42, tiles, 0},    // (col 0, top row): id 1
      {164, 42, tiles, 0.5f}, // (col 2, top row): id 2
      {100, 10, other, 0},    // (col 0, bottom row): id 3, the second tileset
      {132, 10, tiles, 0},    // (col 1, bottom row): id 1
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    std::vector<Vertex> quad = quadAt(q, c.x, c.y);
    ASSERT_EQ(quad.size(), 6u);
    EXPECT_FLOAT_EQ(quad[5].x, c.x + 32);
    EXPECT_FLOAT_EQ(quad[5].y, c.y + 32);
    EXPECT_FLOAT_EQ(quad[0].u, c.u0);
    EXPECT_FLOAT_EQ(quad[0].v, 1) << "bottom-left corner reads the tile's bottom row";
  }
  // Column 1 of the top row holds id 0 and gets no quad.
  EXPECT_TRUE(quadAt(q, 132, 42).empty());

  ASSERT_NE(map->getLayer("ground"), nullptr);
  EXPECT_EQ(map->getLayer("ground")->getTileGIDAt(2, 0), 2u);
  // Column 5 lies outside the 3 columns and answers 0, the same as an empty cell.
  EXPECT_EQ(map->getLayer("ground")->getTileGIDAt(5, 0), 0u);
  EXPECT_EQ(map->getLayer("ground")->getQuadCount(), 4u);
  EXPECT_FALSE(map->getLayer("hidden")->isVisible());
  EXPECT_EQ(map->getLayer("nope"), nullptr);

  // Layers can be shown after loading: the 4 ground tiles plus the 6 of this layer make 10 quads.
  map->getLayer("hidden")->setVisible(true);
  EXPECT_EQ(drawn(map).getVertices().size(), 10u * 6);
}

TEST_F(TmxMapNodeTest, ExposesTheObjectGroups) {
  writeText("maps/m.tmx", mapText("1,1,1,1,1,1"));
  TmxMapNode* map = TmxMapNode::create("maps/m.tmx");
  ASSERT_NE(map, nullptr);
  const TmxObjectGroup* g = map->getObjectGroup("object");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->objects.size(), 2u);
  // Names and types stay text even when they look like numbers.
  EXPECT_EQ(g->objects[0].name, "100");
  EXPECT_EQ(g->objects[0].type, "3");
  // Objects keep the file's coordinates, with y counted downwards from the top, while tiles are
  // drawn with y upwards. Code that places nodes by objects has to convert.
  EXPECT_FLOAT_EQ(g->objects[0].y, 64);
  EXPECT_FLOAT_EQ(g->objects[0].height, 32);
  EXPECT_EQ(g->objects[0].properties.at("kind"), "jam");
  EXPECT_EQ(g->objects[1].name, "31");
  EXPECT_FLOAT_EQ(g->objects[1].x, 32);
  EXPECT_EQ(map->getObjectGroup("missing"), nullptr);
}

TEST_F(TmxMapNodeTest, FlipBitsAreMaskedAndFlipTheTile) {
  // The diagonal flip comes first, then the horizontal one. Transposed, the bottom-right corner
  // still reads (0.5, 1) and the top-left (0, 0); swapping left and right then brings (0.5, 1) to
  // the bottom-left and (0, 0) to the top-right, as the last row expects. In the other order the
  // two corners would come out exchanged.
  struct Case {
    const char* name;
    uint32_t bits;
    float blU, blV, trU, trV;  // texture corner read at the bottom-left and top-right
  };
  // Tile 1 spans u 0..0.5, v 0..1 (v down).
  const std::vector<Case> cases = {
      {"none", 0, 0, 1, 0.5f, 0},
      {"horizontal", 0x80000000u, 0.5f, 1, 0, 0},
      {"vertical", 0x40000000u, 0, 0, 0.5f, 1},
      {"both", 0xC0000000u, 0.5f, 0, 0, 1},
      {"diagonal", 0x20000000u, 0.5f, 0, 0, 1},  // a transpose swaps bottom-left and top-right
      // Tiled's quarter turn clockwise: the picture's bottom-right shows at the bottom-left.
      {"diagonal + horizontal", 0xA0000000u, 0.5f, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flip flags are the top bits of the id and are written in decimal: horizontal with tile 1
    // is 0x80000001, or 2147483649. The id therefore has to be read as unsigned 32 bits.
    writeText("maps/f.tmx", mapText(std::to_string(1u | c.bits) + ",0,0,0,0,0"));
    TextureCache::getInstance()->removeAllTextures();
    TmxMapNode* map = TmxMapNode::create("maps/f.tmx");
    ASSERT_NE(map, nullptr);
    // Callers asking for the id get it without the flags.
    EXPECT_EQ(map->getLayer("ground")->getTileGIDAt(0, 0), 1u);
    RenderQueue q = drawn(map);
    // The map stays at the origin, so its top-left cell has its bottom-left corner at (0, 32).
    std::vector<Vertex> quad = quadAt(q, 0, 32);
    ASSERT_EQ(quad.size(), 6u);
    EXPECT_FLOAT_EQ(quad[0].u, c.blU);
    EXPECT_FLOAT_EQ(quad[0].v, c.blV);
    EXPECT_FLOAT_EQ(quad[5].u, c.trU);
    EXPECT_FLOAT_EQ(quad[5].v, c.trV);
  }
}

TEST_F(TmxMapNodeTest, TilesetPictureFoundThroughTheSearchPaths) {
  writePng("element/far_tiles.png", 64, 32);
  // Relative to the map the source would be art/far_tiles.png, which does not exist, and the same
  // path below element/ does not either. Only the bare file name, tried in the search path, finds
  // the picture.
  FileUtils::getInstance()->setSearchPaths({"element"});
  writeText("maps/s.tmx", mapText("1,1,1,1,1,1", "../art/far_tiles.png"));
  TmxMapNode* map = TmxMapNode::create("maps/s.tmx");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(drawn(map).getVertices().size(), 6u * 6);
  // The first, failed lookup must stay silent when a later one succeeds.
  EXPECT_FALSE(logged("missing resource"));
}

TEST_F(TmxMapNodeTest, MissingPictureLeavesItsTilesOutButKeepsTheMap) {
  // Ids 1 and 3 alternate over six cells: the three of the set without a picture are dropped, the
  // three of the other set remain.
  writeText("maps/p.tmx", mapText("1,3,1,3,1,3", "gone.png"));
  TmxMapNode* map = TmxMapNode::create("maps/p.tmx");
  ASSERT_NE(map, nullptr) << "the board still needs the map's size and objects";
  EXPECT_TRUE(logged("missing resource: gone.png"));
  EXPECT_EQ(drawn(map).getVertices().size(), 3u * 6) << "only the tiles of the set whose picture exists";
  ASSERT_NE(map->getObjectGroup("object"), nullptr);
}

TEST_F(TmxMapNodeTest, MissingOrMalformedMapsAnswerNull) {
  struct Case {
    const char* name;
    std::string text;  // "" means: no file at all
    const char* logPart;
  };
  // The last row gives three ids for a layer of 3 x 2 = 6 cells.
  const std::vector<Case> cases = {
      {"missing", "", "missing resource: maps/x.tmx"},
      {"not xml", "<map width=", ""},
      {"wrong tile count", mapText("1,1,1"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one file name, so the previous row's file has to go before a row that wants
    // none.
    std::filesystem::remove(root + "/maps/x.tmx");
    if (!c.text.empty()) writeText("maps/x.tmx", c.text);
    logLines.clear();
    EXPECT_EQ(TmxMapNode::create("maps/x.tmx"), nullptr);
    EXPECT_EQ(logLines.size(), 1u) << "one line says why";
    // Rows without a logPart leave the wording open; they still need exactly one line.
    if (*c.logPart) {
      EXPECT_TRUE(logged(c.logPart));
    }
  }
}

TEST_F(TmxMapNodeTest, LayerOpacityAndNodeColourReachTheVertices) {
  std::string text = mapText("1,0,0,0,0,0");
  // The 20 characters replaced are the tag's start up to the closing quote of the name, so width
  // and height stay in place behind the new opacity.
  text.replace(text.find("<layer name=\"ground\""), 20, "<layer name=\"ground\" opacity=\"0.5\"");
  writeText("maps/o.tmx", text);
  TmxMapNode* map = TmxMapNode::create("maps/o.tmx");
  ASSERT_NE(map, nullptr);
  scene->addChild(map);
  map->setColor(Color3B(10, 20, 30));
  // The map's colour reaches its layers only through the cascade, so this switch is part of what
  // is tested.
  map->setCascadeColorEnabled(true);
  map->setOpacity(200);
  RenderQueue q = drawn(map);
  ASSERT_EQ(q.getVertices().size(), 6u);
  // The alpha is the node's 200 times the layer's 0.5, which gives 100.
  EXPECT_EQ(q.getVertices()[0].color, Color4B(10, 20, 30, 100));
}

// A tileset made of single images draws each tile as its whole picture at the picture's size,
// anchored at the bottom-left of its cell; a tileset file that is missing is logged as a missing
// resource and only its tiles are left out.
TEST_F(TmxMapNodeTest, SingleImageTilesetsDrawAndAMissingTilesetFileIsLogged) {
  writePng("maps/art/flower.png", 32, 32);
  writePng("maps/art/tree.png", 32, 64);
  // Tile ids inside a set count from 0 and may have gaps: with firstgid 1, tile 0 becomes id 1 and
  // tile 4 becomes id 5. The sources are relative to maps/sets/, not to the map.
  writeText("maps/sets/collection.tsx",
            "<tileset name=\"c\" tilewidth=\"32\" tileheight=\"64\" tilecount=\"2\" columns=\"0\">"
            "<tile id=\"0\"><image width=\"32\" height=\"32\" source=\"../art/flower.png\"/></tile>"
            "<tile id=\"4\"><image width=\"32\" height=\"64\" source=\"../art/tree.png\"/></tile></tileset>");
  // The last id, 2147483653, is 0x80000000 + 5: the tree with the horizontal flip. Id 3 falls in
  // the gap between tiles 0 and 4, and id 20 belongs to the set whose file does not exist.
  writeText("maps/c.tmx",
            "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"32\" tileheight=\"32\">"
            "<tileset firstgid=\"1\" source=\"sets/collection.tsx\"/>"
            "<tileset firstgid=\"20\" source=\"sets/gone.tsx\"/>"
            "<layer name=\"ground\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,0,5,20,3,2147483653</data></layer>"
            "<objectgroup name=\"object\"><object id=\"1\" name=\"11\" x=\"0\" y=\"32\"/></objectgroup></map>");
  TmxMapNode* map = TmxMapNode::create("maps/c.tmx");
  ASSERT_NE(map, nullptr) << "the board needs the map, not the tileset";
  // The absent tileset file is the only thing logged; the gap at id 3 passes without a line.
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(logged("missing resource: sets/gone.tsx"));
  ASSERT_NE(map->getObjectGroup("object"), nullptr);

  scene->addChild(map);
  RenderQueue q = drawn(map);
  EXPECT_EQ(q.getVertices().size(), 3u * 6) << "flower, tree and flipped tree; id 3 has no picture, id 20 no set";
  EXPECT_EQ(q.getCommands().size(), 2u) << "one batch per picture";
  // The key keeps the ".." as joined from the tileset's folder and the source, so a shortened path
  // would not find the picture.
  Texture* flower = TextureCache::getInstance()->getTextureForKey(root + "/maps/sets/../art/flower.png");
  Texture* tree = TextureCache::getInstance()->getTextureForKey(root + "/maps/sets/../art/tree.png");
  ASSERT_NE(flower, nullptr);
  ASSERT_NE(tree, nullptr);
  std::vector<Vertex> f = quadAt(q, 0, 32);  // top row, column 0
  ASSERT_EQ(f.size(), 6u);
  EXPECT_FLOAT_EQ(f[5].x, 32);
  EXPECT_FLOAT_EQ(f[5].y, 64);
  EXPECT_FLOAT_EQ(f[0].u, 0);
  EXPECT_FLOAT_EQ(f[0].v, 1);
  // The 64-high tree stands on the bottom of its 32-high cell at y 32 and reaches 32 + 64 = 96,
  // above the map's own top at 64.
  std::vector<Vertex> t = quadAt(q, 64, 32);  // the tree grows above its cell
  ASSERT_EQ(t.size(), 6u);
  EXPECT_FLOAT_EQ(t[5].y, 96);
  // The flipped tree is in the bottom row at column 2. Its left edge reads u 1 instead of 0.
  std::vector<Vertex> flipped = quadAt(q, 64, 0);
  ASSERT_EQ(flipped.size(), 6u);
  EXPECT_FLOAT_EQ(flipped[0].u, 1) << "horizontal flip";
}
