// The web build in headless Chromium, end to end: the page is served on
// 127.0.0.1, the game is waited for until it says it runs, then looked at by
// its pixels (with the window tests' own checker), clicked (STATS, a buy
// button), reloaded (the purchase is still there, read back from IndexedDB),
// tapped with a finger and driven by a key; a browser without WebAssembly or
// WebGL is told so; last, the 500-enemy crowd benchmark reports its frame
// times.
//
// Usage: node browser-test.mjs SITE_DIR SCREENSHOT_CHECKER OUT_DIR
// Chromium is `chromium` on the PATH, or the CHROMIUM variable.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { testScreens } from './screens.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [site, checker, outDir] = process.argv.slice(2);
if (!site || !checker || !outDir) {
  console.error('usage: browser-test.mjs SITE_DIR SCREENSHOT_CHECKER OUT_DIR');
  process.exit(2);
}
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  console.error(`browser-test: puppeteer-core is not installed: run 'npm ci' in ${here} (scripts/test.sh does)`);
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
}
const sleep = ms => new Promise(r => setTimeout(r, ms));
function percentile(values, p) {
  if (!values.length) return NaN;
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.ceil(p * v.length) - 1)];
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  console.error('browser-test: no chromium on the PATH (scripts/deps.sh installs it); or set CHROMIUM');
  process.exit(2);
}

// The page's own server, on a port the system picks.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '..', 'serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', text => {
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', code => reject(new Error(`the server exited with ${code}`)));
  });
}

// The window tests' pixel checks, on a screenshot of the canvas.
async function pixels(page, name, ...checks) {
  const file = path.join(outDir, `${name}.png`);
  // Within the viewport as it is: a screenshot that resizes the page would
  // have the game resize its canvas, which clears it until the next frame.
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  // The game's frame alone, without the page's sound note over it.
  await page.evaluate(() => { document.getElementById('sound').style.visibility = 'hidden'; });
  await page.screenshot({ path: file, clip: box, captureBeyondViewport: false });
  await page.evaluate(() => { document.getElementById('sound').style.visibility = ''; });
  try {
    execFileSync('python3', [checker, file, ...checks], { encoding: 'utf8' });
    check(`${name}: ${checks.join(', ')}`, true);
  } catch (e) {
    check(`${name}: ${checks.join(', ')}`, false, (e.stdout || e.message).trim().replace(/\n/g, '; '));
  }
}

// A button's centre in the page's coordinates, from where the game drew it.
async function buttonCentre(page, objectPath) {
  return page.evaluate(p => {
    const r = window.idleGame.buttonRect(p);
    if (!r) return null;
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const sx = box.width / canvas.width, sy = box.height / canvas.height;
    return { x: box.left + (r[0] + r[2] / 2) * sx, y: box.top + (r[1] + r[3] / 2) * sy };
  }, objectPath);
}

async function waitForRunning(page, what) {
  const t0 = Date.now();
  try {
    await page.waitForFunction(() => window.idleGame && window.idleGame.state !== 'loading', { timeout: 30000 });
  } catch {
    check(`${what}: the game reports that it runs`, false, 'still loading after 30 s');
    return null;
  }
  const state = await page.evaluate(() => ({ state: idleGame.state, error: idleGame.error }));
  const seconds = (Date.now() - t0) / 1000;
  check(`${what}: the game reports that it runs`, state.state === 'running', state.error || `${seconds.toFixed(2)} s`);
  return state.state === 'running' ? seconds : null;
}

const saveOf = page => page.evaluate(() => window.idleGame.readSave('saveData.json'));
async function waitForSave(page, test, ms = 5000) {
  const end = Date.now() + ms;
  for (;;) {
    const text = await saveOf(page);
    const save = text ? JSON.parse(text) : null;
    if ((save && test(save)) || Date.now() > end) return save;
    await sleep(50);
  }
}

const { server, url } = await serve();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'idle-chromium-'));
// Without the background-networking switches Chromium keeps calling hosts
// it cannot reach; as root it starts only without its sandbox.
const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
  '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile });
