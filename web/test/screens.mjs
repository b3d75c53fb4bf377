// The page on screens of every shape and density, with both of SDL's
// renderers: phones at a pixel ratio of 3 held upright and turned, a laptop
// at 200 %, a desktop at 100 % and zoomed to 125 %. On each the canvas takes
// the whole window at its device pixels, the picture fills it (the fast
// button's blue lies where `idleGame.buttonRect` says, in the screenshot's
// device pixels), and a tap where STATS is drawn opens the stat shop: over
// the battlefield upright, beside it in a wide window. One page a renderer;
// each screen after the first is a resize of it, as a turned phone or a
// dragged window gives.

// [width, height] in CSS pixels, the pixel ratio, and whether it is a phone
// (a touch screen; the phones come last, as the change reloads the page).
const SCREENS = [
  [540, 960, 1, false], [1920, 1080, 1, false],
  [540, 960, 1.25, false], [1920, 1080, 1.25, false],
  [1280, 720, 2, false],
  [360, 740, 2, true], [360, 740, 3, true], [740, 360, 3, true],
];
const RENDERERS = ['software', 'opengles2'];

export async function testScreens({ browser, url, check, pixels, buttonCentre, waitForRunning, sleep }) {
  for (const renderer of RENDERERS) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    try {
      let phone = null;
      for (const [width, height, ratio, touch] of SCREENS) {
        const name = `${renderer}-${width}x${height}@${ratio}`;
        // Puppeteer reloads the page itself when the touch screen comes or goes.
        await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch });
        if (phone === null) await page.goto(`${url}?renderer=${renderer}`);
        if (phone !== touch) {
          if ((await waitForRunning(page, `${name}: ${renderer} renderer`)) === null) break;
          // Back after a while away, the game opens with its offline reward: taken first.
          await sleep(500);
          const ok = await buttonCentre(page, 'UI/OfflineReward/Close');
          if (ok) {
            if (touch) await page.touchscreen.tap(ok.x, ok.y);
            else await page.mouse.click(ok.x, ok.y);
            await sleep(300);
          }
        }
        phone = touch;
        // The game follows the page at its next frame.
        const want = { w: Math.round(width * ratio), h: Math.round(height * ratio) };
        let sized = true;
        try {
          await page.waitForFunction(({ w, h }) => {
            const c = document.getElementById('canvas');
            return c.width === w && c.height === h && idleGame.buttonRect('UI/FastButton') !== null;
          }, { timeout: 5000 }, want);
        } catch {
          sized = false;
        }
        const seen = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          const box = c.getBoundingClientRect();
          return { w: c.width, h: c.height, boxW: box.width, boxH: box.height, fast: idleGame.buttonRect('UI/FastButton') };
        });
        check(`${name}: the canvas fills the window at its device pixels`,
              sized && seen.boxW === width && seen.boxH === height,
              `canvas ${seen.w}x${seen.h} pixels in a ${seen.boxW}x${seen.boxH} box, ${want.w}x${want.h} wanted`);
        await sleep(200);
        const rect = seen.fast;
        const fill = rect ? `fill:${rect.map(v => v.toFixed(1)).join(',')}` : 'fill:0,0,0,0';
        await pixels(page, `screen-${name}`, 'drawn', 'hud', 'no-panel', fill);

        const stats = await buttonCentre(page, 'UI/StatShopButton');
        check(`${name}: STATS is on the screen`, stats !== null);
        if (!stats) continue;
        if (touch) await page.touchscreen.tap(stats.x, stats.y);
        else await page.mouse.click(stats.x, stats.y);
        await sleep(300);
        const open = await page.evaluate(() => idleGame.buttonRect('UI/StatPanel/Elements/StatElement/BuyButton'));
        check(`${name}: a ${touch ? 'tap' : 'click'} on STATS opened the stat shop`, open !== null);
        await pixels(page, `screen-${name}-stats`, 'drawn', width > height ? 'stat-beside' : 'stat-panel');
        // Closed again for the next screen.
        await page.keyboard.press('Escape');
        await sleep(200);
      }
    } finally {
      check(`${renderer} renderer: the page raised no errors`, errors.length === 0, errors.join('; '));
      await page.close();
    }
  }
}
