// The page's window, driven as a user drives the real one: keys typed into
// the fields, Enter and Tab, a paste from the clipboard, clicks. Its answers
// must be the window's own table of conversions.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';
import { openPage, siteDir, useSiteAndBrowser } from './harness.mjs';
import { aboutText, windowTables } from './sources.mjs';

const shared = useSiteAndBrowser();
const field = (page, id) => page.locator(`input[data-field="${id}"]`);
const beeps = (page) => page.$eval('.dialog', (frame) => Number(frame.dataset.beeps ?? 0));

// Empties a field with keys that no filter sees.
async function clearField(page, id) {
  await field(page, id).click();
  await page.keyboard.press('End');
  await page.keyboard.press('Shift+Home');
  await page.keyboard.press('Delete');
}

// A paste from the clipboard by the edit command itself, as a context
// menu's Paste does (Ctrl+V is a character, and the filters drop it).
async function pasteText(page, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', commands: ['paste'] });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp' });
  await cdp.detach();
}

async function freshPage() {
  const page = await openPage(shared.browser, shared.site.url);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: shared.site.url });
  return page;
}

// What the real-number field's filter lets a user type: digits and '.'.
const typeable = (text) => /^[0-9.]*$/.test(text);

describe('the window', () => {
  test('starts with the window\'s texts, limits and focus', async () => {
    const page = await freshPage();
    const texts = await page.$$eval('.dialog input', (inputs) => inputs.map((i) => [i.dataset.field, i.value, i.maxLength]));
    assert.deepEqual(texts, [
      ['1000', '3.141', 32767], ['1001', '40490625', 8], ['1002', '400920C49BA5E354', 16],
      ['1006', '100', 10], ['1007', '00000064', 8],
    ]);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.field), '1000');
    // The tab order of the window's template: 1000, 1001, 1002, 1003, 1004, 1006, 1007, 1008, 1009.
    const order = [];
    for (let i = 0; i < 8; ++i) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.dataset.id));
    }
    assert.deepEqual(order, ['1001', '1002', '1003', '1004', '1006', '1007', '1008', '1009']);
    const labels = await page.$$eval('.dialog button[data-command]', (b) => b.map((x) => x.textContent));
    assert.deepEqual(labels, ['转16进制', '转浮点数', '10→16', '10←16']);
    assert.deepEqual(page.problems, []);
  });

  test('opened from a local file, with no server and no request outside its folder', async () => {
    const page = await openPage(shared.browser, pathToFileURL(join(siteDir, 'index.html')).href, { hash: 'v=0.1&t=single' });
    await clearField(page, 1000);
    await page.keyboard.type('0.1');
    await page.keyboard.press('Enter');
    assert.equal(await field(page, 1001).inputValue(), '3DCCCCCD');
    assert.equal(await field(page, 1002).inputValue(), '3FB999999999999A');
    assert.equal(await page.$eval('#inspect-record', (e) => JSON.parse(e.textContent).binary32.pattern), '3DCCCCCD');
    // Nothing asked for that a local file may not have (a preload of the module was).
    assert.deepEqual(page.problems, []);
  });

  test('asks for nothing outside its own folder', async () => {
    const context = await shared.browser.newContext();
    const page = await context.newPage();
    const asked = [];
    page.on('request', (request) => asked.push(request.url()));
    await page.goto(`${shared.site.url}#v=0.1&t=all`);
    await page.waitForFunction(() => document.body.dataset.ready === 'true');
    assert.ok(asked.length >= 4, asked.join(' '));
    assert.deepEqual(asked.filter((url) => !url.startsWith(shared.site.url)), []);
    await context.close();
  });

  test('real -> hex: the window\'s table, typed or pasted, then Enter', async () => {
    const page = await freshPage();
    for (const { text, single, double } of windowTables().realToHex) {
      await clearField(page, 1000);
      const before = await beeps(page);
      if (typeable(text)) await page.keyboard.type(text);
      else await pasteText(page, text);
      await page.keyboard.press('Enter');
      assert.equal(await field(page, 1000).inputValue(), text, `"${text}" entered`);
      assert.equal(await field(page, 1001).inputValue(), single, `"${text}" single`);
      assert.equal(await field(page, 1002).inputValue(), double, `"${text}" double`);
      assert.equal(await beeps(page), before, `"${text}" rang no bell`);
    }
  });

  test('hex -> real: the window\'s table typed into the single field, Tab to its button, Enter', async () => {
    const page = await freshPage();
    for (const { pattern, text } of windowTables().hexToReal) {
      await clearField(page, 1001);
      await page.keyboard.type(pattern);
      // Tab order: 1001, 1002, 1003, 1004.
      for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.dataset.command), '1004');
      await page.keyboard.press('Enter');
      assert.equal(await field(page, 1000).inputValue(), text, `"${pattern}"`);
    }
  });

  test('integers both ways by their buttons', async () => {
    const page = await freshPage();
    const cases = [
      [1006, '4294967295', 1008, 1007, 'FFFFFFFF'], [1006, '4294967296', 1008, 1007, '00000000'],
      [1006, '007', 1008, 1007, '00000007'], [1007, 'ff', 1009, 1006, '255'], [1007, '', 1009, 1006, '0'],
    ];
    for (const [source, text, command, target, shown] of cases) {
      await clearField(page, source);
      await page.keyboard.type(text);
      await page.click(`button[data-command="${command}"]`);
      assert.equal(await field(page, target).inputValue(), shown, `${text} by ${command}`);
    }
  });

  test('Enter in any field runs only the default command', async () => {
    const page = await freshPage();
    for (const id of [1000, 1001, 1002, 1006, 1007]) {
      await clearField(page, 1000);
      await page.keyboard.type('2');
      await clearField(page, 1007);
      await page.keyboard.type('0');
      await field(page, id).focus();
      await page.keyboard.press('Enter');
      assert.equal(await field(page, 1001).inputValue(), '40000000', `Enter in ${id}`);
      assert.equal(await field(page, 1002).inputValue(), '4000000000000000', `Enter in ${id}`);
      assert.equal(await field(page, 1007).inputValue(), '0', `Enter in ${id} left the integers`);
    }
  });
});

