// A loaded file's card: what the file is, in a line; per image its header,
// what d88cut recognises, its files and its sector map; the cut files as a
// zip with d88cut's warnings beside the button, and d88info's text report on
// demand. Every word about the file is the module's, from inspect's view.
import { zipSync } from 'fflate';
import { convertPart } from './convert_part.js';
import { download, element, stem } from './dom.js';
import { sectorMap } from './sector_map.js';
import { textPart } from './text_report.js';
import { t, tn } from './words.js';

const shiftJis = new TextDecoder('shift_jis');
let reasons = 0;  // ids for the reasons the buttons point to

function filesTable(image, lang) {
  const columns = [t(lang, 'file'), t(lang, 'track'), 'R', t(lang, 'length'), t(lang, 'state')];
  const head = element('tr', {}, columns.map((words) => element('th', { scope: 'col' }, [words])));
  const rows = image.files.map((file) =>
    element('tr', {}, [
      element('th', { scope: 'row' }, [file.name]),
      element('td', {}, [String(file.track)]),
      element('td', {}, [String(file.r)]),
      element('td', {}, [String(file.length)]),
      element('td', { class: `state tone-${file.tone}` }, [file.state]),
    ]),
  );
  return element('table', { class: 'files' }, [element('thead', {}, [head]), element('tbody', {}, rows)]);
}

function imageSection(image, open, lang) {
  const section = element('details', { class: 'image', open }, [
    // The verdict beside the header tells a closed image's state at a glance.
    element('summary', {}, [element('code', {}, [image.header]), element('span', { class: 'image-verdict' }, [image.verdict])]),
    element('p', { class: `recognition tone-${image.tone}` }, [image.recognition]),
    element('p', {}, [image.tracks]),
  ]);
  if (image.files.length > 0) section.append(filesTable(image, lang));
  return section;
}

// Draws the map of each image of `card` that shows, and drops each map that
// is folded away with its image or its card: a file of 64 images has 64
// maps of over a thousand cells each, and only those in sight are kept.
function showMaps(card, images, lang, merge) {
  const cardOpen = card.querySelector(':scope > details.card-body')?.open ?? true;
  for (const section of card.querySelectorAll('details.image')) {
    const map = section.querySelector(':scope > .map-block');
    const wanted = cardOpen && section.open;
    if (!wanted || map) {
      if (!wanted && map) map.remove();
      continue;
    }
    const image = images[Number(section.dataset.image)];
    const settled = merge?.images.find((merged) => merged.index === image.index);
    section.append(sectorMap(image, lang, settled ? { cells: settled.cells, key: merge.key } : null));
  }
}

function cutPart(file, view, run, lang) {
  const part = element('div', { class: 'cut' });
  const button = element('button', { type: 'button', 'data-action': 'download' }, [t(lang, 'Download {0}', `${stem(file.name)}.zip`)]);
  part.append(button);
  if (run.files.length === 0) {
    button.disabled = true;
    const reason = element('span', { class: 'reason', id: `reason-${++reasons}` }, [view.nothing_to_cut ?? '']);
    button.setAttribute('aria-describedby', reason.id);
    part.append(reason);
  } else {
    button.addEventListener('click', () => {
      const entries = Object.fromEntries(run.files.map((f) => [f.name, f.bytes]));
      download(`${stem(file.name)}.zip`, zipSync(entries), 'application/zip');
    });
    const count = run.files.length;
    part.append(element('span', { class: 'cut-count' }, [` ${tn(lang, '{0} file', '{0} files', count, count)}`]));
  }
  const warnings = shiftJis.decode(run.stderr);
  if (warnings)
    part.append(
      element('p', { class: 'warnings-note' }, [t(lang, "d88cut's own warnings, as it prints them:")]),
      element('pre', { class: 'warnings', role: 'note' }, [warnings]),
    );
  const said = shiftJis.decode(run.stdout);
  if (said)
    part.append(element('details', { class: 'cut-output' }, [element('summary', {}, [t(lang, "d88cut's output")]), element('pre', {}, [said])]));
  return part;
}

export function workingCard(file, lang) {
  return element('article', { class: 'card', 'data-file': file.name, 'aria-busy': 'true' }, [
    element('h2', {}, [file.name]),
    element('p', { class: 'working' }, [t(lang, 'Working…')]),
  ]);
}

export function failedCard(file, message) {
  return element('article', { class: 'card', 'data-file': file.name }, [
    element('h2', {}, [file.name]),
    element('p', { class: 'error', role: 'alert' }, [message]),
  ]);
}

// The card of `file` from inspect's {json, text, view} and cut's result;
// its frame puts the view's summary, what the file is, beside the heading.
// A merged file's card gets its merge's view (`merge`), whose settled
// sectors its maps mark.
export function fileCard(file, inspection, run, lang, merge = null) {
  const { view } = inspection;
  const card = element('article', { class: 'card', 'data-file': file.name }, [
    element('h2', {}, [file.name, element('span', { class: 'size' }, [` ${t(lang, '{0} bytes', file.bytes.length.toLocaleString('en'))}`])]),
  ]);
  view.images.forEach((image, i) => {
    const section = imageSection(image, view.images.length <= 4 || i === 0, lang);
    section.dataset.image = String(i);
    card.append(section);
  });
  // The card's frame and its images open and close its maps; toggle does
  // not bubble, so it is heard on its way down. The card is framed before
  // it shows, and then its maps are drawn.
  const sync = () => showMaps(card, view.images, lang, merge);
  card.addEventListener('toggle', sync, true);
  queueMicrotask(sync);
  if (view.trailing) card.append(element('p', {}, [view.trailing]));
  const format = JSON.parse(inspection.json).format ?? '';
  card.append(cutPart(file, view, run, lang), convertPart(file, format, lang), textPart(inspection.text, file.name, lang));
  return card;
}
