#include "engine/backend/web/WebStorage.h"

#include <emscripten.h>

#include "engine/io/FileUtils.h"

namespace fz {
namespace {
std::function<void()>& readyCallback() {
  static std::function<void()> cb;
  return cb;
}

EM_JS(void, fz_storage_mount, (const char* dirPtr), {
  var dir = UTF8ToString(dirPtr);
  try { FS.mkdir(dir); } catch (e) {}
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn('storage: cannot mount ' + dir + ': ' + e);
    Module['_fz_storage_ready'](0);
    return;
  }
  Module['fzPersistCount'] = 0;
  FS.syncfs(true, function(err) {
    if (err) console.warn('storage: cannot load the saved files: ' + err);
    Module['_fz_storage_ready'](err ? 0 : 1);
  });
});

// One copy at a time: IDBFS copies are not meant to overlap; a request during a copy is kept
// and served as soon as the running one ends.
EM_JS(void, fz_storage_persist, (), {
  if (!Module['fzStorageMounted']) return;
  if (Module['fzPersistBusy']) { Module['fzPersistAgain'] = true; return; }
  Module['fzPersistBusy'] = true;
  FS.syncfs(false, function done(err) {
    if (err) console.warn('storage: cannot save: ' + err);
    else Module['fzPersistCount'] = (Module['fzPersistCount'] || 0) + 1;
    if (Module['fzPersistAgain']) {
      Module['fzPersistAgain'] = false;
      FS.syncfs(false, done);
      return;
    }
    Module['fzPersistBusy'] = false;
  });
});

EM_JS(int, fz_storage_count, (), { return Module['fzPersistCount'] || 0; });
}  // namespace

void WebStorage::mount(const std::string& dir, std::function<void()> ready) {
  readyCallback() = std::move(ready);
  FileUtils::setWrittenHook([](const std::string&) { persist(); });
  fz_storage_mount(dir.c_str());
}

void WebStorage::persist() { fz_storage_persist(); }

int WebStorage::getPersistCount() { return fz_storage_count(); }

}  // namespace fz

extern "C" EMSCRIPTEN_KEEPALIVE void fz_storage_ready(int mounted) {
  EM_ASM({ Module['fzStorageMounted'] = $0 != 0; }, mounted);
  auto cb = std::move(fz::readyCallback());
  if (cb) cb();
}
