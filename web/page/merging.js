// Merging the loaded dumps: which of them and in what order (the first is
// the base), d88merge's report or its error, and the merged file.
import { download, element } from './dom.js';
import { keptPicks, pickedFiles, swappedPicks } from './merge_picks.js';

// The report with the five counts of each summary line set apart.
function reportText(report) {
  const pre = element('pre', { class: 'merge-report' });
  const parts = report.split(/(\d+ (?:clean|recovered|voted|contested|unresolved))/);
  parts.forEach((part, i) => pre.append(i % 2 ? element('strong', { class: `count ${part.split(' ')[1]}` }, [part]) : part));
  return pre;
}

// `section` holds the controls; `files()` gives the loaded files in load
// order; `merge(files)` runs d88merge on the picked ones and returns its
// result with the merged file's name; `merged(file)` shows a merged file.
export function mergingPanel(section, files, merge, merged) {
  let picks = [];  // {file, picked} in merge order
  const list = element('ol', { class: 'picks' });
  const button = element('button', { type: 'button', 'data-action': 'merge' }, ['Merge']);
  const save = element('button', { type: 'button', 'data-action': 'download-merged', disabled: true }, [
    'Download the merged file',
  ]);
  const result = element('div', { class: 'merge-result', 'aria-live': 'polite' });
  let lastMerged = null;

  function draw() {
    list.replaceChildren(
      ...picks.map((pick, i) => {
        const box = element('input', { type: 'checkbox', checked: pick.picked, 'data-pick': pick.file.name });
        box.addEventListener('change', () => {
          pick.picked = box.checked;
        });
        const up = element('button', { type: 'button', class: 'move', 'aria-label': `Move ${pick.file.name} up`, disabled: i === 0 }, ['↑']);
        const down = element('button', { type: 'button', class: 'move', 'aria-label': `Move ${pick.file.name} down`, disabled: i === picks.length - 1 }, ['↓']);
        const moveTo = (j) => {
          picks = swappedPicks(picks, i, j);
          draw();
          // The focus stays with the moved file, on the button that moves it on.
          const [upAgain, downAgain] = list.querySelectorAll('li')[j].querySelectorAll('.move');
          const next = j < i ? upAgain : downAgain;
          (next.disabled ? (next === upAgain ? downAgain : upAgain) : next).focus();
        };
        up.addEventListener('click', () => moveTo(i - 1));
        down.addEventListener('click', () => moveTo(i + 1));
        return element('li', {}, [element('label', {}, [box, ` ${pick.file.name}`]), up, down]);
      }),
    );
  }

  function update() {
    const loaded = files();
    picks = keptPicks(picks, loaded);
    section.hidden = loaded.length < 2;
    draw();
  }

  button.addEventListener('click', async () => {
    const chosen = pickedFiles(picks);
    result.replaceChildren();
    save.disabled = true;
    lastMerged = null;
    if (chosen.length === 0) {
      result.append(element('p', { class: 'error', role: 'alert' }, ['Pick at least one dump to merge.']));
      return;
    }
    button.disabled = true;
    result.append(element('p', { class: 'working' }, ['Merging…']));
    try {
      const { run, name } = await merge(chosen);
      result.replaceChildren();
      if (run.report) result.append(reportText(run.report));
      if (run.error !== null) result.append(element('p', { class: 'error merge-error', role: 'alert' }, [run.error]));
      if (run.bytes !== null) {
        lastMerged = { name, bytes: run.bytes, merged: true };
        save.disabled = false;
        save.textContent = `Download ${name}`;
        merged(lastMerged);
      }
    } catch (error) {
      result.replaceChildren(element('p', { class: 'error', role: 'alert' }, [error.message]));
    } finally {
      button.disabled = false;
    }
  });
  save.addEventListener('click', () => {
    if (lastMerged) download(lastMerged.name, lastMerged.bytes);
  });

  section.append(
    element('h2', {}, ['Merge dumps of one disk']),
    element('p', {}, ['Pick the dumps and put them in order: the first is the base.']),
    list,
    element('p', { class: 'actions' }, [button, ' ', save]),
    result,
  );
  return { update };
}
