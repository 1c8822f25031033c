// The names loaded files show under, and which file repeats a loaded one.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fingerprint, repeatOf, sameContents, shownName } from '../page/names.js';

test('a name already taken shows with its folder path, else with a number', () => {
  const cases = [
    ['a1.d88', '', [], 'a1.d88'],
    ['a1.d88', 'dumps/a1.d88', [], 'a1.d88'],
    ['a1.d88', '', ['a1.d88'], 'a1.d88 (2)'],
    ['a1.d88', 'a1.d88', ['a1.d88'], 'a1.d88 (2)'],
    ['a1.d88', 'other/a1.d88', ['a1.d88'], 'other/a1.d88'],
    ['a1.d88', 'other/a1.d88', ['a1.d88', 'other/a1.d88'], 'a1.d88 (2)'],
    ['a1.d88', '', ['a1.d88', 'a1.d88 (2)', 'a1.d88 (3)'], 'a1.d88 (4)'],
    ['a1.d88', '', ['a1.d88', 'a1.d88 (3)'], 'a1.d88 (2)'],
  ];
  for (const [name, path, taken, expected] of cases)
    assert.equal(shownName(name, path, new Set(taken)), expected, `${name} from "${path}" beside ${taken}`);
});

test('a file repeats a loaded one only with the same name and the same bytes', () => {
  const loaded = [
    { baseName: 'a1.d88', name: 'a1.d88', bytes: Uint8Array.of(1, 2, 3) },
    { baseName: 'a1.d88', name: 'a1.d88 (2)', bytes: Uint8Array.of(1, 2, 4) },
  ];
  const cases = [
    [{ name: 'a1.d88', bytes: Uint8Array.of(1, 2, 3) }, 'a1.d88'],
    [{ name: 'a1.d88', bytes: Uint8Array.of(1, 2, 4) }, 'a1.d88 (2)'],
    [{ name: 'a1.d88', bytes: Uint8Array.of(1, 2) }, undefined],
    [{ name: 'a1.d88', bytes: Uint8Array.of(1, 2, 3, 0) }, undefined],
    [{ name: 'copy.d88', bytes: Uint8Array.of(1, 2, 3) }, undefined],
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
