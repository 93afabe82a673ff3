// Runs inside the module before it starts: the data folder on IndexedDB, the page's hooks, and
// window.hayride for tests and reviewers (docs/web.md).

Module.canvas = document.getElementById('canvas');
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The data folder lives in memory and is mirrored to IndexedDB: load it before the game reads it.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('hayride-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('hayride: cannot read saved data', err);
    hayrideTakeStash();
    removeRunDependency('hayride-data');
  });
});

// Writes the data folder to IndexedDB. Syncs must not overlap: one in flight, and a flag that asks
// for one more after it (the files may have changed while it ran).
(function () {
  var inFlight = false, again = false, waiters = [];
  function run() {
    inFlight = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.error('hayride: cannot store data', err);
      inFlight = false;
      if (again) return run();
      var done = waiters;
      waiters = [];
      done.forEach(function (w) { w(); });
    });
  }
  Module.hayrideSync = function () {
    if (inFlight) again = true; else run();
  };
  // Resolves once every write asked for so far is in IndexedDB.
  Module.hayrideSynced = function () {
    return new Promise(function (resolve) {
      if (!inFlight) resolve(); else waiters.push(resolve);
    });
  };
})();

(function () {
  var resolveReady, rejectReady;
  var ready = new Promise(function (resolve, reject) { resolveReady = resolve; rejectReady = reject; });
  Module.hayrideLevelFrame = function () {
    resolveReady({ ms: performance.now() });
  };
  Module.hayrideFailed = function (message) {
    if (window.hayridePage) window.hayridePage.fail(message);
    rejectReady(new Error(message));
  };
  window.hayride = {
    // The game's state: the same object as the simulator's last transcript line (without its
    // "event", "t" and "frame"): scene, vehicle, running, joystick, currency, loading.
    state: function () {
      if (!Module.calledRun) return {};
      return JSON.parse(UTF8ToString(Module._hayride_state()));
    },
    // The main thread's milliseconds per frame (cpuMs, and its logic, physics, render, gather and
    // submit parts) averaged over the frames since the last call, and the renderer's counts of the
    // last frame (drawCalls, instances, uiQuads, ...); each call starts a new window.
    frameStats: function () {
      if (!Module.calledRun) return {};
      return JSON.parse(UTF8ToString(Module._hayride_frame_stats()));
    },
    // Resolves with {ms: time since navigation} once the first level frame is drawn.
    ready: ready,
    // Saves now (as leaving the page does) and resolves once the save is stored in IndexedDB.
    save: function () {
      Module._hayride_save();
      return Module.hayrideSynced();
    },
  };
})();

// A page being left (pagehide) runs no more callbacks, so the sync above may never write what the
// last save changed; browsers drop an IndexedDB write begun in pagehide too. Hiding therefore also
// copies the data folder's files into local storage, which writes at once; the next start takes each
// copy that is newer than the file read back from IndexedDB.
var hayrideStashKey = 'hayride-data-folder';
var hayrideStashMaxBytes = 512 * 1024;  // per file: local storage holds a few megabytes in all
Module.hayrideStash = function () {
  try {
    var files = {};
    FS.readdir('/data').forEach(function (name) {
      var path = '/data/' + name;
      var stat = FS.stat(path);
      if (!FS.isFile(stat.mode) || stat.size > hayrideStashMaxBytes) return;
      var bytes = FS.readFile(path), text = '';
      for (var i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      files[name] = { mtime: stat.mtime.getTime(), data: btoa(text) };
    });
    localStorage.setItem(hayrideStashKey, JSON.stringify(files));
  } catch (e) {
    console.error('hayride: cannot keep a copy of the data folder', e);
  }
};
function hayrideTakeStash() {
  var text;
  try {
    text = localStorage.getItem(hayrideStashKey);
  } catch (e) {
    return;
  }
  if (!text) return;
  var taken = 0;
  try {
    var files = JSON.parse(text);
    Object.keys(files).forEach(function (name) {
      if (name.indexOf('/') >= 0 || name === '.' || name === '..') return;
      var path = '/data/' + name, copy = files[name], stored = null;
      try { stored = FS.stat(path).mtime.getTime(); } catch (e) {}
      if (stored !== null && stored >= copy.mtime) return;
      var raw = atob(copy.data), bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
      FS.writeFile(path, bytes);
      FS.utime(path, copy.mtime, copy.mtime);
      taken++;
    });
  } catch (e) {
    console.error('hayride: cannot read the copy of the data folder', e);
    return;  // left in place for a later start
  }
  localStorage.removeItem(hayrideStashKey);
  if (taken) Module.hayrideSync();
}

// Leaving the page may not fire unload on a phone: pagehide pauses the game, which saves and keeps a
// copy of the data folder (visibility changes reach the module directly). A page kept for the back
// button and shown again plays on.
window.addEventListener('pagehide', function () {
  if (Module.calledRun) Module._hayride_page_hidden();
});
window.addEventListener('pageshow', function () {
  if (Module.calledRun && !document.hidden) Module._hayride_page_shown();
});

// Browsers start audio suspended until a user gesture; resume it on the first touch or click.
(function () {
  function unlock() {
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
      }
    }
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });
})();
