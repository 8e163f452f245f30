// Photographs the page at an address: node screenshot.mjs HASH OUT.png.
import { launchBrowser, openPage, serveSite } from './harness.mjs';

const [hash, out] = process.argv.slice(2);
const site = await serveSite();
const browser = await launchBrowser();
try {
  const page = await openPage(browser, site.url, { hash, language: 'en-US', viewport: { width: 1100, height: 900 } });
  await page.screenshot({ path: out, fullPage: true });
} finally {
  await browser.close();
  site.server.close();
}
