// The format descriptions and the names of formats, directions and
// classes: the only place any of them is written down.
#include <cstddef>

#include "inspect.h"

namespace inspect {

namespace {

// ASCII case folding by hand: no locale may decide what a letter is.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Unequal lengths end it here, which also lets the loop use one index for both views without
  // running past the shorter. A prefix is no match: "f1" does not find "f16".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Bytes are compared as unsigned values, so those from 128 up stay outside the letter range
    // and match only an identical byte.
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    // Only A to Z move, by the fixed ASCII distance: 'B' is 66 and becomes 98, 'b', so "BF16"
    // equals "bf16". Digits, '_' and '-' stay as they are, so "fp8_e5m2" does not match
    // "fp8-e5m2".
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// One accepted spelling and the format it selects. Several rows may share an id, but a spelling
// should appear once, since the search stops at its first match.
struct FormatAlias {
  const char* name;
  FormatId id;
};

// Canonical names first; the rest are the names people type.
constexpr FormatAlias kFormatAliases[] = {
    {"binary16", FormatId::kBinary16},   {"half", FormatId::kBinary16},     {"f16", FormatId::kBinary16},
    {"bfloat16", FormatId::kBfloat16},   {"bf16", FormatId::kBfloat16},
    {"binary32", FormatId::kBinary32},   {"single", FormatId::kBinary32},   {"float", FormatId::kBinary32},
    {"f32", FormatId::kBinary32},
    {"binary64", FormatId::kBinary64},   {"double", FormatId::kBinary64},   {"f64", FormatId::kBinary64},
    {"x87", FormatId::kX87},             {"extended", FormatId::kX87},      {"float80", FormatId::kX87},
    {"f80", FormatId::kX87},
    {"binary128", FormatId::kBinary128}, {"quad", FormatId::kBinary128},    {"f128", FormatId::kBinary128},
    {"float8_e5m2", FormatId::kFloat8E5M2},       {"e5m2", FormatId::kFloat8E5M2},
    {"fp8-e5m2", FormatId::kFloat8E5M2},
    {"float8_e4m3fn", FormatId::kFloat8E4M3FN},   {"e4m3", FormatId::kFloat8E4M3FN},
    {"fp8-e4m3", FormatId::kFloat8E4M3FN},
    {"float8_e4m3fnuz", FormatId::kFloat8E4M3FNUZ},
    {"float8_e5m2fnuz", FormatId::kFloat8E5M2FNUZ},
    {"float8_e4m3b11fnuz", FormatId::kFloat8E4M3B11FNUZ},
    {"float8_e4m3", FormatId::kFloat8E4M3},
    {"float8_e3m4", FormatId::kFloat8E3M4},
    {"float6_e2m3fn", FormatId::kFloat6E2M3FN},
    {"float6_e3m2fn", FormatId::kFloat6E3M2FN},
    {"float4_e2m1fn", FormatId::kFloat4E2M1FN},
    {"float8_e8m0fnu", FormatId::kFloat8E8M0FNU},
    {"tf32", FormatId::kTf32},
};

struct RoundingAlias {
  const char* name;
  Rounding rounding;
};

// The full names of kRoundingNames must stay among these spellings, so that what RoundingName
// gives can be read back by FindRounding.
constexpr RoundingAlias kRoundingAliases[] = {
    {"nearest-even", Rounding::kNearestEven}, {"even", Rounding::kNearestEven}, {"rne", Rounding::kNearestEven},
    {"nearest-away", Rounding::kNearestAway}, {"away", Rounding::kNearestAway}, {"rna", Rounding::kNearestAway},
    {"toward-zero", Rounding::kTowardZero},   {"zero", Rounding::kTowardZero},  {"rtz", Rounding::kTowardZero},
    {"up", Rounding::kUp},                    {"rtp", Rounding::kUp},
    {"down", Rounding::kDown},                {"rtn", Rounding::kDown},
};

// Indexed by the numeric value of Rounding, so the order must follow the enumerators; a new
// direction needs its name at the matching place.
constexpr const char* kRoundingNames[] = {"nearest-even", "nearest-away", "toward-zero", "up", "down"};

// Indexed by the numeric value of NumberClass, under the same rule of order.
constexpr const char* kClassNames[] = {
    "zero", "subnormal", "normal", "infinity", "quiet-nan", "signalling-nan", "nan",
    "pseudo-nan", "pseudo-infinity", "unnormal", "pseudo-denormal",
};

}  // namespace

// Short names that keep the rows of the table below narrow. Being constexpr at namespace scope,
// they have internal linkage and cannot clash with other source files.
constexpr NaNEncoding kIeeeNaN = NaNEncoding::kIeee;
constexpr NaNEncoding kAllOnes = NaNEncoding::kAllOnes;
constexpr NaNEncoding kNegZero = NaNEncoding::kNegativeZero;
// The rows that use this also have no infinity.
constexpr NaNEncoding kNoNaN = NaNEncoding::kNone;

// precision, exponent bits, explicit integer bit, bytes, bits, bias, infinity,
// NaN, sign, subnormals, pad bits.
const Format kFormats[kFormatCount] = {
    {FormatId::kBinary16,          "binary16",           11,  5,  false, 2,  16,  15,    true,  kIeeeNaN, true,  true,  0},
    {FormatId::kBfloat16,          "bfloat16",           8,   8,  false, 2,  16,  127,   true,  kIeeeNaN, true,  true,  0},
    {FormatId::kBinary32,          "binary32",           24,  8,  false, 4,  32,  127,   true,  kIeeeNaN, true,  true,  0},
    {FormatId::kBinary64,          "binary64",           53,  11, false, 8,  64,  1023,  true,  kIeeeNaN, true,  true,  0},
    {FormatId::kX87,               "x87",                64,  15, true,  10, 80,  16383, true,  kIeeeNaN, true,  true,  0},
    {FormatId::kBinary128,         "binary128",          113, 15, false, 16, 128, 16383, true,  kIeeeNaN, true,  true,  0},
    {FormatId::kFloat8E5M2,        "float8_e5m2",        3,   5,  false, 1,  8,   15,    true,  kIeeeNaN, true,  true,  0},
    {FormatId::kFloat8E4M3FN,      "float8_e4m3fn",      4,   4,  false, 1,  8,   7,     false, kAllOnes, true,  true,  0},
    {FormatId::kFloat8E4M3FNUZ,    "float8_e4m3fnuz",    4,   4,  false, 1,  8,   8,     false, kNegZero, true,  true,  0},
    {FormatId::kFloat8E5M2FNUZ,    "float8_e5m2fnuz",    3,   5,  false, 1,  8,   16,    false, kNegZero, true,  true,  0},
    {FormatId::kFloat8E4M3B11FNUZ, "float8_e4m3b11fnuz", 4,   4,  false, 1,  8,   11,    false, kNegZero, true,  true,  0},
    {FormatId::kFloat8E4M3,        "float8_e4m3",        4,   4,  false, 1,  8,   7,     true,  kIeeeNaN, true,  true,  0},
    {FormatId::kFloat8E3M4,        "float8_e3m4",        5,   3,  false, 1,  8,   3,     true,  kIeeeNaN, true,  true,  0},
    {FormatId::kFloat6E2M3FN,      "float6_e2m3fn",      4,   2,  false, 1,  6,   1,     false, kNoNaN,   true,  true,  0},
    {FormatId::kFloat6E3M2FN,      "float6_e3m2fn",      3,   3,  false, 1,  6,   3,     false, kNoNaN,   true,  true,  0},
    {FormatId::kFloat4E2M1FN,      "float4_e2m1fn",      2,   2,  false, 1,  4,   1,     false, kNoNaN,   true,  true,  0},
    {FormatId::kFloat8E8M0FNU,     "float8_e8m0fnu",     1,   8,  false, 1,  8,   127,   false, kAllOnes, false, false, 0},
    {FormatId::kTf32,              "tf32",               11,  8,  false, 4,  32,  127,   true,  kIeeeNaN, true,  true,  13},
};

// The id is itself the row number, so the rows of kFormats must stand in the order of the FormatId
// values. The reference is to static storage and stays valid after the call.
const Format& GetFormat(FormatId id) { return kFormats[static_cast<int>(id)]; }

// Scans the aliases in order and resolves a hit through GetFormat, so all spellings of one format
// give the same address: "double" and "F64" both return the binary64 row. The caller does not own
// the result.
const Format* FindFormat(std::string_view name) {
  for (const FormatAlias& alias : kFormatAliases) {
    if (EqualsIgnoringCase(name, alias.name)) return &GetFormat(alias.id);
  }
  // An unknown or empty name ends here; the expression reader turns the null into kUnknownName.
  return nullptr;
}

// The value must be one of the declared directions, since it is used directly as an index. The
// string is static and must not be freed.
const char* RoundingName(Rounding rounding) { return kRoundingNames[static_cast<int>(rounding)]; }

// Takes full names and short ones in either case: "RTZ" and "toward-zero" both give kTowardZero.
bool FindRounding(std::string_view name, Rounding* rounding) {
  for (const RoundingAlias& alias : kRoundingAliases) {
    if (EqualsIgnoringCase(name, alias.name)) {
      *rounding = alias.rounding;
      return true;
    }
  }
  // Nothing was written to *rounding, so a caller's earlier value survives an unknown name.
  return false;
}

// Needs a declared class for the same reason as RoundingName, and likewise returns a static
// string.
const char* NumberClassName(NumberClass numberClass) { return kClassNames[static_cast<int>(numberClass)]; }

}  // namespace inspect
