// The sector map of one image as a coloured grid laid out like d88info's
// text map: a row per cylinder, R 1-16 of head 0 then of head 1. One tab
// stop for the whole grid; the arrow keys move between cells, and the cell
// under the pointer or the focus is told in full beside the grid.
import { element } from './dom.js';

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

export function sectorMap(image) {
  const files = filesByLetter(image);
  const details = element('p', { class: 'cell-details', 'aria-live': 'polite' }, [
    'Point at or focus a sector to see it in full.',
  ]);
  const grid = element('table', { class: 'map', role: 'grid', 'aria-label': `Sector map of image ${image.index}` });
  const head = element('tr', {}, [element('th', { scope: 'col' }, ['C'])]);
  for (const h of [0, 1])
    for (let r = 1; r <= 16; ++r)
      head.append(element('th', { scope: 'col', class: r === 1 && h === 1 ? 'head1' : '' }, [String(r)]));
  grid.append(element('thead', {}, [head]));
  const body = element('tbody');
  const cells = [];
  for (const row of image.map.rows) {
    const tr = element('tr', {}, [element('th', { scope: 'row' }, [String(row.c)])]);
    const rowCells = [];
    for (const h of [0, 1]) {
      for (let r = 1; r <= 16; ++r) {
        const mark = row.marks[h][r - 1];
        const sector = row.sectors[h][r - 1];
        const track = row.c * 2 + h;
        const td = element('td', { class: cellClasses(mark, sector, files).join(' '), role: 'gridcell', tabindex: '-1' }, [
          mark,
        ]);
        if (r === 1 && h === 1) td.classList.add('head1');
        const lines = describe(image, files, track, r, mark, sector);
        td.setAttribute('aria-label', lines.join('; '));
        const show = () => details.replaceChildren(...lines.flatMap((line, i) => (i ? [element('br'), line] : [line])));
        td.addEventListener('mouseenter', show);
        td.addEventListener('focus', show);
        rowCells.push(td);
        tr.append(td);
      }
    }
    cells.push(rowCells);
    body.append(tr);
  }
  grid.append(body);
  if (cells.length > 0) cells[0][0].tabIndex = 0;
  grid.addEventListener('keydown', (event) => {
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
  return element('div', { class: 'map-block' }, [
    element('div', { class: 'map-scroll' }, [grid]),
    details,
    legend(image.map.key, files),
  ]);
}
