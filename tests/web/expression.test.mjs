// The page's expression field against the command line: the records behind
// its step view are the ones quenvar-cli --eval --format json writes, for a
// good expression in the inspector's formats and for a bad one.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { openPage, repoRoot, useSiteAndBrowser } from './harness.mjs';

const cliProgram = process.env.QUENVAR_CLI ?? join(repoRoot, 'build/wasm/host-cli/cli/quenvar-cli');
const shared = useSiteAndBrowser();

function cliEval(expression, to) {
  try {
    return execFileSync(cliProgram, ['--eval', expression, '--to', to, '--format', 'json'], { encoding: 'utf8' });
  } catch (failure) {
    if (failure.status !== 1) throw failure;
    return failure.stdout;
  }
}

async function evaluateOnPage(page, expression) {
  await page.fill('#expression-input', expression);
  await page.press('#expression-input', 'Enter');
  await page.waitForFunction((text) => document.getElementById('expression-input').value === text
    && document.getElementById('expression-results').dataset.records.includes(JSON.stringify(text)), expression);
  return page.evaluate(() => document.getElementById('expression-results').dataset.records);
}

test('an expression shows the command line\'s steps, one card a format', async () => {
  const page = await openPage(shared.browser, shared.site.url, { language: 'en-US' });
  for (const expression of ['0.1 + 0.2', '1e16 + 1 - 1e16', 'fma(0.1, 10, -1) / sqrt(2)']) {
    const records = await evaluateOnPage(page, expression);
    assert.equal(records, cliEval(expression, 'binary32,binary64'), expression);
    assert.equal(await page.locator('#expression-results .expression-card').count(), 2);
  }
  const cells = await page.locator('#expression-results .expression-card').last().locator('tbody tr').count();
  assert.ok(cells > 5);
  assert.deepEqual(page.problems, []);
});

test('a bad expression names its byte', async () => {
  const page = await openPage(shared.browser, shared.site.url, { language: 'en-US' });
  const records = await evaluateOnPage(page, '(1 + 2');
  assert.equal(records, cliEval('(1 + 2', 'binary32,binary64'));
  const message = await page.locator('#expression-results .expression-error').first().textContent();
  assert.match(message, /byte 1/);
});
