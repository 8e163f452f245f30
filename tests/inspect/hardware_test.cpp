// Conversions between formats against this machine's own instructions, where
// the host is x86: the x87 unit (fld then fstp, between binary32, binary64
// and x87), SSE (cvtss2sd, cvtsd2ss) and, where cpuid reports it, F16C
// (vcvtph2ps, vcvtps2ph). Random patterns, most of them NaNs and, from x87,
// the encodings the unit refuses; the rest finite, infinite or zero. Every
// result must be the pattern the instruction stores, with the same flags:
// invalid, inexact, underflow and overflow.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "inspect.h"
#include "split_mix64.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>

namespace inspect {
namespace {

constexpr Rounding kHardwareDirections[4] = {Rounding::kNearestEven, Rounding::kDown, Rounding::kUp,
                                             Rounding::kTowardZero};

// The rounding-control field of the x87 control word and of MXCSR share one
// encoding: 0 nearest-even, 1 down, 2 up, 3 toward zero; the index above.

Pattern P(uint64_t high, uint64_t low) {
  Pattern pattern;
  pattern.high = high;
  pattern.low = low;
  return pattern;
}

// A pattern of format: about half NaNs (quiet or signalling, any sign and
// payload), for x87 a quarter the refused encodings and pseudo-denormals,
// the rest infinities, zeros, subnormals and normals.
Pattern RandomPattern(const Format& format, SplitMix64& random) {
  const int width = FormatWidthBits(format);
  const int fractionBits = FormatFractionBits(format);
  const int storedBits = fractionBits + (format.explicitIntegerBit ? 1 : 0);
  const uint64_t topExponent = (uint64_t{1} << format.exponentBits) - 1;
  uint64_t stored = random.Next() & ((uint64_t{1} << (storedBits - 1) << 1) - 1);  // up to 64 bits
  uint64_t exponent = random.Below(topExponent + 1);
  const uint64_t kind = random.Below(16);
  if (kind < 8) {
    exponent = topExponent;
    if (kind < 2) stored >>= random.Below(static_cast<uint64_t>(fractionBits));  // short payloads too
    if ((stored & ((uint64_t{1} << fractionBits) - 1)) == 0) stored |= 1;
  } else if (kind < 9) {
    exponent = topExponent;
    stored = 0;
  } else if (kind < 10) {
    exponent = random.Below(2) == 0 ? 0 : exponent;
    stored = random.Below(2) == 0 ? 0 : stored;
  } else if (kind < 11) {
    exponent = 0;  // subnormals
  }
  if (format.explicitIntegerBit) {
    // Normals, infinities and NaNs carry the integer bit; a quarter of all
    // patterns have it the other way round (unnormal, pseudo-NaN,
    // pseudo-infinity, pseudo-denormal).
    const uint64_t integerBit = uint64_t{1} << fractionBits;
    const bool canonical = exponent != 0;
    stored = canonical ? stored | integerBit : stored & ~integerBit;
    if (random.Below(4) == 0) stored ^= integerBit;
  }
  const bool negative = random.Below(2) == 1;
  if (width <= 64) {
    const uint64_t bits = (static_cast<uint64_t>(negative) << (width - 1)) | (exponent << storedBits) | stored;
    return P(0, bits);
  }
  // x87: sign and exponent in high.
  return P((static_cast<uint64_t>(negative) << 15) | exponent, stored);
}

// The pattern in memory, as the instructions read and write it.
void ToMemory(Pattern pattern, unsigned char* bytes) {
  std::memcpy(bytes, &pattern.low, 8);
  std::memcpy(bytes + 8, &pattern.high, 8);
}
Pattern FromMemory(const unsigned char* bytes, int widthBytes) {
  unsigned char full[16] = {};
  std::memcpy(full, bytes, static_cast<size_t>(widthBytes));
  Pattern pattern;
  std::memcpy(&pattern.low, full, 8);
  std::memcpy(&pattern.high, full + 8, 8);
  return pattern;
}

struct Hardware {
  Pattern result;
  bool invalid, inexact, underflow, overflow;
};

// fld from memory then fstp to memory on the x87 unit, every exception
// masked, 64-bit precision, rounding direction rc; the status word's flags.
Hardware X87Convert(int fromBytes, Pattern pattern, int toBytes, unsigned rc) {
  alignas(16) unsigned char in[16], out[16] = {};
  ToMemory(pattern, in);
  uint16_t saved = 0, status = 0;
  const uint16_t control = static_cast<uint16_t>(0x037F | (rc << 10));
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  __asm__ volatile("fldcw %0\n\tfnclex" : : "m"(control));
#define QUENVAR_X87(load, store) \
  __asm__ volatile(load " %[in]\n\t" store " %[out]\n\tfnstsw %%ax" \
                   : [out] "=m"(out), "=a"(status) : [in] "m"(in) : "st", "memory")
  const int key = fromBytes * 100 + toBytes;
  switch (key) {
    case 408: QUENVAR_X87("flds", "fstpl"); break;
    case 410: QUENVAR_X87("flds", "fstpt"); break;
    case 804: QUENVAR_X87("fldl", "fstps"); break;
    case 810: QUENVAR_X87("fldl", "fstpt"); break;
    case 1004: QUENVAR_X87("fldt", "fstps"); break;
    case 1008: QUENVAR_X87("fldt", "fstpl"); break;
    default: ADD_FAILURE() << "no x87 pair " << key;
  }
#undef QUENVAR_X87
  __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(saved));
  // Status word: IE bit 0, OE 3, UE 4, PE 5.
  return {FromMemory(out, toBytes), (status & 1) != 0, (status & 0x20) != 0, (status & 0x10) != 0,
          (status & 0x08) != 0};
}

enum class SseOp { kSingleToDouble, kDoubleToSingle, kHalfToSingle, kSingleToHalf };

// One SSE or F16C conversion, every exception masked, no flush to zero,
// rounding direction rc in MXCSR (vcvtps2ph is told to use it); MXCSR's flags.
// The i686 build does not assume SSE: this function may name its registers.
__attribute__((target("sse2"))) Hardware SseConvert(SseOp op, Pattern pattern, unsigned rc) {
  alignas(16) unsigned char in[16], out[16] = {};
  ToMemory(pattern, in);
  uint32_t saved = 0, after = 0;
  const uint32_t csr = 0x1F80u | (rc << 13);
  __asm__ volatile("stmxcsr %0" : "=m"(saved));
  __asm__ volatile("ldmxcsr %0" : : "m"(csr));
  int toBytes = 0;
  switch (op) {
    case SseOp::kSingleToDouble:
      __asm__ volatile("cvtss2sd %1, %%xmm0\n\tmovsd %%xmm0, %0" : "=m"(out) : "m"(in) : "xmm0", "memory");
      toBytes = 8;
      break;
    case SseOp::kDoubleToSingle:
      __asm__ volatile("cvtsd2ss %1, %%xmm0\n\tmovss %%xmm0, %0" : "=m"(out) : "m"(in) : "xmm0", "memory");
      toBytes = 4;
      break;
    case SseOp::kHalfToSingle:
      __asm__ volatile("vmovd %1, %%xmm0\n\tvcvtph2ps %%xmm0, %%xmm1\n\tvmovss %%xmm1, %0"
                       : "=m"(out) : "m"(in) : "xmm0", "xmm1", "memory");
      toBytes = 4;
      break;
    case SseOp::kSingleToHalf:
      __asm__ volatile("vmovss %1, %%xmm0\n\tvcvtps2ph $4, %%xmm0, %%xmm1\n\tvmovd %%xmm1, %0"
                       : "=m"(out) : "m"(in) : "xmm0", "xmm1", "memory");
      toBytes = 2;
      break;
  }
  __asm__ volatile("stmxcsr %0" : "=m"(after));
  __asm__ volatile("ldmxcsr %0" : : "m"(saved));
  // MXCSR flags: IE bit 0, OE 3, UE 4, PE 5.
  return {FromMemory(out, toBytes), (after & 1) != 0, (after & 0x20) != 0, (after & 0x10) != 0, (after & 0x08) != 0};
}

bool HasSse2() {
  unsigned a, b, c, d;
  return __get_cpuid(1, &a, &b, &c, &d) && (d & (1u << 26)) != 0;
}

// F16C is VEX-encoded: the processor must have it and AVX, and the system
// must save the vector state (OSXSAVE, XCR0 bits 1 and 2).
bool HasF16c() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const unsigned kNeeded = (1u << 29) | (1u << 28) | (1u << 27);  // F16C, AVX, OSXSAVE
  if ((c & kNeeded) != kNeeded) return false;
  uint32_t low, high;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 6) == 6;
}

