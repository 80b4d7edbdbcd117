// Building blocks of the interface pictures: word pictures, pill and round buttons, dialog panels,
// ribbons and the small icons (coins, hearts, stars, boosters) that the screens combine.
#pragma once

#include <string>

#include "Art.h"
#include "Draw.h"

namespace ag {

enum class Icon {
  None, Plus, Close, Tick, Play, Pause, Gear, Music, Sound, Back, Coin, Coins, Heart, HeartInf,
  Hearts, Star, StarEmpty, Jar, JarGrey, Donut, DonutGrey, IceCube, IceGrey, Gift, Cart, Calendar,
  Lantern, Menu, Video, ThumbUp, ThumbDown, Clock, Lock, Moves, Arrow, Slash
};

/// Named button colours.
struct Theme {
  Rgb top, bottom, outline, text, textOutline;
};
Theme theme(const char* name);  // "green", "orange", "blue", "red", "pink", "purple", "gold", "grey"

/// A word picture: glossy letters with a dark outline, filling the picture.
Recipe word(std::string text, const char* fill = "#FFE36A", const char* outline = "#B3461B");
/// A pill button with an optional icon left of its word; pressed buttons are darker and lower.
Recipe pill(std::string text, const char* themeName, bool pressed = false, Icon icon = Icon::None);
/// A round button holding an icon.
Recipe roundButton(Icon icon, const char* themeName, bool pressed = false);
/// A dialog panel: rounded frame, inner lighter face, optional stitched border.
Recipe panel(const char* face, const char* border, double radius = 36);
/// A ribbon banner (title frames).
Recipe ribbon(const char* colour);
/// An icon alone, filling the picture.
Recipe iconPic(Icon icon);
/// A number badge (a round coloured disc with the text).
Recipe badge(std::string text, const char* colour);

/// Draws an icon into the box (x, y, size, size).
void drawIcon(cairo_t* cr, Icon icon, double x, double y, double size);

}  // namespace ag
