// The overview: a table above the cards with a row per image of every loaded
// file, sortable by each column, each row linking to its file's card.
import { element } from './dom.js';
import { overviewRows, sortedRows } from './overview_rows.js';
import { t } from './words.js';


// `section` holds the table, in the language `language()` gives; `entries()` gives the loaded files in load
// order as {name, view, cardId}; `open(name)` opens and shows a card.
export function overviewPanel(section, { language, entries, open }) {
  const columns = () => ({
    file: t(language(), 'File'),
    image: t(language(), 'Image'),
    what: t(language(), 'What it is'),
    verdict: t(language(), 'Files'),
  });
  let column = null;  // the load order until a heading is pressed
  let up = true;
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
  const caption = element('caption', {}, [t(language(), 'Every image of the loaded files; a column heading sorts by that column.')]);
  const table = element('table', { class: 'overview', 'data-overview': true }, [
    caption,
    element('thead', {}, [element('tr', {}, heads)]),
    body,
  ]);

  function draw() {
    const files = entries();
    const ids = new Map(files.map((entry) => [entry.name, entry.cardId]));
    const rows = overviewRows(files, t(language(), 'no images'));
    for (const th of heads) {
      if (th.dataset.column === column) th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
      else th.removeAttribute('aria-sort');
    }
    body.replaceChildren(
      ...(column ? sortedRows(rows, column, up) : rows).map((row) => {
        const link = element('a', { href: `#${ids.get(row.file)}` }, [row.file]);
        link.addEventListener('click', (event) => {
          event.preventDefault();
          open(row.file);
        });
        return element('tr', { 'data-row-file': row.file, 'data-image': row.image ?? '', class: `tone-${row.tone}` }, [
          element('th', { scope: 'row' }, [link]),
          element('td', {}, [row.image === null ? '' : String(row.image)]),
          element('td', { class: 'what' }, [row.what]),
          element('td', { class: 'verdict' }, [row.verdict]),
        ]);
      }),
    );
  }

  function update() {
    const files = entries();
    section.hidden = files.length < 2;
    if (!section.hidden) draw();
  }

  const title = element('h2', {}, [t(language(), 'Overview')]);
  section.append(title, element('div', { class: 'overview-scroll' }, [table]));

  // Every word of the panel in the language now given.
  function relabel() {
    const words = columns();
    for (const th of heads) th.querySelector('button').textContent = words[th.dataset.column];
    caption.textContent = t(language(), 'Every image of the loaded files; a column heading sorts by that column.');
    title.textContent = t(language(), 'Overview');
    update();
  }

  return { update, relabel };
}
