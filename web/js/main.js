// The page: its two parts, its language, and its address. The address keeps
// what a link must reproduce (#v=0.1&t=all&lang=en): the input (v), how it
// reads (f: "decimal" or a format's name, b=1 for memory bytes, o=be for
// big-endian), the formats (t: names joined by commas, or "all"), the
// rounding direction (r) and the language. The page follows it on load and
// whenever it changes.

import { loadModule } from './engine.js';
import { browserLanguage, strings } from './i18n.js';
import { ExpressionView } from './expression.js';
import { Inspector } from './inspector.js';
import { ConverterWindow } from './window.js';

const page = { language: browserLanguage(), window: null, inspector: null };

function applyLanguage(language) {
  page.language = language === 'zh' ? 'zh' : 'en';
  const words = strings(page.language);
  document.documentElement.lang = words.lang;
  document.title = words.title;
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = words[element.dataset.text];
  document.getElementById('language').textContent = words.switchTo;
  page.window?.setStrings(words);
  page.inspector?.setStrings(words.inspector);
  page.expression?.setStrings(words.expression);
}

function readAddress() {
  return new URLSearchParams(location.hash.slice(1));
}

// The inspector's view that an address names; what it leaves out has its
// default, as a command line without that option has. Names read as the
// command line reads them: t=single,double and r=zero do.
function viewOf(address) {
  const inspector = page.inspector;
  const view = inspector.defaultView();
  if (address.has('v')) view.input = address.get('v');
  if (address.has('f')) {
    const from = address.get('f') === 'decimal' ? 'decimal' : inspector.formatNamed(address.get('f'));
    if (from) view.from = from;
  }
  // As on the command line, a pattern without t= shows its own format alone.
  if (view.from !== 'decimal') view.targets = [];
  if (address.has('t')) {
    const group = { all: 'ieee', ml: 'ml' }[address.get('t')];
    const asked = group ? inspector.formatsOf(group)
      : address.get('t').split(',').map((name) => inspector.formatNamed(name)).filter(Boolean);
    view.targets = [...new Set(asked)];
  }
  if (address.has('r')) view.rounding = inspector.roundingNamed(address.get('r')) ?? view.rounding;
  if (address.has('b')) view.bytes = address.get('b') === '1';
  if (address.has('o')) view.bigEndian = address.get('o') === 'be';
  return view;
}

function writeAddress() {
  const { input, from, targets, rounding, bytes, bigEndian } = page.inspector.state;
  const address = new URLSearchParams();
  address.set('v', input);
  if (from !== 'decimal') address.set('f', from);
  if (bytes) address.set('b', '1');
  if (bigEndian) address.set('o', 'be');
  const same = (group) => page.inspector.formatsOf(group).join(',') === targets.join(',');
  if (targets.length) address.set('t', same('ieee') ? 'all' : same('ml') ? 'ml' : targets.join(','));
  if (rounding !== page.inspector.roundings[0]) address.set('r', rounding);
  address.set('lang', page.language);
  const hash = `#${address}`;
  if (hash !== location.hash) history.pushState(null, '', hash);
}

function followAddress() {
  const address = readAddress();
  if (address.has('lang') && address.get('lang') !== page.language) applyLanguage(address.get('lang'));
  page.inspector.show(viewOf(address), { fromUser: false });
}

async function start() {
  // The module compiles while the page draws its parts.
  const compiling = loadModule();
  const address = readAddress();
  applyLanguage(address.get('lang') ?? page.language);
  const words = strings(page.language);
  page.window = new ConverterWindow(document.getElementById('window'), words);
  page.inspector = new Inspector(document.getElementById('inspector'), words.inspector, writeAddress);
  await compiling;
  await Promise.all([page.window.open(), page.inspector.open()]);
  page.expression = new ExpressionView(document.getElementById('expression'), words.expression, page.inspector);
  followAddress();
  window.addEventListener('popstate', followAddress);
  window.addEventListener('hashchange', followAddress);
  const language = document.getElementById('language');
  language.addEventListener('click', () => {
    applyLanguage(page.language === 'zh' ? 'en' : 'zh');
    writeAddress();
  });
  // The page's own keys, wherever the focus is: Alt with a letter, known by
  // the key's place (on a Mac, Alt with a letter types another character).
  const pageKeys = {
    KeyI: () => page.inspector.input.focus(),
    KeyR: () => page.inspector.rounding.focus(),
    KeyL: () => language.click(),
  };
  document.addEventListener('keydown', (event) => {
    const run = event.altKey && !event.ctrlKey && !event.metaKey && pageKeys[event.code];
    if (!run) return;
    event.preventDefault();
    run();
  });
  // A link that names a view puts the focus on it; otherwise the window has it.
  if (address.has('v')) page.inspector.input.focus();
  else page.window.focusFirstField();
  document.body.dataset.ready = 'true';
  performance.mark('quenvar-interactive');
}

start().catch((error) => {
  document.body.dataset.ready = 'failed';
  document.getElementById('failure').textContent = String(error);
  document.getElementById('failure').hidden = false;
});
