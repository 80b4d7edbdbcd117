/*
 * Turns Tiled map XML into a TmxMapInfo, going top down from parseQuiet through the map's
 * attributes, its tilesets and then its layers and object groups. The helpers return false with a
 * message in a shared err string, which outer levels prefix with the tileset, template or object
 * concerned before a public entry point logs it. One Budget per map is passed down and charged by
 * layers, properties, objects and external files alike. Tilesets must be complete before the
 * objects are read, because a template's tile id is translated through them. The result is built
 * in a local map and moved to the caller at the very end, so a refused map leaves the caller's
 * data alone.
 */
#include "engine/io/TmxReader.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Inflate.h"
#include "engine/io/XmlDocument.h"

namespace fz {
namespace {
using Node = rapidxml::xml_node<>;

// rapidxml gives a name as pointer and length, and it need not end in a zero, so the lengths are
// compared first and memcmp then stays inside both strings. The type test passes over text and
// comment nodes between the elements.
bool nameIs(const Node* n, const char* name) {
  return n->type() == rapidxml::node_element && n->name_size() == std::strlen(name) &&
         std::memcmp(n->name(), name, n->name_size()) == 0;
}

// Attribute readers: absent gives the default, present but malformed is an error.
struct AttrReader {
  // Borrowed from the caller, so a reader must not outlive the string. A failed read replaces its
  // content, and callers add their context in front afterwards.
  std::string& err;
  bool intAttr(const Node* n, const char* name, int& out) {
    auto* a = n->first_attribute(name);
    if (!a) return true;
    const char* b = a->value();
    const char* e = b + a->value_size();
    int v = 0;
    auto r = std::from_chars(b, e, v);
    // from_chars skips no blanks and stops at the first character that does not fit, so the end
    // test is what refuses "12px". Parsing into v keeps the 12 out of the caller's default.
    if (b == e || r.ec != std::errc() || r.ptr != e) {
      err = std::string("bad integer in ") + name + "=\"" + std::string(b, e).substr(0, 20) + "\"";
      return false;
    }
    out = v;
    return true;
  }
  bool floatAttr(const Node* n, const char* name, float& out) {
    auto* a = n->first_attribute(name);
    if (!a) return true;
    // strtod needs a terminated string, hence the copy. An empty value is never parsed and leaves
    // end null, which is why the check below asks s.empty() before it looks at end.
    std::string s(a->value(), a->value_size());
    char* end = nullptr;
    double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
    // Beyond float's range the conversion below would be undefined, and no map needs such numbers.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) {
      err = std::string("bad number in ") + name + "=\"" + s.substr(0, 20) + "\"";
      return false;
    }
    out = float(v);
    return true;
  }
  // Tile ids need all 32 bits: 2147483649 is tile 1 with the top flip bit set, which intAttr would
  // refuse as out of range. A minus sign is refused. On failure out may already hold the leading
  // digits, so callers must give up the value.
  bool uintAttr(const Node* n, const char* name, uint32_t& out) {
    auto* a = n->first_attribute(name);
    if (!a) return true;
    const char* b = a->value();
    const char* e = b + a->value_size();
    auto r = std::from_chars(b, e, out);
    if (b == e || r.ec != std::errc() || r.ptr != e) {
      err = std::string("bad gid \"") + std::string(b, e).substr(0, 20) + "\"";
      return false;
    }
    return true;
  }
};

// Has to run before width and height are multiplied: a negative side would turn into a huge
// size_t. Once it passes, a layer has at most 1024 x 1024 = 1048576 tiles.
bool checkSide(int w, int h, const std::string& what, std::string& err) {
  if (w < 1 || h < 1 || w > kTmxMaxSide || h > kTmxMaxSide) {
    err = what + " size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1..1024";
    return false;
  }
  return true;
}

// What one map may decode in total, with everything it names: a real level needs a few kilobytes,
// and without a bound a 557 KB file of 100 compressed 1024 x 1024 layers took 1.26 GB, and 100
// objects copying a template's 15 MiB property aborted. Each part is counted before it is
// allocated, and the first part over its limit refuses the map with one message.
struct Budget {
  size_t tiles = 0, propertyBytes = 0, fileBytes = 0, objects = 0;

