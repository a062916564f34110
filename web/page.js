// The page around the game: the canvas scaled by the largest whole number that fits
// (sharp pixels, centred), keyboard focus on the game, and the loading status line.
var Module = {
  canvas: document.getElementById('canvas'),
  setStatus: function (text) {
    var s = document.getElementById('status');
    s.textContent = text;
    s.style.display = text ? 'block' : 'none';
  },
  onRuntimeInitialized: function () { Module.setStatus(''); fitCanvas(); }
};

function fitCanvas() {
  var canvas = Module.canvas, controls = document.getElementById('controls');
  var room = window.innerHeight - controls.offsetHeight - 24;
  var scale = Math.max(1, Math.floor(Math.min(window.innerWidth / 320, room / 240)));
  canvas.style.width = 320 * scale + 'px';
  canvas.style.height = 240 * scale + 'px';
}

window.addEventListener('resize', fitCanvas);
window.addEventListener('load', function () { fitCanvas(); Module.canvas.focus(); });
fitCanvas();

// A run shared as a link (#run=CODE) is handed to the game as the file run-link.txt
// in its folder; the title takes it and plays the run back. When the game cannot play
// it, it writes the reason to run-link.why, shown here in one line.
function playRunLink() {
  var m = /^#run=(.*)$/.exec(location.hash);
  if (m) handIn('run-link', decodeURIComponent(m[1]).slice(0, 8192));
}

// Writes text as the file NAME.txt of the game folder once the game runs, then shows
// the one line NAME.why the game writes back when it refuses the file.
function handIn(name, text) {
  var file = '/game/' + name + '.txt', why = '/game/' + name + '.why';
  (function wait() {
    if (!Module.calledRun || !Module.FS.analyzePath('/game/save').exists) return setTimeout(wait, 100);
    Module.FS.writeFile(file, text);
    (function answer() {
      if (Module.FS.analyzePath(why).exists) {
        Module.setStatus(Module.FS.readFile(why, { encoding: 'utf8' }).trim());
        Module.FS.unlink(why);
      } else if (Module.FS.analyzePath(file).exists) {
        setTimeout(answer, 100);
      }
    })();
  })();
}
window.addEventListener('load', playRunLink);

// While the game shows a run code (the stage select's pause key), it keeps the code
// in run-code.txt; the page then offers a link to the run, copied with one click.
(function offerRunLink() {
  var button = document.createElement('button');
  button.id = 'runlink';
  button.style.display = 'none';
  button.style.marginLeft = '8px';
  button.textContent = 'Copy a link to this run';
  document.getElementById('controls').appendChild(button);
  var link = '';
  button.addEventListener('click', function () {
    if (navigator.clipboard) navigator.clipboard.writeText(link);
    button.textContent = 'Link copied';
    Module.canvas.focus();
  });
  setInterval(function () {
    var file = '/game/run-code.txt';
    var code = Module.calledRun && Module.FS.analyzePath(file).exists ?
      Module.FS.readFile(file, { encoding: 'utf8' }).trim() : '';
    var next = code ? location.origin + location.pathname + '#run=' + code : '';
    if (next !== link) button.textContent = 'Copy a link to this run';
    link = next;
    button.style.display = link ? 'inline' : 'none';
  }, 250);
})();

// Workshop stages shared as a link (#stage=CODE) or chosen with the import button are
// handed to the game as the file stage-link.txt; the title passes it to the workshop,
// which checks its run, stores it and plays it. A refusal comes back as
// stage-link.why and is shown here. A stage the game shares (C in the workshop's
// list) is written as stage-share.txt and offered here as a download.
function handInStage(text) { handIn('stage-link', text.slice(0, 131072)); }
window.addEventListener('load', function () {
  var m = /^#stage=(.*)$/.exec(location.hash);
  if (m) handInStage(decodeURIComponent(m[1]));
  var pick = document.getElementById('stage-file');
  if (pick) pick.addEventListener('change', function () {
    if (!pick.files.length) return;
    pick.files[0].text().then(handInStage);
    pick.value = '';
    Module.canvas.focus();
  });
  (function offerShares() {
    var out = '/game/stage-share.txt';
    if (Module.calledRun && Module.FS.analyzePath(out).exists) {
      var text = Module.FS.readFile(out, { encoding: 'utf8' });
      Module.FS.unlink(out);
      var a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      a.download = 'tumblegate-stage.txt';
      document.body.appendChild(a);
      a.click();
      a.remove();
    }
    setTimeout(offerShares, 500);
  })();
});
