// The inspector's part of the page: "describe this input for these formats
// in this direction" answered by the command line's own record writer, so
// the page shows exactly the JSON object quenvar-cli --format json writes.
// Texts cross in two buffers: the page writes its input into the one
// input_buffer gives, and reads the answer where the call's result points.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "eval_record.h"
#include "inspect.h"
#include "messages.h"
#include "record.h"

namespace {

std::string input;
std::string output;
// The last describe's verdict, for the words of a refusal.
cli::Outcome described;

enum InputMode { kDecimalText = 0, kPatternText = 1 };

const char* Answer() { return output.c_str(); }

void AppendJsonName(const char* name, std::string* out) {
  out->push_back('"');
  out->append(name);
  out->push_back('"');
}

}  // namespace

// Room for an input of size bytes; the page writes it there before a call.
// Example: input_buffer(3), then "0.1" at the pointer, then describe(...).
extern "C" __attribute__((export_name("input_buffer"))) char* QuenvarInputBuffer(size_t size) {
  input.assign(size, '\0');
  return input.data();
}

// The length of the last answer, in bytes.
extern "C" __attribute__((export_name("output_length"))) size_t QuenvarOutputLength() { return output.size(); }

// Describes the input (its first length bytes) as one JSON Lines record
// (line 1, '\n' included), the command line's for the same options:
// mode 0 reads a decimal text into each target format; mode 1 reads a
// pattern of format source (hex digits, or memory bytes when bytes is 1, in
// little-endian order when littleEndian is 1) and converts it to each
// target. targets has bit i for kFormats[i], shown in that order; rounding
// is the Rounding's index; groups chooses the fields as --fields does
// (cli::FieldGroup bits; the page asks for all).
// Example: "0.1", mode 0, targets 0b100, nearest-even, kGroupPattern ->
//   {"line":1,"input":"0.1","status":"ok","error":null,"byte":null,"binary32":{"pattern":"3DCCCCCD"}}
extern "C" __attribute__((export_name("describe"))) const char* QuenvarDescribe(int mode, int source, unsigned targets,
                                                                                int rounding, unsigned groups,
                                                                                int bytes, int littleEndian,
                                                                                size_t length) {
  cli::RecordOptions options;
  options.mode = mode == kPatternText ? cli::Mode::kPattern : cli::Mode::kDecimal;
  options.output = cli::OutputFormat::kJson;
  options.source = &inspect::kFormats[source % inspect::kFormatCount];
  for (int i = 0; i < inspect::kFormatCount; ++i)
    if (targets & (1u << i)) options.targets.push_back(&inspect::kFormats[i]);
  options.rounding = static_cast<inspect::Rounding>(rounding % 5);
  options.groups = groups & cli::kAllGroups;
  options.bytes = bytes != 0;
  options.littleEndian = littleEndian != 0;
  output.clear();
  cli::RecordWriter writer(options);
  described = writer.Append(1, std::string_view(input.data(), length), &output);
  return Answer();
}

// Flips bit (0 the lowest) of the pattern of format written as hex digits
// in the input (its first length bytes), and answers the new pattern's hex
// digits; an input that is no pattern answers "".
// Example: binary32 "3F800000", bit 31 -> "BF800000".
extern "C" __attribute__((export_name("toggle_bit"))) const char* QuenvarToggleBit(int format, int bit, size_t length) {
  const inspect::Format& f = inspect::kFormats[format % inspect::kFormatCount];
  inspect::PatternResult read = inspect::ReadPatternHex(std::string_view(input.data(), length), f);
  output.clear();
  // tf32's low 13 bits are no part of it.
  if (read.error != inspect::ReadError::kNone || bit < f.padBits || bit >= inspect::FormatWidthBits(f)) return Answer();
  if (bit < 64)
    read.pattern.low ^= uint64_t{1} << bit;
  else
    read.pattern.high ^= uint64_t{1} << (bit - 64);
  output = inspect::PatternHex(f, read.pattern);
  return Answer();
}

