// The interface pictures: buttons with their words, dialog frames, word pictures, icons,
// boosters and their animations, stars, level icons, the shop, the daily reward, the gift
// package, the rating dialog and the Spring event's panels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Art.h"
#include "Widgets.h"

namespace ag {
namespace {

// Draws `inner` and then takes the colour out of it: the locked or unaffordable look.
Recipe greyed(Recipe inner) {
  return [inner](cairo_t* cr, int w, int h) {
    cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* t = cairo_create(tmp);
    inner(t, w, h);
    cairo_destroy(t);
    cairo_surface_flush(tmp);
    unsigned char* data = cairo_image_surface_get_data(tmp);
    const int stride = cairo_image_surface_get_stride(tmp);
    for (int y = 0; y < h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
      for (int x = 0; x < w; ++x) {
        uint32_t p = row[x];
        uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        // Premultiplied stays premultiplied: a grey no brighter than alpha.
        uint32_t l = std::min(a, (r * 30 + g * 59 + b * 11) / 100 * 9 / 10 + a / 12);
        row[x] = a << 24 | l << 16 | l << 8 | l;
      }
    }
    cairo_surface_mark_dirty(tmp);
    cairo_set_source_surface(cr, tmp, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(tmp);
  };
}

// Rays turning around the centre: halos and glows behind rewards.
void rays(cairo_t* cr, int w, int h, Rgb c, double turn, int n = 12) {
  double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
  for (int i = 0; i < n; ++i) {
    double a = turn + i * 2 * M_PI / n;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a - M_PI / n * 0.5, a + M_PI / n * 0.5);
    cairo_close_path(cr);
  }
  rGradient(cr, cx, cy, r, withAlpha(c, 0.85), withAlpha(c, 0));
  cairo_fill(cr);
  rGradient(cr, cx, cy, r * 0.5, withAlpha(hex("#FFFFFF"), 0.8), withAlpha(hex("#FFFFFF"), 0));
  cairo_paint(cr);
}

// A star that grows, flashes and settles: frame f of n.
Recipe starPop(int f, int n) {
  return [f, n](cairo_t* cr, int w, int h) {
    double t = (f - 1) / double(n - 1);
    double scale = t < 0.5 ? 0.4 + 1.4 * t : 1.1 - 0.2 * (t - 0.5);
    rays(cr, w, h, hex("#FFE070"), t * 1.2, 10);
    double s = std::min(w, h) * 0.7 * scale;
    drawIcon(cr, Icon::Star, (w - s) / 2, (h - s) / 2, s);
    for (int k = 0; k < 4; ++k) {
      double a = k * M_PI / 2 + t * 2;
      double rr = std::min(w, h) * (0.2 + 0.28 * t);
      sparkle(cr, w / 2.0 + rr * std::cos(a), h / 2.0 + rr * std::sin(a), w * 0.08 * (1 - t * 0.5),
              hex("#FFFFFF"));
    }
  };
}

// A level icon on the map: a round candy button.
Recipe levelIcon(const char* colour, bool locked) {
  Theme t = theme(colour);
  return [t, locked](cairo_t* cr, int w, int h) {
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 6;
    dropShadow(cr, cx, cy + r * 0.9, r * 0.9, r * 0.25, 0.4);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillGlossy(cr, cy - r, cy + r, t.top, t.bottom, hex("#FFFFFF"), 5);
    cairo_arc(cr, cx, cy, r + 2.5, 0, 2 * M_PI);
    setColor(cr, t.outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    shine(cr, cx - r * 0.35, cy - r * 0.45, r * 0.38, r * 0.18, 0.6);
    // A small padlock at the lower right: the level's number stays readable in the middle.
    if (locked) drawIcon(cr, Icon::Lock, cx + r * 0.2, cy + r * 0.12, r * 0.78);
  };
}

// A speech balloon with a little tail at its lower left.
Recipe balloon(const char* fill, const char* border) {
  Rgb f = hex(fill), b = hex(border);
  return [f, b](cairo_t* cr, int w, int h) {
    roundRect(cr, 4, 4, w - 8, h - 22, 26);
    cairo_move_to(cr, 40, h - 20);
    cairo_line_to(cr, 30, h - 3);
    cairo_line_to(cr, 66, h - 20);
    fillGlossy(cr, 0, h, lighter(f, 0.3), f, b, 3.5);
    roundRect(cr, 20, 10, w - 40, 10, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
  };
}

// A gift box of the Spring exchange in one of five colours, lid lifted by `open`.
void springBox(cairo_t* cr, int w, int h, int colour, double open) {
  static const char* themes[5] = {"red", "orange", "pink", "purple", "gold"};
  Theme t = theme(themes[colour % 5]);
  double s = std::min(w, h);
  double x = (w - s * 0.7) / 2, y = h * 0.42;
  dropShadow(cr, w / 2.0, h * 0.93, s * 0.36, s * 0.06, 0.35);
  roundRect(cr, x, y, s * 0.7, h * 0.52, 8);
  fillGlossy(cr, y, h * 0.9, t.top, t.bottom, t.outline, 3);
  cairo_rectangle(cr, w / 2.0 - s * 0.07, y, s * 0.14, h * 0.52);
  setColor(cr, hex("#FFE36A"));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, y);
  cairo_rotate(cr, -open * 0.5);
  cairo_translate(cr, -w / 2.0, -y - open * s * 0.12);
  roundRect(cr, x - s * 0.05, y - s * 0.14, s * 0.8, s * 0.17, 7);
  fillGlossy(cr, y - s * 0.14, y + s * 0.03, lighter(t.top, 0.2), t.bottom, t.outline, 3);
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, w / 2.0, y - s * 0.14);
    cairo_curve_to(cr, w / 2.0 + k * s * 0.08, y - s * 0.36, w / 2.0 + k * s * 0.26, y - s * 0.3,
                   w / 2.0 + k * s * 0.16, y - s * 0.14);
    cairo_close_path(cr);
    fillGlossy(cr, y - s * 0.36, y, hex("#FFF0A0"), hex("#FFC21E"), hex("#B07A00"), 2);
  }
  cairo_restore(cr);
  if (open > 0) {
    rays(cr, w, h, hex("#FFF0A0"), open, 10);
    drawIcon(cr, Icon::Coins, w / 2.0 - s * 0.2, h * 0.2 - open * 10, s * 0.4);
  }
}

// A ribbon drawn into the top `band` of its picture, the rest left clear: the level banner
// carries its word and number in that band, and the stars below it stay off the ribbon.
Recipe ribbonTop(const char* colour, double band) {
  Recipe inner = ribbon(colour);
  return [inner, band](cairo_t* cr, int w, int h) {
    int bh = int(h * band);
    cairo_save(cr);
    cairo_scale(cr, 1, double(bh) / h);
    inner(cr, w, h);
    cairo_restore(cr);
  };
}

// A word right-aligned in its picture: the dialog banner's word ends close to the level number
// that stands after it.
Recipe wordRight(std::string words, const char* fill, const char* outline, double textWidth) {
  Recipe inner = word(std::move(words), fill, outline);
  return [inner, textWidth](cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w - textWidth, 0);
    inner(cr, int(textWidth), h);
    cairo_restore(cr);
  };
}

