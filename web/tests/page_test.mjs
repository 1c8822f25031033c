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
// d88info --json --tracks --map on the same file: at most 2.5 times; and
// inspect of files whose tracks all walk one long chain, per byte against
// the Disk B images.
// --interop DIR also checks inspect and cut of each .d88 file in DIR (read
// where it lies) against the tools.
//
// The tests run in the order written, on one page: each one leaves the page
// as the next expects it (the files loaded, the merge picks as last set).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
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
  { name: 'notes.txt', shows: 'no D88 image', cuts: false },
  { name: 'b1.d88', shows: 'recognised as Disk B', cuts: true },
  { name: 'twice.d88', shows: 'image 1: offset 348576', cuts: true },
];

// Dumps of the Disk A group that d88merge refuses to merge together.
const MERGE_ERRORS = [
  ['a1.d88', 'twice.d88'],  // image counts differ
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
  // Two dumps of one name from two folders, and a folder of mixed files.
  execFileSync('mkdir', ['-p', join(inputs, 'dumps'), join(inputs, 'other'), join(inputs, 'examples')]);
  writeFileSync(join(inputs, 'dumps', 'a1.d88'), readFileSync(join(inputs, 'a1.d88')));
  writeFileSync(join(inputs, 'other', 'a1.d88'), readFileSync(join(inputs, 'a2.d88')));
  execFileSync(join(buildDir, 'sample', 'make_sample'), ['--examples', join(inputs, 'examples')]);
  // A folder of two years' dumps, one name in each; and a second file of two images.
  execFileSync('mkdir', ['-p', join(inputs, 'years', '2023'), join(inputs, 'years', '2024')]);
  writeFileSync(join(inputs, 'years', '2023', 'a1.d88'), readFileSync(join(inputs, 'a1.d88')));
  writeFileSync(join(inputs, 'years', '2024', 'a1.d88'), readFileSync(join(inputs, 'a2.d88')));
  writeFileSync(join(inputs, 'twice2.d88'), Buffer.concat(['a2.d88', 'a1.d88'].map((f) => readFileSync(join(inputs, f)))));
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

// A fresh tab on the page, every request it or its worker tries recorded
// (and stopped), its script errors too, its downloads into `downloads`.
// `beforeLoad`: a function run in the tab before the page's own script.
async function openPage({ width = 1000, height = 900, on = browser, beforeLoad = null } = {}) {
  const tab = await on.newPage();
  await tab.setViewport({ width, height });
  const pageUrl = pathToFileURL(pageFile).href;
  await tab.setRequestInterception(true);
  tab.on('request', (request) => {
    const url = request.url();
    if (url === pageUrl || url.startsWith('blob:')) request.continue();
    else {
      requests.push(url);
      request.abort();
    }
  });
  // The worker's requests, which page-level interception does not see.
  tab.on('workercreated', async (worker) => {
    try {
      await worker.client.send('Network.enable');
      worker.client.on('Network.requestWillBeSent', ({ request }) => {
        if (!/^(blob|data):/.test(request.url)) requests.push(request.url);
      });
    } catch (error) {
      requests.push(`(the worker's requests could not be watched: ${error.message})`);
    }
  });
  tab.on('pageerror', (error) => errors.push(error.message));
  // Anything the page's own policy had to stop is a request it tried.
  await tab.evaluateOnNewDocument(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  const cdp = await tab.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  if (beforeLoad) await tab.evaluateOnNewDocument(beforeLoad);
  await tab.goto(pageUrl);
  await tab.evaluate(() => window.d88cut.ready);
  return tab;
}

before(async () => {
  makeInputs();
  browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args: launchArgs,
    userDataDir: join(work, 'profile'),
  });
  page = await openPage();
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

test('files load through the file chooser; one over 1 GiB is refused unread, a copy under another name is not loaded', async () => {
  assert.deepEqual(await page.$$eval('input[type=file]', (inputs) => inputs.map((i) => [i.id, i.multiple, i.webkitdirectory])),
    [['files', true, false], ['folder', true, true]], 'a chooser of files and one of a folder');
  const input = await page.$('input[type=file]');
  await input.uploadFile(...[...FILES.map((f) => f.name), 'copy.d88', 'huge.d88'].map((f) => join(inputs, f)));
  for (const file of FILES) await page.waitForSelector(`[data-file="${file.name}"] [data-action="text"]`);
  assert.equal(await page.$eval('#refused', (r) => r.textContent),
    'huge.d88 is larger than 1 GiB and was not read. · copy.d88 holds the same bytes as a1.d88', 'the notes in one line');
  assert.equal(await page.$('[data-file="huge.d88"]'), null, 'the refused file gets no card');
  assert.equal(await page.$('[data-file="copy.d88"]'), null, 'nor the copy');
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

// The card's first line from d88info --brief: "Disk A: 5 of 7 ..." reads
// "Disk A (5 of 7 ...)" there, and a run of images alike once, "Disk B × 64
// (12 of 12 files complete each)".
function summaryFromBrief(brief) {
  const verdicts = brief.trim().split('\n').map((line) => line.replace(/^.*?: image \d+: /, ''));
  if (verdicts.length === 1 && verdicts[0].endsWith(': no images')) return 'no D88 image';
  const runs = [];
  for (const verdict of verdicts)
    if (runs.length > 0 && runs.at(-1).verdict === verdict) ++runs.at(-1).count;
    else runs.push({ verdict, count: 1 });
  const said = runs.map(({ verdict, count }) => {
    const at = verdict.indexOf(': ');
    const [what, words] = [verdict.slice(0, at), verdict.slice(at + 2)];
    if (count === 1) return `${what} (${words})`;
    return /^Disk|^Utility/.test(what) ? `${what} × ${count} (${words} each)` : `${what} (${words}) × ${count}`;
  });
  if (runs.length === 1 && verdicts.length > 1) return said[0];
  return `${verdicts.length} image${verdicts.length === 1 ? '' : 's'}: ${said.join(', ')}`;
}

test("a card's words are the text report's", async (t) => {
  for (const file of FILES) {
    await t.test(file.name, async () => {
      const text = native('d88info', ['--tracks', '--map', file.name], inputs).stdout.toString();
      const lines = new Set(text.split('\n'));
      const brief = native('d88info', ['--brief', file.name], inputs).stdout.toString();
      const card = await page.$eval(`[data-file="${file.name}"]`, (card) => ({
        summary: card.querySelector('.card-line').textContent,
        images: [...card.querySelectorAll('details.image')].map((image) => ({
          header: image.querySelector('summary code').textContent,
          recognition: image.querySelector('.recognition').textContent,
          tracks: image.querySelector('.recognition + p').textContent,
          files: [...image.querySelectorAll('table.files tbody tr')].map((row) => [...row.cells].map((c) => c.textContent)),
          key: [...image.querySelectorAll('.legend li')].map((li) => li.textContent),
        })),
      }));
      assert.equal(card.summary, summaryFromBrief(brief), 'the first line says what --brief says');
      assert.equal(card.images.length, (text.match(/^image \d+:/gm) ?? []).length, 'an image section per image');
      for (const image of card.images) {
        assert.ok(lines.has(image.header), `the header is a line of the text: ${image.header}`);
        assert.ok(lines.has(`  ${image.tracks}`), `the tracks are a line of the text: ${image.tracks}`);
        const recognised = image.recognition.replace(/^(recognised as [^:]*): .*$/, '$1');
        assert.ok(text.includes(`\n  ${recognised}`), `the recognition is the text's: ${image.recognition}`);
        for (const [name, track, r, length, state] of image.files)
          assert.ok(lines.has(`  file ${name}: track ${track} R ${r}, ${length} bytes: ${state}`), `${name}'s line: ${state}`);
        // A key entry shows its mark, then its words: "a DRIVER", "A capital letter: ...".
        const keyEntries = new Set(
          [...lines].filter((line) => line.startsWith('  key: ')).flatMap((line) => line.slice(7).split(', ')),
        );
        for (const entry of image.key) {
          const named = entry.match(/^. ([^:]+): (.*)$/);
          const inText = named ? `${named[1]} ${named[2]}` : entry;
          assert.ok(keyEntries.has(inText), `the key's "${entry}" is the text's "${inText}"`);
        }
      }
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

const group = (disk) => `[data-merge-group="${disk}"]`;

// A group's dumps in the panel's order, each as [name, picked].
const groupDumps = (disk, on = page) =>
  on.$$eval(`${group(disk)} [data-dump]`, (items) => items.map((i) => [i.dataset.dump, i.querySelector('[data-pick]').checked]));

// Picks exactly `picked` in the group of `disk` and merges them; returns the
// picked names in the order the panel merges them.
async function mergeThrough(disk, picked, on = page) {
  await on.$$eval(
    `${group(disk)} [data-pick]`,
    (boxes, picked) => {
      for (const box of boxes) if (box.checked !== picked.includes(box.dataset.pick)) box.click();
    },
    picked,
  );
  await on.$eval(`${group(disk)} [data-action="merge"]`, (button) => button.click());
  await on.waitForFunction((scope) => !document.querySelector(`${scope} .working`), {}, group(disk));
  return (await groupDumps(disk, on)).filter(([, checked]) => checked).map(([name]) => name);
}

test("the merge panel groups the dumps by disk, the most complete first, picking what d88merge takes together", async () => {
  assert.deepEqual(await page.$$eval('[data-merge-group]', (gs) => gs.map((g) => g.dataset.mergeGroup)), ['Disk A', 'other'],
    'a group for Disk A, none for the lone Disk B dump, and the other D88 files');
  assert.deepEqual(await groupDumps('Disk A'), [['a1.d88', true], ['a2.d88', true], ['twice.d88', false]],
    'a1.d88 holds more complete files than a2.d88; twice.d88 has two images');
  assert.deepEqual(await groupDumps('other'), [['sample.d88', false]], 'the other D88 files, for the user to pick from');
  assert.equal(await page.$eval(`${group('Disk A')} h3`, (h) => h.textContent), 'Disk A: 3 dumps');
});

test("merging the Disk A group as it stands gives d88merge's report and file, and the merged file's card beside the group", async () => {
  await mergeThrough('Disk A', ['a1.d88', 'a2.d88']);
  const merged = native('d88merge', ['-o', 'a1-merged.d88', 'a1.d88', 'a2.d88'], inputs);
  assert.equal(merged.status, 0);
  try {
    assert.equal(await page.$eval(`${group('Disk A')} .merge-report`, (pre) => pre.textContent), merged.stdout.toString(), "d88merge's report");
    const counts = await page.$$eval(`${group('Disk A')} .merge-report strong.count`, (s) => s.map((c) => c.textContent));
    assert.ok(counts.length > 0 && counts.every((c) => !c.startsWith('0 ')), `counts set apart, none of 0: ${counts}`);
    assert.equal(await page.$eval(`${group('Disk A')} .merge-report`, (pre) => pre.tabIndex), 0, 'the report takes the focus, to scroll by keyboard');
    await press(`${group('Disk A')} [data-action="download-merged"]`);
    const mergedBytes = await downloaded('a1-merged.d88');
    assert.notEqual(mergedBytes, null, 'the merged file is downloaded');
    assertSameBytes(mergedBytes, readFileSync(join(inputs, 'a1-merged.d88')), "the merged file is d88merge -o's");
    const card = `${group('Disk A')} [data-file="a1-merged.d88"]`;
    await page.waitForSelector(`${card} [data-action="text"]`);
    const text = await page.$eval(`${card} .text-report`, (pre) => pre.textContent);
    assertSameBytes(Buffer.from(text, 'utf8'), native('d88info', ['--tracks', '--map', 'a1-merged.d88'], inputs).stdout,
      "the merged file's card reports on d88merge's file");
    assert.equal(await page.$eval('#status', (s) => s.textContent), 'a1-merged.d88 is ready: its card is below the group.');
    assert.notEqual(await page.$(`${card} [data-action="download-hfe"]`), null, 'the merged disk has its HFE for a Gotek');
    assert.deepEqual((await groupDumps('Disk A')).map(([name]) => name), ['a1.d88', 'a2.d88', 'twice.d88'],
      'the merged file is no dump of the group');
  } finally {
    rmSync(join(inputs, 'a1-merged.d88'));
  }
});

test('a dump moved up by keyboard becomes the base, and merging again replaces the merged card', async () => {
  await page.focus(`${group('Disk A')} button[aria-label="Move a2.d88 up"]`);
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Move a2.d88 down',
    'the focus stays with the moved dump');
  assert.deepEqual(await mergeThrough('Disk A', ['a2.d88', 'a1.d88']), ['a2.d88', 'a1.d88']);
  const reordered = native('d88merge', ['-o', 'a2-merged.d88', 'a2.d88', 'a1.d88'], inputs);
  rmSync(join(inputs, 'a2-merged.d88'), { force: true });
  assert.equal(await page.$eval(`${group('Disk A')} .merge-report`, (pre) => pre.textContent), reordered.stdout.toString(),
    "d88merge's report for a2.d88 a1.d88");
  await page.waitForSelector(`${group('Disk A')} [data-file="a2-merged.d88"] [data-action="text"]`);
  assert.equal(await page.$('[data-file="a1-merged.d88"]'), null, "the group's earlier merged file is gone");
});

test("d88merge's refusals show as its errors, with nothing to download", async (t) => {
  for (const picked of MERGE_ERRORS) {
    await t.test(picked.join(' and '), async () => {
      const order = await mergeThrough('Disk A', picked);
      const out = `${order[0].replace(/\.[^.]*$/, '')}-merged.d88`;
      const refused = native('d88merge', ['-o', out, ...order], inputs);
      assert.equal(refused.status, 1, 'd88merge refuses');
      assert.ok(!existsSync(join(inputs, out)), 'd88merge writes nothing');
      assert.equal(await page.$eval(`${group('Disk A')} .merge-error`, (p) => p.textContent), refused.stderr.toString());
      assert.ok(await page.$eval(`${group('Disk A')} [data-action="download-merged"]`, (b) => b.disabled), 'nothing to download');
      assert.equal(await page.$(`${group('Disk A')} [data-file$="-merged.d88"]`), null, 'and no merged card');
    });
  }
  // Dumps of two disks, or one dump twice, are never in one group; the
  // interface still says why it refuses them.
  for (const names of [['a1.d88', 'b1.d88'], ['a1.d88', 'copy.d88']]) {
    await t.test(`${names.join(' and ')} through window.d88cut.merge`, async () => {
      const run = await page.evaluate(
        (names, contents) =>
          window.d88cut.merge(names.map((name, i) => ({ name, bytes: Uint8Array.from(atob(contents[i]), (c) => c.charCodeAt(0)) }))),
        names,
        names.map((name) => readFileSync(join(inputs, name)).toString('base64')),
      );
      const refused = native('d88merge', ['-o', 'a1-merged.d88', ...names], inputs);
      assert.equal(refused.status, 1, 'd88merge refuses');
      assert.deepEqual([run.status, run.error, run.bytes], [1, refused.stderr.toString(), null]);
    });
  }
});

// d88info --brief's lines for the files `names` in `cwd`.
const briefLines = (names, cwd) => native('d88info', ['--brief', ...names], cwd).stdout.toString().trimEnd().split('\n');

// The overview's rows as d88info --brief would word them, with each row's tone.
const overviewAsBrief = (on = page) =>
  on.$$eval('[data-overview] tbody tr', (rows) =>
    rows.map((row) => {
      const [file, image, what, verdict] = [...row.cells].map((cell) => cell.textContent);
      const line = image === '' ? `${file}: ${what}` : `${file}: image ${image}: ${what}${verdict ? `: ${verdict}` : ''}`;
      return { file: row.dataset.rowFile, image: row.dataset.image, line, tone: row.className, colour: getComputedStyle(row.cells[3]).color };
    }),
  );

test("the overview has a row per image of every file, in d88info --brief's words, coloured by what they mean", async () => {
  const rows = (await overviewAsBrief()).filter((row) => FILES.some((f) => f.name === row.file));
  assert.deepEqual(rows.map((row) => row.line), briefLines(FILES.map((f) => f.name), inputs));
  for (const row of rows) {
    const verdict = row.line.replace(/^.*?: image \d+: [^:]*: /, '');
    const expected = / not cut/.test(verdict)
      ? 'tone-bad'
      : /damaged|read errors/.test(verdict)
        ? 'tone-warning'
        : /^(\d+) of \1 files complete$/.test(verdict)
          ? 'tone-good'
          : 'tone-neutral';
    assert.equal(row.tone, expected, row.line);
  }
  const colour = (tone) => rows.find((row) => row.tone === tone)?.colour;
  assert.ok(colour('tone-good') && colour('tone-warning'), 'whole and damaged disks are among the files');
  assert.notEqual(colour('tone-good'), colour('tone-warning'), 'a damaged disk is not green');
  assert.deepEqual(await page.$eval('[data-row-file="twice.d88"][data-image="1"] a', (a) => a.getAttribute('href')),
    `#${await page.$eval('[data-file="twice.d88"]', (c) => c.id)}`, "a row links to its file's card");
});

test('the overview sorts by each column, both ways: the files by how complete, the condition from the worst', async () => {
  const collator = new Intl.Collator('en', { numeric: true });
  const column = async (key) => {
    await press(`[data-overview] [data-sort="${key}"]`);
    return page.$$eval('[data-overview] tbody tr', (rows, key) => {
      const index = { file: 0, image: 1, what: 2, verdict: 3 }[key];
      return rows.map((row) => (key === 'condition' ? row.cells[4].dataset.condition : row.cells[index].textContent));
    }, key);
  };
  const complete = (words) => {
    const [, whole, of] = /^(\d+) of (\d+)/.exec(words) ?? [];
    return of ? whole / of : -1;
  };
  const conditions = ['unusable', 'other', 'mend', 'mend-group', 'whole'];
  const orders = {
    image: (a, b) => Number(a || -1) - Number(b || -1),
    verdict: (a, b) => complete(a) - complete(b),
    condition: (a, b) => conditions.indexOf(a) - conditions.indexOf(b),
  };
  for (const key of ['file', 'image', 'what', 'verdict', 'condition']) {
    const up = await column(key);
    const order = orders[key] ?? ((a, b) => collator.compare(a, b));
    assert.deepEqual(up, [...up].sort(order), `${key} ascending`);
    assert.equal(await page.$eval(`[data-overview] th[data-column="${key}"]`, (th) => th.getAttribute('aria-sort')), 'ascending');
    const down = await column(key);
    assert.deepEqual(down, [...down].sort((a, b) => order(b, a)), `${key} descending`);
    assert.notDeepEqual(down, up, `${key}: pressed again, the order turns round`);
  }
});

test('with more than three files the cards start closed to a line of what the file is', async () => {
  const cards = await page.$$eval('#cards > .card', (cards) =>
    cards.map((card) => ({
      name: card.dataset.file,
      open: card.querySelector(':scope > details').open,
      line: card.querySelector(':scope > details > summary').textContent,
    })),
  );
  assert.deepEqual(cards.map((c) => c.name), FILES.map((f) => f.name));
  const briefs = briefLines(FILES.map((f) => f.name), inputs);
  for (const card of cards) {
    assert.equal(card.open, false, `${card.name} starts closed`);
    assert.ok(card.line.startsWith(card.name), card.line);
    const brief = briefs.filter((l) => l.startsWith(`${card.name}: `)).join('\n');
    assert.ok(card.line.includes(summaryFromBrief(brief)), `${card.name}'s line tells ${brief}`);
  }
  // An image folded inside a card keeps its verdict beside its header.
  const images = await page.$$eval('[data-file="sample.d88"] details.image', (sections) =>
    sections.map((s) => ({ open: s.open, summary: s.querySelector('summary').textContent })),
  );
  const sampleBriefs = briefLines(['sample.d88'], inputs).map((l) => l.replace(/^sample\.d88: image \d+: /, ''));
  assert.deepEqual(images.map((i) => i.open), [true, false, false, false, false]);
  // The chooser stays at hand at the foot of a long page.
  const chooser = await page.evaluate(() => {
    window.scrollTo(0, document.documentElement.scrollHeight);
    const rect = document.querySelector('input[type=file]').getBoundingClientRect();
    return { scrolled: window.scrollY > 0, inView: rect.top >= 0 && rect.bottom <= window.innerHeight };
  });
  assert.deepEqual(chooser, { scrolled: true, inView: true }, 'the file chooser in view at the foot of the page');
  await page.evaluate(() => window.scrollTo(0, 0));
  images.slice(1).forEach((image, i) => assert.ok(image.summary.includes(sampleBriefs[i + 1]), image.summary));
});

test('a closed card holds no map: its maps are drawn when it opens and dropped when it closes', async () => {
  const maps = () => page.$eval('[data-file="sample.d88"]', (card) => card.querySelectorAll('.map-block').length);
  const toggle = (open) =>
    page.$eval('[data-file="sample.d88"] > details', (details, open) => {
      details.open = open;
      return new Promise((resolve) => details.addEventListener('toggle', () => setTimeout(resolve), { once: true }));
    }, open);
  assert.equal(await maps(), 0, 'closed');
  await toggle(true);
  assert.equal(await maps(), 1, 'opened: the map of its open image');
  await page.$eval('[data-file="sample.d88"] details.image:nth-of-type(2)', (image) => {
    image.open = true;
    return new Promise((resolve) => image.addEventListener('toggle', () => setTimeout(resolve), { once: true }));
  });
  assert.equal(await maps(), 2, 'an image opened: its map too');
  await toggle(false);
  assert.equal(await maps(), 0, 'closed again: none');
});

test("the map colours each cell by its file or its sector's state", async () => {
  await press('[data-row-file="a1.d88"] a');  // opens the closed card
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
  await press('[data-row-file="a1.d88"] a');  // opens the closed card
  await page.focus('[data-file="a1.d88"] td.cell[tabindex="0"]');
  await page.keyboard.press('ArrowDown');
  const told = await page.$eval('[data-file="a1.d88"] .cell-details', (p) => p.textContent);
  assert.ok(told.startsWith('track 2 (C 1 H 0), R 1: sector'), told);
});

// The contrast of two CSS colours, as WCAG reckons it.
function contrast(a, b) {
  const luminance = (css) => {
    const [r, g, b] = css.match(/[\d.]+/g).slice(0, 3).map(Number).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// Each map cell's and key sample's colours as the page's styles give them:
// its letter, its background (the first opaque one behind it), its ring,
// the focus outline and what the outline stands on.
const mapColours = (on) =>
  on.$$eval('.map-block .cell', (cells) => {
    const opaque = (node) => {
      for (let n = node; n; n = n.parentElement) {
        const colour = getComputedStyle(n).backgroundColor;
        if (!/rgba\(.*, 0\)$|transparent/.test(colour)) return colour;
      }
      return 'rgb(255, 255, 255)';
    };
    // The focus outline of a cell of each kind, focused in turn.
    const outlines = new Map();
    const before = document.activeElement;
    for (const cell of cells)
      if (cell.tabIndex !== undefined && cell.tagName === 'TD' && !outlines.has(cell.className)) {
        cell.focus();
        outlines.set(cell.className, getComputedStyle(cell).outlineColor);
      }
    before?.focus?.();
    return cells.map((cell) => {
      const style = getComputedStyle(cell);
      const ring = style.boxShadow === 'none' ? null : style.boxShadow.match(/rgba?\([^)]*\)/)[0];
      return {
        what: `${cell.textContent} (${cell.className})`,
        letter: style.color,
        background: opaque(cell),
        ring,
        outline: outlines.get(cell.className) ?? null,
        around: opaque(cell.closest('table, ul').parentElement),
      };
    });
  });

test('the text report copies to the clipboard and saves as NAME.txt, as d88info prints it', async () => {
  const text = native('d88info', ['--tracks', '--map', 'a1.d88'], inputs).stdout;
  await page.evaluate(() => {
    window.clipboardText = null;
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: async (value) => { window.clipboardText = value; } },
    });
  });
  await press('[data-file="a1.d88"] [data-action="copy-text"]');
  await page.waitForFunction(() => document.querySelector('[data-file="a1.d88"] .copied').textContent !== '');
  assertSameBytes(Buffer.from(await page.evaluate(() => window.clipboardText), 'utf8'), text, 'the text copied');
  assert.equal(await page.$eval('[data-file="a1.d88"] .copied', (s) => s.textContent), 'Copied.');
  assert.equal(await page.$eval('[data-file="a1.d88"] [data-action="save-text"]', (b) => b.textContent), 'Save a1.txt');
  await press('[data-file="a1.d88"] [data-action="save-text"]');
  const saved = await downloaded('a1.txt');
  assert.notEqual(saved, null, 'a1.txt is downloaded');
  assertSameBytes(saved, text, 'the text saved');
});

test("each map cell's details show beside it, inside the viewport, at 1280 x 900 and 360 x 640", async () => {
  for (const [width, height] of [[1280, 900], [360, 640]]) {
    await page.setViewport({ width, height });
    for (const [which, selector] of [
      ['the first row of head 0', '[data-file="a1.d88"] table.head-0 tbody tr:first-child td:first-of-type'],
      ['the last row of head 1', '[data-file="a1.d88"] table.head-1 tbody tr:last-child td:last-of-type'],
    ]) {
      await page.hover(selector);
      const { box, cell, viewport, text } = await page.$eval(selector, (td) => {
        const details = td.closest('.map-block').querySelector('.cell-details');
        const rect = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
        return {
          box: details.hidden ? null : rect(details.getBoundingClientRect()),
          cell: rect(td.getBoundingClientRect()),
          viewport: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
          text: details.textContent,
        };
      });
      const what = `${which} at ${width} x ${height}`;
      assert.ok(box, `${what}: the details show`);
      assert.match(text, /^track \d+ \(C \d+ H [01]\), R \d+: /, what);
      assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width && box.bottom <= viewport.height, `${what}: inside the viewport`);
      const covers = box.left < cell.right && box.right > cell.left && box.top < cell.bottom && box.bottom > cell.top;
      assert.ok(!covers, `${what}: the cell stays in sight`);
    }
  }
  // Told once to a screen reader: by the cell's label, not by a live region too.
  assert.deepEqual(await page.$$eval('.map-block [aria-live]', (live) => live.length), 0);
  assert.ok(await page.$eval('.cell-details', (d) => d.getAttribute('aria-hidden') === 'true'));
  await page.setViewport({ width: 1000, height: 900 });
});

test('at 360 px head 1 stands below head 0 and no map scrolls sideways', async () => {
  await page.setViewport({ width: 360, height: 640 });
  const maps = await page.$$eval('.map-heads', (maps) =>
    maps.filter((m) => m.offsetParent !== null).map((m) => {
      const [h0, h1] = [...m.querySelectorAll('table.map')].map((t) => t.getBoundingClientRect());
      return { fits: m.scrollWidth <= m.clientWidth, below: h1.top >= h0.bottom, right: Math.max(h0.right, h1.right) };
    }),
  );
  assert.ok(maps.length > 0, 'a map is shown');
  for (const map of maps) assert.deepEqual(map, { ...map, fits: true, below: true }, 'head 1 below head 0, nothing to scroll');
  assert.ok(maps.every((map) => map.right <= 360), 'every map inside 360 px');
  assert.ok(await page.$eval('[data-file="a1.d88"] table.head-1', (t) => /^C/.test(t.tHead.textContent) && t.tBodies[0].rows[0].cells[0].tagName === 'TH'),
    'head 1 with its own cylinder column and R row');
  await page.setViewport({ width: 1280, height: 900 });
  assert.ok(await page.$eval('[data-file="a1.d88"] .map-heads', (m) => {
    const [h0, h1] = [...m.querySelectorAll('table.map')].map((t) => t.getBoundingClientRect());
    return h1.left >= h0.right && h1.top === h0.top;
  }), 'at 1280 px the heads stand side by side');
  await page.setViewport({ width: 1000, height: 900 });
});

test('every map letter has 4.5:1 against its cell, every ring and focus outline 3:1, in both schemes', async () => {
  // Every card open, so that every kind of cell is drawn.
  await page.$$eval('.card > details', (cards) => cards.forEach((details) => { details.open = true; }));
  await page.waitForFunction(() => document.querySelectorAll('[data-file="b1.d88"] .map-block').length > 0);
  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    const cells = await mapColours(page);
    assert.ok(cells.length > 1000, `${scheme}: the maps are drawn`);
    const low = [];
    for (const cell of cells) {
      const letter = contrast(cell.letter, cell.background);
      if (letter < 4.5) low.push(`${scheme} ${cell.what}: letter ${letter.toFixed(2)}`);
      if (cell.ring && contrast(cell.ring, cell.background) < 3) low.push(`${scheme} ${cell.what}: ring ${contrast(cell.ring, cell.background).toFixed(2)}`);
      if (cell.outline && contrast(cell.outline, cell.around) < 3) low.push(`${scheme} ${cell.what}: focus outline ${contrast(cell.outline, cell.around).toFixed(2)}`);
    }
    assert.deepEqual([...new Set(low)].slice(0, 10), [], `${scheme}: contrast`);
    // Every file colour and ring is there to be measured.
    const seen = new Set(cells.flatMap((c) => c.what.match(/file-\d+|file-error|stop|ident|s-\w+/g)));
    for (const kind of ['file-0', 'file-11', 'file-error', 'stop', 'ident', 's-sector', 's-short', 's-error', 's-none'])
      assert.ok(seen.has(kind), `${scheme}: a cell of ${kind} is measured`);
    // The details box's border and the controls' borders against the page.
    const borders = await page.evaluate(() => {
      const bg = getComputedStyle(document.body).backgroundColor;
      const box = document.querySelector('.cell-details');
      const buttons = [...document.querySelectorAll('button:not(:disabled)')].filter((b) => b.offsetParent !== null);
      return [
        ['the details box', getComputedStyle(box).borderTopColor, bg],
        ...buttons.map((b) => [b.textContent || b.getAttribute('aria-label'), getComputedStyle(b).borderTopColor, bg]),
      ];
    });
    for (const [what, border, bg] of borders) assert.ok(contrast(border, bg) >= 3, `${scheme}: the border of ${what}: ${contrast(border, bg).toFixed(2)}`);
  }
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
});

test('a disabled control looks disabled', async () => {
  const looks = await page.$$eval(`${group('Disk A')} button.move`, (buttons) =>
    buttons.map((b) => ({ disabled: b.disabled, look: ['color', 'borderTopColor', 'opacity'].map((p) => getComputedStyle(b)[p]).join() })),
  );
  const enabled = new Set(looks.filter((l) => !l.disabled).map((l) => l.look));
  const disabled = new Set(looks.filter((l) => l.disabled).map((l) => l.look));
  assert.ok(enabled.size > 0 && disabled.size > 0, 'both kinds are there');
  for (const look of disabled) assert.ok(!enabled.has(look), `a disabled move button differs from an enabled one: ${look}`);
});

test('the page as the README shows it: the overview and a merge group', { skip: !screenshot && 'no --screenshot PNG' }, async () => {
  const tab = await openPage({ width: 1100, height: 900 });
  const folder = join(inputs, 'examples');
  const files = ['a1.d88', 'a2.d88', 'a-bad.d88', 'disks/b.d88', 'b-crc.d88', 'disks/game.d88'];
  await (await tab.$('input[type=file]')).uploadFile(...files.map((f) => join(folder, f)));
  await tab.waitForFunction((count) => document.querySelectorAll('[data-file] [data-action="text"]').length === count, {}, files.length);
  await mergeThrough('Disk A', ['a1.d88', 'a-bad.d88', 'a2.d88'], tab);
  await tab.waitForSelector(`${group('Disk A')} [data-file="a1-merged.d88"] [data-action="text"]`);
  const clip = await tab.evaluate((scope) => {
    const top = document.querySelector('#overview').getBoundingClientRect().top + window.scrollY;
    const bottom = document.querySelector(`${scope} .merge-result`).getBoundingClientRect().bottom + window.scrollY;
    const { left, right } = document.querySelector('main').getBoundingClientRect();
    return { x: left - 8, y: top - 8, width: right - left + 16, height: bottom - top + 16 };
  }, group('Disk A'));
  await tab.screenshot({ path: screenshot, clip, captureBeyondViewport: true });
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
  const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
  await page.evaluate((base64) => {
    window.benchFile = { name: 'diskb64.d88', bytes: Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)) };
  }, readFileSync(image).toString('base64'));
  // Native and page runs in turns, so that a passing load weighs on both.
  const measure = async () => {
    const nativeMs = [];
    const pageMs = [];
    for (let i = 0; i < runs; ++i) {
      const start = process.hrtime.bigint();
      execFileSync(tool('d88info'), ['--json', '--tracks', '--map', image], { stdio: ['ignore', 'ignore', 'inherit'] });
      nativeMs.push(Number(process.hrtime.bigint() - start) / 1e6);
      pageMs.push(
        await page.evaluate(async () => {
          const start = performance.now();
          await window.d88cut.inspect(window.benchFile, { tracks: true, map: true });
          return performance.now() - start;
        }),
      );
    }
    return { pageMs: median(pageMs), nativeMs: median(nativeMs) };
  };
  let { pageMs, nativeMs } = await measure();
  // A miss is measured a second time before it counts.
  if (pageMs > 2.5 * nativeMs) {
    const again = await measure();
    pageMs = Math.min(pageMs, again.pageMs);
    nativeMs = Math.min(nativeMs, again.nativeMs);
  }
  const ratio = pageMs / nativeMs;
  console.log(
    `diskb x64 (${readFileSync(image).length} bytes): inspect in the page ${pageMs.toFixed(1)} ms, ` +
      `native d88info --json --tracks --map ${nativeMs.toFixed(1)} ms, ratio ${ratio.toFixed(2)}`,
  );
  assert.ok(ratio <= 2.5, `ratio ${ratio.toFixed(2)}`);
});

// Files whose tracks all walk one chain of 65,536 records cost no more per
// byte in the page than bench/run.py allows d88info: CHAIN_RATIO times the
// 64 Disk B images, leaving out what inspect of an empty file takes.
test('inspect in the page of the chain files costs in proportion to their bytes', { skip: !bench && 'no --bench' }, async () => {
  const CHAIN_RATIO = 64;
  const files = { 'empty.d88': Buffer.alloc(0) };
  for (const [name, kind, count] of [['diskb64.d88', 'diskb', '64'], ['chain64.d88', 'chain', '64'], ['chain1.d88', 'chain', '1']]) {
    execFileSync(join(buildDir, 'bench', 'make_bench_input'), [kind, count, join(work, name)]);
    files[name] = readFileSync(join(work, name));
  }
  const bestMs = await page.evaluate(
    async (encoded, runs) => {
      const best = {};
      // In turns, each keeping its best run, so that a passing load weighs on all alike.
      for (let i = 0; i < runs; ++i)
        for (const [name, base64] of Object.entries(encoded)) {
          const file = { name, bytes: Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)) };
          const start = performance.now();
          await window.d88cut.inspect(file, { tracks: true, map: true });
          best[name] = Math.min(best[name] ?? Infinity, performance.now() - start);
        }
      return best;
    },
    Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, bytes.toString('base64')])),
    5,
  );
  const perByte = (name) => ((bestMs[name] - bestMs['empty.d88']) * 1e6) / files[name].length;
  for (const name of ['chain64.d88', 'chain1.d88']) {
    const ratio = perByte(name) / perByte('diskb64.d88');
    console.log(
      `${name}: inspect in the page ${bestMs[name].toFixed(1)} ms, ${perByte(name).toFixed(2)} ns per byte, ` +
        `${ratio.toFixed(1)} times diskb64.d88's ${perByte('diskb64.d88').toFixed(2)}`,
    );
    assert.ok(ratio <= CHAIN_RATIO, `${name}: ${ratio.toFixed(1)} times the Disk B images' cost per byte`);
  }
});

