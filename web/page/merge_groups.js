// Which loaded files the merge panel offers together, and in what order, as
// the module's plan of what d88merge would do with them (web/page_api.h's
// mergePlanJson) says: the disk each dump is of, the dumps it takes together
// and the default order. Nothing of it is decided here.

// The loaded files a plan is asked for: each entry ({name, bytes, merged,
// cardId}, in load order) that is no merge's own result.
export function planDumps(entries) {
  return entries.filter((entry) => !entry.merged);
}

// The file set a plan answers for: the same entries under the same names.
export function planKey(dumps) {
  return JSON.stringify(dumps.map((entry) => [entry.cardId, entry.name]));
}

// The groups the panel shows: `plan`'s ({groups: [{disk, dumps, picked}],
// other, cards: each dump's cardId by its name}), asked for these entries
// or, while their own is on its way, for an earlier set of them (null for
// none yet). Returns {disks: [{disk, dumps, picked}], other}. A dump no
// longer loaded under its name is left out, and a group left with one dump
// goes: a removed file is never offered.
export function mergeGroups(entries, plan) {
  if (!plan) return { disks: [], other: [] };
  const loaded = new Set(planDumps(entries).filter((entry) => plan.cards[entry.name] === entry.cardId).map((entry) => entry.name));
  const present = (names) => names.filter((name) => loaded.has(name));
  const disks = plan.groups
    .map(({ disk, dumps, picked }) => ({ disk, dumps: present(dumps), picked: present(picked) }))
    .filter(({ dumps }) => dumps.length >= 2);
  return { disks, other: present(plan.other) };
}

// The order of a group once the user has moved its dumps: theirs for the
// dumps still in it, then the group's new dumps in its default order.
export function keptOrder(previous, defaults) {
  const kept = previous.filter((name) => defaults.includes(name));
  return [...kept, ...defaults.filter((name) => !kept.includes(name))];
}

// A group's order and the dumps left out of its merge after the loaded
// files changed. `previous`: {order, dropped (a Set), touched (the user
// moved a dump), chosen (the user ticked or unticked one)}; `wanted`:
// mergeGroups' {dumps, picked} now. The user's order stays for the dumps
// still there. The picks are the defaults until the user chooses: then a new
// dump takes its default and the others keep the user's; and once a dump is
// gone they are all the defaults again, so that the best of the dumps left
// is picked. Returns {order, dropped, chosen}.
export function nextPicks(previous, { dumps, picked }) {
  const gone = previous.order.some((name) => !dumps.includes(name));
  const chosen = !gone && Boolean(previous.chosen);
  const order = previous.touched ? keptOrder(previous.order, dumps) : dumps;
  const keeps = (name) => chosen && previous.order.includes(name);
  const dropped = new Set(order.filter((name) => (keeps(name) ? previous.dropped.has(name) : !picked.includes(name))));
  return { order, dropped, chosen };
}
