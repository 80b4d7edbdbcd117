#include "engine/io/TmxReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/XmlDocument.h"

namespace fz {
namespace {
using Node = rapidxml::xml_node<>;

bool nameIs(const Node* n, const char* name) {
  return n->type() == rapidxml::node_element && n->name_size() == std::strlen(name) &&
         std::memcmp(n->name(), name, n->name_size()) == 0;
}

// Attribute readers: absent gives the default, present but malformed is an error.
struct AttrReader {
  std::string& err;
  bool intAttr(const Node* n, const char* name, int& out) {
    auto* a = n->first_attribute(name);
    if (!a) return true;
    const char* b = a->value();
    const char* e = b + a->value_size();
    int v = 0;
    auto r = std::from_chars(b, e, v);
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
    std::string s(a->value(), a->value_size());
    char* end = nullptr;
    double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) {
      err = std::string("bad number in ") + name + "=\"" + s.substr(0, 20) + "\"";
      return false;
    }
    out = float(v);
    return true;
  }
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

bool checkSide(int w, int h, const std::string& what, std::string& err) {
  if (w < 1 || h < 1 || w > kTmxMaxSide || h > kTmxMaxSide) {
    err = what + " size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1..1024";
    return false;
  }
  return true;
}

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

bool readLayer(const Node* n, const TmxMapInfo& map, TmxLayer& layer, std::string& err) {
  AttrReader ar{err};
  layer.name = XmlDocument::attribute(n, "name");
  layer.width = map.width;
  layer.height = map.height;
  int visible = 1;
  if (!ar.intAttr(n, "width", layer.width) || !ar.intAttr(n, "height", layer.height) ||
      !ar.intAttr(n, "visible", visible) || !ar.floatAttr(n, "opacity", layer.opacity))
    return false;
  layer.visible = visible != 0;
  if (!checkSide(layer.width, layer.height, "layer \"" + layer.name + "\"", err)) return false;
  const size_t expected = size_t(layer.width) * size_t(layer.height);
  const Node* data = n->first_node("data");
  if (!data) {
    err = "layer \"" + layer.name + "\" has no data";
    return false;
  }
  std::string compression = XmlDocument::attribute(data, "compression");
  if (!compression.empty()) {
    err = "layer \"" + layer.name + "\": compressed data (" + compression.substr(0, 20) + ") is not supported";
    return false;
  }
  if (data->first_node("chunk")) {
    err = "layer \"" + layer.name + "\": infinite maps (chunks) are not supported";
    return false;
  }
  std::string encoding = XmlDocument::attribute(data, "encoding");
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
    if (bytes.size() != expected * 4) {
      err = "layer \"" + layer.name + "\": " + std::to_string(bytes.size() / 4) + " tiles in the data, " +
            std::to_string(expected) + " expected";
      return false;
    }
    for (size_t i = 0; i < expected; ++i) {
      const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + i * 4);
      layer.gids.push_back(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
  } else if (encoding.empty()) {
    for (const Node* t = data->first_node(); t; t = t->next_sibling()) {
      if (!nameIs(t, "tile")) continue;
      if (layer.gids.size() == expected) {
        err = "layer \"" + layer.name + "\": more tiles in the data than the layer holds";
        return false;
      }
      uint32_t gid = 0;
      if (!ar.uintAttr(t, "gid", gid)) return false;
      layer.gids.push_back(gid);
    }
  } else {
    err = "layer \"" + layer.name + "\": unknown encoding \"" + encoding.substr(0, 20) + "\"";
    return false;
  }
  if (layer.gids.size() != expected) {
    err = "layer \"" + layer.name + "\": " + std::to_string(layer.gids.size()) + " tiles in the data, " +
          std::to_string(expected) + " expected";
    return false;
  }
  return true;
}

bool readProperties(const Node* n, std::map<std::string, std::string>& props) {
  const Node* list = n->first_node("properties");
  if (!list) return true;
  for (const Node* p = list->first_node("property"); p; p = p->next_sibling("property")) {
    // Multi-line string properties keep their value as the element's text.
    auto* v = p->first_attribute("value");
    props[XmlDocument::attribute(p, "name")] = v ? std::string(v->value(), v->value_size()) : XmlDocument::textOf(p);
  }
  return true;
}

bool readObjectGroup(const Node* n, TmxObjectGroup& group, std::string& err) {
  AttrReader ar{err};
  group.name = XmlDocument::attribute(n, "name");
  for (const Node* o = n->first_node("object"); o; o = o->next_sibling("object")) {
    TmxObject obj;
    obj.name = XmlDocument::attribute(o, "name");
    obj.type = XmlDocument::attribute(o, "type", XmlDocument::attribute(o, "class"));
    if (!ar.intAttr(o, "id", obj.id) || !ar.floatAttr(o, "x", obj.x) || !ar.floatAttr(o, "y", obj.y) ||
        !ar.floatAttr(o, "width", obj.width) || !ar.floatAttr(o, "height", obj.height) ||
        !ar.uintAttr(o, "gid", obj.gid))
      return false;
    readProperties(o, obj.properties);
    group.objects.push_back(std::move(obj));
  }
  return true;
}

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
  return true;
}

// Layers and object groups, also inside Tiled's layer groups (flattened in file order).
bool readContainer(const Node* parent, TmxMapInfo& map, std::string& err) {
  for (const Node* c = parent->first_node(); c; c = c->next_sibling()) {
    if (nameIs(c, "layer")) {
      TmxLayer layer;
      if (!readLayer(c, map, layer, err)) return false;
      map.layers.push_back(std::move(layer));
    } else if (nameIs(c, "objectgroup")) {
      TmxObjectGroup group;
      if (!readObjectGroup(c, group, err)) return false;
      map.objectGroups.push_back(std::move(group));
    } else if (nameIs(c, "group")) {
      if (!readContainer(c, map, err)) return false;
    }
  }
  return true;
}

bool parseQuiet(const std::string& xmlText, TmxMapInfo& out, std::string& err) {
  XmlDocument doc;
  if (!doc.parse(xmlText, err)) return false;
  const Node* root = doc.getRootElement();
  if (!nameIs(root, "map")) {
    err = "root element is not <map>";
    return false;
  }
  TmxMapInfo map;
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
  for (const Node* t = root->first_node("tileset"); t; t = t->next_sibling("tileset")) {
    TmxTileset ts;
    if (!ar.intAttr(t, "firstgid", ts.firstGid)) return false;
    ts.source = XmlDocument::attribute(t, "source");
    if (!readTilesetBody(t, ts, err)) return false;
    map.tilesets.push_back(std::move(ts));
  }
  if (!readContainer(root, map, err)) return false;
  out = std::move(map);
  return true;
}

std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
}  // namespace

