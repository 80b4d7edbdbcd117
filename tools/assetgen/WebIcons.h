// The browser build's app icons (home screen, install prompt, tab): see WebIcons.cpp.
#pragma once
#include <string>

namespace ag {

/// Writes icon-192.png, icon-512.png, icon-maskable-512.png, apple-touch-icon.png, icon-32.png
/// and favicon.ico into dir (made if missing); false (with a message) when one cannot be written.
bool writeWebIcons(const std::string& dir);

}  // namespace ag