// A file of 64 Disk B images and bytes after them, 60 MiB in all.
function sixtyMegabytes() {
  const path = join(work, 'sixty.d88');
  if (existsSync(path)) return path;
  execFileSync(join(buildDir, 'bench', 'make_bench_input'), ['diskb', '64', path]);
  const images = readFileSync(path);
  writeFileSync(path, Buffer.concat([images, Buffer.alloc(60 * 2 ** 20 - images.length, 0xe5)]));
  return path;
}

// The times a collector meets, each the median of three runs, against the
// figures measured when the page was shaped to them: at most three times
// each, room for a slower machine, where drawing every map at once, say,
// would take many times as long.
test("the page's own times: ready, 20 files to every card, a merge of 6 dumps, the 60 MB file", { skip: !bench && 'no --bench' }, async () => {
  const MEASURED = { ready: 90, folder: 565, merge: 241, sixty: 565 };
  const collection = join(work, 'collection');
  const six = join(work, 'six');
  execFileSync('mkdir', ['-p', collection, six]);
  execFileSync(join(buildDir, 'bench', 'make_bench_input'), ['collection', '20', collection]);
  execFileSync(join(buildDir, 'bench', 'make_bench_input'), ['dumps', '1', six]);
  // Three dumps more, each a byte of its own apart from one of the three.
  for (const k of [1, 2, 3]) {
    const dump = readFileSync(join(six, `dump${k}.d88`));
    dump[688 + (k + 2) * 272 + 26] ^= 0x55;
    writeFileSync(join(six, `dump${k + 3}.d88`), dump);
  }
  // Each a dump of its own: the kinds repeat, so their headers' names tell them apart.
  const twenty = readdirSync(collection).map((f, k) => {
    const dump = readFileSync(join(collection, f));
    dump.write(`dump ${k}`, 0, 'latin1');
    writeFileSync(join(collection, f), dump);
    return join(collection, f);
  });
  const dumps = [1, 2, 3, 4, 5, 6].map((k) => join(six, `dump${k}.d88`));
  const sixty = sixtyMegabytes();
  const times = { ready: [], folder: [], merge: [], sixty: [] };
  const ready = (tab, count) =>
    tab.waitForFunction((count) => document.querySelectorAll('[data-file] [data-action="text"]').length === count, { polling: 5, timeout: 60000 }, count);
  const timed = async (what, action) => {
    const start = performance.now();
    await action();
    times[what].push(performance.now() - start);
  };
  for (let run = 0; run < 3; ++run) {
    const tab = await openPage({
      width: 1280,
      height: 900,
      beforeLoad: () => {
        Object.defineProperty(window, 'd88cut', {
          configurable: true,
          get() {
            return this.pageInterface;
          },
          set(value) {
            this.pageInterface = value;
            value.ready.then(() => {
              window.readyAt = performance.now();
            });
          },
        });
      },
    });
    times.ready.push(await tab.evaluate(() => window.readyAt));
    const files = await tab.$('#files');
    await timed('folder', async () => {
      await files.uploadFile(...twenty);
      await ready(tab, 20);
    });
    await tab.$eval('[data-action="remove-all"]', (b) => b.click());
    await files.uploadFile(...dumps);
    await ready(tab, 6);
    await timed('merge', async () => {
      await tab.$eval(`${group('Disk B')} [data-action="merge"]`, (b) => b.click());
      await tab.waitForFunction((scope) => document.querySelector(`${scope} .merge-report`), { polling: 5 }, group('Disk B'));
    });
    await tab.$eval('[data-action="remove-all"]', (b) => b.click());
    await timed('sixty', async () => {
      await files.uploadFile(sixty);
      await ready(tab, 1);
    });
    await tab.close();
  }
  const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
  const said = Object.entries(times).map(([what, ms]) => `${what} ${median(ms).toFixed(0)} ms (${ms.map((m) => m.toFixed(0)).join(', ')})`);
  console.log(`page times: ${said.join('; ')}`);
  for (const [what, limit] of Object.entries(MEASURED))
    assert.ok(median(times[what]) <= 3 * limit, `${what}: ${median(times[what]).toFixed(0)} ms, measured at ${limit} ms`);
});

