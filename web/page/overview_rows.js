// The overview's rows and their order, from the module's view of each
// report: a row per image of every loaded file, in the module's words, with
// what the image is good for to a collector sorting dumps.

// What an image of each tone is good for, worst first: the order the
// overview's condition column sorts in. A dump to mend can be mended by its
// merge group when the page has other dumps of its disk.
export const CONDITIONS = ['unusable', 'other', 'mend', 'mend-group', 'whole'];

function conditionOf(tone, grouped) {
  if (tone === 'good') return 'whole';
  if (tone === 'warning' || tone === 'bad') return grouped ? 'mend-group' : 'mend';
  return 'other';
}

// What one image of the view is, its files' counts (for one of the four
// disks), the tone the module gives it and how complete it is (the share of
// its files cut whole; -1 for none of the four disks), and how much of it
// the file holds when it is cut short (or null).
export function imageWords(image) {
  const complete = image.disk && image.files.length > 0 ? image.whole_files / image.files.length : -1;
  const cutShort = image.cut_short ?? null;
  if (!image.disk) return { what: image.verdict, verdict: '', tone: image.tone, complete, cutShort };
  return { what: image.disk, verdict: image.counts, tone: image.tone, complete, cutShort };
}

// `entries`: the loaded files in load order as {name, view}, `view` the
// module's view of the file's report or null while it is not known;
// `grouped`: the names of the files in a merge group. A file without images
// has one row, `noImages`, with no image number; so have the bytes after a
// file's last image.
export function overviewRows(entries, noImages, grouped = new Set()) {
  const rows = [];
  entries.forEach((entry, order) => {
    const { view } = entry;
    if (!view) return;
    const row = (image, words) => ({ file: entry.name, image, ...words, order, condition: conditionOf(words.tone, grouped.has(entry.name)) });
    const other = (what, tone) => ({ what, verdict: '', tone, complete: -1, cutShort: null });
    if (view.images.length === 0) rows.push({ ...row(null, other(noImages, 'neutral')), condition: 'unusable' });
    for (const image of view.images) rows.push(row(image.index, imageWords(image)));
    if (view.trailing) rows.push(row(null, other(view.trailing, 'warning')));
  });
  return rows;
}

const text = new Intl.Collator('en', { numeric: true });

// `rows` sorted by `column` ('file', 'image', 'what', 'verdict' or
// 'condition'), up or down: the files' counts by how complete the image is,
// the condition from the worst; rows that tie keep the load order and their
// images' order.
export function sortedRows(rows, column, up = true) {
  const loadOrder = (a, b) => a.order - b.order || (a.image ?? -1) - (b.image ?? -1);
  const bys = {
    image: (a, b) => (a.image ?? -1) - (b.image ?? -1),
    verdict: (a, b) => a.complete - b.complete,
    condition: (a, b) => CONDITIONS.indexOf(a.condition) - CONDITIONS.indexOf(b.condition) || a.complete - b.complete,
  };
  const by = bys[column] ?? ((a, b) => text.compare(a[column], b[column]));
  return [...rows].sort((a, b) => (up ? by(a, b) : by(b, a)) || loadOrder(a, b));
}

// The overview as CSV (RFC 4180, CRLF line ends) behind a byte-order mark,
// so that a spreadsheet reads its Japanese as UTF-8: `headings` and then
// `cells`, each a list of strings.
export function csvText(headings, cells) {
  const field = (value) => (/[",\r\n]/.test(value) ? `"${value.replace(/"/g, '""')}"` : value);
  return `\ufeff${[headings, ...cells].map((line) => line.map(field).join(',')).join('\r\n')}\r\n`;
}
