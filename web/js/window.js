// The window's part of the page: the converter dialog rebuilt from its own
// template (window_layout.js), run by the form inside the module. The page
// adds only what the platform gives the window: edit controls with their
// styles and limits, the dialog keys (Tab, Enter for the default button,
// Escape), the message box and the bell. Which typed characters a field
// takes is asked of the window's filters in the module, key by key.

import { kControls, kDialog } from './window_layout.js';
import { instantiate } from './engine.js';
import { encodeGbk } from './gbk.js';

const kCancel = 2;
// The edit control's own limit before the program sets one.
const kPlatformTextLimit = 32767;

const hasStyle = (control, style) => control.styles.includes(style);
// ASCII letters only, one for one, so a caret never moves.
const upperAscii = (text) => text.replace(/[a-z]+/g, (run) => run.toUpperCase());

export class ConverterWindow {
  // root: the element the window is drawn into; strings: the page's words.
  constructor(root, strings) {
    this.root = root;
    this.strings = strings;
    this.fields = new Map();
    this.beeps = 0;
    this.module = null;
    this.defaultCommand = kControls.find((c) => hasStyle(c, 'BS_DEFPUSHBUTTON')).id;
    this.build();
  }

  // Draws the dialog: every control at its place in dialog units.
  build() {
    const frame = document.createElement('div');
    frame.className = 'dialog';
    frame.style.setProperty('--dialog-w', kDialog.width);
    frame.style.setProperty('--dialog-h', kDialog.height);
    const caption = document.createElement('div');
    caption.className = 'dialog-caption';
    caption.innerHTML = '<img src="quenvar.ico" alt="" width="16" height="16">';
    caption.append(chinese(kDialog.caption));
    const client = document.createElement('div');
    client.className = 'dialog-client';
    for (const control of kControls) client.append(this.buildControl(control));
    this.closedNote = document.createElement('div');
    this.closedNote.className = 'dialog-closed';
    this.closedNote.hidden = true;
    const reopen = document.createElement('button');
    reopen.className = 'reopen';
    // Opened again, the window has the focus in its first field, as at its start.
    reopen.addEventListener('click', async () => {
      await this.open();
      this.focusFirstField();
    });
    this.reopenButton = reopen;
    this.closedText = document.createElement('p');
    this.closedNote.append(this.closedText, reopen);
    client.append(this.closedNote);
    frame.append(caption, client);
    frame.addEventListener('keydown', (event) => this.onDialogKey(event));
    this.message = this.buildMessageBox();
    this.root.replaceChildren(frame, this.message);
    this.frame = frame;
    this.client = client;
    this.relabel();
  }

  buildControl(control) {
    let element;
    if (control.kind === 'edit') {
      element = document.createElement('input');
      element.type = 'text';
      element.spellcheck = false;
      element.autocomplete = 'off';
      element.maxLength = kPlatformTextLimit;
      element.dataset.field = control.id;
      if (hasStyle(control, 'ES_NUMBER')) element.inputMode = 'numeric';
      this.wireField(element, control);
      this.fields.set(control.id, { element, control });
    } else if (control.kind === 'button' && hasStyle(control, 'BS_GROUPBOX')) {
      element = document.createElement('div');
      element.className = 'groupbox';
      element.append(chinese(control.text));
    } else if (control.kind === 'button') {
      element = document.createElement('button');
      element.type = 'button';
      element.append(chinese(control.text));
      element.dataset.command = control.id;
      if (hasStyle(control, 'BS_DEFPUSHBUTTON')) element.classList.add('default');
      element.addEventListener('click', () => this.command(control.id));
    } else {
      element = document.createElement('div');
      element.className = 'static';
      if (hasStyle(control, 'SS_ICON')) {
        element.innerHTML = '<img src="quenvar.ico" alt="" width="32" height="32">';
        element.classList.add('icon');
      } else {
        element.append(chinese(control.text));
      }
      if (hasStyle(control, 'SS_CENTER')) element.classList.add('center');
      if (hasStyle(control, 'SS_NOTIFY')) {
        // A notifying static reports its clicks as its command; it is no tab stop.
        element.dataset.command = control.id;
        element.setAttribute('role', 'button');
        element.addEventListener('click', () => this.command(control.id));
        // A static takes no focus: the field that had it keeps it.
        element.addEventListener('mousedown', (event) => event.preventDefault());
        element.addEventListener('pointerenter', () => {
          element.style.cursor = this.module && this.module.exports.pointer_is_hand(control.id) ? 'pointer' : 'default';
        });
      }
    }
    element.classList.add('control');
    element.dataset.id = control.id;
    Object.assign(element.style, {
      left: `calc(${control.x} * var(--dlu))`,
      top: `calc(${control.y} * var(--dlu))`,
      width: `calc(${control.w} * var(--dlu))`,
      height: `calc(${control.h} * var(--dlu))`,
    });
    if (hasStyle(control, 'ES_CENTER')) element.classList.add('center');
    return element;
  }

