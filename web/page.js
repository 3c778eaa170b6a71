// The page's side of the game, run before it starts: the game's data folder on
// the browser's storage, the time service at the page's own address, and what
// the page's tests read.
(function () {
  // SDL's per-user folder, where the game keeps its record and preferences.
  var dataRoot = '/libsdl';
  // Set by "?state" in the address: the game writes its state here every few frames.
  var stateFile = '/tmp/screwpuzzle-state.json';
  var query = new URLSearchParams(location.search);

  var syncing = false, syncAgain = false;
  function persist() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('screwpuzzle: cannot keep the saved data: ' + error);
      syncing = false;
      Module.savedAt = performance.now();
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }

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
      if (to.indexOf(dataRoot + '/') === 0) persist();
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