  bool take(size_t& used, size_t more, size_t limit, const char* what, std::string& err) {
    // Comparing with what is left avoids the overflow that used + more could have. The subtraction
    // cannot wrap, because used grows only after this test and so stays within limit. With three
    // full layers taken, 3145728 of 4194304 tiles, a fourth of 1048576 fits exactly and a further
    // 1 x 1 layer is refused.
    if (more > limit - used) {
      err = std::string("the map decodes to more than ") + std::to_string(limit) + " " + what +
            " in all (a limit against maps that exhaust memory)";
      return false;
    }
    used += more;
    return true;
  }
  bool takeTiles(size_t n, std::string& err) { return take(tiles, n, kTmxMaxTiles, "layer tiles", err); }
  bool takePropertyBytes(size_t n, std::string& err) {
    return take(propertyBytes, n, kTmxMaxPropertyBytes, "bytes of object properties", err);
  }
  bool takeFileBytes(size_t n, std::string& err) {
    return take(fileBytes, n, kTmxMaxFileBytes, "bytes of tileset and template files", err);
  }
  bool takeObject(std::string& err) { return take(objects, 1, kTmxMaxObjects, "objects", err); }
};

size_t propertyBytes(const std::map<std::string, std::string>& props) {
  size_t n = 0;
  for (const auto& [k, v] : props) n += k.size() + v.size();
  return n;
}

// Reads numbers separated by single commas, with blanks and line breaks allowed around them.
// "1,2," gives two tiles, while "1,,2" fails because no number starts at the second comma. Too
// many tiles stop the read here; too few, including empty text, return true and are left to
// readLayer's final count.
bool readCsv(const std::string& text, std::vector<uint32_t>& gids, size_t expected, std::string& err) {
  const char* p = text.data();
  const char* end = p + text.size();
  auto skipSpace = [&] { while (p < end && std::strchr(" \t\r\n", *p)) ++p; };
  skipSpace();
  while (p < end) {
    uint32_t v = 0;
    auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || r.ptr == p) {
      err = "bad CSV tile data";
      return false;
    }
    // Tested before the push, so the vector never grows beyond the space readLayer reserved for
    // it.
    if (gids.size() == expected) {
      err = "more tiles in the data than the layer holds";
      return false;
    }
    gids.push_back(v);
    p = r.ptr;
    skipSpace();
    if (p < end) {
      if (*p != ',') {
        err = "bad CSV tile data";
        return false;
      }
      ++p;
      skipSpace();
      // Tiled ends each row with a comma except the last; a trailing comma at the very end is tolerated.
    }
  }
  return true;
}

