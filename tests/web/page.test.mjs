// The inspector as its users meet it: what a pasted text is read as, what
// a click changes and what it leaves, answers on each key, the bits of a
// format in one row with their fields named, a phone's width, the
// accessibility checker's verdict in the states a user reaches, and the
// page's small faults (links, language tags, Back, a missing module).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, test } from 'node:test';
import { axeViolations, openPage, repoRoot, useSiteAndBrowser } from './harness.mjs';

const shared = useSiteAndBrowser();
const cliProgram = process.env.QUENVAR_CLI ?? join(repoRoot, 'build/wasm/host-cli/cli/quenvar-cli');
const card = (page, format) => page.locator(`.format-card[data-format="${format}"]`);
const record = (page) => page.$eval('#inspect-record', (e) => JSON.parse(e.textContent));
const cards = (page) => page.$$eval('.format-card', (list) => list.map((c) => c.dataset.format));

// Replaces the input's text by keys, as a user types it: Ctrl+A, then each character.
async function typeInput(page, text) {
  await page.focus('#inspect-input');
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

describe('what the input is read as', () => {
  // Typed into the default "as its characters say": the reading the page
  // names, the pattern of the format it lands on, and the other readings offered.
  const kReadings = [
    { text: '0.1', says: /decimal/, format: 'binary32', pattern: '3DCCCCCD', others: [] },
    { text: '0x3FB999999999999A', says: /binary64 pattern/, format: 'binary64', pattern: '3FB999999999999A', others: ['decimal'] },
    { text: '3DCCCCCD', says: /binary32 pattern/, none: true, format: 'binary32', pattern: '3DCCCCCD', others: [] },
    { text: 'CD CC CC 3D', says: /binary32 memory bytes, little-endian/, none: true, format: 'binary32', pattern: '3DCCCCCD',
      others: ['binary32:bytes'] },
    { text: '3DCC_CCCD', says: /binary32 pattern/, none: true, format: 'binary32', pattern: '3DCCCCCD', others: [] },
    { text: '3C00', says: /binary16 pattern/, none: true, format: 'binary16', pattern: '3C00', others: ['bfloat16'] },
    { text: '12345678', says: /decimal/, format: 'binary32', pattern: '4B3C614E', others: ['binary32'] },
    { text: '0x3f8', says: /decimal/, format: 'binary32', pattern: '447E0000',
      others: ['binary16', 'bfloat16', 'binary32', 'binary64', 'x87', 'binary128'] },
  ];
  test('decimal text, 0x and bare patterns by their digit count, memory bytes', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=single,double&lang=en', language: 'en-US' });
    for (const c of kReadings) {
      await typeInput(page, c.text);
      const line = await page.textContent('#inspect-reading');
      assert.match(line, c.says, `${c.text}: ${line}`);
      assert.equal(/no number/.test(line), Boolean(c.none), `${c.text}: ${line}`);
      assert.equal((await record(page))[c.format]?.pattern, c.pattern, c.text);
      assert.deepEqual(await page.$$eval('.other-reading', (b) => b.map((x) => x.dataset.reading)), c.others, c.text);
      assert.ok((await cards(page)).includes(c.format), `${c.text}: its format's card shows`);
      assert.equal(await page.inputValue('#inspect-from'), 'auto');
    }
  });

  test('another reading is one click away, and then the choice', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&lang=en', language: 'en-US' });
    await typeInput(page, '3C00');
    await page.click('.other-reading[data-reading="bfloat16"]');
    assert.equal(await page.inputValue('#inspect-from'), 'bfloat16');
    assert.equal((await record(page)).bfloat16.pattern, '3C00');
    assert.equal((await record(page)).bfloat16.exact, '0.0078125');
    // Chosen as decimal, a 0x pattern is the integer, with the pattern offered.
    await page.selectOption('#inspect-from', 'decimal');
    await typeInput(page, '0x3FB999999999999A');
    assert.equal((await record(page)).binary64.pattern, '43CFDCCCCCCCCCCD');
    await page.click('.other-reading[data-reading="binary64"]');
    assert.equal((await record(page)).binary64.shortest, '0.1');
    // Chosen as a binary32 pattern, memory bytes are offered as such.
    await page.selectOption('#inspect-from', 'binary32');
    await typeInput(page, 'CD CC CC 3D');
    assert.equal((await record(page)).binary32.pattern, 'CDCCCC3D');
    await page.click('.other-reading[data-reading="binary32:bytes"]');
    assert.equal((await record(page)).binary32.pattern, '3DCCCCCD');
    assert.equal(await page.inputValue('#inspect-from'), 'binary32:bytes');
  });

  test('a click on a bit or a neighbour leaves "Read as" alone: a decimal typed next reads as one', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=single,double' });
    await card(page, 'binary32').locator('.bit[data-bit="0"]').click();
    assert.equal((await record(page)).binary32.pattern, '3DCCCCCC');
    await card(page, 'binary32').locator('.step-up').click();
    assert.equal((await record(page)).binary32.pattern, '3DCCCCCD');
    assert.equal(await page.inputValue('#inspect-from'), 'auto');
    await typeInput(page, '0.30000000000000004');
    await page.keyboard.press('Enter');
    const answer = await record(page);
    assert.equal(answer.status, 'ok');
    assert.equal(answer.binary64.pattern, '3FD3333333333334');
    assert.deepEqual(await cards(page), ['binary32', 'binary64']);
  });

  test('a click on a bit of the second card leaves that card where it is', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=single,double' });
    // The second card's bit 0, twice: the same card both times.
    const second = page.locator('.format-card:nth-child(2) .bit[data-bit="0"]');
    await second.click();
    assert.equal((await record(page)).binary64.pattern, '3FB999999999999B');
    assert.deepEqual(await cards(page), ['binary32', 'binary64']);
    await second.click();
    assert.equal((await record(page)).binary64.pattern, '3FB999999999999A');
    assert.deepEqual(await cards(page), ['binary32', 'binary64']);
  });

  test('the formats shown are the ones ticked, no more and no fewer', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=single,double&lang=en', language: 'en-US' });
    await page.uncheck('#target-binary32');
    await page.uncheck('#target-binary64');
    assert.deepEqual(await page.$$eval('.targets input:checked', (boxes) => boxes.length), 0);
    assert.deepEqual(await cards(page), []);
    assert.match(await page.textContent('#inspect-results'), /No format is ticked/);
    // A pattern's own format unticked: its card goes too.
    const pattern = await openPage(shared.browser, shared.site.url, { hash: 'v=3DCCCCCD&f=binary32&t=single,double' });
    await pattern.uncheck('#target-binary32');
    assert.deepEqual(await cards(pattern), ['binary64']);
    assert.equal((await record(pattern)).binary64.pattern, '3FB99999A0000000');
  });
});

