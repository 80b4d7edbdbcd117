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
    // The keys that play without a finger go to the engine as its key codes (engine/core/Event.h).
    var keyCodes = {
      ArrowLeft: 101, ArrowRight: 102, ArrowUp: 103, ArrowDown: 104, Delete: 105, KeyW: 106, KeyA: 107,
      KeyS: 108, KeyD: 109, Space: 59, Enter: 35, Tab: 100, Numpad1: 120, Numpad2: 121, Numpad3: 122,
      Numpad4: 123, Numpad5: 124, Numpad6: 125, Numpad7: 126, Numpad8: 127, Numpad9: 128, NumpadEnter: 129
    };
    window.addEventListener('keydown', function(e) {
      unlock();
      var code = keyCodes[e.code];
      if (code) {
        e.preventDefault();
        if (!e.repeat) call('fz_page_key', code, 1);
        return;
      }
      if (e.key !== 'Escape' && e.key !== 'Backspace') return;
      e.preventDefault();
      if (!e.repeat) call('fz_page_back', 1);
    });
    window.addEventListener('keyup', function(e) {
      var code = keyCodes[e.code];
      if (code) {
        e.preventDefault();
        call('fz_page_key', code, 0);
        return;
      }
      if (e.key !== 'Escape' && e.key !== 'Backspace') return;
      e.preventDefault();
      call('fz_page_back', 0);
    });
    // Game controllers (the Gamepad API's standard mapping): the d-pad or the left stick, A, B and
    // Start go to the engine as its Pad keys (200 up, 201 down, 202 left, 203 right, 204 A, 205 B,
    // 206 Start). Polled each animation frame while a controller is connected.
    var padButtons = { 12: 200, 13: 201, 14: 202, 15: 203, 0: 204, 1: 205, 9: 206 };
    var padHeld = {};
    var padPolling = false;
    var padSet = function(code, down) {
      if (!!padHeld[code] === down) return;
      padHeld[code] = down;
      call('fz_page_key', code, down ? 1 : 0);
    };
    var pollPads = function() {
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      var any = false, pressed = {};
      for (var i = 0; i < pads.length; ++i) {
        var pad = pads[i];
        if (!pad || !pad.connected) continue;
        any = true;
        Object.keys(padButtons).forEach(function(b) {
          if (pad.buttons[b] && pad.buttons[b].pressed) pressed[padButtons[b]] = true;
        });
        // The stick presses past half way and lets go under a third (the gap stops a stick
        // resting near the line from pressing again and again).
        var x = pad.axes[0] || 0, y = pad.axes[1] || 0;
        [[x, 202, 203], [y, 200, 201]].forEach(function(a) {
          var v = a[0];
          if (v <= -0.5 || (padHeld[a[1]] && v < -0.33)) pressed[a[1]] = true;
          if (v >= 0.5 || (padHeld[a[2]] && v > 0.33)) pressed[a[2]] = true;
        });
      }
      [200, 201, 202, 203, 204, 205, 206].forEach(function(code) { padSet(code, !!pressed[code]); });
      if (any) requestAnimationFrame(pollPads);
      else padPolling = false;
    };
    window.addEventListener('gamepadconnected', function() {
      if (padPolling) return;
      padPolling = true;
      requestAnimationFrame(pollPads);
    });

    try {
      history.pushState({ fizzlemoor: true }, '');
      window.addEventListener('popstate', function() {
        call('fz_page_back', 1);
        call('fz_page_back', 0);
        history.pushState({ fizzlemoor: true }, '');
      });
    } catch (e) { /* a page without history (file://) keeps the keys only */ }

    document.addEventListener('visibilitychange', function() { call('fz_page_visibility', document.hidden ? 0 : 1); });
    window.addEventListener('pagehide', function() { call('fz_page_visibility', 0); });
    window.addEventListener('pageshow', function() { if (!document.hidden) call('fz_page_visibility', 1); });
    window.addEventListener('resize', function() { call('fz_page_resized'); });
    window.addEventListener('orientationchange', function() { call('fz_page_resized'); });
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();  // without it the browser never gives the context back
      call('fz_page_context_lost');
    });
    canvas.addEventListener('webglcontextrestored', function() { call('fz_page_context_restored'); });
  }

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
    firstFrameAt: null,
    readyAt: null
  };
  Module['fzOnFirstFrame'] = function() { window.fizzlemoor.firstFrameAt = performance.now(); };
  var ready = Module['fzOnReady'];
  Module['fzOnReady'] = function(ok) {
    window.fizzlemoor.readyAt = performance.now();
    window.fizzlemoor.started = ok;
    if (ready) ready(ok);
  };
  Module['preRun'] = [].concat(Module['preRun'] || [], [wire]);
})();
