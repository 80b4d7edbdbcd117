// assetgen: draws every picture, packs the four sprite sheets, renders the bitmap fonts, copies
// the TrueType fonts, synthesises the sounds and writes the manifest of what went where.
//
//   assetgen --out build/res [--jobs N] [--no-sounds]
//   assetgen --contact-sheet FILE.png [--out DIR]   (every picture with its name, for review)
//   assetgen --preview NAME FILE.png                 (one picture, for review)
//   assetgen --web-icons DIR                         (the browser build's app icons)
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Art.h"
#include "BitmapFont.h"
#include "Draw.h"
#include "Output.h"
#include "Sound.h"
#include "WebIcons.h"

namespace fs = std::filesystem;
using namespace ag;

namespace {

// The resource search order the game sets at start; every file goes into one of these.
const char* const kFolders[] = {"Chinese", "plist", "communalUI", "btn", "fonts", "map", "other",
                                "sound", "newYear", "res", "spring", "InvitationFriend", "element", "prop"};
// A picture belongs to one of these when its place is exactly "sheet:" plus the name. The packing
// loop in main walks this list, so a new sheet name has to be added here before its pictures are
// packed.
const char* const kSheets[] = {"eliminate", "box", "monster", "newWK"};

// An empty string means the option was not given, and main picks its mode from that: preview
// first, then web icons, then the full run. A jobs value of 0 or less means "choose from the
// hardware".
struct Options {
  std::string out;
  std::string contact;
  std::string previewName, previewFile;
  std::string webIcons;
  int jobs = 0;
  bool sounds = true;
};

void usage() {
  std::fprintf(stderr,
               "usage: assetgen --out DIR [--jobs N] [--no-sounds]\n"
               "       assetgen --contact-sheet FILE.png [--out DIR]\n"
               "       assetgen --preview NAME FILE.png\n"
               "       assetgen --web-icons DIR\n");
}

// Calls fn once for each index below n, spread over the worker threads. Workers draw indices from
// one shared counter instead of fixed slices, so a slow picture holds up one thread only. fn runs
// on several threads at once and must guard what it shares. Nothing runs when jobs is below 1,
// which is why main raises it first.
template <typename Fn>
void parallelFor(size_t n, int jobs, Fn fn) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < jobs; ++t)
    pool.emplace_back([&] {
      // The atomic increment hands out the old value, so no index is taken twice. Each worker
      // overshoots once before stopping: with n = 3 and two workers the counter ends at 5.
      for (size_t i = next++; i < n; i = next++) fn(i);
    });
  // Joining here lets fn capture the caller's locals by reference, and makes the workers' results
  // visible to the code that follows.
  for (std::thread& th : pool) th.join();
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* render(const Art& a) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, a.w, a.h);
  cairo_t* cr = cairo_create(s);
  a.draw(cr, a.w, a.h);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

