// The web build in headless Chromium, end to end: the page is served on
// 127.0.0.1, the game is waited for until it says it runs, then looked at by
// its pixels (with the window tests' own checker), clicked (STATS, a buy
// button), reloaded (the purchase is still there, read back from IndexedDB),
// tapped with a finger and driven by a key; a second tab waits for the first
// and writes nothing meanwhile; storage that is full or blocked shows the
// banner; a tab hidden for minutes plays that time on its return; a browser
// without WebAssembly is told so, one without WebGL plays on the software
// renderer; a page opened as a file and a download that fails say what to
// do; last, the 500-enemy crowd benchmark reports its frame times.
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
let puppeteer, networks;
try {
  const loaded = await import('puppeteer-core');
  puppeteer = loaded.default;
  networks = loaded.PredefinedNetworkConditions;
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

async function waitForRunning(page, what, want = 'running') {
  const t0 = Date.now();
  try {
    await page.waitForFunction(() => window.idleGame && window.idleGame.state !== 'loading', { timeout: 30000 });
  } catch {
    check(`${what}: the game reports that it runs`, false, 'still loading after 30 s');
    return null;
  }
  const state = await page.evaluate(() => ({ state: idleGame.state, error: idleGame.error }));
  const seconds = (Date.now() - t0) / 1000;
  check(`${what}: the game reports that it is ${want}`, state.state === want, state.error || `${seconds.toFixed(2)} s, ${state.state}`);
  return state.state === want ? seconds : null;
}

// A page of its own storage and locks (a browser context), as a second
// browser profile would have.
const contexts = [];
async function freshPage(setup) {
  const context = await browser.createBrowserContext();
  contexts.push(context);
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  page.on('pageerror', e => problems.push(process.env.IDLE_DEBUG ? e.stack : e.message));
  if (setup) await setup(page);
  return page;
}
// The settings panel open, whatever was open before.
async function openSettings(page) {
  for (let i = 0; i < 5; i++) {
    if (await buttonCentre(page, 'UI/Settings/Import')) return true;
    const gear = await buttonCentre(page, 'UI/SettingButton');
    if (gear) await page.mouse.click(gear.x, gear.y);
    else await page.keyboard.press('Escape');
    await sleep(400);
  }
  return false;
}
const storageOf = page => page.evaluate(() => ({ ...idleGame.saves }));
async function buyAttack(page, level) {
  const stats = await buttonCentre(page, 'UI/StatShopButton');
  await page.mouse.click(stats.x, stats.y);
  await sleep(300);
  const buy = await buttonCentre(page, 'UI/StatPanel/Elements/StatElement/BuyButton');
  if (buy) await page.mouse.click(buy.x, buy.y);
  const save = await waitForSave(page, s => s.Stat.AttackLevel === level + 1);
  await page.keyboard.press('Escape');
  return save;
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
  // The page's sounds are its own form of the content's (web/pack-sounds.py).
  const soundErrors = [];
  page.on('console', m => { if (/cannot load the sound/.test(m.text())) soundErrors.push(m.text()); });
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
  await pixels(page, 'start', 'drawn', 'hud', 'no-panel', 'no-banner');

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
  check('every sound played so far loaded (the music, the shots, the hits, the click, the upgrade)',
        soundErrors.length === 0, soundErrors.join('; '));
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

  // --- a second tab: it says another game runs and writes nothing; it starts once the first closes ---
  const second = await browser.newPage();
  await second.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  second.on('pageerror', e => problems.push(e.message));
  await second.goto(url);
  if (await waitForRunning(second, 'a second tab', 'in-use') !== null) {
    await sleep(300);
    await pixels(second, 'second-tab', 'in-use');
    // The first tab buys more while the second holds an older copy, which the
    // second's write-back (when hidden, say) would put over it.
    await page.bringToFront();
    const syncsBefore = (await storageOf(page)).syncs;
    const more = await buyAttack(page, level + 1);
    check('the first tab goes on saving', more.Stat.AttackLevel === level + 2, `Attack level ${more.Stat.AttackLevel}`);
    await page.waitForFunction(n => idleGame.saves.syncs > n && !idleGame.saves.busy, { timeout: 10000 }, syncsBefore);
    await second.evaluate(() => { idleGame.saves.sync(); window.dispatchEvent(new Event('pagehide')); });
    await sleep(500);
    const writes = await storageOf(second);
    check('the second tab wrote nothing', writes.syncs === 0 && writes.failures === 0, `${writes.syncs} write-backs`);
    await page.close();
    try {
      await second.waitForFunction(() => window.idleGame && idleGame.state === 'running', { timeout: 30000 });
      const kept = await waitForSave(second, s => s.Stat.AttackLevel === level + 2);
      check('once the first tab closed, the second started with its purchases', kept && kept.Stat.AttackLevel === level + 2,
            `Attack level ${kept && kept.Stat.AttackLevel}`);
    } catch (e) {
      check('once the first tab closed, the second started', false, e.message);
    }
  }
  await second.close();

  // --- storage that takes nothing: the banner until a write-back lands ---
  {
    // The browser's answer to a write beyond the quota. (Chromium's own quota
    // override, Storage.overrideQuotaForOrigin, left this page short of its
    // first frame here; the refusal itself is what the page must handle.)
    const full = await freshPage(p => p.evaluateOnNewDocument(() => {
      window.idleStorageFull = true;
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.idleStorageFull) throw new DOMException('the quota has been exceeded.', 'QuotaExceededError');
        return put.apply(this, args);
      };
    }));
    await full.goto(url);
    if (await waitForRunning(full, 'storage full') !== null) {
      await full.waitForFunction(() => idleGame.saves.failure !== '', { timeout: 10000 }).catch(() => {});
      const told = await storageOf(full);
      check('with the storage full the game says its progress is not saved', /QuotaExceededError/.test(told.failure), told.failure);
      await sleep(300);
      await pixels(full, 'storage-full', 'drawn', 'save-banner');
      await full.evaluate(() => { window.idleStorageFull = false; idleGame.saves.sync(); });
      await full.waitForFunction(() => idleGame.saves.failure === '', { timeout: 10000 }).catch(() => {});
      await sleep(300);
      await pixels(full, 'storage-room-again', 'drawn', 'no-banner');
    }
  }
  {
    // Site data blocked: the browser refuses the page its database.
    const blocked = await freshPage(p => p.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () {
        throw new DOMException('access to the Indexed Database API is denied in this context.', 'SecurityError');
      };
    }));
    await blocked.goto(url);
    if (await waitForRunning(blocked, 'storage blocked') !== null) {
      const told = await storageOf(blocked);
      check('with site data blocked the game says its progress is not saved', /SecurityError/.test(told.failure) && told.syncs === 0,
            told.failure);
      await sleep(300);
      await pixels(blocked, 'storage-blocked', 'drawn', 'save-banner');
    }
  }

  // --- a tab hidden for minutes: on its return that time is played, and said ---
  {
    const hiddenSeconds = Number(process.env.IDLE_HIDDEN_SECONDS || 120);
    const tab = await freshPage();
    await tab.goto(url);
    if (await waitForRunning(tab, 'a tab to hide') !== null) {
      await sleep(1000);
      const before = await tab.evaluate(() => ({ t: idleGame.gameSeconds, save: idleGame.readSave('saveData.json') }));
      const other = await tab.browserContext().newPage();
      await other.bringToFront();
      const cdp = await tab.createCDPSession();
      const t0 = Date.now();
      await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
      await sleep(hiddenSeconds * 1000);
      await cdp.send('Page.setWebLifecycleState', { state: 'active' });
      await tab.bringToFront();
      const away = (Date.now() - t0) / 1000;
      await tab.waitForFunction(s => (idleGame.caughtUpSeconds || 0) >= s, { timeout: 30000 }, away * 0.9).catch(() => {});
      const after = await tab.evaluate(() => ({ t: idleGame.gameSeconds, up: idleGame.caughtUpSeconds || 0,
        toast: document.getElementById('toast').hidden ? '' : document.getElementById('toast').textContent,
        save: idleGame.readSave('saveData.json') }));
      const played = after.t - before.t;
      console.log(`hidden: ${away.toFixed(0)} s away, ${played.toFixed(0)} s of game played, ${after.up.toFixed(0)} s of it caught up`);
      check('the time a tab was hidden is played on its return', played >= away * 0.95, `${played.toFixed(1)} s of ${away.toFixed(1)} s`);
      check('and the page says so', /caught up/.test(after.toast), after.toast);
      const coins = s => JSON.parse(s).Coin;
      check('and the kills of that time paid', coins(after.save) > coins(before.save), `${coins(before.save)} to ${coins(after.save)}`);
      await pixels(tab, 'back-from-hidden', 'drawn', 'hud');
    }
  }

  // --- EXPORT downloads a file; IMPORT takes a chosen file, a pasted text, and refuses a broken one ---
  {
    const tab = await freshPage();
    const downloads = fs.mkdtempSync(path.join(outDir, 'downloads-'));
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads,
                                                    browserContextId: tab.browserContext().id });
    await tab.goto(url);
    if (await waitForRunning(tab, 'progress transfer') !== null) {
      const start = await waitForSave(tab, () => true);
      await openSettings(tab);
      const exp = await buttonCentre(tab, 'UI/Settings/Export');
      await tab.mouse.click(exp.x, exp.y);
      let file = null;
      for (let end = Date.now() + 10000; !file && Date.now() < end; await sleep(100))
        file = fs.readdirSync(downloads).find(n => n.endsWith('.json'));
      const text = file ? fs.readFileSync(path.join(downloads, file), 'utf8') : '';
      const exported = text ? JSON.parse(text) : null;
      check('EXPORT downloads the progress', exported && exported.SaveData &&
            exported.SaveData.Stat.AttackLevel === start.Stat.AttackLevel, file || 'no download');
      const shown = await tab.evaluate(() => ({ mode: idleGame.transferShown(), text: document.getElementById('transfer-text').value }));
      check('and shows its text to copy', shown.mode === 'export' && shown.text === text);
      await pixels(tab, 'export-dialog', 'drawn');
      await tab.click('#transfer-close');
      await tab.keyboard.press('Escape');  // the settings close
      await sleep(300);

      // Bought after the export: the import of the file takes it back.
      const bought = await buyAttack(tab, start.Stat.AttackLevel);
      const importPress = async () => {
        await openSettings(tab);
        const imp = await buttonCentre(tab, 'UI/Settings/Import');
        await tab.mouse.click(imp.x, imp.y);
        await tab.waitForFunction(() => idleGame.transferShown() === 'import', { timeout: 5000 });
      };
      await importPress();
      const [chooser] = await Promise.all([tab.waitForFileChooser({ timeout: 5000 }), tab.click('#transfer-file')]);
      await chooser.accept([path.join(downloads, file)]);
      const back = await waitForSave(tab, s => s.Stat.AttackLevel === start.Stat.AttackLevel, 10000);
      check('IMPORT takes a chosen file', bought.Stat.AttackLevel === start.Stat.AttackLevel + 1 &&
            back.Stat.AttackLevel === start.Stat.AttackLevel, `Attack level ${bought.Stat.AttackLevel} back to ${back.Stat.AttackLevel}`);

      // A pasted text: the export with other coins.
      await tab.waitForFunction(() => idleGame.state === 'running');
      await sleep(500);
      await importPress();
      const pasted = { ...exported, SaveData: { ...exported.SaveData, Coin: 4321 } };
      await tab.$eval('#transfer-text', (box, t) => { box.value = t; }, JSON.stringify(pasted));
      await tab.click('#transfer-go');
      const fromText = await waitForSave(tab, s => s.Coin >= 4321 && s.Coin < 4400, 10000);
      check('IMPORT takes a pasted save text', fromText.Coin >= 4321 && fromText.Coin < 4400, `coins ${fromText.Coin}`);

      // A broken text is refused by the game's own checks and changes nothing.
      await sleep(500);
      const kept = await tab.evaluate(() => idleGame.readSave('saveData.json'));
      await importPress();
      await tab.$eval('#transfer-text', box => { box.value = '{"Format": "idle-defence-progress", "Version": 1, "SaveData": '; });
      await tab.click('#transfer-go');
      await sleep(1500);
      const after = await tab.evaluate(() => ({ save: idleGame.readSave('saveData.json'), state: idleGame.state }));
      const sameGame = JSON.parse(after.save), was = JSON.parse(kept);
      check('a broken save text is refused and changes nothing', after.state === 'running' &&
            sameGame.Stat.AttackLevel === was.Stat.AttackLevel && sameGame.Gem === was.Gem && sameGame.Coin >= was.Coin);
      await pixels(tab, 'import-refused', 'drawn');
    }
  }

  // --- on a phone's network: the first visit, a repeat visit, installing, and play with no network ---
  {
    const phone = await freshPage();
    await phone.emulateNetworkConditions(networks['Fast 4G']);
    let t0 = Date.now();
    await phone.goto(url);
    if (await waitForRunning(phone, 'a first visit on Fast 4G') !== null) {
      const first = (Date.now() - t0) / 1000;
      const sent = await phone.evaluate(() => performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))
        .reduce((n, e) => n + (e.transferSize || 0), 0));
      await phone.evaluate(() => navigator.serviceWorker.ready);
      // What a repeat visit fetches over the network: the page, checked; the
      // game's files come from the worker's copy or the browser's cache.
      const fetched = [];
      const seen = r => {
        if (/idle-defence\.\w+\.(wasm|data|js)$/.test(r.url()) && !r.fromServiceWorker() && !r.fromCache())
          fetched.push(r.url().replace(/.*\//, ''));
      };
      phone.on('response', seen);
      t0 = Date.now();
      await phone.reload();
      await waitForRunning(phone, 'a repeat visit on Fast 4G');
      const repeat = (Date.now() - t0) / 1000;
      phone.off('response', seen);
      console.log(`visit: on Fast 4G the first visit ran in ${first.toFixed(2)} s (${(sent / 1048576).toFixed(2)} MB sent; goal 3 s), ` +
                  `a repeat visit in ${repeat.toFixed(2)} s (goal 1 s)`);
      // The time itself swings with the machine's load; what makes it short is checked.
      check('a repeat visit fetches none of the game\'s files again', fetched.length === 0, fetched.join(', '));
      await phone.setOfflineMode(true);
      t0 = Date.now();
      await phone.reload();
      if (await waitForRunning(phone, 'a reload with no network') !== null) {
        console.log(`offline: a reload with no network ran in ${((Date.now() - t0) / 1000).toFixed(2)} s`);
        await sleep(1000);
        await pixels(phone, 'offline', 'drawn', 'hud');
      }
      await phone.setOfflineMode(false);
    }
    // Installing is for a browser's own profile, not a private window's.
    const own = await browser.newPage();
    await own.goto(url);
    if (await waitForRunning(own, 'the page to install') !== null) {
      await own.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await own.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      check('the browser finds the page installable', installabilityErrors.length === 0,
            installabilityErrors.map(e => e.errorId).join(', '));
    }
    await own.close();
  }

  // --- screens of every shape and pixel ratio, with both renderers (screens.mjs) ---
  await testScreens({ browser, url, check, pixels, buttonCentre, waitForRunning, sleep });

  // --- a browser without WebAssembly gets a line saying why; one without WebGL plays ---
  {
    const bare = await freshPage(p => p.evaluateOnNewDocument(() => { delete window.WebAssembly; }));
    await bare.goto(url);
    const said = await bare.evaluate(() => ({ state: idleGame.state, text: document.getElementById('status').textContent }));
    check('without WebAssembly the page says so', said.state === 'unsupported' && said.text.includes('WebAssembly'), said.text);
  }
  {
    const noGl = await freshPage(p => p.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
      };
    }));
    await noGl.goto(url);
    if (await waitForRunning(noGl, 'without WebGL') !== null) {
      check('without WebGL the software renderer draws', await noGl.evaluate(() => idleGame.renderer) === 'software');
      await sleep(1000);
      await pixels(noGl, 'without-webgl', 'drawn', 'hud');
    }
  }

  // --- a page opened as a file, and a download that fails, say what to do ---
  {
    const file = await freshPage();
    await file.goto('file://' + path.resolve(site, 'index.html'));
    const said = await file.evaluate(() => ({ state: idleGame.state, text: document.getElementById('status').textContent }));
    check('a page opened as a file says to serve it', said.state === 'unsupported' && /web\.sh --serve/.test(said.text), said.text);
  }
  {
    const cut = await freshPage(async p => {
      await p.setRequestInterception(true);
      p.on('request', r => (/\.data(\?|$)/.test(r.url()) ? r.abort('connectionreset') : r.continue()));
    });
    await cut.goto(url);
    await cut.waitForFunction(() => idleGame.state !== 'loading', { timeout: 30000 }).catch(() => {});
    await sleep(1500);
    const said = await cut.evaluate(() => ({ state: idleGame.state, text: document.getElementById('status').textContent,
      retry: !document.getElementById('retry').hidden }));
    check('a download that fails is said, with a way to try again', said.state === 'failed' && /idle-defence\.\w+\.data/.test(said.text) &&
          said.retry, said.text);
  }
  for (const c of contexts) await c.close();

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
  check('the browser test ran to its end', false, e.message); if (process.env.IDLE_DEBUG) console.log(e.stack);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
check('the page raised no errors', problems.length === 0, problems.join('; '));
console.log(`browser tests: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