bool readLayer(const Node* n, const TmxMapInfo& map, TmxLayer& layer, Budget& budget, std::string& err) {
  AttrReader ar{err};
  layer.name = XmlDocument::attribute(n, "name");
  // A layer that states no size of its own takes the map's, so these defaults must be set before
  // the attributes are read over them.
  layer.width = map.width;
  layer.height = map.height;
  int visible = 1;
  if (!ar.intAttr(n, "width", layer.width) || !ar.intAttr(n, "height", layer.height) ||
      !ar.intAttr(n, "visible", visible) || !ar.floatAttr(n, "opacity", layer.opacity))
    return false;
  layer.visible = visible != 0;
  if (!checkSide(layer.width, layer.height, "layer \"" + layer.name + "\"", err)) return false;
  const size_t expected = size_t(layer.width) * size_t(layer.height);
  // Charged before the reserve below, so many small compressed layers cannot claim their full
  // decoded size unnoticed. The charge follows the stated size, not the amount of data actually
  // present.
  if (!budget.takeTiles(expected, err)) return false;
  const Node* data = n->first_node("data");
  if (!data) {
    err = "layer \"" + layer.name + "\" has no data";
    return false;
  }
  std::string compression = XmlDocument::attribute(data, "compression");
  if (data->first_node("chunk")) {
    err = "layer \"" + layer.name + "\": infinite maps (chunks) are not supported";
    return false;
  }
  std::string encoding = XmlDocument::attribute(data, "encoding");
  if (!compression.empty() && encoding != "base64") {
    err = "layer \"" + layer.name + "\": compressed data must be base64";
    return false;
  }
  if (!compression.empty() && compression != "zlib" && compression != "gzip") {
    err = "layer \"" + layer.name + "\": " + compression.substr(0, 20) +
          " compressed data is not supported; save the map with the CSV or zlib layer format";
    return false;
  }
  layer.gids.clear();
  layer.gids.reserve(expected);
  if (encoding == "csv") {
    if (!readCsv(XmlDocument::textOf(data), layer.gids, expected, err)) return false;
  } else if (encoding == "base64") {
    std::string bytes;
    if (!base64Decode(XmlDocument::textOf(data), bytes)) {
      err = "layer \"" + layer.name + "\": bad base64 data";
      return false;
    }
    if (!compression.empty()) {
      // The compressed bytes move to packed so that bytes can receive the output, and both
      // encodings then meet in the same size check. Each tile takes 4 bytes, so a 10 x 10 layer
      // has to come to exactly 400.
      std::string packed = std::move(bytes), why;
      bool ok = compression == "zlib" ? inflateZlib(packed, expected * 4, bytes, why)
                                      : inflateGzip(packed, expected * 4, bytes, why);
      if (!ok) {
        err = "layer \"" + layer.name + "\": " + compression + " data: " + why;
        return false;
      }
    }
    if (bytes.size() != expected * 4) {
      err = "layer \"" + layer.name + "\": " + std::to_string(bytes.size() / 4) + " tiles in the data, " +
            std::to_string(expected) + " expected";
      return false;
    }
    for (size_t i = 0; i < expected; ++i) {
      const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + i * 4);
      // Ids are stored lowest byte first and put together by shifts, so the host's byte order does
      // not matter: 01 00 00 80 becomes 0x80000001. Reading through uint8_t matters too, since a
      // signed char of 0x80 would spread its sign over the upper bits.
      layer.gids.push_back(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
  } else if (encoding.empty()) {
    for (const Node* t = data->first_node(); t; t = t->next_sibling()) {
      if (!nameIs(t, "tile")) continue;
      if (layer.gids.size() == expected) {
        err = "layer \"" + layer.name + "\": more tiles in the data than the layer holds";
        return false;
      }
      // A tile element without a gid keeps 0 and still fills its cell; leaving it out would shift
      // the tiles after it.
      uint32_t gid = 0;
      if (!ar.uintAttr(t, "gid", gid)) return false;
      layer.gids.push_back(gid);
    }
  } else {
    err = "layer \"" + layer.name + "\": unknown encoding \"" + encoding.substr(0, 20) + "\"";
    return false;
  }
  // The CSV and XML branches stop only at too many tiles, so this is where a short layer is
  // caught. After it, gids holds exactly width x height entries.
  if (layer.gids.size() != expected) {
    err = "layer \"" + layer.name + "\": " + std::to_string(layer.gids.size()) + " tiles in the data, " +
          std::to_string(expected) + " expected";
    return false;
  }
  return true;
}

// Writes over what props already holds, so an object's own property replaces the template's of the
// same name and the others remain. If a name is repeated in one list, the last value wins, though
// each occurrence is charged to the budget.
bool readProperties(const Node* n, std::map<std::string, std::string>& props, Budget& budget, std::string& err) {
  const Node* list = n->first_node("properties");
  if (!list) return true;
  for (const Node* p = list->first_node("property"); p; p = p->next_sibling("property")) {
    // Multi-line string properties keep their value as the element's text.
    auto* v = p->first_attribute("value");
    auto* name = p->first_attribute("name");
    // Measures name and value in the parsed document, so the budget can refuse them before the map
    // entry is made.
    const size_t bytes = (name ? name->value_size() : 0) + (v ? v->value_size() : XmlDocument::textOf(p).size());
    if (!budget.takePropertyBytes(bytes, err)) return false;
    props[XmlDocument::attribute(p, "name")] = v ? std::string(v->value(), v->value_size()) : XmlDocument::textOf(p);
  }
  return true;
}

// Keeps the trailing slash so that a name can be appended directly: "maps/a.tmx" gives "maps/",
// and a bare "a.tmx" gives an empty string.
std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A file named inside another one, as a path that compares equal however it was spelled.
std::string besideFile(const std::string& dir, const std::string& name) {
  std::string joined = !name.empty() && name[0] == '/' ? name : dir + name;
  // Purely textual, without touching the disk: "maps/" with "../tiles/a.tsx" becomes
  // "tiles/a.tsx". mapGid depends on this to recognise one tileset named from two directories;
  // links in the file system are not resolved.
  return std::filesystem::path(joined).lexically_normal().generic_string();
}

// The attributes an object states itself, over `obj` as it stands (a template's object or a
// blank one): what the object does not state keeps the template's value.
bool readObjectAttributes(const Node* o, TmxObject& obj, Budget& budget, std::string& err) {
  AttrReader ar{err};
  if (auto* a = o->first_attribute("name")) obj.name.assign(a->value(), a->value_size());
  if (auto* a = o->first_attribute("type")) obj.type.assign(a->value(), a->value_size());
  else if (auto* c = o->first_attribute("class")) obj.type.assign(c->value(), c->value_size());
  if (!ar.intAttr(o, "id", obj.id) || !ar.floatAttr(o, "x", obj.x) || !ar.floatAttr(o, "y", obj.y) ||
      !ar.floatAttr(o, "width", obj.width) || !ar.floatAttr(o, "height", obj.height) ||
      !ar.uintAttr(o, "gid", obj.gid))
    return false;
  return readProperties(o, obj.properties, budget, err);
}

// Runs twice for an external tileset: on the map's element, then on the root of the file. Absent
// attributes leave the fields as they are, so the second pass changes just what the file states.
// firstgid is not read here, because it belongs to the map and has to survive that second pass.
bool readTilesetBody(const Node* n, TmxTileset& ts, std::string& err) {
  AttrReader ar{err};
  if (auto* a = n->first_attribute("name")) ts.name.assign(a->value(), a->value_size());
  if (!ar.intAttr(n, "tilewidth", ts.tileWidth) || !ar.intAttr(n, "tileheight", ts.tileHeight) ||
      !ar.intAttr(n, "spacing", ts.spacing) || !ar.intAttr(n, "margin", ts.margin) ||
      !ar.intAttr(n, "tilecount", ts.tileCount) || !ar.intAttr(n, "columns", ts.columns))
    return false;
  if (const Node* img = n->first_node("image")) {
    ts.imageSource = XmlDocument::attribute(img, "source");
    if (!ar.intAttr(img, "width", ts.imageWidth) || !ar.intAttr(img, "height", ts.imageHeight)) return false;
  }
  // A tileset made of single images gives each tile its own picture.
  ts.tileImages.clear();
  for (const Node* t = n->first_node("tile"); t; t = t->next_sibling("tile")) {
    const Node* img = t->first_node("image");
    if (!img) continue;  // tiles may carry only properties or animations
    TmxTileImage ti;
    ti.source = XmlDocument::attribute(img, "source");
    if (!ar.intAttr(t, "id", ti.id) || !ar.intAttr(img, "width", ti.width) || !ar.intAttr(img, "height", ti.height))
      return false;
    // The id is kept with each picture because tiles without one are skipped above, so a position
    // in tileImages need not equal the tile's id.
    if (ti.id < 0 || ti.source.empty()) {
      err = "tileset \"" + ts.name + "\": tile image without a source or with a negative id";
      return false;
    }
    ts.tileImages.push_back(std::move(ti));
  }
  return true;
}

// An external tileset file beside the map. One that does not exist leaves the tileset without
// pictures (the drawing logs it); one that exists but cannot be read or parsed refuses the map.
bool readExternalTileset(const std::string& mapDir, TmxTileset& ts, Budget& budget, std::string& err) {
  const std::string path = besideFile(mapDir, ts.source);
  std::string text;
  XmlDocument doc;
  if (!FileUtils::readFile(path, text, XmlDocument::kMaxBytes)) {
    std::error_code ec;
    // Asked only after the read has failed, to tell an absent file from one that is there but
    // unusable. The overload with an error_code returns false instead of throwing.
    if (!std::filesystem::exists(path, ec)) {
      ts.missing = true;
      return true;
    }
    err = "tileset " + ts.source + " unreadable or over 16 MiB";
    return false;
  }
  if (!budget.takeFileBytes(text.size(), err)) return false;
  if (!doc.parse(text, err)) {
    err = "tileset " + ts.source + ": " + err;
    return false;
  }
  const Node* root = doc.getRootElement();
  if (!nameIs(root, "tileset")) {
    err = "tileset " + ts.source + ": root element is not <tileset>";
    return false;
  }
  if (!readTilesetBody(root, ts, err)) {
    err = "tileset " + ts.source + ": " + err;
    return false;
  }
  // Picture paths in a tileset file are relative to that file; make them relative to the map.
  auto besideTileset = [&](std::string& source) {
    // With the tileset at "sets/t.tsx", "img/a.png" becomes "sets/img/a.png". Empty sources stay
    // empty, so a set without a picture does not end up naming a directory.
    if (!source.empty() && source[0] != '/') source = dirOf(ts.source) + source;
  };
  besideTileset(ts.imageSource);
  for (TmxTileImage& ti : ts.tileImages) besideTileset(ti.source);
  return true;
}

// What a map reads from other files while it is parsed: its object templates. Without a map
// directory (parseTmx) objects keep only their own attributes.
struct TemplateReader {
  // When this is true, budget, mapDir and mapTilesets must be set before get() is called. The two
  // pointers are borrowed from parseQuiet's locals, which outlive this reader.
  bool readFiles = false;
  Budget* budget = nullptr;
  std::string mapDir;
  const std::vector<TmxTileset>* mapTilesets = nullptr;

  struct Template {
    TmxObject object;  // gid already in the map's ids
  };
  // A hit costs no file bytes again. The key is the name as written, so two spellings of one path
  // are read and charged separately.
  std::map<std::string, Template> cache;  // by the name the map writes

  // The template's object, read once per map; nullptr with err on a missing or malformed file.
  const Template* get(const std::string& name, std::string& err) {
    auto it = cache.find(name);
    if (it != cache.end()) return &it->second;
    const std::string path = besideFile(mapDir, name);
    std::string text;
    XmlDocument doc;
    if (!FileUtils::readFile(path, text, XmlDocument::kMaxBytes)) {
      err = "template " + name + " missing or unreadable";
      return nullptr;
    }
    if (!budget->takeFileBytes(text.size(), err)) return nullptr;
    if (!doc.parse(text, err)) {
      err = "template " + name + ": " + err;
      return nullptr;
    }
    const Node* root = doc.getRootElement();
    const Node* o = root && nameIs(root, "template") ? root->first_node("object") : nullptr;
    if (!o) {
      err = "template " + name + ": not a <template> with an <object>";
      return nullptr;
    }
    Template t;
    if (!readObjectAttributes(o, t.object, *budget, err)) {
      err = "template " + name + ": " + err;
      return nullptr;
    }
    // Where the object stands is the instance's alone.
    t.object.id = 0;
    // Cleared so that an instance that omits x or y stands at 0 and not where the template's
    // object happened to be saved.
    t.object.x = t.object.y = 0;
    if (t.object.gid != 0 && !mapGid(name, path, root->first_node("tileset"), t.object.gid, err)) return nullptr;
    // Map nodes do not move when others are added, so the returned pointer stays valid while
    // further templates are read.
    return &cache.emplace(name, std::move(t)).first->second;
  }

  // A template numbers its tile through its own tileset reference; the map holds the same tileset
  // file under its own first id.
  bool mapGid(const std::string& name, const std::string& path, const Node* tsNode, uint32_t& gid, std::string& err) {
    // The top four bits hold Tiled's flips and the rest is the tile number. Take 0x80000003 with a
    // template firstgid of 1 and a map firstGid of 101: local is 3, mapped is 101 + 2 = 103, and
    // putting the flip back gives 0x80000067.
    const uint32_t flips = gid & 0xF0000000u, local = gid & ~0xF0000000u;
    int first = 1;
    AttrReader ar{err};
    if (tsNode && !ar.intAttr(tsNode, "firstgid", first)) {
      err = "template " + name + ": " + err;
      return false;
    }
    std::string source = tsNode ? XmlDocument::attribute(tsNode, "source") : "";
    // Requiring local >= first keeps the unsigned subtraction below from wrapping.
    if (!source.empty() && first >= 1 && local >= uint32_t(first)) {
      const std::string file = besideFile(dirOf(path), source);
      for (const TmxTileset& ts : *mapTilesets) {
        if (ts.source.empty() || besideFile(mapDir, ts.source) != file || ts.firstGid < 1) continue;
        uint64_t mapped = uint64_t(ts.firstGid) + (local - uint32_t(first));
        // The sum is made in 64 bits and must stay below the flip bits, otherwise a large firstGid
        // would be read back as a flipped tile.
        if (mapped < 0x10000000u) {
          gid = uint32_t(mapped) | flips;
          return true;
        }
      }
    }
    // The board does not need the object's picture: keep the object, leave its tile out.
    logDebug("template %s: its tile is from a tileset the map does not hold; the object is kept without it",
             name.c_str());
    gid = 0;
    return true;
  }
};

bool readObjectGroup(const Node* n, TmxObjectGroup& group, TemplateReader& templates, Budget& budget,
                     std::string& err) {
  group.name = XmlDocument::attribute(n, "name");
  for (const Node* o = n->first_node("object"); o; o = o->next_sibling("object")) {
    if (!budget.takeObject(err)) return false;
    TmxObject obj;
    const std::string tpl = XmlDocument::attribute(o, "template");
    if (!tpl.empty() && templates.readFiles) {
      const TemplateReader::Template* t = templates.get(tpl, err);
      if (!t) {
        err = "object " + XmlDocument::attribute(o, "id", "?").substr(0, 20) + ": " + err;
        return false;
      }
      // Every object placed from the template holds a copy of its properties.
      if (!budget.takePropertyBytes(propertyBytes(t->object.properties), err)) return false;
      obj = t->object;
    }
    // Set after the copy from the template, which would overwrite it, and also when templates are
    // not read, so the caller still learns the name. The object's own attributes follow last, so a
    // gid it states itself replaces the mapped one.
    obj.templateFile = tpl;
    if (!readObjectAttributes(o, obj, budget, err)) return false;
    group.objects.push_back(std::move(obj));
  }
  return true;
}

// Layers and object groups, also inside Tiled's layer groups (flattened in file order).
bool readContainer(const Node* parent, TmxMapInfo& map, TemplateReader& templates, Budget& budget, std::string& err) {
  for (const Node* c = parent->first_node(); c; c = c->next_sibling()) {
    if (nameIs(c, "layer")) {
      TmxLayer layer;
      if (!readLayer(c, map, layer, budget, err)) return false;
      map.layers.push_back(std::move(layer));
    } else if (nameIs(c, "objectgroup")) {
      TmxObjectGroup group;
      if (!readObjectGroup(c, group, templates, budget, err)) return false;
      map.objectGroups.push_back(std::move(group));
    } else if (nameIs(c, "group")) {
      if (!readContainer(c, map, templates, budget, err)) return false;
    }
  }
  return true;
}

// The map's own text; with a map directory, external tilesets and templates are read from files.
bool parseQuiet(const std::string& xmlText, const std::string* mapDir, TmxMapInfo& out, std::string& err) {
  XmlDocument doc;
  if (!doc.parse(xmlText, err)) return false;
  const Node* root = doc.getRootElement();
  if (!nameIs(root, "map")) {
    err = "root element is not <map>";
    return false;
  }
  TmxMapInfo map;
  Budget budget;
  AttrReader ar{err};
  map.orientation = XmlDocument::attribute(root, "orientation", "orthogonal");
  if (!ar.intAttr(root, "width", map.width) || !ar.intAttr(root, "height", map.height) ||
      !ar.intAttr(root, "tilewidth", map.tileWidth) || !ar.intAttr(root, "tileheight", map.tileHeight))
    return false;
  if (XmlDocument::attribute(root, "infinite", "0") != "0") {
    err = "infinite maps are not supported";
    return false;
  }
  if (!checkSide(map.width, map.height, "map", err)) return false;
  if (map.tileWidth < 0 || map.tileHeight < 0) {
    err = "negative tile size";
    return false;
  }
  // All tilesets come before readContainer, wherever they stand among the map's children, since
  // mapGid searches the finished list. The list must not change while templates are being read.
  for (const Node* t = root->first_node("tileset"); t; t = t->next_sibling("tileset")) {
    TmxTileset ts;
    if (!ar.intAttr(t, "firstgid", ts.firstGid)) return false;
    ts.source = XmlDocument::attribute(t, "source");
    if (!readTilesetBody(t, ts, err)) return false;
    if (mapDir && !ts.source.empty() && !readExternalTileset(*mapDir, ts, budget, err)) return false;
    map.tilesets.push_back(std::move(ts));
  }
  TemplateReader templates;
  templates.readFiles = mapDir != nullptr;
  templates.budget = &budget;
  templates.mapDir = mapDir ? *mapDir : "";
  templates.mapTilesets = &map.tilesets;
  if (!readContainer(root, map, templates, budget, err)) return false;
  out = std::move(map);
  return true;
}
}  // namespace

