// The page: files in, a card per file, an overview and the merge groups; all
// through window.d88cut.
import { d88cut, forgetMerge, inspectMerged, keptMerge, mergedName, mergePlan, mergeWords } from './api.js';
import { failedCard, fileCard, workingCard } from './card.js';
import { framed, isOpen, setOpen } from './card_frame.js';
import { mergingPanel } from './merging.js';
import { keptFiles, shownNames } from './names.js';
import { overviewPanel } from './overview.js';
import { settleBoxes } from './sector_map.js';
import { LANGUAGES, errorText, pageLanguage, t, tn, translatePage } from './words.js';
/* global D88CUT_VERSION */

window.d88cut = d88cut;

// The language chosen with the header's switch is kept for the next visit;
// a page opened from disk may have no storage, and then it is not kept.
const CHOSEN_LANGUAGE = 'd88cut-language';
function chosenLanguage() {
  try {
    return localStorage.getItem(CHOSEN_LANGUAGE);
  } catch {
    return null;
  }
}
function keepLanguage(chosen) {
  try {
    localStorage.setItem(CHOSEN_LANGUAGE, chosen);
  } catch {
    // not kept: the page still speaks it until it is closed
  }
}
let lang = pageLanguage(chosenLanguage(), navigator.languages);

const MAX_FILE_SIZE = 1024 ** 3;
// More files than this and their cards start closed to one line each.
const OPEN_CARDS = 3;
const input = document.getElementById('files');
const folderInput = document.getElementById('folder');
const status = document.getElementById('status');
const notes = document.getElementById('refused');
const dismiss = document.getElementById('dismiss-notes');
const cards = document.getElementById('cards');
const removeAll = document.getElementById('remove-all');
const switcher = document.getElementById('language');
const versionLine = document.getElementById('version-line');
// The loaded files in load order: {name (shown, unique), baseName (as
// chosen), path (the folder path it came with), bytes, fingerprint, merged
// (the merge's result it is, or null), run (d88cut's, kept across
// languages), view (inspect's view of its report), cardId, card, slot (where
// its card goes), open, line (its card's line)}.
let loaded = [];
let working = 0;
let nextCard = 1;

function say(text) {
  status.textContent = text;
}

function sayLoaded() {
  if (working === 0) say(tn(lang, '{0} file loaded.', '{0} files loaded.', loaded.length, loaded.length));
}

// The notes on files not loaded, in one line that the user may dismiss.
function note(texts) {
  notes.textContent = texts.reduce((line, text) => (line ? t(lang, '{0} · {1}', line, text) : text), '');
  notes.title = notes.textContent;
  dismiss.hidden = texts.length === 0;
}
dismiss.addEventListener('click', () => {
  note([]);
  input.focus();
});

// The load bar sticks to the top once files are loaded: a card jumped to
// lands below it (the page's scroll padding is the bar's height).
const bar = document.getElementById('load');
new ResizeObserver(() => {
  const sticky = getComputedStyle(bar).position === 'sticky';
  document.documentElement.style.setProperty('--bar', `${sticky ? bar.offsetHeight : 0}px`);
}).observe(bar);

const overview = overviewPanel(document.getElementById('overview'), {
  language: () => lang,
  entries: () => loaded,
  grouped: () => merging.grouped(),
  open(name) {
    const entry = loaded.find((e) => e.name === name);
    if (!entry) return;
    setOpen(entry.card, true);
    entry.card.querySelector('summary').focus({ preventScroll: true });
    entry.card.scrollIntoView({ block: 'start' });
  },
});

const merging = mergingPanel(document.getElementById('merging'), {
  language: () => lang,
  entries: () => loaded,
  async merge(files) {
    const run = await keptMerge(files, { lang });
    return { run, name: mergedName(files[0].name) };
  },
  words: (merge) => mergeWords(merge, lang),
  letGo: (merge) => forgetMerge(merge),
  plan: (files) => mergePlan(files),
  regrouped: () => overview.update(),
  merged(file, slot, old) {
    const previous = old && loaded.find((entry) => entry.merged === old);
    if (previous) forget(previous);
    if (file) add([{ name: file.name, bytes: file.bytes }], { merged: file, slot, open: true });
  },
  orphan: (card) => cards.append(card),
});

function changed() {
  overview.update();
  merging.update();
  removeAll.hidden = loaded.length === 0;
  document.body.classList.toggle('has-files', loaded.length > 0);
}

// Puts `card` in the place of the entry's current card.
function place(entry, card) {
  const open = entry.card ? isOpen(entry.card) : entry.open;
  card.id = entry.cardId;
  framed(card, { lang, name: entry.name, line: entry.line, open, remove: () => removeEntry(entry) });
  if (entry.card) entry.card.replaceWith(card);
  else entry.slot.append(card);
  entry.card = card;
}

