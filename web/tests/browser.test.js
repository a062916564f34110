// The browser build in headless Chromium: the real page served as static files, the
// game driven with real key presses and read through its own counters.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { serve, launch, tempProfile, open, reload, game, press, canvasRGB } = require('./page.js');

const SCENE = { TITLE: 1, ACT: 2, LOGO: 5, DEMO: 7 };
const GF_VOLUME = 60;
const GF_BEST_TIME_1_1 = 201;     // best packed clear time of world 1, stage 1
const NO_RECORD_TIME = 1105959;   // the default in that entry
const BANNER_FRAMES = 180;        // the stage's start banner takes no input

// Native frames written by tg_framedump (scripts/web-test.sh): title/ holds one cursor
// cycle of the title from its frame TITLE_FROM on; tutorial/ the tutorial stage's
// frames TUTORIAL_FROM.. (its first map rotation, a different picture every frame).
const REF_DIR = process.env.TG_WEB_REFERENCE;
const TITLE_FROM = 600;
const TUTORIAL_FROM = 186, TUTORIAL_AT = 195;

let server;
before(async () => { server = await serve(); });
after(() => server.close());

function readPPM(file) {
  const b = fs.readFileSync(file);
  const m = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(b.toString('latin1', 0, 32));
  assert.ok(m, `${file} is a binary PPM`);
  return b.subarray(m[0].length);
}

// The frames of a reference folder, by frame number.
function references(sub) {
  assert.ok(REF_DIR, 'TG_WEB_REFERENCE names the folder of native frames');
  const dir = path.join(REF_DIR, sub), frames = new Map();
  for (const f of fs.readdirSync(dir)) {
    const m = /^frame_(\d+)\.ppm$/.exec(f);
    if (m) frames.set(Number(m[1]), readPPM(path.join(dir, f)));
  }
  return frames;
}

function mismatches(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
  return n;
}

