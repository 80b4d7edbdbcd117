// The names of the board's integer ids: element types, covers, walls, special effects and the
// eight step directions. The integer values are the ones the level maps, the level catalogue,
// the goals and stored data use, so they never change; code reads them through these names and
// the small helpers below instead of bare numbers and ranges.
#pragma once

namespace model {

// ----- element and cover types (one id space shared by maps, catalogue, goals and rules)
enum ElementType : int {
  kNothing = 0,
  kPassHole = 1,  // falling elements pass through it
  kHole = 2,
  kJam = 3,
  kSyrup1 = 4,
  kSyrup2 = 5,
  kMonster = 7,
  kBearRed = 8,  // bears 8..12, red to purple
  kBearPurple = 12,
  kSodaRed = 13,  // soda 13..17
  kSodaPurple = 17,
  kJellyRed = 18,  // jelly 18..22: the ordinary pieces
  kJellyPurple = 22,
  kPeanut = 23,
  kIce = 24,
  kPackage = 25,
  kSugar1 = 26,  // sugar with 1..4 layers: 26..29
  kSugar4 = 29,
  kCowhide = 30,
  kWallRight1 = 31,
  kWallRight2 = 32,
  kWallTop1 = 33,
  kWallTop2 = 34,
};

/// Colour families in the order red, yellow, blue, green, purple.
constexpr int kColourCount = 5;

constexpr bool isBear(int t) { return t >= kBearRed && t <= kBearPurple; }
constexpr bool isSoda(int t) { return t >= kSodaRed && t <= kSodaPurple; }
constexpr bool isJelly(int t) { return t >= kJellyRed && t <= kJellyPurple; }
/// Types that stand in a cell's element slot: bears, soda, jelly and the peanut.
constexpr bool isPiece(int t) { return t >= kBearRed && t <= kPeanut; }
/// Bears, soda and jelly: the types that carry a colour.
constexpr bool isColoured(int t) { return t >= kBearRed && t <= kJellyPurple; }
/// Colour index 0..4 of a bear, soda or jelly (the arithmetic the rules use: (t - 8) mod 5).
constexpr int colourOf(int t) { return (t - kBearRed) % kColourCount; }
constexpr int jellyOf(int colour) { return kJellyRed + colour; }
constexpr int bearOf(int colour) { return kBearRed + colour; }
/// Same colour: equal types or 5 or 10 apart. Purely arithmetic, so the peanut (23) matches red
/// soda (13) and red jelly (18), and another peanut.
constexpr bool isSameColour(int a, int b) {
  const int d = a > b ? a - b : b - a;
  return d == 0 || d == 5 || d == 10;
}
constexpr bool isSugar(int t) { return t >= kSugar1 && t <= kSugar4; }
constexpr bool isWall(int t) { return t >= kWallRight1 && t <= kWallTop2; }
/// Walls of types 33 and 34 lie on a cell's top edge, 31 and 32 on its right edge.
constexpr int wallDirOf(int t) { return t == kWallTop1 || t == kWallTop2 ? 0 : (t == kWallRight1 || t == kWallRight2 ? 2 : -1); }
constexpr int wallLifeOf(int t) { return t == kWallRight2 || t == kWallTop2 ? 2 : 1; }

/// Map id (as written in maps and the catalogue) -> element type; 0 for ids not in the table.
constexpr int elementTypeByMapId(int id) {
  switch (id) {
    case 0: return kHole;
    case 1: return kPassHole;
    case 20: return kSyrup1;
    case 21: return kSyrup2;
    case 40: return kMonster;
    case 50: return kPackage;
    case 60: return kCowhide;
    case 70: return kWallRight1;
    case 71: return kWallTop1;
    case 72: return kWallRight2;
    case 73: return kWallTop2;
    case 100: return kJam;
    case 101: return kPeanut;
    default: break;
  }
  if (id >= 6 && id <= 10) return id + 7;    // soda
  if (id >= 11 && id <= 15) return id + 7;   // jelly
  if (id >= 30 && id <= 33) return id - 4;   // sugar
  if (id >= 80 && id <= 84) return id - 72;  // bear
  return kNothing;
}

// ----- special effects an element carries (1..3) or a link combines (5..10); 4 is none
enum Effect : int {
  kEffectNone = 0,
  kEffectRow = 1,
  kEffectCol = 2,
  kEffectBomb = 3,
  kEffectRowCol = 5,
  kEffectRowBomb = 6,
  kEffectColBomb = 7,
  kEffectRowColBomb = 8,
  kEffectLinesDiagonals = 9,
  kEffectAll = 10,
};
constexpr bool effectHasRow(int e) { return e == kEffectRow || e == kEffectRowCol || e == kEffectRowBomb || e >= kEffectRowColBomb; }
constexpr bool effectHasCol(int e) { return e == kEffectCol || e == kEffectRowCol || e == kEffectColBomb || e >= kEffectRowColBomb; }
constexpr bool effectHasDiagonals(int e) { return e == kEffectLinesDiagonals || e == kEffectAll; }
/// Effects 5 and 9 also clear the square around their cell, which neither preview nor visual shows.
constexpr bool effectHasBomb(int e) { return e == kEffectBomb || e >= kEffectRowCol; }
constexpr bool isValidEffect(int e) { return e >= kEffectRow && e <= kEffectAll && e != 4; }

// ----- step directions: index into kDirOffsets, (row offset, column offset); row 0 is the bottom
enum Direction : int {
  kDirUp = 0,
  kDirUpLeft = 1,
  kDirLeft = 2,
  kDirDownLeft = 3,
  kDirDown = 4,
  kDirDownRight = 5,
  kDirRight = 6,
  kDirUpRight = 7,
};
inline constexpr int kDirOffsets[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
/// The orthogonal directions in the order up, down, left, right.
inline constexpr int kFourDirections[4] = {kDirUp, kDirDown, kDirLeft, kDirRight};
/// Wall edges a cell stores: its top edge and its right edge.
constexpr int kEdgeTop = 0;
constexpr int kEdgeRight = 2;

}  // namespace model
