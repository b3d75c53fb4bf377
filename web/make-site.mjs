// Puts the page together in SITE_DIR from the game emscripten built in
// GAME_DIR (idle-defence.js, .wasm, .data) and web/: each of the game's files
// under a name that holds a hash of its content, so that a server may let
// browsers keep them for a year (a new build has new names); the page told
// those names; each file beside its brotli and gzip forms (.br, .gz), which
// web/serve.py sends to a browser that takes them; the web app manifest and
// its icons; and the service worker, which keeps exactly this build's files
// for play with no network.
//
// Usage: node make-site.mjs GAME_DIR WEB_DIR SITE_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [gameDir, webDir, siteDir] = process.argv.slice(2);
if (!gameDir || !webDir || !siteDir) {
  console.error('usage: make-site.mjs GAME_DIR WEB_DIR SITE_DIR');
  process.exit(2);
}
const hashOf = bytes => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
fs.mkdirSync(siteDir, { recursive: true });

// What an older build left: its hashed files and their compressed forms.
for (const name of fs.readdirSync(siteDir))
  if (/^idle-defence\.([0-9a-f]{12}\.)?(js|wasm|data)$/.test(name) || /\.(br|gz)$/.test(name))
    fs.rmSync(path.join(siteDir, name));

const written = [];
function write(name, bytes) {
  fs.writeFileSync(path.join(siteDir, name), bytes);
  written.push(name);
}

const files = {};
for (const kind of ['js', 'wasm', 'data']) {
  const bytes = fs.readFileSync(path.join(gameDir, `idle-defence.${kind}`));
  files[kind] = `idle-defence.${hashOf(bytes)}.${kind}`;
  write(files[kind], bytes);
}
for (const name of ['manifest.webmanifest', 'icon-192.png', 'icon-512.png'])
  write(name, fs.readFileSync(path.join(webDir, name)));

const page = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
const marker = /var files = \{[^}]*\};/;
if (!marker.test(page)) {
  console.error(`make-site: ${path.join(webDir, 'index.html')} has no "var files = {...};" line to name the files in`);
  process.exit(1);
}
const html = page.replace(marker, `var files = ${JSON.stringify(files)};`);
write('index.html', html);

// The worker's cache is named after everything it keeps: a new build is a new cache.
const version = hashOf(written.map(n => n + hashOf(fs.readFileSync(path.join(siteDir, n)))).join('\n'));
const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("'@FILES@'", JSON.stringify(['./', ...written.filter(n => n !== 'index.html')]));
write('sw.js', worker);

// Sent compressed where the browser takes it; the server picks the form.
let raw = 0, br = 0;
for (const name of written) {
  if (/\.png$/.test(name)) continue;  // already compressed
  const bytes = fs.readFileSync(path.join(siteDir, name));
  // The best brotli has, with its largest window: about 10 s for the game,
  // and 13 % less for every first visit to fetch than its quality 9.
  const b = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
              [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
              [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  fs.writeFileSync(path.join(siteDir, name + '.br'), b);
  fs.writeFileSync(path.join(siteDir, name + '.gz'), zlib.gzipSync(bytes, { level: 9 }));
  raw += bytes.length;
  br += b.length;
}
console.log(`make-site: ${siteDir}: ${written.length} files, ${(raw / 1048576).toFixed(2)} MB, ` +
            `${(br / 1048576).toFixed(2)} MB with brotli; build ${version}`);
