/*
 * Translates between script names and key codes with two constant tables, keyboard and controller.
 * A lookup by name searches one table; the lookup by code tries both, keyboard first, and reports
 * which one matched.
 */
#include "KeyNames.h"

#include <iterator>

namespace keynames {

namespace {

using K = fz::KeyCode;

struct Entry {
  const char* name;
  K code;
};

// The first name of a code is the one a recording writes.
const Entry kKeys[] = {
    {"left", K::Left},       {"right", K::Right},     {"up", K::Up},           {"down", K::Down},
    {"space", K::Space},     {"enter", K::Enter},     {"delete", K::Delete},   {"escape", K::Back},
    {"back", K::Back},       {"tab", K::Tab},         {"w", K::W},             {"a", K::A},
    {"s", K::S},             {"d", K::D},             {"kp1", K::Keypad1},     {"kp2", K::Keypad2},
    {"kp3", K::Keypad3},     {"kp4", K::Keypad4},     {"kp5", K::Keypad5},     {"kp6", K::Keypad6},
    {"kp7", K::Keypad7},     {"kp8", K::Keypad8},     {"kp9", K::Keypad9},     {"kpenter", K::KeypadEnter},
};

// Kept apart from kKeys because names repeat: "up" is K::Up there and K::PadUp here.
const Entry kPad[] = {
    {"up", K::PadUp}, {"down", K::PadDown}, {"left", K::PadLeft}, {"right", K::PadRight},
    {"a", K::PadA},   {"b", K::PadB},       {"start", K::PadStart},
};

// The match is exact and case-sensitive; on a miss `out` keeps its old value.
template <size_t N>
bool find(const Entry (&table)[N], const std::string& name, K& out) {
  for (const Entry& e : table) {
    if (name == e.name) {
      out = e.code;
      return true;
    }
  }
  return false;
}

}  // namespace

bool keyByName(const std::string& name, fz::KeyCode& out) { return find(kKeys, name, out); }

bool padByName(const std::string& name, fz::KeyCode& out) { return find(kPad, name, out); }

// K::Back yields "escape", since that entry precedes "back" in kKeys. A code in neither table also
// sets `pad` to false, so only the empty name marks a miss.
std::string nameOf(fz::KeyCode code, bool& pad) {
  for (const Entry& e : kKeys) {
    if (e.code == code) {
      pad = false;
      return e.name;
    }
  }
  for (const Entry& e : kPad) {
    if (e.code == code) {
      pad = true;
      return e.name;
    }
  }
  pad = false;
  return "";
}

// Written by hand, so a name added to kKeys must be added here too.
const char* keyList() { return "left|right|up|down|space|enter|delete|escape|tab|back|w|a|s|d|kp1..kp9|kpenter"; }

const char* padList() { return "up|down|left|right|a|b|start"; }

}  // namespace keynames
