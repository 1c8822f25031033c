// The merge panel's grouping and default order, on reports as d88info
// --json gives them, cut down to the fields the grouping reads.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keptOrder, mergeGroups } from '../page/merge_groups.js';

// A report of images, each given as [disk or null, complete files, other files].
const report = (...images) => ({
  images: images.map(([disk, complete, broken]) => ({
    recognised: disk,
    files: [
      ...Array.from({ length: complete }, () => ({ state: 'complete' })),
      ...Array.from({ length: broken }, () => ({ state: 'damaged' })),
    ],
  })),
});

test('a folder of mixed dumps: a group per disk with two or more dumps, the most complete first', () => {
  const entries = [
    { name: 'a1.d88', report: report(['Disk A', 5, 2]) },
    { name: 'notes.txt', report: report() },
    { name: 'b1.d88', report: report(['Disk B', 11, 1]) },
    { name: 'a2.d88', report: report(['Disk A', 4, 3]) },
    { name: 'a3.d88', report: report(['Disk A', 7, 0]) },
    { name: 'game.d88', report: report([null, 0, 0]) },
    { name: 'c1.d88', report: report(['Disk C', 1, 0]) },
    { name: 'b2.d88', report: report(['Disk B', 12, 0]) },
    { name: 'mixed.d88', report: report(['Disk A', 7, 0], [null, 0, 0]) },
    { name: 'two.d88', report: report(['Disk A', 7, 0], ['Disk B', 12, 0]) },
    { name: 'a1-merged.d88', report: report(['Disk A', 7, 0]), merged: true },
    { name: 'later.d88', report: null },
  ];
  assert.deepEqual(mergeGroups(entries), {
    disks: [
      { disk: 'Disk A', dumps: ['a3.d88', 'a1.d88', 'a2.d88'] },
      { disk: 'Disk B', dumps: ['b2.d88', 'b1.d88'] },
    ],
    other: ['game.d88', 'mixed.d88', 'two.d88'],
  });
});

test('ties keep the load order, and a dump of several images counts the files of all of them', () => {
  const entries = [
    { name: 'x.d88', report: report(['Disk B', 10, 2], ['Disk B', 12, 0]) },
    { name: 'y.d88', report: report(['Disk B', 12, 0], ['Disk B', 10, 2]) },
    { name: 'z.d88', report: report(['Disk B', 12, 0], ['Disk B', 12, 0]) },
    { name: 'w.d88', report: report(['Disk B', 11, 1], ['Disk B', 11, 1]) },
  ];
  assert.deepEqual(mergeGroups(entries).disks, [{ disk: 'Disk B', dumps: ['z.d88', 'x.d88', 'y.d88', 'w.d88'] }]);
});

test('a lone dump of a disk is in no group, and a file without images is no D88 file', () => {
  const entries = [
    { name: 'a1.d88', report: report(['Disk A', 5, 2]) },
    { name: 'empty.d88', report: report() },
  ];
  assert.deepEqual(mergeGroups(entries), { disks: [], other: [] });
});

test("the user's order stays, the group's new dumps follow in the default order", () => {
  const cases = [
    [['b', 'a'], ['a', 'b'], ['b', 'a']],
    [['b', 'a'], ['c', 'a', 'b'], ['b', 'a', 'c']],
    [['c', 'b', 'a'], ['a', 'b'], ['b', 'a']],
    [[], ['a', 'b'], ['a', 'b']],
  ];
  for (const [previous, defaults, expected] of cases)
    assert.deepEqual(keptOrder(previous, defaults), expected, `${previous} then ${defaults}`);
});
