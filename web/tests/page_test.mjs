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
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { unzipSync } from 'fflate';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  return i < 0 ? undefined : args.splice(i, 2)[1];
};
const flag = (name) => {
  const i = args.indexOf(name);
  if (i >= 0) args.splice(i, 1);
  return i >= 0;
};
const screenshot = option('--screenshot');
const bench = flag('--bench');
const interop = option('--interop');
const [pageFile, buildDir] = args.map((a) => resolve(a));
const interopDir = interop && resolve(interop);
if (!pageFile || !buildDir) {
  console.error('usage: node tests/page_test.mjs PAGE.html NATIVE_BUILD_DIR [--screenshot PNG] [--bench]');
  process.exit(2);
}
const tool = (name) => join(buildDir, name);

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}
const same = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0;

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
const browser = await puppeteer.launch({
  executablePath: findChromium(),
  headless: true,
  args: launchArgs,
  userDataDir: join(work, 'profile'),
});

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 900 });
  const pageUrl = pathToFileURL(pageFile).href;
  const requests = [];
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
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // Anything the page's own policy had to stop is a request it tried.
  await page.evaluateOnNewDocument(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  async function downloaded(name) {
    const path = join(downloads, name);
    for (let i = 0; i < 200 && !existsSync(path); ++i) await new Promise((r) => setTimeout(r, 50));
    return existsSync(path) ? readFileSync(path) : null;
  }

  // A button pressed as a user's click does, without a pointer that a layout
  // still settling could send elsewhere.
  const press = (selector) => page.$eval(selector, (button) => button.click());

  await page.goto(pageUrl);
  await page.evaluate(() => window.d88cut.ready);
  check(
    await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content.includes("connect-src 'none'")),
    "a Content-Security-Policy forbids connections",
  );
  const version = (native('d88info', ['--version'], inputs).stdout.toString()).trim().split(' ')[1];
  check((await page.$eval('footer', (f) => f.textContent)).includes(version), `the footer shows version ${version}`);

  const input = await page.$('input[type=file]');
  check((await page.$$('input[type=file]')).length === 1, 'the page has one file input');
  await input.uploadFile(...[...FILES.map((f) => f.name), 'huge.d88'].map((f) => join(inputs, f)));
  for (const file of FILES) await page.waitForSelector(`[data-file="${file.name}"] [data-action="text"]`);
  check(
    (await page.$eval('#refused', (r) => r.textContent)).includes('huge.d88 is larger than 1 GiB'),
    'a file over 1 GiB is refused',
  );
  check((await page.$('[data-file="huge.d88"]')) === null, 'the refused file gets no card');

  for (const file of FILES) {
    const card = `[data-file="${file.name}"]`;
    const bytes = readFileSync(join(inputs, file.name));
    check((await page.$eval(card, (c) => c.textContent)).includes(file.shows), `${file.name}: the card shows "${file.shows}"`);

    const json = native('d88info', ['--json', '--tracks', '--map', file.name], inputs).stdout;
    const text = native('d88info', ['--tracks', '--map', file.name], inputs).stdout;
    const inspected = await page.evaluate(
      async (name, base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        return window.d88cut.inspect({ name, bytes }, { tracks: true, map: true });
      },
      file.name,
      bytes.toString('base64'),
    );
    check(same(Buffer.from(inspected.json, 'utf8'), json), `${file.name}: inspect's json is d88info --json --tracks --map`);
    check(same(Buffer.from(inspected.text, 'utf8'), text), `${file.name}: inspect's text is d88info --tracks --map`);
    await press(`${card} [data-action="text"]`);
    const shown = await page.$eval(`${card} .text-report`, (pre) => (pre.hidden ? null : pre.textContent));
    check(shown !== null && same(Buffer.from(shown, 'utf8'), text), `${file.name}: the text shown is d88info's`);

    const cut = nativeCut(file.name);
    const button = await page.$(`${card} [data-action="download"]`);
    const disabled = await button.evaluate((b) => b.disabled);
    if (!file.cuts) {
      const reason = await page.$eval(`${card} .reason`, (r) => r.textContent);
      check(disabled && reason.startsWith('Nothing to cut') && Object.keys(cut.files).length === 0,
        `${file.name}: nothing to cut, the button says why`);
      continue;
    }
    await button.evaluate((b) => b.click());
    const zip = await downloaded(`${file.name.replace(/\.[^.]*$/, '')}.zip`);
    const entries = zip ? unzipSync(zip) : {};
    const names = Object.keys(entries).sort();
    check(
      zip !== null &&
        names.join() === Object.keys(cut.files).sort().join() &&
        names.every((n) => same(entries[n], cut.files[n])),
      `${file.name}: the zip holds exactly d88cut's ${Object.keys(cut.files).length} files`,
    );
    const warnings = await page.$eval(card, (c) => c.querySelector('.warnings')?.textContent ?? '');
    check(warnings === cut.stderr.toString('latin1'), `${file.name}: d88cut's warnings show beside the button`);
  }

  // Real-world files, through the interface alone.
  const interopFiles = interopDir ? readdirSync(interopDir).filter((f) => f.endsWith('.d88')).sort() : [];
  for (const name of interopFiles) {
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
    const json = native('d88info', ['--json', '--tracks', '--map', name], interopDir).stdout;
    const text = native('d88info', ['--tracks', '--map', name], interopDir).stdout;
    const cut = nativeCut(join(interopDir, name));
    const files = Object.fromEntries(inPage.files);
    check(
      same(Buffer.from(inPage.json, 'utf8'), json) &&
        same(Buffer.from(inPage.text, 'utf8'), text) &&
        same(inPage.stdout, cut.stdout) &&
        same(inPage.stderr, cut.stderr) &&
        inPage.status === cut.status &&
        Object.keys(files).sort().join() === Object.keys(cut.files).sort().join() &&
        Object.keys(files).every((f) => same(files[f], cut.files[f])),
      `interop ${name}: inspect and cut are d88info's and d88cut's`,
    );
  }

  // Merging: a1.d88 then a2.d88, the others left out.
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
  await mergeThrough(['a1.d88', 'a2.d88']);
  const merged = native('d88merge', ['-o', 'a1-merged.d88', 'a1.d88', 'a2.d88'], inputs);
  const report = await page.$eval('#merging .merge-report', (pre) => pre.textContent);
  check(report === merged.stdout.toString(), "merging a1.d88 and a2.d88 shows d88merge's report");
  await press('[data-action="download-merged"]');
  const mergedBytes = await downloaded('a1-merged.d88');
  check(mergedBytes !== null && same(mergedBytes, readFileSync(join(inputs, 'a1-merged.d88'))),
    'the merged file downloaded is d88merge -o\'s');
  await page.waitForSelector('[data-file="a1-merged.d88"] [data-action="text"]');
  check(true, 'the merged file gets a card');
  rmSync(join(inputs, 'a1-merged.d88'));

  // The order, by keyboard: a2.d88 moved above a1.d88 becomes the base.
  await page.focus('#merging button[aria-label="Move a2.d88 up"]');
  await page.keyboard.press('Enter');
  await mergeThrough(['a2.d88', 'a1.d88']);
  const reordered = native('d88merge', ['-o', 'a2-merged.d88', 'a2.d88', 'a1.d88'], inputs);
  check(
    (await page.$eval('#merging .merge-report', (pre) => pre.textContent)) === reordered.stdout.toString(),
    "a2.d88 moved up by keyboard is the base: d88merge's report for a2.d88 a1.d88",
  );

  for (const picked of MERGE_ERRORS) {
    await mergeThrough(picked);
    const out = `${picked[0].replace(/\.[^.]*$/, '')}-merged.d88`;
    const refused = native('d88merge', ['-o', out, ...picked], inputs);
    const message = await page.$eval('#merging .merge-error', (p) => p.textContent);
    check(
      refused.status === 1 && message === refused.stderr.toString() && !existsSync(join(inputs, out)),
      `merging ${picked.join(' and ')} shows d88merge's error: ${message.trim()}`,
    );
    check(await page.$eval('[data-action="download-merged"]', (b) => b.disabled), '  and offers nothing to download');
  }

  // Colours: a file's letter in its file's colour, the sector marks in theirs.
  const colours = await page.$$eval('[data-file="a1.d88"] .cell', (cells) =>
    cells.every((cell) => {
      const mark = cell.textContent;
      const isFile = [...cell.classList].some((c) => c.startsWith('file-') && c !== 'file-error');
      if (mark === 'a' || mark === 'A') return cell.classList.contains('file-0');
      if (mark === 'x') return cell.classList.contains('s-error') && !isFile;
      if (mark === 's') return cell.classList.contains('s-short') && !isFile;
      if (mark === '.') return cell.classList.contains('s-sector') && !isFile;
      return true;
    }),
  );
  check(colours, "the map and its key colour each cell by its file or its sector's state");

  // Keyboard: the map's cells take the focus and tell what they are.
  await page.focus('[data-file="a1.d88"] td.cell[tabindex="0"]');
  await page.keyboard.press('ArrowDown');
  const told = await page.$eval('[data-file="a1.d88"] .cell-details', (p) => p.textContent);
  check(told.startsWith('track 2 (C 1 H 0), R 1: sector'), 'the arrow keys move through the map and show the cell');

  if (screenshot) {
    await press('[data-file="a1.d88"] [data-action="text"]');  // hides the text again
    await page.hover('[data-file="a1.d88"] td.cell.s-error');
    await (await page.$('[data-file="a1.d88"]')).screenshot({ path: screenshot });
  }

  await page.setViewport({ width: 360, height: 800 });
  check((await page.evaluate(() => document.documentElement.scrollWidth)) <= 360, 'the layout holds at 360 px');
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
  const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  check(background === 'rgb(22, 23, 27)', 'the page follows a dark colour scheme');

  if (bench) {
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
    check(ratio <= 2.5, 'inspect in the page takes at most 2.5 times as long as native d88info');
  }

  const violations = await page.evaluate(() => window.policyViolations);
  check(violations.length === 0, `nothing broke the page's Content-Security-Policy${violations.length ? `: ${violations.join(', ')}` : ''}`);
  check(requests.length === 0, `the page made no network request${requests.length ? `: ${requests.join(', ')}` : ''}`);
  check(errors.length === 0, `no script error${errors.length ? `: ${errors.join('; ')}` : ''}`);
  console.log(`page: ${readFileSync(pageFile).length} bytes`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
if (failures.length > 0) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}
