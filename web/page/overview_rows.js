// The overview's rows and their order, from the module's view of each
// report: a row per image of every loaded file, in the module's words.

// What one image of the view is, its files' counts (for one of the four
// disks) and the tone the module gives it.
export function imageWords(image) {
  if (!image.disk) return { what: image.verdict, verdict: '', tone: image.tone };
  return { what: image.disk, verdict: image.counts, tone: image.tone };
}

// `entries`: the loaded files in load order as {name, view}, `view` the
// module's view of the file's report or null while it is not known. A file
// without images has one row, `noImages`, with no image number.
export function overviewRows(entries, noImages) {
  const rows = [];
  entries.forEach((entry, order) => {
    if (!entry.view) return;
    if (entry.view.images.length === 0)
      rows.push({ file: entry.name, image: null, what: noImages, verdict: '', tone: 'neutral', order });
    for (const image of entry.view.images) rows.push({ file: entry.name, image: image.index, ...imageWords(image), order });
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
