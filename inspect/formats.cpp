// The six format descriptions and the names of formats, directions and
// classes: the only place any of them is written down.
#include <cstddef>

#include "inspect.h"

namespace inspect {

namespace {

// ASCII case folding by hand: no locale may decide what a letter is.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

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
};

struct RoundingAlias {
  const char* name;
  Rounding rounding;
};

constexpr RoundingAlias kRoundingAliases[] = {
    {"nearest-even", Rounding::kNearestEven}, {"even", Rounding::kNearestEven}, {"rne", Rounding::kNearestEven},
    {"nearest-away", Rounding::kNearestAway}, {"away", Rounding::kNearestAway}, {"rna", Rounding::kNearestAway},
    {"toward-zero", Rounding::kTowardZero},   {"zero", Rounding::kTowardZero},  {"rtz", Rounding::kTowardZero},
    {"up", Rounding::kUp},                    {"rtp", Rounding::kUp},
    {"down", Rounding::kDown},                {"rtn", Rounding::kDown},
};

constexpr const char* kRoundingNames[] = {"nearest-even", "nearest-away", "toward-zero", "up", "down"};

constexpr const char* kClassNames[] = {
    "zero", "subnormal", "normal", "infinity", "quiet-nan", "signalling-nan",
    "pseudo-nan", "pseudo-infinity", "unnormal", "pseudo-denormal",
};

}  // namespace

//                          id                   name         precision exponent explicit bytes
const Format kFormats[6] = {
    {FormatId::kBinary16,  "binary16",  11,  5,  false, 2},
    {FormatId::kBfloat16,  "bfloat16",  8,   8,  false, 2},
    {FormatId::kBinary32,  "binary32",  24,  8,  false, 4},
    {FormatId::kBinary64,  "binary64",  53,  11, false, 8},
    {FormatId::kX87,       "x87",       64,  15, true,  10},
    {FormatId::kBinary128, "binary128", 113, 15, false, 16},
};

const Format& GetFormat(FormatId id) { return kFormats[static_cast<int>(id)]; }

const Format* FindFormat(std::string_view name) {
  for (const FormatAlias& alias : kFormatAliases) {
    if (EqualsIgnoringCase(name, alias.name)) return &GetFormat(alias.id);
  }
  return nullptr;
}

const char* RoundingName(Rounding rounding) { return kRoundingNames[static_cast<int>(rounding)]; }

bool FindRounding(std::string_view name, Rounding* rounding) {
  for (const RoundingAlias& alias : kRoundingAliases) {
    if (EqualsIgnoringCase(name, alias.name)) {
      *rounding = alias.rounding;
      return true;
    }
  }
  return false;
}

const char* NumberClassName(NumberClass numberClass) { return kClassNames[static_cast<int>(numberClass)]; }

}  // namespace inspect