// The resident memory of the renderers of `launched`, in MiB, each by its
// process id, from /proc (Linux).
function rendererMemory(launched) {
  const parents = new Map();
  const resident = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      parents.set(pid, /^PPid:\s+(\d+)/m.exec(status)[1]);
      if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer'))
        resident.set(pid, Number(/^VmRSS:\s+(\d+)/m.exec(status)[1]) / 1024);
    } catch {
      // gone meanwhile
    }
  }
  const browserPid = String(launched.process().pid);
  const ours = (pid) => {
    for (let at = pid; at && at !== '1' && at !== '0'; at = parents.get(at)) if (at === browserPid) return true;
    return false;
  };
  return [...resident].filter(([pid]) => ours(pid)).map(([, mib]) => mib);
}

test('with all 64 maps of the 60 MB file open the renderer stays under 1 GiB, and the card closed holds none', { skip: (!bench && 'no --bench') || (!existsSync('/proc/self/status') && 'no /proc') }, async () => {
  const own = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: launchArgs, userDataDir: join(work, 'profile-memory') });
  try {
    const tab = await openPage({ width: 1280, height: 900, on: own });
    const cdp = await tab.createCDPSession();
    await (await tab.$('#files')).uploadFile(sixtyMegabytes());
    await tab.waitForSelector('[data-file="sixty.d88"] [data-action="text"]', { timeout: 60000 });
    await tab.$$eval('details.image', (images) => images.forEach((image) => { image.open = true; }));
    await tab.waitForFunction(() => document.querySelectorAll('.map-block').length === 64, { timeout: 60000 });
    await cdp.send('HeapProfiler.collectGarbage');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const open = { memory: Math.max(...rendererMemory(own)), nodes: (await cdp.send('Memory.getDOMCounters')).nodes };
    console.log(`the 60 MB file, all 64 maps open: renderer ${open.memory.toFixed(0)} MiB, ${open.nodes} nodes`);
    assert.ok(open.memory < 1024, `${open.memory.toFixed(0)} MiB`);
    await tab.$eval('[data-file="sixty.d88"] > details > summary', (summary) => summary.click());
    await tab.waitForFunction(() => document.querySelectorAll('.map-block').length === 0);
  } finally {
    await own.close();
  }
});

