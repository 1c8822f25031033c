// The worker that runs the module, one job at a time, so that the page stays
// responsive. A job that aborts the module (out of memory included) says so
// as `fatal`: the page then ends this worker and starts a fresh one.
/* global createD88Module, WASM_ZLIB_BASE64 */
import { strToU8, unzlibSync } from 'fflate';
import { catalogMessage } from './words.js';

const loading = createD88Module({
  wasmBinary: unzlibSync(strToU8(atob(WASM_ZLIB_BASE64), true)),
  print() {},
  printErr() {},
});

// Copies `bytes` into the module's memory; the caller frees the address.
function place(module, bytes) {
  const address = module._malloc(Math.max(bytes.length, 1));
  if (address === 0) throw new RangeError('out of memory');
  module.HEAPU8.set(bytes, address);
  return address;
}

// A merge request of the module holding `files`; each dump's name and bytes
// go into `placed`, to stay placed until the request has run.
function mergeRequest(module, files, placed) {
  const request = module._d88_merge_request();
  for (const file of files) {
    const name = utf8.encode(file.name);
    const nameAt = place(module, name);
    placed.push(nameAt);
    const bytesAt = place(module, file.bytes);
    placed.push(bytesAt);
    module._d88_merge_add(request, nameAt, name.length, bytesAt, file.bytes.length);
  }
  return request;
}

const utf8 = new TextEncoder();
const text = new TextDecoder();

// A reply's status and its fields by name, each the list of its parts'
// bytes in the order the module gave them; a field the reply leaves out is
// absent.
function takeReply(module, reply) {
  const fields = {};
  for (let i = 0; i < module._d88_reply_parts(reply); ++i) {
    const nameAt = module._d88_reply_field(reply, i);
    const field = text.decode(module.HEAPU8.subarray(nameAt, module.HEAPU8.indexOf(0, nameAt)));
    const address = module._d88_reply_data(reply, i);
    (fields[field] ??= []).push(module.HEAPU8.slice(address, address + module._d88_reply_size(reply, i)));
  }
  const status = module._d88_reply_status(reply);
  module._d88_reply_free(reply);
  return { status, fields };
}

// A merge's report, error and view from the fields of its reply.
function mergeWords(fields) {
  return {
    report: text.decode(fields.report[0]),
    error: fields.error ? text.decode(fields.error[0]) : null,
    view: JSON.parse(text.decode(fields.view[0])),
  };
}

