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
  // The contact address comes from resource.h, the title with the version
  // from the header the build writes out of the project's version.
  const headers = ['res/resource.h', 'build/wasm/generated/quenvar_version.h'];
  const defines = Object.fromEntries(headers.flatMap((header) =>
    [...readFileSync(join(repoRoot, header), 'utf8').matchAll(/#define (\w+) "([^"]*)"/g)].map((m) => [m[1], m[2]])));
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

// The command lines of the command line's case table (tests/cli/cases.txt)
// that describe inputs in the machine formats' terms: each as its options
// (-t, -f, -r, --bytes, --le, --be) and its inputs. Cases of other modes
// (--window, --int), of standard input or of a usage error are left out,
// and so are the options that only choose the output's shape (-o, -F, --lang).
export function cliDescribeCases() {
  const lines = readFileSync(join(repoRoot, 'tests/cli/cases.txt'), 'utf8').split('\n');
  const cases = [];
  let name = '';
  for (const line of lines) {
    if (line.startsWith('== ')) name = line.slice(3);
    if (!line.startsWith('$ ')) continue;
    const parsed = parseDescribeArgs(shellWords(line.slice(2)));
    if (parsed && parsed.inputs.length) cases.push({ name, ...parsed });
  }
  return cases;
}

// The words of a POSIX shell line: blanks split, quotes group.
function shellWords(text) {
  return [...text.matchAll(/"([^"]*)"|'([^']*)'|(\S+)/g)].map((m) => m[1] ?? m[2] ?? m[3]);
}

const kWithValue = { '-t': 'to', '--to': 'to', '-f': 'from', '--from': 'from', '-r': 'round', '--round': 'round' };
const kShapeWithValue = new Set(['-o', '--format', '-F', '--fields', '--lang']);
const kFlags = { '--bytes': ['bytes', true], '--le': ['bigEndian', false], '--be': ['bigEndian', true] };

function parseDescribeArgs(words) {
  const options = { to: null, from: null, round: null, bytes: false, bigEndian: false, inputs: [] };
  for (let i = 0; i < words.length; ++i) {
    const word = words[i];
    if (word === '--') {
      options.inputs.push(...words.slice(i + 1));
      break;
    }
    if (kWithValue[word]) options[kWithValue[word]] = words[++i];
    else if (kShapeWithValue.has(word)) ++i;
    else if (kFlags[word]) options[kFlags[word][0]] = kFlags[word][1];
    else if (word === '-') return null;  // standard input: nothing the page shows
    else if (word.startsWith('-') && word.length > 1 && !/^-[0-9.]/.test(word)) return null;
    else options.inputs.push(word);
  }
  return options;
}