// d88merge -o STEM-merged.d88 run on `dumps` ([shown name, path]) under
// their shown names, in that order.
function nativeMerge(dumps) {
  const folder = mkdtempSync(join(work, 'merge-'));
  for (const [name, path] of dumps) writeFileSync(join(folder, name), readFileSync(path));
  const out = `${dumps[0][0].replace(/\.[^.]*$/, '')}-merged.d88`;
  const run = native('d88merge', ['-o', out, ...dumps.map(([name]) => name)], folder);
  return { ...run, bytes: existsSync(join(folder, out)) ? readFileSync(join(folder, out)) : null };
}

const cardNames = (on) => on.$$eval('[data-file]', (cards) => cards.map((c) => c.dataset.file));

test('two files of one name are two entries, in their cards, the merge, its report and the downloads', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  const input = await tab.$('input[type=file]');
  await input.uploadFile(join(inputs, 'dumps', 'a1.d88'), join(inputs, 'other', 'a1.d88'));
  await tab.waitForSelector('[data-file="a1.d88 (2)"] [data-action="text"]');
  await tab.waitForSelector('[data-file="a1.d88"] [data-action="text"]');
  assert.deepEqual(await cardNames(tab), ['a1.d88', 'a1.d88 (2)']);
  assert.equal(await tab.$eval('#status', (s) => s.textContent), '2 files loaded.');
  assert.deepEqual(await tab.$$eval('#cards > .card > details', (d) => d.map((x) => x.open)), [true, true], 'with two files the cards are open');
  assert.deepEqual(await groupDumps('Disk A', tab), [['a1.d88', true], ['a1.d88 (2)', true]]);
  const order = await mergeThrough('Disk A', ['a1.d88', 'a1.d88 (2)'], tab);
  const expected = nativeMerge(order.map((name) => [name, join(inputs, name === 'a1.d88' ? 'dumps' : 'other', 'a1.d88')]));
  const report = await tab.$eval(`${group('Disk A')} .merge-report`, (pre) => pre.textContent);
  assert.equal(report, expected.stdout.toString(), "d88merge's report for a1.d88 and 'a1.d88 (2)'");
  assert.ok(report.includes('a1.d88 (2)'), 'the report names the second file as the page does');
  const zip = await tab.$eval('[data-file="a1.d88 (2)"] [data-action="download"]', (b) => b.textContent);
  assert.equal(zip, 'Download a1 (2).zip', "the second file's zip is named apart from the first's");

  // The same name and the same bytes once more: nothing new.
  await input.uploadFile(join(inputs, 'dumps', 'a1.d88'));
  await tab.waitForFunction(() => document.querySelector('#refused').textContent.includes('is loaded already'));
  assert.equal(await tab.$eval('#refused', (r) => r.textContent), 'a1.d88 is loaded already');
  assert.deepEqual((await cardNames(tab)).sort(), ['a1-merged.d88', 'a1.d88', 'a1.d88 (2)'], 'no card for the repeat');
});

test('a card is removed from the page and the merge, and remove all clears the page', async () => {
  const [tab] = (await browser.pages()).filter((t) => t !== page && t.url().startsWith('file:')).slice(-1);
  await tab.$eval('[data-file="a1-merged.d88"] [data-action="remove"]', (b) => b.click());
  assert.deepEqual(await cardNames(tab), ['a1.d88', 'a1.d88 (2)']);
  assert.ok(await tab.$eval(`${group('Disk A')} [data-action="download-merged"]`, (b) => b.disabled), 'the merged file removed is not offered');
  await mergeThrough('Disk A', ['a1.d88', 'a1.d88 (2)'], tab);
  await tab.waitForSelector(`${group('Disk A')} [data-file="a1-merged.d88"] [data-action="text"]`);
  await tab.$eval('[data-file="a1.d88 (2)"] [data-action="remove"]', (b) => b.click());
  assert.deepEqual(await cardNames(tab), ['a1.d88', 'a1-merged.d88'], "the merged file's card stays, among the cards");
  assert.ok(await tab.$('#cards > [data-file="a1-merged.d88"]'), 'in the cards, its group gone');
  assert.equal(await tab.$('[data-merge-group]'), null, 'one dump of Disk A makes no group');
  assert.ok(await tab.$eval('#merging', (m) => m.hidden), 'nor a merge panel');
  assert.equal(await tab.$eval('#status', (s) => s.textContent), 'a1.d88 (2) removed.');
  await tab.$eval('[data-action="remove-all"]', (b) => b.click());
  assert.deepEqual(await cardNames(tab), []);
  assert.ok(await tab.$eval('[data-overview]', (t) => t.closest('[hidden]') !== null), 'no overview');
  assert.ok(await tab.$eval('[data-action="remove-all"]', (b) => b.hidden), 'nothing left to remove');
  // Gone from memory too: the same file loads again as new.
  await (await tab.$('input[type=file]')).uploadFile(join(inputs, 'other', 'a1.d88'));
  await tab.waitForSelector('[data-file="a1.d88"] [data-action="text"]');
  assert.equal(await tab.$eval('#refused', (r) => r.textContent), '');
});

// The cells of the merged map that a merge marks, as [track, R, settlement,
// the cell's label], from the map's own rows and columns.
const settledCells = (tab, card) =>
  tab.$$eval(`${card} td[data-settled]`, (cells) =>
    cells.map((td) => {
      const row = td.closest('tr');
      const c = Number(row.querySelector('th').textContent);
      const h = td.closest('table').classList.contains('head-1') ? 1 : 0;
      return [c * 2 + h, [...row.querySelectorAll('td')].indexOf(td) + 1, td.dataset.settled, td.getAttribute('aria-label')];
    }),
  );

// What d88merge --json says of the sectors a read of R 1-16, N 1 meets on
// their tracks: the records of rank 0 with the track's own C and H.
function settledByJson(report) {
  const cells = [];
  for (const image of report.images)
    for (const record of image.records)
      if (record.rank === 0 && record.n === 1 && record.c === record.track >> 1 && record.h === (record.track & 1) && record.r >= 1 && record.r <= 16)
        cells.push([record.track, record.r, record.settlement, record.kept]);
  return cells.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
}

test("a language switch renders the merge kept, never merges again: after a dump is removed the merged file's bytes and name stay; its settled cells are d88merge --json's", async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  const paths = { 'a1.d88': join(inputs, 'a1.d88'), 'a2.d88': join(inputs, 'a2.d88'), 'a-bad.d88': join(inputs, 'examples', 'a-bad.d88') };
  await (await tab.$('input[type=file]')).uploadFile(...Object.values(paths));
  for (const name of Object.keys(paths)) await tab.waitForSelector(`[data-file="${name}"] [data-action="text"]`);
  const order = await mergeThrough('Disk A', Object.keys(paths), tab);
  assert.equal(order.length, 3, 'the three dumps are merged');
  const folder = mkdtempSync(join(work, 'switch-'));
  for (const name of order) writeFileSync(join(folder, name), readFileSync(paths[name]));
  const out = 'a1-merged.d88';
  assert.equal(order[0], 'a1.d88', 'a1.d88 is the base');
  const english = native('d88merge', ['-o', out, ...order], folder);
  const json = JSON.parse(native('d88merge', ['--json', ...order], folder).stdout.toString());
  const expectedBytes = readFileSync(join(folder, out));
  const card = `${group('Disk A')} [data-file="${out}"]`;
  await tab.waitForSelector(`${card} [data-action="text"]`);

  const cells = await settledCells(tab, card);
  const expected = settledByJson(json);
  assert.ok(expected.length >= 2, `the merge settles sectors the map shows: ${expected}`);
  assert.deepEqual(cells.map(([track, r, settlement]) => [track, r, settlement]), expected.map(([track, r, settlement]) => [track, r, settlement]),
    'each settled cell of the merged map, and no other, is a record d88merge --json says is not clean');
  for (const [[track, r, , label], [, , , kept]] of cells.map((cell, i) => [cell, expected[i]]))
    assert.ok(label.includes(`kept from ${kept}`), `track ${track} R ${r} names the dump it was kept from: ${label}`);
  const legend = await tab.$$eval(`${card} .legend .settled`, (marks) => marks.map((m) => [...m.classList].find((c) => c.startsWith('settled-'))));
  assert.deepEqual(legend, ['settled-recovered', 'settled-voted', 'settled-contested', 'settled-unresolved'], 'the key has each settlement');

  await tab.$eval('[data-file="a-bad.d88"] [data-action="remove"]', (b) => b.click());
  // The choice of language is remembered for every tab: English comes back
  // whatever fails.
  const toEnglish = async () => {
    if ((await tab.$eval('html', (h) => h.lang)) === 'en') return;
    await tab.$eval('[data-action="language"]', (button) => button.click());
    await tab.waitForFunction(() => document.documentElement.lang === 'en' && !document.querySelector('[aria-busy="true"]'));
  };
  try {
    await switchedThrough(tab, { out, order, folder, card, cells, expected, expectedBytes, english });
  } finally {
    await toEnglish();
    await tab.close();
  }
});

