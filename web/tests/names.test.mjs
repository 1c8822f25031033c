// The names loaded files show under, and which file repeats a loaded one.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { repeatOf, shownName } from '../page/names.js';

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
