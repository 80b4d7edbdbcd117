#include "tools/levels/MapIds.h"

#include <array>

namespace fzlevels {

namespace {
const std::array<const char*, 5> kColourNames = {"red", "yellow", "blue", "green", "purple"};
}

int elementTypeOfMapId(int id) {
  using namespace mapid;
  if (id == kHole) return 2;
  if (id == kPassHole) return 1;
  if (id == kJam) return 3;
  if (id == kSyrup1) return 4;
  if (id == kSyrup2) return 5;
  if (id == kMonster) return 7;
  if (id >= kBearFirst && id < kBearFirst + 5) return 8 + (id - kBearFirst);
  if (id >= kSodaFirst && id < kSodaFirst + 5) return 13 + (id - kSodaFirst);
  if (id >= kJellyFirst && id < kJellyFirst + 5) return 18 + (id - kJellyFirst);
  if (id == kPeanut) return 23;
  if (id == kPackage) return 25;
  if (id >= kSugar1 && id < kSugar1 + 4) return 26 + (id - kSugar1);
  if (id == kCowhide) return 30;
  if (id == kWallRight) return 31;
  if (id == kWallRight2) return 32;
  if (id == kWallTop) return 33;
  if (id == kWallTop2) return 34;
  return 0;
}

bool isMapObjectId(int id) {
  // Soda ids map to a type but the map reader places nothing for them, so a map naming one is a
  // mistake rather than a soda on the board.
  int t = elementTypeOfMapId(id);
  return t != 0 && !(t >= 13 && t <= 17);
}

bool isShowId(int id) {
  int t = elementTypeOfMapId(id);
  return t >= 13 && t <= 22;
}

bool isTargetId(int id) {
  // Counted goal types: pieces (13..23), bears (8..12), jam 3, last syrup layer 4, monster 7,
  // package 25, last sugar layer 26, cowhide 30. Two-layer syrup (5) and thicker sugar (27..29)
  // are never reported, so goals of those ids could never be met.
  int t = elementTypeOfMapId(id);
  return (t >= 8 && t <= 23) || t == 3 || t == 4 || t == 7 || t == 25 || t == 26 || t == 30;
}

Colour colourOfMapId(int id) {
  int t = elementTypeOfMapId(id);
  if (t >= 8 && t <= 22) return static_cast<Colour>((t - 8) % 5);
  return Colour::None;
}

bool isSameColourType(int a, int b) {
  int d = a > b ? a - b : b - a;
  return d == 0 || d == 5 || d == 10;
}

int mapIdOfGoalName(const std::string& name) {
  using namespace mapid;
  for (int c = 0; c < 5; ++c) {
    std::string n = kColourNames[c];
    if (name == n) return kJellyFirst + c;
    if (name == "soda-" + n) return kSodaFirst + c;
    if (name == "bear-" + n) return kBearFirst + c;
  }
  if (name == "peanut") return kPeanut;
  if (name == "jam") return kJam;
  if (name == "syrup") return kSyrup1;
  if (name == "cake") return kSugar1;
  if (name == "package") return kPackage;
  if (name == "cowhide") return kCowhide;
  if (name == "monster") return kMonster;
  return -1;
}

std::string nameOfMapId(int id) {
  using namespace mapid;
  for (int c = 0; c < 5; ++c) {
    std::string n = kColourNames[c];
    if (id == kJellyFirst + c) return n;
    if (id == kSodaFirst + c) return "soda-" + n;
    if (id == kBearFirst + c) return "bear-" + n;
  }
  switch (id) {
    case kPeanut: return "peanut";
    case kJam: return "jam";
    case kSyrup1: return "syrup";
    case kSugar1: return "cake";
    case kPackage: return "package";
    case kCowhide: return "cowhide";
    case kMonster: return "monster";
    default: return "id " + std::to_string(id);
  }
}

}  // namespace fzlevels