async function switchedThrough(tab, { out, order, folder, card, cells, expected, expectedBytes, english }) {
  await tab.$eval('[data-action="language"]', (button) => button.click());
  await tab.waitForFunction(() => document.documentElement.lang === 'ja' && !document.querySelector('[aria-busy="true"]'));
  const japanese = nativeJapanese('d88merge', ['-o', out, ...order], folder);
  assert.equal(await tab.$eval(`${group('Disk A')} .merge-report`, (pre) => pre.textContent), japanese.stdout.toString(),
    "the report is the same merge's, of the three dumps, in Japanese");
  const inJapanese = await settledCells(tab, card);
  assert.deepEqual(inJapanese.map(([track, r, settlement]) => [track, r, settlement]), cells.map(([track, r, settlement]) => [track, r, settlement]));
  assert.ok(inJapanese.every(([, , , label], i) => label.includes(`${expected[i][3]} のコピーを採用`)), 'the cells speak Japanese');
  rmSync(join(downloads, out), { force: true });
  await tab.$eval(`${group('Disk A')} [data-action="download-merged"]`, (button) => button.click());
  assertSameBytes(await downloaded(out), expectedBytes, 'the merged file is still the merge of the three dumps');
  assert.deepEqual((await cardNames(tab)).sort(), [out, 'a1.d88', 'a2.d88'], 'under its own name');

  await tab.$eval('[data-action="language"]', (button) => button.click());
  await tab.waitForFunction(() => document.documentElement.lang === 'en' && !document.querySelector('[aria-busy="true"]'));
  assert.equal(await tab.$eval(`${group('Disk A')} .merge-report`, (pre) => pre.textContent), english.stdout.toString());
  rmSync(join(downloads, out), { force: true });
  await tab.$eval(`${group('Disk A')} [data-action="download-merged"]`, (button) => button.click());
  assertSameBytes(await downloaded(out), expectedBytes, 'and stays so when switched back');
}

// `bytes` with the sector count of track `track`'s record R `r` set to 0.
function withCountZero(bytes, track, r) {
  const image = Buffer.from(bytes);
  let at = image.readUInt32LE(0x20 + 4 * track);
  while (image[at + 2] !== r) at += 16 + image.readUInt16LE(at + 14);
  image.writeUInt16LE(0, at + 4);
  return image;
}

// `bytes`, one image, with its identification byte (track 0 R 16) changed,
// so that it is none of the four disks.
function unrecognised(bytes) {
  const image = Buffer.from(bytes);
  let at = image.readUInt32LE(0x20);
  while (image[at + 2] !== 16) at += 16 + image.readUInt16LE(at + 14);
  image[at + 16] = 0xe5;
  return image;
}

test("a dump with an image that is not recognised is in its disk's group, and one with none recognised in the group its sectors agree with", async (t) => {
  const folder = mkdtempSync(join(work, 'mixed-'));
  const a2 = readFileSync(join(inputs, 'a2.d88'));
  writeFileSync(join(folder, 'mixed.d88'), Buffer.concat([unrecognised(a2), a2]));
  writeFileSync(join(folder, 'lost.d88'), unrecognised(a2));
  writeFileSync(join(folder, 'a1.d88'), readFileSync(join(inputs, 'a1.d88')));
  const cases = [
    // An image that is none of the four, then Disk A: of two images, it is not picked.
    ['mixed.d88', [['a1.d88', true], ['mixed.d88', false]], false],
    // Disk A's sectors, its identification byte none of the four's: no file to cut, last.
    ['lost.d88', [['a1.d88', true], ['lost.d88', true]], true],
  ];
  for (const [name, dumps, takes] of cases)
    await t.test(name, async () => {
      const tab = await openPage({ width: 1280, height: 900 });
      await (await tab.$('input[type=file]')).uploadFile(join(folder, 'a1.d88'), join(folder, name));
      for (const file of ['a1.d88', name]) await tab.waitForSelector(`[data-file="${file}"] [data-action="text"]`);
      await tab.waitForSelector(`${group('Disk A')} [data-dump="${name}"]`);
      assert.deepEqual(await groupDumps('Disk A', tab), dumps, `${name} is a dump of Disk A`);
      assert.equal(await tab.$(group('other')), null, 'and not among the other files');
      const out = join(work, `${name}-merged.d88`);
      native('d88merge', ['-o', out, 'a1.d88', name], folder);
      assert.equal(existsSync(out), takes, `d88merge ${takes ? 'takes' : 'refuses'} a1.d88 and ${name} together`);
      await tab.close();
    });
});

test('a map cell states the record a read meets: past a record of sector count 0 it says no sector and lists no record', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  const bytes = withCountZero(readFileSync(join(inputs, 'b1.d88')), 60, 3);
  const folder = mkdtempSync(join(work, 'count-'));
  writeFileSync(join(folder, 'zero.d88'), bytes);
  await (await tab.$('input[type=file]')).uploadFile(join(folder, 'zero.d88'));
  await tab.waitForSelector('[data-file="zero.d88"] [data-action="text"]');
  const labels = await tab.$$eval('[data-file="zero.d88"] table.head-0 tbody tr', (rows) =>
    [...rows[30].querySelectorAll('td')].map((td) => [td.textContent, td.getAttribute('aria-label')]));
  const textRow = native('d88info', ['--map', 'zero.d88'], folder).stdout.toString().split('\n').find((line) => /^ {4}C 30 /.test(line));
  assert.equal(labels.map(([mark]) => mark).join(''), textRow.trim().split(/ +/)[2], "the marks are d88info --map's");
  const [, second] = labels[1];
  assert.ok(second.includes('C/H/R/N 30/0/2/1'), `R 2 lists its record: ${second}`);
  for (const [, label] of labels.slice(2)) {
    assert.ok(label.startsWith('track 60 (C 30 H 0), R ') && label.includes(': no sector'), label);
    assert.ok(!label.includes('C/H/R/N'), `a cell that says no sector lists no record: ${label}`);
  }
  await tab.close();
});

test('files dropped anywhere on the page load, and the page stays', async () => {
  const tab = await openPage();
  const url = tab.url();
  const names = ['a2.d88', 'notes.txt'];
  await tab.evaluate(
    (names, contents) => {
      const transfer = new DataTransfer();
      names.forEach((name, i) => transfer.items.add(new File([Uint8Array.from(atob(contents[i]), (c) => c.charCodeAt(0))], name)));
      for (const type of ['dragenter', 'dragover', 'drop'])
        document.querySelector('footer').dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    },
    names,
    names.map((name) => readFileSync(join(inputs, name)).toString('base64')),
  );
  for (const name of names) await tab.waitForSelector(`[data-file="${name}"] [data-action="text"]`);
  assert.equal(tab.url(), url, 'no navigation to the dropped file');
  assert.ok(await tab.$eval('input[type=file]', (i) => i.getBoundingClientRect().bottom > 0), 'the chooser stays at hand');
});

// Loads `names` (paths under `inputs`) through the file chooser of `tab` and
// waits for `cards` cards to be ready.
async function upload(tab, names, cards = names.length) {
  await (await tab.$('#files')).uploadFile(...names.map((name) => join(inputs, name)));
  await tab.waitForFunction((count) => document.querySelectorAll('[data-file] [data-action="text"]').length >= count, {}, cards);
}

const EXAMPLES = ['a1.d88', 'a2.d88', 'a-bad.d88', 'b-crc.d88', 'disks.d88', 'sample.d88', 'disks/a-bad.d88', 'disks/b.d88',
  'disks/empty.d88', 'disks/game.d88'].map((f) => join('examples', f));

test('once files are loaded one slim bar stays in view, its notes in one dismissible line; a card jumped to lands below it', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  await upload(tab, EXAMPLES, EXAMPLES.length - 1);
  // The folder again: a note for every file.
  await (await tab.$('#files')).uploadFile(...EXAMPLES.map((name) => join(inputs, name)));
  await tab.waitForFunction(() => document.querySelector('#refused').textContent.split(' · ').length === 10);
  const notes = (await tab.$eval('#refused', (r) => r.textContent)).split(' · ');
  assert.deepEqual(notes.filter((n) => !/^[\w/.-]+ is loaded already$/.test(n)), [], 'each file named');
  for (const [width, height, most] of [[1280, 900, 90], [360, 640, 120]]) {
    await tab.setViewport({ width, height });
    const bar = await tab.$eval('#load', (bar) => ({ height: bar.getBoundingClientRect().height, sticky: getComputedStyle(bar).position }));
    console.log(`the load bar with its notes at ${width} x ${height}: ${bar.height.toFixed(0)} px`);
    assert.equal(bar.sticky, 'sticky', 'the bar stays in view');
    assert.ok(bar.height <= most, `at ${width} px the bar is ${bar.height} px high`);
    assert.equal(await tab.$eval('#refused', (r) => r.getClientRects().length), 1, 'the notes in one line');
    // The last card, jumped to from the overview, shows its heading below the bar.
    await tab.evaluate(() => window.scrollTo(0, 0));
    const last = await tab.$$eval('[data-overview] tbody tr', (rows) => rows.at(-1).dataset.rowFile);
    await tab.$eval(`[data-row-file="${last}"] a`, (a) => a.click());
    const heading = await tab.evaluate(() => {
      const focused = document.activeElement.getBoundingClientRect();
      return {
        card: document.activeElement.closest('.card')?.dataset.file,
        below: focused.top >= document.getElementById('load').getBoundingClientRect().bottom,
        inView: focused.bottom <= window.innerHeight,
      };
    });
    assert.deepEqual(heading, { card: last, below: true, inView: true }, `at ${width} px`);
  }
  await tab.$eval('[data-action="dismiss-notes"]', (b) => b.click());
  assert.equal(await tab.$eval('#refused', (r) => r.textContent), '', 'the notes dismissed');
  assert.ok(await tab.$eval('[data-action="dismiss-notes"]', (b) => b.hidden));
  assert.equal(await tab.evaluate(() => document.activeElement.id), 'files', 'the focus on the chooser');
});

test("removing a dump decides its group's picks again from the dumps left, the user's order kept", async () => {
  const tab = await openPage();
  await upload(tab, ['a1.d88', 'twice.d88', 'twice2.d88']);
  assert.deepEqual(await groupDumps('Disk A', tab), [['twice.d88', true], ['twice2.d88', true], ['a1.d88', false]],
    'two dumps of two images against one of one');
  await tab.$eval(`${group('Disk A')} button[aria-label="Move a1.d88 up"]`, (b) => b.click());
  await tab.$eval('[data-file="twice2.d88"] [data-action="remove"]', (b) => b.click());
  assert.deepEqual(await groupDumps('Disk A', tab), [['twice.d88', false], ['a1.d88', true]],
    'one dump of each: the first loaded decides, and the order stays the user\'s');
});

// Presses Tab until the focus is on `selector`, at most `most` times; the presses it took.
async function tabTo(tab, selector, most) {
  for (let n = 1; n <= most; ++n) {
    await tab.keyboard.press('Tab');
    if (await tab.evaluate((selector) => document.activeElement.matches(selector), selector)) return n;
  }
  assert.fail(`${selector} not reached in ${most} Tab presses`);
}

const focusedIs = (tab, selector) => tab.evaluate((selector) => document.activeElement.matches(selector), selector);

