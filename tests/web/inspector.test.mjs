// The page's inspector against the command line: for the inputs and
// options of the command line's case table (and a few of the page's own),
// the record the page offers is the one quenvar-cli --format json writes.
// Then what the user does to a view: a bit clicked, a step up or down, the
// rounding direction, the language, and a link that names a view.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { openPage, repoRoot, useSiteAndBrowser } from './harness.mjs';
import { cliDescribeCases } from './sources.mjs';

const cliProgram = process.env.QUENVAR_CLI ?? join(repoRoot, 'build/wasm/host-cli/cli/quenvar-cli');

const shared = useSiteAndBrowser();
// The command line's records for inputs, one per input, without the line number.
function cliRecords(options) {
  const args = ['--format', 'json'];
  if (options.to) args.push('--to', options.to);
  if (options.from) args.push('--from', options.from);
  if (options.round) args.push('--round', options.round);
  if (options.bytes) args.push('--bytes');
  if (options.bigEndian) args.push('--be');
  args.push('--', ...options.inputs);
  let output;
  try {
    output = execFileSync(cliProgram, args, { encoding: 'utf8' });
  } catch (failure) {
    // Status 1: some input was rejected; its record is still written.
    // Status 2: a usage error ("--to nosuch"), which writes no record.
    if (failure.status === 2) return null;
    if (failure.status !== 1) throw failure;
    output = failure.stdout;
  }
  return output.trim().split('\n').map((line) => withoutLine(JSON.parse(line)));
}

function withoutLine(record) {
  const { line, ...rest } = record;
  return rest;
}

// The address that shows input with the options, as a user's link would.
function hashOf(options, input) {
  const address = new URLSearchParams({ v: input });
  if (options.to) address.set('t', options.to);
  if (options.from) address.set('f', options.from);
  if (options.round) address.set('r', options.round);
  if (options.bytes) address.set('b', '1');
  if (options.bigEndian) address.set('o', 'be');
  return address.toString();
}

// Records are compared field by field; a failure names the first fields
// that differ, cut short (exact values run to thousands of digits).
function assertSameRecord(actual, expected, what) {
  const differences = [];
  const walk = (a, e, path) => {
    if (typeof a === 'object' && a !== null && typeof e === 'object' && e !== null) {
      for (const key of new Set([...Object.keys(a), ...Object.keys(e)])) walk(a[key], e[key], `${path}.${key}`);
    } else if (a !== e) {
      const short = (v) => (JSON.stringify(v) ?? 'undefined').slice(0, 60);
      differences.push(`${path}: page ${short(a)}, cli ${short(e)}`);
    }
  };
  walk(actual, expected, 'record');
  assert.deepEqual(differences, [], `${what}: ${differences.slice(0, 4).join('; ')}`);
}

const pageRecord = async (page) => withoutLine(JSON.parse(await page.$eval('#inspect-record', (e) => e.textContent)));

async function showHash(page, hash) {
  const before = await page.$eval('#inspect-record', (e) => e.textContent);
  await page.evaluate((h) => { location.hash = h; }, hash);
  await page.waitForFunction((b) => document.querySelector('#inspect-record').textContent !== b, before, { timeout: 2000 })
    .catch(() => {});  // the same record twice is no change
}

// The page's own inputs beside the case table: every format and class.
const kOwnCases = [
  { name: 'all six formats, to nearest', to: 'all', inputs: ['0.1', '-0', '1e-4951', '65504', 'inf', 'nan(0x12)', '1.#QNAN'] },
  { name: 'the single from the double differs', to: 'single', inputs: ['1.00000005960464477550'] },
  { name: 'up, on the subnormal boundary', to: 'all', round: 'up', inputs: ['1e-46', '-3.4028235677973366e38'] },
  { name: 'x87 patterns the hardware rejects', from: 'x87', to: 'double', inputs: ['7FFF0000000000000001', '00000000000000000001', '3FFF0000000000000000'] },
  { name: 'binary128 bytes, little-endian', from: 'binary128', bytes: true, to: 'x87',
    inputs: ['01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00'] },
  { name: 'the formats of machine learning', to: 'ml', inputs: ['448', '-0', 'nan', '-inf', '1e-40', '6e4'] },
  { name: 'a tf32 word into FP8 E4M3', from: 'tf32', to: 'e4m3', inputs: ['43E00000', 'FF800000', '3F801000'] },
];