const jobs = {
  inspect(module, { file, tracks, map, view, lang, merged }) {
    const name = utf8.encode(file.name);
    const nameAt = place(module, name);
    const bytesAt = place(module, file.bytes);
    const tag = utf8.encode(lang);
    const tagAt = place(module, tag);
    try {
      const { fields } = takeReply(
        module,
        module._d88_inspect(nameAt, name.length, bytesAt, file.bytes.length, tracks, map, view, tagAt, tag.length, merged),
      );
      // Decoded by the page, so that the text crosses over as bytes, moved and not copied.
      return { json: fields.json[0], text: fields.text[0], view: fields.view?.[0], error: fields.error?.[0] };
    } finally {
      module._free(tagAt);
      module._free(bytesAt);
      module._free(nameAt);
    }
  },
  cut(module, { file }) {
    const name = utf8.encode(file.name);
    const nameAt = place(module, name);
    const bytesAt = place(module, file.bytes);
    try {
      const { status, fields } = takeReply(module, module._d88_cut(nameAt, name.length, bytesAt, file.bytes.length));
      const names = fields.file_name ?? [];
      const files = names.map((name, k) => ({ name: text.decode(name), bytes: fields.file_bytes[k] }));
      return { stdout: fields.stdout[0], stderr: fields.stderr[0], status, files };
    } finally {
      module._free(bytesAt);
      module._free(nameAt);
    }
  },
  // d88merge -o OUT on `files`; the module keeps the merge under the number
  // it gives (`merge`) when `keep` asks, for mergeWords, else lets it go.
  merge(module, { files, out, lang, keep }) {
    const placed = [];
    try {
      const request = mergeRequest(module, files, placed);
      const outName = utf8.encode(out);
      const outAt = place(module, outName);
      placed.push(outAt);
      const tagAt = place(module, utf8.encode(lang));
      placed.push(tagAt);
      const { status, fields } = takeReply(module, module._d88_merge(request, outAt, outName.length, tagAt, lang.length));
      const merge = Number(text.decode(fields.merge[0]));
      if (!keep) module._d88_merge_forget(merge);
      return { merge: keep ? merge : null, status, bytes: fields.bytes?.[0] ?? null, ...mergeWords(fields) };
    } finally {
      for (const address of placed) module._free(address);
    }
  },
  // What d88merge would do with `files` (web/page_api.h's mergePlanJson).
  mergePlan(module, { files }) {
    const placed = [];
    try {
      const request = mergeRequest(module, files, placed);
      const { fields } = takeReply(module, module._d88_merge_plan(request));
      return JSON.parse(text.decode(fields.plan[0]));
    } finally {
      for (const address of placed) module._free(address);
    }
  },
  // The words of a kept merge in `lang`, rendered again from the module's
  // model of it; null when the module no longer holds it.
  mergeWords(module, { merge, lang }) {
    const tagAt = place(module, utf8.encode(lang));
    try {
      const { fields } = takeReply(module, module._d88_merge_words(merge, tagAt, lang.length));
      return fields.view ? mergeWords(fields) : null;
    } finally {
      module._free(tagAt);
    }
  },
  forgetMerge(module, { merge }) {
    module._d88_merge_forget(merge);
    return null;
  },
  // d88merge -o OUT FILE, OUT in `format` ('d88', 'hfe', 'imd', 'raw'); the
  // name OUT was written under comes back as `name`.
  convert(module, { file, out, format, rpm360, doubleStep, lang }) {
    const placed = [];
    try {
      const [name, outName, tag] = [file.name, out, lang].map((words) => utf8.encode(words));
      const [nameAt, bytesAt, outAt, tagAt] = [name, file.bytes, outName, tag].map((bytes) => {
        const address = place(module, bytes);
        placed.push(address);
        return address;
      });
      const formatCode = ['d88', 'hfe', 'imd', 'raw'].indexOf(format);
      const { fields } = takeReply(
        module,
        module._d88_convert(nameAt, name.length, bytesAt, file.bytes.length, outAt, outName.length, tagAt, tag.length,
          formatCode, rpm360 ? 1 : 0, doubleStep ? 1 : 0),
      );
      return {
        name: text.decode(fields.name[0]),
        error: fields.error ? text.decode(fields.error[0]) : null,
        bytes: fields.bytes?.[0] ?? null,
      };
    } finally {
      for (const address of placed) module._free(address);
    }
  },
};

function buffersOf(result) {
  const buffers = [];
  if (result === null) return buffers;
  const values = [result.json, result.text, result.view, result.stdout, result.stderr, result.bytes];
  for (const value of [...values, ...(result.files || []).map((f) => f.bytes)])
    if (value instanceof Uint8Array) buffers.push(value.buffer);
  return buffers;
}

loading.then(
  () => postMessage({ ready: true }),
  (error) => postMessage({ ready: false, error: String(error) }),
);

onmessage = async ({ data: { id, op, args } }) => {
  let module;
  try {
    module = await loading;
  } catch (error) {
    postMessage({ id, error: { message: catalogMessage('the module did not start: {0}'), values: [String(error)] }, fatal: true });
    return;
  }
  try {
    const result = jobs[op](module, args);
    // The module's memory only grows: the page lets a worker go that a large
    // file made big.
    postMessage({ id, result, memory: module.HEAPU8.length }, buffersOf(result));
  } catch (error) {
    // Anything thrown from the module leaves it in an unknown state.
    const outOfMemory = error instanceof RangeError || /memory|OOM/i.test(String(error));
    postMessage({
      id,
      error: outOfMemory
        ? { message: catalogMessage('the page ran out of memory: the files are too large for it') }
        : { message: catalogMessage('the module stopped: {0}'), values: [String(error)] },
      fatal: true,
    });
  }
};
