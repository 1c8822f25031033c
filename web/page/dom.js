// Building elements without markup strings: text goes in as text, never as HTML.
export function element(tag, attributes = {}, children = []) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === false || value === undefined || value === null || value === '') continue;
    node.setAttribute(name, value === true ? '' : String(value));
  }
  node.append(...children);
  return node;
}

// Offers `bytes` as a file named `name` for download.
export function download(name, bytes, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = element('a', { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// "a1.d88" -> "a1", "a1.d88 (2)" -> "a1 (2)": the number that tells a
// second file of one name apart stays with it; a name without an extension,
// or only one, stays whole.
export function stem(name) {
  const numbered = / \(\d+\)$/.exec(name);
  const base = numbered ? name.slice(0, numbered.index) : name;
  const dot = base.lastIndexOf('.');
  return (dot > 0 ? base.slice(0, dot) : base) + (numbered ? numbered[0] : '');
}
