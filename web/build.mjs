// Writes the page: one HTML file with the module (compressed, as base64), the
// worker that runs it, the page's script and its style all inline, the
// licences of all it holds, and a Content-Security-Policy that lets it reach
// nothing outside itself.
//
// usage: node build.mjs MODULE.js MODULE.wasm VERSION CATALOG_JA.json TOOLCHAIN_LICENCE OUT.html
// TOOLCHAIN_LICENCE: the licence of what the compiler builds into the module
// (its runtime and C++ libraries), as the toolchain ships it: a LICENSE file,
// or a Debian copyright file, of which the parts for the runtime and the C
// library are taken.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { zlibSync } from 'fflate';

const USAGE = 'usage: node build.mjs MODULE.js MODULE.wasm VERSION CATALOG_JA.json TOOLCHAIN_LICENCE OUT.html';
const [glueFile, wasmFile, version, catalogFile, toolchainLicence, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error(USAGE);
  process.exit(1);
}
const here = dirname(fileURLToPath(import.meta.url));
const page = join(here, 'page');

// The packages of node_modules that a bundle holds code of, by their folder.
const bundled = new Set();

async function bundle(entry, define) {
  const result = await esbuild.build({
    entryPoints: [join(page, entry)],
    bundle: true,
    minify: true,
    format: 'iife',
    target: 'es2020',
    charset: 'utf8',
    legalComments: 'none',
    write: false,
    metafile: true,
    define,
  });
  for (const input of Object.keys(result.metafile.inputs)) {
    const match = input.match(/(?:^|\/)node_modules\/((?:@[^/]+\/)?[^/]+)\//);
    if (match) bundled.add(match[1]);
  }
  return result.outputFiles[0].text;
}

// A package's licence text, from the package itself.
function packageLicence(name) {
  const folder = join(here, 'node_modules', name);
  const file = ['LICENSE', 'LICENSE.md', 'LICENSE.txt', 'LICENCE', 'LICENCE.md', 'COPYING'].find((f) =>
    existsSync(join(folder, f)),
  );
  if (!file) throw new Error(`${name} is in the page but has no licence file in ${folder}`);
  const { version: packageVersion } = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
  return { name: `${name} ${packageVersion}`, text: readFileSync(join(folder, file), 'utf8') };
}

// The parts of a Debian copyright file (machine-readable format 1.0) that
// cover `patterns` of its Files fields, with the licence texts they name.
function debianParts(text, patterns) {
  const paragraphs = text.split(/\n\s*\n/);
  const files = paragraphs.filter((p) => {
    const field = p.match(/^Files:((?:\n? +.*)+)/m);
    return field && field[1].trim().split(/\s+/).some((f) => patterns.includes(f));
  });
  const named = new Set(files.flatMap((p) => (p.match(/^License: *(.+)$/m)?.[1] ?? '').split(/ (?:or|and) /)));
  const licences = paragraphs.filter((p) => /^License: /.test(p) && !/^Files:/m.test(p) && named.has(p.match(/^License: *(.+)$/m)[1]));
  if (files.length === 0) throw new Error(`no part of the copyright file covers ${patterns.join(', ')}`);
  return [...files, ...licences].join('\n\n');
}

function toolchainLicenceText(file) {
  const text = readFileSync(file, 'utf8');
  if (!text.startsWith('Format: https://www.debian.org/doc/packaging-manuals/copyright-format/')) return text;
  return debianParts(text, ['*', 'system/lib/libc/musl/*']);
}

const wasm = zlibSync(readFileSync(wasmFile), { level: 9 });
const glue = await esbuild.transform(readFileSync(glueFile, 'utf8'), {
  minify: true,
  target: 'es2020',
  legalComments: 'none',
});
const worker =
  glue.code + (await bundle('worker.js', { WASM_ZLIB_BASE64: JSON.stringify(Buffer.from(wasm).toString('base64')) }));
const script = await bundle('main.js', {
  WORKER_SOURCE: JSON.stringify(worker),
  D88CUT_VERSION: JSON.stringify(version),
  // The Japanese words of the page (web/page/words.js), from po/ja.po.
  D88CUT_CATALOG_JA: JSON.stringify(JSON.parse(readFileSync(catalogFile, 'utf8'))),
});
const style = (
  await esbuild.transform(readFileSync(join(page, 'style.css'), 'utf8'), { loader: 'css', minify: true })
).code;

const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
// A word of the page the build writes into it, marked for the catalog as
// the page's own catalogMessage marks one; the page translates its data-msg.
const catalogMessage = (text) => text;
const licences = [
  { name: `d88cut ${version}`, text: readFileSync(join(here, '..', 'LICENSE'), 'utf8') },
  ...[...bundled].sort().map(packageLicence),
  { name: 'Emscripten', what: catalogMessage("the module's runtime and C library"), text: toolchainLicenceText(toolchainLicence) },
]
  .map(({ name, what, text }) => {
    const heading = what ? `${escaped(name)} (<span data-msg="${escaped(what)}">${escaped(what)}</span>)` : escaped(name);
    return `<section data-licence="${escaped(name)}"><h3>${heading}</h3><pre tabindex="0">${escaped(text)}</pre></section>`;
  })
  .join('\n');

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  'worker-src blob:',
  "connect-src 'none'",
  "img-src 'none'",
  "font-src 'none'",
  "media-src 'none'",
  "object-src 'none'",
  "frame-src 'none'",
  "manifest-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
const fill = { POLICY: policy, STYLE: style, SCRIPT: script, VERSION: version, LICENCES: licences };
const html = readFileSync(join(page, 'index.html'), 'utf8').replace(/\{\{(\w+)\}\}/g, (_, key) => fill[key]);
writeFileSync(outFile, html);
