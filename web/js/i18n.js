// The page's words in Simplified Chinese and English. The window's own
// labels are not here: they come from its template, in Chinese, as the
// program shows them. Nor are the words the command line shows for the
// same things (labels, classes, flags, why an input is refused): the
// inspector takes those from the module's catalogue (catalogue: its
// language there); these are the page's words around them.

const kStrings = {
  zh: {
    lang: 'zh-Hans',
    title: 'Quenvar：浮点数与十六进制，精确到每一位',
    switchTo: 'English', switchLang: 'en',
    moduleFailed: (why) => `无法载入引擎 quenvar.wasm（${why}）：窗口和检查器都无法作答。请重新载入页面；若仍如此，请重新构建页面（cmake --build --preset wasm）。`,
    windowUnavailable: '窗口不可用：引擎未能载入。',
    windowHeading: '窗口',
    windowNote: '与 Windows 程序相同的字段、命令和结果：同一个引擎。Enter 转换，Esc 关闭，F1 关于。',
    inspectorNote: '六种格式的精确答案，随每次按键更新。点击一位即翻转它（键入的文本仍按“读作”读取）；在格式卡片中 Alt+↑/↓ 走一个 ulp；位之间用 ←/→；Alt+I 输入框，Alt+R 舍入，Alt+L 语言。',
    inspectorHeading: '检查器',
    expressionHeading: '表达式',
    expression: {
      input: '表达式', evaluate: '逐步计算', step: '步骤', op: '运算', text: '文本', pattern: '位模式', exact: '精确值',
      error: '误差（ulp）', flags: '标志', result: '结果', whole: '整体精确值', nearest: '最近值', apart: '结果相差（ulp）',
      rejected: (byte, error) => `表达式有误：字节 ${byte}（${error}）`,
    },
    reopen: '重新打开',
    windowClosed: (result) => `窗口已关闭（返回值 ${result}）。`,
    numberOnly: '只能在此处键入数字。',
    field: { 1000: '浮点数', 1001: '单精度十六进制', 1002: '双精度十六进制', 1006: '十进制整数', 1007: '十六进制整数' },
    command: { 1003: '浮点数 → 单精度和双精度（Enter）', 1004: '单精度 → 浮点数', 1005: '关于（F1）',
      1008: '十进制 → 十六进制', 1009: '十六进制 → 十进制', 1010: '关于（F1）' },
    inspector: {
      input: '输入', inputHint: '十进制数、位模式或内存字节', readsAs: '读作', recognised: '按所键入的内容识别',
      decimalText: '十进制文本', patternOf: (f) => `${f} 位模式`, bytesOf: (f) => `${f} 内存字节`,
      byteOrder: '字节序', littleEndian: '小端', bigEndian: '大端',
      rounding: '舍入方向', formats: '格式', all: '全部六种', machineLearning: '机器学习格式', padBits: '不用的位', json: 'JSON 记录（与 quenvar-cli 相同）',
      asDecimal: '十进制数', asPattern: (f) => `${f} 位模式`, asBytes: (f, order) => `${f} 内存字节（${order}）`,
      readingName: (what) => `读作 ${what}`, shownAs: (what) => `显示${what}（键入的文本仍按“读作”读取）`,
      noDecimal: '作为十进制文本它不是数。', otherReadings: '也可读作：', noFormat: '未勾选任何格式：请勾选一种。',
      decomposed: '值的分解',
      roundingName: { 'nearest-even': '最近，平局取偶', 'nearest-away': '最近，平局远离零', 'toward-zero': '向零',
        up: '向正无穷', down: '向负无穷' },
      hexfloat: 'C 十六进制浮点', literal: 'C 整数字面量', exactError: '精确', integerBit: '整数位',
      bits: '位', catalogue: 1, sentenceBreak: '。',
      bitLabel: (bit, part) => `第 ${bit} 位，${part}`,
      showAll: (n) => `显示全部 ${n} 位数字`, fold: '折叠',
      copy: '复制', copied: '已复制', copyFailed: '无法复制',
    },
  },
  en: {
    lang: 'en',
    title: 'Quenvar: floats and hex, exact to the last digit',
    switchTo: '中文', switchLang: 'zh-Hans',
    moduleFailed: (why) => `The engine, quenvar.wasm, could not be loaded (${why}): neither the window nor the inspector can answer. Reload the page; if this stays, build the page again (cmake --build --preset wasm).`,
    windowUnavailable: 'The window is unavailable: its engine did not load.',
    windowHeading: 'The window',
    windowNote: 'The Windows program\'s fields, commands and results, from the same engine. Enter converts, Esc closes, F1 shows About.',
    inspectorNote: 'Exact answers for the six formats, on every key. A click on a bit flips it (typed text still reads as "Read as" says); Alt+↑/↓ in a format\'s card steps one ulp; ←/→ move between bits; Alt+I the input, Alt+R the rounding, Alt+L the language.',
    inspectorHeading: 'The inspector',
    expressionHeading: 'Expressions',
    expression: {
      input: 'Expression', evaluate: 'Step by step', step: 'step', op: 'operation', text: 'text', pattern: 'pattern',
      exact: 'exact', error: 'error (ulp)', flags: 'flags', result: 'result', whole: 'all exactly', nearest: 'nearest',
      apart: 'result is (ulp)', rejected: (byte, error) => `Bad expression: byte ${byte} (${error})`,
    },
    reopen: 'Open again',
    windowClosed: (result) => `The window has closed (result ${result}).`,
    numberOnly: 'You can only type a number here.',
    field: { 1000: 'Real number', 1001: 'Single-precision pattern', 1002: 'Double-precision pattern',
      1006: 'Unsigned decimal', 1007: 'Unsigned hexadecimal' },
    command: { 1003: 'Real number → single and double (Enter)', 1004: 'Single → real number', 1005: 'About (F1)',
      1008: 'Decimal → hexadecimal', 1009: 'Hexadecimal → decimal', 1010: 'About (F1)' },
    inspector: {
      input: 'Input', inputHint: 'a decimal number, a pattern or memory bytes', readsAs: 'Read as',
      recognised: 'as its characters say', decimalText: 'decimal text', patternOf: (f) => `${f} pattern`,
      bytesOf: (f) => `${f} memory bytes`, byteOrder: 'Byte order', littleEndian: 'little-endian', bigEndian: 'big-endian',
      rounding: 'Rounding', formats: 'Formats', all: 'all six', machineLearning: 'machine learning', padBits: 'unused', json: 'JSON record (as quenvar-cli writes it)',
      asDecimal: 'decimal', asPattern: (f) => `a ${f} pattern`, asBytes: (f, order) => `${f} memory bytes, ${order}`,
      readingName: (what) => `Read as ${what}.`, shownAs: (what) => `Showing ${what}; typed text reads as "Read as" says.`,
      noDecimal: 'As decimal text it is no number.', otherReadings: 'Read instead as:', noFormat: 'No format is ticked: tick one.',
      decomposed: 'Value',
      roundingName: { 'nearest-even': 'to nearest, ties to even', 'nearest-away': 'to nearest, ties away from zero',
        'toward-zero': 'toward zero', up: 'up (toward +∞)', down: 'down (toward −∞)' },
      hexfloat: 'C hex-float', literal: 'C integer literal', exactError: 'exact', integerBit: 'integer bit',
      bits: 'Bits', catalogue: 0, sentenceBreak: '. ',
      bitLabel: (bit, part) => `bit ${bit}, ${part}`,
      showAll: (n) => `show all ${n} digits`, fold: 'fold',
      copy: 'copy', copied: 'copied', copyFailed: 'cannot copy',
    },
  },
};

export const kLanguages = Object.keys(kStrings);

// The words of language ('zh' or 'en'). Example: strings('en').reopen -> 'Open again'.
export function strings(language) {
  return kStrings[language] ?? kStrings.en;
}

// The language the browser prefers: Chinese for any zh*, English otherwise.
// Example: ['zh-CN', 'en'] -> 'zh'; ['fr'] -> 'en'.
export function browserLanguage(preferred = navigator.languages ?? [navigator.language]) {
  for (const tag of preferred) {
    if (/^zh\b/i.test(tag)) return 'zh';
    if (/^en\b/i.test(tag)) return 'en';
  }
  return 'en';
}
