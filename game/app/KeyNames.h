// The harness's names of keys and controller buttons (`key NAME`, `pad BUTTON`, and the
// `keydown`/`keyup`/`paddown`/`padup` words of `frame` a recording writes), one table for the
// commands and the recorder.
#pragma once
#include <string>

#include "engine/core/Event.h"

namespace keynames {

/// A key's name ("left", "space", "escape" is the back key as the window reports it, "kp7"...);
/// false for a name that is none.
bool keyByName(const std::string& name, fz::KeyCode& out);
/// A controller button's name ("up", "down", "left", "right", "a", "b", "start").
bool padByName(const std::string& name, fz::KeyCode& out);
/// The name of a key or button, "" when it has none. `pad` is set for a controller's button.
std::string nameOf(fz::KeyCode code, bool& pad);
/// The key names and the button names, for usage lines.
const char* keyList();
const char* padList();

}  // namespace keynames
