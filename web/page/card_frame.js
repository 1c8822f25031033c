// A card's frame: its heading with a line of what the file is, the body that
// folds away to that one line, and the button that removes the file.
import { element } from './dom.js';
import { t } from './words.js';

// Frames `card` (an article with an h2 and its body) in place; `open` says
// whether its body shows, `remove()` takes the file out of the page.
export function framed(card, { lang, name, line, open, remove }) {
  const heading = card.querySelector('h2');
  const body = [...card.childNodes].filter((node) => node !== heading);
  const summary = element('summary', {}, [heading]);
  if (line) summary.append(element('span', { class: 'card-line' }, [line]));
  const details = element('details', { class: 'card-body', open }, [summary, ...body]);
  const button = element('button', { type: 'button', class: 'remove', 'data-action': 'remove', 'aria-label': t(lang, 'Remove {0}', name) }, [
    t(lang, 'Remove'),
  ]);
  button.addEventListener('click', remove);
  card.replaceChildren(details, button);
  return card;
}

export function isOpen(card) {
  return card.querySelector(':scope > details.card-body')?.open ?? true;
}

export function setOpen(card, open) {
  const details = card.querySelector(':scope > details.card-body');
  if (details) details.open = open;
}
