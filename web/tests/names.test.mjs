// The names loaded files show under, and which file repeats a loaded one.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fingerprint, repeatOf, sameContents, shownNames } from '../page/names.js';

test('files named alike show their folder paths, each of them, else a number', () => {
  const cases = [
    ['alone', [['a1.d88', '']], ['a1.d88']],
    ['alone, from a folder', [['a1.d88', 'dumps/a1.d88']], ['a1.d88']],
    ['twice from the chooser', [['a1.d88', ''], ['a1.d88', '']], ['a1.d88', 'a1.d88 (2)']],
    ['a path that is the name', [['a1.d88', ''], ['a1.d88', 'a1.d88']], ['a1.d88', 'a1.d88 (2)']],
    ['from two folders: both show theirs', [['a1.d88', '2023/a1.d88'], ['a1.d88', '2024/a1.d88']], ['2023/a1.d88', '2024/a1.d88']],
    ['a folder and the chooser', [['a1.d88', ''], ['a1.d88', 'other/a1.d88']], ['a1.d88', 'other/a1.d88']],
    ['one path twice', [['a1.d88', 'other/a1.d88'], ['a1.d88', 'other/a1.d88']], ['other/a1.d88', 'a1.d88 (2)']],
    ['numbers in turn', [['a1.d88', ''], ['a1.d88', ''], ['a1.d88', ''], ['b.d88', '']], ['a1.d88', 'a1.d88 (2)', 'a1.d88 (3)', 'b.d88']],
    ['a number that is taken', [['a1.d88 (2)', ''], ['a1.d88', ''], ['a1.d88', '']], ['a1.d88 (2)', 'a1.d88', 'a1.d88 (3)']],
  ];
  for (const [what, files, expected] of cases)
    assert.deepEqual(shownNames(files.map(([name, path]) => ({ name, path }))), expected, what);
});

test('a file repeats a loaded one when it holds the same bytes, whatever its name', () => {
  const loaded = [
    { name: 'a1.d88', bytes: Uint8Array.of(1, 2, 3) },
    { name: 'a1.d88 (2)', bytes: Uint8Array.of(1, 2, 4) },
  ];
  const cases = [
    [{ name: 'a1.d88', bytes: Uint8Array.of(1, 2, 3) }, 'a1.d88'],
    [{ name: 'a1.d88', bytes: Uint8Array.of(1, 2, 4) }, 'a1.d88 (2)'],
    [{ name: 'a1.d88', bytes: Uint8Array.of(1, 2) }, undefined],
    [{ name: 'a1.d88', bytes: Uint8Array.of(1, 2, 3, 0) }, undefined],
    [{ name: 'b_dump1 - コピー.d88', bytes: Uint8Array.of(1, 2, 3) }, 'a1.d88'],
  ];
  for (const [file, expected] of cases)
    assert.equal(repeatOf(file, loaded)?.name, expected, `${file.name} of ${file.bytes.length} bytes`);
});

test('files are the same when their bytes are, whatever their fingerprints say first', () => {
  const bytes = Uint8Array.from({ length: 4096 }, (_, i) => (i * 7) & 0xff);
  const changed = bytes.slice();
  changed[4000] ^= 1;
  assert.notEqual(fingerprint(bytes), fingerprint(changed), 'one byte changes the fingerprint');
  const cases = [
    ['the same bytes', { bytes }, { bytes: bytes.slice() }, true],
    ['the same bytes, fingerprints taken', { bytes, fingerprint: fingerprint(bytes) }, { bytes: bytes.slice(), fingerprint: fingerprint(bytes) }, true],
    ['a byte apart', { bytes }, { bytes: changed }, false],
    ['one byte more', { bytes }, { bytes: Uint8Array.of(...bytes, 0) }, false],
    ['a fingerprint that collides', { bytes, fingerprint: 1 }, { bytes: changed, fingerprint: 1 }, false],
  ];
  for (const [what, a, b, same] of cases) assert.equal(sameContents(a, b), same, what);
});
