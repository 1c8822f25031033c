// How a loaded file is named in the page. Two files may share a name (dumps
// of one disk from two archives often do), and the shown name must tell them
// apart in the card, the merge report and every download.

// The name `name` shows under when the names in `taken` are in use: the name
// itself when free, else the folder path it was dropped with, else
// "NAME (2)", "NAME (3)", ...
export function shownName(name, path, taken) {
  if (!taken.has(name)) return name;
  if (path && path !== name && !taken.has(path)) return path;
  for (let k = 2; ; ++k) {
    const candidate = `${name} (${k})`;
    if (!taken.has(candidate)) return candidate;
  }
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

// Whether two files ({bytes, fingerprint}) hold the same bytes; a missing
// fingerprint is taken here.
export function sameContents(a, b) {
  const print = (file) => file.fingerprint ?? fingerprint(file.bytes);
  return a.bytes.length === b.bytes.length && print(a) === print(b) && sameBytes(a.bytes, b.bytes);
}

// The loaded file that `file` ({name, bytes, fingerprint}) repeats: the same
// name as it was chosen and the same bytes. Such a file is not loaded twice.
export function repeatOf(file, loaded) {
  return loaded.find((other) => other.baseName === file.name && sameContents(other, file));
}
