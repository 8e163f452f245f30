// The inspector's part of the page: one input, the formats chosen, the
// rounding direction, and for each format the record that the command line
// writes for the same input (the module builds it with the same code). A
// click on a bit, a step up or down, a change of direction: each asks the
// module again; the page itself never computes with a value.

import { instantiate } from './engine.js';

// The formats a decimal text is read into when none is chosen: the command
// line's own choice without --to (its main program holds it, out of the
// module's reach, so the page states it again).
const kDefaultTargets = ['binary32', 'binary64'];
// Longer exact values are folded to their ends until asked for in full.
const kFoldDigits = 60;
const kFoldShown = 24;

const utf8 = new TextEncoder();
const ascii = new TextDecoder();

export class Inspector {
  // root: the element to draw into; onChange(state) is told of every view
  // the user asks for, so the page can keep it in its address.
  constructor(root, strings, onChange) {
    this.root = root;
    this.strings = strings;
    this.onChange = onChange;
    this.record = null;
    this.unfolded = new Set();
  }

  async open() {
    this.module = await instantiate({});
    const catalogue = JSON.parse(this.call('catalogue'));
    this.formats = catalogue.formats;
    this.roundings = catalogue.roundings;
    // The words the command line uses, from its own catalogue: the same
    // in both, in either language.
    this.texts = { en: JSON.parse(this.call('texts', '', 0)), zh: JSON.parse(this.call('texts', '', 1)) };
    // Every field the command line can write, as --fields all asks.
    this.allGroups = this.module.exports.field_groups(this.put('all'));
    this.state = this.defaultView();
    this.build();
  }

  // Writes text into the module's input buffer and answers its length.
  put(text) {
    const bytes = utf8.encode(text);
    const { exports } = this.module;
    const buffer = exports.input_buffer(bytes.length);
    new Uint8Array(exports.memory.buffer).set(bytes, buffer);
    return bytes.length;
  }

  // The view of a page opened without an address: 0.1 as a decimal text,
  // the command line's default formats and direction.
  defaultView() {
    return { input: '0.1', from: 'decimal', targets: [...kDefaultTargets], rounding: this.roundings[0], bytes: false,
      bigEndian: false };
  }

  // Calls an export that answers a text, with text in the input buffer.
  call(name, text = '', ...args) {
    const { exports } = this.module;
    const answer = exports[name](...args, this.put(text));
    return ascii.decode(new Uint8Array(exports.memory.buffer, answer, exports.output_length()));
  }

  // The names of a group of formats: 'ieee' (the command line's "all") or 'ml'.
  formatsOf(group) {
    return this.formats.filter((f) => f.group === group).map((f) => f.name);
  }

  // The catalogue's text named key in the page's language; key itself where
  // the catalogue has none. Example: word('class.subnormal') -> '非规格化数'.
  word(key) {
    return this.texts[this.strings.language]?.[key] ?? key;
  }

  formatIndex(name) {
    return this.formats.findIndex((f) => f.name === name);
  }

  // The canonical name of a format or direction as the command line reads
  // its name (aliases and any case); null when it names none.
  // Example: formatNamed('Single') -> 'binary32'; roundingNamed('zero') -> 'toward-zero'.
  formatNamed(name) {
    const index = this.module.exports.format_index(this.put(name));
    return index < 0 ? null : this.formats[index].name;
  }

  roundingNamed(name) {
    const index = this.module.exports.rounding_index(this.put(name));
    return index < 0 ? null : this.roundings[index];
  }

  // The record of the current state, as quenvar-cli --format json writes it.
  describe() {
    const { input, from, targets, rounding, bytes, bigEndian } = this.state;
    const mask = this.formats.reduce((m, f, i) => (targets.includes(f.name) ? m | (1 << i) : m), 0);
    const pattern = from !== 'decimal';
    return this.call('describe', input, pattern ? 1 : 0, pattern ? this.formatIndex(from) : 0, mask,
      this.roundings.indexOf(rounding), this.allGroups, bytes ? 1 : 0, bigEndian ? 0 : 1);
  }

  // Shows state (a partial state keeps the rest). Example: show({ input: '1.5' }).
  show(change, { fromUser = true } = {}) {
    Object.assign(this.state, change);
    // A decimal text needs a format to be read into; a pattern shows at least its own.
    if (!this.state.targets.length && this.state.from === 'decimal') this.state.targets = [...kDefaultTargets];
    this.syncControls();
    const text = this.describe();
    this.record = JSON.parse(text);
    this.recordText = text;
    this.render();
    if (fromUser) this.onChange(this.state);
  }

  // ---- the controls

