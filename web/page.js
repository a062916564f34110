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

// A run shared as a link (#run=CODE) is handed to the game once its title shows; the
// title then plays it back. A code the game cannot play is explained in one line.
function playRunLink() {
  var m = /^#run=(.*)$/.exec(location.hash);
  if (!m) return;
  var code = decodeURIComponent(m[1]);
  (function wait() {
    if (Module.calledRun && Module._tg_scene && Module._tg_scene() === 1) {
      var why = Module.ccall('tg_run_link', 'string', ['string'], [code]);
      if (why) Module.setStatus(why);
      return;
    }
    setTimeout(wait, 100);
  })();
}
window.addEventListener('load', playRunLink);