struct Pair {
  FormatId from, to;
  bool x87;        // through the x87 unit; otherwise op
  SseOp op;
};

struct Compared {
  int conversions = 0;
  int nans = 0;     // of them from a NaN
  int refused = 0;  // from an x87 pseudo-NaN, pseudo-infinity or unnormal
};

// Runs count random conversions of a pair, adding them to *compared.
void Compare(const Pair& pair, int count, SplitMix64& random, Compared* compared) {
  const Format& from = GetFormat(pair.from);
  const Format& to = GetFormat(pair.to);
  int mismatches = 0;
  for (int i = 0; i < count; ++i) {
    const Pattern pattern = RandomPattern(from, random);
    using C = NumberClass;
    const C c = DescribeFields(from, pattern).numberClass;
    compared->nans += c == C::kQuietNaN || c == C::kSignallingNaN;
    compared->refused += c == C::kPseudoNaN || c == C::kPseudoInfinity || c == C::kUnnormal;
    const unsigned rc = static_cast<unsigned>(random.Below(4));
    const Hardware hardware = pair.x87 ? X87Convert(from.widthBytes, pattern, to.widthBytes, rc)
                                       : SseConvert(pair.op, pattern, rc);
    Flags flags;
    const Pattern ours = ConvertPattern(from, pattern, to, kHardwareDirections[rc], &flags);
    const bool same = ours == hardware.result && flags.invalid == hardware.invalid &&
                      flags.inexact == hardware.inexact && flags.underflow == hardware.underflow &&
                      flags.overflow == hardware.overflow;
    if (!same && ++mismatches <= 5) {
      ADD_FAILURE() << (pair.x87 ? "x87 " : "SSE ") << from.name << " " << PatternHex(from, pattern) << " to "
                    << to.name << " " << RoundingName(kHardwareDirections[rc]) << ": hardware "
                    << PatternHex(to, hardware.result) << " invalid " << hardware.invalid << " inexact "
                    << hardware.inexact << " underflow " << hardware.underflow << " overflow " << hardware.overflow
                    << "; library " << PatternHex(to, ours) << " invalid " << flags.invalid << " inexact "
                    << flags.inexact << " underflow " << flags.underflow << " overflow " << flags.overflow;
    }
  }
  EXPECT_EQ(mismatches, 0) << from.name << " to " << to.name;
  compared->conversions += count;
}