// The significand of the pattern of format written as hex digits in the
// input (its first length bytes), exactly, in plain decimal: the factor m of
// value = sign * 2^exponent * m, where exponent is the record's unbiased
// exponent (emin for zeros and subnormals); 1 <= m < 2 for a normal number.
// An infinity, a NaN or an input that is no pattern answers "".
// Example: binary32 "3DCCCCCD" -> "1.60000002384185791015625"; "00000001" -> "0.00000011920928955078125".
extern "C" __attribute__((export_name("significand"))) const char* QuenvarSignificand(int format, size_t length) {
  const inspect::Format& f = inspect::kFormats[format % inspect::kFormatCount];
  inspect::PatternResult read = inspect::ReadPatternHex(std::string_view(input.data(), length), f);
  output.clear();
  if (read.error != inspect::ReadError::kNone) return Answer();
  const inspect::Fields fields = inspect::DescribeFields(f, read.pattern);
  using inspect::NumberClass;
  if (fields.numberClass == NumberClass::kInfinity || fields.numberClass == NumberClass::kQuietNaN ||
      fields.numberClass == NumberClass::kSignallingNaN || fields.numberClass == NumberClass::kNaN ||
      fields.numberClass == NumberClass::kPseudoNaN ||
      fields.numberClass == NumberClass::kPseudoInfinity)
    return Answer();
  // The same bits with the sign cleared and the exponent field at the bias
  // are worth the significand itself (1.f, or x87's stored int.f); sign and
  // exponent share one 64-bit word in every format (a format without a sign,
  // the E8M0 scale, has its exponent at the top).
  const int width = inspect::FormatWidthBits(f);
  const int signBits = f.hasSign ? 1 : 0;
  const int exponentShift = width - signBits - f.exponentBits;
  uint64_t* word = exponentShift >= 64 ? &read.pattern.high : &read.pattern.low;
  const int shift = exponentShift % 64;
  const uint64_t fieldMask = ((uint64_t{1} << (f.exponentBits + signBits)) - 1) << shift;  // exponent and sign
  *word = (*word & ~fieldMask) | (static_cast<uint64_t>(inspect::FormatBias(f)) << shift);
  inspect::Decimal m = inspect::ExactValue(f, read.pattern);
  // Without a stored integer bit, zeros and subnormals lead with 0, not 1:
  // their significand is the 1.f just read less one.
  if (!f.explicitIntegerBit && (fields.numberClass == NumberClass::kZero || fields.numberClass == NumberClass::kSubnormal)) {
    output = m.digits.size() > 1 ? "0." + m.digits.substr(1) : "0";
    return Answer();
  }
  m.negative = false;
  output = inspect::ToPlain(m);
  return Answer();
}

// The formats and five directions, as the page draws them: each format's
// name, group ("ieee", the command line's "all", or "ml"), width, exponent
// and stored fraction bits, whether its integer bit is stored, whether it
// has a sign and how many zero bits pad it below (tf32's 13); the
// directions' names in their order.
// Example: {"formats":[{"name":"binary16","group":"ieee","width":16,"exponent":5,"fraction":10,
//           "integer_bit":false,"sign":true,"pad":0},...],
//           "roundings":["nearest-even",...]}
extern "C" __attribute__((export_name("catalogue"))) const char* QuenvarCatalogue() {
  output = "{\"formats\":[";
  for (int i = 0; i < inspect::kFormatCount; ++i) {
    const inspect::Format& f = inspect::kFormats[i];
    if (i > 0) output.push_back(',');
    output += "{\"name\":";
    AppendJsonName(f.name, &output);
    output += i < inspect::kIeeeFormatCount ? ",\"group\":\"ieee\"" : ",\"group\":\"ml\"";
    output += ",\"width\":" + std::to_string(inspect::FormatWidthBits(f));
    output += ",\"exponent\":" + std::to_string(f.exponentBits);
    output += ",\"fraction\":" + std::to_string(inspect::FormatFractionBits(f));
    output += f.explicitIntegerBit ? ",\"integer_bit\":true" : ",\"integer_bit\":false";
    output += f.hasSign ? ",\"sign\":true" : ",\"sign\":false";
    output += ",\"pad\":" + std::to_string(f.padBits) + "}";
  }
  output += "],\"roundings\":[";
  for (int i = 0; i < 5; ++i) {
    if (i > 0) output.push_back(',');
    AppendJsonName(inspect::RoundingName(static_cast<inspect::Rounding>(i)), &output);
  }
  output += "]}";
  return Answer();
}