describe('messages', () => {
  // The command line's human answer for a rejected input: "  error: REASON (byte N)".
  function cliRejection(args, input, chinese) {
    const env = { ...process.env, LANG: chinese ? 'zh_CN.UTF-8' : 'C.UTF-8', LC_ALL: '' };
    let output;
    try {
      output = execFileSync(cliProgram, [...args, '--', input], { encoding: 'utf8', env, stdio: ['ignore', 'pipe', 'ignore'] });
    } catch (failure) {
      output = failure.stdout;
    }
    const [, label, reason, byte] = /^ {2}(\S+): (.+) \(\S+ (\d+)\)$/m.exec(output);
    return { label, reason, byte: Number(byte) };
  }
  // Inputs the page refuses, with the command line's options for the same reading.
  const kRejected = [
    { hash: 'f=decimal&t=single', args: ['--to', 'single'], input: '12ab', at: 3 },
    { hash: 'f=decimal&t=single', args: ['--to', 'single'], input: '−1', at: 1 },
    { hash: 't=single', args: ['--to', 'single'], input: '', at: 1 },
    { hash: 'f=binary32', args: ['--from', 'binary32'], input: '3DCCXCCD', at: 5 },
    { hash: 'f=binary32&b=1', args: ['--from', 'binary32', '--bytes'], input: 'CD CC CC', at: 9 },
  ];
  test('the command line\'s words, where it stops in characters, never a code', async () => {
    for (const [language, character, chinese] of [['en', 'character', false], ['zh', '字符', true]]) {
      const page = await openPage(shared.browser, shared.site.url, { hash: `v=0&lang=${language}` });
      for (const c of kRejected) {
        await page.evaluate((h) => { location.hash = h; }, `v=${encodeURIComponent(c.input)}&${c.hash}&lang=${language}`);
        await page.waitForFunction((v) => document.querySelector('#inspect-input').value === v, c.input);
        const message = await page.textContent('.rejected');
        const cli = cliRejection(c.args, c.input, chinese);
        const code = (await record(page)).error;
        assert.ok(message.startsWith(`${cli.label}: ${cli.reason} (${character} ${c.at})`), `${c.input}: ${message}`);
        if (!cli.reason.includes(code)) assert.ok(!message.includes(code), `${c.input}: the code ${code} in ${message}`);
        assert.equal(/[\u4e00-\u9fff]/.test(message), chinese, message);
      }
      await page.context().close();
    }
  });

  test('the card\'s labels, classes and flags in the command line\'s words', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=1e-40&f=decimal&t=single&lang=zh' });
    const cli = execFileSync(cliProgram, ['--to', 'single', '--', '1e-40'],
      { encoding: 'utf8', env: { ...process.env, LANG: 'zh_CN.UTF-8', LC_ALL: '' } });
    const shown = (field) => card(page, 'binary32').locator(`dd[data-field="${field}"]`).textContent();
    assert.equal(await shown('class'), /类别\s+(\S+)/.exec(cli)[1]);
    const words = (list) => list.trim().split(/[,、]\s*/);
    assert.deepEqual(words(await shown('flags')), words(/标志\s+(.+)$/m.exec(cli)[1]));
    assert.match(await shown('fields'), /^符号位 0 {2}阶码 0 /);
    assert.match(cli, /符号位 0 {2}阶码 0 /);
  });
});

