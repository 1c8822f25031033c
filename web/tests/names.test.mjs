// The names loaded files show under, and which file repeats a loaded one.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fingerprint, keptFiles, repeatOf, sameContents, shownNames } from '../page/names.js';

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

test('each content is loaded once: a copy is left out, the original kept, and the note knows a file given again', () => {
  const bytes = (n) => Uint8Array.of(n, n, n);
  const file = (name, n, path = '') => ({ name, path, bytes: bytes(n) });
  const loaded = [{ name: 'a1.d88', baseName: 'a1.d88', path: '', bytes: bytes(1) }];
  const cases = [
    ['the same file again', [file('a1.d88', 1)], [], [['a1.d88', 'a1.d88', true]]],
    ['a loaded file under another name', [file('copy.d88', 1)], [], [['copy.d88', 'a1.d88', false]]],
    ['a copy chosen before its original', [file('b_dump1 - コピー.d88', 2), file('b_dump1.d88', 2)], ['b_dump1.d88'], [['b_dump1 - コピー.d88', 'b_dump1.d88', false]]],
    ['an original before its copy', [file('b (1).d88', 9), file('b.d88', 3), file('b - Copy.d88', 3)], ['b (1).d88', 'b.d88'], [['b - Copy.d88', 'b.d88', false]]],
    ['two copies and their original', [file('c copy.d88', 4), file('c copy 2.d88', 4), file('c.d88', 4)], ['c.d88'], [['c copy 2.d88', 'c.d88', false], ['c copy.d88', 'c.d88', false]]],
    ['one name in two folders', [file('a2.d88', 5, '2023/a2.d88'), file('a2.d88', 5, '2024/a2.d88')], ['a2.d88'], [['a2.d88', 'a2.d88', false]]],
    ['the new files unlike', [file('x.d88', 6), file('y.d88', 7)], ['x.d88', 'y.d88'], []],
  ];
  for (const [what, files, kept, repeats] of cases) {
    const result = keptFiles(files, loaded);
    assert.deepEqual(result.kept.map((f) => f.name), kept, what);
    assert.deepEqual(result.repeats.map((r) => [r.file.name, r.of.name, r.again]), repeats, what);
  }
});
