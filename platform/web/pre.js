// The page's side of the game's platform, run before its main: the saves'
// folder kept in the browser's IndexedDB, and SDL's settings for the page.
//
// SDL puts the app's data folder under /libsdl/; that folder is mounted from
// IndexedDB and read in before the game starts, and written back after every
// save (each lands as a file renamed over the old one) and when the page is
// hidden or closed, so a reload or a closed tab loses nothing that was saved.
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
  var saves = { syncs: 0, failures: 0, lastError: '' };
  Module['idleGame'].saves = saves;
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);

  var syncing = false;
  var again = false;
  function sync() {
    // One write-back at a time; saves during it are taken by one more after it.
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        saves.failures++;
        saves.lastError = String(error);
        console.error('idle-defence: the saves could not be kept in IndexedDB: ' + error);
      } else {
        saves.syncs++;
      }
      if (again) {
        again = false;
        sync();
      }
    });
  }
  saves.sync = sync;

  addRunDependency('idle-saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('idle-defence: the saves could not be read from IndexedDB: ' + error);
    removeRunDependency('idle-saves');
  });

  // Every save file lands by a rename over the old one.
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (String(to).indexOf(root + '/') === 0) sync();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync();
  });
  window.addEventListener('pagehide', sync);
});
