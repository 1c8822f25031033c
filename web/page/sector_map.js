// The sector map of one image as a coloured grid laid out like d88info's
// text map: a row per cylinder, R 1-16 of head 0 then of head 1, the two
// heads side by side where they fit and one below the other where they do
// not. One tab stop for the whole map; the arrow keys move between cells,
// and the cell under the pointer or the focus is told in full beside it.
import { element } from './dom.js';
import { besideCell } from './placement.js';

const STATUS_MEANINGS = {
  0x00: 'normal',
  0x10: 'deleted mark',
  0xa0: 'ID CRC error',
  0xb0: 'data CRC error',
  0xe0: 'no address mark',
  0xf0: 'no data mark',
};

const SECTOR_CLASSES = { '.': 'sector', s: 'short', x: 'error', '-': 'none' };
const SECTOR_WORDS = { '.': 'sector', s: 'short sector', x: 'sector with a read error', '-': 'no sector' };

export const hexByte = (value) => `0x${value.toString(16).toUpperCase().padStart(2, '0')}`;

export function statusText(status) {
  return `${hexByte(status)} (${STATUS_MEANINGS[status] ?? hexByte(status)})`;
}

function densityText(density) {
  if (density === 0x00) return 'double (MFM)';
  if (density === 0x40) return 'single (FM)';
  return hexByte(density);
}

// The files by their map letter: a for the first in cut order, b for the next.
export function filesByLetter(image) {
  return new Map(image.files.map((file, i) => [String.fromCharCode(97 + i), file.name]));
}

// The classes that colour a cell with `mark` over a sector in `sector`;
// `files` tells the letters that stand for files from the sector marks.
export function cellClasses(mark, sector, files) {
  const classes = ['cell', `s-${SECTOR_CLASSES[sector] ?? 'none'}`];
  const letter = mark.toLowerCase();
  if (files.has(letter)) {
    classes.push(`file-${(letter.charCodeAt(0) - 97) % 12}`);
    if (mark !== letter) classes.push('file-error');
  }
  if (mark === '!') classes.push('stop');
  if (mark === '*') classes.push('ident');
  return classes;
}

function recordAt(tracks, track, c, h, r) {
  const found = tracks.find((t) => t.track === track);
  return found ? found.records.find((x) => x.c === c && x.h === h && x.r === r && x.n === 1) : undefined;
}

function describe(image, files, track, r, mark, sector) {
  const c = track >> 1;
  const h = track & 1;
  const lines = [`track ${track} (C ${c} H ${h}), R ${r}: ${SECTOR_WORDS[sector] ?? sector}`];
  const record = recordAt(image.tracks || [], track, c, h, r);
  if (record) {
    lines.push(`C/H/R/N ${record.c}/${record.h}/${record.r}/${record.n}`);
    lines.push(`status ${statusText(record.status)}`);
    lines.push(`deleted mark: ${record.deleted ? `yes (${hexByte(record.deleted)})` : 'no'}`);
    lines.push(`density: ${densityText(record.density)}`);
    lines.push(`data size: ${record.size} bytes`);
  }
  const letter = mark.toLowerCase();
  if (files.has(letter)) lines.push(`file: ${files.get(letter)}${mark !== letter ? ' (this sector has a read error)' : ''}`);
  else if (mark === '!') lines.push("a file's run stops here");
  else if (mark === '*') lines.push('the identification sector');
  return lines;
}

function legend(key, files) {
  const entries = key.map(({ mark, meaning }) => {
    const sample = mark === 'capital letter' ? 'A' : mark;
    const sector = { x: 'x', s: 's', '-': '-', A: 'x' }[sample] ?? '.';
    return element('li', {}, [
      element('span', { class: cellClasses(sample, sector, files).join(' '), 'aria-hidden': 'true' }, [sample]),
      mark.length > 1 ? ` ${mark}: ${meaning}` : ` ${meaning}`,
    ]);
  });
  return element('ul', { class: 'legend', 'aria-label': 'Key' }, entries);
}

