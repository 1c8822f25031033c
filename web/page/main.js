// The page: files in, a card per file, an overview and the merge groups; all
// through window.d88cut.
import { d88cut, mergedName } from './api.js';
import { failedCard, fileCard, workingCard } from './card.js';
import { framed, isOpen, setOpen } from './card_frame.js';
import { element } from './dom.js';
import { mergingPanel } from './merging.js';
import { fingerprint, repeatOf, shownName } from './names.js';
import { overviewPanel } from './overview.js';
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
const status = document.getElementById('status');
const notes = document.getElementById('refused');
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

const overview = overviewPanel(document.getElementById('overview'), {
  language: () => lang,
  entries: () => loaded,
  open(name) {
    const entry = loaded.find((e) => e.name === name);
    if (!entry) return;
    setOpen(entry.card, true);
    entry.card.scrollIntoView({ block: 'start' });
    entry.card.querySelector('summary').focus();
  },
});

const merging = mergingPanel(document.getElementById('merging'), {
  language: () => lang,
  entries: () => loaded,
  async merge(files) {
    const run = await d88cut.merge(files, { lang });
    return { run, name: mergedName(files[0].name) };
  },
  merged(file, slot, old) {
    const previous = old && loaded.find((entry) => entry.merged === old);
    if (previous) forget(previous);
    if (file) add({ name: file.name, bytes: file.bytes }, { merged: file, slot, open: true });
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

function forget(entry) {
  loaded = loaded.filter((e) => e !== entry);
  entry.card?.remove();
  entry.card = null;
  if (entry.merged) merging.forget(entry.merged);
}

function removeEntry(entry) {
  forget(entry);
  changed();
  say(t(lang, '{0} removed.', entry.name));
  // The focus goes on to the next card's heading rather than to the page's top.
  const next = cards.querySelector('.card summary');
  if (next) next.focus();
  else input.focus();
}

// Reports on the entry's file in the page's language and cuts it, once, then
// shows its card.
async function show(entry) {
  const shown = { name: entry.name, bytes: entry.bytes };
  try {
    const inspection = await d88cut.inspect(shown, { tracks: true, map: true, view: true, lang });
    entry.run ??= await d88cut.cut(shown);
    if (!loaded.includes(entry)) return;
    entry.view = inspection.view;
    entry.line = inspection.view.summary;
    place(entry, fileCard(shown, inspection, entry.run, lang));
  } catch (error) {
    if (loaded.includes(entry)) place(entry, failedCard(shown, `${entry.name}: ${errorText(lang, error)}`));
  }
}

// Loads `file` ({name, bytes, path}) as a new entry, reports on it and cuts it.
async function add(file, { merged = null, slot = cards, open = true } = {}) {
  const taken = new Set(loaded.map((e) => e.name));
  const name = shownName(file.name, file.path, taken);
  const entry = {
    name,
    baseName: file.name,
    path: file.path,
    bytes: file.bytes,
    fingerprint: file.fingerprint ?? fingerprint(file.bytes),
    merged,
    run: null,
    view: null,
    cardId: `card-${nextCard++}`,
    card: null,
    slot,
    open,
    line: '',
  };
  loaded.push(entry);
  const shown = { name, bytes: file.bytes };
  place(entry, workingCard(shown, lang));
  changed();
  ++working;
  say(t(lang, 'Working on {0}…', name));
  try {
    await show(entry);
  } finally {
    --working;
    changed();
    // A merged file is announced once its card is there to go to.
    if (merged && working === 0) say(t(lang, '{0} is ready: its card is below the group.', name));
    else sayLoaded();
  }
}

// `files`: {file, path} with `file` a File and `path` the folder path it
// came with, or ''.
async function load(files) {
  const refused = [];
  const batch = [];
  for (const { file, path } of files) {
    if (file.size > MAX_FILE_SIZE) {
      refused.push(t(lang, '{0} is larger than 1 GiB and was not read.', file.name));
      continue;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      refused.push(t(lang, '{0} could not be read: {1}', file.name, error.message));
      continue;
    }
    const candidate = { name: file.name, path, bytes, fingerprint: fingerprint(bytes) };
    if (repeatOf(candidate, [...loaded, ...batch.map((b) => ({ ...b, baseName: b.name }))])) {
      refused.push(t(lang, '{0} is loaded already', file.name));
      continue;
    }
    batch.push(candidate);
  }
  notes.replaceChildren(...refused.map((text) => element('li', {}, [text])));
  const open = loaded.length + batch.length <= OPEN_CARDS;
  if (!open) for (const entry of loaded) if (entry.card && !entry.merged) setOpen(entry.card, false);
  for (const file of batch) add(file, { open });
  if (batch.length === 0 && working === 0) sayLoaded();
}

// The files of a drop, folders walked, each with the folder path it lies in.
async function dropped(dataTransfer) {
  const entries = [...(dataTransfer.items || [])].map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
  if (entries.length === 0) return [...dataTransfer.files].map((file) => ({ file, path: '' }));
  const files = [];
  const walk = async (entry) => {
    if (entry.isFile) {
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      files.push({ file, path: entry.fullPath.replace(/^\//, '') });
    } else if (entry.isDirectory) {
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (batch.length === 0) break;
        for (const child of batch) await walk(child);
      }
    }
  };
  for (const entry of entries) await walk(entry);
  return files;
}

input.addEventListener('change', () => {
  load([...input.files].map((file) => ({ file, path: file.webkitRelativePath || '' })));
  input.value = '';
});
removeAll.addEventListener('click', () => {
  for (const entry of [...loaded]) forget(entry);
  notes.replaceChildren();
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
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  zone.classList.remove('over');
  load(await dropped(event.dataTransfer));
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
  merging.relabel();
  if (loaded.length > 0) sayLoaded();
  else say(t(lang, 'Ready. Nothing is uploaded: the files stay in this page.'));
  for (const entry of [...loaded]) if (entry.view) await show(entry);
  changed();
});

relabel();
say(t(lang, 'Starting…'));
d88cut.ready.then(
  () => working === 0 && say(t(lang, 'Ready. Nothing is uploaded: the files stay in this page.')),
  (error) => say(t(lang, 'The page could not start: {0}', errorText(lang, error))),
);
