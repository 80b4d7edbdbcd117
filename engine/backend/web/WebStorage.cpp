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
  Module['fzPersistCount'] = 0;
  Module['fzPersistAsked'] = 0;
  // Only the tab that owns the store loads it (page.js): another one waits for "Play here".
  var take = false;
  try {
    take = sessionStorage.getItem('fizzlemoor-take') === '1';
    sessionStorage.removeItem('fizzlemoor-take');
  } catch (e) {}
  Module['fzStartWaiting'] = function() { Module['fzMountOwned'](dir); };
  Module['fzOwner'].claim(take, function() {
    Module['fzStartWaiting'] = null;
    Module['fzMountOwned'](dir);
  });
});

EM_JS(void, fz_storage_install_mount, (), {
  Module['fzMountOwned'] = function(dir) {
    try { FS.mkdir(dir); } catch (e) {}
    try {
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      console.warn('storage: cannot mount ' + dir + ': ' + e);
      Module['_fz_storage_ready'](0);
      return;
    }
    FS.syncfs(true, function(err) {
      if (err) console.warn('storage: cannot load the saved files: ' + err);
      // Writes the journal holds never reached IndexedDB (the page closed first): they are newer
      // than what was just loaded, so they win, and go to IndexedDB now.
      var replayed = 0;
      try {
        for (var i = localStorage.length - 1; i >= 0; i--) {
          var key = localStorage.key(i);
          if (!key || key.indexOf('fizzlemoor:') !== 0) continue;
          var path = key.substring('fizzlemoor:'.length);
          if (path.indexOf(dir + '/') !== 0) continue;
          var bin = atob(localStorage.getItem(key)), bytes = new Uint8Array(bin.length);
          for (var k = 0; k < bin.length; k++) bytes[k] = bin.charCodeAt(k);
          FS.writeFile(path, bytes);
          replayed++;
        }
      } catch (e) { console.warn('storage: cannot read the journal: ' + e); }
      Module['fzStorageMounted'] = true;
      if (replayed) Module['fzPersist']();
      Module['_fz_storage_ready'](err ? 0 : 1);
    });
  };
});

// Copying to IndexedDB cannot finish before the game goes on (the browser offers no waiting),
// so a completed write is first put into a small synchronous journal (localStorage) that a
// closed tab keeps; it leaves the journal once a copy that started after it has finished.
// One copy at a time: IDBFS copies are not meant to overlap, so a request during a copy is kept
// and served as soon as the running one ends.
EM_JS(void, fz_storage_written, (const char* pathPtr), {
  var path = UTF8ToString(pathPtr);
  if (!Module['fzStorageMounted'] || !Module['fzOwner'].mayWrite()) return;
  try {
    var bytes = FS.readFile(path), bin = '';
    if (bytes.length <= 256 * 1024) {
      for (var i = 0; i < bytes.length; i += 8192) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      localStorage.setItem('fizzlemoor:' + path, btoa(bin));
      Module['fzJournal'] = Module['fzJournal'] || {};
      Module['fzJournal'][path] = (Module['fzPersistAsked'] || 0) + 1;
    }
  } catch (e) { /* a full or missing localStorage: IndexedDB alone then */ }
  Module['fzPersist']();
});

EM_JS(void, fz_storage_install, (), {
  Module['fzPersist'] = function() {
    if (!Module['fzStorageMounted'] || !Module['fzOwner'].mayWrite()) return;
    Module['fzPersistAsked'] = (Module['fzPersistAsked'] || 0) + 1;
    if (Module['fzPersistBusy']) { Module['fzPersistAgain'] = true; return; }
    var run = function() {
      Module['fzPersistBusy'] = true;
      var serving = Module['fzPersistAsked'];
      FS.syncfs(false, function(err) {
        if (err) {
          console.warn('storage: cannot save: ' + err);
        } else if (!Module['fzStorageRevoked']) {
          // (A tab that lost the store meanwhile leaves the journal to the new owner.)
          Module['fzPersistCount'] = serving;
          var journal = Module['fzJournal'] || {};
          Object.keys(journal).forEach(function(path) {
            if (journal[path] > serving) return;
            delete journal[path];
            try { localStorage.removeItem('fizzlemoor:' + path); } catch (e) {}
          });
        }
        Module['fzPersistBusy'] = false;
        if (Module['fzPersistAgain']) { Module['fzPersistAgain'] = false; if (!Module['fzStorageRevoked']) run(); }
      });
    };
    run();
  };
});

EM_JS(void, fz_storage_persist, (), { if (Module['fzPersist']) Module['fzPersist'](); });
EM_JS(int, fz_storage_count, (), { return Module['fzPersistCount'] || 0; });
EM_JS(int, fz_storage_pending, (), {
  return !Module['fzStorageMounted'] ? 0 : (Module['fzPersistAsked'] || 0) - (Module['fzPersistCount'] || 0);
});
}  // namespace

void WebStorage::mount(const std::string& dir, std::function<void()> ready) {
  readyCallback() = std::move(ready);
  fz_storage_install();
  fz_storage_install_mount();
  FileUtils::setWrittenHook([](const std::string& path) { fz_storage_written(path.c_str()); });
  fz_storage_mount(dir.c_str());
}

void WebStorage::persist() { fz_storage_persist(); }

int WebStorage::getPersistCount() { return fz_storage_count(); }

int WebStorage::getPendingCount() { return fz_storage_pending(); }

}  // namespace fz

extern "C" EMSCRIPTEN_KEEPALIVE void fz_storage_ready(int) {
  auto cb = std::move(fz::readyCallback());
  if (cb) cb();
}