TEST(HardwareTest, ConversionsAgreeWithTheMachine) {
  using F = FormatId;
  const Pair kX87Pairs[] = {
      {F::kBinary32, F::kBinary64, true, SseOp::kSingleToDouble},
      {F::kBinary32, F::kX87, true, SseOp::kSingleToDouble},
      {F::kBinary64, F::kBinary32, true, SseOp::kSingleToDouble},
      {F::kBinary64, F::kX87, true, SseOp::kSingleToDouble},
      {F::kX87, F::kBinary32, true, SseOp::kSingleToDouble},
      {F::kX87, F::kBinary64, true, SseOp::kSingleToDouble},
  };
  const Pair kSsePairs[] = {
      {F::kBinary32, F::kBinary64, false, SseOp::kSingleToDouble},
      {F::kBinary64, F::kBinary32, false, SseOp::kDoubleToSingle},
  };
  const Pair kF16cPairs[] = {
      {F::kBinary16, F::kBinary32, false, SseOp::kHalfToSingle},
      {F::kBinary32, F::kBinary16, false, SseOp::kSingleToHalf},
  };
  constexpr int kEach = 100000;
  SplitMix64 random{16};
  Compared x87, sse, f16c;
  for (const Pair& pair : kX87Pairs) Compare(pair, kEach, random, &x87);
  if (HasSse2()) {
    for (const Pair& pair : kSsePairs) Compare(pair, kEach, random, &sse);
  }
  const bool hasF16c = HasF16c();
  if (hasF16c) {
    for (const Pair& pair : kF16cPairs) Compare(pair, kEach, random, &f16c);
  }
  std::printf("compared with the machine: x87 %d (%d from NaNs, %d from refused encodings), SSE %d (%d from NaNs), "
              "F16C %d (%d from NaNs)%s\n",
              x87.conversions, x87.nans, x87.refused, sse.conversions, sse.nans, f16c.conversions, f16c.nans,
              hasF16c ? "" : ", no F16C here");
}

// The refused x87 encodings by name: the unit stores its indefinite, and so
// does the library.
TEST(HardwareTest, RefusedX87EncodingsGiveTheIndefinite) {
  const Pattern kRefused[] = {
      P(0x3FFF, 0x4000000000000000),  // unnormal
      P(0x7FFF, 0x4000000000000000),  // pseudo-NaN
      P(0x7FFF, 0x0000000000000000),  // pseudo-infinity
      P(0xFFFF, 0x0000000000000001),  // negative pseudo-NaN
  };
  const Format& x87 = GetFormat(FormatId::kX87);
  for (const Pattern& pattern : kRefused) {
    const Hardware hardware = X87Convert(10, pattern, 8, 0);
    EXPECT_EQ(hardware.result, P(0, 0xFFF8000000000000)) << PatternHex(x87, pattern);
    EXPECT_TRUE(hardware.invalid);
    Flags flags;
    EXPECT_EQ(ConvertPattern(x87, pattern, GetFormat(FormatId::kBinary64), Rounding::kNearestEven, &flags),
              hardware.result);
    EXPECT_TRUE(flags.invalid);
  }
}

}  // namespace
}  // namespace inspect

#endif
