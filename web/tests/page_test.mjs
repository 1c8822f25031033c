// The page in headless Chromium against the native tools, in one pass: files
// go in through the page's file input, and what the page shows, returns and
// downloads must be byte for byte what d88info, d88cut and d88merge print
// and write for the same files. The page is opened from file:// with every
// request intercepted: it must make none.
//
// usage: node tests/page_test.mjs PAGE.html NATIVE_BUILD_DIR [--screenshot PNG] [--bench]
//        [--interop DIR]
// Chromium: $CHROMIUM, else chromium or chromium-browser on PATH.
// --bench times inspect of 64 Disk B images in the page against native
// d88info --json --tracks --map on the same file: at most 2.5 times.
// --interop DIR also checks inspect and cut of each .d88 file in DIR (read
// where it lies) against the tools.
//
// The tests run in the order written, on one page: each one leaves the page
// as the next expects it (the files loaded, the merge picks as last set).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { unzipSync } from 'fflate';
import puppeteer from 'puppeteer-core';

const USAGE = 'usage: node tests/page_test.mjs PAGE.html NATIVE_BUILD_DIR [--screenshot PNG] [--bench] [--interop DIR]';
let options;
try {
  options = parseArgs({
    options: {
      screenshot: { type: 'string' },
      bench: { type: 'boolean', default: false },
      interop: { type: 'string' },
    },
    allowPositionals: true,
  });
} catch (error) {
  console.error(`${error.message}\n${USAGE}`);
  process.exit(2);
}
if (options.positionals.length !== 2) {
  console.error(USAGE);
  process.exit(2);
}
const [pageFile, buildDir] = options.positionals.map((a) => resolve(a));
const { screenshot, bench } = options.values;
const interopDir = options.values.interop && resolve(options.values.interop);
const tool = (name) => join(buildDir, name);

// Byte for byte, with both sides shown when they differ.
function assertSameBytes(actual, expected, message) {
  const a = Buffer.from(actual);
  const b = Buffer.from(expected);
  if (Buffer.compare(a, b) !== 0) assert.equal(a.toString('latin1'), b.toString('latin1'), message);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no Chromium: set CHROMIUM or put chromium on PATH');
}

// A tool run in `cwd` on names relative to it, as a user types them.
function native(name, argv, cwd) {
  const run = spawnSync(tool(name), argv, { cwd });
  return { stdout: run.stdout, stderr: run.stderr, status: run.status };
}

const work = mkdtempSync(join(tmpdir(), 'd88cut-page-'));
const inputs = join(work, 'in');
const downloads = join(work, 'downloads');

// The files, what the card must say, and whether d88cut cuts anything.
const FILES = [
  { name: 'sample.d88', shows: 'recognised as Utility Vol.1', cuts: true },
  { name: 'a1.d88', shows: 'damaged, 256 of 512 bytes readable', cuts: true },
  { name: 'a2.d88', shows: 'recognised as Disk A', cuts: true },
  { name: 'notes.txt', shows: 'no images', cuts: false },
  { name: 'copy.d88', shows: 'recognised as Disk A', cuts: true },
  { name: 'b1.d88', shows: 'recognised as Disk B', cuts: true },
  { name: 'twice.d88', shows: 'image 1: offset 348576', cuts: true },
];

// Dumps that d88merge refuses to merge, picked in this order.
const MERGE_ERRORS = [
  ['sample.d88', 'a1.d88'],  // image counts differ
  ['a1.d88', 'b1.d88'],      // not the same disk
  ['a1.d88', 'copy.d88'],    // the same bytes twice
];