  // The keystroke path of a field. A key that makes a character (a letter,
  // a digit, Backspace, Ctrl with a letter) is that character's WM_CHAR to
  // the window's filter; the rest (arrows, Delete, Home, End, Shift+Insert)
  // are keys, which no filter sees.
  wireField(element, control) {
    const id = control.id;
    element.addEventListener('keydown', (event) => {
      const code = controlCharacter(event);
      if (code !== null && !this.passes(id, code)) event.preventDefault();
    });
    element.addEventListener('beforeinput', (event) => {
      if (event.inputType !== 'insertText' || event.data === null) return;
      const taken = [...event.data].filter((ch) => this.takesTyped(control, ch)).join('');
      if (taken === event.data) return;
      event.preventDefault();
      if (taken) insertWithinLimit(element, taken);
    });
    element.addEventListener('input', (event) => {
      // A composition in progress is left alone; its end is handled below.
      if (hasStyle(control, 'ES_UPPERCASE') && !event.isComposing) keepCaret(element, upperAscii);
    });
    // An edit control takes no drop.
    element.addEventListener('drop', (event) => event.preventDefault());
    // What an input method composes cannot be refused while it is composed;
    // at its end the field goes back to what it held, and the composed
    // characters come in as typed ones, each through the filter.
    let before = null;
    element.addEventListener('compositionstart', () => {
      before = { value: element.value, start: element.selectionStart, end: element.selectionEnd };
    });
    element.addEventListener('compositionend', (event) => {
      if (!before) return;
      element.value = before.value;
      element.setSelectionRange(before.start, before.end);
      before = null;
      const taken = [...(event.data ?? '')].filter((ch) => this.takesTyped(control, ch)).join('');
      if (taken) insertWithinLimit(element, taken);
    });
  }

  // One typed character: the window's filter first, then the field's style.
  takesTyped(control, ch) {
    // The window gets a character as its GBK bytes, one WM_CHAR each (every
    // one is judged, and may ring, even after one was refused).
    const verdicts = [...encodeGbk(ch)].map((code) => this.passes(control.id, code));
    if (!verdicts.every(Boolean)) return false;
    if (hasStyle(control, 'ES_NUMBER') && !(ch >= '0' && ch <= '9')) {
      this.showNumberTip(control.id);
      return false;
    }
    return true;
  }

  passes(field, code) {
    return this.module ? this.module.exports.key_char(field, code) === 1 : false;
  }

  onDialogKey(event) {
    if (event.key === 'Escape' && !this.message.open) {
      event.preventDefault();
      this.command(kCancel);
    } else if (event.key === 'Enter' && event.target.tagName === 'INPUT') {
      // In a field Enter presses the default button; on a button, that button.
      event.preventDefault();
      this.command(this.defaultCommand);
    } else if (event.key === 'F1') {
      event.preventDefault();
      this.command(kControls.find((c) => hasStyle(c, 'SS_ICON')).id);
    }
  }

  // Starts the window afresh: a new instance, the form's start-up, then the
  // filters, in the window's order; the focus goes to the first field.
  async open() {
    this.module = await instantiate({
      fieldRead: (field) => this.fields.get(field)?.element.value ?? '',
      fieldWrite: (field, text) => this.write(field, text),
      fieldLimit: (field, limit) => {
        const entry = this.fields.get(field);
        if (entry) entry.element.maxLength = limit;
      },
      showMessage: (text, caption) => this.showMessage(text, caption),
      closeWindow: (result) => this.close(result),
      beep: () => this.beep(),
    });
    for (const { element } of this.fields.values()) {
      element.value = '';
      element.maxLength = kPlatformTextLimit;
    }
    this.module.exports.window_start();
    this.module.exports.install_filters();
    this.closedNote.hidden = true;
    this.frame.classList.remove('closed');
    for (const element of this.client.querySelectorAll('input, button:not(.reopen)')) element.disabled = false;
    this.frame.dataset.state = 'open';
  }

  // No module, no window: the fields go still and say why.
  showUnavailable(text) {
    this.frame.dataset.state = 'unavailable';
    this.frame.classList.add('closed');
    for (const element of this.client.querySelectorAll('input, button')) element.disabled = true;
    this.closedText.textContent = text;
    this.reopenButton.hidden = true;
    this.closedNote.hidden = false;
  }

  focusFirstField() {
    const first = [...this.fields.values()][0].element;
    first.focus();
    first.select();
  }

  // Sends command to the form, as the window's dispatch would.
  command(id) {
    if (!this.module || this.frame.dataset.state !== 'open') return;
    this.module.exports.window_command(id);
  }

