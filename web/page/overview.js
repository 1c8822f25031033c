// The overview: a table above the cards with a row per image of every loaded
// file, sortable by each column, each row linking to its file's card; a key
// to its colours, and the table as CSV.
import { download, element } from './dom.js';
import { csvText, overviewRows, sortedRows } from './overview_rows.js';
import { catalogMessage, t } from './words.js';

const CONDITION_WORDS = {
  whole: catalogMessage('whole'),
  mend: catalogMessage('needs mending'),
  'mend-group': catalogMessage('needs mending: its merge group can mend it'),
  other: catalogMessage('none of the four disks'),
  unusable: catalogMessage('cannot be used'),
};

// The colours of the rows, as the key tells them.
const KEY = [
  ['good', catalogMessage('every file comes out whole')],
  ['warning', catalogMessage('a file comes out damaged or with read errors')],
  ['bad', catalogMessage('a file cannot be cut, or the file is cut short')],
  ['neutral', catalogMessage('none of the four disks, or no image')],
];

// `section` holds the table, in the language `language()` gives; `entries()`
// gives the loaded files in load order as {name, path, view, cardId};
// `grouped()` the names of the files in a merge group; `open(name)` opens
// and shows a card.
export function overviewPanel(section, { language, entries, grouped, open }) {
  const columns = () => ({
    file: t(language(), 'File'),
    image: t(language(), 'Image'),
    what: t(language(), 'What it is'),
    verdict: t(language(), 'Files'),
    condition: t(language(), 'Condition'),
  });
  let column = null;  // the load order until a heading is pressed
  let up = true;
  let shown = [];     // the rows as drawn, for the CSV
  const body = element('tbody');
  const heads = Object.entries(columns()).map(([key, words]) => {
    const button = element('button', { type: 'button', class: 'sort', 'data-sort': key }, [words]);
    button.addEventListener('click', () => {
      up = column === key ? !up : true;
      column = key;
      draw();
    });
    return element('th', { scope: 'col', 'data-column': key }, [button]);
  });
  const caption = element('caption');
  const table = element('table', { class: 'overview', 'data-overview': true }, [
    caption,
    element('thead', {}, [element('tr', {}, heads)]),
    body,
  ]);
  const key = element('ul', { class: 'overview-key' });
  const save = element('button', { type: 'button', class: 'secondary', 'data-action': 'save-csv' });
  save.addEventListener('click', () => {
    const lang = language();
    const headings = Object.values(columns());
    const cells = shown.map((row) => [row.path, row.image === null ? '' : String(row.image), row.what, row.verdict, t(lang, CONDITION_WORDS[row.condition])]);
    download('overview.csv', new TextEncoder().encode(csvText(headings, cells)), 'text/csv;charset=utf-8');
  });

  function draw() {
    const lang = language();
    const files = entries();
    const byName = new Map(files.map((entry) => [entry.name, entry]));
    const rows = overviewRows(files, t(lang, 'no images'), grouped());
    for (const th of heads) {
      if (th.dataset.column === column) th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
      else th.removeAttribute('aria-sort');
    }
    shown = (column ? sortedRows(rows, column, up) : rows).map((row) => {
      const entry = byName.get(row.file);
      const what = row.cutShort ? t(lang, '{0}; {1}', row.what, row.cutShort) : row.what;
      return { ...row, what, path: entry.path && entry.path !== entry.name ? entry.path : row.file, cardId: entry.cardId };
    });
    body.replaceChildren(
      ...shown.map((row) => {
        const link = element('a', { href: `#${row.cardId}` }, [row.file]);
        link.addEventListener('click', (event) => {
          event.preventDefault();
          open(row.file);
        });
        return element('tr', { 'data-row-file': row.file, 'data-image': row.image ?? '', class: `tone-${row.tone}` }, [
          element('th', { scope: 'row' }, [link]),
          element('td', {}, [row.image === null ? '' : String(row.image)]),
          element('td', { class: 'what' }, [row.what]),
          element('td', { class: 'verdict' }, [row.verdict]),
          element('td', { class: 'condition', 'data-condition': row.condition }, [t(lang, CONDITION_WORDS[row.condition])]),
        ]);
      }),
    );
  }

  // Rows only while the panel shows: with fewer than two files it holds none.
  function update() {
    section.hidden = entries().length < 2;
    if (section.hidden) {
      shown = [];
      body.replaceChildren();
    } else draw();
  }

  const title = element('h2');
  section.append(title, element('div', { class: 'overview-scroll' }, [table]), element('div', { class: 'overview-foot' }, [key, save]));

  // Every word of the panel in the language now given.
  function relabel() {
    const lang = language();
    const words = columns();
    for (const th of heads) th.querySelector('button').textContent = words[th.dataset.column];
    caption.textContent = t(lang, 'Every image of the loaded files; a column heading sorts by that column.');
    title.textContent = t(lang, 'Overview');
    key.setAttribute('aria-label', t(lang, 'Key to the colours'));
    key.replaceChildren(
      ...KEY.map(([tone, words]) =>
        element('li', { class: `tone-${tone}` }, [element('span', { class: 'swatch', 'aria-hidden': 'true' }), t(lang, words)]),
      ),
    );
    save.textContent = t(lang, 'Save the overview as CSV');
    update();
  }
  relabel();

  return { update, relabel };
}
