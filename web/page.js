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
