/*
 * Walks the map row by row and streams each cell straight into one JSON writer, reading the board
 * without changing it. A cell joins two lookups: its Grid gives the flags, covers and walls, its
 * Box the element. Either lookup may come back empty, and the cell is still written with the same
 * keys.
 */
#include "board/BoardJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "board/GameMap.h"

std::string boardToJson(const GameMap* map) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  // Without a map both sizes are 0, the loops do not run and "cells" comes out as an empty array.
  const int rows = map ? map->getMapRow() : 0;
  const int cols = map ? map->getMapCol() : 0;
  w.StartObject();
  w.Key("rows");
  w.Int(rows);
  w.Key("cols");
  w.Int(cols);
  w.Key("cells");
  w.StartArray();
  for (int r = 0; r < rows; ++r) {
    w.StartArray();
    for (int c = 0; c < cols; ++c) {
      const Grid* g = map->getGrid(r, c);
      const Box* b = map->getBox(r, c);
      w.StartObject();
      w.Key("box");
      if (b) {
        w.StartObject();
        w.Key("type");
        w.Int(b->getBoxType());
        w.Key("effect");
        w.Int(b->getBoxEffect());
        w.Key("bear");
        w.Int(b->getBearNum());
        w.EndObject();
      } else {
        w.Null();
      }
      // A cell always has its Grid once the board is built; defaults describe an ordinary cell.
      w.Key("blank");
      w.Bool(g && g->getIsBlank());
      w.Key("pass");
      w.Bool(g && g->getIsCanPass());
      w.Key("link");
      w.Bool(!g || g->getIsCanLink());
      w.Key("move");
      w.Bool(!g || g->getIsCanMove());
      w.Key("addBox");
      w.Bool(!g || g->getIsCanAddBox());
      w.Key("syrup");
      w.Int(g ? g->getSyrupLife() : 0);
      w.Key("sugar");
      w.Int(g ? g->getSugarLife() : 0);
      w.Key("jam");
      // The covers are pointers in the Grid; the && reduces each to whether one is there.
      w.Bool(g && g->getGuoJiang());
      w.Key("package");
      w.Bool(g && g->getPackage());
      w.Key("cowhide");
      w.Bool(g && g->getCowhide());
      w.Key("monster");
      w.Bool(g && g->getMonster());
      w.Key("ice");
      w.Bool(g && g->getIce());
      w.Key("walls");
      w.StartArray();
      if (g) {
        for (LineBarrier* line : g->getLineArr()) {
          w.StartObject();
          w.Key("dir");
          w.Int(line->getLineDir());
          w.Key("life");
          w.Int(line->getLife());
          w.EndObject();
        }
      }
      w.EndArray();
      w.EndObject();
    }
    w.EndArray();
  }
  w.EndArray();
  w.EndObject();
  // The returned string copies the text before the local buffer is destroyed.
  return buffer.GetString();
}
