// The inspector's part of the page: one input, the formats ticked, the
// rounding direction, and for each ticked format a card drawn from the
// record that the command line writes for the same input (the module
// builds it with the same code). The page reads the input's form (decimal,
// a pattern, memory bytes) from its characters alone; every value comes
// from the module.

import { instantiate } from './engine.js';
import { recognise, sameReading } from './reading.js';

// The formats ticked on a page opened without an address: the command
// line's own choice without --to (its main program holds it, out of the
// module's reach, so the page states it again).
const kDefaultTargets = ['binary32', 'binary64'];
// Longer exact values are folded to their ends until asked for in full.
const kFoldDigits = 60;
const kFoldShown = 24;

const utf8 = new TextEncoder();
const ascii = new TextDecoder();
// Characters as the user sees them (a letter and its accents are one);
// made once, as making one costs more than a redraw.
let graphemes = null;

export class Inspector {
  // root: the element to draw into; onChange(state, { typing }) is told of
  // every view the user asks for, so the page can keep it in its address.
  constructor(root, strings, onChange) {
    this.root = root;
    this.strings = strings;
    this.onChange = onChange;
    this.record = null;
    this.unfolded = new Set();
    this.renders = 0;
  }

  async open() {
    this.module = await instantiate({});
    const catalogue = JSON.parse(this.call('catalogue'));
    this.formats = catalogue.formats;
    this.roundings = catalogue.roundings;
    // Every field the command line can write, as --fields all asks; a
    // neighbour needs its shortest text only.
    this.allGroups = this.module.exports.field_groups(this.put('all'));
    this.shortestGroups = this.module.exports.field_groups(this.put('shortest'));
    this.state = this.defaultView();
    this.loadTexts();
    this.build();
  }

  // The catalogue's words in the page's language: the command line's own
  // texts for the same things (labels, classes, flags, rejections).
  loadTexts() {
    // The call first: it may grow the module's memory, which detaches any
    // view of the memory taken before it.
    const { exports } = this.module;
    const answer = exports.texts(this.strings.catalogue);
    this.texts = JSON.parse(new TextDecoder().decode(new Uint8Array(exports.memory.buffer, answer, exports.output_length())));
  }

  // A text of the catalogue by its name. Example: text('class.subnormal') -> 'subnormal'.
  text(key) {
    return this.texts[key] ?? key;
  }

  // Writes text into the module's input buffer and answers its length.
  put(text) {
    const bytes = utf8.encode(text);
    const { exports } = this.module;
    const buffer = exports.input_buffer(bytes.length);
    new Uint8Array(exports.memory.buffer).set(bytes, buffer);
    return bytes.length;
  }