// Takes the entry out of the page, its bytes and its card with it.
function forget(entry) {
  loaded = loaded.filter((e) => e !== entry);
  entry.card?.remove();
  entry.card = null;
  entry.bytes = null;
  entry.view = null;
  entry.run = null;
  if (entry.merged) merging.forget(entry.merged);
  settleBoxes();
}

function removeEntry(entry) {
  // The focus goes on to the next card's heading (the previous one's for
  // the last card) rather than to the page's top, and the page stays put.
  const all = [...document.querySelectorAll('.card')];
  const at = all.indexOf(entry.card);
  const next = all[at + 1] ?? all[at - 1];
  // The card after takes the removed card's place on the screen (the one
  // before keeps its own), though the overview and the groups above shrink.
  const stood = next === all[at + 1] ? entry.card.getBoundingClientRect().top : next?.getBoundingClientRect().top;
  forget(entry);
  changed();
  say(t(lang, '{0} removed.', entry.name));
  if (next?.isConnected) window.scrollBy(0, next.getBoundingClientRect().top - stood);
  const heading = next?.isConnected ? next.querySelector('summary') ?? next.querySelector('h2') : null;
  if (heading) {
    if (!heading.hasAttribute('tabindex') && heading.tagName !== 'SUMMARY') heading.tabIndex = -1;
    heading.focus({ preventScroll: true });
  } else input.focus({ preventScroll: true });
}

// Reports on the entry's file in the page's language and cuts it, once, then
// shows its card; again when the entry was renamed meanwhile.
async function show(entry) {
  const shown = { name: entry.name, bytes: entry.bytes };
  try {
    const inspection = await inspectMerged(shown, entry.merged?.kept, { tracks: true, map: true, view: true, lang });
    entry.run ??= await d88cut.cut(shown);
    if (!loaded.includes(entry)) return;
    if (entry.name !== shown.name) {
      await show(entry);
      return;
    }
    // A file of another format that cannot be read says why, as d88info does.
    if (inspection.error) {
      place(entry, failedCard(shown, inspection.error.trimEnd()));
      return;
    }
    entry.view = inspection.view;
    entry.line = inspection.view.summary;
    place(entry, fileCard(shown, inspection, entry.run, lang, entry.merged?.view ?? null));
  } catch (error) {
    if (loaded.includes(entry)) place(entry, failedCard(shown, `${entry.name}: ${errorText(lang, error)}`));
  }
}

// Names every entry as shownNames says. An entry shown already whose name
// changes (the first of two files named alike, now shown with its folder)
// is reported on again under its new name.
function rename() {
  const names = shownNames(loaded.map((e) => ({ name: e.baseName, path: e.path })));
  const renamed = new Map();
  const again = [];
  loaded.forEach((entry, i) => {
    if (entry.name === names[i]) return;
    if (entry.name) renamed.set(entry.name, names[i]);
    if (entry.view) again.push(entry);
    entry.name = names[i];
  });
  merging.rename(renamed);
  for (const entry of again) show(entry);
}

// Loads `files` ({name, bytes, path, fingerprint}) as new entries, named
// together, and reports on and cuts each.
function add(files, { merged = null, slot = cards, open = true } = {}) {
  const added = files.map((file) => ({
    name: '',
    baseName: file.name,
    path: file.path ?? '',
    bytes: file.bytes,
    fingerprint: file.fingerprint,
    merged,
    run: null,
    view: null,
    cardId: `card-${nextCard++}`,
    card: null,
    slot,
    open,
    line: '',
  }));
  loaded.push(...added);
  rename();
  for (const entry of added) start(entry);
}

async function start(entry) {
  place(entry, workingCard({ name: entry.name }, lang));
  changed();
  ++working;
  say(t(lang, 'Working on {0}…', entry.name));
  try {
    await show(entry);
  } finally {
    --working;
    changed();
    // A merged file is announced once its card is there to go to.
    if (entry.merged && working === 0) say(t(lang, '{0} is ready: its card is below the group.', entry.name));
    else sayLoaded();
  }
}

// `files`: {file, path} with `file` a File and `path` the folder path it
// came with, or ''; `unread`: the notes on files that could not be had.
async function load(files, unread = []) {
  const refused = [...unread];
  const read = [];
  // A file is named in the notes with its folder path.
  const shownAs = (file) => file.path || file.name;
  for (const { file, path } of files) {
    if (file.size > MAX_FILE_SIZE) {
      refused.push(t(lang, '{0} is larger than 1 GiB and was not read.', shownAs({ name: file.name, path })));
      continue;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      refused.push(t(lang, '{0} could not be read: {1}', shownAs({ name: file.name, path }), error.message));
      continue;
    }
    read.push({ name: file.name, path, bytes });
  }
  const { kept: batch, repeats } = keptFiles(read, loaded.filter((e) => !e.merged));
  for (const { file, of, again } of repeats)
    refused.push(
      again
        ? t(lang, '{0} is loaded already', shownAs(file))
        : t(lang, '{0} holds the same bytes as {1}', shownAs(file), of.baseName ? of.name : shownAs(of)),
    );
  note(refused);
  const open = loaded.length + batch.length <= OPEN_CARDS;
  if (!open) for (const entry of loaded) if (entry.card && !entry.merged) setOpen(entry.card, false);
  if (batch.length > 0) add(batch, { open });
  if (batch.length === 0 && working === 0) sayLoaded();
}