// Thumbnails with names, several pages of a fixed grid, over a checkerboard so transparency shows.
bool writeContactSheets(const std::vector<Art>& arts, const std::vector<cairo_surface_t*>& pics, const std::string& file) {
  // A 180 x 196 cell leaves 10 px on either side of the 160 px thumbnail, 6 above it and 30 below
  // for the name. A full page holds 160 pictures.
  const int cols = 10, rows = 16, cellW = 180, cellH = 196, thumb = 160;
  const size_t perPage = cols * rows;
  std::string stem = file, ext = ".png";
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
  bool ok = true;
  for (size_t page = 0; page * perPage < arts.size(); ++page) {
    size_t first = page * perPage, last = std::min(arts.size(), first + perPage);
    // Rounds up so that a partly filled row still counts: 23 pictures give (23 + 9) / 10 = 3 rows,
    // and the last page is only as tall as it needs to be.
    int usedRows = static_cast<int>((last - first + cols - 1) / cols);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cellW, usedRows * cellH);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.14, 0.2);
    cairo_paint(cr);
    for (size_t i = first; i < last; ++i) {
      int k = static_cast<int>(i - first);
      // Fills row by row: k = 23 is column 3, row 2, so x = 550 and y = 398.
      double x = (k % cols) * cellW + (cellW - thumb) / 2.0, y = (k / cols) * cellH + 6;
      for (int cy = 0; cy < thumb / 10; ++cy)
        for (int cx = 0; cx < thumb / 10; ++cx) {
          cairo_rectangle(cr, x + cx * 10, y + cy * 10, 10, 10);
          double v = (cx + cy) % 2 ? 0.78 : 0.9;
          cairo_set_source_rgb(cr, v, v, v);
          cairo_fill(cr);
        }
      const Art& a = arts[i];
      // Capped at 1, so small pictures keep their real size. A 320 x 80 picture gets 0.5, becomes
      // 160 x 40 and sits 60 px below the top of the checkerboard.
      double sc = std::min(1.0, std::min(double(thumb) / a.w, double(thumb) / a.h));
      cairo_save(cr);
      cairo_translate(cr, x + (thumb - a.w * sc) / 2, y + (thumb - a.h * sc) / 2);
      cairo_scale(cr, sc, sc);
      cairo_set_source_surface(cr, pics[i], 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      std::string label = a.name;
      // The star marks pictures that are packed into a sheet.
      if (a.place.rfind("sheet:", 0) == 0) label += " *";
      text(cr, label, (k % cols) * cellW + cellW / 2.0, y + thumb + 16, 13, hex("#FFFFFF"), hex("#000000"), 0,
           cellW - 6, Face::Regular);
    }
    cairo_destroy(cr);
    // The first page keeps the requested name and later ones are numbered from 2: all.png,
    // all-2.png, all-3.png.
    std::string name = page == 0 ? file : stem + "-" + std::to_string(page + 1) + ext;
    if (!writePicture(sheet, name)) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", name.c_str());
      ok = false;
    } else {
      std::printf("assetgen: contact sheet %s\n", name.c_str());
    }
    cairo_surface_destroy(sheet);
  }
  return ok;
}