test('the focus follows: after Merge to its report, or kept on Merge when refused; after a removal to the next card, the page still', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  await upload(tab, ['a1.d88', 'a2.d88', 'twice.d88', 'b1.d88']);
  const merge = `${group('Disk A')} [data-action="merge"]`;
  await tab.focus(merge);
  await tab.keyboard.press('Enter');
  await tab.waitForFunction(() => !document.querySelector('.merge-result .working'));
  assert.ok(await focusedIs(tab, `${group('Disk A')} .merge-report`), 'the focus on the report');
  await tab.$eval(`${group('Disk A')} [data-pick="twice.d88"]`, (box) => box.click());
  await tab.focus(merge);
  await tab.keyboard.press('Enter');
  await tab.waitForFunction((scope) => document.querySelector(`${scope} .merge-error`), { polling: 50 }, group('Disk A'));
  assert.ok(await focusedIs(tab, merge), 'refused: the focus stays on Merge');
  // Room below the cards, so that a shorter page need not scroll back.
  await tab.evaluate(() => {
    document.body.style.paddingBottom = '3000px';
  });
  for (const [removed, next] of [['a2.d88', 'twice.d88'], ['b1.d88', 'twice.d88']]) {
    await tab.$eval(`[data-file="${removed}"]`, (card) => card.scrollIntoView({ block: 'center' }));
    const before = await tab.$eval(`[data-file="${removed}"]`, (card) => card.getBoundingClientRect().top);
    await tab.focus(`[data-file="${removed}"] [data-action="remove"]`);
    await tab.keyboard.press('Enter');
    assert.ok(await focusedIs(tab, `[data-file="${next}"] summary`), `${removed} removed: the focus on ${next}`);
    const after = await tab.$eval(`[data-file="${next}"]`, (card) => card.getBoundingClientRect().top);
    // The next card takes the removed one's place; the card before the last keeps its own.
    if (removed === 'a2.d88') assert.ok(Math.abs(after - before) < 1, `${removed} removed: the page stays, ${next} in its place: ${after} for ${before}`);
    else assert.ok(after < before && after > 0, `${removed} removed: ${next} stays in view`);
  }
});

test('a keyboard-only task: load, reorder, merge and download, in few Tab presses', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  const presses = {};
  presses.chooser = await tabTo(tab, '#files', 10);
  // The chooser's dialog, which Enter opens, is the browser's: the files go in as it would give them.
  await upload(tab, ['a1.d88', 'a2.d88']);
  presses.move = await tabTo(tab, `${group('Disk A')} button[aria-label="Move a2.d88 up"]`, 40);
  await tab.keyboard.press('Enter');
  presses.merge = await tabTo(tab, `${group('Disk A')} [data-action="merge"]`, 10);
  await tab.keyboard.press('Enter');
  await tab.waitForFunction(() => !document.querySelector('.merge-result .working'));
  presses.download = await tabTo(tab, `${group('Disk A')} [data-action="download-merged"]`, 2);
  await tab.keyboard.press('Enter');
  console.log(`Tab presses: to the chooser ${presses.chooser}, to Move a2.d88 up ${presses.move}, to Merge ${presses.merge}, ` +
    `from Merge to its download ${presses.download}`);
  const expected = native('d88merge', ['-o', 'a2-merged.d88', 'a2.d88', 'a1.d88'], inputs);
  try {
    assertSameBytes(await downloaded('a2-merged.d88'), readFileSync(join(inputs, 'a2-merged.d88')), 'the merged file downloaded');
  } finally {
    rmSync(join(inputs, 'a2-merged.d88'), { force: true });
  }
  assert.equal(expected.status, 0);
});

test("a cell's details box hides when its cell leaves the view or its card closes, and none is left over the page at 360 px", async () => {
  const tab = await openPage({ width: 360, height: 640 });
  await upload(tab, ['a1.d88', 'a2.d88']);
  const box = '[data-file="a1.d88"] .cell-details';
  const shownBoxes = () => tab.$$eval('.cell-details', (boxes) => boxes.filter((b) => !b.hidden && b.isConnected).length);
  await tab.focus('[data-file="a1.d88"] td.cell[tabindex="0"]');
  assert.equal(await tab.$eval(box, (b) => b.hidden), false, 'the focused cell shows its box');
  const frame = () => tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));
  await tab.evaluate(() => window.scrollBy(0, document.activeElement.getBoundingClientRect().bottom + 50));
  await frame();
  assert.equal(await shownBoxes(), 0, 'scrolled out of view: no box');
  await tab.evaluate(() => document.activeElement.scrollIntoView({ block: 'center' }));
  await frame();
  assert.equal(await tab.$eval(box, (b) => b.hidden), false, 'back in view: the box again');
  await tab.$eval('[data-file="a1.d88"] > details', (details) => {
    details.open = false;
  });
  await frame();
  assert.equal(await shownBoxes(), 0, 'the card closed: no box');
});

test('Remove all returns the page to its first state and lets go of every byte', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  const cdp = await tab.createCDPSession();
  // The script's heap and the buffers' bytes, once nothing unreachable is left.
  const heap = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const usage = await cdp.send('Runtime.getHeapUsage');
    return (usage.usedSize + (usage.backingStorageSize ?? 0)) / 2 ** 20;
  };
  const first = await heap();
  const big = join(work, 'diskb64.d88');
  execFileSync(join(buildDir, 'bench', 'make_bench_input'), ['diskb', '64', big]);
  await (await tab.$('#files')).uploadFile(...['a1.d88', 'a2.d88', 'twice.d88', 'b1.d88'].map((f) => join(inputs, f)), big);
  await tab.waitForFunction(() => document.querySelectorAll('[data-file] [data-action="text"]').length === 5, { timeout: 60000 });
  await mergeThrough('Disk A', ['a1.d88', 'a2.d88'], tab);
  await tab.waitForSelector('[data-file="a1-merged.d88"] [data-action="text"]');
  const full = await heap();
  await tab.$eval('[data-action="remove-all"]', (b) => b.click());
  const left = await tab.evaluate(() => ({
    cards: document.querySelectorAll('.card').length,
    rows: document.querySelectorAll('tr[data-row-file]').length,
    groups: document.querySelectorAll('[data-merge-group]').length,
    panels: ['overview', 'merging'].filter((id) => !document.getElementById(id).hidden),
    notes: document.getElementById('refused').textContent,
  }));
  assert.deepEqual(left, { cards: 0, rows: 0, groups: 0, panels: [], notes: '' }, 'nothing of the files is left in the page');
  const after = await heap();
  console.log(`heap: ${first.toFixed(1)} MiB at first, ${full.toFixed(1)} MiB with the files and a merge, ${after.toFixed(1)} MiB after Remove all`);
  assert.ok(full - first > 20, 'the files were held');
  assert.ok(after - first < 2, `${(after - first).toFixed(1)} MiB more than at first`);
});

test('a drop whose entries cannot be read loads each file the drop gives, and names each one it cannot read', async () => {
  const tab = await openPage();
  const cdp = await tab.createCDPSession();
  // A drag as the automation makes it: its entries fail to read.
  const data = { items: [], files: ['a2.d88', 'notes.txt', 'gone.d88'].map((f) => join(inputs, f)), dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) await cdp.send('Input.dispatchDragEvent', { type, x: 200, y: 200, data });
  for (const name of ['a2.d88', 'notes.txt']) await tab.waitForSelector(`[data-file="${name}"] [data-action="text"]`);
  assert.match(await tab.$eval('#refused', (r) => r.textContent), /^gone\.d88 could not be read: ./);
});

test('a file of many images of one disk says so once, in its card and in its merge group', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  const many = join(work, 'many');
  execFileSync('mkdir', ['-p', many]);
  execFileSync(join(buildDir, 'bench', 'make_bench_input'), ['diskb', '64', join(many, 'diskb64.d88')]);
  execFileSync(join(buildDir, 'bench', 'make_bench_input'), ['dumps', '64', many]);
  const brief = briefLines(['diskb64.d88'], many);
  assert.deepEqual(new Set(brief.map((line) => line.replace(/image \d+/, 'image N'))), new Set(['diskb64.d88: image N: Disk B: 12 of 12 files complete']));
  assert.equal(brief.length, 64);
  await (await tab.$('#files')).uploadFile(join(many, 'diskb64.d88'), join(many, 'dump1.d88'));
  await tab.waitForFunction(() => document.querySelectorAll('[data-file] [data-action="text"]').length === 2, { timeout: 60000 });
  const said = 'Disk B × 64 (12 of 12 files complete each)';
  assert.equal(await tab.$eval('[data-file="diskb64.d88"] .card-line', (line) => line.textContent), said);
  assert.equal(await tab.$eval(`${group('Disk B')} [data-dump="diskb64.d88"] .dump-what`, (line) => line.textContent), said);
  assert.match(await tab.$eval('[data-file="dump1.d88"] .card-line', (line) => line.textContent), /^64 images: /, 'images unlike are told each');
});

test('a dump cut short and the bytes after the last image show in the overview, with their condition', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  const b1 = readFileSync(join(inputs, 'b1.d88'));
  const folder = mkdtempSync(join(work, 'short-'));
  writeFileSync(join(folder, 'short.d88'), Buffer.concat([b1, b1.subarray(0, 200000)]));
  writeFileSync(join(folder, 'long.d88'), Buffer.concat([b1, Buffer.from('more bytes')]));
  await (await tab.$('#files')).uploadFile(join(folder, 'short.d88'), join(folder, 'long.d88'));
  await tab.waitForFunction(() => document.querySelectorAll('[data-file] [data-action="text"]').length === 2);
  // Both are dumps of Disk B: the overview says their group can mend them.
  assert.deepEqual(await groupDumps('Disk B', tab), [['short.d88', true], ['long.d88', false]]);
  const rows = await tab.$$eval('[data-overview] tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent).join(' | ')));
  const text = native('d88info', ['short.d88', 'long.d88'], folder).stdout.toString();
  const [, got, of] = /only (\d+) of its (\d+) bytes in the file/.exec(text);
  assert.deepEqual(rows, [
    'short.d88 | 0 | Disk B | 12 of 12 files complete | whole',
    `short.d88 | 1 | Disk B; cut short: ${got} of its ${of} bytes in the file | ${/image 1: Disk B: (.*)/.exec(briefLines(['short.d88'], folder)[1])[1]} | needs mending: its merge group can mend it`,
    'long.d88 | 0 | Disk B | 12 of 12 files complete | whole',
    `long.d88 |  | ${/^trailing: .*$/m.exec(text)[0]} |  | needs mending: its merge group can mend it`,
  ]);
  assert.equal(await tab.$$eval('.overview-key li', (items) => items.length), 4, 'a key to the four colours');
});

test('a merge that settles a file\'s sector on a tie shows that file and its disk amber, in the merged card and the overview', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  const folder = mkdtempSync(join(work, 'tie-'));
  const b1 = readFileSync(join(inputs, 'b1.d88'));
  // The other dump: one byte apart in the first sector of the first file, both copies good.
  const [, name, track, r] = /^ {2}file (\S+): track (\d+) R (\d+),/m.exec(native('d88info', ['b1.d88'], inputs).stdout.toString());
  const other = Buffer.from(b1);
  other[b1.readUInt32LE(0x20 + 4 * Number(track)) + (Number(r) - 1) * 272 + 16 + 5] ^= 0xff;
  writeFileSync(join(folder, 'b1.d88'), b1);
  writeFileSync(join(folder, 'b2.d88'), other);
  await (await tab.$('#files')).uploadFile(join(folder, 'b1.d88'), join(folder, 'b2.d88'));
  await tab.waitForFunction(() => document.querySelectorAll('[data-file] [data-action="text"]').length === 2);
  await mergeThrough('Disk B', ['b1.d88', 'b2.d88'], tab);
  const expected = native('d88merge', ['-o', 'b1-merged.d88', 'b1.d88', 'b2.d88'], folder);
  assert.equal(expected.status, 1, 'd88merge says the merge is unsure');
  assert.match(expected.stdout.toString(), / 1 contested/);
  await tab.waitForSelector('[data-file="b1-merged.d88"] [data-action="text"]');
  const card = await tab.$eval('[data-file="b1-merged.d88"]', (card) => ({
    recognition: card.querySelector('.recognition').className,
    contested: [...card.querySelectorAll('table.files tbody tr')].filter((tr) => tr.cells[4].classList.contains('tone-warning')).map((tr) => [tr.cells[0].textContent, tr.cells[4].textContent]),
  }));
  assert.deepEqual(card, { recognition: 'recognition tone-warning', contested: [[name, 'complete, contested in the merge']] });
  const row = await tab.$eval('[data-row-file="b1-merged.d88"]', (tr) => [tr.className, tr.cells[3].textContent, tr.cells[4].textContent]);
  assert.deepEqual(row, ['tone-warning', '12 of 12 files complete, 1 contested in the merge', 'needs mending']);
});