  build() {
    this.root.innerHTML = '';
    const form = element('form', { className: 'inspector-form' });
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.show({ input: this.input.value });
    });
    this.input = element('input', { type: 'text', id: 'inspect-input', spellcheck: false, autocomplete: 'off' });
    this.inputLabel = element('label', { htmlFor: 'inspect-input' });
    this.from = element('select', { id: 'inspect-from' });
    this.fromLabel = element('label', { htmlFor: 'inspect-from' });
    this.from.addEventListener('change', () => this.show({ input: this.input.value, from: this.from.value }));
    this.bytesBox = element('input', { type: 'checkbox', id: 'inspect-bytes' });
    this.bytesLabel = element('label', { htmlFor: 'inspect-bytes' });
    this.bytesBox.addEventListener('change', () => this.show({ input: this.input.value, bytes: this.bytesBox.checked }));
    this.order = element('select', { id: 'inspect-order' });
    this.orderLabel = element('label', { htmlFor: 'inspect-order' });
    this.order.addEventListener('change', () => this.show({ input: this.input.value, bigEndian: this.order.value === 'be' }));
    this.rounding = element('select', { id: 'inspect-rounding' });
    this.roundingLabel = element('label', { htmlFor: 'inspect-rounding' });
    for (const name of this.roundings) this.rounding.append(element('option', { value: name }));
    this.rounding.addEventListener('change', () => this.show({ input: this.input.value, rounding: this.rounding.value }));
    this.targetBoxes = element('fieldset', { className: 'targets' });
    this.targetLegend = element('legend');
    this.targetBoxes.append(this.targetLegend);
    this.groupButtons = {};
    for (const group of ['ieee', 'ml']) {
      const boxes = element('span', { className: `target-group ${group}` });
      for (const name of this.formatsOf(group)) {
        const box = element('input', { type: 'checkbox', value: name, id: `target-${name}` });
        box.addEventListener('change', () => this.show({ input: this.input.value, targets: this.checkedTargets() }));
        boxes.append(element('label', { className: 'target' }, box, name));
      }
      const button = element('button', { type: 'button', className: group === 'ieee' ? 'all' : 'all-ml' });
      button.addEventListener('click', () => this.show({ input: this.input.value, targets: this.formatsOf(group) }));
      this.groupButtons[group] = button;
      boxes.append(button);
      this.targetBoxes.append(boxes);
    }
    this.go = element('button', { type: 'submit', className: 'go' });
    form.append(
      element('div', { className: 'row input-row' }, this.inputLabel, this.input, this.go),
      element('div', { className: 'row' }, this.fromLabel, this.from, element('span', { className: 'pattern-options' },
        this.bytesBox, this.bytesLabel, this.orderLabel, this.order), this.roundingLabel, this.rounding),
      this.targetBoxes);
    this.results = element('div', { className: 'results', id: 'inspect-results', ariaLive: 'polite' });
    this.json = element('details', { className: 'record-json' });
    this.jsonSummary = element('summary');
    this.jsonText = element('pre', { id: 'inspect-record' });
    this.jsonText.dataset.record = '';
    this.json.append(this.jsonSummary, this.jsonText, this.copyButton(() => this.recordText));
    this.root.append(form, this.results, this.json);
    this.root.addEventListener('keydown', (event) => this.onKey(event));
    this.relabel();
  }

  checkedTargets() {
    return [...this.targetBoxes.querySelectorAll('input:checked')].map((box) => box.value);
  }

  syncControls() {
    const { input, from, targets, rounding, bytes, bigEndian } = this.state;
    this.input.value = input;
    this.from.value = from;
    this.rounding.value = rounding;
    this.bytesBox.checked = bytes;
    this.order.value = bigEndian ? 'be' : 'le';
    this.root.querySelector('.pattern-options').hidden = from === 'decimal';
    for (const box of this.targetBoxes.querySelectorAll('input')) box.checked = targets.includes(box.value);
  }

  relabel() {
    const s = this.strings;
    this.inputLabel.textContent = s.input;
    this.fromLabel.textContent = s.readsAs;
    this.from.replaceChildren(element('option', { value: 'decimal' }, s.decimalText),
      ...this.formats.map((f) => element('option', { value: f.name }, s.patternOf(f.name))));
    this.bytesLabel.textContent = s.memoryBytes;
    this.orderLabel.textContent = s.byteOrder;
    this.order.replaceChildren(element('option', { value: 'le' }, s.littleEndian), element('option', { value: 'be' }, s.bigEndian));
    this.roundingLabel.textContent = s.rounding;
    for (const option of this.rounding.options) option.textContent = s.roundingName[option.value] ?? option.value;
    this.targetLegend.textContent = s.formats;
    this.groupButtons.ieee.textContent = s.all;
    this.groupButtons.ml.textContent = s.machineLearning;
    this.go.textContent = s.describe;
    this.jsonSummary.textContent = s.json;
    if (this.state) this.syncControls();
    if (this.record) this.render();
  }

  setStrings(strings) {
    this.strings = strings;
    this.relabel();
  }

  // Alt+Up and Alt+Down step the format whose card has the focus; '/' goes to the input.
  onKey(event) {
    const card = event.target.closest?.('.format-card');
    if (event.altKey && card && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      event.preventDefault();
      card.querySelector(event.key === 'ArrowUp' ? '.step-up' : '.step-down').click();
    } else if (event.target.classList?.contains('bit') && (event.key === 'ArrowLeft' || event.key === 'ArrowRight')) {
      event.preventDefault();
      const bits = [...card.querySelectorAll('.bit')];
      const at = bits.indexOf(event.target) + (event.key === 'ArrowRight' ? 1 : -1);
      bits[Math.max(0, Math.min(bits.length - 1, at))].focus();
    }
  }

  // ---- the answers

  render() {
    const s = this.strings;
    const record = this.record;
    this.jsonText.textContent = this.recordText;
    if (record.status !== 'ok') {
      // The command line's own line for a rejected input: "error: not a number (byte 1)".
      this.results.replaceChildren(element('p', { className: 'rejected', role: 'alert' },
        `${this.word('label.rejected')}: ${this.word(`rejection.${record.error}`)} (${this.word('message.byte')} ${record.byte})`));
      return;
    }
    const cards = [];
    const names = Object.keys(record).filter((key) => this.formatIndex(key) >= 0);
    for (const [i, name] of names.entries()) {
      const convertedFrom = this.state.from !== 'decimal' && i > 0 ? this.state.from : null;
      cards.push(this.card(name, record[name], convertedFrom));
    }
    // The control that had the focus gets it back in the new cards: the
    // same bit, step or button of the same format.
    const focused = document.activeElement?.dataset?.focusKey;
    this.results.replaceChildren(...cards);
    if (focused) this.results.querySelector(`[data-focus-key="${focused}"]`)?.focus();
  }

  card(name, answer, convertedFrom) {
    const s = this.strings;
    const format = this.formats[this.formatIndex(name)];
    const card = element('article', { className: 'format-card' });
    card.dataset.format = name;
    card.append(element('h3', {}, name, convertedFrom ? element('small', {}, ` ${s.convertedFrom(convertedFrom)}`) : ''));
    const rows = element('dl');
    // Each answer's dd is marked with the record field it shows.
    const row = (field, label, value, { copy = false, className = '' } = {}) => {
      if (value === null || value === undefined || value === '') return;
      const dd = element('dd', { className }, ...(Array.isArray(value) ? value : [String(value)]));
      dd.dataset.field = field;
      if (copy) dd.append(this.copyButton(() => String(value)));
      rows.append(element('dt', {}, label), dd);
    };
    if (answer.pattern === null) {  // a NaN into a format without NaN: only the flags say what happened
      row('pattern', s.pattern, s.noEncoding);
      row('flags', s.flags, answer.flags?.split(',').map((flag) => this.word(`flag.${flag}`)).join(s.listComma));
      card.append(rows);
      return card;
    }
    row('pattern', s.pattern, answer.pattern, { copy: true, className: 'mono' });
    rows.append(element('dt', {}, s.bits), element('dd', {}, this.bitRow(format, answer.pattern)));
    row('bytes_le', s.bytesLe, answer.bytes_le, { copy: true, className: 'mono' });
    row('bytes_be', s.bytesBe, answer.bytes_be, { copy: true, className: 'mono' });
    const fieldWords = { sign: this.word('field.sign'), exponent: this.word('field.exponent'), fraction: this.word('field.fraction') };
    row('fields', s.fields, s.fieldsText(fieldWords, answer.sign ?? '–', answer.biased_exponent, answer.exponent, answer.fraction),
      { className: 'mono' });
    row('class', s.class, this.word(`class.${answer.class}`));
    row('payload', s.payload, answer.payload, { className: 'mono' });
    if (answer.exact) rows.append(element('dt', {}, s.exact), this.exactValue(name, answer.exact));
    row('shortest', s.shortest, answer.shortest, { copy: true, className: 'mono' });
    row('error', s.error, answer.error === null || answer.error === undefined ? null
      : `${answer.error}  (${answer.error_ulps} ulp${answer.error_exact ? `, ${s.exactError}` : ''})`, { className: 'mono' });
    row('flags', s.flags, answer.flags === '' ? this.word('word.none')
      : answer.flags?.split(',').map((flag) => this.word(`flag.${flag}`)).join(s.listComma));
    rows.append(element('dt', {}, s.neighbours), element('dd', { className: 'neighbours' },
      this.stepButton('step-down', '↓', answer.next_down, name, s.stepDown),
      this.stepButton('step-up', '↑', answer.next_up, name, s.stepUp)));
    row('ulp_exponent', s.ulp, answer.ulp_exponent === null || answer.ulp_exponent === undefined ? null : `2^${answer.ulp_exponent}`,
      { className: 'mono' });
    row('hexfloat', s.hexfloat, answer.hexfloat, { copy: true, className: 'mono' });
    row('literal', s.literal, answer.literal, { copy: true, className: 'mono' });
    if (answer.from_double_differs) {
      row('from_double', s.fromDouble, answer.from_double, { copy: true, className: 'mono differs' });
    }
    card.append(rows);
    return card;
  }

  // The bits as buttons, sign first; the hex digits are only spelled out.
  bitRow(format, pattern) {
    const s = this.strings;
    const bits = [...pattern].map((digit) => parseInt(digit, 16).toString(2).padStart(4, '0')).join('');
    const row = element('div', { className: 'bits', role: 'group', ariaLabel: s.bits });
    const fractionStart = format.width - 1 - format.exponent;
    for (let i = 0; i < format.width; ++i) {
      const bit = format.width - 1 - i;
      let part = 'fraction';
      const signBits = format.sign ? 1 : 0;
      if (i < signBits) part = 'sign';
      else if (i < signBits + format.exponent) part = 'exponent';
      else if (format.integer_bit && bit === fractionStart - 1) part = 'integer';
      else if (bit < format.pad) part = 'pad';
      const button = element('button', { type: 'button', className: `bit ${part}`, tabIndex: i === 0 ? 0 : -1 }, bits[i]);
      button.disabled = part === 'pad';
      button.dataset.bit = bit;
      button.dataset.focusKey = `${format.name}-bit-${bit}`;
      button.setAttribute('aria-pressed', bits[i] === '1' ? 'true' : 'false');
      const partName = part === 'integer' ? s.integerBit : this.word(`field.${part}`);
      button.setAttribute('aria-label', s.bitLabel(bit, partName));
      button.title = s.bitLabel(bit, partName);
      button.addEventListener('click', () => this.toggle(format.name, pattern, bit));
      button.addEventListener('focus', () => {
        for (const other of row.querySelectorAll('.bit')) other.tabIndex = other === button ? 0 : -1;
      });
      row.append(button);
    }
    return row;
  }

  toggle(name, pattern, bit) {
    const next = this.call('toggle_bit', pattern, this.formatIndex(name), bit);
    if (next) this.show({ input: next, from: name, bytes: false });
  }

  stepButton(className, arrow, pattern, name, label) {
    const button = element('button', { type: 'button', className: `step ${className}` }, `${arrow} ${pattern}`);
    button.setAttribute('aria-label', `${label}: ${pattern}`);
    button.dataset.focusKey = `${name}-${className}`;
    button.addEventListener('click', () => this.show({ input: pattern, from: name, bytes: false }));
    return button;
  }

  exactValue(name, exact) {
    const s = this.strings;
    const dd = element('dd', { className: 'mono exact' });
    dd.dataset.field = 'exact';
    const digits = exact.replace(/[^0-9]/g, '').length;
    const folded = digits > kFoldDigits && !this.unfolded.has(name);
    const text = element('span', { className: 'exact-text' },
      folded ? `${exact.slice(0, kFoldShown)}…${exact.slice(-kFoldShown)}` : exact);
    dd.append(text);
    if (digits > kFoldDigits) {
      const toggle = element('button', { type: 'button', className: 'unfold' }, folded ? s.showAll(digits) : s.fold);
      toggle.setAttribute('aria-expanded', folded ? 'false' : 'true');
      toggle.addEventListener('click', () => {
        if (folded) this.unfolded.add(name);
        else this.unfolded.delete(name);
        dd.replaceWith(this.exactValue(name, exact));
        this.results.querySelector(`.format-card[data-format="${name}"] .unfold`)?.focus();
      });
      dd.append(' ', toggle);
    }
    dd.append(this.copyButton(() => exact));
    return dd;
  }

  copyButton(text) {
    const button = element('button', { type: 'button', className: 'copy' }, this.strings.copy);
    button.addEventListener('click', async () => {
      try {
        await navigator.clipboard.writeText(text());
        button.textContent = this.strings.copied;
      } catch {
        button.textContent = this.strings.copyFailed;
      }
      setTimeout(() => { button.textContent = this.strings.copy; }, 1500);
    });
    return button;
  }
}

// A new element with properties and children. Example: element('p', { className: 'x' }, 'text').
export function element(tag, properties = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(properties)) {
    if (key === 'ariaLabel') node.setAttribute('aria-label', value);
    else if (key === 'ariaLive') node.setAttribute('aria-live', value);
    else if (key === 'role') node.setAttribute('role', value);
    else node[key] = value;
  }
  node.append(...children.filter((child) => child !== null && child !== undefined));
  return node;
}
