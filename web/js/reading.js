// What a text in the inspector's input is, from its characters alone: a
// decimal text (hex floats included), a bit pattern whose count of hex
// digits is a format's width, or memory bytes. The module then reads it
// as that; here nothing is converted.
//
// A reading is { from: 'decimal' or a format's name, bytes, bigEndian }.

// Two readings are the same when the module would read the text the same way.
// Example: sameReading({ from: 'decimal' }, { from: 'decimal', bytes: false }) -> true.
export function sameReading(a, b) {
  if (a.from !== b.from || Boolean(a.bytes) !== Boolean(b.bytes)) return false;
  return !a.bytes || Boolean(a.bigEndian) === Boolean(b.bigEndian);
}

// The readings text allows, the likeliest first, over formats (the
// module's catalogue: each with name and width in bits); decimalNone says
// the text is no decimal number at all. bigEndian is the byte order the
// user chose; memory bytes are offered in the other order too.
// Examples (the six formats):
//   "0.1"                -> [decimal]
//   "3DCCCCCD"           -> [binary32 pattern], decimalNone
//   "12345678"           -> [decimal, binary32 pattern]   (digits only: a number first)
//   "3C00"               -> [binary16 pattern, bfloat16 pattern], decimalNone
//   "0x3FB999999999999A" -> [binary64 pattern, decimal]   (as decimal: the integer)
//   "0x1"                -> [decimal, binary16, bfloat16, ... patterns] (a short pattern needs its 0x)
//   "3DCC_CCCD"          -> [binary32 pattern], decimalNone   (separators between digits do not count)
//   "CD CC CC 3D"        -> [binary32 bytes, little-endian; the same, big-endian], decimalNone
export function recognise(text, formats, bigEndian = false) {
  const t = text.trim();
  const decimal = { from: 'decimal', bytes: false, bigEndian };
  const patterns = (list) => list.map((f) => ({ from: f.name, bytes: false, bigEndian }));
  const ofDigits = (count) => formats.filter((f) => f.width / 4 === count);

  if (/^[0-9a-f]{2}(?:\s+[0-9a-f]{2})+$/i.test(t)) {
    const count = t.split(/\s+/).length;
    const fits = formats.filter((f) => f.width / 8 === count);
    if (fits.length) {
      const bytes = (order) => fits.map((f) => ({ from: f.name, bytes: true, bigEndian: order }));
      return { readings: [...bytes(bigEndian), ...bytes(!bigEndian)], decimalNone: true };
    }
  }
  // Digits may be parted by '_', '\'' or spaces, as the pattern reader
  // allows; after 0x a C integer suffix (u, l, ul, ull) may end them.
  const hexDigits = (text) => (/^[0-9a-f]+(?:[\s_'][0-9a-f]+)*$/i.test(text) ? text.replace(/[\s_']/g, '') : null);
  const prefixed = /^0x(.+?)(?:[ul]{1,3})?$/i.exec(t);
  const afterPrefix = prefixed ? hexDigits(prefixed[1]) ?? hexDigits(t.slice(2)) : null;
  if (afterPrefix) {
    const count = afterPrefix.length;
    const exact = ofDigits(count);
    if (exact.length) return { readings: [...patterns(exact), decimal], decimalNone: false };
    return { readings: [decimal, ...patterns(formats.filter((f) => f.width / 4 > count))], decimalNone: false };
  }
  const bare = hexDigits(t);
  if (bare && ofDigits(bare.length).length) {
    // Digits with at most one 'e' between them read as a number too.
    if (/^\d+(?:e\d+)?$/i.test(t)) return { readings: [decimal, ...patterns(ofDigits(bare.length))], decimalNone: false };
    return { readings: patterns(ofDigits(bare.length)), decimalNone: true };
  }
  return { readings: [decimal], decimalNone: false };
}
