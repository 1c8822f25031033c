// The overview: a table above the cards with a row per image of every loaded
// file, sortable by each column, each row linking to its file's card.
import { element } from './dom.js';
import { overviewRows, sortedRows } from './overview_rows.js';
import { t } from './words.js';


// `section` holds the table; `entries()` gives the loaded files in load
// order as {name, view, cardId}; `open(name)` opens and shows a card.
export function overviewPanel(section, { lang, entries, open }) {
  const columns = {
    file: t(lang, 'File'),
    image: t(lang, 'Image'),
    what: t(lang, 'What it is'),
    verdict: t(lang, 'Files'),
  };
  let column = null;  // the load order until a heading is pressed
  let up = true;
  const body = element('tbody');
  const heads = Object.entries(columns).map(([key, words]) => {
    const button = element('button', { type: 'button', class: 'sort', 'data-sort': key }, [words]);
    button.addEventListener('click', () => {
      up = column === key ? !up : true;
      column = key;
      draw();
    });
    return element('th', { scope: 'col', 'data-column': key }, [button]);
  });
  const table = element('table', { class: 'overview', 'data-overview': true }, [
    element('caption', {}, [t(lang, 'Every image of the loaded files; a column heading sorts by that column.')]),
    element('thead', {}, [element('tr', {}, heads)]),
    body,
  ]);

  function draw() {
    const files = entries();
    const ids = new Map(files.map((entry) => [entry.name, entry.cardId]));
    const rows = overviewRows(files, t(lang, 'no images'));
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

  section.append(element('h2', {}, [t(lang, 'Overview')]), element('div', { class: 'overview-scroll' }, [table]));
  return { update };
}
