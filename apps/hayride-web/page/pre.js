// Runs inside the module before it starts (docs/web.md):
//   the storage report   what of the browser's storage fails now, for the state, the console, the page
//   the data folder      /data in memory, loaded from IndexedDB, written back one sync at a time
//   its copy             the save and the preferences in local storage, written at once on hiding
//   window.hayride       the game's state, frame costs and save, for tests and reviewers
//   page events, sound

Module.canvas = document.getElementById('canvas');

function hayrideDescribe(e) {
  if (!e) return 'an unknown error';
  if (e.name && e.message) return e.name + ': ' + e.message;
  return String(e.message || e.name || e);
}

// What fails now, one message each: 'sync' (IndexedDB) and 'stash' (the copy in local storage).
// Logged once when it starts failing and once when it works again; the page shows a failing sync.
var hayrideStorage = {};
function hayrideStorageReport(what, error, notice) {
  if (error) {
    if (!(what in hayrideStorage)) console.error('hayride: ' + error);
    hayrideStorage[what] = error;
  } else if (what in hayrideStorage) {
    delete hayrideStorage[what];
    console.log('hayride: ' + (what === 'sync' ? 'the data folder is stored in IndexedDB again'
                                                : 'the copy of the data folder fits in local storage again'));
  }
  if (what === 'sync' && window.hayridePage) window.hayridePage.storage(error ? notice : '');
}

// Set when the data folder could not be read back from IndexedDB: what is stored there (and in the
// copy in local storage) may be the player's progress, so this page writes over neither.
var hayrideUnread = false;

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  IDBFS.reconcile = hayrideReconcile;
  // The data folder lives in memory and is mirrored to IndexedDB: load it before the game reads it.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('hayride-data');
  FS.syncfs(true, function (err) {
    if (err) {
      hayrideUnread = true;
      hayrideStorageReport('sync', 'cannot read the saved data from IndexedDB (' + hayrideDescribe(err) +
                           '); this page stores nothing over it', 'Your saved game could not be read: ' +
                           'what you play now is not saved. Reload to try again.');
    }
    hayrideTakeStash();
    removeRunDependency('hayride-data');
  });
});

// Copies the differing entries one way between the data folder and IndexedDB (src to dst, as
// IDBFS's own does), in one transaction, and calls back exactly once: IDBFS's own never calls back
// when the transaction aborts (a full quota fails at the commit) and loses the errors of requests.
function hayrideReconcile(src, dst, callback) {
  if (!src || !dst) return callback(new Error('cannot list the data folder in IndexedDB'));
  var create = Object.keys(src.entries).filter(function (path) {
    var there = dst.entries[path];
    return !there || there.timestamp.getTime() !== src.entries[path].timestamp.getTime();
  });
  var remove = Object.keys(dst.entries).filter(function (path) { return !src.entries[path]; });
  if (!create.length && !remove.length) return callback(null);
  var ended = false;
  function end(err) {
    if (ended) return;
    ended = true;
    callback(err);
  }
  var db = src.type === 'remote' ? src.db : dst.db, transaction;
  try {
    transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
  } catch (e) {
    // A connection the browser closed (its data cleared, say) stays unusable: open a new one next time.
    for (var name in IDBFS.dbs) if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name];
    return end(e);
  }
  transaction.oncomplete = function () { end(null); };
  // A failed request aborts the transaction too: all of the sync is stored or none of it.
  transaction.onabort = function () { end(transaction.error || new Error('the IndexedDB write was aborted')); };
  var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
  function failed(err) {
    if (!err) return;
    end(err);
    try { transaction.abort(); } catch (e) {}
  }
  function attempt(step) {
    try { step(); } catch (e) { failed(e); }
  }
  create.sort().forEach(function (path) {
    attempt(function () {
      if (dst.type === 'local') {
        var request = store.get(path);
        request.onsuccess = function () { IDBFS.storeLocalEntry(path, request.result, failed); };
      } else {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) return failed(err);
          attempt(function () { store.put(entry, path); });
        });
      }
    });
  });
  // Files before the folders that hold them.
  remove.sort().reverse().forEach(function (path) {
    attempt(function () {
      if (dst.type === 'local') IDBFS.removeLocalEntry(path, failed);
      else store.delete(path);
    });
  });
}

