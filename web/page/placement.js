// Where a cell's details box stands: beside the cell, right of it where
// there is room, else left of it, else below or above it, and always wholly
// inside the viewport so that pointing at any cell shows its details in view.

const GAP = 8;  // px between the cell and the box, and the box and the edge

// `cell`: {left, top, right, bottom} in viewport px; `box`: {width,
// height}; `viewport`: {width, height}. Returns the box's {left, top}.
export function besideCell(cell, box, viewport) {
  const clamp = (value, low, high) => Math.max(low, Math.min(value, high));
  const maxLeft = Math.max(GAP, viewport.width - box.width - GAP);
  const maxTop = Math.max(GAP, viewport.height - box.height - GAP);
  const fitsRight = cell.right + GAP + box.width + GAP <= viewport.width;
  const fitsLeft = cell.left - GAP - box.width >= GAP;
  if (fitsRight || fitsLeft) {
    const left = fitsRight ? cell.right + GAP : cell.left - GAP - box.width;
    return { left, top: clamp(cell.top, GAP, maxTop) };
  }
  const fitsBelow = cell.bottom + GAP + box.height + GAP <= viewport.height;
  const top = fitsBelow ? cell.bottom + GAP : cell.top - GAP - box.height;
  return { left: clamp(cell.left, GAP, maxLeft), top: clamp(top, GAP, maxTop) };
}
