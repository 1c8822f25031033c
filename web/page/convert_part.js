// A card's disk as d88merge -o writes it: "HFE for a Gotek", with the
// 360 rpm and double-step choices, and for a file of another format than
// D88 its D88. d88merge's refusal shows beside the buttons.
import { d88cut } from './api.js';
import { download, element, stem } from './dom.js';
import { errorText, t } from './words.js';

let choices = 0;  // ids that tie each choice to its label

function choice(option, words) {
  const box = element('input', { type: 'checkbox', id: `convert-${++choices}`, 'data-option': option });
  return { box, label: element('label', { for: box.id, class: 'choice' }, [box, ` ${words}`]) };
}

// `format` is the format of `file` as d88info --json names it ('' for D88).
export function convertPart(file, format, lang) {
  const rpm = choice('rpm360', t(lang, '360 rpm'));
  const doubleStep = choice('double-step', t(lang, 'double-step'));
  const refusal = element('span', { class: 'reason', role: 'alert' });
  const save = async (button, to) => {
    refusal.textContent = '';
    button.disabled = true;
    try {
      const options = { format: to, rpm: rpm.box.checked ? 360 : 300, doubleStep: doubleStep.box.checked, lang };
      const result = await d88cut.convert(file, to === 'hfe' ? options : { format: to, lang });
      if (result.bytes) download(result.name, result.bytes);
      else refusal.textContent = result.error;
    } catch (error) {
      refusal.textContent = errorText(lang, error);
    } finally {
      button.disabled = false;
    }
  };
  const button = (action, to, words) => {
    const node = element('button', { type: 'button', 'data-action': action }, [words]);
    node.addEventListener('click', () => save(node, to));
    return node;
  };
  const part = element('div', { class: 'convert' });
  if (format) part.append(button('download-d88', 'd88', t(lang, 'Download {0}', `${stem(file.name)}.d88`)), ' ');
  part.append(button('download-hfe', 'hfe', t(lang, 'HFE for a Gotek')), ' ', rpm.label, ' ', doubleStep.label, ' ', refusal);
  return part;
}