// Overwrites the target, so a second run into the same folder works. The error_code overload turns
// a failure into a message and false instead of an exception.
bool copyFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) std::fprintf(stderr, "assetgen: cannot copy %s to %s: %s\n", from.c_str(), to.c_str(), ec.message().c_str());
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option without its value fails the argc test, falls through to the last branch and ends
    // in the usage text with exit code 2. When an option is repeated, the last one wins.
    if (a == "--out" && i + 1 < argc) opt.out = argv[++i];
    else if (a == "--contact-sheet" && i + 1 < argc) opt.contact = argv[++i];
    else if (a == "--jobs" && i + 1 < argc) opt.jobs = std::atoi(argv[++i]);
    else if (a == "--no-sounds") opt.sounds = false;
    else if (a == "--web-icons" && i + 1 < argc) opt.webIcons = argv[++i];
    else if (a == "--preview" && i + 2 < argc) {
      opt.previewName = argv[++i];
      opt.previewFile = argv[++i];
    }
    else {
      usage();
      return 2;
    }
  }
  if (!opt.previewName.empty()) {
    // One picture as a PNG (JPEG pictures too), to look at while drawing.
    for (const Art& a : catalogue()) {
      if (a.name != opt.previewName) continue;
      cairo_surface_t* s = render(a);
      bool ok = cairo_surface_write_to_png(s, opt.previewFile.c_str()) == CAIRO_STATUS_SUCCESS;
      cairo_surface_destroy(s);
      return ok ? 0 : 1;
    }
    std::fprintf(stderr, "assetgen: no picture named %s\n", opt.previewName.c_str());
    return 1;
  }
  if (!opt.webIcons.empty()) return writeWebIcons(opt.webIcons) ? 0 : 1;
  if (opt.out.empty() && opt.contact.empty()) {
    usage();
    return 2;
  }
  // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 1; 16
  // cores give 8. An explicit --jobs is not capped.
  if (opt.jobs <= 0) opt.jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  for (Face f : {Face::Bold, Face::Regular, Face::Display}) {
    if (fontFile(f).empty()) {
      std::fprintf(stderr, "assetgen: the OFL fonts are missing (install fonts-comfortaa, fonts-quicksand)\n");
      return 1;
    }
  }
  // Load the font faces on this thread before the workers share them.
  {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    setFont(cr, Face::Bold, 10);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }

  std::vector<Art> arts = catalogue();
  {
    // Names serve as file names and manifest keys. Two pictures with one name in the same folder
    // would have two workers writing the same file, so this check comes before any thread starts.
    std::set<std::string> seen;
    for (const Art& a : arts) {
      if (!seen.insert(a.name).second) {
        std::fprintf(stderr, "assetgen: picture %s is listed twice\n", a.name.c_str());
        return 1;
      }
    }
  }
  const bool writing = !opt.out.empty();
  const bool contact = !opt.contact.empty();
  if (writing) {
    for (const char* f : kFolders) fs::create_directories(fs::path(opt.out) / f);
  }

  // Sized up front so that each worker stores into its own slot without a lock. A slot stays null
  // when its surface was freed in the worker.
  std::vector<cairo_surface_t*> pics(arts.size(), nullptr);
  std::atomic<bool> failed{false};
  std::mutex logMutex;
  parallelFor(arts.size(), opt.jobs, [&](size_t i) {
    const Art& a = arts[i];
    cairo_surface_t* s = render(a);
    bool sheet = a.place.rfind("sheet:", 0) == 0;
    if (writing) {
      std::vector<std::string> dirs;
      // A sheet picture has no folder of its own, but alsoFolder can still give it a loose copy.
      if (!sheet) dirs.push_back(a.place);
      if (!a.alsoFolder.empty()) dirs.push_back(a.alsoFolder);
      for (const std::string& d : dirs) {
        std::string path = (fs::path(opt.out) / d / a.name).string();
        if (!writePicture(s, path)) {
          std::lock_guard<std::mutex> lock(logMutex);
          std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
          // The other pictures are still drawn, so one run reports every file that cannot be
          // written. main stops after the join.
          failed = true;
        }
      }
    }
    // Sheet packing and the contact sheet read these surfaces later; the rest are freed at once to
    // keep memory down.
    if (sheet || contact) pics[i] = s;
    else cairo_surface_destroy(s);
  });
  if (failed) return 1;

  std::vector<std::pair<std::string, std::string>> manifest;
  for (const Art& a : arts) {
    // Sheet pictures are listed with "sheet:<name>" in place of a path. A picture with an
    // alsoFolder gets a second line under the same name.
    if (a.place.rfind("sheet:", 0) == 0) manifest.push_back({a.name, a.place});
    else manifest.push_back({a.name, a.place + "/" + a.name});
    if (!a.alsoFolder.empty()) manifest.push_back({a.name, a.alsoFolder + "/" + a.name});
  }

  if (writing) {
    // ---- sprite sheets ----
    for (const char* sheetName : kSheets) {
      // The frames borrow their surfaces from pics, which stays the owner. Positions start at 0, 0
      // and are settled by packSheet, so they are read only after it succeeds.
      std::vector<SheetFrame> frames;
      for (size_t i = 0; i < arts.size(); ++i)
        if (arts[i].place == std::string("sheet:") + sheetName) frames.push_back({arts[i].name, pics[i], 0, 0, arts[i].w, arts[i].h});
      int w = 0, h = 0;
      if (!packSheet(frames, 4096, w, h)) {
        std::fprintf(stderr, "assetgen: the frames of %s do not fit in 4096 x 4096\n", sheetName);
        return 1;
      }
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t* cr = cairo_create(s);
      for (const SheetFrame& f : frames) {
        // The offset puts the picture's top left pixel at the frame's position, and the rectangle
        // confines the fill to that frame.
        cairo_set_source_surface(cr, f.surface, f.x, f.y);
        cairo_rectangle(cr, f.x, f.y, f.w, f.h);
        cairo_fill(cr);
      }
      cairo_destroy(cr);
      const std::string png = std::string(sheetName) + ".png", plist = std::string(sheetName) + ".plist";
      bool ok = writePicture(s, (fs::path(opt.out) / "plist" / png).string()) &&
                writeText((fs::path(opt.out) / "plist" / plist).string(), sheetPlist(frames, png, w, h));
      cairo_surface_destroy(s);
      if (!ok) {
        std::fprintf(stderr, "assetgen: cannot write sheet %s\n", sheetName);
        return 1;
      }
      manifest.push_back({png, "plist/" + png});
      manifest.push_back({plist, "plist/" + plist});
    }

    // ---- fonts ----
    const std::string fontsDir = (fs::path(opt.out) / "fonts").string();
    for (const BitmapFontStyle& f : bitmapFonts()) {
      std::string page = writeBitmapFont(f, fontsDir);
      if (page.empty()) {
        std::fprintf(stderr, "assetgen: cannot write font %s\n", f.name.c_str());
        return 1;
      }
      manifest.push_back({f.name, "fonts/" + f.name});
      manifest.push_back({page, "fonts/" + page});
    }
    // "fonts/Marker Felt.ttf" is asked for with its folder; the engine tries each search folder and
    // then the resource root, where fonts/Marker Felt.ttf is this file.
    if (!copyFile(fontFile(Face::Bold), fontsDir + "/w9_BG.TTF") ||
        !copyFile(fontFile(Face::Display), fontsDir + "/Marker Felt.ttf"))
      return 1;
    manifest.push_back({"w9_BG.TTF", "fonts/w9_BG.TTF"});
    manifest.push_back({"fonts/Marker Felt.ttf", "fonts/Marker Felt.ttf"});

    // ---- sounds ----
    if (opt.sounds) {
      const std::string soundDir = (fs::path(opt.out) / "sound").string();
      const std::string tmp = (fs::path(opt.out) / ".assetgen-tmp").string();
      fs::create_directories(tmp);
      const auto& list = sounds();
      parallelFor(list.size(), opt.jobs, [&](size_t i) {
        if (!writeSound(list[i], soundDir, tmp)) failed = true;
      });
      std::error_code ec;
      // Cleared before the failure test, so the scratch folder is removed on both paths. An error
      // while removing it is ignored.
      fs::remove_all(tmp, ec);
      if (failed) return 1;
      for (const SoundRecipe& s : list) manifest.push_back({s.name, "sound/" + s.name});
    }

    // Orders by name, then by location, so the text does not depend on the order of the catalogue.
    std::sort(manifest.begin(), manifest.end());
    std::string text = "# Every resource the generator wrote: name<TAB>file under the resource root, or sheet:<name>.\n";
    for (const auto& [name, where] : manifest) text += name + "\t" + where + "\n";
    // Written last: any earlier failure has already returned, so a new manifest appears only once
    // everything it lists has been produced.
    if (!writeText((fs::path(opt.out) / "manifest.txt").string(), text)) {
      std::fprintf(stderr, "assetgen: cannot write the manifest\n");
      return 1;
    }
    // The 2 stands for the two copied TrueType files. The sheet count is fixed text and has to
    // follow kSheets.
    std::printf("assetgen: %zu pictures, 4 sheets, %zu fonts, %zu sounds into %s\n", arts.size(),
                bitmapFonts().size() + 2, opt.sounds ? sounds().size() : 0, opt.out.c_str());
  }

  if (contact && !writeContactSheets(arts, pics, opt.contact)) return 1;
  for (cairo_surface_t* s : pics)
    if (s) cairo_surface_destroy(s);
  return 0;
}
