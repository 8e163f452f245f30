// Photographs the page at an address: node screenshot.mjs HASH OUT.png
// [WIDTH [PART]]. WIDTH is the window's width in CSS pixels (1100 unless
// given); PART, an element's selector, photographs that element alone
// ("#inspector"), else the whole page.
import { launchBrowser, openPage, serveSite } from './harness.mjs';

const [hash, out, width = '1100', part] = process.argv.slice(2);
const site = await serveSite();
const browser = await launchBrowser();
try {
  const page = await openPage(browser, site.url, { hash, language: 'en-US', viewport: { width: Number(width), height: 900 } });
  const tooWide = await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth);
  if (tooWide) throw new Error(`the page is wider than its ${width} px window`);
  if (part) await page.locator(part).screenshot({ path: out });
  else await page.screenshot({ path: out, fullPage: true });
} finally {
  await browser.close();
  site.server.close();
}
