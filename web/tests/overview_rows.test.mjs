// The overview's rows and their sorting, from the module's views of the reports.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { csvText, overviewRows, sortedRows } from '../page/overview_rows.js';

// Images as the module's view gives them, cut down to what the overview reads.
// `whole` of the image's `files` files come out whole.
const disk = (index, name, counts, tone, whole, files) => ({
  index,
  disk: name,
  verdict: `${name}: ${counts}`,
  counts,
  tone,
  whole_files: whole,
  files: Array(files).fill({}),
});
const ENTRIES = [
  {
    name: 'sample.d88',
    view: {
      images: [
        disk(0, 'Disk A', '7 of 7 files complete', 'good', 7, 7),
        { index: 1, disk: null, verdict: 'not recognised: identification byte 0x5A', counts: '', tone: 'neutral', whole_files: 0, files: [] },
      ],
    },
  },
  { name: 'notes.txt', view: { images: [] } },
  { name: 'a1.d88', view: { images: [disk(0, 'Disk A', '5 of 7 files complete, 1 with read errors', 'warning', 5, 7)] } },
  { name: 'later.d88', view: null },
  { name: 'b.d88', view: { images: [disk(0, 'Disk B', '11 of 12 files complete, 1 not cut', 'bad', 11, 12)] } },
  { name: 'a2.d88', view: { images: [disk(0, 'Disk A', '4 of 7 files complete, 2 damaged', 'warning', 4, 7)] } },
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
    // By the share of files that come out whole, not by the words, which
    // Japanese puts the other way round: "7 ファイル中 5 ファイルが完全".
    ['verdict', true, ['sample.d88:1', 'notes.txt:-', 'a2.d88:0', 'a1.d88:0', 'b.d88:0', 'sample.d88:0']],
    ['verdict', false, ['sample.d88:0', 'b.d88:0', 'a1.d88:0', 'a2.d88:0', 'sample.d88:1', 'notes.txt:-']],
    ['condition', true, ['notes.txt:-', 'sample.d88:1', 'a2.d88:0', 'a1.d88:0', 'b.d88:0', 'sample.d88:0']],
  ];
  for (const [column, up, expected] of cases)
    assert.deepEqual(sortedRows(rows, column, up).map(key), expected, `${column} ${up ? 'up' : 'down'}`);
});

test('what each image is good for: whole, to mend (by its group when it has one), another disk, or of no use', () => {
  const entries = [
    ...ENTRIES,
    {
      name: 'short.d88',
      view: { images: [{ ...disk(0, 'Disk B', '2 of 12 files complete, 10 not cut', 'bad', 2, 12), cut_short: 'cut short: 1 of its 2 bytes in the file' }] },
    },
    { name: 'long.d88', view: { images: [disk(0, 'Disk C', '1 of 1 files complete', 'good', 1, 1)], trailing: 'trailing: 3 bytes after image 0 are not read' } },
  ];
  const rows = overviewRows(entries, 'no images', new Set(['a1.d88', 'a2.d88']));
  assert.deepEqual(rows.map(({ file, image, what, condition, cutShort }) => [file, image, what, condition, cutShort]), [
    ['sample.d88', 0, 'Disk A', 'whole', null],
    ['sample.d88', 1, 'not recognised: identification byte 0x5A', 'other', null],
    ['notes.txt', null, 'no images', 'unusable', null],
    ['a1.d88', 0, 'Disk A', 'mend-group', null],
    ['b.d88', 0, 'Disk B', 'mend', null],
    ['a2.d88', 0, 'Disk A', 'mend-group', null],
    ['short.d88', 0, 'Disk B', 'mend', 'cut short: 1 of its 2 bytes in the file'],
    ['long.d88', 0, 'Disk C', 'whole', null],
    ['long.d88', null, 'trailing: 3 bytes after image 0 are not read', 'mend', null],
  ]);
});

test('the CSV quotes what needs it, ends its lines with CRLF and starts with a byte-order mark', () => {
  const text = csvText(['File', 'What it is'], [['2023/a1.d88', 'Disk A'], ['a "b", c.d88', 'line\nbreak'], ['ファイル.d88', '']]);
  assert.equal(text, '\ufeffFile,What it is\r\n2023/a1.d88,Disk A\r\n"a ""b"", c.d88","line\nbreak"\r\nファイル.d88,\r\n');
});