describe('the filters and limits', () => {
  // field, keys typed, text shown, bells rung
  const typed = [
    [1000, '12a-3.5,e+', '123.5', 5],
    [1001, '0f', '0F', 0],
    [1001, 'aBc7', 'ABC7', 0],
    [1001, 'g -.xZ+2', '2', 0],
    [1001, '123456789', '12345678', 0],
    [1002, '0123456789abcdefA', '0123456789ABCDEF', 0],
    [1006, '12a-34', '1234', 0],
    [1006, '12345678901', '1234567890', 0],
    [1007, 'xyz123456789', '12345678', 0],
  ];
  test('typed keys: what each field takes, rings and limits', async () => {
    const page = await freshPage();
    for (const [id, keys, shown, bells] of typed) {
      await clearField(page, id);
      const before = await beeps(page);
      await page.keyboard.type(keys);
      assert.equal(await field(page, id).inputValue(), shown, `"${keys}" typed into ${id}`);
      assert.equal(await beeps(page) - before, bells, `bells for "${keys}" in ${id}`);
    }
  });

  test('Ctrl+V, Ctrl+C, Ctrl+X and Ctrl+Z are swallowed; a bell in the real field only', async () => {
    const page = await freshPage();
    for (const [id, bellsPerKey] of [[1000, 1], [1001, 0], [1007, 0]]) {
      await clearField(page, id);
      await page.keyboard.type('12');
      await page.evaluate(() => navigator.clipboard.writeText('999'));
      const before = await beeps(page);
      await page.keyboard.press('Control+V');
      await page.keyboard.press('Home');
      await page.keyboard.press('Shift+End');
      await page.keyboard.press('Control+X');
      await page.keyboard.press('Control+C');
      await page.keyboard.press('End');
      await page.keyboard.press('Control+Z');
      assert.equal(await field(page, id).inputValue(), '12', `field ${id}`);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '999', `clipboard after field ${id}`);
      assert.equal(await beeps(page) - before, 4 * bellsPerKey, `bells in field ${id}`);
    }
  });

  test('a paste passes the filters but not the limits', async () => {
    const page = await freshPage();
    const pasted = [
      [1001, 'abcdefghijk', 'ABCDEFGH'], [1002, '0123456789abcdefXYZ', '0123456789ABCDEF'],
      [1007, 'xyz123456789', 'XYZ12345'], [1006, '12345678901', '1234567890'], [1000, '-1.5e+3 ', '-1.5e+3 '],
    ];
    for (const [id, text, shown] of pasted) {
      await clearField(page, id);
      await pasteText(page, text);
      assert.equal(await field(page, id).inputValue(), shown, `"${text}" pasted into ${id}`);
    }
    await page.keyboard.press('Enter');
    assert.equal(await field(page, 1001).inputValue(), 'C4BB8000');
    assert.equal(await field(page, 1002).inputValue(), 'C097700000000000');
  });

  test('what an input method composes goes through the filters, byte by GBK byte', async () => {
    const page = await freshPage();
    const cdp = await page.context().newCDPSession(page);
    const compose = async (text) => {
      await cdp.send('Input.imeSetComposition', { text: 'ni', selectionStart: 2, selectionEnd: 2 });
      await cdp.send('Input.insertText', { text });
    };
    // field, composed text, text shown, bells rung: 你 is two GBK bytes, both refused.
    for (const [id, text, shown, bells] of [[1000, '你', '12', 2], [1001, '你', '12', 0], [1006, '５', '12', 0],
      [1006, '3', '123', 0]]) {
      await clearField(page, id);
      await page.keyboard.type('12');
      const before = await beeps(page);
      await compose(text);
      assert.equal(await field(page, id).inputValue(), shown, `${text} composed in ${id}`);
      assert.equal(await beeps(page) - before, bells, `bells for ${text} in ${id}`);
    }
  });

  test('editing keys are keys, not characters: they work in filtered fields', async () => {
    const page = await freshPage();
    for (const id of [1000, 1001, 1007]) {
      await clearField(page, id);
      await page.keyboard.type('12345');
      for (const key of ['ArrowLeft', 'ArrowLeft', 'Backspace', 'Home', 'Delete', 'ArrowRight']) await page.keyboard.press(key);
      await page.keyboard.type('9');
      assert.equal(await field(page, id).inputValue(), '2945', `field ${id}`);
    }
  });
});

