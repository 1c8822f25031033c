// How a loaded file is named in the page. Two files may share a name (dumps
// of one disk from two archives often do), and the shown name must tell them
// apart in the card, the merge report and every download.

// The names the files `files` ({name as chosen, path: the folder path it
// came with, or ''}, in load order) show under: its own name while no other
// file has it; where several have it, each its folder path ("2023/a1.d88",
// "2024/a1.d88"), and one that came without a path its name, then
// "NAME (2)", "NAME (3)", ... An earlier file keeps its name but for taking
// its path once a file of its name comes.
export function shownNames(files) {
  const count = new Map();
  for (const { name } of files) count.set(name, (count.get(name) ?? 0) + 1);
  const taken = new Set();
  return files.map(({ name, path }) => {
    let shown = count.get(name) > 1 && path && path !== name ? path : name;
    for (let k = 2; taken.has(shown); ++k) shown = `${name} (${k})`;
    taken.add(shown);
    return shown;
  });
}

export function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// A 32-bit FNV-1a hash of `bytes`, taken once per file: two files whose
// hashes differ need no comparison byte by byte, which a folder of dumps of
// a megabyte each would otherwise repeat at every file it loads.
export function fingerprint(bytes) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 0x01000193);
  return hash >>> 0;
}

// Whether two files ({bytes, fingerprint}) hold the same bytes. A file's
// fingerprint is taken, and kept on it, only when another of its size comes:
// a file of 60 MB alone is never hashed.
export function sameContents(a, b) {
  const print = (file) => (file.fingerprint ??= fingerprint(file.bytes));
  return a.bytes.length === b.bytes.length && print(a) === print(b) && sameBytes(a.bytes, b.bytes);
}

// The loaded file whose bytes `file` ({bytes, fingerprint}) holds, under
// any name: such a file is not loaded twice.
export function repeatOf(file, loaded) {
  return loaded.find((other) => sameContents(other, file));
}

const stemOf = (name) => (name.lastIndexOf('.') > 0 ? name.slice(0, name.lastIndexOf('.')) : name);

// Which of `files` ({name, path, bytes, fingerprint}, in load order) are
// loaded beside `loaded` (the entries there, {name, baseName, path, bytes,
// fingerprint}): each content once. A file that holds the bytes of a loaded
// one is left out; of two new files alike, the one whose name the other's
// begins with is kept ("b_dump1.d88", not "b_dump1 - コピー.d88"), else the
// first. Returns {kept, repeats}: the files kept, in load order, and for
// each left out {file, of, again}, `of` the file or entry kept, `again` true
// when it is that file once more (its name, and no other folder).
export function keptFiles(files, loaded) {
  const kept = [];
  const repeats = [];
  const again = (file, of) => (of.baseName ?? of.name) === file.name && !(file.path && of.path && file.path !== of.path);
  for (const file of files) {
    const entry = repeatOf(file, loaded);
    const earlier = entry ? null : repeatOf(file, kept);
    if (earlier && stemOf(earlier.name) !== stemOf(file.name) && stemOf(earlier.name).startsWith(stemOf(file.name))) {
      kept[kept.indexOf(earlier)] = file;
      for (const repeat of repeats) if (repeat.of === earlier) Object.assign(repeat, { of: file, again: again(repeat.file, file) });
      repeats.push({ file: earlier, of: file, again: again(earlier, file) });
    } else if (entry || earlier) repeats.push({ file, of: entry ?? earlier, again: again(file, entry ?? earlier) });
    else kept.push(file);
  }
  kept.sort((a, b) => files.indexOf(a) - files.indexOf(b));
  return { kept, repeats };
}
