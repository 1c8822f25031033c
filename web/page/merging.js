// The merge panel: a group per disk with two or more dumps loaded, and one of
// the other D88 files; each group's picks and order (the first dump is the
// base), d88merge's report or its error, and the merged file's card beside it.
import { download, element } from './dom.js';
import { mergeGroups, nextPicks, planDumps, planKey } from './merge_groups.js';
import { errorText, t, tn } from './words.js';

const OTHER = 'other';

// d88merge's report laid out from the module's view of it (web/merge_view.h):
// each summary count that is not 0 set apart with its settlement.
function reportText(lang, view, disk) {
  const pre = element('pre', { class: 'merge-report', tabindex: '0', 'aria-label': t(lang, "d88merge's report for {0}", disk) });
  for (const image of view.images) {
    for (const part of image.summary)
      pre.append(part.settlement && part.count !== 0 ? element('strong', { class: `count ${part.settlement}` }, [part.text]) : part.text);
    pre.append(...image.lines, image.verdict);
  }
  if (view.wrote) pre.append(view.wrote);
  return pre;
}

// `section` holds the panel, in the language `language()` gives; `entries()` gives the loaded files in load
// order ({name, report, merged}); `merge(files)` runs d88merge on them and
// returns its result (with the merge's view and the number the worker keeps
// it under) and the merged file's name; `words(number)` renders a kept
// merge again in the language now given, and `forget(number)` lets it go;
// `plan(files)` asks what d88merge would do with the dumps `files`
// (api.js's mergePlan), and `regrouped()` is told when its answer has drawn
// the groups again; `merged(file, slot, old)` shows a merged file in
// `slot`, in place of the group's last one, and announces it;
// `orphan(card)` takes the card of a group that is gone.
export function mergingPanel(section, { language, entries, merge, words, letGo, plan, regrouped, merged, orphan }) {
  const groups = new Map();  // key -> group state and its element
  // The plans answered, by the file set asked (planKey), the last few kept,
  // and the one answered last, which stands in while the next is asked.
  const plans = new Map();
  const asked = new Set();
  let latest = null;
  const kept = new Set();  // every merged file shown, with its kept merge

  // The group's report or error, as the merge's words `run` give them.
  function showWords(group, run) {
    group.result.replaceChildren();
    if (run.report) group.result.append(reportText(language(), run.view, group.key));
    if (run.error !== null) group.result.append(element('p', { class: 'error merge-error', role: 'alert' }, [run.error]));
  }
  const list = element('div', { class: 'merge-groups' });

  function drawDumps(group) {
    const byName = new Map(entries().map((entry) => [entry.name, entry]));
    // Drawn again only when it changed: a list drawn anew under the pointer
    // would lose the click the user is making.
    const drawn = JSON.stringify([language(), group.order, [...group.dropped], group.order.map((name) => byName.get(name)?.view?.summary)]);
    if (drawn === group.drawn) return;
    group.drawn = drawn;
    // The focus on a dump's control stays on it when the list is drawn again.
    const active = group.dumps.contains(document.activeElement) ? document.activeElement : null;
    const focused = active && {
      dump: active.closest('[data-dump]').dataset.dump,
      control: [...active.closest('[data-dump]').querySelectorAll('input, button')].indexOf(active),
    };
    group.dumps.replaceChildren(
      ...group.order.map((name, i) => {
        const box = element('input', { type: 'checkbox', checked: !group.dropped.has(name), 'data-pick': name });
        box.addEventListener('change', () => {
          if (box.checked) group.dropped.delete(name);
          else group.dropped.add(name);
          group.chosen = true;
        });
        const up = element('button', { type: 'button', class: 'move', 'aria-label': t(language(), 'Move {0} up', name), disabled: i === 0 }, ['↑']);
        const down = element(
          'button',
          { type: 'button', class: 'move', 'aria-label': t(language(), 'Move {0} down', name), disabled: i === group.order.length - 1 },
          ['↓'],
        );
        const moveTo = (j) => {
          [group.order[i], group.order[j]] = [group.order[j], group.order[i]];
          group.touched = true;
          drawDumps(group);
          // The focus stays with the moved file, on the button that moves it on.
          const [upAgain, downAgain] = group.dumps.children[j].querySelectorAll('.move');
          const next = j < i ? upAgain : downAgain;
          (next.disabled ? (next === upAgain ? downAgain : upAgain) : next).focus();
        };
        up.addEventListener('click', () => moveTo(i - 1));
        down.addEventListener('click', () => moveTo(i + 1));
        const what = byName.get(name)?.view?.summary;
        return element('li', { 'data-dump': name }, [
          element('label', {}, [box, ` ${name}`]),
          up,
          down,
          what ? element('span', { class: 'dump-what' }, [what]) : '',
        ]);
      }),
    );
    if (focused) {
      const item = [...group.dumps.children].find((li) => li.dataset.dump === focused.dump);
      item?.querySelectorAll('input, button')[focused.control]?.focus();
    }
  }

  // Merges the group's picks in its order. The Merge button keeps the focus
  // while it works (a disabled button would drop it to the page's top);
  // then the focus goes to the report, or stays on Merge when d88merge
  // refuses.
  async function runMerge(group) {
    const names = group.order.filter((name) => !group.dropped.has(name));
    if (group.running) return;
    const byName = new Map(entries().map((entry) => [entry.name, entry]));
    const chosen = names.filter((name) => byName.has(name)).map((name) => byName.get(name));
    group.result.replaceChildren();
    group.save.disabled = true;
    group.save.textContent = t(language(), 'Download the merged file');
    if (chosen.length === 0) {
      group.result.append(element('p', { class: 'error', role: 'alert' }, [t(language(), 'Pick at least one dump to merge.')]));
      return;
    }
    group.running = true;
    group.button.setAttribute('aria-disabled', 'true');
    group.result.append(element('p', { class: 'working' }, [t(language(), 'Merging…')]));
    try {
      const { run, name } = await merge(chosen);
      const old = group.last;
      group.last = null;
      showWords(group, run);
      if (run.bytes !== null) {
        group.last = { name, bytes: run.bytes, merged: true, kept: run.merge, view: run.view };
        kept.add(group.last);
      } else if (run.merge !== null) {
        letGo(run.merge);
      }
      group.save.disabled = group.last === null;
      group.save.textContent = group.last ? t(language(), 'Download {0}', name) : t(language(), 'Download the merged file');
      merged(group.last, group.slot, old);
      const report = group.result.querySelector('.merge-report');
      if (run.bytes !== null && report && group.button === document.activeElement) report.focus();
    } catch (error) {
      group.result.replaceChildren(element('p', { class: 'error', role: 'alert' }, [errorText(language(), error)]));
    } finally {
      group.running = false;
      group.button.removeAttribute('aria-disabled');
    }
  }

  function newGroup(key) {
    const group = { key, order: [], dropped: new Set(), touched: false, last: null };
    group.heading = element('h3', {});
    group.dumps = element('ol', { class: 'picks' });
    group.button = element('button', { type: 'button', 'data-action': 'merge' }, [t(language(), 'Merge')]);
    group.save = element('button', { type: 'button', 'data-action': 'download-merged', disabled: true }, [
      t(language(), 'Download the merged file'),
    ]);
    group.result = element('div', { class: 'merge-result' });
    group.slot = element('div', { class: 'merged-card' });
    group.button.addEventListener('click', () => runMerge(group));
    group.save.addEventListener('click', () => {
      if (group.last) download(group.last.name, group.last.bytes);
    });
    group.hint = key === OTHER ? element('p', { class: 'hint' }, [t(language(), 'Pick the dumps of one disk to merge.')]) : null;
    group.element = element('section', { class: 'merge-group', 'data-merge-group': key }, [
      group.heading,
      group.hint ?? '',
      group.dumps,
      element('p', { class: 'actions' }, [group.button]),
      group.result,
      element('p', { class: 'actions' }, [group.save]),
      group.slot,
    ]);
    return group;
  }

  // The names of the dumps in a group of one disk, which a merge can mend.
  function grouped() {
    const names = new Set();
    for (const [key, group] of groups) if (key !== OTHER) for (const name of group.order) names.add(name);
    return names;
  }

  // The plan of the dumps loaded now, asked once per file set; null while
  // it is on its way. The panel is drawn again when it comes.
  function currentPlan() {
    const dumps = planDumps(entries());
    const key = planKey(dumps);
    if (plans.has(key) || asked.has(key) || dumps.length === 0) return plans.get(key) ?? null;
    asked.add(key);
    section.setAttribute('aria-busy', 'true');
    plan(dumps.map(({ name, bytes }) => ({ name, bytes }))).then(
      (answer) => {
        answer.cards = Object.fromEntries(dumps.map((entry) => [entry.name, entry.cardId]));
        plans.set(key, answer);
        for (const old of plans.keys()) if (plans.size > 8) plans.delete(old);
        latest = answer;
      },
      () => plans.set(key, null),  // the worker stopped: the groups stay as they were
    ).finally(() => {
      asked.delete(key);
      if (asked.size === 0) section.removeAttribute('aria-busy');
      update();
      regrouped();
    });
    return null;
  }

  // Keeps each group's picks and the order the user gave it; a group that
  // is gone hands its merged card to the cards.
  function update() {
    const { disks, other } = mergeGroups(entries(), currentPlan() ?? latest);
    const wanted = disks.map(({ disk, dumps, picked }) => ({ key: disk, dumps, picked }));
    if (other.length > 0) wanted.push({ key: OTHER, dumps: other, picked: [] });
    for (const [key, group] of groups)
      if (!wanted.some((w) => w.key === key)) {
        for (const card of [...group.slot.children]) orphan(card);
        group.element.remove();
        groups.delete(key);
      }
    wanted.forEach(({ key, dumps, picked }, at) => {
      const group = groups.get(key) ?? newGroup(key);
      groups.set(key, group);
      Object.assign(group, nextPicks(group, { dumps, picked }));
      group.heading.textContent =
        key === OTHER
          ? t(language(), 'Other D88 files: {0}', dumps.length)
          : tn(language(), '{0}: {1} dump', '{0}: {1} dumps', dumps.length, key, dumps.length);
      drawDumps(group);
      // In the order of `wanted`; a group in its place is not moved, which
      // would take the focus from it.
      if (list.children[at] !== group.element) list.insertBefore(group.element, list.children[at] ?? null);
    });
    section.hidden = groups.size === 0;
  }

  const title = element('h2', {}, [t(language(), 'Merge dumps of one disk')]);
  const intro = element('p', {}, [t(language(), 'Each group merges in the order shown: the first dump is the base.')]);
  section.append(title, intro, list);

  // Every word of the panel in the language now given. A group's report and
  // each merged file's settled cells are the kept merge's, rendered again:
  // nothing is merged again, so the merged files stay as they are.
  async function relabel() {
    title.textContent = t(language(), 'Merge dumps of one disk');
    intro.textContent = t(language(), 'Each group merges in the order shown: the first dump is the base.');
    for (const group of groups.values()) {
      group.button.textContent = t(language(), 'Merge');
      if (group.hint) group.hint.textContent = t(language(), 'Pick the dumps of one disk to merge.');
      group.save.textContent = group.last ? t(language(), 'Download {0}', group.last.name) : t(language(), 'Download the merged file');
    }
    update();
    for (const file of [...kept]) {
      const again = await words(file.kept);
      if (!again || !kept.has(file)) continue;
      file.view = again.view;
      const group = [...groups.values()].find((g) => g.last === file);
      if (group) showWords(group, again);
    }
  }

  // Files shown under new names (`renamed`: old name -> new) keep their
  // place and their pick.
  function rename(renamed) {
    const to = (name) => renamed.get(name) ?? name;
    for (const group of groups.values()) {
      group.order = group.order.map(to);
      group.dropped = new Set([...group.dropped].map(to));
    }
  }
  // A merged file taken out of the page leaves its group's download too, so
  // that its bytes are held nowhere.
  function forget(file) {
    if (kept.delete(file)) letGo(file.kept);
    for (const group of groups.values())
      if (group.last === file) {
        group.last = null;
        group.save.disabled = true;
        group.save.textContent = t(language(), 'Download the merged file');
      }
  }

  return { update, forget, relabel, rename, grouped };
}
