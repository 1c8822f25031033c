// The sector map of one image as a coloured grid laid out like d88info's
// text map: a row per cylinder, R 1-16 of head 0 then of head 1, the two
// heads side by side where they fit and one below the other where they do
// not. One tab stop for the whole map; the arrow keys move between cells,
// and the cell under the pointer or the focus is told in full beside it.
// The cells, their words and the key are the module's view of the map.
import { element } from './dom.js';
import { besideCell } from './placement.js';
import { t } from './words.js';

// The classes that colour a cell of the view: its sector's state, its file
// and what else it stands for.
export function cellClasses(cell) {
  const classes = ['cell', `s-${cell.sector}`];
  if (cell.file >= 0) {
    classes.push(`file-${cell.file % 12}`);
    if (cell.read_error) classes.push('file-error');
  }
  if (cell.stop) classes.push('stop');
  if (cell.ident) classes.push('ident');
  return classes;
}

// The key: the view's marks, then each settlement a merge marks a sector with.
function legend(key, settledKey, lang) {
  const entries = key.map(({ words, cell }) =>
    element('li', {}, [
      element('span', { class: cellClasses(cell).join(' '), 'aria-hidden': 'true' }, [cell.mark]),
      ` ${words}`,
    ]),
  );
  for (const { settlement, words } of settledKey)
    entries.push(
      element('li', {}, [
        element('span', { class: `cell s-sector settled settled-${settlement}`, 'aria-hidden': 'true' }, ['.']),
        ` ${words}`,
      ]),
    );
  return element('ul', { class: 'legend', 'aria-label': t(lang, 'Key') }, entries);
}

// The box that tells the pointed or focused cell in full, floating beside it.
// The cell's own label says the same to a screen reader, so the box is
// hidden from one: each cell is heard once. The box follows its cell and
// hides while the cell is out of sight: scrolled away, under the page's
// bar, or folded away with its card or image.
const showing = new Set();  // the place() of every box now shown

// Hides each box whose cell is gone from the page (its card removed), so
// that nothing holds the cell, its map or its card.
export function settleBoxes() {
  for (const place of [...showing]) place();
}

function detailsBox() {
  const box = element('div', { class: 'cell-details', 'aria-hidden': 'true', hidden: true });
  let shown = null;
  const place = () => {
    if (!shown) return;
    if (!shown.isConnected) {
      hide(shown);
      return;
    }
    const cell = shown.getBoundingClientRect();
    const bar = document.getElementById('load');
    const top = bar && getComputedStyle(bar).position === 'sticky' ? bar.getBoundingClientRect().bottom : 0;
    const viewport = { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight };
    const inSight = cell.width > 0 && cell.bottom > top && cell.top < viewport.height;
    box.hidden = !inSight;
    if (!inSight) return;
    const at = besideCell(cell, box.getBoundingClientRect(), viewport);
    box.style.left = `${at.left}px`;
    box.style.top = `${at.top}px`;
  };
  const follow = () => place();
  const listen = (on) => {
    const method = on ? 'addEventListener' : 'removeEventListener';
    window[method]('scroll', follow, { passive: true });
    window[method]('resize', follow);
    // A card or an image folding away fires toggle, which does not bubble.
    document[method]('toggle', follow, true);
    if (on) showing.add(place);
    else showing.delete(place);
  };
  function hide(cell) {
    if (shown !== cell) return;
    shown = null;
    box.hidden = true;
    listen(false);
  }
  return {
    box,
    show(cell, lines) {
      box.replaceChildren(...lines.flatMap((line, i) => (i ? [element('br'), line] : [line])));
      if (!shown) listen(true);
      shown = cell;
      place();
    },
    hide,
  };
}

// One head's half of the map: its cylinder column and its R row, so that it
// reads alone where the two heads stand one below the other.
function headTable(image, h, lang) {
  const grid = element('table', {
    class: `map head-${h}`,
    role: 'grid',
    'aria-label': t(lang, 'Sector map of image {0}, head {1}', image.index, h),
  });
  const head = element('tr', {}, [element('th', { scope: 'col' }, ['C'])]);
  for (let r = 1; r <= 16; ++r) head.append(element('th', { scope: 'col' }, [String(r)]));
  grid.append(element('caption', {}, [`H ${h}`]), element('thead', {}, [head]));
  return grid;
}

// The map of `image`. The cells' pointer and focus are heard by the map as
// a whole, not by each of its thousands of cells. `settled` ({cells, key}
// of a merge's view) marks the sectors a merge settled, for a merged file.
export function sectorMap(image, lang, settled = null) {
  const settledAt = new Map((settled?.cells ?? []).map((cell) => [`${cell.track}/${cell.r}`, cell]));
  const details = detailsBox();
  const grids = [0, 1].map((h) => headTable(image, h, lang));
  const bodies = grids.map((grid) => grid.appendChild(element('tbody')));
  const cells = [];  // a row per cylinder: R 1-16 of head 0, then of head 1
  const lines = new Map();  // cell -> its lines of details
  const between = t(lang, '{0}; {1}', '', '');  // what a cell's label puts between its lines
  for (const row of image.map.rows) {
    const rowCells = [];
    for (const h of [0, 1]) {
      const tr = element('tr', {}, [element('th', { scope: 'row' }, [String(row.c)])]);
      row.heads[h].forEach((cell, k) => {
        const merged = settledAt.get(`${row.c * 2 + h}/${k + 1}`);
        const classes = cellClasses(cell);
        if (merged) classes.push('settled', `settled-${merged.settlement}`);
        const td = element('td', { class: classes.join(' '), role: 'gridcell', tabindex: '-1' }, [cell.mark]);
        if (merged) td.dataset.settled = merged.settlement;
        const said = [...cell.details.map((line) => image.map.lines[line]), ...(merged?.lines ?? [])];
        td.setAttribute('aria-label', said.join(between));
        lines.set(td, said);
        rowCells.push(td);
        tr.append(td);
      });
      bodies[h].append(tr);
    }
    cells.push(rowCells);
  }
  // One tab stop for the whole map; the arrow keys cross from head 0 to head 1.
  if (cells.length > 0) cells[0][0].tabIndex = 0;
  const heads = element('div', { class: 'map-heads' }, grids);
  const cellAt = (target) => (lines.has(target) ? target : null);
  heads.addEventListener('mouseover', ({ target }) => cellAt(target) && details.show(target, lines.get(target)));
  heads.addEventListener('focusin', ({ target }) => cellAt(target) && details.show(target, lines.get(target)));
  heads.addEventListener('mouseout', ({ target }) => cellAt(target) && document.activeElement !== target && details.hide(target));
  heads.addEventListener('focusout', ({ target }) => cellAt(target) && details.hide(target));
  heads.addEventListener('keydown', (event) => {
    const moves = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0], Home: [0, -99], End: [0, 99] };
    const move = moves[event.key];
    if (!move) return;
    const y = cells.findIndex((row) => row.includes(document.activeElement));
    if (y < 0) return;
    const x = cells[y].indexOf(document.activeElement);
    const ny = Math.min(Math.max(y + move[0], 0), cells.length - 1);
    const nx = Math.min(Math.max(x + move[1], 0), cells[ny].length - 1);
    event.preventDefault();
    cells[y][x].tabIndex = -1;
    cells[ny][nx].tabIndex = 0;
    cells[ny][nx].focus();
  });
  const block = element('div', { class: 'map-block' }, [heads, details.box, legend(image.map.key, settled?.key ?? [], lang)]);
  return block;
}