// The box that tells the pointed or focused cell in full, floating beside it.
// The cell's own label says the same to a screen reader, so the box is
// hidden from one: each cell is heard once.
function detailsBox() {
  const box = element('div', { class: 'cell-details', 'aria-hidden': 'true', hidden: true });
  let shown = null;
  const place = () => {
    if (!shown) return;
    const at = besideCell(shown.getBoundingClientRect(), box.getBoundingClientRect(), {
      width: document.documentElement.clientWidth,
      height: document.documentElement.clientHeight,
    });
    box.style.left = `${at.left}px`;
    box.style.top = `${at.top}px`;
  };
  const follow = () => place();
  return {
    box,
    show(cell, lines) {
      box.replaceChildren(...lines.flatMap((line, i) => (i ? [element('br'), line] : [line])));
      box.hidden = false;
      if (!shown) {
        window.addEventListener('scroll', follow, { passive: true });
        window.addEventListener('resize', follow);
      }
      shown = cell;
      place();
    },
    hide(cell) {
      if (shown !== cell) return;
      shown = null;
      box.hidden = true;
      window.removeEventListener('scroll', follow);
      window.removeEventListener('resize', follow);
    },
  };
}

// One head's half of the map: its cylinder column and its R row, so that it
// reads alone where the two heads stand one below the other.
function headTable(image, h) {
  const grid = element('table', { class: `map head-${h}`, role: 'grid', 'aria-label': `Sector map of image ${image.index}, head ${h}` });
  const head = element('tr', {}, [element('th', { scope: 'col' }, ['C'])]);
  for (let r = 1; r <= 16; ++r) head.append(element('th', { scope: 'col' }, [String(r)]));
  grid.append(element('caption', {}, [`H ${h}`]), element('thead', {}, [head]));
  return grid;
}

export function sectorMap(image) {
  const files = filesByLetter(image);
  const details = detailsBox();
  const grids = [0, 1].map((h) => headTable(image, h));
  const bodies = grids.map((grid) => grid.appendChild(element('tbody')));
  const cells = [];  // a row per cylinder: R 1-16 of head 0, then of head 1
  for (const row of image.map.rows) {
    const rowCells = [];
    for (const h of [0, 1]) {
      const tr = element('tr', {}, [element('th', { scope: 'row' }, [String(row.c)])]);
      for (let r = 1; r <= 16; ++r) {
        const mark = row.marks[h][r - 1];
        const sector = row.sectors[h][r - 1];
        const track = row.c * 2 + h;
        const td = element('td', { class: cellClasses(mark, sector, files).join(' '), role: 'gridcell', tabindex: '-1' }, [
          mark,
        ]);
        const lines = describe(image, files, track, r, mark, sector);
        td.setAttribute('aria-label', lines.join('; '));
        td.addEventListener('mouseenter', () => details.show(td, lines));
        td.addEventListener('focus', () => details.show(td, lines));
        td.addEventListener('mouseleave', () => document.activeElement !== td && details.hide(td));
        td.addEventListener('blur', () => details.hide(td));
        rowCells.push(td);
        tr.append(td);
      }
      bodies[h].append(tr);
    }
    cells.push(rowCells);
  }
  // One tab stop for the whole map; the arrow keys cross from head 0 to head 1.
  if (cells.length > 0) cells[0][0].tabIndex = 0;
  const heads = element('div', { class: 'map-heads' }, grids);
  heads.addEventListener('keydown', (event) => {
    const moves = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0], Home: [0, -99], End: [0, 99] };
    const move = moves[event.key];
    if (!move) return;
    const y = cells.findIndex((row) => row.includes(document.activeElement));
    if (y < 0) return;
    const x = cells[y].indexOf(document.activeElement);
    const ny = Math.min(Math.max(y + move[0], 0), cells.length - 1);
    const nx = Math.min(Math.max(x + move[1], 0), 31);
    event.preventDefault();
    cells[y][x].tabIndex = -1;
    cells[ny][nx].tabIndex = 0;
    cells[ny][nx].focus();
  });
  return element('div', { class: 'map-block' }, [heads, details.box, legend(image.map.key, files)]);
}
