// The merge panel's groups as the module's plan gives them (what d88merge
// decides of the dumps is tested with the plan, in merge_plan_test.cpp),
// its default order and default picks kept across the user's changes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keptOrder, mergeGroups, nextPicks, planDumps, planKey } from '../page/merge_groups.js';

let cards = 0;
const entry = (name, more = {}) => ({ name, cardId: `card-${++cards}`, bytes: Uint8Array.of(cards), merged: null, ...more });
// The module's answer for `entries`, as the panel keeps it.
const planFor = (entries, groups, other) => ({
  groups,
  other,
  cards: Object.fromEntries(entries.map((e) => [e.name, e.cardId])),
});

test("the groups are the plan's; a merge's own result is asked of no plan, and a set renamed is another set", () => {
  const a1 = entry('a1.d88');
  const a2 = entry('a2.d88');
  const lost = entry('lost.d88');
  const game = entry('game.d88');
  const merged = entry('a1-merged.d88', { merged: {} });
  const entries = [a1, a2, lost, game, merged];
  assert.deepEqual(planDumps(entries), [a1, a2, lost, game], 'no merged file among the dumps');
  const plan = planFor(planDumps(entries), [{ disk: 'Disk A', dumps: ['a2.d88', 'a1.d88', 'lost.d88'], picked: ['a2.d88', 'a1.d88'], refusal: null }], ['game.d88']);
  assert.deepEqual(mergeGroups(entries, plan), {
    disks: [{ disk: 'Disk A', dumps: ['a2.d88', 'a1.d88', 'lost.d88'], picked: ['a2.d88', 'a1.d88'] }],
    other: ['game.d88'],
  });
  assert.deepEqual(mergeGroups(entries, null), { disks: [], other: [] }, 'no plan yet: no groups');
  const key = planKey(planDumps(entries));
  assert.equal(planKey(planDumps([...entries, entry('b1.d88')])) === key, false, 'a file more');
  assert.equal(planKey(planDumps([{ ...a1, name: 'dumps/a1.d88' }, a2, lost, game])) === key, false, 'a file renamed');
  assert.equal(planKey(planDumps([a1, a2, lost, game])), key, 'the same files');
});

test("while a set's plan is on its way, the last plan stands in for the files still loaded under its names", () => {
  const [a1, a2, a3, other] = ['a1.d88', 'a2.d88', 'a3.d88', 'x.d88'].map((name) => entry(name));
  const plan = planFor([a1, a2, a3, other], [
    { disk: 'Disk A', dumps: ['a3.d88', 'a1.d88', 'a2.d88'], picked: ['a3.d88', 'a1.d88'], refusal: null },
    { disk: 'Disk B', dumps: ['b1.d88', 'b2.d88'], picked: ['b1.d88', 'b2.d88'], refusal: null },
  ], ['x.d88']);
  const cases = [
    ['a dump removed', [a1, a2, other], [{ disk: 'Disk A', dumps: ['a1.d88', 'a2.d88'], picked: ['a1.d88'] }], ['x.d88']],
    ['a group left with one dump goes', [a3, other], [], ['x.d88']],
    ['a file loaded again under a removed one\'s name is not offered as it', [a1, entry('a3.d88'), a2], [{ disk: 'Disk A', dumps: ['a1.d88', 'a2.d88'], picked: ['a1.d88'] }], []],
  ];
  for (const [what, entries, disks, others] of cases) assert.deepEqual(mergeGroups(entries, plan), { disks, other: others }, what);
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