test('the title matches the native build pixel for pixel at 60 frames per second', async (t) => {
  const refs = [...references('title').values()];
  assert.ok(refs.length >= 40, 'a whole cursor cycle of reference frames');

  const browser = await launch(tempProfile());
  try {
    const { page, errors } = await open(browser, server);
    const look = await page.evaluate(() => {
      const c = Module.canvas, r = c.getBoundingClientRect(), s = getComputedStyle(c);
      return { focused: document.activeElement === c, w: r.width, h: r.height, left: r.left,
               right: innerWidth - r.right, rendering: s.imageRendering,
               controls: document.getElementById('controls').textContent };
    });
    assert.ok(look.focused, 'the game has the keyboard focus on load');
    assert.ok(look.w >= 320 && look.w % 320 === 0 && look.w / 320 === look.h / 240,
              `scaled by a whole number: ${look.w}x${look.h}`);
    assert.ok(Math.abs(look.left - look.right) <= 1, 'centred');
    assert.strictEqual(look.rendering, 'pixelated');
    assert.match(look.controls, /rotate/);

    const titleStart = await game.untilScene(page, SCENE.TITLE);
    // Frame rate from the game's own frame counter over 10 s of the browser's clock.
    const rate = await page.evaluate(async () => {
      const f0 = Module._tg_play_frames(), t0 = performance.now();
      await new Promise((r) => setTimeout(r, 10000));
      return (Module._tg_play_frames() - f0) * 1000 / (performance.now() - t0);
    });
    t.diagnostic(`frame rate: ${rate.toFixed(2)} frames per second`);
    assert.ok(rate >= 59 && rate <= 61, `60 frames per second, measured ${rate.toFixed(2)}`);

    await game.untilFrame(page, titleStart + TITLE_FROM + refs.length);
    const shot = await canvasRGB(page);
    const best = Math.min(...refs.map((r) => mismatches(shot, r)));
    if (best !== 0 && process.env.TG_WEB_RESULTS)
      fs.writeFileSync(path.join(process.env.TG_WEB_RESULTS, 'title_browser.ppm'),
                       Buffer.concat([Buffer.from('P6\n320 240\n255\n'), shot]));
    assert.strictEqual(best, 0, `pixels differing from the nearest native title frame: ${best}`);
    assert.strictEqual(await game.scene(page), SCENE.TITLE);
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('the tutorial\'s play-back turns the map as the native build draws it', async (t) => {
  const refs = references('tutorial');
  const browser = await launch(tempProfile());
  try {
    const { page, errors } = await open(browser, server);
    await toTitle(page);
    for (let i = 0; i < 4; i++) await press(page, 'ArrowDown');   // START down to TUTORIAL
    const mark = await game.mark(page);
    await press(page, 'z');
    const start = await game.untilScene(page, SCENE.ACT, mark);
    await game.untilFrame(page, start + TUTORIAL_AT);
    const shot = await canvasRGB(page);
    // The frame seen may be a frame or two off the one aimed at: the nearest native
    // frame must be identical, and each of them differs from the others.
    let best = Infinity, at = -1;
    for (const [n, ref] of refs) {
      const d = mismatches(shot, ref);
      if (d < best) { best = d; at = n; }
    }
    t.diagnostic(`aimed at tutorial frame ${TUTORIAL_AT}, matched ${at}`);
    if (best !== 0 && process.env.TG_WEB_RESULTS)
      fs.writeFileSync(path.join(process.env.TG_WEB_RESULTS, 'tutorial_browser.ppm'),
                       Buffer.concat([Buffer.from('P6\n320 240\n255\n'), shot]));
    assert.strictEqual(best, 0, `pixels differing from the nearest native tutorial frame (${at}): ${best}`);
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
  }
});

// Stage 1-1 cleared by key segments [keys held, frames] from its first play frame (the
// run the replay checker's tests clear); it clears a few frames early or late too.
const RUN_1_1 = [
  [['ArrowRight'], 165], [['ArrowRight', 'x'], 25], [['ArrowRight'], 40], [['x'], 10],
  [['ArrowRight', 'x'], 12], [[], 20], [['ArrowRight'], 200],
];

async function playSegments(page, firstFrame, segments) {
  let held = new Set(), at = firstFrame;
  for (const [keys, frames] of segments) {
    await game.untilFrame(page, at);
    const now = new Set(keys);
    for (const k of held) if (!now.has(k)) await page.keyboard.up(k);
    for (const k of now) if (!held.has(k)) await page.keyboard.down(k);
    held = now;
    at += frames;
  }
  await game.untilFrame(page, at);
  for (const k of held) await page.keyboard.up(k);
}

test('keys lead from the title into stage 1-1, a run clears it, and the record outlives the browser', async () => {
  const profile = tempProfile();
  let record;
  let browser = await launch(profile);
  try {
    const { page, errors } = await open(browser, server);
    await toTitle(page);
    assert.strictEqual(await game.flag(page, GF_BEST_TIME_1_1), NO_RECORD_TIME);
    await press(page, 'z');                       // START on stage 01: the area's pictures first
    await game.untilScene(page, SCENE.DEMO);
    const mark = await game.mark(page);
    await press(page, 'z');
    const stageStart = await game.untilScene(page, SCENE.ACT, mark);
    await playSegments(page, stageStart + BANNER_FRAMES, RUN_1_1);
    // The clear's results wait for OK once their sequence has run.
    for (let i = 0; i < 20 && await game.flag(page, GF_BEST_TIME_1_1) === NO_RECORD_TIME; i++) {
      await press(page, 'z');
      await game.untilFrame(page, (await game.frames(page)) + 20);
    }
    record = await game.flag(page, GF_BEST_TIME_1_1);
    assert.ok(record > 1000000 && record < NO_RECORD_TIME, `a clear time was recorded: ${record}`);
    await page.waitForFunction(() => Module.FS.analyzePath('/game/replay/1/replay_data_1.dat').exists &&
                               !Module.tgSavesPending(), { polling: 'raf', timeout: 30000 });
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();                        // no orderly exit: what was synced is what stays
  }

  browser = await launch(profile);
  try {
    const { page, errors } = await open(browser, server);
    assert.strictEqual(await game.flag(page, GF_BEST_TIME_1_1), record);
    const files = await page.evaluate(() => ['/game/replay/1/replay_data_1.dat', '/game/save/target',
      '/game/replay/0/replay_data_1.dat'].map((f) => Module.FS.analyzePath(f).exists));
    assert.deepStrictEqual(files, [true, true, true], 'best run, target table, tutorial replay');
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
  }
});

async function toTitle(page) {
  await game.untilScene(page, SCENE.LOGO);
  await press(page, 'z');                         // skips the logo
  await game.untilScene(page, SCENE.TITLE);
}



test('sound starts with a key press; Escape is ignored; a volume change stored by the title\'s quit entry survives a reload', async () => {
  const browser = await launch(tempProfile());
  try {
    const { page, errors } = await open(browser, server);
    // Browsers hold sound back until the first key press: the page resumes it then.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    await toTitle(page);
    assert.strictEqual(await page.evaluate(() => Module.SDL2.audioContext.state), 'running',
                       'sound runs after the first key press');
    const volume = await game.flag(page, GF_VOLUME);
    await press(page, 'F1');                      // volume down one step, not stored yet
    assert.strictEqual(await game.flag(page, GF_VOLUME), volume - 10);
    await press(page, 'Escape');                  // a quit would store the flag table
    await game.untilFrame(page, (await game.frames(page)) + 30);
    assert.strictEqual(await game.scene(page), SCENE.TITLE, 'the game goes on');
    await reload(page);
    assert.strictEqual(await game.flag(page, GF_VOLUME), volume, 'Escape stored nothing');

    await toTitle(page);
    await press(page, 'F1');
    await press(page, 'ArrowUp');                 // from START up to QUIT
    await press(page, 'z');
    await game.untilFrame(page, (await game.frames(page)) + 10);
    assert.strictEqual(await game.scene(page), SCENE.TITLE, 'quit shows the title again');
    await page.waitForFunction(() => !Module.tgSavesPending(), { polling: 'raf' });
    await reload(page);
    assert.strictEqual(await game.flag(page, GF_VOLUME), volume - 10);
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
  }
});

// A gamepad in the browser's standard layout, made up in the page before it loads:
// navigator.getGamepads() reports it, and one 'gamepadconnected' event announces it.
async function fakeGamepad(page) {
  await page.evaluateOnNewDocument(() => {
    const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.tgPad = pad;
    navigator.getGamepads = () => [pad, null, null, null];
    window.tgPadButton = (b, down) => {
      pad.buttons[b] = { pressed: down, value: down ? 1 : 0 };
      pad.timestamp += 1;
    };
  });
}

async function padPress(page, button, frames = 6) {
  const start = await game.frames(page);
  await page.evaluate((b) => window.tgPadButton(b, true), button);
  await game.untilFrame(page, start + frames);
  await page.evaluate((b) => window.tgPadButton(b, false), button);
  await game.untilFrame(page, start + frames + 2);
}

test('a gamepad\'s A button and d-pad lead from the logo through the title into the tutorial', async () => {
  const PAD_A = 0, PAD_DOWN = 13;
  const browser = await launch(tempProfile());
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push('pageerror: ' + e.message));
    await fakeGamepad(page);
    await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load' });
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, { timeout: 60000 });
    await page.evaluate(() => { const e = new Event('gamepadconnected'); e.gamepad = window.tgPad; window.dispatchEvent(e); });
    await page.waitForFunction(() => Module._tg_scene() === 5, { polling: 'raf' });
    await padPress(page, PAD_A);                  // skips the logo
    await page.waitForFunction(() => Module._tg_scene() === 1, { polling: 'raf', timeout: 5000 });
    for (let i = 0; i < 4; i++) await padPress(page, PAD_DOWN);
    await padPress(page, PAD_A);
    await page.waitForFunction(() => Module._tg_scene() === 2, { polling: 'raf', timeout: 5000 });
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('a #run= link plays the shared run on the title\'s replay play-back; a bad one is explained', async () => {
  const code = process.env.TG_WEB_RUN_CODE;
  assert.ok(code && /^TG[0-9A-Z]+$/.test(code), `TG_WEB_RUN_CODE holds a run code: ${code}`);
  const GF_STAGE = 120, GF_REPLAY_KIND = 125, GF_REPLAY_PLAY = 132, REPLAY_KIND_SHARED = 2;
  const browser = await launch(tempProfile());
  try {
    const { page, errors } = await open(browser, server, `#run=${code}`);
    await game.untilScene(page, SCENE.TITLE);
    await game.untilScene(page, SCENE.ACT);
    // Past the start banner the stage is the run's, played back from the shared replay.
    await game.untilFrame(page, (await game.frames(page)) + BANNER_FRAMES + 30);
    assert.strictEqual(await game.scene(page), SCENE.ACT);
    assert.strictEqual(await game.flag(page, GF_REPLAY_PLAY), 1);
    assert.strictEqual(await game.flag(page, GF_REPLAY_KIND), REPLAY_KIND_SHARED);
    assert.strictEqual(await game.flag(page, GF_STAGE), 3);
    assert.deepStrictEqual(errors, []);

    // A damaged code: one line on the page, and the title carries on as it was.
    const bad = code.slice(0, -4) + (code.endsWith('0000') ? '1111' : '0000');
    const second = await open(browser, server, `#run=${bad}`);
    const from = await game.mark(second.page);
    await game.untilScene(second.page, SCENE.TITLE, from);
    await second.page.waitForFunction(() => /damaged run code/.test(document.getElementById('status').textContent),
                                      { timeout: 10000 });
    const start = await game.frames(second.page);
    await game.untilFrame(second.page, start + 120);
    assert.strictEqual(await game.scene(second.page), SCENE.TITLE);
  } finally {
    await browser.close();
  }
});

test('a #stage= link imports the shared workshop stage and plays it; a bad one is explained', async () => {
  // The share code of a small room with the start, a snack four cells to the right and
  // its proving run R:80 (what `tumblegate-settings workshop export` prints for it).
  const code = 'TG1dHVtYmxlZ2F0ZS1zaGFyZSAxCnJ1biBSOjgwCiMgU2hhcmVkCnJvb20gMCA3MAoBByMKI0AuLi4xIwoBByMK';
  const SCENE_WORKSHOP = 8, GF_WS_BEST_TIME_1 = 501, GF_WS_SLOT = 652, GF_WS_TEST = 651;
  const browser = await launch(tempProfile());
  try {
    const { page, errors } = await open(browser, server, `#stage=${code}`);
    await game.untilScene(page, SCENE.TITLE);
    await game.untilScene(page, SCENE_WORKSHOP);
    await game.untilScene(page, SCENE.ACT);
    assert.strictEqual(await game.flag(page, GF_WS_SLOT), 1);
    assert.strictEqual(await game.flag(page, GF_WS_TEST), 0);
    const stored = await page.evaluate(() => Module.FS.readFile('/game/workshop/1.txt', { encoding: 'utf8' }));
    assert.match(stored, /^# Shared\n/);
    // Played like any stage: walking right catches the snack; after OK the record is kept.
    await game.untilFrame(page, (await game.frames(page)) + BANNER_FRAMES + 10);
    await press(page, 'ArrowRight', 90);
    await game.untilFrame(page, (await game.frames(page)) + BANNER_FRAMES + 20);  // the clear's prompt
    await press(page, 'z');
    await page.waitForFunction((i) => Module._tg_flag(i) < 1105959, { timeout: 20000 }, GF_WS_BEST_TIME_1);
    assert.deepStrictEqual(errors, []);

    const second = await open(browser, server, '#stage=TG1junk');
    await second.page.waitForFunction(() => /refused/.test(document.getElementById('status').textContent),
                                      { timeout: 30000 });
  } finally {
    await browser.close();
  }
});
