// A card's text report: shown on demand, copied to the clipboard or saved as
// NAME.txt, byte for byte what d88info prints.
import { download, element, stem } from './dom.js';
import { t } from './words.js';

const utf8 = new TextEncoder();

// Copies `text`; where the clipboard's interface is missing (a page served
// over plain HTTP) the selection of `pre` is copied instead.
async function copied(text, pre) {
  if (navigator.clipboard?.writeText) {
    await navigator.clipboard.writeText(text);
    return;
  }
  const range = document.createRange();
  range.selectNodeContents(pre);
  const selection = window.getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
  const done = document.execCommand('copy');
  selection.removeAllRanges();
  if (!done) throw new Error('copy refused');
}

// The text report `text` of the file shown as `name`.
export function textPart(text, name, lang) {
  const pre = element('pre', { class: 'text-report', hidden: true, tabindex: '0' }, [text]);
  const show = () => (pre.hidden ? t(lang, 'Show d88info text') : t(lang, 'Hide d88info text'));
  const button = element('button', { type: 'button', 'data-action': 'text', 'aria-expanded': 'false' }, [show()]);
  button.addEventListener('click', () => {
    pre.hidden = !pre.hidden;
    button.setAttribute('aria-expanded', String(!pre.hidden));
    button.textContent = show();
  });
  const file = `${stem(name)}.txt`;
  const copy = element('button', { type: 'button', class: 'secondary', 'data-action': 'copy-text' }, [t(lang, 'Copy the text')]);
  const save = element('button', { type: 'button', class: 'secondary', 'data-action': 'save-text' }, [t(lang, 'Save {0}', file)]);
  const said = element('span', { class: 'copied', role: 'status' });
  copy.addEventListener('click', async () => {
    try {
      await copied(text, pre);
      said.textContent = t(lang, 'Copied.');
    } catch {
      said.textContent = t(lang, 'The browser did not let the page copy the text.');
    }
  });
  save.addEventListener('click', () => download(file, utf8.encode(text), 'text/plain;charset=utf-8'));
  return element('div', { class: 'text' }, [element('p', { class: 'actions' }, [button, ' ', copy, ' ', save, ' ', said]), pre]);
}
