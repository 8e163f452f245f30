// The page: its two parts, its language, and its address. The address keeps
// what a link must reproduce (#v=0.1&t=all&lang=en); the page follows it on
// load and on every change of the address.

import { browserLanguage, strings } from './i18n.js';
import { ConverterWindow } from './window.js';

const page = { language: browserLanguage(), window: null };

function applyLanguage(language) {
  page.language = language;
  const words = strings(language);
  document.documentElement.lang = words.lang;
  document.title = words.title;
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = words[element.dataset.text];
  document.getElementById('language').textContent = words.switchTo;
  page.window?.setStrings(words);
}

function readAddress() {
  return new URLSearchParams(location.hash.slice(1));
}

async function start() {
  const address = readAddress();
  applyLanguage(address.get('lang') ?? page.language);
  page.window = new ConverterWindow(document.getElementById('window'), strings(page.language));
  await page.window.open();
  document.getElementById('language').addEventListener('click', () => {
    applyLanguage(page.language === 'zh' ? 'en' : 'zh');
    const next = readAddress();
    next.set('lang', page.language);
    history.replaceState(null, '', `#${next}`);
  });
  page.window.focusFirstField();
  document.body.dataset.ready = 'true';
  performance.mark('quenvar-interactive');
}

start().catch((error) => {
  document.body.dataset.ready = 'failed';
  document.getElementById('failure').textContent = String(error);
  document.getElementById('failure').hidden = false;
});