  // The view of a page opened without an address: 0.1, read as its
  // characters say, the command line's default formats and direction.
  // choice is "Read as": 'auto', 'decimal', a format's name, or
  // "name:bytes"; shown names the format of a pattern that a click put in
  // the input (it is read as that, whatever the choice, until the next key).
  defaultView() {
    return { input: '0.1', choice: 'auto', shown: null, targets: [...kDefaultTargets], rounding: this.roundings[0],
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

  // How the input is read now, and the other readings its characters allow:
  // { reading: { from, bytes, bigEndian }, how: 'auto' | 'chosen' | 'shown',
  //   others: [readings], decimalNone }.
  view() {
    const { input, choice, shown, bigEndian } = this.state;
    if (shown) return { reading: { from: shown, bytes: false, bigEndian }, how: 'shown', others: [], decimalNone: false };
    // By its characters alone a text names only the six formats' widths: an
    // 8-bit or tf32 pattern is read so when "Read as" says so.
    const seen = recognise(input, this.formats.filter((f) => f.group === 'ieee'), bigEndian);
    if (choice === 'auto') return { reading: seen.readings[0], how: 'auto', others: seen.readings.slice(1), decimalNone: seen.decimalNone };
    const [from, kind] = choice.split(':');
    const reading = { from, bytes: kind === 'bytes', bigEndian };
    return { reading, how: 'chosen', others: seen.readings.filter((r) => !sameReading(r, reading)), decimalNone: false };
  }

  // The record of reading the input so, as quenvar-cli --format json writes
  // it; null when a decimal text has no format ticked to be read into.
  describe(reading) {
    const { input, targets, rounding } = this.state;
    const mask = this.formats.reduce((m, f, i) => (targets.includes(f.name) ? m | (1 << i) : m), 0);
    const pattern = reading.from !== 'decimal';
    if (!pattern && mask === 0) return null;
    return this.call('describe', input, pattern ? 1 : 0, pattern ? this.formatIndex(reading.from) : 0, mask,
      this.roundings.indexOf(rounding), this.allGroups, reading.bytes ? 1 : 0, reading.bigEndian ? 0 : 1);
  }

  // Shows state (a partial state keeps the rest). typing: the change is a
  // key in the input, whose text and caret stay as the user has them.
  // Example: show({ input: '1.5', shown: null }).
  show(change, { fromUser = true, typing = false } = {}) {
    const before = this.current?.reading;
    Object.assign(this.state, change);
    let current = this.view();
    // A new input typed or pasted as a pattern of a format not ticked ticks
    // it: its own card shows. A box unticked afterwards stays unticked, and
    // a link shows the formats it names.
    const from = current.reading.from;
    if (fromUser && ('input' in change || 'choice' in change) && from !== 'decimal' && from !== before?.from &&
        !this.state.targets.includes(from)) {
      this.state.targets = this.formats.map((f) => f.name).filter((name) => name === from || this.state.targets.includes(name));
      current = this.view();
    }
    this.current = current;
    this.syncControls({ typing });
    this.recordText = this.describe(current.reading);
    this.record = this.recordText === null ? null : JSON.parse(this.recordText);
    this.render();
    if (fromUser) this.onChange(this.state, { typing });
  }

  // ---- the controls

  build() {
    this.root.innerHTML = '';
    const form = element('form', { className: 'inspector-form' });
    form.addEventListener('submit', (event) => event.preventDefault());
    this.input = element('input', { type: 'text', id: 'inspect-input', spellcheck: false, autocomplete: 'off' });
    this.input.setAttribute('aria-describedby', 'inspect-reading');
    this.input.addEventListener('input', () => this.show({ input: this.input.value, shown: null }, { typing: true }));
    this.inputLabel = element('label', { htmlFor: 'inspect-input' });
    this.from = element('select', { id: 'inspect-from' });
    this.fromLabel = element('label', { htmlFor: 'inspect-from' });
    this.from.addEventListener('change', () => this.show({ choice: this.from.value, shown: null }));
    this.order = element('select', { id: 'inspect-order' });
    this.orderLabel = element('label', { htmlFor: 'inspect-order' });
    this.order.addEventListener('change', () => this.show({ bigEndian: this.order.value === 'be' }));
    this.rounding = element('select', { id: 'inspect-rounding' });
    this.roundingLabel = element('label', { htmlFor: 'inspect-rounding' });
    for (const name of this.roundings) this.rounding.append(element('option', { value: name }));
    this.rounding.addEventListener('change', () => this.show({ rounding: this.rounding.value }));
    this.targetBoxes = element('fieldset', { className: 'targets' });
    this.targetLegend = element('legend');
    this.targetBoxes.append(this.targetLegend);
    this.groupButtons = {};
    for (const group of ['ieee', 'ml']) {
      const boxes = element('span', { className: `target-group ${group}` });
      for (const name of this.formatsOf(group)) {
        const box = element('input', { type: 'checkbox', value: name, id: `target-${name}` });
        box.addEventListener('change', () => this.show({ targets: this.checkedTargets() }));
        boxes.append(element('label', { className: 'target' }, box, name));
      }
      const button = element('button', { type: 'button', className: group === 'ieee' ? 'all' : 'all-ml' });
      button.addEventListener('click', () => this.show({ targets: this.formatsOf(group) }));
      this.groupButtons[group] = button;
      boxes.append(button);
      this.targetBoxes.append(boxes);
    }
    this.readingLine = element('div', { className: 'reading', id: 'inspect-reading' });
    form.append(
      element('div', { className: 'row input-row' }, this.inputLabel, this.input),
      this.readingLine,
      element('div', { className: 'row' },
        element('span', { className: 'control-pair' }, this.fromLabel, this.from),
        element('span', { className: 'control-pair' }, this.orderLabel, this.order),
        element('span', { className: 'control-pair' }, this.roundingLabel, this.rounding)),
      this.targetBoxes);
    this.results = element('div', { className: 'results', id: 'inspect-results' });
    // What a screen reader hears after each change: a line, not the cards.
    this.summary = element('p', { className: 'visually-hidden', id: 'inspect-summary', role: 'status' });
    this.json = element('details', { className: 'record-json' });
    this.jsonSummary = element('summary');
    this.jsonText = element('pre', { id: 'inspect-record' });
    this.json.append(this.jsonSummary, this.jsonText, this.copyButton(() => this.recordText ?? ''));
    this.root.append(form, this.summary, this.results, this.json);
    this.root.addEventListener('keydown', (event) => this.onKey(event));
    this.relabel();
  }

  checkedTargets() {
    return [...this.targetBoxes.querySelectorAll('input:checked')].map((box) => box.value);
  }

  syncControls({ typing = false } = {}) {
    const { input, choice, targets, rounding, bigEndian } = this.state;
    if (!typing && this.input.value !== input) this.input.value = input;
    this.from.value = choice;
    this.rounding.value = rounding;
    this.order.value = bigEndian ? 'be' : 'le';
    for (const box of this.targetBoxes.querySelectorAll('input')) box.checked = targets.includes(box.value);
  }

  relabel() {
    const s = this.strings;
    this.inputLabel.textContent = s.input;
    this.input.placeholder = s.inputHint;
    this.fromLabel.textContent = s.readsAs;
    this.from.replaceChildren(element('option', { value: 'auto' }, s.recognised),
      element('option', { value: 'decimal' }, s.decimalText),
      ...this.formats.flatMap((f) => [element('option', { value: f.name }, s.patternOf(f.name)),
        element('option', { value: `${f.name}:bytes` }, s.bytesOf(f.name))]));
    this.orderLabel.textContent = s.byteOrder;
    this.order.replaceChildren(element('option', { value: 'le' }, s.littleEndian), element('option', { value: 'be' }, s.bigEndian));
    this.roundingLabel.textContent = s.rounding;
    for (const option of this.rounding.options) option.textContent = s.roundingName[option.value] ?? option.value;
    this.targetLegend.textContent = s.formats;
    this.groupButtons.ieee.textContent = s.all;
    this.groupButtons.ml.textContent = s.machineLearning;
    this.jsonSummary.textContent = s.json;
    if (this.state) this.syncControls();
    if (this.current) this.render();
  }

  setStrings(strings) {
    this.strings = strings;
    this.loadTexts();
    this.relabel();
  }

  // Alt+Up and Alt+Down step the format whose card has the focus; Left and
  // Right move between its bits.
  onKey(event) {
    const card = event.target.closest?.('.format-card');
    if (event.altKey && card && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      event.preventDefault();
      card.querySelector(event.key === 'ArrowUp' ? '.step-up' : '.step-down')?.click();
    } else if (event.target.classList?.contains('bit') && (event.key === 'ArrowLeft' || event.key === 'ArrowRight')) {
      event.preventDefault();
      const bits = [...card.querySelectorAll('.bit')];
      const at = bits.indexOf(event.target) + (event.key === 'ArrowRight' ? 1 : -1);
      bits[Math.max(0, Math.min(bits.length - 1, at))].focus();
    }
  }

  // ---- the answers

  render() {
    this.renders += 1;
    this.results.dataset.renders = this.renders;
    const s = this.strings;
    const record = this.record;
    this.renderReading();
    this.jsonText.textContent = record ? JSON.stringify(record, null, 2) : '';
    if (!record) {
      this.results.replaceChildren(element('p', { className: 'no-format' }, s.noFormat));
      this.summary.textContent = s.noFormat;
      return;
    }
    if (record.status !== 'ok') {
      const message = this.rejection(record);
      this.results.replaceChildren(element('p', { className: 'rejected' }, message));
      this.summary.textContent = message;
      return;
    }
    const source = this.current.reading.from;
    const names = this.formats.map((f) => f.name).filter((name) => this.state.targets.includes(name) && record[name]);
    const cards = names.map((name) => this.card(name, record[name], source !== 'decimal' && name !== source ? source : null));
    if (!cards.length) cards.push(element('p', { className: 'no-format' }, s.noFormat));
    // The control that had the focus gets it back in the new cards: the
    // same bit, step or button of the same format.
    const focused = document.activeElement?.dataset?.focusKey;
    this.results.replaceChildren(...cards);
    if (focused) this.results.querySelector(`[data-focus-key="${focused}"]`)?.focus();
    this.summary.textContent = [s.readingName(this.readingWords(this.current.reading)),
      ...names.map((name) => `${name} ${record[name].pattern}${record[name].shortest ? ` ${record[name].shortest}` : ''}`)]
      .join(this.text('word.list-separator'));
  }

  // The rejection in the command line's words, what is wrong and where,
  // counted in the characters the user sees (the record counts bytes of
  // UTF-8), and how the input was read.
  // Example: "error: exponent without digits (character 3); read as decimal."
  rejection(record) {
    const s = this.strings;
    const before = ascii.decode(utf8.encode(this.state.input).subarray(0, Math.max(0, record.byte - 1)));
    graphemes ??= new Intl.Segmenter();
    const at = [...graphemes.segment(before)].length + 1;
    // The module keeps the last describe's verdict: what this record says.
    const why = this.call('rejection_words', '', this.strings.catalogue);
    return `${this.text('label.rejected')}: ${why} (${this.text('message.character')} ${at})`
      + s.sentenceBreak + s.readingName(this.readingWords(this.current.reading));
  }

  // The words of a reading: "decimal", "a binary32 pattern", "binary32 memory bytes, big-endian".
  readingWords(reading) {
    const s = this.strings;
    if (reading.from === 'decimal') return s.asDecimal;
    return reading.bytes ? s.asBytes(reading.from, reading.bigEndian ? s.bigEndian : s.littleEndian) : s.asPattern(reading.from);
  }

  // "Read as a binary32 pattern", then a button for each other reading.
  renderReading() {
    const s = this.strings;
    const { reading, how, others, decimalNone } = this.current;
    const parts = [element('span', { className: 'reading-how' },
      how === 'shown' ? s.shownAs(this.readingWords(reading)) : s.readingName(this.readingWords(reading)))];
    if (decimalNone) parts.push(element('span', { className: 'reading-none' }, s.noDecimal));
    if (others.length) {
      parts.push(element('span', { className: 'reading-others-label' }, s.otherReadings));
      for (const other of others) {
        const button = element('button', { type: 'button', className: 'other-reading' }, this.readingWords(other));
        button.dataset.reading = other.from + (other.bytes ? ':bytes' : '');
        button.addEventListener('click', () => {
          this.show({ choice: button.dataset.reading, bigEndian: other.bigEndian, shown: null });
          this.input.focus();
        });
        parts.push(button);
      }
    }
    this.readingLine.replaceChildren(...parts);
  }

  card(name, answer, convertedFrom) {
    const s = this.strings;
    const format = this.formats[this.formatIndex(name)];
    const card = element('article', { className: 'format-card' });
    card.dataset.format = name;
    card.append(element('h3', {}, name,
      convertedFrom ? element('small', {}, ` (${this.text('word.converted-from')} ${convertedFrom})`) : ''));
    const t = (key) => this.text(key);
    const bytesIn = (order) => `${t('label.bytes')} (${t(`word.${order}`)})`;
    const rows = element('dl');
    // Each answer's dd is marked with the record field it shows.
    const row = (field, label, value, { copy = false, className = '', keepCase = false } = {}) => {
      if (value === null || value === undefined || value === '') return;
      const dd = element('dd', { className }, ...(Array.isArray(value) ? value : [String(value)]));
      dd.dataset.field = field;
      // copy: true copies the value; a text copies that text.
      if (copy) dd.append(this.copyButton(() => (copy === true ? String(value) : copy)));
      rows.append(element('dt', { className: keepCase ? 'keep-case' : '' }, label), dd);
    };
    if (answer.pattern === null) {  // a NaN into a format without NaN: only the flags say what happened
      row('pattern', t('label.pattern'), t('message.no-encoding'));
      row('flags', t('label.flags'), answer.flags?.split(',').map((flag) => t(`flag.${flag}`)).join(t('word.list-separator')));
      card.append(rows);
      return card;
    }
    // The bits take the card's whole width, under its heading.
    card.append(this.bitRow(format, answer.pattern));
    row('pattern', t('label.pattern'), answer.pattern, { copy: true, className: 'mono' });
    row('value', s.decomposed, this.decomposed(name, answer), { className: 'mono' });
    row('bytes_le', bytesIn('little-endian'), answer.bytes_le, { copy: true, className: 'mono' });
    row('bytes_be', bytesIn('big-endian'), answer.bytes_be, { copy: true, className: 'mono' });
    // As the command line writes them: "sign 0  exponent 123 (-4)  fraction 4CCCCD".
    row('fields', t('label.fields'), `${t('field.sign')} ${answer.sign ?? '–'}  ${t('field.exponent')} ${answer.biased_exponent} ` +
      `(${answer.exponent})  ${t('field.fraction')} ${answer.fraction}`, { className: 'mono spaced' });
    row('class', t('label.class'), t(`class.${answer.class}`));
    row('payload', t('label.payload'), answer.payload, { className: 'mono' });
    if (answer.exact) rows.append(element('dt', {}, t('label.exact')), this.exactValue(name, answer.exact));
    row('shortest', t('label.shortest'), answer.shortest, { copy: true, className: 'mono' });
    row('error', t('label.error'), answer.error === null || answer.error === undefined ? null
      : `${answer.error}  (${answer.error_ulps} ulp${answer.error_exact ? `, ${s.exactError}` : ''})`, { className: 'mono' });
    row('flags', t('label.flags'), answer.flags === '' ? t('word.none')
      : answer.flags?.split(',').map((flag) => t(`flag.${flag}`)).join(t('word.list-separator')));
    const steps = [this.stepButton('step-down', '↓', answer.next_down, name, t('word.down')),
      this.stepButton('step-up', '↑', answer.next_up, name, t('word.up'))].filter(Boolean);
    if (steps.length) rows.append(element('dt', {}, t('label.neighbours')), element('dd', { className: 'neighbours' }, ...steps));
    row('ulp_exponent', t('label.ulp'), answer.ulp_exponent === null || answer.ulp_exponent === undefined ? null : `2^${answer.ulp_exponent}`,
      { className: 'mono', keepCase: true });
    row('hexfloat', s.hexfloat, answer.hexfloat, { copy: true, className: 'mono' });
    row('literal', s.literal, answer.literal, { copy: true, className: 'mono' });
    if (answer.from_double_differs) {
      row('from_double', t('label.from-double'), [answer.from_double, element('span', { className: 'differs-note' }, ` ${t('word.differs')}`)],
        { copy: answer.from_double, className: 'mono differs' });
    }
    card.append(rows);
    return card;
  }

  // The value as sign × 2^exponent × significand; none for an infinity or a NaN.
  // Example: binary32 3DCCCCCD -> "+1 × 2^-4 × 1.60000002384185791015625".
  decomposed(name, answer) {
    const significand = this.call('significand', answer.pattern, this.formatIndex(name));
    if (!significand) return null;
    return `${answer.sign ? '-1' : '+1'} × 2^${answer.exponent} × ${significand}`;
  }

  // The bits as buttons, sign first, in one group per field, each field
  // headed by its name and bit numbers; a row breaks between fields first.
  bitRow(format, pattern) {
    const s = this.strings;
    // The format's own bits: FP6's two hex digits carry two zero bits above them.
    const bits = [...pattern].map((digit) => parseInt(digit, 16).toString(2).padStart(4, '0')).join('').slice(-format.width);
    const row = element('div', { className: 'bits', role: 'group', ariaLabel: s.bits });
    // A row sized for 80 bits at most: binary128's fraction breaks between nibbles.
    row.style.setProperty('--bits', format.width > 80 ? 64 : format.width);
    // A scale without a sign has none; tf32's unused low bits are shown, not flipped.
    const signBits = format.sign ? 1 : 0;
    const fractionBits = format.width - signBits - format.exponent - (format.integer_bit ? 1 : 0) - format.pad;
    const fields = [...(signBits ? [['sign', 1]] : []), ['exponent', format.exponent],
      ...(format.integer_bit ? [['integer', 1]] : []), ...(fractionBits ? [['fraction', fractionBits]] : []),
      ...(format.pad ? [['pad', format.pad]] : [])];
    let i = 0;
    for (const [part, count] of fields) {
      const high = format.width - 1 - i;
      const low = high - count + 1;
      const group = element('div', { className: `field field-${part}` });
      group.append(element('span', { className: 'field-label', ariaHidden: 'true' },
        this.partName(part), ' ', element('span', { className: 'range' }, count === 1 ? `${high}` : `${high}–${low}`)));
      // The field's bits in nibbles (as the hex digits part them), which a
      // field too wide for the row breaks between.
      const digits = element('div', { className: 'field-bits' });
      let nibble = null;
      for (let k = 0; k < count; ++k, ++i) {
        const bit = format.width - 1 - i;
        const label = s.bitLabel(bit, this.partName(part));
        // Its name: which bit, then the digit it shows.
        const button = element('button', { type: 'button', className: `bit ${part}`, tabIndex: i === 0 ? 0 : -1 },
          element('span', { className: 'visually-hidden' }, `${label}: `), bits[i]);
        button.disabled = part === 'pad';
        button.dataset.bit = bit;
        button.dataset.focusKey = `${format.name}-bit-${bit}`;
        button.setAttribute('aria-pressed', bits[i] === '1' ? 'true' : 'false');
        button.title = label;
        button.addEventListener('click', () => this.toggle(format.name, pattern, bit));
        button.addEventListener('focus', () => {
          for (const other of row.querySelectorAll('.bit')) other.tabIndex = other === button ? 0 : -1;
        });
        if (!nibble || bit % 4 === 3) {
          nibble = element('span', { className: 'nibble' });
          digits.append(nibble);
        }
        nibble.append(button);
      }
      group.append(digits);
      row.append(group);
    }
    return row;
  }

  // A field's name: the catalogue's, and the page's own for x87's integer bit.
  partName(part) {
    if (part === 'integer') return this.strings.integerBit;
    return part === 'pad' ? this.strings.padBits : this.text(`field.${part}`);
  }

  // A click shows the pattern with the bit flipped; how typed text reads stays.
  toggle(name, pattern, bit) {
    const next = this.call('toggle_bit', pattern, this.formatIndex(name), bit);
    if (next) this.show({ input: next, shown: name });
  }

  stepButton(className, arrow, pattern, name, label) {
    if (!pattern) return null;
    const shortest = this.neighbourShortest(name, pattern);
    const button = element('button', { type: 'button', className: `step ${className}` },
      element('span', { className: 'visually-hidden' }, `${label}: `), `${arrow} ${pattern}`,
      ...(shortest ? [' ', element('span', { className: 'step-value' }, shortest)] : []));
    button.dataset.focusKey = `${name}-${className}`;
    button.addEventListener('click', () => this.show({ input: pattern, shown: name }));
    return button;
  }

  // A neighbour's shortest text, from the module's record of that pattern.
  neighbourShortest(name, pattern) {
    const text = this.call('describe', pattern, 1, this.formatIndex(name), 0, 0, this.shortestGroups, 0, 1);
    return JSON.parse(text)[name]?.shortest ?? '';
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
    else if (key === 'ariaHidden') node.setAttribute('aria-hidden', value);
    else if (key === 'role') node.setAttribute('role', value);
    else node[key] = value;
  }
  node.append(...children.filter((child) => child !== null && child !== undefined && child !== ''));
  return node;
}
