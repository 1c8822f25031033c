// The details box beside a cell, inside the viewport wherever the cell is.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { besideCell } from '../page/placement.js';

const cellAt = (left, top, size = 16) => ({ left, top, right: left + size, bottom: top + size });
const inside = (at, box, viewport) =>
  at.left >= 0 && at.top >= 0 && at.left + box.width <= viewport.width && at.top + box.height <= viewport.height;
const overlaps = (at, box, cell) =>
  at.left < cell.right && at.left + box.width > cell.left && at.top < cell.bottom && at.top + box.height > cell.top;

test('the box stands beside the cell: right, else left, else below, else above', () => {
  const wide = { width: 1280, height: 900 };
  const narrow = { width: 360, height: 640 };
  const box = { width: 280, height: 120 };
  const cases = [
    ['room on the right', cellAt(100, 100), wide, { left: 124, top: 100 }],
    ['at the right edge', cellAt(1200, 100), wide, { left: 912, top: 100 }],
    ['near the bottom: raised to fit', cellAt(100, 870), wide, { left: 124, top: 772 }],
    ['narrow, near the left: right of it', cellAt(40, 20), narrow, { left: 64, top: 20 }],
    ['narrow, near the right: left of it, raised to fit', cellAt(300, 600), narrow, { left: 12, top: 512 }],
    ['narrow, in the middle of the top row: below', cellAt(80, 20), narrow, { left: 72, top: 44 }],
    ['narrow, in the middle of the last row: above', cellAt(150, 600), narrow, { left: 72, top: 472 }],
  ];
  for (const [what, cell, viewport, expected] of cases) {
    const at = besideCell(cell, box, viewport);
    assert.deepEqual(at, expected, what);
    assert.ok(inside(at, box, viewport), `${what}: inside the viewport`);
    assert.ok(!overlaps(at, box, cell), `${what}: the cell stays in sight`);
  }
});

test('every cell of a map at 1280 x 900 and 360 x 640 gets its box in view', () => {
  const box = { width: 260, height: 140 };
  for (const viewport of [{ width: 1280, height: 900 }, { width: 360, height: 640 }])
    for (let top = 0; top <= viewport.height - 16; top += 37)
      for (let left = 0; left <= viewport.width - 16; left += 23) {
        const at = besideCell(cellAt(left, top), box, viewport);
        assert.ok(inside(at, box, viewport), `${viewport.width}x${viewport.height} cell at ${left},${top}`);
        assert.ok(!overlaps(at, box, cellAt(left, top)), `${viewport.width}x${viewport.height} cell at ${left},${top} in sight`);
      }
});
