// The page: its two parts, its language, and its address. The address keeps
// what a link must reproduce (#v=0.1&t=all&lang=en): the input (v), how it
// reads (f: "decimal" or a format's name, b=1 for memory bytes, o=be for
// big-endian; without f, as its characters say), a pattern a click showed
// (p: its format), the formats (t: names joined by commas, or "all"), the
// rounding direction (r) and the language. The page follows it on load and
// whenever it changes. Values are percent-encoded; a '+' stays a plus.

import { loadModule } from './engine.js';
import { browserLanguage, strings } from './i18n.js';
import { ExpressionView } from './expression.js';
import { Inspector } from './inspector.js';
import { ConverterWindow } from './window.js';

// The module is asked for before anything else is done.
const compiling = loadModule();
compiling.catch(() => {});  // its failure is reported where it is awaited

const page = { language: browserLanguage(), window: null, inspector: null, followed: null, typingRun: false, addressTimer: 0 };
// Milliseconds without a key after which the address catches up with the input.
const kTypingPause = 200;

function applyLanguage(language) {
  page.language = browserLanguage([language]);
  const words = strings(page.language);
  document.documentElement.lang = words.lang;
  document.title = words.title;
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = words[element.dataset.text];
  const button = document.getElementById('language');
  button.textContent = words.switchTo;
  button.lang = words.switchLang;
  page.window?.setStrings(words);
  page.inspector?.setStrings(words.inspector);
  page.expression?.setStrings(words.expression);
}

// The address's names and values; '+' is a plus here, not a space.
// Example: "#v=1e+5&t=single" -> Map { v => '1e+5', t => 'single' }.
function readAddress() {
  const decode = (text) => {
    try {
      return decodeURIComponent(text);
    } catch {
      return text;
    }
  };
  const address = new Map();
  for (const part of location.hash.slice(1).split('&')) {
    if (!part) continue;
    const equals = part.indexOf('=');
    address.set(decode(equals < 0 ? part : part.slice(0, equals)), equals < 0 ? '' : decode(part.slice(equals + 1)));
  }
  return address;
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
    if (from) view.choice = from === 'decimal' || address.get('b') !== '1' ? from : `${from}:bytes`;
  }
  if (address.has('p')) view.shown = inspector.formatNamed(address.get('p'));
  // As on the command line, a pattern without t= shows its own format alone.
  const own = view.shown ?? (view.choice.includes(':') ? view.choice.split(':')[0] : view.choice);
  if (own !== 'auto' && own !== 'decimal') view.targets = [own];
  if (address.has('t')) {
    const group = { all: 'ieee', ml: 'ml' }[address.get('t')];
    const asked = group ? inspector.formatsOf(group)
      : address.get('t').split(',').map((name) => inspector.formatNamed(name)).filter(Boolean);
    view.targets = inspector.formats.map((f) => f.name).filter((name) => asked.includes(name));
  }
  if (address.has('r')) view.rounding = inspector.roundingNamed(address.get('r')) ?? view.rounding;
  if (address.has('o')) view.bigEndian = address.get('o') === 'be';
  return view;
}

// Keeps the view in the address: a history entry for each thing the user
// does, one for a run of keys in the input. Within a run the address
// follows once the keys pause (a change of address costs a few
// milliseconds, more than the answer's redraw).
function writeAddress(state, { typing = false } = {}) {
  clearTimeout(page.addressTimer);
  if (typing && page.typingRun) {
    page.addressTimer = setTimeout(() => writeAddressNow(state, { typing }), kTypingPause);
    return;
  }
  writeAddressNow(state, { typing });
}

function writeAddressNow(state, { typing }) {
  const { input, choice, shown, targets, rounding, bigEndian } = state;
  const inspector = page.inspector;
  const address = [['v', input]];
  if (choice !== 'auto') {
    const [from, kind] = choice.split(':');
    address.push(['f', from]);
    if (kind === 'bytes') address.push(['b', '1']);
  }
  if (shown) address.push(['p', shown]);
  if (bigEndian) address.push(['o', 'be']);
  const same = (group) => inspector.formatsOf(group).join(',') === targets.join(',');
  address.push(['t', same('ieee') ? 'all' : same('ml') ? 'ml' : targets.join(',')]);
  if (rounding !== inspector.roundings[0]) address.push(['r', rounding]);
  address.push(['lang', page.language]);
  const encode = (text) => encodeURIComponent(text).replace(/%2C/g, ',');
  const hash = `#${address.map(([name, value]) => `${name}=${encode(value)}`).join('&')}`;
  page.followed = hash;
  if (hash !== location.hash) {
    if (typing && page.typingRun) history.replaceState(null, '', hash);
    else history.pushState(null, '', hash);
  }
  page.typingRun = typing;
}

// Back, Forward and a hand-edited address: shown once, though the browser
// may tell of the same change twice (popstate, then hashchange).
function followAddress() {
  if (location.hash === page.followed) return;
  page.followed = location.hash;
  clearTimeout(page.addressTimer);
  page.typingRun = false;
  const address = readAddress();
  if (address.has('lang') && browserLanguage([address.get('lang')]) !== page.language) applyLanguage(address.get('lang'));
  page.inspector.show(viewOf(address), { fromUser: false });
}

async function start() {
  document.getElementById('not-started').hidden = true;
  const address = readAddress();
  applyLanguage(address.get('lang') ?? page.language);
  const words = strings(page.language);
  page.window = new ConverterWindow(document.getElementById('window'), words);
  page.inspector = new Inspector(document.getElementById('inspector'), words.inspector, writeAddress);
  try {
    await compiling;
  } catch (error) {
    moduleFailed(error);
    return;
  }
  await Promise.all([page.window.open(), page.inspector.open()]);
  page.expression = new ExpressionView(document.getElementById('expression'), words.expression, page.inspector);
  followAddress();
  window.addEventListener('popstate', followAddress);
  window.addEventListener('hashchange', followAddress);
  const language = document.getElementById('language');
  language.addEventListener('click', () => {
    applyLanguage(page.language === 'zh' ? 'en' : 'zh');
    writeAddress(page.inspector.state);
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

// Without its module the page can answer nothing: it says so in its
// language, and the window shows itself unavailable.
function moduleFailed(error) {
  const words = strings(page.language);
  const failure = document.getElementById('failure');
  failure.textContent = words.moduleFailed(error?.message ?? String(error));
  failure.hidden = false;
  page.window.showUnavailable(words.windowUnavailable);
  document.getElementById('inspector').replaceChildren();
  document.body.dataset.ready = 'failed';
}

start().catch((error) => {
  document.body.dataset.ready = 'failed';
  document.getElementById('failure').textContent = String(error);
  document.getElementById('failure').hidden = false;
});
