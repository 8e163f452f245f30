// Reads the project's own tables and texts from their C++ sources, so the
// browser tests check the page against the very cases the window's tests
// use, never against a copy of them.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { repoRoot } from './harness.mjs';

// The body of a C++ string literal (no quotes), with its escapes as bytes.
function literalBytes(body) {
  const bytes = [];
  for (let i = 0; i < body.length; ++i) {
    const ch = body[i];
    if (ch !== '\\') {
      bytes.push(...Buffer.from(ch, 'utf8'));
      continue;
    }
    const next = body[++i];
    const octal = /^[0-7]{1,3}/.exec(body.slice(i));
    if (octal) {
      bytes.push(parseInt(octal[0], 8));
      i += octal[0].length - 1;
    } else {
      bytes.push({ n: 10, t: 9, r: 13, 0: 0 }[next] ?? next.charCodeAt(0));
    }
  }
  return Buffer.from(bytes);
}

// One field of a table row: a string literal, or nullptr.
const kField = /"((?:[^"\\]|\\.)*)"|nullptr/g;

function tableRows(source, name, width) {
  const start = source.indexOf(name);
  if (start < 0) throw new Error(`window_tables.h has no ${name}`);
  const body = source.slice(source.indexOf('{', start) + 1, source.indexOf('\n};', start));
  const rows = [];
  for (const line of body.split('\n')) {
    if (!line.trim().startsWith('{')) continue;
    const fields = [...line.matchAll(kField)].map((m) => (m[0] === 'nullptr' ? null : literalBytes(m[1]).toString('latin1')));
    if (fields.length !== width) throw new Error(`${name}: cannot read the row ${line.trim()}`);
    rows.push(fields);
  }
  return rows;
}

// The window's conversion tables (tests/support/window_tables.h). A real
// text of nullptr stands for forty-one nines, as the header says.
export function windowTables() {
  const source = readFileSync(join(repoRoot, 'tests/support/window_tables.h'), 'utf8');
  return {
    realToHex: tableRows(source, 'kRealToHexExamples', 3).map(([text, single, double]) => ({
      text: text ?? '9'.repeat(41), single, double,
    })),
    hexToReal: tableRows(source, 'kHexToRealExamples', 2).map(([pattern, text]) => ({ pattern, text })),
  };
}

// The About message and caption as a person reads them: the GBK bytes of
// form/about_text.cpp decoded by node's own GBK decoder.
export function aboutText() {
  const defines = Object.fromEntries(
    [...readFileSync(join(repoRoot, 'res/resource.h'), 'utf8').matchAll(/#define (\w+) "([^"]*)"/g)].map((m) => [m[1], m[2]]));
  const source = readFileSync(join(repoRoot, 'form/about_text.cpp'), 'utf8').replace(/^\s*\/\/.*$/gm, '');
  const definition = (name) => {
    const start = source.indexOf(`${name}[] =`);
    const end = source.indexOf(';', start);
    const pieces = source.slice(start, end).match(/"((?:[^"\\]|\\.)*)"|\b[A-Z_]{4,}\b/g).slice(0);
    const bytes = pieces.map((piece) => (piece.startsWith('"') ? literalBytes(piece.slice(1, -1)) : Buffer.from(defines[piece])));
    return new TextDecoder('gbk').decode(Buffer.concat(bytes));
  };
  return { text: definition('kAboutText'), caption: definition('kAboutCaption') };
}
