// Test support: a static file server for the built page, headless Chromium through
// puppeteer-core, and the game's own readings (scene, frame counter, flag entries).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const SITE = process.env.TG_WEB_SITE || path.resolve(__dirname, '../../build-web');
const CHROMIUM = process.env.TG_CHROMIUM || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves SITE on 127.0.0.1 at a free port, as any static server would (no special headers).
function serve() {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(SITE, rel.endsWith('/') ? rel + 'index.html' : rel);
    if (!file.startsWith(SITE) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A browser with its own profile folder (IndexedDB lives there); pass the same folder
// again to start the browser anew on the same saves.
async function launch(profile) {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--window-size=1280,900'],
    defaultViewport: { width: 1280, height: 900 },
  });
}

function tempProfile() { return fs.mkdtempSync(path.join(os.tmpdir(), 'tg-web-profile-')); }

// Opens the page and collects every page error and console error it reports.
async function open(browser, server, hash = '') {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push('pageerror: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push('console: ' + m.text()); });
  await page.goto(`http://127.0.0.1:${server.address().port}/${hash}`, { waitUntil: 'load' });
  await started(page);
  return { page, errors };
}

// Waits for the game to run and starts the scene log: every display frame, after the
// game's own frame, the scene number is noted with the frame counter when it changes.
async function started(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, { timeout: 60000 });
  await page.evaluate(() => {
    window.tgScenes = [];
    const note = () => {
      const s = Module._tg_scene(), log = window.tgScenes;
      if (!log.length || log[log.length - 1].scene !== s) log.push({ scene: s, frame: Module._tg_play_frames() });
      requestAnimationFrame(note);
    };
    requestAnimationFrame(note);
  });
}

async function reload(page) {
  await page.reload({ waitUntil: 'load' });
  await started(page);
}

const game = {
  scene: (page) => page.evaluate(() => Module._tg_scene()),
  frames: (page) => page.evaluate(() => Module._tg_play_frames()),
  flag: (page, i) => page.evaluate((n) => Module._tg_flag(n), i),
  // Resolves once the game's frame counter has reached n (checked every display frame).
  untilFrame: (page, n, timeout = 60000) =>
    page.waitForFunction((f) => Module._tg_play_frames() >= f, { polling: 'raf', timeout }, n),
  // Entries of the scene log so far: pass it to untilScene to look only at later changes.
  mark: (page) => page.evaluate(() => window.tgScenes.length),
  // Resolves once the game has entered scene s (at or after log entry `from`); returns
  // the frame counter at its first frame.
  untilScene: async (page, s, from = 0, timeout = 60000) => {
    const entry = await page.waitForFunction((n, i) => window.tgScenes.slice(i).find((e) => e.scene === n),
                                             { polling: 'raf', timeout }, s, from);
    return (await entry.jsonValue()).frame;
  },
};

// Holds a key for `frames` game frames (a shorter tap would never be sampled).
async function press(page, key, frames = 6) {
  const start = await game.frames(page);
  await page.keyboard.down(key);
  await game.untilFrame(page, start + frames);
  await page.keyboard.up(key);
  await game.untilFrame(page, start + frames + 2);
}

// The canvas as 320x240 RGB bytes.
async function canvasRGB(page) {
  const b64 = await page.evaluate(() => {
    const d = Module.canvas.getContext('2d').getImageData(0, 0, 320, 240).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

module.exports = { SITE, serve, launch, tempProfile, open, reload, game, press, canvasRGB };