test('a folder chosen: files named alike show their folder paths wherever their names show, the CSV too', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  const folder = await tab.$('#folder');
  await folder.uploadFile(join(inputs, 'years', '2023'));
  await tab.waitForSelector('[data-file="a1.d88"] [data-action="text"]');
  await folder.uploadFile(join(inputs, 'years', '2024'));
  const names = ['2023/a1.d88', '2024/a1.d88'];
  for (const name of names) await tab.waitForSelector(`[data-file="${name}"] [data-action="text"]`);
  const shown = await tab.evaluate(() => ({
    cards: [...document.querySelectorAll('.card')].map((c) => [c.dataset.file, c.querySelector('h2').firstChild.textContent]),
    rows: [...document.querySelectorAll('[data-overview] tbody tr')].map((r) => r.cells[0].textContent),
    dumps: [...document.querySelectorAll('[data-dump]')].map((d) => d.textContent.split('↑')[0].trim()),
    zips: [...document.querySelectorAll('[data-action="download"]')].map((b) => b.textContent),
  }));
  assert.deepEqual(shown, {
    cards: names.map((n) => [n, n]),
    rows: names,
    dumps: names,
    zips: ['Download 2023/a1.zip', 'Download 2024/a1.zip'],
  });
  const order = await mergeThrough('Disk A', names, tab);
  const expected = native('d88merge', ['-o', '2023/a1-merged.d88', ...order], join(inputs, 'years'));
  rmSync(join(inputs, 'years', '2023', 'a1-merged.d88'), { force: true });
  const report = await tab.$eval(`${group('Disk A')} .merge-report`, (pre) => pre.textContent);
  assert.equal(report, expected.stdout.toString(), "d88merge's report of the files as the page names them");

  await tab.$eval('[data-action="save-csv"]', (b) => b.click());
  const csv = (await downloaded('overview.csv')).toString('utf8');
  const rows = await tab.$$eval('[data-overview] tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
  assert.ok(csv.startsWith('\ufeffFile,Image,What it is,Files,Condition\r\n'), csv.slice(0, 60));
  const lines = csv.slice(1).trimEnd().split('\r\n').slice(1);
  assert.equal(lines.length, rows.length, 'a line per row');
  assert.ok(lines[0].startsWith('2023/a1.d88,0,Disk A,'), lines[0]);
  assert.ok(lines.every((line, i) => line.endsWith(`,${rows[i][4]}`)), 'the condition as shown');
});

test('a folder of mixed dumps: a group per disk in the default order, each merge as d88merge -o gives it', async () => {
  const tab = await openPage({ width: 1280, height: 900 });
  const folder = join(inputs, 'examples');
  const files = ['a1.d88', 'a2.d88', 'a-bad.d88', 'b-crc.d88', 'disks.d88', 'sample.d88', 'disks/a-bad.d88', 'disks/b.d88',
    'disks/empty.d88', 'disks/game.d88'];
  await (await tab.$('input[type=file]')).uploadFile(...files.map((f) => join(folder, f)));
  await tab.waitForFunction((count) => document.querySelectorAll('[data-file] [data-action="text"]').length === count, {}, files.length - 1);
  assert.equal(await tab.$eval('#refused', (r) => r.textContent), 'a-bad.d88 is loaded already', 'disks/a-bad.d88 is a-bad.d88 again');
  const groups = await tab.$$eval('[data-merge-group]', (gs) =>
    gs.map((g) => [g.dataset.mergeGroup, [...g.querySelectorAll('[data-dump]')].map((d) => `${d.querySelector('[data-pick]').checked ? '+' : '-'}${d.dataset.dump}`)]),
  );
  // disks.d88 holds Disk A and an image that is none of the four, which
  // d88merge passes over: a dump of Disk A, not picked for its two images.
  assert.deepEqual(groups, [
    ['Disk A', ['+a1.d88', '+a-bad.d88', '+a2.d88', '-disks.d88']],
    ['Disk B', ['+b.d88', '+b-crc.d88']],
    ['other', ['-sample.d88', '-game.d88']],
  ]);
  const where = { 'b.d88': 'disks/b.d88', 'game.d88': 'disks/game.d88' };
  for (const [disk, picked] of [['Disk A', ['a1.d88', 'a-bad.d88', 'a2.d88']], ['Disk B', ['b.d88', 'b-crc.d88']], ['other', ['sample.d88', 'game.d88']]]) {
    const order = await mergeThrough(disk, picked, tab);
    const expected = nativeMerge(order.map((name) => [name, join(folder, where[name] ?? name)]));
    const shown = await tab.$eval(group(disk), (g) => ({
      report: g.querySelector('.merge-report')?.textContent ?? '',
      error: g.querySelector('.merge-error')?.textContent ?? '',
    }));
    assert.deepEqual(shown, { report: expected.stdout.toString(), error: expected.stderr.toString() }, `${disk}: ${order.join(' ')}`);
    if (expected.bytes) {
      const name = `${order[0].replace(/\.[^.]*$/, '')}-merged.d88`;
      await tab.waitForSelector(`${group(disk)} [data-file="${name}"] [data-action="text"]`);
      const text = await tab.$eval(`${group(disk)} [data-file="${name}"] .text-report`, (pre) => pre.textContent);
      const folderOut = mkdtempSync(join(work, 'merged-'));
      writeFileSync(join(folderOut, name), expected.bytes);
      assertSameBytes(Buffer.from(text, 'utf8'), native('d88info', ['--tracks', '--map', name], folderOut).stdout, `${disk}: the merged card`);
    }
  }
});

// axe-core's violations on the page as it stands, each as "rule: the first
// elements' selectors".
async function axeViolations(tab) {
  if (!(await tab.evaluate(() => typeof window.axe !== 'undefined')))
    await tab.evaluate(readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', 'node_modules', 'axe-core', 'axe.min.js'), 'utf8'));
  const { violations } = await tab.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return violations.map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`);
}

test('axe-core finds no violation at 1280 and 360 px, light and dark: empty, loaded, with notes and merged', async (t) => {
  const tab = await openPage({ width: 1280, height: 900 });
  const states = [
    ['empty', async () => {}],
    ['loaded', async () => {
      await (await tab.$('input[type=file]')).uploadFile(...['a1.d88', 'a2.d88', 'notes.txt'].map((f) => join(inputs, f)));
      for (const name of ['a1.d88', 'a2.d88', 'notes.txt']) await tab.waitForSelector(`[data-file="${name}"] [data-action="text"]`);
      await tab.$eval('[data-file="a1.d88"] [data-action="text"]', (b) => b.click());
    }],
    ['with notes', async () => {
      await (await tab.$('#files')).uploadFile(join(inputs, 'copy.d88'), join(inputs, 'huge.d88'));
      await tab.waitForFunction(() => document.querySelector('#refused').textContent.includes('copy.d88'));
    }],
    ['merged', async () => {
      await mergeThrough('Disk A', ['a1.d88', 'a2.d88'], tab);
      await tab.waitForSelector(`${group('Disk A')} [data-file="a1-merged.d88"] [data-action="text"]`);
    }],
  ];
  // A button without a name, for a moment: axe must see it.
  await tab.evaluate(() => document.querySelector('main').append(Object.assign(document.createElement('button'), { id: 'nameless' })));
  assert.ok((await axeViolations(tab)).some((v) => v.startsWith('button-name: #nameless')), 'axe-core runs and reports');
  await tab.evaluate(() => document.getElementById('nameless').remove());
  for (const [state, reach] of states) {
    await reach();
    for (const [width, height] of [[1280, 900], [360, 640]])
      for (const scheme of ['light', 'dark'])
        await t.test(`${state}, ${width} px, ${scheme}`, async () => {
          await tab.setViewport({ width, height });
          await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
          assert.deepEqual(await axeViolations(tab), []);
        });
  }
});

test("the footer holds the licences of d88cut and of each package built into the page, from the package", async () => {
  const web = join(dirname(fileURLToPath(import.meta.url)), '..');
  const licences = await page.$eval('footer #licences', (details) => {
    details.open = true;
    return [...details.querySelectorAll('[data-licence]')].map((section) => ({
      name: section.dataset.licence,
      text: section.querySelector('pre').textContent,
      shown: section.querySelector('pre').getBoundingClientRect().height > 0,
    }));
  });
  const fflate = JSON.parse(readFileSync(join(web, 'node_modules', 'fflate', 'package.json'), 'utf8')).version;
  const version = native('d88info', ['--version'], inputs).stdout.toString().trim().split(' ')[1];
  const byName = Object.fromEntries(licences.map((l) => [l.name, l]));
  assert.equal(byName[`d88cut ${version}`]?.text, readFileSync(join(web, '..', 'LICENSE'), 'utf8'), "the project's LICENSE");
  assert.equal(byName[`fflate ${fflate}`]?.text, readFileSync(join(web, 'node_modules', 'fflate', 'LICENSE'), 'utf8'), "fflate's LICENSE");
  const toolchain = licences.find((l) => l.name.startsWith('Emscripten'));
  assert.match(toolchain?.text ?? '', /Emscripten/, "the module's toolchain licence");
  assert.ok(licences.every((l) => l.shown), 'each licence shows once the footer\'s Licences is opened');
  await page.$eval('footer #licences', (details) => {
    details.open = false;
  });
});

// The tools under a Japanese locale, as a Japanese user runs them.
const JAPANESE = { ...process.env, LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '', LANG: 'ja_JP.UTF-8' };
function nativeJapanese(name, argv, cwd) {
  const run = spawnSync(tool(name), argv, { cwd, env: JAPANESE });
  return { stdout: run.stdout, stderr: run.stderr, status: run.status };
}

// Every word the tab shows or says (text, labels, titles) but d88cut's own
// output, whose bytes never change, and the licences' legal texts.
const shownText = (tab) =>
  tab.evaluate(() => {
    const kept = 'script, style, #licences pre, .warnings, .cut-output pre';
    const texts = [document.title];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode())
      if (!node.parentElement.closest(kept)) texts.push(node.textContent);
    for (const element of document.body.querySelectorAll('[aria-label], [title], [alt], [placeholder]'))
      if (!element.closest(kept))
        for (const name of ['aria-label', 'title', 'alt', 'placeholder']) if (element.hasAttribute(name)) texts.push(element.getAttribute(name));
    return texts.join('\n');
  });

// The Latin words of `text` that are not names the tools keep in every
// language: files, disks, images' own names, tools, the format, the
// languages' own names, the report's marks, tags, hex bytes, cut names and
// the acronyms Japanese writes as they are (CRC, CSV, MFM, FM, ID).
function englishWords(text, fileNames) {
  let rest = text;
  for (const name of fileNames) rest = rest.split(name).join(' ');
  rest = rest
    .replace(/^ {4}C +\d+ .*$/gm, ' ')
    .replace(/"[^"\n]*"/g, ' ')
    .replace(/\[[^\]\n]*\]/g, ' ')
    .replace(/\b(?:Disk [ABC]|Utility Vol\.1|d88cut|d88info|d88merge|D88|HFE|SCP|IMD|Gotek|rpm|English|0x[0-9A-F]+|MUS\d+|DRIVER|GiB|CRC|CSV|MFM|FM|ID)\b/g, ' ');
  return [...new Set(rest.match(/[A-Za-z]{2,}/g) ?? [])];
}

test('in Japanese (Chromium --lang=ja --accept-lang=ja,en) every word is the catalog\'s, the reports are the tools\' in Japanese, and the switch brings English back', async () => {
  const japaneseBrowser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    // Headless Chromium takes its languages from --accept-lang; --lang is
    // the interface's, which a browser with a window also reports.
    args: [...launchArgs, '--lang=ja', '--accept-lang=ja,en'],
    userDataDir: join(work, 'profile-ja'),
  });
  try {
    const tab = await openPage({ on: japaneseBrowser });
    assert.equal(await tab.evaluate(() => navigator.language.split('-')[0]), 'ja', 'the browser speaks Japanese');
    assert.equal(await tab.$eval('html', (h) => h.lang), 'ja', '<html lang> follows the page');
    const names = ['sample.d88', 'a1.d88', 'a2.d88'];
    await (await tab.$('input[type=file]')).uploadFile(...names.map((f) => join(inputs, f)));
    for (const name of names) await tab.waitForSelector(`[data-file="${name}"] [data-action="text"]`);
    const picked = await mergeThrough('Disk A', ['a1.d88', 'a2.d88'], tab);
    await tab.waitForSelector('[data-file="a1-merged.d88"] [data-action="text"]');
    const fileNames = [...names, 'a1-merged.d88', 'a1.txt', 'a1.zip', 'sample.zip', 'a2.zip', 'a1-merged.zip', 'sample.txt', 'a2.txt', 'a1-merged.txt'];
    // The licences' headings name their packages, which stay as they are.
    const packages = await tab.$$eval('[data-licence]', (sections) => sections.map((s) => s.dataset.licence));
    const left = englishWords(await shownText(tab), [...fileNames, ...packages]);
    assert.deepEqual(left, [], `no English word left in Japanese: ${left.join(' ')}`);
    assert.match(await tab.$eval('.warnings-note', (p) => p.textContent), /^d88cut 自身の警告/, "d88cut's warnings said once to be its own");
    await tab.click('[data-row-file="a1.d88"] a');
    await tab.waitForSelector('[data-file="a1.d88"] .cell');
    const cellsSay = await tab.$$eval('[data-file="a1.d88"] td.cell[aria-label]', (cells) => cells.map((c) => c.getAttribute('aria-label')));
    assert.deepEqual(cellsSay.filter((said) => said.includes('; ')), [], 'a cell says its lines joined the Japanese way');
    assert.ok(cellsSay.some((said) => said.includes('、ファイル: ')), 'a file\'s cell says its file after its sector');

    const merged = nativeJapanese('d88merge', ['-o', 'a1-merged.d88', ...picked], inputs);
    assert.equal(await tab.$eval(`${group('Disk A')} .merge-report`, (pre) => pre.textContent), merged.stdout.toString(), 'the merge report is d88merge\'s under LANG=ja_JP.UTF-8');
    const counts = await tab.$$eval(`${group('Disk A')} .merge-report strong.count`, (s) => s.map((c) => c.textContent));
    assert.deepEqual(counts, ['正常 1278', '復元 2'], 'the counts set apart in Japanese, none of 0');
    // At 360 px no heading or cell breaks inside a word, and the report scrolls in its own box.
    await tab.setViewport({ width: 360, height: 640 });
    const broken = await tab.evaluate(() => {
      const words = ['イメージ', 'ファイル', 'トラック', 'セクタ'];
      const found = [];
      let checked = 0;
      for (const cell of document.querySelectorAll('table.overview th, table.overview td, table.files th, table.files td')) {
        const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode())
          for (const word of words)
            for (let at = node.data.indexOf(word); at >= 0; at = node.data.indexOf(word, at + 1)) {
              const range = document.createRange();
              range.setStart(node, at);
              range.setEnd(node, at + word.length);
              ++checked;
              if (new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size > 1) found.push(`${word} in "${node.data}"`);
            }
      }
      return { checked, found };
    });
    assert.ok(broken.checked > 10, `${broken.checked} words looked at`);
    assert.deepEqual(broken.found, [], 'no word broken');
    assert.deepEqual(await tab.evaluate(() => {
      const report = document.querySelector('.merge-report');
      return { page: document.documentElement.scrollWidth, box: getComputedStyle(report).overflowX, inside: report.getBoundingClientRect().right <= 360 };
    }), { page: 360, box: 'auto', inside: true }, 'the page no wider than 360 px, the report scrolling in its box');
    await tab.setViewport({ width: 1000, height: 900 });
    for (const name of [...names, 'a1-merged.d88']) {
      const text = await tab.$eval(`[data-file="${name}"] .text-report`, (pre) => pre.textContent);
      assertSameBytes(Buffer.from(text, 'utf8'), nativeJapanese('d88info', ['--tracks', '--map', name], inputs).stdout, `${name}'s text is LANG=ja_JP.UTF-8 d88info --tracks --map`);
    }
    const script = await tab.evaluate(async () => {
      const file = { name: 'x.d88', bytes: new Uint8Array(0) };
      return (await window.d88cut.inspect(file)).text;
    });
    assert.equal(script, 'no images\n', 'a script gets English unless it asks for a language');

    await tab.$eval('[data-action="language"]', (button) => button.click());
    await tab.waitForFunction(() => document.documentElement.lang === 'en');
    await tab.waitForFunction((scope) => /clean/.test(document.querySelector(`${scope} .merge-report`)?.textContent ?? ''), {}, group('Disk A'));
    await tab.waitForSelector('[data-file="a1-merged.d88"] [data-action="text"]');
    await tab.waitForFunction(() => !document.querySelector('[aria-busy="true"]'));
    const english = await shownText(tab);
    assert.deepEqual(english.match(/[\u3040-\u30ff\u4e00-\u9fff]+/g), ['日本語'], 'switched back: no Japanese but the switch');
    for (const name of names) {
      const text = await tab.$eval(`[data-file="${name}"] .text-report`, (pre) => pre.textContent);
      assertSameBytes(Buffer.from(text, 'utf8'), native('d88info', ['--tracks', '--map', name], inputs).stdout, `${name}'s text is d88info's in English again`);
    }
    assert.equal(await tab.$eval(`${group('Disk A')} .merge-report`, (pre) => pre.textContent), native('d88merge', ['-o', 'a1-merged.d88', ...picked], inputs).stdout.toString());
    await tab.reload();
    await tab.evaluate(() => window.d88cut.ready);
    assert.equal(await tab.$eval('html', (h) => h.lang), 'en', 'the choice is remembered over the browser\'s language');
    assert.equal(await tab.$eval('[data-action="language"]', (b) => b.textContent), '日本語');
    assert.deepEqual(await tab.evaluate(() => window.policyViolations), [], "nothing broke the page's Content-Security-Policy");
  } finally {
    await japaneseBrowser.close();
  }
});