describe('answers on each key', () => {
  test('each key redraws the answer; the text and its caret stay; one history entry for the run', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=double' });
    const entries = await page.evaluate(() => history.length);
    await typeInput(page, '2.5');
    assert.equal((await record(page)).binary64.pattern, '4004000000000000');
    await page.keyboard.press('Home');
    await page.keyboard.type('1');
    assert.equal(await page.inputValue('#inspect-input'), '12.5');
    assert.equal(await page.evaluate(() => document.getElementById('inspect-input').selectionStart), 1);
    assert.equal((await record(page)).input, '12.5');
    // The address follows once the keys pause.
    await page.waitForFunction(() => location.hash.startsWith('#v=12.5&'), null, { timeout: 2000 });
    assert.equal(await page.evaluate(() => history.length), entries + 1);
  });
});

// The exact significand m of a pattern whose fraction field is fraction
// (fractionBits wide) and whose leading bit is lead: lead.fraction in
// binary, written in decimal with BigInt (fraction * 5^bits / 10^bits).
function significandText(lead, fraction, fractionBits) {
  const digits = (fraction * 5n ** BigInt(fractionBits)).toString().padStart(fractionBits, '0').replace(/0+$/, '');
  return digits ? `${lead}.${digits}` : `${lead}`;
}

describe('each format\'s card', () => {
  test('1280 px: the bits in one row, fields named with their bit numbers, one card a row', async () => {
    const page = await openPage(shared.browser, shared.site.url,
      { hash: 'v=0.1&t=all&lang=en', language: 'en-US', viewport: { width: 1280, height: 900 } });
    const layout = await page.$$eval('.format-card', (list) => list.map((c) => ({
      format: c.dataset.format,
      left: c.getBoundingClientRect().left,
      bitRows: new Set([...c.querySelectorAll('.bit')].map((b) => Math.round(b.getBoundingClientRect().top))).size,
      fieldRows: [...c.querySelectorAll('.field')].map((f) => new Set([...f.querySelectorAll('.bit')]
        .map((b) => Math.round(b.getBoundingClientRect().top))).size),
      labels: [...c.querySelectorAll('.field-label')].map((l) => l.textContent),
    })));
    for (const { format, bitRows, fieldRows } of layout) {
      if (format === 'binary128') {
        // Its sign and exponent in one row; its fraction apart, broken between nibbles only.
        assert.deepEqual(fieldRows.slice(0, 2), [1, 1]);
        const nibbles = await card(page, format).locator('.field-fraction .nibble').evaluateAll((list) =>
          list.every((n) => new Set([...n.children].map((b) => Math.round(b.getBoundingClientRect().top))).size === 1));
        assert.ok(nibbles);
      } else {
        assert.equal(bitRows, 1, `${format}: ${bitRows} rows of bits`);
      }
    }
    assert.equal(new Set(layout.map((c) => c.left)).size, 1, 'one card a row');
    assert.deepEqual(layout.find((c) => c.format === 'binary32').labels, ['sign 31', 'exponent 30–23', 'fraction 22–0']);
    assert.deepEqual(layout.find((c) => c.format === 'x87').labels, ['sign 79', 'exponent 78–64', 'integer bit 63', 'fraction 62–0']);
    const neighbours = await card(page, 'binary32').locator('.neighbours').textContent();
    assert.match(neighbours, /3DCCCCCC 0\.099999994/);
    assert.match(neighbours, /3DCCCCCE 0\.10000001/);
  });

  // The value as sign × 2^exponent × significand, the significand worked
  // out here from the pattern's fields.
  const kDecompositions = [
    { format: 'binary32', pattern: '3DCCCCCD', text: `+1 × 2^-4 × ${significandText(1, 0x4CCCCDn, 23)}` },
    { format: 'binary32', pattern: 'BF800000', text: '-1 × 2^0 × 1' },
    { format: 'binary32', pattern: '00000001', text: `+1 × 2^-126 × ${significandText(0, 1n, 23)}` },
    { format: 'binary16', pattern: '8000', text: '-1 × 2^-14 × 0' },
    { format: 'x87', pattern: '00000000000000000001', text: `+1 × 2^-16382 × ${significandText(0, 1n, 63)}` },
    { format: 'binary128', pattern: '3FFF8000000000000000000000000000', text: `+1 × 2^0 × ${significandText(1, 1n << 111n, 112)}` },
    { format: 'binary64', pattern: '7FF0000000000000', text: null },
  ];
  test('the value decomposed into sign, power of two and significand', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1' });
    assert.equal(significandText(1, 0x4CCCCDn, 23), '1.60000002384185791015625');
    for (const c of kDecompositions) {
      await page.evaluate(([v, f]) => { location.hash = `v=${v}&f=${f}&t=${f}`; }, [c.pattern, c.format]);
      await page.waitForFunction((p) => JSON.parse(document.querySelector('#inspect-record').textContent).input === p, c.pattern);
      const shown = await card(page, c.format).locator('dd[data-field="value"]').evaluateAll((d) => d.map((x) => x.textContent));
      assert.deepEqual(shown, c.text === null ? [] : [c.text], `${c.format} ${c.pattern}`);
    }
  });

  test('390 px: no sideways scrolling, every target at least 24 px', async () => {
    const page = await openPage(shared.browser, shared.site.url,
      { hash: 'v=0.1&t=all&lang=en', language: 'en-US', viewport: { width: 390, height: 844 } });
    const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    assert.ok(widths[0] <= widths[1], `page ${widths[0]} px wide in a window of ${widths[1]}`);
    const small = await page.$$eval('#inspector button, #inspector input, #inspector select, #inspector summary, #language',
      (list) => list.map((e) => [e.className || e.id || e.tagName, e.getBoundingClientRect()])
        .filter(([, r]) => r.width > 0 && (r.width < 24 || r.height < 24)).map(([name, r]) => `${name} ${r.width}×${r.height}`));
    assert.deepEqual(small, []);
  });
});