function makeInputs() {
  execFileSync('mkdir', ['-p', inputs, downloads]);
  execFileSync(join(buildDir, 'sample', 'make_sample'), ['sample.d88'], { cwd: inputs });
  execFileSync(join(buildDir, 'sample', 'make_sample'), ['--damaged', 'a1.d88', 'a2.d88'], { cwd: inputs });
  writeFileSync(join(inputs, 'notes.txt'), 'Not a disk image.\n');
  writeFileSync(join(inputs, 'copy.d88'), readFileSync(join(inputs, 'a1.d88')));
  // The same disk twice: the second image's files replace the first one's.
  writeFileSync(join(inputs, 'twice.d88'), Buffer.concat(['a1.d88', 'a2.d88'].map((f) => readFileSync(join(inputs, f)))));
  execFileSync(join(buildDir, 'bench', 'make_bench_input'), ['diskb', '1', 'b1.d88'], { cwd: inputs });
  // Over 1 GiB, sparse: the page must refuse it before reading a byte.
  writeFileSync(join(inputs, 'huge.d88'), '');
  truncateSync(join(inputs, 'huge.d88'), 1024 ** 3 + 1);
}

function nativeCut(name) {
  const folder = mkdtempSync(join(work, 'cut-'));
  const run = native('d88cut', [resolve(inputs, name)], folder);
  const files = Object.fromEntries(readdirSync(folder).map((f) => [f, readFileSync(join(folder, f))]));
  return { ...run, files };
}

const launchArgs = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
if (process.getuid?.() === 0) launchArgs.push('--no-sandbox');

let browser;
let page;
const requests = [];  // every request the page or its worker tried
const errors = [];    // every script error

async function downloaded(name) {
  const path = join(downloads, name);
  for (let i = 0; i < 200 && !existsSync(path); ++i) await new Promise((r) => setTimeout(r, 50));
  return existsSync(path) ? readFileSync(path) : null;
}

// A button pressed as a user's click does, without a pointer that a layout
// still settling could send elsewhere.
const press = (selector) => page.$eval(selector, (button) => button.click());

// What inspect of the file named `name` returns for its bytes.
const inspectInPage = (name, bytes) =>
  page.evaluate(
    async (name, base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      return window.d88cut.inspect({ name, bytes }, { tracks: true, map: true });
    },
    name,
    bytes.toString('base64'),
  );

before(async () => {
  makeInputs();
  browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args: launchArgs,
    userDataDir: join(work, 'profile'),
  });
  page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 900 });
  const pageUrl = pathToFileURL(pageFile).href;
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    if (url === pageUrl || url.startsWith('blob:')) request.continue();
    else {
      requests.push(url);
      request.abort();
    }
  });
  // The worker's requests, which page-level interception does not see.
  page.on('workercreated', async (worker) => {
    try {
      await worker.client.send('Network.enable');
      worker.client.on('Network.requestWillBeSent', ({ request }) => {
        if (!/^(blob|data):/.test(request.url)) requests.push(request.url);
      });
    } catch (error) {
      requests.push(`(the worker's requests could not be watched: ${error.message})`);
    }
  });
  page.on('pageerror', (error) => errors.push(error.message));
  // Anything the page's own policy had to stop is a request it tried.
  await page.evaluateOnNewDocument(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(pageUrl);
  await page.evaluate(() => window.d88cut.ready);
});

after(async () => {
  await browser?.close();
  console.log(`page: ${readFileSync(pageFile).length} bytes`);
  rmSync(work, { recursive: true, force: true });
});

test('the page forbids connections and shows its version', async () => {
  assert.ok(
    await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content.includes("connect-src 'none'")),
    'a Content-Security-Policy forbids connections',
  );
  const version = native('d88info', ['--version'], inputs).stdout.toString().trim().split(' ')[1];
  assert.match(version, /^\d+\.\d+\.\d+$/);
  assert.ok((await page.$eval('footer', (f) => f.textContent)).includes(version), `the footer shows version ${version}`);
});

test('files load through the one file input; one over 1 GiB is refused unread', async () => {
  assert.equal((await page.$$('input[type=file]')).length, 1, 'the page has one file input');
  const input = await page.$('input[type=file]');
  await input.uploadFile(...[...FILES.map((f) => f.name), 'huge.d88'].map((f) => join(inputs, f)));
  for (const file of FILES) await page.waitForSelector(`[data-file="${file.name}"] [data-action="text"]`);
  assert.ok((await page.$eval('#refused', (r) => r.textContent)).includes('huge.d88 is larger than 1 GiB'));
  assert.equal(await page.$('[data-file="huge.d88"]'), null, 'the refused file gets no card');
});