describe('About, closing and the pointer', () => {
  test('the icon, the contact line and F1 show the About message, decoded from GBK', async () => {
    const page = await freshPage();
    const about = aboutText();
    for (const open of [() => page.click('[data-command="1005"]'), () => page.click('[data-command="1010"]'),
      () => page.keyboard.press('F1')]) {
      await open();
      const box = page.locator('dialog.message-box');
      assert.equal(await box.evaluate((b) => b.open), true);
      assert.equal(await box.locator('.message-text').textContent(), about.text);
      assert.equal(await box.locator('.dialog-caption').textContent(), about.caption);
      await page.keyboard.press('Enter');
      assert.equal(await box.evaluate((b) => b.open), false);
    }
    assert.match(about.text, /浮点数与十六进制互转工具/);
  });

  test('Escape closes the window with result 2; opening it again starts afresh', async () => {
    const page = await freshPage();
    await clearField(page, 1000);
    await page.keyboard.type('7');
    await page.keyboard.press('Escape');
    assert.deepEqual(await page.$eval('.dialog', (d) => [d.dataset.state, d.dataset.result]), ['closed', '2']);
    assert.equal(await field(page, 1000).isDisabled(), true);
    await page.keyboard.press('Enter');  // the focus is on "open again"
    await page.waitForFunction(() => document.querySelector('.dialog').dataset.state === 'open');
    assert.equal(await field(page, 1000).inputValue(), '3.141');
    await clearField(page, 1001);
    await page.keyboard.type('g1');  // the filters are on again, once
    assert.equal(await field(page, 1001).inputValue(), '1');
  });

  test('the hand over the contact line, the arrow over the icon', async () => {
    const page = await freshPage();
    const pointer = async (id) => {
      await page.hover(`[data-command="${id}"]`);
      return page.$eval(`[data-command="${id}"]`, (e) => getComputedStyle(e).cursor);
    };
    assert.equal(await pointer(1010), 'pointer');
    assert.equal(await pointer(1005), 'default');
  });
});
