// The page side of the browser backend, put in front of the compiled program (--pre-js): DOM
// events become the engine's finger, back key, visibility, resize and lost-context calls; sound
// plays through Web Audio; and window.fizzlemoor lets a test read the game's state.
(function() {
  'use strict';

  // ----- sound: effects and music through Web Audio buffers. decodeAudioData honours the MP3s'
  // gapless tag (encoder delay and padding cut away), and a looping buffer source joins its end
  // to its start sample-exactly; a media element with loop set restarts its decoder instead and
  // leaves a gap of some 20 ms with a click at every turn of the tune.
  var ctx = null, fxGain = null, musicGain = null, buffers = {}, effects = {};
  var musicVolume = 1, effectsVolume = 1;
  var unlocked = false;
  // The music: which track, whether it should sound, the playing source, and where in the track
  // it is (musicOffset while halted; musicStartedAt in context time while playing).
  var musicPath = null, musicLoop = false, musicOn = false, musicBuffer = null, musicSrc = null;
  var musicOffset = 0, musicStartedAt = 0, musicToken = 0;

  function context() {
    if (ctx) return ctx;
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return null;
    // At the sounds' own rate the decoded buffers are the files' samples, not a resampling whose
    // ends would blur a loop's join.
    try { ctx = new AC({ sampleRate: 44100 }); } catch (e) { ctx = new AC(); }
    fxGain = ctx.createGain();
    fxGain.gain.value = effectsVolume;
    fxGain.connect(ctx.destination);
    musicGain = ctx.createGain();
    musicGain.gain.value = musicVolume;
    musicGain.connect(ctx.destination);
    return ctx;
  }

  function readBytes(path) {
    try { return FS.readFile(path); } catch (e) { console.warn('audio: cannot read ' + path); return null; }
  }

  function withBuffer(path, then) {
    var entry = buffers[path];
    if (entry) {
      if (entry.buffer) then(entry.buffer);
      else if (entry.waiting) entry.waiting.push(then);
      return;
    }
    var c = context(), bytes = readBytes(path);
    if (!c || !bytes) { buffers[path] = { buffer: null, waiting: null }; return; }
    entry = buffers[path] = { buffer: null, waiting: [then] };
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    c.decodeAudioData(copy, function(buffer) {
      entry.buffer = buffer;
      var waiting = entry.waiting;
      entry.waiting = [];
      waiting.forEach(function(f) { f(buffer); });
    }, function() {
      console.warn('audio: cannot decode ' + path);
      entry.waiting = null;
    });
  }

  // Starts the track from musicOffset when it should sound and is decoded. Before the first
  // gesture the context is suspended: the source waits with it and sounds once unlock() resumes.
  function startMusic() {
    if (!musicOn || !musicBuffer || musicSrc) return;
    var c = context();
    if (!c) return;
    var src = c.createBufferSource();
    src.buffer = musicBuffer;
    src.loop = musicLoop;
    src.connect(musicGain);
    src.onended = function() {
      if (musicSrc !== src) return;
      musicSrc = null; musicOn = false; musicOffset = 0;
    };
    musicSrc = src;
    musicStartedAt = c.currentTime - musicOffset;
    src.start(0, musicOffset);
  }

  // Stops the source, keeping the place in the track for startMusic().
  function haltMusic() {
    if (!musicSrc) return;
    var duration = musicBuffer.duration, at = ctx.currentTime - musicStartedAt;
    musicOffset = musicLoop ? at % duration : Math.min(at, duration);
    musicSrc.onended = null;
    try { musicSrc.stop(); } catch (e) {}
    musicSrc = null;
  }

  function unlock() {
    if (unlocked) return;
    unlocked = true;
    var c = context();
    if (c && c.state === 'suspended' && !document.hidden) c.resume();
    startMusic();
  }

  var audio = {
    call: function(what, path, a, b) {
      switch (what) {
        case 'playMusic': {
          audio.call('stopMusic');
          var token = musicToken;
          musicPath = path; musicLoop = a !== 0; musicOn = true;
          withBuffer(path, function(buffer) {
            if (token !== musicToken) return;  // another track was asked for meanwhile
            musicBuffer = buffer;
            startMusic();
          });
          break;
        }
        case 'stopMusic':
          haltMusic();
          ++musicToken;
          musicPath = null; musicBuffer = null; musicOn = false; musicOffset = 0;
          break;
        case 'pauseMusic':
          musicOn = false;
          haltMusic();
          break;
        case 'resumeMusic':
          musicOn = !!musicPath;
          startMusic();
          break;
        case 'musicVolume':
          musicVolume = Math.max(0, Math.min(1, b));
          if (musicGain) musicGain.gain.value = musicVolume;
          break;
        case 'playEffect': {
          var id = a >> 1, loop = (a & 1) !== 0;
          // Before the first gesture the browser keeps sound off; a queue of effects would all
          // burst out at the first tap, so those are simply not played.
          if (!unlocked) return;
          withBuffer(path, function(buffer) {
            var c = context();
            if (!c || effects[id] === null) { delete effects[id]; return; }
            var src = c.createBufferSource();
            src.buffer = buffer;
            src.loop = loop;
            src.connect(fxGain);
            src.onended = function() { if (effects[id] === src) delete effects[id]; };
            effects[id] = src;
            src.start();
          });
          break;
        }
        case 'stopEffect':
          if (effects[a]) { try { effects[a].stop(); } catch (e) {} delete effects[a]; }
          else effects[a] = null;  // still decoding: do not start it
          break;
        case 'stopAllEffects':
          Object.keys(effects).forEach(function(k) { if (effects[k]) try { effects[k].stop(); } catch (e) {} });
          effects = {};
          break;
        case 'effectsVolume':
          effectsVolume = Math.max(0, Math.min(1, b));
          if (fxGain) fxGain.gain.value = effectsVolume;
          break;
        case 'pauseAll':
          // Suspending the context holds the music in place along with the effects.
          if (ctx && ctx.state === 'running') ctx.suspend();
          break;
        case 'resumeAll':
          if (ctx && unlocked && ctx.state === 'suspended') ctx.resume();
          startMusic();
          break;
      }
    }
  };
  Module['fzAudio'] = audio;

  // ----- input and page life
  function canvasPoint(canvas, clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    var sx = r.width > 0 ? canvas.width / r.width : 1, sy = r.height > 0 ? canvas.height / r.height : 1;
    return [(clientX - r.left) * sx, (clientY - r.top) * sy];
  }

  function wire() {
    var canvas = Module['canvas'];
    var call = function(name) { var f = Module['_' + name]; if (f) f.apply(null, Array.prototype.slice.call(arguments, 1)); };
    var touchPhase = function(phase, x, y) { var p = canvasPoint(canvas, x, y); call('fz_page_touch', phase, p[0], p[1]); };

    // The mouse is the finger (left button); moves and the release are heard on the window so a
    // drag that leaves the canvas still ends.
    var mouseDown = false;
    canvas.addEventListener('mousedown', function(e) {
      unlock();
      if (e.button !== 0) return;
      mouseDown = true;
      touchPhase(0, e.clientX, e.clientY);
      e.preventDefault();
    });
    window.addEventListener('mousemove', function(e) { if (mouseDown) touchPhase(1, e.clientX, e.clientY); });
    window.addEventListener('mouseup', function(e) {
      if (!mouseDown || e.button !== 0) return;
      mouseDown = false;
      touchPhase(2, e.clientX, e.clientY);
    });

    // Touch: the first finger down is the finger until it lifts; other fingers are ignored, as on
    // a phone. preventDefault keeps the browser from scrolling, zooming or faking mouse events.
    var finger = null;
    var find = function(list) {
      for (var i = 0; i < list.length; i++) if (list[i].identifier === finger) return list[i];
      return null;
    };
    canvas.addEventListener('touchstart', function(e) {
      e.preventDefault();
      if (finger === null && e.changedTouches.length > 0) {
        var t = e.changedTouches[0];
        finger = t.identifier;
        touchPhase(0, t.clientX, t.clientY);
      }
    }, { passive: false });
    canvas.addEventListener('touchmove', function(e) {
      e.preventDefault();
      var t = finger === null ? null : find(e.changedTouches);
      if (t) touchPhase(1, t.clientX, t.clientY);
    }, { passive: false });
    var lift = function(phase) {
      return function(e) {
        e.preventDefault();
        var t = finger === null ? null : find(e.changedTouches);
        if (!t) return;
        finger = null;
        touchPhase(phase, t.clientX, t.clientY);
        unlock();  // a touch's end is the gesture browsers accept for starting sound
      };
    };
    canvas.addEventListener('touchend', lift(2), { passive: false });
    canvas.addEventListener('touchcancel', lift(3), { passive: false });

    // Escape and Backspace are the back key; so is the browser's back gesture, caught by keeping
    // one extra history entry that the gesture pops.
    window.addEventListener('keydown', function(e) {
      unlock();
      if (e.key !== 'Escape' && e.key !== 'Backspace') return;
      e.preventDefault();
      if (!e.repeat) call('fz_page_back', 1);
    });
    window.addEventListener('keyup', function(e) {
      if (e.key !== 'Escape' && e.key !== 'Backspace') return;
      e.preventDefault();
      call('fz_page_back', 0);
    });
    try {
      history.pushState({ fizzlemoor: true }, '');
      window.addEventListener('popstate', function() {
        call('fz_page_back', 1);
        call('fz_page_back', 0);
        history.pushState({ fizzlemoor: true }, '');
      });
    } catch (e) { /* a page without history (file://) keeps the keys only */ }

    // A phone turned on its side shows the page's "turn your phone" picture instead of a game
    // squeezed into the middle (index.html's style sheet decides when); the game waits meanwhile
    // as it does in the background.
    var turned = window.matchMedia ? window.matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 540px)') : null;
    var shown = function() { return !document.hidden && !(turned && turned.matches); };
    var follow = function() { call('fz_page_visibility', shown() ? 1 : 0); };
    document.addEventListener('visibilitychange', follow);
    window.addEventListener('pagehide', function() { call('fz_page_visibility', 0); });
    window.addEventListener('pageshow', function() { if (shown()) call('fz_page_visibility', 1); });
    window.addEventListener('resize', function() { call('fz_page_resized'); follow(); });
    window.addEventListener('orientationchange', function() { call('fz_page_resized'); follow(); });
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();  // without it the browser never gives the context back
      call('fz_page_context_lost');
    });
    canvas.addEventListener('webglcontextrestored', function() { call('fz_page_context_restored'); });
  }

  // ----- the bands. The game is drawn for a 9:16 portrait, so a taller phone has bands above and
  // below the canvas; they take the colours of the picture's own top and bottom rows (read twice
  // a second from the kept drawing buffer), so the scene's sky and ground run on to the screen's
  // edges instead of stopping at dark bars. The phone's status bar follows the top colour.
  var bandTimer = null, bandsShown = '';
  function rowColour(gl, y, width) {
    var row = new Uint8Array(width * 4), n = 0, r = 0, g = 0, b = 0;
    gl.readPixels(0, y, width, 1, gl.RGBA, gl.UNSIGNED_BYTE, row);
    for (var i = 0; i < row.length; i += 16) { r += row[i]; g += row[i + 1]; b += row[i + 2]; n++; }
    var hex = function(v) { return ('0' + Math.round(v / n).toString(16)).slice(-2); };
    return '#' + hex(r) + hex(g) + hex(b);
  }
  function paintBands() {
    var canvas = Module['canvas'];
    if (document.hidden || !canvas || !window.fizzlemoor || window.fizzlemoor.firstFrameAt === null) return;
    var r = canvas.getBoundingClientRect();
    if (window.innerHeight - r.height < 2 && window.innerWidth - r.width < 2) return;  // no bands to fill
    var gl = canvas.getContext('webgl');
    if (!gl || gl.isContextLost()) return;
    // Rows 1 in from each edge: the very first may be a frame's anti-aliased border.
    var top = rowColour(gl, canvas.height - 2, canvas.width), bottom = rowColour(gl, 1, canvas.width);
    var wide = window.innerWidth - r.width > window.innerHeight - r.height;
    var shown = [top, bottom, wide, r.top, r.bottom].join();
    if (shown === bandsShown) return;
    bandsShown = shown;
    // Side bands (a wide window) take the same colours, split where the canvas's middle is.
    document.body.style.background = wide ? 'linear-gradient(' + top + ' 50%, ' + bottom + ' 50%)'
      : 'linear-gradient(' + top + ' 0, ' + top + ' ' + r.top + 'px, ' + bottom + ' ' + r.bottom + 'px, ' + bottom + ' 100%)';
    var theme = document.querySelector('meta[name="theme-color"]');
    if (theme) theme.setAttribute('content', top);
    window.fizzlemoor.bands = { top: top, bottom: bottom };
  }
  function startBands() { if (!bandTimer) bandTimer = setInterval(paintBands, 500); }

  // ----- one tab owns the game. The player's files are one store that each tab copies whole to
  // IndexedDB, so two tabs running at once would each write their own stale copy over the other's.
  // The tab holding the Web Lock "fizzlemoor" owns the store; another tab does not start the game
  // but shows that it is open elsewhere (Module.fzOnElsewhere) and can take over: it asks the owner
  // to let go (BroadcastChannel), the owner stops writing, lets its running copy finish and frees
  // the lock, and the new owner then loads what was saved last (IndexedDB and the journal). An
  // owner that does not answer within a few seconds loses the lock anyway (steal). A token in
  // localStorage names the owner as well, checked before every write: a tab that is not named
  // there never writes, also in a browser without Web Locks, where the newest tab owns the store.
  var ownerKey = 'fizzlemoor-owner', lockName = 'fizzlemoor';
  var me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  var owning = false, letGo = null, channel = null;
  // A page whose game never started here queues for the store (waitTurn aborts its place): once
  // the owner closes it starts by itself, so "open in another tab" never outlives the other tab.
  // It steps out of the queue while a third tab takes the store over, and queues again after.
  var waitTurn = null, queueTurn = null, takeSeenAt = 0;
  try { channel = new BroadcastChannel('fizzlemoor'); } catch (e) { channel = null; }

  function readOwner() { try { return localStorage.getItem(ownerKey); } catch (e) { return null; } }

  // Ownership ends: no more writes from this tab, the game pauses, the page says why.
  function lose() {
    if (!owning) return;
    owning = false;
    Module['fzStorageRevoked'] = true;
    var f = Module['_fz_page_suspend'];
    if (f) f();
    if (Module['fzOnElsewhere']) Module['fzOnElsewhere'](true);
  }

  function become(then) {
    owning = true;
    Module['fzStorageRevoked'] = false;
    try { localStorage.setItem(ownerKey, me); } catch (e) {}
    then();
  }

  // Holds the lock until lose() and the running copy to IndexedDB has finished.
  function hold() {
    return new Promise(function(release) {
      letGo = function() {
        lose();
        var wait = function() { if (Module['fzPersistBusy']) setTimeout(wait, 20); else release(); };
        wait();
      };
    });
  }

  if (channel) channel.onmessage = function(e) {
    if (!e.data || e.data.type !== 'take' || e.data.from === me) return;
    takeSeenAt = Date.now();
    if (owning && letGo) letGo();
    if (waitTurn) {
      waitTurn.abort();
      waitTurn = null;
      setTimeout(function() { if (queueTurn) queueTurn(); }, 5000);
    }
  };
  window.addEventListener('storage', function(e) {
    if (e.key === ownerKey && e.newValue !== me && owning) {
      if (letGo) letGo(); else lose();
    }
  });

  var owner = {
    /// Whether this tab may write the player's files now.
    mayWrite: function() {
      if (!owning) return false;
      var named = readOwner();
      if (named !== null && named !== me) { if (letGo) letGo(); else lose(); return false; }
      return true;
    },
    /// Runs `then` once this tab owns the store; with `take`, takes it from another tab, else
    /// reports Module.fzOnElsewhere(false) when another tab has it.
    claim: function(take, then) {
      var locks = navigator.locks;
      if (!locks || !locks.request) { become(then); return; }
      var granted = function(lock) {
        if (!lock) { if (Module['fzOnElsewhere']) Module['fzOnElsewhere'](false); return; }
        become(then);
        return hold();
      };
      // The request's promise fails when another tab steals the lock: that ends this tab's turn.
      var stolen = function() { if (owning) lose(); };
      if (!take) {
        locks.request(lockName, { ifAvailable: true }, function(lock) {
          if (lock) return granted(lock);
          if (Module['fzOnElsewhere']) Module['fzOnElsewhere'](false);
          queueTurn = function() {
            if (owning || !Module['fzStartWaiting'] || waitTurn) return;
            waitTurn = new AbortController();
            locks.request(lockName, { signal: waitTurn.signal }, function(next) {
              waitTurn = null;
              if (owning || !Module['fzStartWaiting']) return;
              // Handed the store while a third tab asks for it: leave it to that one.
              if (Date.now() - takeSeenAt < 5000) { setTimeout(queueTurn, 5000); return; }
              Module['fzStartWaiting'] = null;
              if (Module['fzOnOwned']) Module['fzOnOwned']();
              return granted(next);
            }).catch(function() { if (owning) lose(); });
          };
          queueTurn();
        }).catch(stolen);
        return;
      }
      if (waitTurn) { waitTurn.abort(); waitTurn = null; }
      if (channel) channel.postMessage({ type: 'take', from: me });
      var asked = new AbortController(), timer = setTimeout(function() { asked.abort(); }, 3000);
      var waited = false;
      locks.request(lockName, { signal: asked.signal }, function(lock) { waited = true; clearTimeout(timer); return granted(lock); })
        .catch(function() {
          if (waited) { stolen(); return; }
          // The owner never answered (a hung page): its lock is taken from it.
          locks.request(lockName, { steal: true }, granted).catch(stolen);
        });
    },
    /// "Play here" on a page that shows the game is open elsewhere: a page whose game never
    /// started takes the store and starts; one whose game ran starts afresh with the newest files.
    takeOver: function() {
      if (Module['fzStartWaiting']) { var start = Module['fzStartWaiting']; Module['fzStartWaiting'] = null; owner.claim(true, start); return; }
      try { sessionStorage.setItem('fizzlemoor-take', '1'); } catch (e) {}
      location.reload();
    },
    owns: function() { return owning; }
  };
  Module['fzOwner'] = owner;

  // ----- what a test may ask
  window.fizzlemoor = {
    /// One harness query ("state", "board", "where IMAGE", "cell R,C", "store KEY"): its JSON
    /// lines as text, or "error: ..." when it cannot be answered.
    query: function(line) {
      var f = Module['_fz_query'];
      if (!f || !Module['calledRun']) return 'error: not started';
      var len = lengthBytesUTF8(line) + 1, p = Module._malloc(len);
      stringToUTF8(line, p, len);
      var out = UTF8ToString(f(p));
      Module._free(p);
      return out;
    },
    /// The state object, or null before the game runs.
    state: function() {
      var t = window.fizzlemoor.query('state');
      return t.indexOf('error:') === 0 ? null : JSON.parse(t);
    },
    /// A design point (origin bottom left) as page coordinates for a pointer.
    designToClient: function(x, y) {
      var c = Module['canvas'], r = c.getBoundingClientRect();
      var s = r.height / 1280;
      return [r.left + x * s, r.top + (1280 - y) * s];
    },
    /// Completed writes not yet copied to IndexedDB (they are in the journal meanwhile).
    persistPending: function() { return Module['_fz_persist_pending'] ? Module['_fz_persist_pending']() : 0; },
    /// Frame timing (bench/web_frame.mjs): measure(true) starts afresh, frameStats() reports.
    measure: function(on) { if (Module['_fz_page_measure']) Module['_fz_page_measure'](on ? 1 : 0); },
    frameStats: function() { return Module['_fz_page_frame_stats'] ? UTF8ToString(Module['_fz_page_frame_stats']()) : ''; },
    /// Whether this tab owns the player's store, and "Play here" for a tab that does not.
    owns: function() { return owner.owns(); },
    takeOver: function() { owner.takeOver(); },
    firstFrameAt: null,
    /// The colours the bands around the canvas took last ({top, bottom}), null before.
    bands: null,
    readyAt: null
  };
  Module['fzOnFirstFrame'] = function() { window.fizzlemoor.firstFrameAt = performance.now(); startBands(); };
  var ready = Module['fzOnReady'];
  Module['fzOnReady'] = function(ok) {
    window.fizzlemoor.readyAt = performance.now();
    window.fizzlemoor.started = ok;
    if (ready) ready(ok);
  };
  Module['preRun'] = [].concat(Module['preRun'] || [], [wire]);
})();
