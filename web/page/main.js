// The page: files in, a card per file, merging; all through window.d88cut.
import { d88cut, mergedName } from './api.js';
import { failedCard, fileCard, workingCard } from './card.js';
import { element } from './dom.js';
import { mergingPanel } from './merging.js';

window.d88cut = d88cut;

const MAX_FILE_SIZE = 1024 ** 3;
const input = document.getElementById('files');
const drop = document.getElementById('drop');
const status = document.getElementById('status');
const cards = document.getElementById('cards');
const loaded = [];  // {name, bytes, merged?} in load order; one per name
let working = 0;

const merging = mergingPanel(
  document.getElementById('merging'),
  () => loaded,
  async (files) => {
    const run = await d88cut.merge(files);
    return { run, name: mergedName(files[0].name) };
  },
  (file) => show(file),
);

function say(text) {
  status.textContent = text;
}

function place(card, name) {
  const old = [...cards.children].find((c) => c.dataset.file === name);
  if (old) old.replaceWith(card);
  else cards.append(card);
}

// Reports on and cuts `file`, replacing any earlier file of its name.
async function show(file) {
  const index = loaded.findIndex((f) => f.name === file.name);
  if (index >= 0) loaded.splice(index, 1, file);
  else loaded.push(file);
  merging.update();
  place(workingCard(file), file.name);
  ++working;
  say(`Working on ${file.name}…`);
  try {
    const inspection = await d88cut.inspect(file, { tracks: true, map: true });
    const run = await d88cut.cut(file);
    if (loaded.includes(file)) place(fileCard(file, inspection, run), file.name);
  } catch (error) {
    place(failedCard(file, `${file.name}: ${error.message}`), file.name);
  } finally {
    if (--working === 0) say(`${loaded.length} file${loaded.length === 1 ? '' : 's'} loaded.`);
  }
}

async function load(fileList) {
  const refused = [];
  for (const file of fileList) {
    if (file.size > MAX_FILE_SIZE) {
      refused.push(`${file.name} is larger than 1 GiB and was not read.`);
      continue;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      refused.push(`${file.name} could not be read: ${error.message}`);
      continue;
    }
    show({ name: file.name, bytes });
  }
  const notes = document.getElementById('refused');
  notes.replaceChildren(...refused.map((text) => element('li', {}, [text])));
}

input.addEventListener('change', () => {
  load([...input.files]);
  input.value = '';
});
for (const type of ['dragenter', 'dragover'])
  drop.addEventListener(type, (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
for (const type of ['dragleave', 'drop'])
  drop.addEventListener(type, () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  load([...event.dataTransfer.files]);
});

say('Starting…');
d88cut.ready.then(
  () => working === 0 && say('Ready. Nothing is uploaded: the files stay in this page.'),
  (error) => say(`The page could not start: ${error.message}`),
);
