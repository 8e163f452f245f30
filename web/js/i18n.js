// The page's words in Simplified Chinese and English. The window's own
// labels are not here: they come from its template, in Chinese, as the
// program shows them; these are the page's words around them.

const kStrings = {
  zh: {
    lang: 'zh-Hans',
    title: 'Quenvar：浮点数与十六进制，精确到每一位',
    switchTo: 'English',
    windowHeading: '窗口',
    windowNote: '与 Windows 程序相同的字段、命令和结果：同一个引擎。Enter 转换，Esc 关闭，F1 关于。',
    inspectorHeading: '检查器',
    reopen: '重新打开',
    windowClosed: (result) => `窗口已关闭（返回值 ${result}）。`,
    numberOnly: '只能在此处键入数字。',
    field: { 1000: '浮点数', 1001: '单精度十六进制', 1002: '双精度十六进制', 1006: '十进制整数', 1007: '十六进制整数' },
    command: { 1003: '浮点数 → 单精度和双精度（Enter）', 1004: '单精度 → 浮点数', 1005: '关于（F1）',
      1008: '十进制 → 十六进制', 1009: '十六进制 → 十进制', 1010: '关于（F1）' },
  },
  en: {
    lang: 'en',
    title: 'Quenvar: floats and hex, exact to the last digit',
    switchTo: '中文',
    windowHeading: 'The window',
    windowNote: 'The Windows program\'s fields, commands and results, from the same engine. Enter converts, Esc closes, F1 shows About.',
    inspectorHeading: 'The inspector',
    reopen: 'Open again',
    windowClosed: (result) => `The window has closed (result ${result}).`,
    numberOnly: 'You can only type a number here.',
    field: { 1000: 'Real number', 1001: 'Single-precision pattern', 1002: 'Double-precision pattern',
      1006: 'Unsigned decimal', 1007: 'Unsigned hexadecimal' },
    command: { 1003: 'Real number → single and double (Enter)', 1004: 'Single → real number', 1005: 'About (F1)',
      1008: 'Decimal → hexadecimal', 1009: 'Hexadecimal → decimal', 1010: 'About (F1)' },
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
