// The words of the page's own controls and notices, kept together so that
// the catalog of messages can take them over in one move. Every word about
// a file's contents comes from the module instead.

const plural = (count, one, many) => (count === 1 ? one : many);

export const UI = {
  ready: 'Ready. Nothing is uploaded: the files stay in this page.',
  starting: 'Starting…',
  startFailed: (message) => `The page could not start: ${message}`,
  working: (name) => `Working on ${name}…`,
  loadedCount: (count) => `${count} ${plural(count, 'file', 'files')} loaded.`,
  loadedAlready: (name) => `${name} is loaded already`,
  tooLarge: (name) => `${name} is larger than 1 GiB and was not read.`,
  unreadable: (name, message) => `${name} could not be read: ${message}`,
  removed: (name) => `${name} removed.`,
  removedAll: 'Every file removed.',
  remove: 'Remove',
  removeNamed: (name) => `Remove ${name}`,
  removeAll: 'Remove all files',

  noImages: 'no images',
  overviewTitle: 'Overview',
  overviewCaption: 'Every image of the loaded files; a column heading sorts by that column.',
  columns: { file: 'File', image: 'Image', what: 'What it is', verdict: 'Files' },
  sortedUp: 'ascending',
  sortedDown: 'descending',

  mergeTitle: 'Merge dumps of one disk',
  mergeHint: 'Each group merges in the order shown: the first dump is the base.',
  groupHeading: (disk, count) => `${disk}: ${count} ${plural(count, 'dump', 'dumps')}`,
  otherHeading: (count) => `Other D88 files: ${count}`,
  otherHint: 'Pick the dumps of one disk to merge.',
  pickNamed: (name) => `Merge ${name}`,
  moveUp: (name) => `Move ${name} up`,
  moveDown: (name) => `Move ${name} down`,
  merge: 'Merge',
  merging: 'Merging…',
  download: (name) => `Download ${name}`,
  downloadMerged: 'Download the merged file',
  pickOne: 'Pick at least one dump to merge.',
  mergedReady: (name) => `${name} is ready: its card is below the group.`,
  mergeReport: (disk) => `d88merge's report for ${disk}`,

  copyText: 'Copy the text',
  copied: 'Copied.',
  copyFailed: 'The browser did not let the page copy.',
  saveText: (name) => `Save ${name}`,

  cellHint: 'Point at or focus a sector to see it in full.',
};