test("each file's card, inspect, text and zip are the tools'", async (t) => {
  for (const file of FILES) {
    await t.test(file.name, async () => {
      const card = `[data-file="${file.name}"]`;
      assert.ok((await page.$eval(card, (c) => c.textContent)).includes(file.shows), `the card shows "${file.shows}"`);

      const json = native('d88info', ['--json', '--tracks', '--map', file.name], inputs).stdout;
      const text = native('d88info', ['--tracks', '--map', file.name], inputs).stdout;
      const inspected = await inspectInPage(file.name, readFileSync(join(inputs, file.name)));
      assertSameBytes(Buffer.from(inspected.json, 'utf8'), json, "inspect's json is d88info --json --tracks --map");
      assertSameBytes(Buffer.from(inspected.text, 'utf8'), text, "inspect's text is d88info --tracks --map");
      await press(`${card} [data-action="text"]`);
      const shown = await page.$eval(`${card} .text-report`, (pre) => (pre.hidden ? null : pre.textContent));
      assert.notEqual(shown, null, 'the text shows on demand');
      assertSameBytes(Buffer.from(shown, 'utf8'), text, "the text shown is d88info's");

      const cut = nativeCut(file.name);
      const button = await page.$(`${card} [data-action="download"]`);
      const disabled = await button.evaluate((b) => b.disabled);
      if (!file.cuts) {
        assert.deepEqual(Object.keys(cut.files), [], 'd88cut writes nothing');
        assert.ok(disabled, 'the download button is disabled');
        assert.match(await page.$eval(`${card} .reason`, (r) => r.textContent), /^Nothing to cut/, 'the button says why');
        return;
      }
      await button.evaluate((b) => b.click());
      const zip = await downloaded(`${file.name.replace(/\.[^.]*$/, '')}.zip`);
      assert.notEqual(zip, null, 'the zip is downloaded');
      const entries = unzipSync(zip);
      assert.deepEqual(Object.keys(entries).sort(), Object.keys(cut.files).sort(), "the zip holds d88cut's files");
      for (const name of Object.keys(entries)) assertSameBytes(entries[name], cut.files[name], `${name} in the zip`);
      const warnings = await page.$eval(card, (c) => c.querySelector('.warnings')?.textContent ?? '');
      assert.equal(warnings, cut.stderr.toString('latin1'), "d88cut's warnings show beside the button");
    });
  }
});

test('real-world files: inspect and cut are the tools\'', { skip: !interopDir && 'no --interop DIR' }, async (t) => {
  const names = readdirSync(interopDir).filter((f) => f.endsWith('.d88')).sort();
  assert.ok(names.length > 0, `${interopDir} holds .d88 files`);
  for (const name of names) {
    await t.test(name, async () => {
      const bytes = readFileSync(join(interopDir, name));
      const inPage = await page.evaluate(
        async (name, base64) => {
          const file = { name, bytes: Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)) };
          const inspected = await window.d88cut.inspect(file, { tracks: true, map: true });
          const cut = await window.d88cut.cut(file);
          return {
            ...inspected,
            stdout: Array.from(cut.stdout),
            stderr: Array.from(cut.stderr),
            status: cut.status,
            files: cut.files.map((f) => [f.name, Array.from(f.bytes)]),
          };
        },
        name,
        bytes.toString('base64'),
      );
      assertSameBytes(Buffer.from(inPage.json, 'utf8'), native('d88info', ['--json', '--tracks', '--map', name], interopDir).stdout, 'json');
      assertSameBytes(Buffer.from(inPage.text, 'utf8'), native('d88info', ['--tracks', '--map', name], interopDir).stdout, 'text');
      const cut = nativeCut(join(interopDir, name));
      assertSameBytes(inPage.stdout, cut.stdout, "d88cut's standard output");
      assertSameBytes(inPage.stderr, cut.stderr, "d88cut's standard error");
      assert.equal(inPage.status, cut.status, "d88cut's status");
      const files = Object.fromEntries(inPage.files);
      assert.deepEqual(Object.keys(files).sort(), Object.keys(cut.files).sort(), "d88cut's files");
      for (const f of Object.keys(files)) assertSameBytes(files[f], cut.files[f], f);
    });
  }
});