// The index in kFormats of the format the input names, by its canonical
// name or an alias the command line accepts; -1 for any other name.
// Example: "single" -> 2; "quad" -> 5; "nosuch" -> -1.
extern "C" __attribute__((export_name("format_index"))) int QuenvarFormatIndex(size_t length) {
  const inspect::Format* format = inspect::FindFormat(std::string_view(input.data(), length));
  return format == nullptr ? -1 : static_cast<int>(format->id);
}

// The index of the rounding direction the input names, as the command line
// reads it; -1 for any other name. Example: "zero" -> 2.
extern "C" __attribute__((export_name("rounding_index"))) int QuenvarRoundingIndex(size_t length) {
  inspect::Rounding rounding;
  if (!inspect::FindRounding(std::string_view(input.data(), length), &rounding)) return -1;
  return static_cast<int>(rounding);
}

// The field groups a --fields list in the input names, as describe takes
// them; 0 for a list the command line would refuse.
// Example: "pattern,flags" -> kGroupPattern | kGroupFlags; "all" -> kAllGroups.
extern "C" __attribute__((export_name("field_groups"))) unsigned QuenvarFieldGroups(size_t length) {
  unsigned groups = 0;
  return cli::FindFieldGroups(std::string_view(input.data(), length), &groups) ? groups : 0;
}

// Evaluates the expression in the input (its first length bytes) step by
// step in each format of targets (bit i for kFormats[i]; none: binary64) in
// direction rounding: the JSON Lines records quenvar-cli --eval -o json
// writes, one a format.
// Example: "0.1 + 0.2", targets 0b1000, nearest-even -> {"expression":"0.1 + 0.2","format":"binary64",...}
extern "C" __attribute__((export_name("evaluate"))) const char* QuenvarEvaluate(unsigned targets, int rounding,
                                                                                size_t length) {
  std::vector<const inspect::Format*> formats;
  for (int i = 0; i < inspect::kIeeeFormatCount; ++i)
    if (targets & (1u << i)) formats.push_back(&inspect::kFormats[i]);
  if (formats.empty()) formats.push_back(&inspect::GetFormat(inspect::FormatId::kBinary64));
  output.clear();
  std::string message;
  cli::AppendEvaluation(std::string_view(input.data(), length), formats, static_cast<inspect::Rounding>(rounding % 5),
                        cli::OutputFormat::kJson, cli::Language::kEnglish, &output, &message);
  return Answer();
}

// Every text of the catalogue the command line words its messages from, in
// language (0 English, 1 Chinese), as one JSON object of name to words; the
// page shows these, so both say the same thing in the same words.
// Example: texts(1) -> {"label.pattern":"位模式",...,"class.subnormal":"非规格化数",...}
extern "C" __attribute__((export_name("texts"))) const char* QuenvarTexts(int language) {
  output = cli::TextsJson(language == 1 ? cli::Language::kChinese : cli::Language::kEnglish);
  return Answer();
}

// Why the last describe refused its input, in the command line's words for
// it in language (0 English, 1 Chinese); "" when it was not refused.
// Example: describe of "CD CC CC" as binary32 bytes, then rejection_words(0) -> "3 bytes; binary32 has 4".
extern "C" __attribute__((export_name("rejection_words"))) const char* QuenvarRejectionWords(int language) {
  output = described.rejection == cli::Rejection::kNone
               ? ""
               : cli::RejectionWords(language == 1 ? cli::Language::kChinese : cli::Language::kEnglish, described);
  return Answer();
}