// The contrast of two CSS colours "rgb(r, g, b)", as the accessibility guidelines define it.
function contrast(a, b) {
  const luminance = (color) => {
    const [r, g, bl] = color.match(/[\d.]+/g).slice(0, 3).map(Number).map((c) => {
      const s = c / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

describe('accessibility', () => {
  test('no violation in the states a user reaches', async () => {
    const states = [
      ['the default page', {}, null],
      ['all six formats', { hash: 'v=0.1&t=all' }, null],
      ['a rejected input', { hash: 'v=12ab&f=decimal&t=single' }, null],
      ['in English', { hash: 'v=0.1&t=all&lang=en', language: 'en-US' }, null],
      ['the About box', {}, (page) => page.keyboard.press('F1')],
      ['the window closed', {}, (page) => page.keyboard.press('Escape')],
      ['a phone\'s width', { hash: 'v=0.1&t=all', viewport: { width: 390, height: 844 } }, null],
    ];
    for (const [name, options, act] of states) {
      const page = await openPage(shared.browser, shared.site.url, options);
      if (act) await act(page);
      const rules = options.viewport ? { 'target-size': { enabled: true } } : {};
      assert.deepEqual(await axeViolations(page, rules), [], name);
      await page.context().close();
    }
  });

  test('the About box has a name; the live region says a line, not the cards', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=all' });
    const live = await page.$$eval('[aria-live], [role="status"], [role="alert"]',
      (list) => list.filter((e) => e.checkVisibility() || e.id === 'inspect-summary').map((e) => e.textContent.length));
    assert.ok(live.length >= 1 && live.every((n) => n > 0 && n < 400), `live regions of ${live} characters`);
    assert.equal(await page.$$eval('.format-card', (list) => list.some((c) => c.closest('[aria-live], [role="status"]'))), false);
    await page.click('[data-command="1005"]');
    const caption = await page.textContent('dialog.message-box .dialog-caption');
    assert.ok(caption.length > 0);
    assert.equal(await page.getByRole('dialog', { name: caption }).count(), 1);
  });

  test('the focus ring stands out at least 3:1 from what is around it', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=all' });
    const ratios = [];
    for (const selector of ['#inspect-input', '.format-card[data-format="binary32"] .bit.sign',
      '.format-card[data-format="binary32"] .bit[data-bit="10"]', '.format-card[data-format="binary32"] .step-up', '#language']) {
      await page.focus(selector);
      await page.keyboard.press('Shift');  // a key: the ring of keyboard focus
      const colours = await page.$eval(selector, (e) => {
        const opaque = (node) => {
          for (; node; node = node.parentElement) {
            const bg = getComputedStyle(node).backgroundColor;
            if (!/rgba\(.*, 0\)$/.test(bg) && bg !== 'transparent') return bg;
          }
          return 'rgb(255, 255, 255)';
        };
        const around = [opaque(e.parentElement), ...[e.previousElementSibling, e.nextElementSibling].filter(Boolean).map(opaque)];
        return { ring: getComputedStyle(e).outlineColor, style: getComputedStyle(e).outlineStyle, around };
      });
      assert.notEqual(colours.style, 'none', selector);
      for (const bg of colours.around) ratios.push([selector, bg, contrast(colours.ring, bg)]);
    }
    const low = ratios.filter(([, , r]) => r < 3).map(([s, bg, r]) => `${s} on ${bg}: ${r.toFixed(2)}`);
    assert.deepEqual(low, []);
  });

  test('every text in the other language is marked with its own', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=all&lang=en', language: 'en-US' });
    // In English, the window's labels and the About box are Chinese.
    await page.click('[data-command="1005"]');
    const unmarked = await page.evaluate(() => {
      const found = [];
      const cjk = /[\u3000-\u9fff\uff00-\uffef]/;
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (cjk.test(node.data) && !node.parentElement.closest('[lang]').lang.startsWith('zh')) found.push(node.data.slice(0, 20));
      }
      for (const e of document.querySelectorAll('[aria-label], [title]')) {
        for (const text of [e.getAttribute('aria-label'), e.title]) {
          if (text && cjk.test(text) && !e.closest('[lang]').lang.startsWith('zh')) found.push(text.slice(0, 20));
        }
      }
      return found;
    });
    assert.deepEqual(unmarked, []);
    const chinese = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&lang=zh' });
    assert.equal(await chinese.$eval('#language', (b) => [b.textContent, b.lang].join(' ')), 'English en');
  });
});

