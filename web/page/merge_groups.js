// Which loaded files the merge panel offers together, and in what order.
// d88merge mends one disk from dumps of it, so the panel groups the dumps
// by the disk they hold; the one it holds most of is the best base.
import { sameContents } from './names.js';

// The disk the dump whose report `view` is would be merged as, as the module
// decides it by d88merge's own rule (merge/same_disk): an image that is not
// recognised is passed over. null for none.
export function diskOf(view) {
  return view.merge_disk ?? null;
}

// The files d88cut would cut whole from every image of `view`, as the module
// counts them.
export function completeFiles(view) {
  return view.images.reduce((count, image) => count + image.whole_files, 0);
}

// `entries`: the loaded files in load order as {name, bytes, fingerprint,
// view, merged}, with `fingerprint` names.js's hash of the bytes (or none),
// `view` inspect's view of the file's report (null while it is not known)
// and `merged` true for a merge's own result, which is no dump.
// Returns {disks: [{disk, dumps, picked}], other}: a group per disk of which
// two or more dumps are loaded, in the order their first dump was loaded;
// and the names of the other D88 files, of no one disk, in load order.
// A group's dumps that d88merge would take together are picked: those with
// as many images as most of them (ties: as the first loaded), each with
// bytes of its own. They come first, the most complete files first (ties in
// load order), then the others in the same order.
export function mergeGroups(entries) {
  const byDisk = new Map();
  const other = [];
  entries.forEach((entry, order) => {
    if (entry.merged || !entry.view || entry.view.images.length === 0) return;
    const disk = diskOf(entry.view);
    if (disk === null) {
      other.push(entry.name);
      return;
    }
    if (!byDisk.has(disk)) byDisk.set(disk, []);
    byDisk.get(disk).push({ entry, complete: completeFiles(entry.view), order });
  });
  const disks = [];
  for (const [disk, dumps] of byDisk) {
    if (dumps.length < 2) continue;
    const images = usualImageCount(dumps.map((dump) => dump.entry.view.images.length));
    const kept = [];
    for (const dump of dumps) {
      dump.picked =
        dump.entry.view.images.length === images && !kept.some((k) => sameContents(k.entry, dump.entry));
      if (dump.picked) kept.push(dump);
    }
    dumps.sort((a, b) => b.picked - a.picked || b.complete - a.complete || a.order - b.order);
    disks.push({
      disk,
      dumps: dumps.map((dump) => dump.entry.name),
      picked: dumps.filter((dump) => dump.picked).map((dump) => dump.entry.name),
    });
  }
  return { disks, other };
}

// The count most often seen in `counts`, ties going to the first seen.
function usualImageCount(counts) {
  let best = counts[0];
  let bestSeen = 0;
  for (const count of counts) {
    const seen = counts.filter((c) => c === count).length;
    if (seen > bestSeen) [best, bestSeen] = [count, seen];
  }
  return best;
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
