/*
 * Holds the wording of a command-line program in English and Chinese and hands it out by Text
 * value, by string key or as one JSON object. A caller's usual path is to pick a Language from the
 * locale name, fetch a sentence with Say, put the variable parts in with Fill, and measure the
 * result with DisplayWidth when columns must line up. The lookups share one constant table and
 * nothing here changes state, so the functions can be called in any order. Say and TextKey index
 * the table by the enum's numeric value, so a new Text value needs its row at the matching
 * position.
 */
#include "messages.h"

#include "hex_text.h"

namespace cli {
namespace {

// One row of the table. The strings are plain pointers to literals, so rows cost no allocation and
// the pointers handed out stay valid for the whole run. None may be null: TextsJson walks each
// string up to its terminator, and FindText compares against the key.
struct Words {
  Text text;
  // The same in both languages, which lets code outside the enum name a message. FindText returns
  // the first row that matches, so a key used twice would hide the later row.
  const char* key;
  // A name in braces, such as {found}, is a blank for Fill. The name has to be spelled alike in
  // both languages, because a blank that finds no value is printed with its braces.
  const char* english;
  // UTF-8 text. The order of the blanks may differ from the English, since Fill matches them by
  // name and not by position.
  const char* chinese;
};

// The Text column keeps the table in the enum's order; Say checks it.
const Words kWords[] = {
    {Text::kPattern, "label.pattern", "pattern", "位模式"},
    {Text::kLiterals, "label.literals", "C literals", "C 字面量"},
    {Text::kBytes, "label.bytes", "memory", "内存字节"},
    {Text::kFields, "label.fields", "fields", "字段"},
    {Text::kClass, "label.class", "class", "类别"},
    {Text::kPayload, "label.payload", "payload", "载荷"},
    {Text::kExact, "label.exact", "exact", "精确值"},
    {Text::kShortest, "label.shortest", "shortest", "最短文本"},
    {Text::kError, "label.error", "error", "误差"},
    {Text::kNeighbours, "label.neighbours", "neighbours", "相邻值"},
    {Text::kUlp, "label.ulp", "ulp", "ulp"},
    {Text::kFlags, "label.flags", "flags", "标志"},
    {Text::kFromDouble, "label.from-double", "via double", "经双精度"},
    {Text::kLittleEndian, "word.little-endian", "little-endian", "小端"},
    {Text::kBigEndian, "word.big-endian", "big-endian", "大端"},
    {Text::kSign, "field.sign", "sign", "符号位"},
    {Text::kExponent, "field.exponent", "exponent", "阶码"},
    {Text::kFraction, "field.fraction", "fraction", "尾数"},
    {Text::kDown, "word.down", "down", "向下"},
    {Text::kUp, "word.up", "up", "向上"},
    {Text::kSame, "word.same", "same as the pattern above", "与上面的位模式相同"},
    {Text::kDiffers, "word.differs", "DIFFERS from the pattern above", "与上面的位模式不同"},
    {Text::kWindowReadsNearest, "window.reads-nearest", "the window always reads to nearest", "窗口总是就近舍入读取"},
    {Text::kNone, "word.none", "none", "无"},
    {Text::kConvertedFrom, "word.converted-from", "converted from", "转换自"},
    {Text::kRejected, "label.rejected", "error", "错误"},
    {Text::kWindowSingle, "window.single", "single", "单精度"},
    {Text::kWindowDouble, "window.double", "double", "双精度"},
    {Text::kWindowReal, "window.real", "real", "浮点数"},
    {Text::kWindowHex, "window.hex", "hex", "十六进制"},
    {Text::kWindowDecimal, "window.decimal", "decimal", "十进制"},
    {Text::kWindowFieldHolds, "window.field-holds", "field holds", "字段内容"},
    {Text::kWindowDirect, "window.direct", "read directly", "直接读取"},
    {Text::kWindowSame, "window.same", "same as the window's single", "与窗口的单精度相同"},
    {Text::kWindowDiffers, "window.differs", "DIFFERS from the window's single", "与窗口的单精度不同"},
    {Text::kHex, "integer.hex", "hex", "十六进制"},
    {Text::kUnsigned, "integer.unsigned", "unsigned", "无符号"},
    {Text::kSigned, "integer.signed", "signed", "有符号"},
    {Text::kBinary, "integer.binary", "binary", "二进制"},
    {Text::kZero, "class.zero", "zero", "零"},
    {Text::kSubnormal, "class.subnormal", "subnormal", "非规格化数"},
    {Text::kNormal, "class.normal", "normal", "规格化数"},
    {Text::kInfinity, "class.infinity", "infinity", "无穷大"},
    {Text::kQuietNaN, "class.quiet-nan", "quiet NaN", "静默 NaN"},
    {Text::kSignallingNaN, "class.signalling-nan", "signalling NaN", "信号 NaN"},
    {Text::kLoneNaN, "class.nan", "NaN", "NaN"},
    {Text::kPseudoNaN, "class.pseudo-nan", "pseudo-NaN", "伪 NaN"},
    {Text::kPseudoInfinity, "class.pseudo-infinity", "pseudo-infinity", "伪无穷大"},
    {Text::kUnnormal, "class.unnormal", "unnormal", "未规格化数"},
    {Text::kPseudoDenormal, "class.pseudo-denormal", "pseudo-denormal", "伪非规格化数"},
    {Text::kInexact, "flag.inexact", "inexact", "不精确"},
    {Text::kUnderflow, "flag.underflow", "underflow", "下溢"},
    {Text::kOverflow, "flag.overflow", "overflow", "上溢"},
    {Text::kDivideByZero, "flag.divide-by-zero", "divide-by-zero", "除以零"},
    {Text::kInvalid, "flag.invalid", "invalid", "无效"},
    {Text::kErrEmpty, "rejection.empty", "empty input", "输入为空"},
    {Text::kErrNotANumber, "rejection.not-a-number", "not a number", "不是有效的数"},
    {Text::kErrTrailing, "rejection.trailing", "bytes after the number", "数后有多余字节"},
    {Text::kErrBadExponent, "rejection.bad-exponent", "exponent without digits", "e 之后没有数字"},
    {Text::kErrBadPayload, "rejection.bad-payload", "bad NaN payload", "NaN 载荷有误"},
    {Text::kErrWrongLength, "rejection.wrong-length", "wrong number of digits or bytes for the format",
     "位数或字节数与格式不符"},
    {Text::kErrUnusedBits, "rejection.unused-bits", "bits set that the format does not use", "置了该格式不用的位"},
    {Text::kErrTooLong, "rejection.too-long", "line too long (over 16 MiB), skipped", "行过长（超过 16 MiB），已跳过"},
    {Text::kErrOutOfRange, "rejection.out-of-range", "out of range for the width", "超出该宽度的范围"},
    {Text::kErrOperandCount, "rejection.operand-count", "wrong number of operands for the operation", "运算的操作数个数不对"},
    {Text::kErrDigits, "rejection.digits", "{found} digits; {format} has {wanted}", "{found} 位十六进制数字；{format} 有 {wanted} 位"},
    {Text::kErrOneDigit, "rejection.one-digit", "{found} digit; {format} has {wanted}", "{found} 位十六进制数字；{format} 有 {wanted} 位"},
    {Text::kErrBytes, "rejection.bytes", "{found} bytes; {format} has {wanted}", "{found} 个字节；{format} 有 {wanted} 个"},
    {Text::kErrOneByte, "rejection.one-byte", "{found} byte; {format} has {wanted}", "{found} 个字节；{format} 有 {wanted} 个"},
    {Text::kErrHalfByte, "rejection.half-byte", "half a byte: a byte is two hex digits", "半个字节：一个字节是两个十六进制数字"},
    {Text::kNoEncoding, "message.no-encoding", "no encoding: the format has no NaN", "无编码：该格式没有 NaN"},
    {Text::kEvalStep, "eval.step", "step", "步骤"},
    {Text::kEvalReadAs, "eval.read-as", "read as", "读作"},
    {Text::kEvalConverted, "eval.converted", "converted", "转换为"},
    {Text::kEvalRounded, "eval.rounded", "rounded", "舍入为"},
    {Text::kEvalResult, "eval.result", "result", "结果"},
    {Text::kEvalWhole, "eval.whole", "all exactly", "整体精确值"},
    {Text::kEvalNearest, "eval.nearest", "nearest", "最近值"},
    {Text::kEvalApart, "eval.apart", "result is", "结果相差"},
    {Text::kEvalIsNearest, "eval.is-nearest", "the result is the nearest value", "结果就是最近值"},
    {Text::kEvalExpression, "eval.expression", "expression", "表达式"},
    {Text::kErrExprEmpty, "expression.empty", "empty expression", "表达式为空"},
    {Text::kErrExprUnexpected, "expression.unexpected", "unexpected byte", "此处不应有该字节"},
    {Text::kErrExprMissingClose, "expression.missing-close", "'(' without its ')'", "'(' 缺少对应的 ')'"},
    {Text::kErrExprTooDeep, "expression.too-deep", "nested too deeply (over 200 levels)", "嵌套过深（超过 200 层）"},
    {Text::kErrExprBadNumber, "expression.bad-number", "not a number", "不是有效的数"},
    {Text::kErrExprUnknownName, "expression.unknown-name", "unknown name", "未知的名称"},
    {Text::kErrExprBadPattern, "expression.bad-pattern", "bad pattern for the format", "该格式的位模式有误"},
    {Text::kErrExprEnd, "expression.end", "the expression ends too soon", "表达式过早结束"},
    {Text::kRejectedAt, "message.byte", "byte", "字节"},
    {Text::kLine, "message.line", "line", "行"},
    {Text::kArgument, "message.argument", "argument", "参数"},
    {Text::kTryHelp, "message.try-help", "Try 'quenvar-cli --help' for more information.", "请用 'quenvar-cli --help' 查看用法。"},
    {Text::kCharacter, "message.character", "character", "字符"},
    {Text::kUsageUnknownOption, "usage.unknown-option", "unknown option '{option}'", "未知选项 '{option}'"},
    {Text::kUsageAmbiguous, "usage.ambiguous", "option '{option}' is ambiguous: it could be {choices}",
     "选项 '{option}' 有歧义：可能是 {choices}"},
    {Text::kUsageNeedsValue, "usage.needs-value", "option '{option}' needs a value", "选项 '{option}' 需要一个值"},
    {Text::kUsageEmptyValue, "usage.empty-value", "option '{option}' got an empty value", "选项 '{option}' 的值为空"},
    {Text::kUsageEmptyItem, "usage.empty-item", "option '{option}' has an empty item in '{value}'",
     "选项 '{option}' 的值 '{value}' 中有空项"},
    {Text::kUsageFlagValue, "usage.flag-value", "option '{option}' takes no value, but got '{value}'",
     "选项 '{option}' 不带值，却给了 '{value}'"},
    {Text::kUsageBadValue, "usage.bad-value", "option '{option}' takes one of {choices}, not '{value}'",
     "选项 '{option}' 的值应为 {choices} 之一，而不是 '{value}'"},
    {Text::kUsageNotNumber, "usage.not-number", "option '{option}' takes a whole number, not '{value}'",
     "选项 '{option}' 的值应为整数，而不是 '{value}'"},
    {Text::kUsageExclude, "usage.exclude", "options '{option}' and '{other}' cannot be used together",
     "选项 '{option}' 与 '{other}' 不能同时使用"},
    {Text::kUsageNeeds, "usage.needs", "option '{option}' works only with '{other}'",
     "选项 '{option}' 只能与 '{other}' 同用"},
    {Text::kUsageStdinMixed, "usage.stdin-mixed", "input '-' (standard input) cannot be given with other inputs",
     "输入 '-'（标准输入）不能与其他输入同时给出"},
    {Text::kUsageWindowSingle, "usage.window-single",
     "option '{option}' takes only single with '--window' (the window reads single patterns), not '{value}'",
     "与 '--window' 同用时，选项 '{option}' 只能是 single（窗口只读单精度位模式），而不是 '{value}'"},
    {Text::kUsageJobs, "usage.jobs", "option '{option}' takes a number of threads, 1 or more, not '{value}'",
     "选项 '{option}' 的值应为线程数（1 或更多），而不是 '{value}'"},
    {Text::kUsageIeeeOnly, "usage.ieee-only", "option '{option}' takes one of {choices} with '{other}', not '{value}'",
     "与 '{other}' 同用时，选项 '{option}' 的值应为 {choices} 之一，而不是 '{value}'"},
    {Text::kUsageEvalInputs, "usage.eval-inputs", "option '{option}' takes no inputs, but got '{value}'",
     "选项 '{option}' 不接受输入，却给了 '{value}'"},
    {Text::kUsageOther, "usage.other", "option '{option}' cannot take '{value}'", "选项 '{option}' 不接受 '{value}'"},
    {Text::kListSeparator, "word.list-separator", ", ", "、"},
    {Text::kHelp, "help",
     "Usage: quenvar-cli [OPTION]... [INPUT]...\n"
     "Show the exact binary floating-point answers for each INPUT; with no INPUT,\n"
     "or with INPUT -, read one input per line from standard input. A negative\n"
     "number (-2.5, -inf, -nan) is an input, not an option. Option values may\n"
     "be written in any case, and a long option may be shortened to any first\n"
     "letters that no other long option begins with.\n"
     "\n"
     "  -t, --to FORMAT[,FORMAT]  formats to read decimals into (default\n"
     "                            single,double; 'all' for the six, 'ml' for\n"
     "                            those of machine learning)\n"
     "  -f, --from FORMAT         inputs are bit patterns of FORMAT (hex digits)\n"
     "      --bytes               patterns are memory bytes (\"CD CC CC 3D\")\n"
     "      --le, --be            byte order of --bytes (default --le)\n"
     "  -r, --round DIRECTION     nearest-even (default), nearest-away,\n"
     "                            toward-zero, up, down\n"
     "      --saturate            an overflow or infinity gives the largest\n"
     "                            finite value (a NaN stays NaN)\n"
     "  -o, --format FORMAT       text (default), tsv or json (JSON Lines)\n"
     "  -F, --fields GROUP[,...]  machine fields: pattern, literal, bytes, fields,\n"
     "                            class, exact, shortest, hexfloat, error, flags,\n"
     "                            neighbours, ulp, from-double (default all)\n"
     "      --window              what the window's fields show (its own engine)\n"
     "      --u32 FIELD           with --window: inputs typed into the window's\n"
     "                            'dec' or 'hex' integer field\n"
     "      --int WIDTH           integers of 8, 16, 32 or 64 bits\n"
     "      --op OP               one IEEE operation a line on patterns of -f FORMAT:\n"
     "                            add sub mul div fma sqrt rem round-int\n"
     "                            round-int-exact to-int32 to-int64 to-uint32\n"
     "                            to-uint64 from-int32 from-int64 from-uint32\n"
     "                            from-uint64 (from-*: decimal integers)\n"
     "      --eval EXPR           evaluate EXPR step by step in each -t format\n"
     "                            (default binary64): literals, FORMAT:HEX, ( ),\n"
     "                            + - * /, fma(a, b, c), sqrt(x)\n"
     "      --lang LANGUAGE       en or zh (default: from the locale)\n"
     "  -j, --jobs N              threads for standard input (default: the\n"
     "                            processors it may run on, at most 8)\n"
     "  -q, --quiet               no message on standard error for a rejected\n"
     "                            input (its record still says why)\n"
     "  -h, --help                show this help and exit\n"
     "  -V, --version             show the version and exit\n"
     "\n"
     "Formats: binary16 (half), bfloat16, binary32 (single), binary64 (double),\n"
     "x87 (extended), binary128 (quad); machine learning (ml): float8_e5m2,\n"
     "float8_e4m3fn, float8_e4m3fnuz, float8_e5m2fnuz, float8_e4m3b11fnuz,\n"
     "float8_e4m3, float8_e3m4, float6_e2m3fn, float6_e3m2fn, float4_e2m1fn,\n"
     "float8_e8m0fnu, tf32.\n"
     "\n"
     "Examples:\n"
     "  quenvar-cli 0.1                      0.1 as single and double\n"
     "  quenvar-cli -t all 1e-40             in all six formats\n"
     "  quenvar-cli -f double 3FB999999999999A -t single   what (float)d does\n"
     "  quenvar-cli -f single --bytes 'CD CC CC 3D'\n"
     "  quenvar-cli -t e4m3 --saturate 500   FP8 E4M3: 448, not NaN\n"
     "  quenvar-cli --int 16 -- -2           two's complement: FFFE\n"
     "  quenvar-cli -o tsv < numbers.txt > answers.tsv\n"
     "\n"
     "Exit status: 0 if every input converted, 1 if some input was rejected\n"
     "(the others still convert), 2 for a usage error, 3 if standard input could\n"
     "not be read, an output could not be written or memory ran out (the reason\n"
     "on standard error), 141 if the reader of the output went away (a closed\n"
     "pipe).\n",
     "用法：quenvar-cli [选项]... [输入]...\n"
     "显示每个输入的精确二进制浮点答案；没有输入参数或输入为 - 时，\n"
     "从标准输入逐行读取。负数（-2.5、-inf、-nan）是输入，不是选项。\n"
     "选项的值不区分大小写；长选项可以缩写为开头几个字母，只要没有别的\n"
     "长选项以这几个字母开头。\n"
     "\n"
     "  -t, --to 格式[,格式]      十进制读入的格式（默认 single,double；\n"
     "                            all 为全部六种，ml 为机器学习的格式）\n"
     "  -f, --from 格式           输入为该格式的位模式（十六进制）\n"
     "      --bytes               位模式为内存字节（\"CD CC CC 3D\"）\n"
     "      --le, --be            --bytes 的字节序（默认 --le）\n"
     "  -r, --round 方向          nearest-even（默认）、nearest-away、\n"
     "                            toward-zero、up、down\n"
     "      --saturate            上溢或无穷大给出最大有限值（NaN 仍为 NaN）\n"
     "  -o, --format 格式         text（默认）、tsv 或 json（JSON Lines）\n"
     "  -F, --fields 组[,...]     机器格式的字段组：pattern、literal、bytes、\n"
     "                            fields、class、exact、shortest、hexfloat、\n"
     "                            error、flags、neighbours、ulp、from-double\n"
     "      --window              窗口各字段显示的结果（窗口自己的引擎）\n"
     "      --u32 字段            与 --window 同用：输入窗口的 dec 或 hex\n"
     "                            整数字段\n"
     "      --int 宽度            8、16、32 或 64 位整数\n"
     "      --op 运算             每行一个 IEEE 运算，操作数为 -f 格式的位模式：\n"
     "                            add sub mul div fma sqrt rem round-int\n"
     "                            round-int-exact to-int32 to-int64 to-uint32\n"
     "                            to-uint64 from-int32 from-int64 from-uint32\n"
     "                            from-uint64（from-* 取十进制整数）\n"
     "      --eval 表达式         在每个 -t 格式中逐步计算表达式（默认\n"
     "                            binary64）：字面量、格式:十六进制、( )、\n"
     "                            + - * /、fma(a, b, c)、sqrt(x)\n"
     "      --lang 语言           en 或 zh（默认由区域设置决定）\n"
     "  -j, --jobs N              处理标准输入的线程数（默认为可用的处理器数，\n"
     "                            最多 8）\n"
     "  -q, --quiet               输入被拒绝时不在标准错误上提示（记录中\n"
     "                            仍写明原因）\n"
     "  -h, --help                显示本帮助并退出\n"
     "  -V, --version             显示版本并退出\n"
     "\n"
     "格式：binary16 (half)、bfloat16、binary32 (single)、binary64 (double)、\n"
     "x87 (extended)、binary128 (quad)；机器学习 (ml)：float8_e5m2、\n"
     "float8_e4m3fn、float8_e4m3fnuz、float8_e5m2fnuz、float8_e4m3b11fnuz、\n"
     "float8_e4m3、float8_e3m4、float6_e2m3fn、float6_e3m2fn、float4_e2m1fn、\n"
     "float8_e8m0fnu、tf32。\n"
     "\n"
     "示例：\n"
     "  quenvar-cli 0.1                      0.1 的单精度和双精度\n"
     "  quenvar-cli -t all 1e-40             全部六种格式\n"
     "  quenvar-cli -f double 3FB999999999999A -t single   (float)d 的结果\n"
     "  quenvar-cli -f single --bytes 'CD CC CC 3D'\n"
     "  quenvar-cli -t e4m3 --saturate 500   FP8 E4M3：448，而非 NaN\n"
     "  quenvar-cli --int 16 -- -2           补码：FFFE\n"
     "  quenvar-cli -o tsv < numbers.txt > answers.tsv\n"
     "\n"
     "退出状态：全部输入都转换成功为 0；有输入被拒绝为 1（其余照常转换）；\n"
     "用法错误为 2；无法读取标准输入、无法写出输出或内存不足为 3（原因写在标准\n"
     "错误上）；\n"
     "输出的读取方已离开（管道已关闭）为 141。\n"},
    {Text::kStandardInput, "stream.standard-input", "standard input", "标准输入"},
    {Text::kStandardOutput, "stream.standard-output", "standard output", "标准输出"},
    {Text::kStandardError, "stream.standard-error", "standard error", "标准错误"},
    {Text::kNoSpace, "failure.no-space", "No space left on device", "设备上没有空间"},
    {Text::kQuota, "failure.quota", "Disk quota exceeded", "超出磁盘配额"},
    {Text::kTooLarge, "failure.too-large", "File too large", "文件过大"},
    {Text::kBadDescriptor, "failure.bad-descriptor", "Bad file descriptor", "文件描述符无效"},
    {Text::kIsDirectory, "failure.is-directory", "Is a directory", "是一个目录"},
    {Text::kPermission, "failure.permission", "Permission denied", "权限不够"},
    {Text::kIoError, "failure.io-error", "Input/output error", "输入/输出错误"},
    {Text::kInvalidArgument, "failure.invalid-argument", "Invalid argument", "无效的参数"},
    {Text::kSystemError, "failure.system-error", "system error", "系统错误"},
    {Text::kNoMemory, "failure.no-memory", "Cannot allocate memory", "内存不足"},
    {Text::kJobsCappedUsing, "message.jobs-capped-using", "using", "使用"},
    {Text::kJobsCappedThreads, "message.jobs-capped-threads", "threads, the most it runs", "个线程（可运行的上限）"},
};

}  // namespace

// Looks only at the first two bytes, so "zh_CN.UTF-8" and plain "zh" give Chinese, while "C",
// "en_US" and an empty name give English. The match is case-sensitive: "ZH" gives English.
Language LanguageOfLocale(std::string_view locale) {
  // The size test has to come first, because a locale such as "C" has no second byte to read.
  return locale.size() >= 2 && locale[0] == 'z' && locale[1] == 'h' ? Language::kChinese : Language::kEnglish;
}

// The reverse of FindText: goes from the enum value to the string key. The text must be a value
// that has a row, because the row is read before anything about it is checked.
const char* TextKey(Text text) {
  const Words& words = kWords[static_cast<size_t>(text)];
  // A row that carries another Text means the table and the enum disagree in order. The "?" is
  // then returned in place of some other message's key; no row uses "?" as its key, so FindText
  // does not accept it either.
  return words.text == text ? words.key : "?";
}

// Searches the rows one after another, since they are sorted by the enum and not by key. The key
// must match in full and in case: "label.ulp" is found, "ulp" and "Label.ulp" are not.
bool FindText(std::string_view key, Text* text) {
  for (const Words& words : kWords) {
    // This compares characters, not addresses, because one side is a string_view. The view
    // therefore needs no terminating zero.
    if (key == words.key) {
      *text = words.text;
      return true;
    }
  }
  // Here *text still has the value the caller gave it, so only the return value tells whether it
  // was set.
  return false;
}

// Builds one flat object in table order, with the string key as the name and the chosen language
// as the value. For English it begins {"label.pattern":"pattern","label.literals":"C literals".
// Blanks such as {found} are left as they are, for the reader of the JSON to fill.
std::string TextsJson(Language language) {
  std::string out = "{";
  for (const Words& words : kWords) {
    // A size of 1 means that only the opening brace has been written, so the first row gets no
    // comma before it. JSON allows no leading or trailing comma.
    if (out.size() > 1) out.push_back(',');
    // The key and the translation go through the same quoting and escaping, key first. A language
    // other than Chinese falls back to English, as in Say.
    for (const char* part : {words.key, language == Language::kChinese ? words.chinese : words.english}) {
      out.push_back('"');
      for (const char* c = part; *c != '\0'; ++c) {
        // Where char is signed, the bytes of a Chinese character are negative and would pass the
        // test for less than 0x20 below. As unsigned values they are 0x80 or more and reach the
        // last branch.
        unsigned char byte = static_cast<unsigned char>(*c);
        // These two would end the string or start an escape. The help text needs this: its "CD CC
        // CC 3D" is written with a backslash before each quote.
        if (byte == '"' || byte == '\\') {
          out.push_back('\\');
          out.push_back(*c);
        } else if (byte == '\n') {
          out.append("\\n");
        } else if (byte < 0x20) {
          out.append("\\u00");
          out.push_back(numeric::HexDigit(byte >> 4, false));
          out.push_back(numeric::HexDigit(byte, false));
        } else {
          out.push_back(*c);  // UTF-8 as it is: JSON allows it
        }
      }
      out.push_back('"');
      // This compares addresses to tell the first pass from the second. A translation spelled
      // exactly like its own key could share the key's literal and would then get a colon too, so
      // the two must differ.
      if (part == words.key) out.push_back(':');
    }
  }
  // There is no line break after the closing brace; a caller that wants one adds it.
  out.push_back('}');
  return out;
}

// Replaces each {name} with the value paired with that name in blanks. With found = 7, format =
// single and wanted = 8, "{found} digits; {format} has {wanted}" becomes "7 digits; single has 8".
// Values go straight to the output and are not scanned again, so a user's option text that
// contains braces is shown as typed.
std::string Fill(std::string_view sentence, const Blanks& blanks) {
  std::string out;
  // Each pass either leaves the loop or removes at least one character, so the loop ends for any
  // input. An empty sentence gives an empty string.
  while (!sentence.empty()) {
    size_t open = sentence.find('{');
    // When there is no brace, open is npos and substr copies the whole rest, which is why the exit
    // test can come after this line.
    out.append(sentence.substr(0, open));
    if (open == std::string_view::npos) break;
    // The sentence now starts with the brace itself, so close below is counted from it and is at
    // least 1 when found.
    sentence.remove_prefix(open);
    // For "{option}' is" close is 7, and the name is the 6 characters from index 1.
    size_t close = sentence.find('}');
    // Stays null for an unknown name and for a brace that is never closed; both are then handled
    // as ordinary text.
    const std::string* value = nullptr;
    // The loop must run by reference, because value keeps pointing into blanks after it ends. It
    // does not stop at a match, so if a name is given twice the last value is used.
    for (const auto& blank : blanks)
      if (close != std::string_view::npos && sentence.substr(1, close - 1) == blank.first) value = &blank.second;
    // A filled blank is consumed with both braces: 8 characters for {option}. Otherwise only the
    // opening brace is consumed, and the search goes on right behind it. That way "{x{found}"
    // still has its inner blank filled and gives "{x7" for found = 7.
    size_t taken = value != nullptr ? close + 1 : 1;
    out.append(value != nullptr ? std::string_view(*value) : sentence.substr(0, 1));
    sentence.remove_prefix(taken);
  }
  return out;
}

// Returns a pointer to a literal, which the caller must not free. Sentences with blanks come back
// unfilled and need Fill before they are shown. As with TextKey, the text must be a value that has
// a row.
const char* Say(Language language, Text text) {
  const Words& words = kWords[static_cast<size_t>(text)];
  if (words.text != text) return "?";  // the table is out of the enum's order: a test catches it
  // Any language that is not Chinese gets the English text.
  return language == Language::kChinese ? words.chinese : words.english;
}

// Counts terminal columns, not bytes, so that labels in both languages can be padded to the same
// width. "位模式" is 9 bytes but 6 columns, and "信号 NaN" is 10 bytes and 8 columns: 4 for the two
// characters, 1 for the space and 3 for the letters. It is an estimate from the length of each
// UTF-8 sequence, not a lookup of each character's real width.
size_t DisplayWidth(std::string_view text) {
  size_t width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // The masks below work on the bit pattern, and a signed char would make every byte from 0x80
    // up count as less than 0x80.
    unsigned char byte = static_cast<unsigned char>(text[i]);
    // ASCII takes one column. Control characters are counted too, so a line break adds 1; the
    // result is meant for text on a single line.
    if (byte < 0x80) {
      ++width;
    } else if ((byte & 0xF0) == 0xE0) {
      // 1110xxxx starts a three-byte sequence, the length of the table's Chinese characters and
      // full-width punctuation, which take two columns. Narrow characters of the same length are
      // counted as two as well.
      width += 2;
    } else if ((byte & 0xE0) == 0xC0 || (byte & 0xF8) == 0xF0) {
      // 110xxxxx and 11110xxx start sequences of two and four bytes, each counted as one column.
      // Continuation bytes, 10xxxxxx, match no branch and add nothing, so each character is
      // counted once, at its first byte. The sequences are not validated: a character cut off
      // after its first byte still gets its full width.
      ++width;
    }
  }
  return width;
}

}  // namespace cli