// The files of a drop, folders walked, each with the folder path it lies
// in, and a note on each file or folder that could not be had. Where the
// browser gives an entry it cannot read (a drag made by automation does),
// the drop's own list of files stands in for it.
async function dropped(dataTransfer) {
  // Taken at once: the drop's lists are empty once its event is over.
  const plain = [...(dataTransfer.files || [])];
  const entries = [...(dataTransfer.items || [])].filter((item) => item.kind === 'file').map((item) => item.webkitGetAsEntry?.() ?? null);
  const files = [];
  const unread = [];
  const cannot = (entry, error) => unread.push(t(lang, '{0} could not be read: {1}', entry.fullPath.replace(/^\//, ''), error?.message ?? String(error)));
  const walk = async (entry, standIn) => {
    if (entry.isFile) {
      try {
        files.push({ file: await new Promise((resolve, reject) => entry.file(resolve, reject)), path: entry.fullPath.replace(/^\//, '') });
      } catch (error) {
        if (standIn) files.push({ file: standIn, path: '' });
        else cannot(entry, error);
      }
    } else if (entry.isDirectory) {
      try {
        const reader = entry.createReader();
        for (;;) {
          const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
          if (batch.length === 0) break;
          for (const child of batch) await walk(child, null);
        }
      } catch (error) {
        cannot(entry, error);
      }
    }
  };
  for (let k = 0; k < Math.max(entries.length, plain.length); ++k) {
    const standIn = plain.find((file) => file.name === entries[k]?.name) ?? plain[k] ?? null;
    if (entries[k]) await walk(entries[k], standIn);
    else if (standIn) files.push({ file: standIn, path: '' });
  }
  return { files, unread };
}

const chosen = (files) => [...files].map((file) => ({ file, path: file.webkitRelativePath || '' }));
for (const chooser of [input, folderInput])
  chooser.addEventListener('change', () => {
    load(chosen(chooser.files));
    chooser.value = '';
  });
removeAll.addEventListener('click', () => {
  for (const entry of [...loaded]) forget(entry);
  note([]);
  changed();
  say(t(lang, 'Every file removed.'));
  input.focus();
});

// A drop anywhere loads the files: without this the browser would open a
// dropped file in place of the page.
const zone = document.getElementById('drop');
for (const type of ['dragenter', 'dragover'])
  document.addEventListener(type, (event) => {
    event.preventDefault();
    zone.classList.add('over');
  });
document.addEventListener('dragleave', (event) => {
  if (!event.relatedTarget) zone.classList.remove('over');
});
document.addEventListener('drop', (event) => {
  event.preventDefault();
  zone.classList.remove('over');
  dropped(event.dataTransfer)
    .then(({ files, unread }) => load(files, unread))
    .catch((error) => note([errorText(lang, error)]));
});

// Every word of the page in `lang`: the page's own, and each card and merge
// report asked of the module again.
function relabel() {
  translatePage(document, lang);
  removeAll.textContent = t(lang, 'Remove all files');
  versionLine.textContent = t(lang, 'd88cut {0}: d88info, d88cut and d88merge in one page', D88CUT_VERSION);
  const other = LANGUAGES.find((l) => l.lang !== lang);
  switcher.textContent = other.name;
  switcher.lang = other.lang;
  switcher.dataset.lang = other.lang;
}

switcher.addEventListener('click', async () => {
  lang = switcher.dataset.lang;
  keepLanguage(lang);
  relabel();
  overview.relabel();
  // The page is busy until every card and merge speaks the new language.
  document.body.setAttribute('aria-busy', 'true');
  try {
    await merging.relabel();
    if (loaded.length > 0) sayLoaded();
    else say(t(lang, 'Ready. Nothing is uploaded: the files stay in this page.'));
    for (const entry of [...loaded]) if (entry.view) await show(entry);
    changed();
  } finally {
    document.body.removeAttribute('aria-busy');
  }
});

relabel();
say(t(lang, 'Starting…'));
d88cut.ready.then(
  () => working === 0 && say(t(lang, 'Ready. Nothing is uploaded: the files stay in this page.')),
  (error) => say(t(lang, 'The page could not start: {0}', errorText(lang, error))),
);