describe('the small faults', () => {
  test('the window opened again by its keys has the focus in its first field', async () => {
    const page = await openPage(shared.browser, shared.site.url);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('.dialog').dataset.state === 'open');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.field), '1000');
  });

  test('a plus in a link is a plus; lang takes a region and any case', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=1e+5&f=decimal&t=single' });
    const answer = await record(page);
    assert.equal(answer.input, '1e+5');
    assert.equal(answer.binary32.pattern, '47C35000');
    for (const lang of ['zh-CN', 'ZH', 'zh-hans']) {
      const chinese = await openPage(shared.browser, shared.site.url, { hash: `v=1&lang=${lang}`, language: 'en-US' });
      assert.equal(await chinese.evaluate(() => document.documentElement.lang), 'zh-Hans', lang);
      await chinese.context().close();
    }
  });

  test('Back draws the view once', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=single' });
    await card(page, 'binary32').locator('.step-up').click();
    await page.evaluate(() => {
      window.redraws = 0;
      new MutationObserver((changes) => { window.redraws += changes.length; })
        .observe(document.getElementById('inspect-results'), { childList: true });
    });
    await page.goBack();
    await page.waitForFunction(() => JSON.parse(document.querySelector('#inspect-record').textContent).binary32.pattern === '3DCCCCCD');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.redraws), 1);
  });

  test('web/index.html opened directly says what to open instead', async () => {
    const context = await shared.browser.newContext({ locale: 'en-US' });
    const page = await context.newPage();
    await page.goto(pathToFileURL(join(repoRoot, 'web/index.html')).href);
    const note = page.locator('#not-started');
    assert.equal(await note.isVisible(), true);
    assert.match(await note.textContent(), /build\/wasm\/site\/index\.html/);
    assert.match(await note.textContent(), /scripts\/serve-web\.sh/);
    assert.equal(await page.locator('noscript').count(), 1);
    await context.close();
  });

  test('a module that fails to load: a message in the page\'s language, and the window unavailable', async () => {
    for (const [language, failed, unavailable] of [['zh-CN', /无法载入/, /不可用/], ['en-US', /could not be loaded/, /unavailable/]]) {
      const context = await shared.browser.newContext({ locale: language });
      const page = await context.newPage();
      await page.route('**/quenvar.wasm', (route) => route.fulfill({ status: 404, body: '' }));
      await page.goto(shared.site.url);
      await page.waitForFunction(() => document.body.dataset.ready !== undefined);
      assert.equal(await page.evaluate(() => document.body.dataset.ready), 'failed');
      assert.match(await page.textContent('#failure'), failed);
      assert.equal(await page.isVisible('#failure'), true);
      assert.match(await page.textContent('.dialog-closed'), unavailable);
      assert.equal(await page.isVisible('.dialog-closed'), true);
      assert.equal(await page.locator('input[data-field="1000"]').isDisabled(), true);
      await context.close();
    }
  });
});
