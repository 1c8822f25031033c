// The dumps picked for a merge and their order, as plain data: the panel
// draws what these functions return and decides nothing itself. A pick is
// {file, picked}; the first picked file is the merge's base.

// `picks` kept for the files loaded now (`loaded`, in load order): a file no
// longer loaded leaves, the user's picks and order stay, and each newly
// loaded file joins at the end, picked unless it is a merge's own result.
export function keptPicks(picks, loaded) {
  const kept = picks.filter((pick) => loaded.includes(pick.file));
  for (const file of loaded)
    if (!kept.some((pick) => pick.file === file)) kept.push({ file, picked: !file.merged });
  return kept;
}

// `picks` with the pick at `from` and the one at `to` changed places; out of
// range, the picks as they are.
export function swappedPicks(picks, from, to) {
  if (from === to || ![from, to].every((i) => Number.isInteger(i) && i >= 0 && i < picks.length)) return picks;
  const swapped = [...picks];
  [swapped[from], swapped[to]] = [swapped[to], swapped[from]];
  return swapped;
}

// The files to merge, in merge order.
export function pickedFiles(picks) {
  return picks.filter((pick) => pick.picked).map((pick) => pick.file);
}
