// The web edition's figures (a benchmark, not a test): the module's size,
// how soon the page is interactive after it starts loading from a local
// server, how soon a key typed into the inspector is answered, how long
// one conversion takes in the module, and the record of
// the smallest binary128 subnormal (which holds its exact value, about
// 11,500 digits). Prints one line per figure with its goal.
//
//   node tests/web/bench.mjs        (after the wasm preset is built)
import { mkdtempSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, repoRoot, serveSite, siteDir } from './harness.mjs';

const kLoads = 25;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's own engine module is served beside the page for the timings,
// and the floor: a blank page whose one module script only marks the time.
const floorDir = mkdtempSync(join(tmpdir(), 'quenvar-floor-'));
writeFileSync(join(floorDir, 'index.html'), '<!DOCTYPE html><meta charset="utf-8"><script type="module" src="mark.js"></script>');
writeFileSync(join(floorDir, 'mark.js'), "performance.mark('quenvar-interactive'); document.body.dataset.ready = 'true';");
const site = await serveSite({ '/src/': join(repoRoot, 'web'), '/floor/': floorDir });
const browser = await launchBrowser();
try {
  const size = statSync(join(siteDir, 'quenvar.wasm')).size;
  console.log(`module size: ${size} bytes (${(size / 1024).toFixed(1)} KiB; goal at most 200 KB)`);

  // Each load in a fresh context: nothing cached, the module compiled anew.
  const firstVisits = async (url) => {
    const times = [];
    for (let i = 0; i < kLoads; ++i) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => document.body.dataset.ready === 'true');
      times.push(await page.evaluate(() => performance.getEntriesByName('quenvar-interactive')[0].startTime));
      await context.close();
    }
    return times;
  };
  const interactive = await firstVisits(site.url);
  console.log(`interactive after (a first visit, fresh browser context): median ${median(interactive).toFixed(1)} ms, ` +
    `max ${Math.max(...interactive).toFixed(1)} ms over ${kLoads} loads (goal under 150 ms)`);
  const floor = await firstVisits(`${site.url}floor/`);
  console.log(`  the floor, a blank page with one module script, the same way: median ${median(floor).toFixed(1)} ms, ` +
    `max ${Math.max(...floor).toFixed(1)} ms`);
  // The same, reloaded in one context: the files come from the browser's cache.
  const again = [];
  {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(site.url);
    for (let i = 0; i < kLoads; ++i) {
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.ready === 'true');
      again.push(await page.evaluate(() => performance.getEntriesByName('quenvar-interactive')[0].startTime));
    }
    await context.close();
  }
  console.log(`interactive after (a reload, files cached): median ${median(again).toFixed(1)} ms, ` +
    `max ${Math.max(...again).toFixed(1)} ms over ${kLoads} loads`);

  // A key typed into the inspector's input to its answer redrawn and laid
  // out: timed from the key's keydown to the end of the input's handlers
  // (the inspector's redraw, then a forced layout), over real keys typed
  // and erased, with two formats and with all six.
  for (const [formats, goal] of [['single,double', 16], ['all', 33]]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await context.newPage();
    await page.goto(`${site.url}#v=0.1&t=${formats}`);
    await page.waitForFunction(() => document.body.dataset.ready === 'true');
    await page.evaluate(() => {
      const input = document.getElementById('inspect-input');
      window.keyTimes = [];
      let start = 0;
      input.addEventListener('keydown', () => { start = performance.now(); }, { capture: true });
      input.addEventListener('input', () => {
        void document.body.getBoundingClientRect().height;
        window.keyTimes.push(performance.now() - start);
      });
      input.focus();
      input.select();
    });
    for (let round = 0; round < 4; ++round) {
      await page.keyboard.type('1.00000005960464477550');
      for (let i = 0; i < 22; ++i) await page.keyboard.press('Backspace');
    }
    const times = await page.evaluate(() => window.keyTimes);
    console.log(`a key to its answer redrawn (${formats === 'all' ? 'six formats' : 'two formats'}): median ` +
      `${median(times).toFixed(2)} ms, max ${Math.max(...times).toFixed(2)} ms over ${times.length} keys (goal under ${goal} ms)`);
    await context.close();
  }

  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
  const timings = await page.evaluate(async () => {
    const { instantiate, loadModule } = await import('/src/js/engine.js');
    await loadModule('/quenvar.wasm');
    const fields = new Map();
    const module = await instantiate({
      fieldRead: (field) => fields.get(field) ?? '',
      fieldWrite: (field, text) => fields.set(field, text),
    });
    const { exports } = module;
    const put = (text) => {
      const bytes = new TextEncoder().encode(text);
      new Uint8Array(exports.memory.buffer).set(bytes, exports.input_buffer(bytes.length));
      return bytes.length;
    };
    // Milliseconds per call of run, over enough calls to pass the clock's grain.
    const time = (run) => {
      let calls = 0;
      const start = performance.now();
      while (performance.now() - start < 50) {
        run();
        ++calls;
      }
      return (performance.now() - start) / calls;
    };
    const results = [];
    const window = [['3.141', 1003], ['1.00000005960464477550', 1003], ['9'.repeat(41), 1003], ['1e-400', 1003]];
    for (const [text, command] of window) {
      results.push([`window 1003 "${text.slice(0, 24)}"`, time(() => { fields.set(1000, text); exports.window_command(command); })]);
    }
    fields.set(1001, '00000001');
    results.push(['window 1004 "00000001"', time(() => exports.window_command(1004))]);
    fields.set(1001, '7F7FFFFF');
    results.push(['window 1004 "7F7FFFFF"', time(() => exports.window_command(1004))]);
    // One input read into one format: the reading alone (its pattern and
    // flags, as --fields pattern,flags asks), and the whole record the page shows.
    const groups = (list) => exports.field_groups(put(list));
    const reading = groups('pattern,flags');
    const everything = groups('all');
    const inputs = ['0.1', '1.00000005960464477550', '1e-4951', '1.18973149535723176508575932662800702e4932',
      '0.' + '0'.repeat(300) + '1'];
    const records = [];
    for (const [index, name] of ['binary16', 'bfloat16', 'binary32', 'binary64', 'x87', 'binary128'].entries()) {
      for (const input of inputs) {
        const length = put(input);
        results.push([`${name} "${input.slice(0, 24)}"`, time(() => exports.describe(0, 0, 1 << index, 0, reading, 0, 1, length))]);
        records.push([`${name} "${input.slice(0, 24)}"`, time(() => exports.describe(0, 0, 1 << index, 0, everything, 0, 1, length))]);
      }
    }
    // The exact value alone (--fields exact) of the pattern 0...01 of binary128.
    const exactGroups = groups('exact');
    const subnormal = put('00000000000000000000000000000001');
    const exact = time(() => exports.describe(1, 5, 0, 0, exactGroups, 0, 1, subnormal));
    const digits = new TextDecoder().decode(new Uint8Array(exports.memory.buffer, exports.describe(1, 5, 0, 0, exactGroups, 0, 1, subnormal),
      exports.output_length())).match(/"exact":"([^"e]*)/)[1].replace(/[^0-9]/g, '').length;
    return { results, records, exact, digits };
  });
  const report = (title, list, goal) => {
    const worst = list.reduce((a, b) => (b[1] > a[1] ? b : a));
    console.log(`${title}: worst ${worst[1].toFixed(4)} ms (${worst[0]}) of ${list.length}${goal}`);
    for (const [what, ms] of list) console.log(`  ${ms.toFixed(4)} ms  ${what}`);
  };
  report('one conversion (the window\'s commands; a text read into one format)', timings.results, ' (goal under 1 ms)');
  report('the whole record the inspector shows for one format', timings.records, '');
  console.log(`exact value of the smallest binary128 subnormal (${timings.digits} significant digits): ` +
    `${timings.exact.toFixed(3)} ms (goal under 20 ms)`);
  await context.close();
} finally {
  await browser.close();
  site.server.close();
}