// A small pot of jam: the currency of the Spring exchange, on its price plates.
void jamPot(cairo_t* cr, double x, double y, double s) {
  roundRect(cr, x + s * 0.14, y + s * 0.3, s * 0.72, s * 0.64, s * 0.16);
  fillGlossy(cr, y + s * 0.3, y + s * 0.94, hex("#FF7A8A"), hex("#D6243E"), hex("#7A1020"), std::max(1.0, s * 0.05));
  roundRect(cr, x + s * 0.08, y + s * 0.12, s * 0.84, s * 0.22, s * 0.08);
  fillGlossy(cr, y + s * 0.12, y + s * 0.34, hex("#FFF3C0"), hex("#E8B84A"), hex("#8A5A10"), std::max(1.0, s * 0.05));
  shine(cr, x + s * 0.34, y + s * 0.5, s * 0.1, s * 0.16, 0.7);
}

}  // namespace

void addUi(std::vector<Art>& out) {
  auto add = [&](const std::string& name, const std::string& place, int w, int h, Recipe r,
                 const std::string& also = "") { out.push_back({name, place, w, h, std::move(r), also}); };

  // ---- buttons ----
  const std::string btn = "btn";
  add("btn_add.png", btn, 44, 44, roundButton(Icon::Plus, "green"));
  for (int p = 0; p < 2; ++p) {
    std::string k = std::to_string(p + 1);
    add("btn_again" + k + ".png", btn, 164, 80, pill("Again", "orange", p));
    add("btn_back" + k + ".png", btn, 110, 110, roundButton(Icon::Back, "orange", p));
    add("btn_coin_close" + k + ".png", btn, 72, 72, roundButton(Icon::Close, "red", p));
    add("btn_menu" + k + ".png", btn, 164, 80, pill("Menu", "blue", p));
    add("btn_next" + k + ".png", btn, 164, 80, pill("Next", "green", p));
  }
  add("btn_game_play.png", btn, 280, 104, pill("Play", "green"));
  add("btn_move_5.png", btn, 330, 110, [](cairo_t* cr, int w, int h) {
    pill("", "green")(cr, w, h);
    // The words end before the coin: the price reads as its own part of the button.
    text(cr, "+5 Moves", w * 0.34, (h - 12) / 2.0 + 3, 38, hex("#FFFFFF"), hex("#1F6A1C"), 3, w * 0.5);
    drawIcon(cr, Icon::Coin, w - 118, (h - 12) / 2.0 - 16, 32);
    text(cr, "50", w - 54, (h - 12) / 2.0 + 3, 32, hex("#FFF3A0"), hex("#1F6A1C"), 3);
  });
  add("btn_move_5wk.png", btn, 330, 110, [](cairo_t* cr, int w, int h) {
    pill("", "orange")(cr, w, h);
    text(cr, "+5 Moves", w * 0.36, (h - 12) / 2.0 + 3, 40, hex("#FFFFFF"), hex("#9A440A"), 3, w * 0.58);
    cairo_arc(cr, w * 0.5 + 70, h * 0.5, 22, 0, 2 * M_PI);
    fillGlossy(cr, h * 0.5 - 22, h * 0.5 + 22, hex("#FF8A80"), hex("#EE3B3B"), hex("#FFFFFF"), 3);
  });
  add("btn_move_close.png", btn, 72, 72, roundButton(Icon::Close, "red"));
  // Smaller than the gear: folded, they hide wholly behind it.
  add("btn_music.png", btn, 84, 84, roundButton(Icon::Music, "purple"));
  add("btn_sound.png", btn, 84, 84, roundButton(Icon::Sound, "purple"));
  // The gear sits in the middle of a 154 x 136 picture: the folded music and sound buttons rest at
  // its centre (77, 68), wholly behind it.
  add("btn_setting.png", btn, 154, 136, [](cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, (w - 104) / 2.0, (h - 104) / 2.0);
    roundButton(Icon::Gear, "purple")(cr, 104, 104);
    cairo_restore(cr);
  });
  // The comfort switches: the sound switches' round button with a short word.
  const char* comfortWords[6][2] = {{"btn_calm.png", "Calm"}, {"btn_quick.png", "Quick"}, {"btn_hint.png", "Hints"},
                                    {"btn_tap.png", "Tap"},   {"btn_scan.png", "Scan"},   {"btn_saver.png", "Saver"}};
  for (const auto& word : comfortWords) {
    std::string label = word[1];
    add(word[0], btn, 84, 84, [label](cairo_t* cr, int w, int h) {
      roundButton(Icon::None, "purple")(cr, w, h);
      text(cr, label, w / 2.0, h / 2.0, 24, hex("#FFFFFF"), hex("#4A1F7A"), 3, w * 0.78);
    });
  }
  // The title's way to the daily puzzle, the gear's size on the other side.
  add("btn_daily.png", btn, 110, 110, [](cairo_t* cr, int w, int h) {
    roundButton(Icon::None, "orange")(cr, w, h);
    text(cr, "Daily", w / 2.0, h / 2.0, 28, hex("#FFFFFF"), hex("#9A440A"), 3, w * 0.8);
  });
  add("btn_pause.png", btn, 84, 84, roundButton(Icon::Pause, "orange"));
  add("btn_play.png", btn, 320, 126, pill("Play", "green", false, Icon::Play));
  add("main_off.png", btn, 52, 52, iconPic(Icon::Slash));
  const char* pauseWords[3][2] = {{"menu", "Menu"}, {"restart", "Restart"}, {"resume", "Resume"}};
  const char* pauseThemes[3] = {"blue", "orange", "green"};
  for (int i = 0; i < 3; ++i) {
    add(std::string(pauseWords[i][0]) + ".png", btn, 320, 96, pill(pauseWords[i][1], pauseThemes[i]));
    add(std::string(pauseWords[i][0]) + "2.png", btn, 320, 96, pill(pauseWords[i][1], pauseThemes[i], true));
  }
  add("ok.png", btn, 46, 46, roundButton(Icon::Tick, "green"));
  add("ok2.png", btn, 46, 46, roundButton(Icon::Tick, "green", true));
  add("X.png", btn, 84, 84, roundButton(Icon::Close, "red"));
  add("X2.png", btn, 84, 84, roundButton(Icon::Close, "red", true));
  add("Good.png", btn, 240, 240, roundButton(Icon::ThumbUp, "green"));
  add("Good2.png", btn, 240, 240, roundButton(Icon::ThumbUp, "green", true));
  add("Bad.png", btn, 240, 240, roundButton(Icon::ThumbDown, "grey"));
  add("Bad2.png", btn, 240, 240, roundButton(Icon::ThumbDown, "grey", true));
  add("V.png", btn, 170, 170, roundButton(Icon::Video, "orange"));
  add("V2.png", btn, 170, 170, roundButton(Icon::Video, "orange", true));
  add("coin_btn.png", btn, 176, 72, pill("", "green"));
  add("freeget.png", btn, 220, 86, pill("Get", "green"));
  add("lives_btn_50.png", btn, 190, 82, pill("50", "green", false, Icon::Coin));
  add("lives_btn_200.png", btn, 190, 82, pill("200", "green", false, Icon::Coin));
  add("wkShopGoldbtn.png", btn, 210, 80, pill("", "orange"));
  add("dayLoadReceiveIcon.png", btn, 270, 92, pill("Receive", "green"));
  add("dayLoadReceiveIcon2.png", btn, 270, 92, pill("Receive", "green", true));
  add("dayLoadCloseIcon.png", btn, 220, 84, pill("Close", "blue"));
  add("dayLoadCloseIcon2.png", btn, 220, 84, pill("Close", "blue", true));

  // ---- map buttons and badges ----
  const std::string map = "map";
  add("MoonkeepIcon.png", map, 96, 96, roundButton(Icon::Menu, "purple"));
  add("MoonkeepIconBG.png", map, 420, 140, panel("#FFF3FB", "#C77DDB", 60));
  add("spring_icon.png", map, 116, 116, roundButton(Icon::Lantern, "red"));
  add("shop_tubiao.png", map, 96, 96, roundButton(Icon::Cart, "orange"));
  add("dayLoadIcon.png", map, 116, 116, roundButton(Icon::Calendar, "blue"));
  add("Package_Icon.png", map, 116, 116, roundButton(Icon::Gift, "pink"));
  add("RedPoint.png", map, 22, 22, badge("", "red"));
  add("eff_freecoins.png", map, 190, 190, [](cairo_t* cr, int w, int h) { rays(cr, w, h, hex("#FFE36A"), 0, 14); });
  add("level_coin_frametop.png", map, 720, 110, [](cairo_t* cr, int w, int h) {
    roundRect(cr, -30, -40, w + 60, h + 30, 40);
    fillGlossy(cr, 0, h, hex("#B98AF0E0"), hex("#7E4CC8E0"), hex("#4E2290"), 3);
  });
  add("level_coin_frame.png", map, 250, 72, [](cairo_t* cr, int w, int h) {
    roundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2.0);
    fillGlossy(cr, 0, h, hex("#5A3A8AD0"), hex("#3A2066D0"), hex("#FFFFFF"), 3);
  });
  add("level_coin_frame2.png", "res", 230, 66, [](cairo_t* cr, int w, int h) {
    roundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2.0);
    fillGlossy(cr, 0, h, hex("#5A3A8AD0"), hex("#3A2066D0"), hex("#FFFFFF"), 3);
  });
  add("level_coin_icon.png", map, 58, 58, iconPic(Icon::Coin));
  add("level_coin_iconZ.png", "spring", 58, 58, iconPic(Icon::Coin));
  add("level_lives.png", map, 64, 60, iconPic(Icon::Heart));
  add("unlimited_lives_icon.png", map, 64, 60, iconPic(Icon::HeartInf));
  add("full_icon.png", map, 84, 38, word("Full", "#FFFFFF", "#2E8F22"));
  add("levelDefaultHead.png", map, 70, 70, [](cairo_t* cr, int w, int h) {
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 2, 0, 2 * M_PI);
    fillGlossy(cr, 0, h, hex("#FFFFFF"), hex("#F2E6FA"), hex("#A35BEA"), 3);
    drawBear(cr, 0, w / 2.0, h / 2.0 + 2, 0.72);
  });
  // Level icons and stars are sheet frames; the marker may be asked for either way.
  const std::string wk = "sheet:newWK";
  add("can_select.png", wk, 104, 104, levelIcon("pink", false));
  add("can_select2.png", wk, 104, 104, levelIcon("orange", false));
  add("no_select.png", wk, 104, 104, levelIcon("grey", true));
  add("levels_star1.png", wk, 36, 36, iconPic(Icon::StarEmpty));
  add("levels_star2.png", wk, 36, 36, iconPic(Icon::Star));
  add("win_star.png", wk, 96, 96, iconPic(Icon::Star));
  add("win_star2.png", wk, 96, 96, iconPic(Icon::StarEmpty));
  add("level_tipsWK.png", wk, 92, 112, [](cairo_t* cr, int w, int h) {
    // A map pin that holds the player's head.
    cairo_move_to(cr, w / 2.0, h - 3);
    cairo_curve_to(cr, w * 0.2, h * 0.66, 3, h * 0.5, 3, w / 2.0 - 2);
    cairo_arc(cr, w / 2.0, w / 2.0 - 2, w / 2.0 - 3, M_PI, 2 * M_PI);
    cairo_curve_to(cr, w - 3, h * 0.5, w * 0.8, h * 0.66, w / 2.0, h - 3);
    cairo_close_path(cr);
    fillGlossy(cr, 0, h, hex("#FF8A9E"), hex("#EE2F55"), hex("#9A1232"), 3);
    cairo_arc(cr, w / 2.0, w / 2.0 - 2, w / 2.0 - 12, 0, 2 * M_PI);
    setColor(cr, hex("#FFFFFF"));
    cairo_fill(cr);
  }, "map");
  for (int f = 1; f <= 6; ++f)
    add("level_tip_" + std::to_string(f) + ".png", map, 170, 96, [f](cairo_t* cr, int w, int h) {
      // The level opening: a glow ring spreading on the ground with sparkles rising.
      double t = (f - 1) / 5.0;
      cairo_save(cr);
      cairo_translate(cr, w / 2.0, h * 0.7);
      cairo_scale(cr, 1, 0.35);
      cairo_arc(cr, 0, 0, 30 + 50 * t, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_source_rgba(cr, 1, 0.9, 0.4, 1 - t * 0.8);
      cairo_set_line_width(cr, 8 * (1 - t) + 2);
      cairo_stroke(cr);
      for (int k = 0; k < 5; ++k) {
        double x = w * (0.2 + 0.15 * k), y = h * 0.7 - t * 50 - (k % 2) * 12;
        sparkle(cr, x, y, 8 * (1 - t * 0.5), hex("#FFFFFF"));
      }
    });
  add("loading_dot.png", "other", 14, 14, badge("", "orange"));
  add("main_dot.png", "other", 14, 14, badge("", "pink"));

  // ---- game scene ----
  const std::string res = "res";
  add("Spring_Game_BG_Top.png", res, 720, 250, [](cairo_t* cr, int w, int h) {
    roundRect(cr, -40, -60, w + 80, h + 40, 60);
    fillGlossy(cr, 0, h, hex("#C7A2F5"), hex("#8A55D8"), hex("#FFFFFF"), 5);
    for (int i = 0; i < 12; ++i) sparkle(cr, 40 + i * 58, 30 + (i % 3) * 12, 5, hex("#FFFFFF90"));
  });
  // The moves box and its star bar share one centre and one groove: the bar is cut out of
  // star_progress.png by a radial timer turning about that picture's centre, so the ring in both
  // pictures is centred in its picture, and the bar fills exactly the groove between the box's
  // outline and its inner disc. A short bar then reads as the groove starting to fill.
  add("game_movebg.png", res, 210, 206, [](cairo_t* cr, int w, int h) {
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 6, 0, 2 * M_PI);
    fillGlossy(cr, 0, h, hex("#FFFFFF"), hex("#F2E8FF"), hex("#6A2BB0"), 5);
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 26, 0, 2 * M_PI);
    setColor(cr, hex("#E2D2F8"));
    cairo_fill(cr);
  });
  add("star_progress.png", res, 200, 200, [](cairo_t* cr, int w, int h) {
    // The groove of game_movebg.png runs from radius 79 (its inner disc) to 96.5 (its outline).
    const double cx = w / 2.0, cy = h / 2.0, inner = 81, outer = 95.5;
    // A filled ring rather than a stroked circle: no seam where a stroke would start and end,
    // and the same colours all the way round, so no part of the bar looks unlike the rest.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, inner, 2 * M_PI, 0);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 0.96, 0.62, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 1.0, 0.86, 0.36);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 1.0, 0.78, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.90, 0.50, 0.08);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  });
  add("game_moves_txt.png", "Chinese", 120, 36, word("Moves", "#FFFFFF", "#6A2BB0"));
  add("game_star1.png", res, 46, 46, iconPic(Icon::Star));
  add("game_star2.png", res, 46, 46, iconPic(Icon::StarEmpty));
  for (int f = 1; f <= 8; ++f) add("game_star_" + std::to_string(f) + ".png", res, 70, 70, starPop(f, 8));
  add("move_mark.png", res, 42, 42, [](cairo_t* cr, int w, int h) {
    rGradient(cr, w / 2.0, h / 2.0, w / 2.0, hex("#FFFFFF"), hex("#FFD24A00"));
    cairo_paint(cr);
    starPath(cr, w / 2.0, h / 2.0, w * 0.32, w * 0.15);
    setColor(cr, hex("#FFFFFF"));
    cairo_fill(cr);
    (void)h;
  });
  for (int f = 1; f <= 5; ++f)
    add("Move_tan_" + std::to_string(f) + ".png", res, 96, 96, [f](cairo_t* cr, int w, int h) {
      double t = (f - 1) / 4.0;
      rays(cr, w, h, hex("#FFE36A"), t, 8);
      drawBurst(cr, w / 2.0, h / 2.0, hex("#FFF6C0"), t, w / 2.0, 10, 60);
    });
  add("finger.png", res, 96, 118, [](cairo_t* cr, int, int) {
    // A white glove pointing to the upper left (anchored at its top-left corner).
    cairo_save(cr);
    cairo_translate(cr, 14, 10);
    cairo_rotate(cr, -0.5);
    roundRect(cr, -6, 0, 20, 60, 10);
    roundRect(cr, -10, 44, 56, 52, 20);
    cairo_restore(cr);
    fillGlossy(cr, 0, 118, hex("#FFFFFF"), hex("#E8E4F0"), hex("#3A2A4A"), 3);
  });
  // Wide enough that the 450-wide words, centred, clear the portrait standing on its left edge.
  add("GuideWordBG.png", res, 600, 210, balloon("#FFFDF4", "#E89A3C"));
  add("newGuide_yingdao_kuang.png", res, 150, 150, [](cairo_t* cr, int w, int h) {
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 4, 0, 2 * M_PI);
    fillGlossy(cr, 0, h, hex("#FFF6E0"), hex("#FFD9A0"), hex("#E89A3C"), 5);
  });
  add("yingdao_kuang1.png", res, 124, 124, [](cairo_t* cr, int w, int h) { drawBear(cr, 2, w / 2.0, h / 2.0, 1.45); });
  add("yingdao_kuang2.png", res, 124, 124, [](cairo_t* cr, int w, int h) { drawJelly(cr, 0, false, w / 2.0, h / 2.0, 1.45); });
  add("yingdao_kuang4.png", res, 124, 124, [](cairo_t* cr, int w, int h) {
    drawChocolate(cr, w / 2.0 - 16, 32, h - 10);
    eyes(cr, w / 2.0, h * 0.4, 14, 4);
  });
  add("yingdao_kuang5.png", res, 124, 124, [](cairo_t* cr, int w, int h) { drawJelly(cr, 1, false, w / 2.0, h / 2.0, 1.45); });
  add("small_frame.png", res, 88, 88, panel("#FFFFFF", "#C8A8F0", 22));
  add("no_move.png", "Chinese", 560, 150, [](cairo_t* cr, int w, int h) {
    ribbon("pink")(cr, w, h);
    text(cr, "No more links!", w / 2.0, h * 0.42, 46, hex("#FFFFFF"), hex("#9A2058"), 4, w - 150);
  });
  add("Prop_mengbankang.png", "prop", 720, 1280, [](cairo_t* cr, int, int) {
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.1, 0.6);
    cairo_paint(cr);
  });

  // ---- boosters ----
  const std::string prop = "prop";
  add("prop_bottle.png", prop, 104, 104, iconPic(Icon::Jar));
  add("prop_bottle2.png", prop, 104, 104, greyed(iconPic(Icon::Jar)));
  add("prop_donut.png", prop, 104, 104, iconPic(Icon::Donut));
  add("prop_donut2.png", prop, 104, 104, greyed(iconPic(Icon::Donut)));
  add("prop_ice.png", prop, 104, 104, iconPic(Icon::IceCube));
  add("prop_ice2.png", prop, 104, 104, greyed(iconPic(Icon::IceCube)));
  add("prop_frame.png", prop, 136, 136, [](cairo_t* cr, int w, int h) {
    roundRect(cr, 4, 4, w - 8, h - 8, 30);
    fillGlossy(cr, 0, h, hex("#FFFFFFE0"), hex("#EADCFBE0"), hex("#8A55D8"), 4);
  });
  add("prop_num_frame.png", prop, 46, 46, badge("", "red"));
  add("prop_price_frame.png", prop, 116, 46, [](cairo_t* cr, int w, int h) {
    pill("", "orange")(cr, w, h);
    drawIcon(cr, Icon::Coin, 6, 6, 28);
  });
  add("donut_big.png", prop, 120, 120, iconPic(Icon::Donut));
  add("donut_small.png", prop, 64, 64, iconPic(Icon::Donut));
  for (int f = 1; f <= 4; ++f) {
    auto bite = [f](cairo_t* cr, int w, int h) {
      // The donut spins, bursts into crumbs and sprinkles.
      double t = (f - 1) / 3.0;
      cairo_save(cr);
      cairo_translate(cr, w / 2.0, h / 2.0);
      cairo_rotate(cr, t * 2);
      cairo_scale(cr, 1 + t * 0.3, 1 + t * 0.3);
      cairo_translate(cr, -w / 2.0, -h / 2.0);
      cairo_push_group(cr);
      drawIcon(cr, Icon::Donut, w * 0.1, h * 0.1, std::min(w, h) * 0.8);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 1 - t * 0.75);
      cairo_restore(cr);
      drawBurst(cr, w / 2.0, h / 2.0, hex("#FF8AC0"), t, w / 2.0, 10, 61);
      drawBurst(cr, w / 2.0, h / 2.0, hex("#E0A060"), t, w / 2.2, 8, 62);
    };
    add("donut_big_" + std::to_string(f) + ".png", prop, 160, 160, bite);
    add("donut_small_" + std::to_string(f) + ".png", prop, 80, 80, bite);
  }
  for (int f = 1; f <= 13; ++f)
    add("bottle_" + std::to_string(f) + ".png", prop, 200, 200, [f](cairo_t* cr, int w, int h) {
      // The jar shakes, glows and swallows a swirl of pieces.
      double t = (f - 1) / 12.0;
      rays(cr, w, h, hex("#BFEFFF"), t * 3, 12);
      cairo_save(cr);
      cairo_translate(cr, w / 2.0, h * 0.9);
      cairo_rotate(cr, std::sin(t * 6 * M_PI) * 0.12);
      cairo_translate(cr, -w / 2.0, -h * 0.9);
      drawIcon(cr, Icon::Jar, w * 0.2, h * 0.2, w * 0.6);
      cairo_restore(cr);
      for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5 + t * 4;
        double r = w * 0.42 * (1 - t);
        if (r > 8) drawJelly(cr, k, false, w / 2.0 + r * std::cos(a), h * 0.5 + r * std::sin(a), 0.32);
      }
    });

  // ---- dialogs ----
  const std::string ui = "communalUI";
  add("win_frame.png", ui, 660, 830, panel("#FFF7FD", "#B77CE8", 48));
  add("target_frame.png", ui, 560, 360, panel("#FFFFFF", "#F2B6D8", 30));
  add("target_frame2.png", ui, 680, 500, panel("#FFF7FD", "#B77CE8", 44));
  add("win_top_frame.png", ui, 580, 140, ribbonTop("pink", 0.58));
  add("coin_top_frame.png", ui, 540, 120, ribbon("orange"));
  add("dayLoadBG.png", ui, 580, 150, ribbon("blue"));
  add("coin_frame.png", ui, 560, 84, panel("#FFFFFF", "#F2B6D8", 24));
  add("shopLine.png", ui, 480, 8, [](cairo_t* cr, int w, int h) {
    // Two short strokes at the ends: the title word sits in the gap, never crossed by a line.
    for (double x : {6.0, w - 96.0}) {
      roundRect(cr, x, 0, 90, h, h / 2.0);
      setColor(cr, hex("#FFFFFFB0"));
      cairo_fill(cr);
    }
  });
  add("shopArrow.png", ui, 60, 40, iconPic(Icon::Arrow));
  add("wkShopGoldkuang.png", ui, 570, 176, panel("#FFF6D8", "#FF9A3C", 30));
  add("shopProp4.png", ui, 300, 112, [](cairo_t* cr, int, int h) {
    drawIcon(cr, Icon::Jar, 8, 6, h - 12);
    drawIcon(cr, Icon::Donut, 102, 6, h - 12);
    drawIcon(cr, Icon::IceCube, 196, 6, h - 12);
  });
  add("Package_PropBg.png", "InvitationFriend", 136, 136, panel("#FFFFFF", "#F2B6D8", 30));
  add("Package_Message.png", "InvitationFriend", 300, 210, balloon("#FFFFFF", "#DE34B6"));
  add("dayLoadRect1BG.png", ui, 140, 140, panel("#FFFFFF", "#7FC4F5", 26));
  add("dayLoadRect2BG.png", ui, 466, 140, panel("#FFF6D8", "#FF9A3C", 26));
  add("dayLoadReceive1.png", ui, 104, 104, [](cairo_t* cr, int w, int h) {
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.2, 0.7, 0.2, 0.55);
    cairo_fill(cr);
    drawIcon(cr, Icon::Tick, 8, 8, w - 16);
    (void)h;
  });
  add("dayLoadReceive2.png", ui, 150, 124, [](cairo_t* cr, int w, int h) {
    cairo_arc(cr, w / 2.0, h / 2.0, h / 2.0 - 4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.2, 0.7, 0.2, 0.55);
    cairo_fill(cr);
    drawIcon(cr, Icon::Tick, (w - h) / 2.0 + 8, 8, h - 16);
  });
  // Tall enough that the good and bad buttons below the words stand on the picture.
  add("jiemian.png", "InvitationFriend", 480, 650, [](cairo_t* cr, int w, int h) {
    panel("#FFF7FD", "#FF7FB0", 44)(cr, w, h);
    text(cr, "Enjoying", w / 2.0, 110, 52, hex("#FF5FA2"), hex("#FFFFFF"), 4, w - 80);
    text(cr, "Fizzlemoor?", w / 2.0, 180, 52, hex("#FF5FA2"), hex("#FFFFFF"), 4, w - 80);
    for (int i = 0; i < 5; ++i) drawIcon(cr, Icon::Star, 50 + i * 78, 240, 70);
    text(cr, "Rate us!", w / 2.0, 390, 40, hex("#8A55D8"), hex("#FFFFFF"), 3, w - 80);
  });

  // ---- words ----
  const std::string zh = "Chinese";
  add("complete.png", zh, 580, 160, word("Complete!", "#FFE36A", "#C0392B"));
  add("pause.png", zh, 320, 110, word("Pause", "#FFFFFF", "#8A55D8"));
  add("win_level.png", zh, 300, 70, wordRight("Level", "#FFFFFF", "#B02A66", 180));
  add("faild_level.png", zh, 300, 70, wordRight("Level", "#FFFFFF", "#5A6A8A", 180));
  add("target_txt.png", zh, 270, 72, word("Targets", "#FFB040", "#B5520C"));
  add("win_txt.png", zh, 380, 84, word("Well done!", "#FF8AC0", "#9A2058"));
  add("faild_txt.png", zh, 300, 84, word("Failed", "#9CC4FF", "#1C56A8"));
  add("move_txt.png", zh, 440, 84, word("Out of moves", "#FFB040", "#B5520C"));
  add("main_loading.png", zh, 210, 54, word("Loading", "#FFFFFF", "#8A55D8"));
  add("loading.png", zh, 230, 62, word("Loading", "#FFFFFF", "#FF5FA2"));
  add("newYearLevelWord.png", zh, 320, 72, word("Spring Level", "#FFE36A", "#C0392B"));
  add("lives_title.png", zh, 250, 84, word("Lives", "#FFFFFF", "#C0392B"));
  add("full_lives_txt.png", zh, 156, 46, word("Refill lives", "#FF8AC0", "#9A2058"));
  add("two_hours_txt.png", zh, 176, 46, word("2h unlimited", "#C8A0FF", "#5E2AA8"));
  add("shop.png", zh, 210, 84, word("Shop", "#FFFFFF", "#B5520C"));
  for (int n : {10, 100, 200, 500, 1000})
    add("coin_num_" + std::to_string(n) + ".png", zh, 160, 52, word("x" + std::to_string(n), "#FFC21E", "#8A4A00"));
  add("coin_price_199.png", zh, 110, 44, word("$1.99", "#FFFFFF", "#1F6A1C"));
  add("coin_price_399.png", zh, 110, 44, word("$3.99", "#FFFFFF", "#1F6A1C"));
  add("wkShopGold20Yuan.png", zh, 110, 44, word("$4.99", "#FFFFFF", "#1F6A1C"));
  add("wkShopGold30Yuan.png", zh, 110, 44, word("$6.99", "#FFFFFF", "#9A440A"));
  add("free10.png", zh, 220, 64, word("+10 coins", "#FFE36A", "#8A4A00"));
  add("dayLoadWord.png", zh, 400, 84, word("Daily Reward", "#FFFFFF", "#1C56A8"));
  add("Package_Txt.png", zh, 300, 76, word("My Items", "#FFFFFF", "#B02A66"));
  add("x.png", zh, 30, 30, word("x", "#FFFFFF", "#6A2BB0"));
  add("equal.png", zh, 50, 44, word("=", "#FFFFFF", "#6A2BB0"));

  // ---- shop, lives, coins ----
  add("coin_icon_30.png", ui, 96, 84, iconPic(Icon::Coin));
  add("coin_icon_60.png", ui, 96, 84, iconPic(Icon::Coins));
  add("coin_icon_120.png", ui, 96, 84, [](cairo_t* cr, int w, int h) {
    drawIcon(cr, Icon::Coins, 0, 4, h - 4);
    drawIcon(cr, Icon::Coin, w - 44, 0, 44);
  });
  add("coin_icon_600.png", ui, 96, 84, [](cairo_t* cr, int w, int h) {
    rays(cr, w, h, hex("#FFE36A"), 0.2, 10);
    drawIcon(cr, Icon::Coins, 6, 0, h);
  });
  add("max_lives_icon.png", ui, 110, 100, iconPic(Icon::Hearts));
  // The free-coin notice stands over the shop's rows: its burst shines on a card of its own, big
  // enough for the coins, the amount and the Get button, so no row shows through its words.
  add("freereward.png", ui, 340, 340, [](cairo_t* cr, int w, int h) {
    panel("#FFF1D6", "#E89A3C", 36)(cr, w, h);
    cairo_save(cr);
    roundRect(cr, 16, 16, w - 32, h - 36, 26);
    cairo_clip(cr);
    rays(cr, w, h, hex("#FFD24A"), 0, 16);
    cairo_restore(cr);
  });
  add("freecoin.png", ui, 170, 130, iconPic(Icon::Coins));

  // ---- daily reward icons ----
  const std::string other = "other";
  add("dayLoadgold.png", other, 92, 92, iconPic(Icon::Coins));
  add("dayLoadY.png", other, 92, 92, iconPic(Icon::Donut));
  add("dayLoadF.png", other, 92, 92, iconPic(Icon::IceCube));
  add("dayLoadP.png", other, 92, 92, iconPic(Icon::Jar));
  add("dayLoadLife.png", other, 92, 92, iconPic(Icon::Heart));
  add("dayLoadAddMove5.png", other, 92, 92, roundButton(Icon::Moves, "blue"));

  // ---- loading tips of the level intro ----
  add("loading_icon.png", other, 150, 150, [](cairo_t* cr, int w, int h) {
    panel("#FFFFFF", "#F2B6D8", 34)(cr, w, h);
    drawJelly(cr, 0, false, w / 2.0, h / 2.0, 1.1);
  });
  for (int k = 1; k <= 3; ++k) {
    add("loading_num_" + std::to_string(k) + ".png", other, 54, 54, badge(std::to_string(k + 6), "orange"));
    add("loading_icon_" + std::to_string(k) + ".png", other, 150, 150, [k](cairo_t* cr, int w, int h) {
      panel("#FFFFFF", "#B7D8F8", 34)(cr, w, h);
      // What a link of that length leaves: a row, a column or a bomb special.
      drawJelly(cr, 2, false, w / 2.0, h / 2.0, 1.1);
      if (k == 3) {
        drawIcon(cr, Icon::None, 0, 0, 0);
        cairo_save(cr);
        cairo_translate(cr, w / 2.0 - 25, h / 2.0 - 25);
        cairo_arc(cr, 25, 28, 16, 0, 2 * M_PI);
        fillGlossy(cr, 0, 50, hex("#FFFFFF"), hex("#DDE3EE"), hex("#2A2440"), 2.6);
        cairo_restore(cr);
      } else {
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, h / 2.0);
        if (k == 2) cairo_rotate(cr, M_PI / 2);
        for (int s = -1; s <= 1; s += 2) {
          cairo_move_to(cr, s * 8, -9);
          cairo_line_to(cr, s * 30, 0);
          cairo_line_to(cr, s * 8, 9);
          cairo_close_path(cr);
        }
        fillGlossy(cr, -10, 10, hex("#FFFFFF"), hex("#E6ECF5"), hex("#2A2440"), 2.5);
        cairo_restore(cr);
      }
    });
  }
  for (int k = 1; k <= 3; ++k)
    add("load_y" + std::to_string(k) + ".png", other, 96, 96, [k](cairo_t* cr, int w, int h) {
      const double sy[3] = {1.0, 0.86, 1.08}, dy[3] = {0, 6, -8};
      cairo_save(cr);
      cairo_translate(cr, w / 2.0, h - 10);
      cairo_scale(cr, 2 - sy[k - 1], sy[k - 1]);
      cairo_translate(cr, -w / 2.0, -(h - 10));
      drawJelly(cr, 4, false, w / 2.0, h / 2.0 + dy[k - 1], 1.05);
      cairo_restore(cr);
    });
  add("loading_jingli_1.png", other, 480, 52, [](cairo_t* cr, int w, int h) {
    roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    fillGlossy(cr, 0, h, hex("#6A3AA0C0"), hex("#3A2066C0"), hex("#FFFFFF"), 4);
  });
  add("loading_jingli_2.png", other, 464, 36, [](cairo_t* cr, int w, int h) {
    roundRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
    fillGlossy(cr, 0, h, hex("#FFB3D6"), hex("#FF5FA2"), hex("#B02A66"), 1.5);
    roundRect(cr, 10, 5, w - 20, h * 0.3, h * 0.15);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
  });

  // ---- win dialog stars and halo ----
  for (int f = 1; f <= 7; ++f) add("win_star_" + std::to_string(f) + ".png", ui, 170, 170, starPop(f, 7));
  for (int f = 1; f <= 6; ++f)
    add("win_halo_" + std::to_string(f) + ".png", ui, 320, 320, [f](cairo_t* cr, int w, int h) {
      rays(cr, w, h, hex("#FFF0A0"), f * M_PI / 36, 16);
    });

  // ---- Spring event ----
  const std::string ny = "newYear", sp = "spring";
  add("Spring_Rank_BG.png", ny, 680, 1040, panel("#FFF1E6", "#E2262C", 56));
  for (int k = 1; k <= 5; ++k)
    add("Spring_clound_0" + std::to_string(k) + ".png", ny, 200 + k * 12, 96 + k * 4, [k](cairo_t* cr, int w, int h) {
      for (int i = 0; i < 4; ++i) {
        double x = w * (0.22 + 0.19 * i), r = h * (0.28 + 0.1 * ((i + k) % 2));
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, h * 0.62 - r * 0.3, r, 0, 2 * M_PI);
      }
      vGradient(cr, 0, h, hex("#FFFFFF"), hex("#FFE2E8"));
      cairo_fill(cr);
    });
  for (int k = 1; k <= 2; ++k)
    add("Spring_tree0" + std::to_string(k) + ".png", ny, 210, 320, [k](cairo_t* cr, int w, int h) {
      cairo_move_to(cr, w / 2.0 - 12, h);
      cairo_curve_to(cr, w / 2.0 - 8, h * 0.6, w / 2.0 - 20, h * 0.4, w / 2.0 - 4, h * 0.3);
      cairo_line_to(cr, w / 2.0 + 8, h * 0.32);
      cairo_curve_to(cr, w / 2.0, h * 0.5, w / 2.0 + 8, h * 0.7, w / 2.0 + 12, h);
      cairo_close_path(cr);
      setColor(cr, hex("#7A4A2A"));
      cairo_fill(cr);
      for (int i = 0; i < 9; ++i) {  // blossom clouds
        double x = w * (0.2 + 0.3 * (i % 3)) + (k == 2 ? 8 : 0), y = h * (0.12 + 0.1 * (i / 3));
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y + 10, 36, 0, 2 * M_PI);
      }
      vGradient(cr, 0, h * 0.5, hex("#FFD2E2"), hex("#FF8AB0"));
      cairo_fill(cr);
      for (int i = 0; i < 12; ++i) sparkle(cr, 20 + (i * 37) % (w - 40), 20 + (i * 53) % 120, 5, hex("#FFFFFF"));
    });
  add("Spring_Play.png", ny, 290, 112, pill("Play", "red", false, Icon::Play));
  for (int k = 0; k <= 2; ++k) add("Spring_Number" + std::to_string(k) + ".png", ny, 54, 54, badge(std::to_string(k), "gold"));
  add("Spring_word2.png", ny, 130, 52, word("Jam:", "#FFE36A", "#C0392B"));
  add("Spring_BG_DH.png", ny, 600, 520, panel("#FFF1E6", "#E2262C", 44));
  add("Spring_share_words.png", ny, 440, 72, word("No plays left today", "#FF8A80", "#A51E22"));
  add("Spring_share_words_02.png", ny, 300, 60, word("Share: +1 play", "#C8A0FF", "#5E2AA8"));
  add("Spring_Close_button.png", ny, 72, 72, roundButton(Icon::Close, "red"));
  add("Spring_share_button.png", ny, 230, 90, pill("Share", "blue"));
  add("Spring_bug_button.png", ny, 230, 90, pill("60", "orange", false, Icon::Coin));
  add("Spring_DH_BG.png", sp, 650, 640, panel("#FFF1E6", "#E2262C", 44));
  // The heading stands 100 left of the panel's middle; its words are drawn 100 right of the
  // picture's middle, so that they read centred on the panel.
  add("Spring_DH_word1.png", sp, 620, 70, [](cairo_t* cr, int, int h) {
    cairo_translate(cr, 200, 0);
    word("Jam exchange", "#FFE36A", "#C0392B")(cr, 420, h);
  });
  add("Spring_DH_word2.png", sp, 520, 56, word("Trade your jam for gifts", "#FF8A80", "#A51E22"));
  add("Spring_DH_word3.png", sp, 200, 50, [](cairo_t* cr, int w, int h) {
    // The best score's plate: the word on its left half, the jam mark and the number, which the
    // exchange panel places there, on the rest.
    roundRect(cr, 2, 4, w - 4.0, h - 8, (h - 8) / 2.0);
    fillGlossy(cr, 4, h - 4, hex("#F3E8FF"), hex("#D9C2FA"), hex("#8A55D8"), 2);
    word("Best", "#C8A0FF", "#5E2AA8")(cr, w / 2, h);
  });
  add("spring_X.png", sp, 30, 30, [](cairo_t* cr, int w, int) { jamPot(cr, 0, 0, w); });
  add("Spring_DH_Arrow.png", sp, 40, 30, iconPic(Icon::Arrow));
  add("Spring_Two_Hours.png", sp, 92, 92, [](cairo_t* cr, int w, int) {
    drawIcon(cr, Icon::HeartInf, 0, 0, w);
    text(cr, "2h", w * 0.72, w * 0.8, 26, hex("#FFFFFF"), hex("#C0392B"), 3);
  });
  for (int k = 1; k <= 5; ++k)
    add("Spring_DH_Box" + std::to_string(k) + ".png", sp, 104, 104, [k](cairo_t* cr, int w, int h) {
      if (k >= 4) {
        // Not yet affordable: the box stays shut, dimmed, with a padlock on it.
        greyed([k](cairo_t* c, int ww, int hh) { springBox(c, ww, hh, k, 0); })(cr, w, h);
        drawIcon(cr, Icon::Lock, w * 0.32, h * 0.48, w * 0.36);
      } else {
        // Ready to open: the shut box glows.
        rays(cr, w, h, hex("#FFF0A0"), 0.3, 10);
        springBox(cr, w, h, k - 1, 0);
      }
    });
  for (int k = 1; k <= 3; ++k)
    add("Spring_DH_GBG" + std::to_string(k) + ".png", sp, 150, 56, [k](cairo_t* cr, int w, int h) {
      static const char* t[3] = {"orange", "pink", "purple"};
      pill("", t[k - 1])(cr, w, h);
    });
  // Box openings: six frames each for the first, second and third kind of box.
  const int starts[3] = {1, 11, 21};
  for (int kind = 0; kind < 3; ++kind)
    for (int f = 0; f < 6; ++f) {
      int n = starts[kind] + f;
      add("Dpring_DLH_" + std::to_string(n) + ".png", sp, 210, 210, [kind, f](cairo_t* cr, int w, int h) {
        cairo_save(cr);
        double sh = f < 2 ? (f == 0 ? -0.08 : 0.08) : 0;
        cairo_translate(cr, w / 2.0, h);
        cairo_rotate(cr, sh);
        cairo_translate(cr, -w / 2.0, -h);
        springBox(cr, w, h, kind * 2, f < 2 ? 0 : (f - 1) / 4.0);
        cairo_restore(cr);
      });
    }
  // The promotion picture the title shows when the host offers one: a sample, so a fresh
  // install has something to show while the host's picture has not been downloaded.
  add("test.png", other, 400, 200, [](cairo_t* cr, int w, int h) {
    panel("#FFF6D8", "#FF9A3C", 30)(cr, w, h);
    text(cr, "New levels!", w / 2.0, h / 2.0 - 8, 52, hex("#FF5FA2"), hex("#FFFFFF"), 4, w - 60);
  });
}

}  // namespace ag