// Writes the data folder to IndexedDB. Syncs must not overlap: one in flight, and a flag that asks
// for one more after it (the files may have changed while it ran). Every sync ends, failed or not;
// Module.hayrideSync(done) calls done(error or null) once a sync begun after the call has ended.
(function () {
  var inFlight = false, again = false, waiters = [];
  function finish(err) {
    var done = waiters;
    waiters = [];
    done.forEach(function (w) { w(err); });
  }
  function run() {
    inFlight = true;
    again = false;
    FS.syncfs(false, function (err) {
      inFlight = false;
      if (again) return run();
      var message = err ? 'cannot store the data folder in IndexedDB: ' + hayrideDescribe(err) : null;
      var notice = err && err.name === 'QuotaExceededError'
                       ? 'Your progress cannot be saved: this browser\u2019s storage is full.'
                       : 'Your progress cannot be saved in this browser\u2019s storage.';
      hayrideStorageReport('sync', message, notice);
      finish(message ? new Error(message) : null);
    });
  }
  Module.hayrideSync = function (done) {
    if (done) waiters.push(done);
    if (hayrideUnread) return finish(new Error(hayrideStorage.sync));
    if (inFlight) again = true; else run();
  };
})();

(function () {
  var resolveReady, rejectReady;
  var ready = new Promise(function (resolve, reject) { resolveReady = resolve; rejectReady = reject; });
  var levelFrames = [];
  Module.hayrideLevelFrame = function (scene) {
    var ms = performance.now();
    levelFrames.push({ scene: scene, ms: ms });
    resolveReady({ ms: ms });
  };
  Module.hayrideFailed = function (message) {
    if (window.hayridePage) window.hayridePage.fail(message);
    rejectReady(new Error(message));
  };
  window.hayride = {
    // The game's state: the same object as the simulator's last transcript line (without its
    // "event", "t" and "frame"): scene, vehicle, running, joystick, currency, loading; and storage
    // ({sync, stash}: what of the browser's storage fails now) while something does.
    state: function () {
      if (!Module.calledRun) return {};
      var state = JSON.parse(UTF8ToString(Module._hayride_state()));
      if (Object.keys(hayrideStorage).length) state.storage = Object.assign({}, hayrideStorage);
      return state;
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
    // Each level's first frame since the page loaded, in order: {scene (build index), ms
    // (performance.now() once the frame is drawn)}; a level loaded again (Retry) is a new entry.
    levelFrames: function () {
      return levelFrames.map(function (f) { return { scene: f.scene, ms: f.ms }; });
    },
    // Seconds the game has been advanced by so far: the sum of its frames' times (each at most 0.1 s).
    played: function () { return Module.hayridePlayed || 0; },
    // Saves now (as leaving the page does); resolves once the save is stored in IndexedDB, rejects
    // with the reason when it cannot be.
    save: function () {
      return new Promise(function (resolve, reject) {
        if (Module.calledRun) Module._hayride_save();
        Module.hayrideSync(function (err) {
          if (err) reject(err); else resolve();
        });
      });
    },
  };
})();

// A page being left (pagehide) runs no more callbacks, so the sync above may never write what the
// last save changed; browsers drop an IndexedDB write begun in pagehide too. Hiding therefore also
// copies the data folder's files into local storage, which writes at once, one entry a file: the
// save and the preferences first (what a player would lose), then any other file of up to 512 KB;
// never a file set aside, a temporary or a log, which would only crowd the few megabytes local
// storage holds. Copies of files no longer kept are removed first, which frees room. The next start
// takes each copy that is newer than the file read back from IndexedDB, and removes the copies once
// IndexedDB holds what they held.
var hayrideStashPrefix = 'hayride-data/';          // + the file's name: {mtime, data (base64)}
var hayrideStashOldKey = 'hayride-data-folder';    // an older build's copy: every file in one entry
var hayrideStashFirst = ['save.sav', 'prefs.json'];
var hayrideStashMaxBytes = 512 * 1024;             // for the other files

// Not a copy worth keeping: a file set aside ("save.sav.corrupt-*", "save.sav.old-*",
// "save.sav.unfit-*", "prefs.json.corrupt-*", "*.replaced-*"), the game's own copy beside a file
// ("save.sav.backup", the same bytes as the file), a temporary ("*.tmp-*") or a log
// ("analytics*.jsonl").
function hayrideStashable(name) {
  var aside = /\.(corrupt|old|unfit|replaced|tmp)-/.test(name) || /\.backup$/.test(name);
  return name !== '.' && name !== '..' && name.indexOf('/') < 0 && !aside && !/^analytics.*\.jsonl$/.test(name);
}

Module.hayrideStash = function () {
  if (hayrideUnread) return;
  var names, missed = [], error = null;
  try {
    names = FS.readdir('/data').filter(function (name) {
      if (!hayrideStashable(name)) return false;
      var stat = FS.stat('/data/' + name);
      var first = hayrideStashFirst.indexOf(name) >= 0;
      return FS.isFile(stat.mode) && (first || stat.size <= hayrideStashMaxBytes);
    });
    var rank = function (name) {
      var i = hayrideStashFirst.indexOf(name);
      return i < 0 ? hayrideStashFirst.length : i;
    };
    names.sort(function (a, b) { return rank(a) - rank(b) || (a < b ? -1 : a > b ? 1 : 0); });
    Object.keys(localStorage).forEach(function (key) {
      var copyOf = key.indexOf(hayrideStashPrefix) === 0 ? key.slice(hayrideStashPrefix.length) : null;
      var stale = key === hayrideStashOldKey || (copyOf !== null && names.indexOf(copyOf) < 0);
      if (stale) localStorage.removeItem(key);
    });
  } catch (e) {
    hayrideStorageReport('stash', 'cannot keep a copy of the data folder in local storage: ' +
                                      hayrideDescribe(e));
    return;
  }
  names.forEach(function (name) {
    try {
      var path = '/data/' + name, bytes = FS.readFile(path), text = '';
      for (var i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      var copy = JSON.stringify({ mtime: FS.stat(path).mtime.getTime(), data: btoa(text) });
      localStorage.setItem(hayrideStashPrefix + name, copy);
    } catch (e) {
      missed.push(name);
      error = error || e;
    }
  });
  if (!missed.length) return hayrideStorageReport('stash', null);
  hayrideStorageReport('stash', error.name === 'QuotaExceededError'
                                    ? 'local storage is full: no copy of ' + missed.join(', ') + ' was kept'
                                    : 'cannot keep a copy of ' + missed.join(', ') + ' in local storage: ' +
                                          hayrideDescribe(error));
};

function hayrideTakeStash() {
  var entries = [], copies = [];  // copies: {entry, name, copy}; the older build's first, so a newer one wins
  try {
    Object.keys(localStorage).forEach(function (key) {
      if (key === hayrideStashOldKey || key.indexOf(hayrideStashPrefix) === 0)
        entries.push({ key: key, text: localStorage.getItem(key) });
    });
  } catch (e) {
    console.error('hayride: cannot read the copy of the data folder in local storage: ' + hayrideDescribe(e));
    return;
  }
  var unreadable = [];
  entries.forEach(function (entry) {
    try {
      var parsed = JSON.parse(entry.text);
      if (entry.key !== hayrideStashOldKey)
        return copies.push({ entry: entry, name: entry.key.slice(hayrideStashPrefix.length), copy: parsed });
      Object.keys(parsed).forEach(function (name) {
        copies.unshift({ entry: entry, name: name, copy: parsed[name] });
      });
    } catch (e) {
      unreadable.push(entry);
    }
  });
  var taken = 0;
  copies.forEach(function (c) {
    if (!hayrideStashable(c.name)) return;
    var path = '/data/' + c.name, stored = null;
    try { stored = FS.stat(path).mtime.getTime(); } catch (e) {}
    if (stored !== null && stored >= c.copy.mtime) return;
    try {
      if (typeof c.copy.mtime !== 'number' || typeof c.copy.data !== 'string') throw new Error('not a copy');
      var raw = atob(c.copy.data), bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
      FS.writeFile(path, bytes);
      FS.utime(path, c.copy.mtime, c.copy.mtime);
      taken++;
    } catch (e) {
      unreadable.push(c.entry);
    }
  });
  // An unreadable copy stays as it is; the next hiding writes over it or prunes it.
  if (unreadable.length) {
    console.error('hayride: cannot read the copies in local storage ' +
                  unreadable.map(function (e) { return e.key; }).join(', '));
  }
  if (hayrideUnread) return;  // the copies may be all there is of the player's progress
  // The copies go once IndexedDB holds what they held; one written since (by this page) stays.
  var drop = function (err) {
    if (err) return;
    entries.forEach(function (entry) {
      try {
        var same = localStorage.getItem(entry.key) === entry.text;
        if (same && unreadable.indexOf(entry) < 0) localStorage.removeItem(entry.key);
      } catch (e) {}
    });
  };
  if (taken) Module.hayrideSync(drop); else drop(null);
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

// Browsers let audio start only after a user gesture: the game opens its sound device at the first
// touch, click or key (making it earlier is a long wait for a device that stays silent), and one
// made suspended is resumed.
(function () {
  function unlock() {
    if (Module.calledRun && Module._hayride_audio_gesture) Module._hayride_audio_gesture();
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
