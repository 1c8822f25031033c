// window.d88cut: the page's interface, on which its UI is built. Each call
// takes {name, bytes} objects (bytes a Uint8Array) and returns a Promise.
/* global WORKER_SOURCE, D88CUT_VERSION */
import { stem } from './dom.js';
import { LANGUAGES, catalogMessage, wordedError } from './words.js';

const workerUrl = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: 'text/javascript' }));

let worker = null;
let started = null;
let nextId = 1;
const waiting = new Map();
let queue = Promise.resolve();
const utf8 = new TextDecoder();
// A worker whose module grew to twice its first size (a file of tens of
// megabytes makes it) is let go once it is idle and keeps no merge; the
// next job starts a fresh one, so that the memory is given back.
const RETIRE_AT = 128 * 1024 ** 2;
let grown = 0;  // the module's memory after its last job
let kept = 0;   // the merges the worker keeps for mergeWords

// Ends the worker after a job that broke its module: every job still waiting
// on it fails, and the next job starts a fresh one.
function dropWorker(words) {
  if (worker) worker.terminate();
  worker = null;
  started = null;
  grown = 0;
  kept = 0;
  for (const { reject } of waiting.values()) reject(wordedError(words));
  waiting.clear();
}

function startWorker() {
  if (started) return started;
  worker = new Worker(workerUrl);
  started = new Promise((resolve, reject) => {
    worker.onmessage = ({ data }) => {
      if ('ready' in data) {
        if (data.ready) resolve();
        else reject(new Error(data.error));
        return;
      }
      const job = waiting.get(data.id);
      if (!job) return;
      waiting.delete(data.id);
      grown = data.memory ?? grown;
      if (data.error === undefined) job.resolve(data.result);
      else {
        job.reject(wordedError(data.error));
        if (data.fatal) dropWorker(data.error);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      const words = event.message
        ? { message: catalogMessage("the page's worker stopped: {0}"), values: [event.message] }
        : { message: catalogMessage("the page's worker stopped: out of memory") };
      reject(wordedError(words));
      dropWorker(words);
    };
  });
  return started;
}

// One job at a time, in the order asked.
function run(op, args) {
  const job = queue.then(async () => {
    await startWorker();
    return new Promise((resolve, reject) => {
      const id = nextId++;
      waiting.set(id, { resolve, reject });
      // Each file goes over as a copy of its own, moved rather than cloned:
      // one copy instead of two, and the caller's bytes stay as they are.
      const copies = [];
      const send = { ...args };
      if (args.file) send.file = copied(args.file, copies);
      if (args.files) send.files = args.files.map((file) => copied(file, copies));
      worker.postMessage({ id, op, args: send }, copies);
    });
  });
  // The queue waits on the job but keeps nothing of its result, so that a
  // file's bytes are not held after the page lets go of them.
  queue = job.then(retireIfBig, retireIfBig);
  return job;
}

function retireIfBig() {
  if (!worker || waiting.size > 0 || kept > 0 || grown <= RETIRE_AT) return;
  worker.terminate();
  worker = null;
  started = null;
  grown = 0;
}

function copied(file, buffers) {
  const bytes = file.bytes.slice();
  buffers.push(bytes.buffer);
  return { name: file.name, bytes };
}

function checkFile(file) {
  if (!file || typeof file.name !== 'string' || !(file.bytes instanceof Uint8Array))
    throw new TypeError('a file is {name, bytes} with bytes a Uint8Array');
  return { name: file.name, bytes: file.bytes };
}

function checkLanguage(lang) {
  if (!LANGUAGES.some((l) => l.lang === lang)) throw new TypeError(`lang is one of ${LANGUAGES.map((l) => `'${l.lang}'`).join(', ')}`);
  return lang;
}

// STEM-merged.d88, STEM the first dump's name without its extension.
export function mergedName(firstName) {
  const dot = firstName.lastIndexOf('.');
  return `${dot > 0 ? firstName.slice(0, dot) : firstName}-merged.d88`;
}

// The formats a disk is written in, as d88merge's --format names them.
export const FORMATS = ['d88', 'hfe', 'imd', 'raw'];

function checkFormat(format) {
  if (!FORMATS.includes(format)) throw new TypeError(`format is one of ${FORMATS.map((f) => `'${f}'`).join(', ')}`);
  return format;
}

export const d88cut = {
  version: D88CUT_VERSION,
  ready: startWorker(),
  // {json, text}: what d88info --json [--tracks] [--map] and d88info
  // [--tracks] [--map] print for the file, line feeds included; the text in
  // `lang` ('en' or 'ja', as under LANG=ja_JP.UTF-8), the JSON in none. With
  // `view`, also `view`: the report's words as the page lays them out, in
  // `lang` too. A file of another format than D88 that cannot be read has
  // `error` instead, what d88info prints on standard error, in `lang`.
  async inspect(file, options = {}) {
    return inspectRun(file, options, 0);
  },
  // {stdout, stderr, status, files: [{name, bytes}]}: what d88cut prints and
  // writes in an empty folder.
  async cut(file) {
    return run('cut', { file: checkFile(file) });
  },
  // {status, report, error, bytes}: d88merge -o STEM-merged.d88 NAME...;
  // error and bytes null where d88merge gives none; the report and the
  // error in `lang`.
  async merge(files, { lang = 'en' } = {}) {
    const { status, report, error, bytes } = await keptMerge(files, { lang, keep: false });
    return { status, report, error, bytes };
  },
  // {name, bytes, error}: the file as d88merge -o OUT FILE writes it, OUT
  // named STEM.d88, STEM.hfe, STEM.imd or, for raw, STEM.2d, .2dd or .2hd
  // by its disk's media type; an HFE with --rpm 360 when rpm is 360 and
  // with --double-step when doubleStep. Where d88merge writes nothing, bytes
  // is null and error its error, in `lang`; else error is null.
  async convert(file, { format = 'hfe', rpm = 300, doubleStep = false, lang = 'en' } = {}) {
    const one = checkFile(file);
    if (rpm !== 300 && rpm !== 360) throw new TypeError('rpm is 300 or 360');
    const result = await run('convert', {
      file: one,
      out: `${stem(one.name)}.${checkFormat(format)}`,
      format,
      rpm360: rpm === 360,
      doubleStep: !!doubleStep,
      lang: checkLanguage(lang),
    });
    return { name: result.name, bytes: result.bytes, error: result.error };
  },
};

async function inspectRun(file, { tracks = false, map = false, view = false, lang = 'en' }, merged) {
  const result = await run('inspect', {
    file: checkFile(file),
    tracks: !!tracks,
    map: !!map,
    view: !!view,
    lang: checkLanguage(lang),
    merged,
  });
  const inspection = { json: utf8.decode(result.json), text: utf8.decode(result.text) };
  if (result.error) inspection.error = utf8.decode(result.error);
  else if (result.view) inspection.view = JSON.parse(utf8.decode(result.view));
  return inspection;
}

// The page's inspect of the file of kept merge `merged` (keptMerge's
// number): its view tells the sectors that merge settled on a tie.
export async function inspectMerged(file, merged, options = {}) {
  return inspectRun(file, options, merged ?? 0);
}

// The page's own merge: d88cut.merge's result with the merge's view
// (web/merge_view.h) and, with `keep`, the number under which the worker
// keeps the merge for mergeWords until forgetMerge lets it go.
export async function keptMerge(files, { lang = 'en', keep = true } = {}) {
  const dumps = Array.from(files || [], checkFile);
  if (dumps.length === 0) throw new TypeError('merge takes one or more dumps');
  const result = await run('merge', { files: dumps, out: mergedName(dumps[0].name), lang: checkLanguage(lang), keep });
  if (result.merge !== null && result.merge !== undefined) ++kept;
  return result;
}

// What d88merge would do with the dumps `files`, in load order: {groups:
// [{disk, dumps, picked, refusal}], other}, the dumps by name; each group's
// dumps in their default order, its first `picked` those merged together,
// `refusal` d88merge's first refusal of all of them ({kind, dump, other})
// or null; `other` the dumps of no one disk.
export async function mergePlan(files) {
  return run('mergePlan', { files: Array.from(files, checkFile) });
}

// {report, error, view} of kept merge `merge` in `lang`, rendered again
// without merging again; null when the worker no longer holds it (it
// started afresh).
export async function mergeWords(merge, lang) {
  return run('mergeWords', { merge, lang: checkLanguage(lang) });
}

export async function forgetMerge(merge) {
  await run('forgetMerge', { merge });
  kept = Math.max(0, kept - 1);
}
