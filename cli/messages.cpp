#include "messages.h"

namespace cli {
namespace {

struct Words {
  Text text;
  const char* english;
  const char* chinese;
};

// The Text column keeps the table in the enum's order; Say checks it.
const Words kWords[] = {
    {Text::kPattern, "pattern", "位模式"},
    {Text::kLiterals, "C literals", "C 字面量"},
    {Text::kBytes, "memory", "内存字节"},
    {Text::kFields, "fields", "字段"},
    {Text::kClass, "class", "类别"},
    {Text::kPayload, "payload", "载荷"},
    {Text::kExact, "exact", "精确值"},
    {Text::kShortest, "shortest", "最短文本"},
    {Text::kError, "error", "误差"},
    {Text::kNeighbours, "neighbours", "相邻值"},
    {Text::kUlp, "ulp", "ulp"},
    {Text::kFlags, "flags", "标志"},
    {Text::kFromDouble, "via double", "经双精度"},
    {Text::kLittleEndian, "little-endian", "小端"},
    {Text::kBigEndian, "big-endian", "大端"},
    {Text::kSign, "sign", "符号"},
    {Text::kExponent, "exponent", "阶码"},
    {Text::kFraction, "fraction", "尾数"},
    {Text::kDown, "down", "向下"},
    {Text::kUp, "up", "向上"},
    {Text::kSame, "same as the pattern above", "与上面的位模式相同"},
    {Text::kDiffers, "DIFFERS from the pattern above", "与上面的位模式不同"},
    {Text::kWindowReadsNearest, "the window always reads to nearest", "窗口总是就近舍入读取"},
    {Text::kNone, "none", "无"},
    {Text::kConvertedFrom, "converted from", "转换自"},
    {Text::kWindowSingle, "single", "单精度"},
    {Text::kWindowDouble, "double", "双精度"},
    {Text::kWindowReal, "real", "浮点数"},
    {Text::kWindowHex, "hex", "十六进制"},
    {Text::kWindowDecimal, "decimal", "十进制"},
    {Text::kWindowFieldHolds, "field holds", "字段内容"},
    {Text::kWindowDirect, "read directly", "直接读取"},
    {Text::kWindowSame, "same as the window's single", "与窗口的单精度相同"},
    {Text::kWindowDiffers, "DIFFERS from the window's single", "与窗口的单精度不同"},
    {Text::kHex, "hex", "十六进制"},
    {Text::kUnsigned, "unsigned", "无符号"},
    {Text::kSigned, "signed", "有符号"},
    {Text::kBinary, "binary", "二进制"},
    {Text::kZero, "zero", "零"},
    {Text::kSubnormal, "subnormal", "次正规数"},
    {Text::kNormal, "normal", "正规数"},
    {Text::kInfinity, "infinity", "无穷大"},
    {Text::kQuietNaN, "quiet NaN", "静默 NaN"},
    {Text::kSignallingNaN, "signalling NaN", "信号 NaN"},
    {Text::kPseudoNaN, "pseudo-NaN", "伪 NaN"},
    {Text::kPseudoInfinity, "pseudo-infinity", "伪无穷大"},
    {Text::kUnnormal, "unnormal", "非规格化数"},
    {Text::kPseudoDenormal, "pseudo-denormal", "伪次正规数"},
    {Text::kInexact, "inexact", "不精确"},
    {Text::kUnderflow, "underflow", "下溢"},
    {Text::kOverflow, "overflow", "上溢"},
    {Text::kDivideByZero, "divide-by-zero", "除以零"},
    {Text::kInvalid, "invalid", "无效"},
    {Text::kErrEmpty, "empty input", "输入为空"},
    {Text::kErrNotANumber, "not a number", "不是数"},
    {Text::kErrTrailing, "bytes after the number", "数后有多余字节"},
    {Text::kErrBadExponent, "exponent without digits", "指数没有数字"},
    {Text::kErrBadPayload, "bad NaN payload", "NaN 载荷有误"},
    {Text::kErrWrongLength, "wrong number of digits or bytes for the format", "位数或字节数与格式不符"},
    {Text::kErrTooLong, "line too long (over 16 MiB), skipped", "行过长（超过 16 MiB），已跳过"},
    {Text::kErrOutOfRange, "out of range for the width", "超出该宽度的范围"},
    {Text::kErrOperandCount, "wrong number of operands for the operation", "运算的操作数个数不对"},
    {Text::kErrDigits, "{found} digits; {format} has {wanted}", "{found} 位十六进制数字；{format} 有 {wanted} 位"},
    {Text::kErrOneDigit, "{found} digit; {format} has {wanted}", "{found} 位十六进制数字；{format} 有 {wanted} 位"},
    {Text::kErrBytes, "{found} bytes; {format} has {wanted}", "{found} 个字节；{format} 有 {wanted} 个"},
    {Text::kErrOneByte, "{found} byte; {format} has {wanted}", "{found} 个字节；{format} 有 {wanted} 个"},
    {Text::kErrHalfByte, "half a byte: a byte is two hex digits", "半个字节：一个字节是两个十六进制数字"},
    {Text::kEvalStep, "step", "步骤"},
    {Text::kEvalReadAs, "read as", "读作"},
    {Text::kEvalConverted, "converted", "转换为"},
    {Text::kEvalRounded, "rounded", "舍入为"},
    {Text::kEvalResult, "result", "结果"},
    {Text::kEvalWhole, "all exactly", "整体精确值"},
    {Text::kEvalNearest, "nearest", "最近值"},
    {Text::kEvalApart, "result is", "结果相差"},
    {Text::kEvalIsNearest, "the result is the nearest value", "结果就是最近值"},
    {Text::kEvalExpression, "expression", "表达式"},
    {Text::kErrExprEmpty, "empty expression", "表达式为空"},
    {Text::kErrExprUnexpected, "unexpected byte", "此处不应有该字节"},
    {Text::kErrExprMissingClose, "'(' without its ')'", "'(' 缺少对应的 ')'"},
    {Text::kErrExprTooDeep, "nested too deeply (over 200 levels)", "嵌套过深（超过 200 层）"},
    {Text::kErrExprBadNumber, "not a number", "不是数"},
    {Text::kErrExprUnknownName, "unknown name", "未知的名称"},
    {Text::kErrExprBadPattern, "bad pattern for the format", "该格式的位模式有误"},
    {Text::kErrExprEnd, "the expression ends too soon", "表达式过早结束"},
    {Text::kRejectedAt, "byte", "字节"},
    {Text::kLine, "line", "行"},
    {Text::kArgument, "argument", "参数"},
    {Text::kReadFailed, "cannot read standard input", "无法读取标准输入"},
    {Text::kTryHelp, "Try 'quenvar-cli --help' for more information.", "请用 'quenvar-cli --help' 查看用法。"},
    {Text::kHelp,
     "Usage: quenvar-cli [OPTION]... [INPUT]...\n"
     "Show the exact binary floating-point answers for each INPUT; with no INPUT,\n"
     "read one input per line from standard input.\n"
     "\n"
     "  -t, --to FORMAT[,FORMAT]  formats to read decimals into (default\n"
     "                            single,double; 'all' for the six)\n"
     "  -f, --from FORMAT         inputs are bit patterns of FORMAT (hex digits)\n"
     "      --bytes               patterns are memory bytes (\"CD CC CC 3D\")\n"
     "      --le, --be            byte order of --bytes (default --le)\n"
     "  -r, --round DIRECTION     nearest-even (default), nearest-away,\n"
     "                            toward-zero, up, down\n"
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
     "                            processors, at most 8)\n"
     "  -h, --help                show this help and exit\n"
     "  -V, --version             show the version and exit\n"
     "\n"
     "Formats: binary16 (half), bfloat16, binary32 (single), binary64 (double),\n"
     "x87 (extended), binary128 (quad).\n"
     "\n"
     "Examples:\n"
     "  quenvar-cli 0.1                      0.1 as single and double\n"
     "  quenvar-cli -t all 1e-40             in all six formats\n"
     "  quenvar-cli -f double 3FB999999999999A -t single   what (float)d does\n"
     "  quenvar-cli -f single --bytes 'CD CC CC 3D'\n"
     "  quenvar-cli --int 16 -- -2           two's complement: FFFE\n"
     "  quenvar-cli -o tsv < numbers.txt > answers.tsv\n"
     "\n"
     "Exit status: 0 if every input converted, 1 if some input was rejected\n"
     "(the others still convert), 2 for a usage error.\n",
     "用法：quenvar-cli [选项]... [输入]...\n"
     "显示每个输入的精确二进制浮点答案；没有输入参数时，\n"
     "从标准输入逐行读取。\n"
     "\n"
     "  -t, --to 格式[,格式]      十进制读入的格式（默认 single,double；\n"
     "                            all 为全部六种）\n"
     "  -f, --from 格式           输入为该格式的位模式（十六进制）\n"
     "      --bytes               位模式为内存字节（\"CD CC CC 3D\"）\n"
     "      --le, --be            --bytes 的字节序（默认 --le）\n"
     "  -r, --round 方向          nearest-even（默认）、nearest-away、\n"
     "                            toward-zero、up、down\n"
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
     "  -j, --jobs N              处理标准输入的线程数（默认为处理器数，\n"
     "                            最多 8）\n"
     "  -h, --help                显示本帮助并退出\n"
     "  -V, --version             显示版本并退出\n"
     "\n"
     "格式：binary16 (half)、bfloat16、binary32 (single)、binary64 (double)、\n"
     "x87 (extended)、binary128 (quad)。\n"
     "\n"
     "示例：\n"
     "  quenvar-cli 0.1                      0.1 的单精度和双精度\n"
     "  quenvar-cli -t all 1e-40             全部六种格式\n"
     "  quenvar-cli -f double 3FB999999999999A -t single   (float)d 的结果\n"
     "  quenvar-cli -f single --bytes 'CD CC CC 3D'\n"
     "  quenvar-cli --int 16 -- -2           补码：FFFE\n"
     "  quenvar-cli -o tsv < numbers.txt > answers.tsv\n"
     "\n"
     "退出状态：全部输入都转换成功为 0；有输入被拒绝为 1（其余照常转换）；\n"
     "用法错误为 2。\n"},
};

}  // namespace

Language LanguageOfLocale(std::string_view locale) {
  return locale.size() >= 2 && locale[0] == 'z' && locale[1] == 'h' ? Language::kChinese : Language::kEnglish;
}

const char* Say(Language language, Text text) {
  const Words& words = kWords[static_cast<size_t>(text)];
  if (words.text != text) return "?";  // the table is out of the enum's order: a test catches it
  return language == Language::kChinese ? words.chinese : words.english;
}

size_t DisplayWidth(std::string_view text) {
  size_t width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++width;
    } else if ((byte & 0xF0) == 0xE0) {
      width += 2;
    } else if ((byte & 0xE0) == 0xC0 || (byte & 0xF8) == 0xF0) {
      ++width;
    }
  }
  return width;
}

}  // namespace cli
