// The overview's rows and their sorting, from d88info --json reports.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { overviewRows, sortedRows } from '../page/overview_rows.js';

const file = (state, readErrors = 0) => ({ state, read_errors: readErrors });
const disk = (index, name, brief, files) => ({ index, recognised: name, brief: `${name}: ${brief}`, files });
const ENTRIES = [
  {
    name: 'sample.d88',
    report: {
      images: [
        disk(0, 'Disk A', '7 of 7 files complete', [file('complete'), file('complete')]),
        { index: 1, recognised: null, brief: 'not recognised: identification byte 0x5A', files: [] },
      ],
    },
  },
  { name: 'notes.txt', report: { images: [] } },
  { name: 'a1.d88', report: { images: [disk(0, 'Disk A', '5 of 7 files complete, 1 with read errors', [file('complete', 1)])] } },
  { name: 'later.d88', report: null },
  { name: 'b.d88', report: { images: [disk(0, 'Disk B', '11 of 12 files complete, 1 not cut', [file('complete'), file('not cut')])] } },
  { name: 'a2.d88', report: { images: [disk(0, 'Disk A', '4 of 7 files complete, 2 damaged', [file('damaged')])] } },
];

test('a row per image, a file without images in one row, each with its tone', () => {
  const rows = overviewRows(ENTRIES, 'no images').map(({ file, image, what, verdict, tone }) => [file, image, what, verdict, tone]);
  assert.deepEqual(rows, [
    ['sample.d88', 0, 'Disk A', '7 of 7 files complete', 'whole'],
    ['sample.d88', 1, 'not recognised: identification byte 0x5A', '', 'none'],
    ['notes.txt', null, 'no images', '', 'none'],
    ['a1.d88', 0, 'Disk A', '5 of 7 files complete, 1 with read errors', 'damaged'],
    ['b.d88', 0, 'Disk B', '11 of 12 files complete, 1 not cut', 'broken'],
    ['a2.d88', 0, 'Disk A', '4 of 7 files complete, 2 damaged', 'damaged'],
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
