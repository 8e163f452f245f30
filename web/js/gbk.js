// GBK (code page 936) text for the module: the window's 8-bit calls carry
// GBK bytes, so the page decodes what the form writes and encodes what the
// user typed. The browser's own decoder is the one table; the encoder is its
// inverse, built on the first text that is not ASCII.

const decoder = new TextDecoder('gbk');
let encodeTable = null;

// The bytes of text in GBK; a character GBK lacks becomes '?', as the
// platform's conversion does. Example: encodeGbk('关于') -> [0xB9, 0xD8, 0xD3, 0xDA].
export function encodeGbk(text) {
  const bytes = [];
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code < 0x80) {
      bytes.push(code);
      continue;
    }
    const pair = inverseTable().get(ch);
    if (pair === undefined) bytes.push(0x3F);
    else bytes.push(pair >> 8, pair & 0xFF);
  }
  return Uint8Array.from(bytes);
}

// The text of GBK bytes. Example: decodeGbk([0xB9, 0xD8, 0xD3, 0xDA]) -> '关于'.
export function decodeGbk(bytes) {
  return decoder.decode(bytes);
}

// Every double-byte code: lead 0x81-0xFE, trail 0x40-0xFE except 0x7F.
function inverseTable() {
  if (encodeTable) return encodeTable;
  encodeTable = new Map();
  const pair = new Uint8Array(2);
  for (let lead = 0x81; lead <= 0xFE; ++lead) {
    for (let trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail === 0x7F) continue;
      pair[0] = lead;
      pair[1] = trail;
      const ch = decoder.decode(pair);
      if (ch.length === 1 && ch !== '\uFFFD' && !encodeTable.has(ch)) encodeTable.set(ch, (lead << 8) | trail);
    }
  }
  return encodeTable;
}
