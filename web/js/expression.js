// The expression field: an expression evaluated step by step in the
// inspector's formats and direction, shown from the records the module
// writes, the same as quenvar-cli --eval --format json writes them.

import { element } from './inspector.js';

export class ExpressionView {
  // root: the element to draw into; inspector: the part whose module,
  // formats and direction the evaluation uses.
  constructor(root, strings, inspector) {
    this.root = root;
    this.strings = strings;
    this.inspector = inspector;
    this.build();
    this.evaluate('0.1 + 0.2');
  }

  build() {
    const form = element('form', { className: 'expression-form' });
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.evaluate(this.input.value);
    });
    this.input = element('input', { type: 'text', id: 'expression-input', spellcheck: false, autocomplete: 'off' });
    this.label = element('label', { htmlFor: 'expression-input' });
    this.go = element('button', { type: 'submit', className: 'go' });
    form.append(element('div', { className: 'row input-row' }, this.label, this.input, this.go));
    this.results = element('div', { className: 'results', id: 'expression-results' });
    // What a screen reader hears: each format's result in a line, not the steps.
    this.summary = element('p', { className: 'visually-hidden', id: 'expression-summary', role: 'status' });
    this.root.replaceChildren(form, this.summary, this.results);
    this.relabel();
  }

  relabel() {
    this.label.textContent = this.strings.input;
    this.go.textContent = this.strings.evaluate;
    if (this.records) this.render();
  }

  setStrings(strings) {
    this.strings = strings;
    this.relabel();
  }

  // Evaluates text in the inspector's formats (binary64 when it has none) and direction.
  evaluate(text) {
    const { state, formats, roundings } = this.inspector;
    const mask = formats.reduce((m, f, i) => (state.targets.includes(f.name) ? m | (1 << i) : m), 0);
    this.input.value = text;
    this.recordText = this.inspector.call('evaluate', text, mask, roundings.indexOf(state.rounding));
    this.records = this.recordText.trim().split('\n').map((line) => JSON.parse(line));
    this.results.dataset.records = this.recordText;
    this.render();
  }

  render() {
    const s = this.strings;
    this.summary.textContent = this.records.map((record) => (record.status === 'ok'
      ? `${record.format}: ${record.result.pattern}` : `${record.format}: ${s.rejected(record.byte, record.error)}`)).join('; ');
    this.results.replaceChildren(...this.records.map((record) => {
      // The steps may scroll sideways in their card: the keyboard reaches it.
      const card = element('section', { className: 'expression-card', tabIndex: 0, ariaLabel: `${record.format}, ${record.rounding}` },
        element('h3', {}, `${record.format}, ${record.rounding}`));
      if (record.status !== 'ok') {
        card.append(element('p', { className: 'expression-error', role: 'alert' }, s.rejected(record.byte, record.error)));
        return card;
      }
      const head = element('tr', {}, ...[s.step, s.op, s.text, s.pattern, s.exact, s.error, s.flags].map((t) => element('th', {}, t)));
      const rows = record.steps.map((step) => element('tr', {},
        ...[`[${step.step}]`, step.operands.length ? `${step.op} ${step.operands.map((n) => `[${n}]`).join(' ')}` : step.op,
          step.text, step.pattern, `${step.exact_complete === false ? '~' : ''}${step.exact ?? ''}`,
          `${step.error_ulps_complete === false ? '~' : ''}${step.error_ulps ?? ''}`, step.flags].map((t) => element('td', {}, t))));
      card.append(element('table', { className: 'expression-steps' }, element('thead', {}, head), element('tbody', {}, ...rows)));
      const facts = element('dl', { className: 'expression-facts' },
        element('dt', {}, s.result), element('dd', {}, `${record.result.pattern} = ${record.result.exact}`));
      if (record.nearest !== null) {
        facts.append(element('dt', {}, s.whole), element('dd', {}, `${record.whole_complete ? '' : '~'}${record.whole}`),
          element('dt', {}, s.nearest), element('dd', {}, record.nearest),
          element('dt', {}, s.apart), element('dd', {}, record.ulps_from_nearest ?? ''));
      }
      card.append(facts);
      return card;
    }));
  }
}
