// The worker that runs the module, one job at a time, so that the page stays
// responsive. A job that aborts the module (out of memory included) says so
// as `fatal`: the page then ends this worker and starts a fresh one.
/* global createD88Module, WASM_ZLIB_BASE64 */
import { strToU8, unzlibSync } from 'fflate';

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

function takeReply(module, reply) {
  const parts = [];
  for (let i = 0; i < module._d88_reply_parts(reply); ++i) {
    const address = module._d88_reply_data(reply, i);
    parts.push(module.HEAPU8.slice(address, address + module._d88_reply_size(reply, i)));
  }
  const status = module._d88_reply_status(reply);
  module._d88_reply_free(reply);
  return { status, parts };
}

const utf8 = new TextEncoder();
const text = new TextDecoder();

const jobs = {
  inspect(module, { file, tracks, map, lang }) {
    const name = utf8.encode(file.name);
    const nameAt = place(module, name);
    const bytesAt = place(module, file.bytes);
    const language = utf8.encode(lang);
    const languageAt = place(module, language);
    try {
      const { parts } = takeReply(
        module,
        module._d88_inspect(nameAt, name.length, bytesAt, file.bytes.length, tracks ? 1 : 0, map ? 1 : 0, languageAt, language.length),
      );
      // Decoded by the page, so that the text crosses over as bytes, moved and not copied.
      return { json: parts[0], text: parts[1] };
    } finally {
      module._free(languageAt);
      module._free(bytesAt);
      module._free(nameAt);
    }
  },
  cut(module, { file }) {
    const bytesAt = place(module, file.bytes);
    try {
      const { status, parts } = takeReply(module, module._d88_cut(bytesAt, file.bytes.length));
      const files = [];
      for (let i = 2; i < parts.length; i += 2) files.push({ name: text.decode(parts[i]), bytes: parts[i + 1] });
      return { stdout: parts[0], stderr: parts[1], status, files };
    } finally {
      module._free(bytesAt);
    }
  },
  merge(module, { files, out, lang }) {
    const placed = [];
    try {
      const table = new Uint32Array(files.length * 4);
      files.forEach((file, k) => {
        const name = utf8.encode(file.name);
        const nameAt = place(module, name);
        placed.push(nameAt);
        const bytesAt = place(module, file.bytes);
        placed.push(bytesAt);
        table.set([nameAt, name.length, bytesAt, file.bytes.length], k * 4);
      });
      const tableAt = place(module, new Uint8Array(table.buffer));
      placed.push(tableAt);
      const outName = utf8.encode(out);
      const outAt = place(module, outName);
      placed.push(outAt);
      const language = utf8.encode(lang);
      const languageAt = place(module, language);
      placed.push(languageAt);
      const { status, parts } = takeReply(
        module,
        module._d88_merge(tableAt, files.length, outAt, outName.length, languageAt, language.length),
      );
      return {
        status,
        report: text.decode(parts[0]),
        error: parts[1].length > 0 ? text.decode(parts[1]) : null,
        bytes: parts[3].length > 0 ? parts[2] : null,
      };
    } finally {
      for (const address of placed) module._free(address);
    }
  },
};

function buffersOf(result) {
  const buffers = [];
  const values = [result.json, result.text, result.stdout, result.stderr, result.bytes];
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
    postMessage({ id, error: `the module did not start: ${error}`, fatal: true });
    return;
  }
  try {
    const result = jobs[op](module, args);
    postMessage({ id, result }, buffersOf(result));
  } catch (error) {
    // Anything thrown from the module leaves it in an unknown state.
    const outOfMemory = error instanceof RangeError || /memory|OOM/i.test(String(error));
    postMessage({
      id,
      error: outOfMemory ? 'the page ran out of memory: the files are too large for it' : `the module stopped: ${error}`,
      fatal: true,
    });
  }
};