describe('the inspector shows the command line\'s records', () => {
  for (const group of [{ title: 'the command line\'s case table', cases: cliDescribeCases() },
    { title: 'the page\'s own inputs', cases: kOwnCases }]) {
    test(group.title, async (t) => {
      assert.ok(group.cases.length > 0);
      const page = await openPage(shared.browser, shared.site.url);
      let compared = 0;
      for (const options of group.cases) {
        const expected = cliRecords(options);
        if (expected === null) continue;
        for (const [i, input] of options.inputs.entries()) {
          await showHash(page, hashOf(options, input));
          assertSameRecord(await pageRecord(page), expected[i], `${options.name}: ${input}`);
          ++compared;
        }
      }
      assert.ok(compared >= group.cases.length - 1, `${compared} inputs compared`);
      t.diagnostic(`${compared} inputs of ${group.cases.length} command lines compared with quenvar-cli`);
      assert.deepEqual(page.problems, []);
    });
  }
});

describe('what the user does to a view', () => {
  const card = (page, format) => page.locator(`.format-card[data-format="${format}"]`);
  const field = (page, format, name) => page.$eval('#inspect-record', (e, [f, n]) => JSON.parse(e.textContent)[f][n], [format, name]);

  test('a click on a bit flips it and describes the new pattern', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=1&t=single' });
    await card(page, 'binary32').locator('.bit[data-bit="31"]').click();
    assert.equal(await field(page, 'binary32', 'pattern'), 'BF800000');
    assertSameRecord(await pageRecord(page), cliRecords({ from: 'binary32', to: 'single', inputs: ['BF800000'] })[0]);
    assert.match(page.url(), /#v=BF800000&f=binary32/);
    // By keys: Right moves to bit 30, Space flips it: BF800000 -> FF800000 (-inf).
    await card(page, 'binary32').locator('.bit[data-bit="31"]').focus();
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Space');
    assert.equal(await field(page, 'binary32', 'pattern'), 'FF800000');
    assert.equal(await field(page, 'binary32', 'class'), 'infinity');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.bit), '30');
  });

  test('up and down step one ulp, by a click and by Alt+arrows', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=single' });
    await card(page, 'binary32').locator('.step-up').click();
    assert.equal(await field(page, 'binary32', 'pattern'), '3DCCCCCE');
    await card(page, 'binary32').locator('.step-down').focus();
    await page.keyboard.press('Alt+ArrowDown');
    await page.keyboard.press('Alt+ArrowDown');
    assert.equal(await field(page, 'binary32', 'pattern'), '3DCCCCCC');
    await page.goBack();
    await page.waitForFunction(() => JSON.parse(document.querySelector('#inspect-record').textContent).binary32.pattern === '3DCCCCCD');
  });

  test('the rounding direction changes the reading', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=single' });
    assert.equal(await field(page, 'binary32', 'pattern'), '3DCCCCCD');
    await page.selectOption('#inspect-rounding', 'down');
    assert.equal(await field(page, 'binary32', 'pattern'), '3DCCCCCC');
    assert.match(page.url(), /r=down/);
    await page.focus('#inspect-rounding');
    await page.keyboard.press('ArrowUp');  // toward zero: the same for a positive value
    assert.equal(await page.$eval('#inspect-rounding', (s) => s.value), 'up');
    assert.equal(await field(page, 'binary32', 'pattern'), '3DCCCCCD');
  });

  test('the language follows the browser, the switch and the address', async () => {
    const english = await openPage(shared.browser, shared.site.url, { language: 'en-US' });
    assert.equal(await english.evaluate(() => document.documentElement.lang), 'en');
    assert.equal(await english.textContent('#inspector-heading'), 'The inspector');
    await english.click('#language');
    assert.equal(await english.evaluate(() => document.documentElement.lang), 'zh-Hans');
    assert.equal(await english.textContent('#inspector-heading'), '检查器');
    assert.equal(await english.textContent('.format-card[data-format="binary32"] dt'), '位模式');
    assert.match(english.url(), /lang=zh/);
    // The window keeps its own labels in both languages.
    assert.equal(await english.textContent('button[data-command="1003"]'), '转16进制');
    const chinese = await openPage(shared.browser, shared.site.url, { language: 'zh-CN', hash: 'v=2&lang=en' });
    assert.equal(await chinese.evaluate(() => document.documentElement.lang), 'en');
  });

  test('a link opens the view it names', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=1.5&t=half,x87&r=zero&lang=en', language: 'zh-CN' });
    assert.equal(await page.inputValue('#inspect-input'), '1.5');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'inspect-input');
    assert.equal(await page.$eval('#inspect-rounding', (s) => s.value), 'toward-zero');
    assert.deepEqual(await page.$$eval('.targets input:checked', (boxes) => boxes.map((b) => b.value)), ['binary16', 'x87']);
    assert.deepEqual(await page.$$eval('.format-card', (cards) => cards.map((c) => c.dataset.format)), ['binary16', 'x87']);
    assertSameRecord(await pageRecord(page), cliRecords({ to: 'half,x87', round: 'zero', inputs: ['1.5'] })[0]);
  });

  test('a typed input and Enter; a long exact value folds, all digits one click away', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 't=quad' });
    await page.fill('#inspect-input', '');
    await page.focus('#inspect-input');
    await page.keyboard.type('0x1p-16494');
    await page.keyboard.press('Enter');
    const exact = await field(page, 'binary128', 'exact');
    assert.ok(exact.length > 11000, `${exact.length} characters`);
    const shown = card(page, 'binary128').locator('.exact-text');
    assert.ok((await shown.textContent()).length < 100);
    await card(page, 'binary128').locator('.unfold').click();
    assert.equal(await shown.textContent(), exact);
  });

  test('copy buttons put the value on the clipboard; the access keys reach the controls', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=0.1&t=double&lang=en' });
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: shared.site.url });
    const copied = async (name) => {
      await card(page, 'binary64').locator(`dd[data-field="${name}"] .copy`).click();
      return page.evaluate(() => navigator.clipboard.readText());
    };
    for (const name of ['pattern', 'bytes_le', 'exact', 'shortest', 'hexfloat', 'literal']) {
      assert.equal(await copied(name), await field(page, 'binary64', name), `copy of ${name}`);
    }
    assert.equal(await copied('hexfloat'), '0x1.999999999999ap-4');
    await page.keyboard.press('Alt+R');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'inspect-rounding');
    await page.keyboard.press('Alt+I');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'inspect-input');
    await page.keyboard.press('Alt+L');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'zh-Hans');
  });

  test('a phone\'s width holds every part without sideways scrolling', async () => {
    const page = await openPage(shared.browser, shared.site.url,
      { hash: 'v=0x1p-16445&t=all', viewport: { width: 360, height: 740 } });
    for (const name of ['x87', 'binary128']) await card(page, name).locator('.unfold').click();
    const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth,
      Math.max(...[...document.querySelectorAll('.dialog, .format-card')].map((e) => e.getBoundingClientRect().right))]);
    assert.ok(widths[0] <= widths[1] && widths[2] <= widths[1], `page ${widths[0]}, parts to ${widths[2]}, window ${widths[1]}`);
  });

  test('the page words classes, fields and rejections as the command line does, in both languages', async () => {
    for (const lang of ['en', 'zh']) {
      // The command line's human text: its class row and its line for a rejected input.
      const human = (input) => {
        try {
          return execFileSync(cliProgram, ['--lang', lang, '-t', 'single', '--', input], { encoding: 'utf8' });
        } catch (failure) {
          return failure.stdout;
        }
      };
      const classRow = human('1e-45').split('\n')[6].trim().split(/\s{2,}/);
      const rejectedLine = human('12ab').split('\n')[1].trim();
      const page = await openPage(shared.browser, shared.site.url, { hash: `v=1e-45&t=single&lang=${lang}` });
      assert.equal(await card(page, 'binary32').locator('dd[data-field="class"]').textContent(), classRow[1]);
      const fields = await card(page, 'binary32').locator('dd[data-field="fields"]').textContent();
      for (const word of human('1').split('\n')[5].trim().split(/\s{2,}/).slice(1).map((part) => part.split(' ')[0]))
        assert.ok(fields.includes(word), `${lang}: "${word}" not in "${fields}"`);
      await page.fill('#inspect-input', '12ab');
      await page.press('#inspect-input', 'Enter');
      assert.equal(await page.textContent('.rejected'), rejectedLine);
    }
  });

  test('a rejected input says where it stops being a number', async () => {
    const page = await openPage(shared.browser, shared.site.url, { hash: 'v=12ab&t=single&lang=en' });
    assert.match(await page.textContent('.rejected'), /byte 3/);
    assertSameRecord(await pageRecord(page), cliRecords({ to: 'single', inputs: ['12ab'] })[0]);
  });
});
