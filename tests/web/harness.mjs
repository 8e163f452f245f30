// What every browser test needs: the page served from build/wasm/site on
// 127.0.0.1 by a small static server of its own, and Debian's chromium
// driven by playwright-core (no browser of its own is downloaded).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const repoRoot = fileURLToPath(new URL('../..', import.meta.url));
export const siteDir = process.env.QUENVAR_SITE ?? join(repoRoot, 'build/wasm/site');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.ico': 'image/x-icon', '.png': 'image/png',
};

// Serves siteDir on 127.0.0.1 at a free port, and each folder of mounts
// under its prefix. Example: (await serveSite()).url -> 'http://127.0.0.1:40123/';
// serveSite({ '/src/': webDir }) serves webDir/js/engine.js as /src/js/engine.js.
export async function serveSite(mounts = {}) {
  const server = createServer(async (request, response) => {
    let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    let root = siteDir;
    for (const [prefix, folder] of Object.entries(mounts)) {
      if (path.startsWith(prefix)) [root, path] = [folder, path.slice(prefix.length - 1)];
    }
    const file = join(root, path.endsWith('/') ? `${path}index.html` : path);
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'content-type': kTypes[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.QUENVAR_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
}

// Opens the page at hash in a fresh context of browser, in language, and
// waits until it is interactive; answers the page.
export async function openPage(browser, url, { hash = '', language = 'zh-CN', viewport } = {}) {
  const context = await browser.newContext({ locale: language, viewport: viewport ?? { width: 1100, height: 900 } });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.problems = problems;
  await page.goto(url + (hash ? `#${hash}` : ''));
  await page.waitForFunction(() => document.body.dataset.ready !== undefined);
  const ready = await page.evaluate(() => document.body.dataset.ready);
  if (ready !== 'true') throw new Error(`the page did not start: ${problems.join('; ')}`);
  return page;
}

// The site and a browser for the tests of one file: started before its
// first test, ended after its last. Example: const shared = useSiteAndBrowser();
// then shared.site.url and shared.browser inside the tests.
export function useSiteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.site = await serveSite();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.site?.server.close();
  });
  return shared;
}

let axeSource = null;

// The accessibility checker's violations in page as it is now, each as
// "rule: first node" for a readable failure; rules adds rules that are off
// by default ({ 'target-size': { enabled: true } }).
// Example: assert.deepEqual(await axeViolations(page), []).
export async function axeViolations(page, rules = {}) {
  // Run as the test's own script, which the page's rules on scripts do not bind.
  if (!(await page.evaluate(() => Boolean(globalThis.axe)))) {
    axeSource ??= await readFile(join(repoRoot, 'tests/web/node_modules/axe-core/axe.min.js'), 'utf8');
    await page.evaluate(axeSource);
  }
  const violations = await page.evaluate(async (extra) => {
    const result = await globalThis.axe.run(document, { rules: extra, resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id} (${v.nodes.length}): ${v.nodes[0]?.target.join(' ')}: ${v.nodes[0]?.failureSummary}`);
  }, rules);
  return violations;
}
