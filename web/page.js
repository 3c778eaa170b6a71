// The page's side of the game, run before it starts: the game's data folder on
// the browser's storage, the time service at the page's own address, and what
// the page's tests read.
(function () {
  // SDL's per-user folder, where the game keeps its record and preferences.
  var dataRoot = '/libsdl';
  // Set by "?state" in the address: the game writes its state here every few frames.
  var stateFile = '/tmp/screwpuzzle-state.json';
  var query = new URLSearchParams(location.search);

  // Files finished in the data folder, and how many of them storage holds.
  var finished = 0, stored = 0;
  var syncing = false, syncAgain = false;
  function persist() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    var covered = finished;
    FS.syncfs(false, function (error) {
      if (error) console.error('screwpuzzle: cannot keep the saved data: ' + error);
      else stored = covered;
      syncing = false;
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }
  // True once every file the game has finished is in the browser's storage.
  Module.allStored = function () { return stored === finished; };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(dataRoot);
    FS.mount(IDBFS, {}, dataRoot);
    addRunDependency('saved-data');
    FS.syncfs(true, function (error) {
      if (error) console.error('screwpuzzle: cannot read the saved data: ' + error);
      removeRunDependency('saved-data');
    });
    // The game finishes every file by renaming a complete temporary one over it:
    // that is the moment to copy the folder to storage.
    var rename = FS.rename;
    FS.rename = function (from, to) {
      rename(from, to);
      if (to.indexOf(dataRoot + '/') !== 0) return;
      ++finished;
      persist();
    };
    ENV['SCREWPUZZLE_TIME_URL'] = location.origin;
  });

  Module.arguments = Module.arguments || [];
  if (query.has('state')) Module.arguments.push('--state-file', stateFile);

  // The game's state as the scripted play's "state" line shows it, or null
  // before the first one is written.
  Module.gameState = function () {
    try {
      return JSON.parse(FS.readFile(stateFile, { encoding: 'utf8' }));
    } catch (e) {
      return null;
    }
  };

  Module.frameCount = 0;
  Module.onFrame = function () {
    if (Module.frameCount++ === 0) {
      Module.firstFrameAt = performance.now();
      // SDL fits a resizable window to the page on a resize: fit it once now.
      window.dispatchEvent(new Event('resize'));
    }
  };
})();