const problems = [];
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  page.on('pageerror', e => problems.push(e.message));
  // A browser with a screen starts sound only after the player's first
  // gesture; headless Chromium lets it play at once. Its sound is made to
  // wait as a browser with a screen would.
  await page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
  });

  // --- loading: the bar, then the game ---
  const t0 = Date.now();
  await page.goto(url);
  const loadSeconds = await waitForRunning(page, 'first load');
  if (loadSeconds === null) throw new Error('the game did not start');
  console.log(`load: the game ran ${((Date.now() - t0) / 1000).toFixed(2)} s after the page was asked for`);
  check('the sound note shows until the first click', await page.evaluate(() => idleGame.soundNoteShown()));
  await sleep(2000);
  const play = await page.evaluate(() => idleGame.frameTimes.slice());
  console.log(`play: ${play.length} frames, frame time median ${percentile(play, 0.5).toFixed(1)} ms, ` +
              `p99 ${percentile(play, 0.99).toFixed(1)} ms`);
  await pixels(page, 'start', 'drawn', 'hud', 'no-panel');

  // --- a mouse click on STATS, then on the first row's buy button ---
  const before = await waitForSave(page, () => true);
  check('a new game is saved at its start', before !== null);
  const stats = await buttonCentre(page, 'UI/StatShopButton');
  check('STATS is on the screen', stats !== null);
  await page.mouse.click(stats.x, stats.y);
  await sleep(300);
  await pixels(page, 'stat-panel', 'drawn', 'stat-panel');
  check('the first click turned the sound on', !(await page.evaluate(() => idleGame.soundNoteShown())));
  const buy = await buttonCentre(page, 'UI/StatPanel/Elements/StatElement/BuyButton');
  check("the stat shop's first buy button is on the screen", buy !== null);
  const level = before.Stat.AttackLevel;
  await page.mouse.click(buy.x, buy.y);
  const bought = await waitForSave(page, s => s.Stat.AttackLevel === level + 1);
  check('the click bought a level of Attack', bought.Stat.AttackLevel === level + 1,
        `level ${level} to ${bought.Stat.AttackLevel}, coins ${before.Coin} to ${bought.Coin}`);
  check('and paid for it', bought.Coin < before.Coin);
  await page.waitForFunction(() => idleGame.saves && idleGame.saves.syncs > 0 && !idleGame.saves.failures);
  const syncs = await page.evaluate(() => idleGame.saves.syncs);
  check('the saves were written back to IndexedDB', syncs > 0, `${syncs} write-backs`);

  // --- a reload finds the purchase, read in from IndexedDB ---
  await page.reload();
  await waitForRunning(page, 'reload');
  const after = await waitForSave(page, () => true);
  check('after a reload the purchase is kept', after && after.Stat.AttackLevel === level + 1,
        `Attack level ${after && after.Stat.AttackLevel}`);

  // --- a finger: a tap on PERKS opens the perk shop (once: a second press would close it) ---
  const perks = await buttonCentre(page, 'UI/PerkShopButton');
  await page.touchscreen.tap(perks.x, perks.y);
  await sleep(300);
  await pixels(page, 'perk-panel-by-touch', 'drawn', 'perk-panel');
  // --- a key of the desktop game: Escape closes the open shop ---
  await page.keyboard.press('Escape');
  await sleep(300);
  await pixels(page, 'closed-by-escape', 'drawn', 'no-panel');

  // --- screens of every shape and pixel ratio, with both renderers (screens.mjs) ---
  await testScreens({ browser, url, check, pixels, buttonCentre, waitForRunning, sleep });

  // --- a browser that cannot run the game gets a line saying why ---
  for (const [what, disable] of [
    ['WebAssembly', () => { delete window.WebAssembly; }],
    ['WebGL', () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
      };
    }],
  ]) {
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(disable);
    await bare.goto(url);
    const said = await bare.evaluate(() => ({ state: idleGame.state, text: document.getElementById('status').textContent }));
    check(`without ${what} the page says so`, said.state === 'unsupported' && said.text.includes(what), said.text);
    await bare.close();
  }

  // --- the crowd benchmark: 500 enemies, their bars and damage numbers ---
  const bench = await browser.newPage();
  await bench.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  const lines = [];
  bench.on('console', m => { if (m.text().startsWith('bench:')) lines.push(m.text()); });
  await bench.goto(url + '?bench=600');
  await waitForRunning(bench, 'benchmark');
  const end = Date.now() + 60000;
  while (lines.length < 2 && Date.now() < end) await sleep(200);
  lines.forEach(l => console.log(l));
  const m = /frame median ([\d.]+) ms\s+p99 ([\d.]+) ms/.exec(lines.join('\n'));
  check('the benchmark drew 500 enemies and timed its frames', m !== null && /500 enemies/.test(lines[0] || ''));
  if (m) {
    const median = Number(m[1]), p99 = Number(m[2]);
    console.log(`benchmark: median ${median} ms, p99 ${p99} ms: ` +
                (median <= 17.5 ? '60 frames a second' : `${(1000 / median).toFixed(0)} frames a second`));
  }
} catch (e) {
  check('the browser test ran to its end', false, e.message);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
check('the page raised no errors', problems.length === 0, problems.join('; '));
console.log(`browser tests: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
