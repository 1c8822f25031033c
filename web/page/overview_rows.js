// The overview's rows and their order, from the reports alone: a row per
// image of every loaded file, in the module's words.

// The words of one image: what it is and, for a recognised disk, its files'
// verdict, with the tone its colour says: whole, damaged (read errors or
// damage), broken (files not cut) or none.
export function imageWords(image) {
  if (!image.recognised) return { what: image.brief, verdict: '', tone: 'none' };
  const prefix = `${image.recognised}: `;
  const verdict = image.brief.startsWith(prefix) ? image.brief.slice(prefix.length) : image.brief;
  return { what: image.recognised, verdict, tone: toneOf(image.files) };
}

function toneOf(files) {
  if (files.some((file) => file.state === 'not cut')) return 'broken';
  if (files.some((file) => file.state !== 'complete' || file.read_errors > 0)) return 'damaged';
  return 'whole';
}

// `entries`: the loaded files in load order as {name, report}, `report` the
// parsed d88info --json report or null while it is not known. A file
// without images has one row with no image number.
export function overviewRows(entries, noImages) {
  const rows = [];
  entries.forEach((entry, order) => {
    if (!entry.report) return;
    if (entry.report.images.length === 0)
      rows.push({ file: entry.name, image: null, what: noImages, verdict: '', tone: 'none', order });
    for (const image of entry.report.images) rows.push({ file: entry.name, image: image.index, ...imageWords(image), order });
  });
  return rows;
}

const text = new Intl.Collator('en', { numeric: true });

// `rows` sorted by `column` ('file', 'image', 'what' or 'verdict'), up or
// down; rows that tie keep the load order and their images' order.
export function sortedRows(rows, column, up = true) {
  const loadOrder = (a, b) => a.order - b.order || (a.image ?? -1) - (b.image ?? -1);
  const by =
    column === 'image'
      ? (a, b) => (a.image ?? -1) - (b.image ?? -1)
      : (a, b) => text.compare(a[column], b[column]);
  return [...rows].sort((a, b) => (up ? by(a, b) : by(b, a)) || loadOrder(a, b));
}