// Last, so that it covers everything the tests above made the page do.
test('no request, no breach of the page\'s policy, no script error', async () => {
  for (const tab of await browser.pages())
    if (tab.url().startsWith('file:'))
      assert.deepEqual(await tab.evaluate(() => window.policyViolations), [], "nothing broke the page's Content-Security-Policy");
  assert.deepEqual(requests, [], 'the page made no network request');
  assert.deepEqual(errors, [], 'no script error');
});

// An IMD file without its first line, the header that dates it.
const undated = (bytes) => Buffer.from(bytes).subarray(Buffer.from(bytes).indexOf('\r\n') + 2);

// `name` (in `inputs`) as d88merge -o OUT writes it, OUT named as the page
// names it, in a folder of its own; `options` are d88merge's.
function nativeConvert(name, out, options = []) {
  const folder = mkdtempSync(join(work, 'convert-'));
  const run = native('d88merge', [...options, '-o', out, resolve(inputs, name)], folder);
  const path = join(folder, out);
  return { ...run, bytes: existsSync(path) ? readFileSync(path) : null };
}

const convertInPage = (tab, name, options) =>
  tab.evaluate(
    async (name, base64, options) => {
      const file = { name, bytes: Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)) };
      const result = await window.d88cut.convert(file, options);
      return { name: result.name, bytes: result.bytes && Array.from(result.bytes), error: result.error };
    },
    name,
    readFileSync(join(inputs, name)).toString('base64'),
    options,
  );

test("disks of every format read as the tools read them, and convert and the card's buttons write what d88merge -o writes", async (t) => {
  const made = [['b1.d88', 'fmt-b.hfe'], ['b1.d88', 'fmt-b.imd'], ['b1.d88', 'fmt-b.2d'], ['a2.d88', 'fmt-a.hfe']];
  for (const [from, to] of made) {
    native('d88merge', ['-o', to, from], inputs);
    assert.ok(existsSync(join(inputs, to)), `d88merge -o ${to} ${from} writes it`);
  }
  // An IMD file cut short inside a track, which d88info cannot read.
  writeFileSync(join(inputs, 'fmt-bad.imd'), readFileSync(join(inputs, 'fmt-b.imd')).subarray(0, 200));
  const names = [...made.map(([, to]) => to), 'fmt-bad.imd'];
  const tab = await openPage();
  try {
    await (await tab.$('input[type=file]')).uploadFile(...[...names, 'b1.d88'].map((name) => join(inputs, name)));
    await t.test('fmt-bad.imd: the card says why, as d88info does', async () => {
      const error = native('d88info', ['fmt-bad.imd'], inputs).stderr.toString();
      assert.match(error, /^d88info: cannot open fmt-bad\.imd: /);
      const card = '[data-file="fmt-bad.imd"]';
      await tab.waitForSelector(`${card} .error`);
      assert.equal(await tab.$eval(`${card} .error`, (p) => p.textContent), error.trimEnd());
    });
    for (const name of names.filter((n) => n !== 'fmt-bad.imd')) {
      await t.test(`${name}: card, inspect and cut`, async () => {
        const card = `[data-file="${name}"]`;
        await tab.waitForSelector(`${card} [data-action="text"]`);
        const inPage = await tab.evaluate(
          async (name, base64) => {
            const file = { name, bytes: Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)) };
            const inspected = await window.d88cut.inspect(file, { tracks: true, map: true });
            const cut = await window.d88cut.cut(file);
            return { ...inspected, stdout: Array.from(cut.stdout), files: cut.files.map((f) => [f.name, Array.from(f.bytes)]) };
          },
          name,
          readFileSync(join(inputs, name)).toString('base64'),
        );
        const text = native('d88info', ['--tracks', '--map', name], inputs).stdout;
        assert.match(text.toString(), /^format: (HFE v1|IMD 1\.17|raw 2D)\n/, 'd88info names the format');
        assertSameBytes(Buffer.from(inPage.json, 'utf8'), native('d88info', ['--json', '--tracks', '--map', name], inputs).stdout, 'json');
        assertSameBytes(Buffer.from(inPage.text, 'utf8'), text, 'text');
        await tab.$eval(`${card} [data-action="text"]`, (button) => button.click());
        assertSameBytes(Buffer.from(await tab.$eval(`${card} .text-report`, (pre) => pre.textContent), 'utf8'), text, 'the card shows it');
        const cut = nativeCut(name);
        assertSameBytes(inPage.stdout, cut.stdout, "d88cut's standard output");
        assert.deepEqual(inPage.files.map(([f]) => f).sort(), Object.keys(cut.files).sort(), "d88cut's files");
        for (const [f, bytes] of inPage.files) assertSameBytes(bytes, cut.files[f], f);
      });
    }

    await t.test('window.d88cut.convert', async () => {
      const cases = [
        ['b1.d88', { format: 'd88' }, 'b1.d88', []],
        ['b1.d88', { format: 'hfe' }, 'b1.hfe', []],
        ['b1.d88', { format: 'hfe', rpm: 360 }, 'b1.hfe', ['--rpm', '360']],
        ['b1.d88', { format: 'hfe', rpm: 360, doubleStep: true }, 'b1.hfe', ['--rpm', '360', '--double-step']],
        ['a1.d88', { format: 'imd' }, 'a1.imd', []],
        ['b1.d88', { format: 'raw' }, 'b1.2d', []],
        ['a1.d88', { format: 'raw' }, 'a1.2d', []],  // a read error: no raw image
        ['fmt-a.hfe', { format: 'imd' }, 'fmt-a.imd', []],
        ['fmt-b.2d', { format: 'd88' }, 'fmt-b.d88', []],
        ['twice.d88', { format: 'hfe' }, 'twice.hfe', []],  // two images: no HFE
      ];
      for (const [name, options, out, flags] of cases) {
        const expected = nativeConvert(name, out, flags);
        const got = await convertInPage(tab, name, options);
        const about = `${name} as ${JSON.stringify(options)}`;
        assert.equal(got.name, out, about);
        assert.equal(got.error, expected.bytes === null ? expected.stderr.toString() : null, `${about}: the error`);
        assert.equal(got.bytes === null, expected.bytes === null, `${about}: written or not`);
        if (got.bytes === null) continue;
        const imd = options.format === 'imd';
        assertSameBytes(imd ? undated(got.bytes) : got.bytes, imd ? undated(expected.bytes) : expected.bytes, `${about}: the bytes`);
      }
      await assert.rejects(convertInPage(tab, 'b1.d88', { format: 'scp' }), /format is one of/);
    });

    await t.test("a card's HFE for a Gotek, with its choices, and the D88 of another format", async () => {
      const card = '[data-file="fmt-b.imd"]';
      await tab.$eval(`${card} [data-option="rpm360"]`, (box) => box.click());
      await tab.$eval(`${card} [data-option="double-step"]`, (box) => box.click());
      await tab.$eval(`${card} [data-action="download-hfe"]`, (button) => button.click());
      const hfe = await downloaded('fmt-b.hfe');
      assert.notEqual(hfe, null, 'the HFE is downloaded');
      assertSameBytes(hfe, nativeConvert('fmt-b.imd', 'fmt-b.hfe', ['--rpm', '360', '--double-step']).bytes, 'd88merge --rpm 360 --double-step');
      await tab.$eval(`${card} [data-action="download-d88"]`, (button) => button.click());
      const d88 = await downloaded('fmt-b.d88');
      assert.notEqual(d88, null, 'the D88 is downloaded');
      assertSameBytes(d88, nativeConvert('fmt-b.imd', 'fmt-b.d88').bytes, 'd88merge -o fmt-b.d88');
      await tab.waitForSelector('[data-file="b1.d88"] [data-action="download-hfe"]');
      assert.equal(await tab.$('[data-file="b1.d88"] [data-action="download-d88"]'), null, 'a D88 file has no D88 download of itself');
    });
  } finally {
    await tab.close();
    for (const name of names) rmSync(join(inputs, name));
  }
});