// Picks exactly `picked`, in the order the panel shows, and merges them.
async function mergeThrough(picked) {
  await page.$$eval(
    '#merging [data-pick]',
    (boxes, picked) => {
      for (const box of boxes) if (box.checked !== picked.includes(box.dataset.pick)) box.click();
    },
    picked,
  );
  await press('[data-action="merge"]');
  await page.waitForFunction(() => !document.querySelector('#merging .working'));
}

test("merging a1.d88 and a2.d88 gives d88merge's report and file, and the merged file's card", async () => {
  await mergeThrough(['a1.d88', 'a2.d88']);
  const merged = native('d88merge', ['-o', 'a1-merged.d88', 'a1.d88', 'a2.d88'], inputs);
  assert.equal(merged.status, 0);
  try {
    assert.equal(await page.$eval('#merging .merge-report', (pre) => pre.textContent), merged.stdout.toString(), "d88merge's report");
    await press('[data-action="download-merged"]');
    const mergedBytes = await downloaded('a1-merged.d88');
    assert.notEqual(mergedBytes, null, 'the merged file is downloaded');
    assertSameBytes(mergedBytes, readFileSync(join(inputs, 'a1-merged.d88')), "the merged file is d88merge -o's");
    await page.waitForSelector('[data-file="a1-merged.d88"] [data-action="text"]');
    const text = await page.$eval('[data-file="a1-merged.d88"] .text-report', (pre) => pre.textContent);
    assertSameBytes(Buffer.from(text, 'utf8'), native('d88info', ['--tracks', '--map', 'a1-merged.d88'], inputs).stdout,
      "the merged file's card reports on d88merge's file");
  } finally {
    rmSync(join(inputs, 'a1-merged.d88'));
  }
});

test('a dump moved up by keyboard becomes the base', async () => {
  await page.focus('#merging button[aria-label="Move a2.d88 up"]');
  await page.keyboard.press('Enter');
  await mergeThrough(['a2.d88', 'a1.d88']);
  const reordered = native('d88merge', ['-o', 'a2-merged.d88', 'a2.d88', 'a1.d88'], inputs);
  rmSync(join(inputs, 'a2-merged.d88'), { force: true });
  assert.equal(await page.$eval('#merging .merge-report', (pre) => pre.textContent), reordered.stdout.toString(),
    "d88merge's report for a2.d88 a1.d88");
});

test("d88merge's refusals show as its errors, with nothing to download", async (t) => {
  for (const picked of MERGE_ERRORS) {
    await t.test(picked.join(' and '), async () => {
      await mergeThrough(picked);
      const out = `${picked[0].replace(/\.[^.]*$/, '')}-merged.d88`;
      const refused = native('d88merge', ['-o', out, ...picked], inputs);
      assert.equal(refused.status, 1, 'd88merge refuses');
      assert.ok(!existsSync(join(inputs, out)), 'd88merge writes nothing');
      assert.equal(await page.$eval('#merging .merge-error', (p) => p.textContent), refused.stderr.toString());
      assert.ok(await page.$eval('[data-action="download-merged"]', (b) => b.disabled), 'nothing to download');
    });
  }
});

