// The merge panel's grouping, default order and default picks, on the
// module's views of reports cut down to the fields the grouping reads.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keptOrder, mergeGroups, nextPicks } from '../page/merge_groups.js';

// A view of images, each given as [disk or null, files cut whole, files
// not]: the module counts a file complete with read errors among the latter.
// Its merge_disk is the module's: the first disk recognised, none when two
// images are different disks.
const report = (...images) => {
  const disks = [...new Set(images.map(([disk]) => disk).filter(Boolean))];
  return {
    merge_disk: disks.length === 1 ? disks[0] : null,
    images: images.map(([disk, whole]) => ({ disk, whole_files: whole })),
  };
};
let distinct = 0;
// An entry whose bytes are its own unless `bytes` are given.
const dump = (name, view, more = {}) => ({ name, view, bytes: Uint8Array.of(++distinct), ...more });

test('a folder of mixed dumps: a group per disk with two or more dumps, the most complete first', () => {
  const entries = [
    dump('a1.d88', report(['Disk A', 5, 2])),
    dump('notes.txt', report()),
    dump('b1.d88', report(['Disk B', 11, 1])),
    dump('a2.d88', report(['Disk A', 4, 3])),
    dump('a3.d88', report(['Disk A', 7, 0])),
    dump('game.d88', report([null, 0, 0])),
    dump('c1.d88', report(['Disk C', 1, 0])),
    dump('b2.d88', report(['Disk B', 12, 0])),
    dump('mixed.d88', report(['Disk A', 7, 0], [null, 0, 0])),
    dump('two.d88', report(['Disk A', 7, 0], ['Disk B', 12, 0])),
    dump('a1-merged.d88', report(['Disk A', 7, 0]), { merged: true }),
    dump('later.d88', null),
  ];
  // mixed.d88's image that is not recognised is passed over, as d88merge
  // passes it over: it is a dump of Disk A (of two images, so not picked).
  assert.deepEqual(mergeGroups(entries), {
    disks: [
      { disk: 'Disk A', dumps: ['a3.d88', 'a1.d88', 'a2.d88', 'mixed.d88'], picked: ['a3.d88', 'a1.d88', 'a2.d88'] },
      { disk: 'Disk B', dumps: ['b2.d88', 'b1.d88'], picked: ['b2.d88', 'b1.d88'] },
    ],
    other: ['game.d88', 'two.d88'],
  });
});

test('ties keep the load order; a dump of several images counts the files of all of them', () => {
  const entries = [
    dump('x.d88', report(['Disk B', 10, 2], ['Disk B', 12, 0])),
    dump('y.d88', report(['Disk B', 12, 0], ['Disk B', 10, 2])),
    dump('z.d88', report(['Disk B', 12, 0], ['Disk B', 12, 0])),
    dump('w.d88', report(['Disk B', 11, 1], ['Disk B', 11, 1])),
    dump('v.d88', report(['Disk B', 10, 0, 2], ['Disk B', 12, 0])),
  ];
  assert.deepEqual(mergeGroups(entries).disks[0].dumps, ['z.d88', 'x.d88', 'y.d88', 'w.d88', 'v.d88']);
});

test('the picks leave out what d88merge would refuse: other image counts and repeated bytes', () => {
  const same = Uint8Array.of(7, 7);
  const cases = [
    {
      what: 'a dump of two images beside dumps of one',
      entries: [dump('twice.d88', report(['Disk A', 7, 0], ['Disk A', 7, 0])), dump('a1.d88', report(['Disk A', 5, 2])), dump('a2.d88', report(['Disk A', 4, 3]))],
      dumps: ['a1.d88', 'a2.d88', 'twice.d88'],
      picked: ['a1.d88', 'a2.d88'],
    },
    {
      what: 'one dump each of one and of two images: the first loaded decides',
      entries: [dump('a1.d88', report(['Disk A', 5, 2])), dump('twice.d88', report(['Disk A', 7, 0], ['Disk A', 7, 0]))],
      dumps: ['a1.d88', 'twice.d88'],
      picked: ['a1.d88'],
    },
    {
      what: 'a copy of a dump under another name',
      entries: [dump('a1.d88', report(['Disk A', 5, 2]), { bytes: same }), dump('a2.d88', report(['Disk A', 4, 3])), dump('copy.d88', report(['Disk A', 5, 2]), { bytes: same })],
      dumps: ['a1.d88', 'a2.d88', 'copy.d88'],
      picked: ['a1.d88', 'a2.d88'],
    },
  ];
  for (const { what, entries, dumps, picked } of cases)
    assert.deepEqual(mergeGroups(entries).disks, [{ disk: 'Disk A', dumps, picked }], what);
});

test('a lone dump of a disk is in no group, and a file without images is no D88 file', () => {
  const entries = [dump('a1.d88', report(['Disk A', 5, 2])), dump('empty.d88', report())];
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

test("after a change the picks are the defaults until the user's choice, then a new dump's default, and all defaults once a dump is gone", () => {
  const cases = [
    // [what, previous {order, dropped, touched, chosen}, wanted {dumps, picked}, expected {order, dropped, chosen}]
    ['a new dump, the user\'s untick kept', [['a', 'b'], ['b'], false, true], [['a', 'b', 'c'], ['a', 'b']], [['a', 'b', 'c'], ['b', 'c'], true]],
    ['a new dump picked by default', [['a', 'b'], ['b'], false, true], [['a', 'c', 'b'], ['a', 'c', 'b']], [['a', 'c', 'b'], ['b'], true]],
    ['nothing chosen: the defaults as they change', [['a', 'b'], ['b'], false, false], [['c', 'b', 'a'], ['c', 'b']], [['c', 'b', 'a'], ['a'], false]],
    ['a dump gone: the defaults again', [['a', 'copy', 'b'], ['a'], false, true], [['a', 'b'], ['a', 'b']], [['a', 'b'], [], false]],
    ['a dump gone: the user\'s order stays', [['b', 'x', 'a'], [], true, false], [['a', 'b'], ['a']], [['b', 'a'], ['b'], false]],
    ['a new group', [[], [], false, false], [['a', 'b'], ['a']], [['a', 'b'], ['b'], false]],
  ];
  for (const [what, [order, dropped, touched, chosen], [dumps, picked], [expectedOrder, expectedDropped, expectedChosen]] of cases) {
    const next = nextPicks({ order, dropped: new Set(dropped), touched, chosen }, { dumps, picked });
    assert.deepEqual({ order: next.order, dropped: [...next.dropped], chosen: next.chosen },
      { order: expectedOrder, dropped: expectedDropped, chosen: expectedChosen }, what);
  }
});