  write(field, text) {
    const entry = this.fields.get(field);
    if (!entry) return;
    entry.element.value = hasStyle(entry.control, 'ES_UPPERCASE') ? upperAscii(text) : text;
  }

  // The window has ended: the fields go still until it is opened again.
  close(result) {
    this.frame.dataset.state = 'closed';
    this.frame.dataset.result = result;
    this.frame.classList.add('closed');
    for (const element of this.client.querySelectorAll('input, button:not(.reopen)')) element.disabled = true;
    this.closedText.textContent = this.strings.windowClosed(result);
    this.closedNote.hidden = false;
    this.reopenButton.focus();
  }

  beep() {
    this.beeps += 1;
    this.frame.dataset.beeps = this.beeps;
    this.frame.classList.remove('bell');
    void this.frame.offsetWidth;  // restart the flash
    this.frame.classList.add('bell');
    ringBell();
  }

  buildMessageBox() {
    const box = document.createElement('dialog');
    box.className = 'message-box';
    // The module's texts are the window's, in Chinese, whatever the page's language.
    box.lang = 'zh-Hans';
    box.setAttribute('aria-labelledby', 'message-caption');
    box.setAttribute('aria-describedby', 'message-text');
    box.innerHTML = '<div class="dialog-caption" id="message-caption"></div><pre class="message-text" id="message-text"></pre>' +
      '<form method="dialog"><button value="ok">确定</button></form>';
    box.addEventListener('close', () => this.returnFocus?.focus());
    return box;
  }

  showMessage(text, caption) {
    this.returnFocus = document.activeElement;
    this.message.querySelector('.dialog-caption').textContent = caption;
    this.message.querySelector('.message-text').textContent = text;
    this.message.showModal();
    this.message.querySelector('button').focus();
  }

  showNumberTip(field) {
    const element = this.fields.get(field).element;
    let tip = this.client.querySelector('.number-tip');
    if (!tip) {
      tip = document.createElement('div');
      tip.className = 'number-tip';
      tip.setAttribute('role', 'status');
      this.client.append(tip);
    }
    tip.textContent = this.strings.numberOnly;
    tip.style.left = element.style.left;
    tip.style.top = `calc(${element.style.top} + ${element.style.height} + 2px)`;
    tip.hidden = false;
    clearTimeout(this.tipTimer);
    this.tipTimer = setTimeout(() => { tip.hidden = true; }, 2500);
  }

  // The page's words around the window; its own labels stay as its template has them.
  relabel() {
    for (const { element, control } of this.fields.values()) element.setAttribute('aria-label', this.strings.field[control.id]);
    for (const element of this.client.querySelectorAll('[data-command]')) {
      element.title = this.strings.command[element.dataset.command] ?? '';
    }
    this.reopenButton.textContent = this.strings.reopen;
    if (this.frame.dataset.state === 'closed') this.closedText.textContent = this.strings.windowClosed(this.frame.dataset.result);
  }

  setStrings(strings) {
    this.strings = strings;
    this.relabel();
  }
}

// The window's own words, marked as Chinese for a page in another language.
function chinese(text) {
  const span = document.createElement('span');
  span.lang = 'zh-Hans';
  span.textContent = text;
  return span;
}

// The character a key makes that no 'beforeinput' reports: Backspace, and
// the control characters of Ctrl with a letter (Ctrl+V is 0x16). Command on
// a Mac counts as Ctrl. Example: Ctrl+C -> 0x03; ArrowLeft -> null.
function controlCharacter(event) {
  if (event.altKey) return null;
  const ctrl = event.ctrlKey || event.metaKey;
  if (event.key === 'Backspace') return ctrl ? 0x7F : 0x08;
  if (ctrl && /^[a-zA-Z]$/.test(event.key)) return event.key.toUpperCase().charCodeAt(0) & 0x1F;
  return null;
}

// Types text at the caret as far as the field's limit lets it.
function insertWithinLimit(element, text) {
  const { selectionStart: start, selectionEnd: end, value } = element;
  const room = element.maxLength - (value.length - (end - start));
  const piece = text.slice(0, Math.max(0, room));
  if (!piece) return;
  element.setRangeText(piece, start, end, 'end');
  element.dispatchEvent(new Event('input', { bubbles: true }));
}

function keepCaret(element, change) {
  const { selectionStart: start, selectionEnd: end } = element;
  const changed = change(element.value);
  if (changed !== element.value) {
    element.value = changed;
    element.setSelectionRange(start, end);
  }
}

let audio = null;
// A short tone; pages may not sound before the user's first gesture, and
// then the flash alone is the bell.
function ringBell() {
  try {
    audio ??= new AudioContext();
    const tone = audio.createOscillator();
    const level = audio.createGain();
    level.gain.value = 0.05;
    tone.frequency.value = 880;
    tone.connect(level).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.08);
  } catch {
    // no sound on this browser: the flash remains
  }
}
