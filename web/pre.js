// Runs inside the game's module before it starts. The shipped data tree is preloaded
// under /ship; the game runs in /game, where image/, sound/ and data/ link to it and
// save/, config/ and replay/ live in the browser's IndexedDB (kept across reloads and
// browser restarts). The target table and the tutorial's replay are game data: they
// are copied over the stored folders at every start.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var kept = ['save', 'config', 'replay', 'workshop'];
  FS.mkdir('/game');
  kept.forEach(function (d) {
    FS.mkdir('/game/' + d);
    FS.mount(IDBFS, {}, '/game/' + d);
  });
  addRunDependency('tg-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saves could not be read from the browser storage', err);
    removeRunDependency('tg-saves');
  });
  addOnPreMain(function () {
    ['image', 'sound', 'data'].forEach(function (d) {
      if (FS.analyzePath('/ship/' + d).exists) FS.symlink('/ship/' + d, '/game/' + d);
    });
    ['replay/0', 'replay/1', 'replay/2'].forEach(function (d) {
      if (!FS.analyzePath('/game/' + d).exists) FS.mkdir('/game/' + d);
    });
    copyTree('/ship/save', '/game/save');
    copyTree('/ship/replay', '/game/replay');
    FS.chdir('/game');
  });
});

function copyTree(from, to) {
  if (!FS.analyzePath(from).exists) return;
  FS.readdir(from).forEach(function (name) {
    if (name === '.' || name === '..') return;
    var src = from + '/' + name, dst = to + '/' + name;
    if (FS.isDir(FS.stat(src).mode)) {
      if (!FS.analyzePath(dst).exists) FS.mkdir(dst);
      copyTree(src, dst);
    } else {
      FS.writeFile(dst, FS.readFile(src));
    }
  });
}

// Called by the game after every save file it writes. One copy to IndexedDB at a time;
// a save written meanwhile is copied by one more run right after.
(function () {
  var running = false, again = false;
  Module.tgSyncSaves = function () {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('saves could not be stored in the browser', err);
      if (again) { again = false; Module.tgSyncSaves(); }
    });
  };
  // True while a save is still on its way to IndexedDB (the tests wait for it).
  Module.tgSavesPending = function () { return running || again; };
})();
