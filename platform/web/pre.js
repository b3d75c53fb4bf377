// The page's side of the game's platform, run before its main: the saves'
// folder kept in the browser's IndexedDB, and SDL's settings for the page.
//
// SDL puts the app's data folder under /libsdl/; that folder is mounted from
// IndexedDB and read in before the game starts, and written back after every
// save (each lands as a file renamed over the old one) and when the page is
// hidden or closed, so a reload or a closed tab loses nothing that was saved.
// A write-back that fails is told to the game, which shows it as a save that
// failed until one lands again.
// The page reads what the frames count (platform/web/WebFramePacer.cpp).
Module['idleGame'] = Module['idleGame'] || {};
Module['idleGame'].frames = 0;
Module['idleGame'].frameTimes = [];

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The game gives every frame back to the browser itself (platform/web);
  // SDL must not also wait inside its buffer swap.
  ENV['SDL_EMSCRIPTEN_ASYNCIFY'] = '0';
  // The renderer the page chose (web/index.html), else SDL's first choice.
  if (Module['idleRenderer']) ENV['SDL_RENDER_DRIVER'] = Module['idleRenderer'];

  var root = '/libsdl';
  // failure: why the saves are not in the browser's storage now ('' while
  // they are), with changes counted for the game to notice (WebPage.cpp).
  // busy: a write-back runs or is due.
  var saves = { syncs: 0, failures: 0, lastError: '', failure: '', changes: 0, off: false, busy: false };
  Module['idleGame'].saves = saves;
  function setFailure(text) {
    if (saves.failure === text) return;
    saves.failure = text;
    saves.changes++;
  }
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);

  // The file system's own handlers of a failed IndexedDB request lose its
  // error and never call back, so a write-back refused (a full quota) would
  // look like one that never ends, and a refused database like a load that
  // never ends. The page opens the database itself, and ends a write-back
  // whose transaction aborted with that transaction's error.
  var pending = null;
  function settle(error) {
    if (!pending) return;
    var done = pending;
    pending = null;
    clearTimeout(done.timer);
    done(error);
  }
  function run(populate, done) {
    pending = done;
    // A request that neither succeeds nor fails (a storage that hangs).
    done.timer = setTimeout(function () {
      settle({ name: 'TimeoutError', message: 'the browser\'s storage did not answer in 20 s' });
    }, 20000);
    FS.syncfs(populate, settle);
  }
  function openStore(callback) {
    var answered = false;
    function done(error) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      callback(error);
    }
    var timer = setTimeout(function () {
      done({ name: 'TimeoutError', message: 'the browser\'s storage did not open in 20 s' });
    }, 20000);
    var req;
    try {
      req = indexedDB.open(root, IDBFS.DB_VERSION);
    } catch (e) {
      return done(e);
    }
    req.onupgradeneeded = function () {
      var db = req.result;
      var store = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME) ? req.transaction.objectStore(IDBFS.DB_STORE_NAME)
                                                                    : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      var db = req.result;
      var transaction = db.transaction;
      db.transaction = function () {
        var t = transaction.apply(db, arguments);
        t.addEventListener('abort', function () {
          settle(t.error || { name: 'AbortError', message: 'the browser dropped the write' });
        });
        return t;
      };
      IDBFS.dbs[root] = db;
      done(null);
    };
    req.onerror = function (e) {
      e.preventDefault();
      done(req.error || { name: 'UnknownError', message: 'the database could not be opened' });
    };
  }

  var syncing = false;
  var again = false;
  function sync() {
    // A page that could not read the stored saves, or that another tab's
    // game holds, writes nothing: its copy would replace the stored one.
    if (saves.off) return;
    // One write-back at a time; saves during it are taken by one more after it.
    saves.busy = true;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    run(false, function (error) {
      syncing = false;
      saves.busy = again;
      if (error) {
        saves.failures++;
        saves.lastError = errorText(error);
        setFailure('the browser refused to keep it: ' + errorName(error));
        console.error('idle-defence: the saves could not be kept in IndexedDB: ' + saves.lastError);
      } else {
        saves.syncs++;
        setFailure('');
      }
      if (again) {
        again = false;
        sync();
      }
    });
  }
  saves.sync = sync;
  // For the banner, which has room for a line: "QuotaExceededError", what a
  // player can look up. The console gets the whole message.
  function errorName(error) {
    return String(error && error.name || error);
  }
  function errorText(error) {
    if (error && error.name && error.message) return error.name + ': ' + error.message;
    return String(error && (error.name || error.message) || error);
  }

  addRunDependency('idle-saves');
  function unreadable(error) {
    // What is stored, if anything, is kept as it is: writing this page's
    // fresh start over it would lose it for good.
    saves.off = true;
    saves.lastError = errorText(error);
    setFailure('the browser\'s storage cannot be read: ' + errorName(error));
    console.error('idle-defence: the saves could not be read from IndexedDB: ' + saves.lastError);
    removeRunDependency('idle-saves');
  }
  var haveStorage;
  try {
    // Blocked site data fails here at once in some browsers, later in others.
    haveStorage = typeof indexedDB === 'object' && indexedDB !== null;
  } catch (e) {
    haveStorage = false;
  }
  if (!haveStorage) {
    saves.off = true;
    setFailure('this browser gives the page no storage (site data blocked?)');
    removeRunDependency('idle-saves');
  } else {
    openStore(function (error) {
      if (error) return unreadable(error);
      run(true, function (error) {
        if (error) return unreadable(error);
        removeRunDependency('idle-saves');
      });
    });
  }

  // One game per origin: the browser's lock, taken before the game starts and
  // held until the tab closes or crashes (platform/web/WebFolderLock.cpp).
  // A tab that finds it taken waits for it and then starts afresh, reading
  // what the other tab saved.
  var lockName = 'idle-defence-saves';
  if (navigator.locks && navigator.locks.request) {
    addRunDependency('idle-lock');
    navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
      if (!lock) {
        Module['idleGame'].lock = 'in-use';
        saves.off = true;
        navigator.locks.request(lockName, function () {
          location.reload();
          return new Promise(function () {});
        });
        removeRunDependency('idle-lock');
        return;
      }
      Module['idleGame'].lock = 'held';
      removeRunDependency('idle-lock');
      return new Promise(function () {});
    });
  } else {
    Module['idleGame'].lock = 'none';
  }

  // Every save file lands by a rename over the old one; so does an export,
  // which the page hands to the player as a download (web/index.html).
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (String(to).indexOf(root + '/') !== 0) return;
    sync();
    if (/\/exports\/[^/]+\.json$/.test(to) && Module['idleGame'].exported) Module['idleGame'].exported(String(to));
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync();
  });
  window.addEventListener('pagehide', sync);
});