// If several groups share the name, the first in file order is returned. The pointer leads into
// objectGroups and is valid only as long as that vector is neither changed nor destroyed.
const TmxObjectGroup* TmxMapInfo::getObjectGroup(const std::string& name) const {
  for (const auto& g : objectGroups) {
    if (g.name == name) return &g;
  }
  return nullptr;
}

bool parseTmx(const std::string& xmlText, TmxMapInfo& out, std::string* error) {
  std::string err;
  // The null directory is what keeps external tilesets and templates from being opened.
  if (parseQuiet(xmlText, nullptr, out, err)) return true;
  logDebug("tmx: %s", err.c_str());
  if (error) *error = err;
  return false;
}

bool loadTmxPath(const std::string& path, TmxMapInfo& out, std::string* error) {
  std::string text, err;
  // The map's own directory becomes the base for the files it names, so relative references work
  // from any working directory.
  const std::string dir = dirOf(path);
  if (!FileUtils::readFile(path, text, XmlDocument::kMaxBytes)) {
    err = "unreadable or over 16 MiB";
  } else if (parseQuiet(text, &dir, out, err)) {
    return true;
  }
  logDebug("tmx %s: %s", path.c_str(), err.c_str());
  if (error) *error = err;
  return false;
}

// Logs once on either way to fail: here when the name is not found, or in loadTmxPath when the
// file is refused. The reason goes only to the log, as no error string is passed on.
bool loadTmxFile(const std::string& name, TmxMapInfo& out) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(name);
  if (path.empty()) {
    logMissingResource(name);
    return false;
  }
  return loadTmxPath(path, out);
}

}  // namespace fz
