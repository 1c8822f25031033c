// The merge picks kept in the user's order as files come and go.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keptPicks, pickedFiles, swappedPicks } from '../page/merge_picks.js';

const a = { name: 'a.d88' };
const b = { name: 'b.d88' };
const c = { name: 'c.d88' };
const merged = { name: 'a-merged.d88', merged: true };
const names = (picks) => picks.map((p) => `${p.picked ? '+' : '-'}${p.file.name}`);

test('picks follow the loaded files, keeping the order and choices the user made', () => {
  const cases = [
    { what: 'new files join picked, in load order', picks: [], loaded: [a, b], want: ['+a.d88', '+b.d88'] },
    { what: "a merge's result joins unpicked", picks: [{ file: a, picked: true }], loaded: [a, merged], want: ['+a.d88', '-a-merged.d88'] },
    {
      what: 'a reordered, unpicked file keeps its place and choice',
      picks: [{ file: b, picked: false }, { file: a, picked: true }],
      loaded: [a, b, c],
      want: ['-b.d88', '+a.d88', '+c.d88'],
    },
    {
      what: 'a file no longer loaded leaves',
      picks: [{ file: c, picked: true }, { file: a, picked: true }, { file: b, picked: false }],
      loaded: [a, b],
      want: ['+a.d88', '-b.d88'],
    },
    { what: 'nothing loaded, nothing picked', picks: [{ file: a, picked: true }], loaded: [], want: [] },
  ];
  for (const { what, picks, loaded, want } of cases) assert.deepEqual(names(keptPicks(picks, loaded)), want, what);
});

test('a file loaded again as a new object is a new pick, the old one leaves', () => {
  const again = { name: 'a.d88' };
  assert.deepEqual(
    keptPicks([{ file: a, picked: false }], [again]).map((p) => [p.file === again, p.picked]),
    [[true, true]],
  );
});

test('a swap moves one pick past its neighbour and changes nothing else', () => {
  const picks = [a, b, c].map((file) => ({ file, picked: file !== b }));
  assert.deepEqual(names(swappedPicks(picks, 2, 1)), ['+a.d88', '+c.d88', '-b.d88']);
  assert.deepEqual(names(picks), ['+a.d88', '-b.d88', '+c.d88'], 'the picks given stay as they are');
  for (const [from, to] of [[0, -1], [2, 3], [1, 1]]) assert.equal(swappedPicks(picks, from, to), picks, `${from} to ${to}`);
});

test('the picked files in merge order make the merge', () => {
  const picks = [{ file: c, picked: true }, { file: a, picked: false }, { file: b, picked: true }];
  assert.deepEqual(pickedFiles(picks), [c, b]);
  assert.deepEqual(pickedFiles([]), []);
});