const TmxObjectGroup* TmxMapInfo::getObjectGroup(const std::string& name) const {
  for (const auto& g : objectGroups) {
    if (g.name == name) return &g;
  }
  return nullptr;
}

bool parseTmx(const std::string& xmlText, TmxMapInfo& out, std::string* error) {
  std::string err;
  if (parseQuiet(xmlText, out, err)) return true;
  logDebug("tmx: %s", err.c_str());
  if (error) *error = err;
  return false;
}

bool loadTmxFile(const std::string& name, TmxMapInfo& out) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(name);
  if (path.empty()) {
    logMissingResource(name);
    return false;
  }
  std::string text, err;
  TmxMapInfo map;
  if (!FileUtils::readFile(path, text, XmlDocument::kMaxBytes)) {
    err = "unreadable or over 16 MiB";
  } else if (parseQuiet(text, map, err)) {
    for (auto& ts : map.tilesets) {
      if (ts.source.empty()) continue;
      std::string tsText;
      XmlDocument tsDoc;
      if (!FileUtils::readFile(dirOf(path) + ts.source, tsText, XmlDocument::kMaxBytes)) {
        err = "tileset " + ts.source + " missing or unreadable";
        break;
      }
      if (!tsDoc.parse(tsText, err)) {
        err = "tileset " + ts.source + ": " + err;
        break;
      }
      const Node* root = tsDoc.getRootElement();
      if (!nameIs(root, "tileset")) {
        err = "tileset " + ts.source + ": root element is not <tileset>";
        break;
      }
      if (!readTilesetBody(root, ts, err)) {
        err = "tileset " + ts.source + ": " + err;
        break;
      }
      // The image path in a tileset file is relative to that file; make it relative to the map.
      if (!ts.imageSource.empty() && ts.imageSource[0] != '/') ts.imageSource = dirOf(ts.source) + ts.imageSource;
    }
    if (err.empty()) {
      out = std::move(map);
      return true;
    }
  }
  logDebug("tmx %s: %s", name.c_str(), err.c_str());
  return false;
}

}  // namespace fz
