// The page's words: which language it speaks, placeholders and plural forms,
// and errors shown in the page's language with their English kept.
import assert from 'node:assert/strict';
import { test } from 'node:test';

// The build gives the page po/ja.po's words; these stand in for them.
globalThis.D88CUT_CATALOG_JA = {
  'cannot open {0}: {1}': '{0} を開けません: {1}',
  '{0} dump': 'ダンプ {0} 個',
  'the module stopped: {0}': 'モジュールが停止しました: {0}',
};
const { errorText, fillIn, pageLanguage, t, tn, wordedError } = await import('../page/words.js');

test("the switch's choice first, then the first of the browser's languages the page speaks, else English", () => {
  const cases = [
    [null, ['ja-JP', 'en-US'], 'ja'],
    [null, ['en-GB', 'ja'], 'en'],
    [null, ['de-DE', 'fr', 'ja'], 'ja'],
    [null, ['de-DE', 'fr'], 'en'],
    [null, [], 'en'],
    [null, ['JA'], 'ja'],
    ['en', ['ja-JP'], 'en'],
    ['ja', ['en-US'], 'ja'],
    ['xx', ['ja'], 'ja'],
  ];
  for (const [chosen, browser, expected] of cases)
    assert.equal(pageLanguage(chosen, browser), expected, `${chosen} over ${browser.join(',')}`);
});

test('placeholders in any order, and a plural form by count in English, one form in Japanese', () => {
  assert.equal(t('ja', 'cannot open {0}: {1}', 'a.d88', 'gone'), 'a.d88 を開けません: gone');
  assert.equal(t('en', 'cannot open {0}: {1}', 'a.d88', 'gone'), 'cannot open a.d88: gone');
  assert.equal(t('ja', 'a message of no catalog {0}', 1), 'a message of no catalog 1');
  assert.equal(fillIn('{1} {0} {2} {x}', ['a', 'b']), 'b a {2} {x}');
  assert.equal(fillIn('{0}', ['{1}', 'b']), '{1}', 'a value is not read again');
  assert.equal(tn('en', '{0} dump', '{0} dumps', 1, 1), '1 dump');
  assert.equal(tn('en', '{0} dump', '{0} dumps', 0, 0), '0 dumps');
  assert.equal(tn('ja', '{0} dump', '{0} dumps', 3, 3), 'ダンプ 3 個');
});

test("an error keeps its English as its message and shows in the page's language", () => {
  const error = wordedError({ message: 'the module stopped: {0}', values: ['RuntimeError'] });
  assert.equal(error.message, 'the module stopped: RuntimeError');
  assert.equal(errorText('ja', error), 'モジュールが停止しました: RuntimeError');
  assert.equal(errorText('en', error), 'the module stopped: RuntimeError');
  assert.equal(errorText('ja', new Error('the browser said so')), 'the browser said so');
});
