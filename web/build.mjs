// Writes the page: one HTML file with the module (compressed, as base64), the
// worker that runs it, the page's script and its style all inline, and a
// Content-Security-Policy that lets it reach nothing outside itself.
//
// usage: node build.mjs MODULE.js MODULE.wasm VERSION CATALOG_JA.json OUT.html
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { zlibSync } from 'fflate';

const [glueFile, wasmFile, version, catalogFile, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error('usage: node build.mjs MODULE.js MODULE.wasm VERSION CATALOG_JA.json OUT.html');
  process.exit(1);
}
const page = join(dirname(fileURLToPath(import.meta.url)), 'page');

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
    define,
  });
  return result.outputFiles[0].text;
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
const fill = { POLICY: policy, STYLE: style, SCRIPT: script, VERSION: version };
const html = readFileSync(join(page, 'index.html'), 'utf8').replace(/\{\{(\w+)\}\}/g, (_, key) => fill[key]);
writeFileSync(outFile, html);
