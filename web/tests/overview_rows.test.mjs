// The overview's rows and their sorting, from the module's views of the reports.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { overviewRows, sortedRows } from '../page/overview_rows.js';

// Images as the module's view gives them, cut down to what the overview reads.
const disk = (index, name, counts, tone) => ({ index, disk: name, verdict: `${name}: ${counts}`, counts, tone });
const ENTRIES = [
  {
    name: 'sample.d88',
    view: {
      images: [
        disk(0, 'Disk A', '7 of 7 files complete', 'good'),
        { index: 1, disk: null, verdict: 'not recognised: identification byte 0x5A', counts: '', tone: 'neutral' },
      ],
    },
  },
  { name: 'notes.txt', view: { images: [] } },
  { name: 'a1.d88', view: { images: [disk(0, 'Disk A', '5 of 7 files complete, 1 with read errors', 'warning')] } },
  { name: 'later.d88', view: null },
  { name: 'b.d88', view: { images: [disk(0, 'Disk B', '11 of 12 files complete, 1 not cut', 'bad')] } },
  { name: 'a2.d88', view: { images: [disk(0, 'Disk A', '4 of 7 files complete, 2 damaged', 'warning')] } },
];

test('a row per image, a file without images in one row, the disk apart from its counts', () => {
  const rows = overviewRows(ENTRIES, 'no images').map(({ file, image, what, verdict, tone }) => [file, image, what, verdict, tone]);
  assert.deepEqual(rows, [
    ['sample.d88', 0, 'Disk A', '7 of 7 files complete', 'good'],
    ['sample.d88', 1, 'not recognised: identification byte 0x5A', '', 'neutral'],
    ['notes.txt', null, 'no images', '', 'neutral'],
    ['a1.d88', 0, 'Disk A', '5 of 7 files complete, 1 with read errors', 'warning'],
    ['b.d88', 0, 'Disk B', '11 of 12 files complete, 1 not cut', 'bad'],
    ['a2.d88', 0, 'Disk A', '4 of 7 files complete, 2 damaged', 'warning'],
  ]);
});

test('each column sorts both ways, ties in load order', () => {
  const rows = overviewRows(ENTRIES, 'no images');
  const key = (row) => `${row.file}:${row.image ?? '-'}`;
  const cases = [
    ['file', true, ['a1.d88:0', 'a2.d88:0', 'b.d88:0', 'notes.txt:-', 'sample.d88:0', 'sample.d88:1']],
    ['file', false, ['sample.d88:0', 'sample.d88:1', 'notes.txt:-', 'b.d88:0', 'a2.d88:0', 'a1.d88:0']],
    ['image', true, ['notes.txt:-', 'sample.d88:0', 'a1.d88:0', 'b.d88:0', 'a2.d88:0', 'sample.d88:1']],
    ['what', true, ['sample.d88:0', 'a1.d88:0', 'a2.d88:0', 'b.d88:0', 'notes.txt:-', 'sample.d88:1']],
    ['verdict', true, ['sample.d88:1', 'notes.txt:-', 'a2.d88:0', 'a1.d88:0', 'sample.d88:0', 'b.d88:0']],
  ];
  for (const [column, up, expected] of cases)
    assert.deepEqual(sortedRows(rows, column, up).map(key), expected, `${column} ${up ? 'up' : 'down'}`);
});
