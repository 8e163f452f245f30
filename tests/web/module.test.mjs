// The page's module against the command line on the command line's own
// fixed input set (tests/cli/snapshot.py): for every decimal text in every
// format and direction, every pattern of every format, memory bytes and
// expressions, the record the module's describe and evaluate write is the
// one quenvar-cli --format json writes, byte for byte. Run in node on the
// module itself, without a browser: the page shows these records as they
// are (inspector.test.mjs checks that it does).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const repoRoot = fileURLToPath(new URL('../..', import.meta.url));

const cliProgram = process.env.QUENVAR_CLI ?? join(repoRoot, 'build/wasm/host-cli/cli/quenvar-cli');
const modulePath = join(process.env.QUENVAR_SITE ?? join(repoRoot, 'build/wasm/site'), 'quenvar.wasm');

// The module with its window's platform calls doing nothing: only the
// inspector's exports are called here.
const instance = new WebAssembly.Instance(new WebAssembly.Module(readFileSync(modulePath)), {
  quenvar: {
    beep() {}, field_read() {}, field_write() {}, field_limit() {}, show_message() {}, close_window() {},
  },
});
const exports = instance.exports;
exports._initialize();

function put(text) {
  const bytes = Buffer.from(text, 'utf8');
  const pointer = exports.input_buffer(bytes.length);
  new Uint8Array(exports.memory.buffer).set(bytes, pointer);
  return bytes.length;
}

function answer(pointer) {
  return Buffer.from(new Uint8Array(exports.memory.buffer, pointer, exports.output_length())).toString('utf8');
}

const catalogue = JSON.parse(answer(exports.catalogue()));
const formatIndex = (name) => catalogue.formats.findIndex((f) => f.name === name);
const maskOf = (group) => catalogue.formats.reduce((mask, f, i) => (f.group === group ? mask | (1 << i) : mask), 0);
const allGroups = exports.field_groups(put('all'));
const ieee = maskOf('ieee');
const ml = maskOf('ml');

// The snapshot's groups: name -> its input lines.
const inputsDir = mkdtempSync(join(tmpdir(), 'quenvar-module-'));
after(() => rmSync(inputsDir, { recursive: true, force: true }));
execFileSync('python3', [join(repoRoot, 'tests/cli/snapshot.py'), '--inputs', inputsDir]);
const groups = new Map(readdirSync(inputsDir).map((name) => {
  const lines = readFileSync(join(inputsDir, name), 'utf8').split('\n');
  return [name, lines.slice(1, -1)];
}));

// quenvar-cli's JSON Lines for args with lines on standard input, each
// without its line number.
function cliLines(args, lines) {
  let output;
  try {
    output = execFileSync(cliProgram, args, { input: lines.map((l) => `${l}\n`).join(''), maxBuffer: 1 << 30,
      env: { ...process.env, LC_ALL: 'C.UTF-8' }, stdio: ['pipe', 'pipe', 'ignore'] }).toString('utf8');
  } catch (failure) {
    if (failure.status !== 1) throw failure;
    output = failure.stdout.toString('utf8');
  }
  return output.split('\n').slice(0, -1).map((line) => line.replace(/^\{"line":\d+,/, '{"line":1,'));
}

// Every line of a group through describe beside the command line; the
// first few differences are shown.
function compareRecords(what, args, lines, describeLine) {
  const expected = cliLines(args, lines);
  assert.equal(expected.length, lines.length, `${what}: one record a line`);
  const differences = [];
  lines.forEach((line, i) => {
    const actual = describeLine(line).replace(/\n$/, '');
    if (actual !== expected[i] && differences.length < 3) {
      differences.push(`${JSON.stringify(line.slice(0, 60))}\n  page ${actual.slice(0, 300)}\n  cli  ${expected[i].slice(0, 300)}`);
    }
  });
  assert.deepEqual(differences, [], `${what} (${args.join(' ')})`);
}

const rounding = (name) => catalogue.roundings.indexOf(name);

test('decimal texts in every format and direction', () => {
  const lines = groups.get('decimal-all-json');
  assert.ok(lines.length > 500);
  for (const r of catalogue.roundings) {
    // The small formats' rounding is the same code in every direction: two
    // of them are enough there.
    const sets = r === 'nearest-even' || r === 'up' ? [['all', ieee], ['ml', ml]] : [['all', ieee]];
    for (const [to, mask] of sets) {
      compareRecords(`decimal -t ${to}`, ['-t', to, '-o', 'json', '-r', r], lines,
        (line) => answer(exports.describe(0, 0, mask, rounding(r), allGroups, 0, 1, put(line))));
    }
  }
});

test('patterns of every format, into every format', () => {
  for (const format of catalogue.formats) {
    const lines = groups.get(`from-${format.name}-json`);
    assert.ok(lines.length > 10, format.name);
    const source = formatIndex(format.name);
    compareRecords(`from ${format.name}`, ['-f', format.name, '-t', 'all,ml', '-o', 'json', '-r', 'up'], lines,
      (line) => answer(exports.describe(1, source, ieee | ml, rounding('up'), allGroups, 0, 1, put(line))));
  }
});

test('memory bytes in either order', () => {
  for (const format of catalogue.formats.filter((f) => f.group === 'ieee')) {
    const source = formatIndex(format.name);
    for (const [group, order, littleEndian] of [[`bytes-le-${format.name}`, '--le', 1], [`bytes-be-${format.name}`, '--be', 0]]) {
      compareRecords(group, ['-f', format.name, '--bytes', order, '-t', 'all', '-o', 'json'], groups.get(group),
        (line) => answer(exports.describe(1, source, ieee, 0, allGroups, 1, littleEndian, put(line))));
    }
  }
});

test('expressions in every format and direction', () => {
  const expressions = [...groups.keys()].filter((name) => /^eval-\d+-json$/.test(name)).map((name) => {
    const args = JSON.parse(readFileSync(join(inputsDir, name), 'utf8').split('\n')[0]);
    return args[args.indexOf('--eval') + 1];
  });
  assert.ok(expressions.length > 20);
  for (const r of catalogue.roundings) {
    for (const expression of expressions) {
      let expected;
      try {
        expected = execFileSync(cliProgram, ['--eval', expression, '-t', 'all', '-o', 'json', '-r', r],
          { stdio: ['ignore', 'pipe', 'ignore'] }).toString('utf8');
      } catch (failure) {
        // Status 2: a usage error (an empty expression), which writes no record.
        if (failure.status === 2) continue;
        if (failure.status !== 1) throw failure;
        expected = failure.stdout.toString('utf8');
      }
      assert.equal(answer(exports.evaluate(ieee, rounding(r), put(expression))), expected, `${expression} ${r}`);
    }
  }
});
