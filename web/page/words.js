// Every word the page shows goes through this module, from the catalog the
// tools speak from too: po/ja.po, which the build turns into the object
// D88CUT_CATALOG_JA holds. The language is a parameter of every call ('en' or
// 'ja'), as it is of the module's reports, so that nothing hides it.
//
// Adding a message: write it in English where it is shown, as
// t(lang, 'Remove {0}', name) or tn(lang, '{0} dump', '{0} dumps', count, count),
// with a string literal, and add it to po/d88cut.pot and, with natural
// Japanese, to po/ja.po (see CONTRIBUTING.md); the catalog check fails on a
// message of the code that the catalog lacks. A message shown later, not
// where it is written, is marked with catalogMessage('...'). {0}, {1}, ... are the values
// after the message (after the count for tn), in order. The words of
// index.html are its elements' data-msg (their text) and data-msg-NAME (their
// attribute NAME, say data-msg-aria-label), which translatePage fills in.

/* global D88CUT_CATALOG_JA */
const CATALOGS = {
  ja: typeof D88CUT_CATALOG_JA === 'undefined' ? {} : D88CUT_CATALOG_JA,
};

// The languages the page speaks, each named in itself for the switch.
export const LANGUAGES = [
  { lang: 'en', name: 'English' },
  { lang: 'ja', name: '日本語' },
];

// `pattern` with each {N} replaced by the Nth of `values`; a {N} without a
// value stays as it is.
export function fillIn(pattern, values) {
  return pattern.replace(/\{(\d+)\}/g, (whole, n) => (n < values.length ? String(values[n]) : whole));
}

function translation(lang, message) {
  const catalog = CATALOGS[lang];
  return catalog && Object.prototype.hasOwnProperty.call(catalog, message) ? catalog[message] : undefined;
}

// `message` in `lang`, its placeholders filled with `values`.
export function t(lang, message, ...values) {
  return fillIn(translation(lang, message) ?? message, values);
}

// The form of a message with a count that goes with `count` (English: the
// singular for 1), its placeholders filled with `values`. Japanese has one
// form for every count, filed under the singular.
export function tn(lang, singular, plural, count, ...values) {
  const english = count === 1 ? singular : plural;
  return fillIn(translation(lang, singular) ?? english, values);
}

// Marks a message whose words are looked up later, where they are shown (a
// worker's error, say): returns `message` as it is.
export const catalogMessage = (message) => message;

// An Error whose words can be shown in any language: its message is the
// English, as a script gets it; `words` keeps the message and its values.
export function wordedError({ message, values = [] }) {
  const error = new Error(fillIn(message, values));
  error.words = { message, values };
  return error;
}

// What `error` says, in `lang` when its words are the catalog's.
export function errorText(lang, error) {
  return error.words ? t(lang, error.words.message, ...error.words.values) : error.message;
}

// The page's language: the one chosen with the switch, else the first of the
// browser's languages the page speaks, else English.
export function pageLanguage(chosen, browserLanguages) {
  if (LANGUAGES.some((l) => l.lang === chosen)) return chosen;
  for (const tag of browserLanguages) {
    const lang = tag.toLowerCase().split('-')[0];
    if (LANGUAGES.some((l) => l.lang === lang)) return lang;
  }
  return 'en';
}

// Fills in the words of the elements under `root` that carry data-msg or
// data-msg-NAME, and <html lang>.
export function translatePage(root, lang) {
  root.documentElement?.setAttribute('lang', lang);
  for (const node of root.querySelectorAll('*')) {
    for (const { name, value } of [...node.attributes]) {
      if (name === 'data-msg') node.textContent = t(lang, value);
      else if (name.startsWith('data-msg-')) node.setAttribute(name.slice('data-msg-'.length), t(lang, value));
    }
  }
}