test("the map colours each cell by its file or its sector's state", async () => {
  // The file letters of the key, in order: a is the first file.
  const cells = await page.$$eval('[data-file="a1.d88"] .cell', (cells) =>
    cells.map((cell) => ({ mark: cell.textContent, classes: [...cell.classList] })),
  );
  const SECTOR_CLASS = { '.': 's-sector', s: 's-short', x: 's-error', '-': 's-none' };
  const wrong = cells.filter(({ mark, classes }) => {
    const files = classes.filter((c) => /^file-\d+$/.test(c));
    const has = (c) => classes.includes(c);
    // The sector marks first: a1.d88 has fewer files than the letter s.
    if (mark in SECTOR_CLASS) return !has(SECTOR_CLASS[mark]) || files.length > 0 || has('file-error');
    if (/^[a-z]$/.test(mark))
      return files.join() !== `file-${(mark.charCodeAt(0) - 97) % 12}` || has('file-error') || has('s-error');
    if (/^[A-Z]$/.test(mark))
      return files.join() !== `file-${(mark.charCodeAt(0) - 65) % 12}` || !has('file-error') || !has('s-error');
    if (mark === '!') return !has('stop') || files.length > 0;
    if (mark === '*') return !has('ident') || files.length > 0;
    return true;  // a mark the map does not draw
  });
  assert.deepEqual(wrong.slice(0, 5), [], 'cells coloured against their mark');
  // a1.d88 has each kind of cell, so that none of the rules above goes untried.
  const marks = new Set(cells.map((c) => c.mark));
  for (const mark of ['a', 'b', 'A', '!', '*', '.', 'x', '-']) assert.ok(marks.has(mark), `a1.d88's map has a cell ${mark}`);
});

test('the arrow keys move through the map and show the cell', async () => {
  await page.focus('[data-file="a1.d88"] td.cell[tabindex="0"]');
  await page.keyboard.press('ArrowDown');
  const told = await page.$eval('[data-file="a1.d88"] .cell-details', (p) => p.textContent);
  assert.ok(told.startsWith('track 2 (C 1 H 0), R 1: sector'), told);
});

test('the card as the README shows it', { skip: !screenshot && 'no --screenshot PNG' }, async () => {
  await press('[data-file="a1.d88"] [data-action="text"]');  // hides the text again
  await page.hover('[data-file="a1.d88"] td.cell.s-error');
  await (await page.$('[data-file="a1.d88"]')).screenshot({ path: screenshot });
});

test('the layout holds at 360 px and follows a dark colour scheme', async () => {
  await page.setViewport({ width: 360, height: 800 });
  assert.ok((await page.evaluate(() => document.documentElement.scrollWidth)) <= 360, 'no page wider than 360 px');
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(22, 23, 27)');
});

test('inspect in the page takes at most 2.5 times as long as native d88info', { skip: !bench && 'no --bench' }, async () => {
  const image = join(work, 'diskb64.d88');
  execFileSync(join(buildDir, 'bench', 'make_bench_input'), ['diskb', '64', image]);
  const runs = 7;
  const nativeMs = [];
  for (let i = 0; i < runs; ++i) {
    const start = process.hrtime.bigint();
    execFileSync(tool('d88info'), ['--json', '--tracks', '--map', image], { stdio: ['ignore', 'ignore', 'inherit'] });
    nativeMs.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  const pageMs = await page.evaluate(
    async (base64, runs) => {
      const file = { name: 'diskb64.d88', bytes: Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)) };
      const times = [];
      for (let i = 0; i < runs; ++i) {
        const start = performance.now();
        await window.d88cut.inspect(file, { tracks: true, map: true });
        times.push(performance.now() - start);
      }
      return times;
    },
    readFileSync(image).toString('base64'),
    runs,
  );
  const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
  const ratio = median(pageMs) / median(nativeMs);
  console.log(
    `diskb x64 (${readFileSync(image).length} bytes): inspect in the page ${median(pageMs).toFixed(1)} ms, ` +
      `native d88info --json --tracks --map ${median(nativeMs).toFixed(1)} ms, ratio ${ratio.toFixed(2)}`,
  );
  assert.ok(ratio <= 2.5, `ratio ${ratio.toFixed(2)}`);
});

// Last, so that it covers everything the tests above made the page do.
test('no request, no breach of the page\'s policy, no script error', async () => {
  assert.deepEqual(await page.evaluate(() => window.policyViolations), [], "nothing broke the page's Content-Security-Policy");
  assert.deepEqual(requests, [], 'the page made no network request');
  assert.deepEqual(errors, [], 'no script error');
});
