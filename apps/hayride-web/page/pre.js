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
    // Resolves with {ms: time since navigation} once the first level frame is drawn.
    ready: ready,
    // Saves now (as leaving the page does) and resolves once the save is stored in IndexedDB.
    save: function () {
      Module._hayride_save();
      return Module.hayrideSynced();
    },
  };
})();

// Leaving the page may not fire unload on a phone: save on pagehide (visibility is the module's).
window.addEventListener('pagehide', function () {
  if (Module.calledRun) Module._hayride_page_hidden();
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
