// Powers of two and five in decimal chunks, built once a block at a time as
// the exponents asked for reach them, and the products with them.
#include "decimal_powers.h"

#include <array>
#include <cstddef>
#include <utility>

#include "decimal_chunks.h"

namespace inspect {

using numeric::kLimbBits;
using numeric::Limb;

namespace {

// One base's steps: the largest power that a pass of MultiplyChunksBy takes
// (a limb: 5^27 and 2^63; 5^13 and 2^31 on i686), and the table's stride,
// kPassesPerEntry of them: entry j holds base^(stride * j). What lies below
// the stride multiplies the short factor before the entry: one pass on
// 64-bit limbs, where the factor then stays at two or three chunks.
constexpr int kMostPerPass = kLimbBits - 1;
struct Base {
  int perPass;  // exponent of the power one pass multiplies by
  Limb power[kMostPerPass + 1];  // base^0 .. base^perPass
};
constexpr Base MakeBase(Limb base, int perPass) {
  Base b{perPass, {}};
  for (int i = 0; i <= perPass; ++i) b.power[i] = numeric::LimbPower(base, i);
  return b;
}
constexpr Base kTwo = MakeBase(2, kMostPerPass);
constexpr Base kFive = MakeBase(5, numeric::kPow5PerLimb);
constexpr int kPassesPerEntry = kLimbBits == 64 ? 1 : 2;
// A block of entries is built on the first exponent that reaches it; the
// last block's last entry, 5^17280 (5^16640 on i686), lies past every
// format's smallest subnormal, and a larger power takes it repeatedly. A
// table built whole holds about 1.6 MB.
constexpr size_t kEntriesPerBlock = 64;
constexpr size_t kBlocks = 10;
constexpr size_t kEntries = kEntriesPerBlock * kBlocks;

struct PowerBlock {
  DecimalChunks chunks;                   // the entries one after another
  size_t start[kEntriesPerBlock + 1] = {};  // entry i is chunks[start[i], start[i + 1])
};

// x *= base^k, k at most what the passes reach (perPass * kPassesPerEntry).
void MultiplyPasses(const Base& base, uint64_t k, DecimalChunks* x) {
  for (; k >= static_cast<uint64_t>(base.perPass); k -= static_cast<uint64_t>(base.perPass))
    numeric::MultiplyChunksBy(x, base.power[base.perPass]);
  if (k > 0) numeric::MultiplyChunksBy(x, base.power[k]);
}

PowerBlock MakeBlock(const Base& base, const PowerBlock* previous) {
  PowerBlock block;
  DecimalChunks entry;
  if (previous == nullptr) {
    entry.push_back(1);
  } else {
    entry.assign(previous->chunks.begin() + static_cast<std::ptrdiff_t>(previous->start[kEntriesPerBlock - 1]),
                 previous->chunks.end());
    MultiplyPasses(base, static_cast<uint64_t>(base.perPass) * kPassesPerEntry, &entry);
  }
  for (size_t i = 0; i < kEntriesPerBlock; ++i) {
    if (i > 0) MultiplyPasses(base, static_cast<uint64_t>(base.perPass) * kPassesPerEntry, &entry);
    block.start[i] = block.chunks.size();
    block.chunks.insert(block.chunks.end(), entry.begin(), entry.end());
  }
  block.start[kEntriesPerBlock] = block.chunks.size();
  return block;
}

// Block index of the base, built (with every block before it) on first use;
// a local static each, so threads wait for a block only while it is built.
template <int kBaseIndex, size_t kIndex>
const PowerBlock& Block() {
  static const PowerBlock block = [] {
    const Base& base = kBaseIndex == 0 ? kTwo : kFive;
    if constexpr (kIndex == 0) {
      return MakeBlock(base, nullptr);
    } else {
      return MakeBlock(base, &Block<kBaseIndex, kIndex - 1>());
    }
  }();
  return block;
}

using BlockGetter = const PowerBlock& (*)();
template <int kBaseIndex, size_t... kIndex>
constexpr std::array<BlockGetter, kBlocks> Getters(std::index_sequence<kIndex...>) {
  return {&Block<kBaseIndex, kIndex>...};
}
constexpr std::array<BlockGetter, kBlocks> kBlockGetters[2] = {Getters<0>(std::make_index_sequence<kBlocks>()),
                                                               Getters<1>(std::make_index_sequence<kBlocks>())};

// *x *= entry j (0 < j < kEntries) of the base's table; scratch is spare storage.
void MultiplyEntry(int baseIndex, size_t j, DecimalChunks* x, DecimalChunks* scratch) {
  const PowerBlock& block = kBlockGetters[baseIndex][j / kEntriesPerBlock]();
  const size_t i = j % kEntriesPerBlock;
  numeric::MultiplyLimbs<numeric::kDecimalChunk>(scratch, x->data(), x->size(), block.chunks.data() + block.start[i],
                          block.start[i + 1] - block.start[i]);
  x->swap(*scratch);
}

// *x *= base^k: the passes for what lies below the stride, then the entries.
void ScaleBy(int baseIndex, uint64_t k, DecimalChunks* x, DecimalChunks* scratch) {
  const Base& base = baseIndex == 0 ? kTwo : kFive;
  const uint64_t stride = static_cast<uint64_t>(base.perPass) * kPassesPerEntry;
  MultiplyPasses(base, k % stride, x);
  for (uint64_t j = k / stride; j > 0;) {
    const uint64_t step = j < kEntries ? j : kEntries - 1;
    MultiplyEntry(baseIndex, static_cast<size_t>(step), x, scratch);
    j -= step;
  }
}

}  // namespace

DecimalChunks ChunksOfBinary(const BigInt& value) {
  const std::vector<Limb>& limbs = value.Limbs();
  DecimalChunks chunks;
  // A significand (at most 128 bits) is written from a copy on the stack.
  constexpr size_t kShort = 128 / kLimbBits;
  if (limbs.size() <= kShort) {
    numeric::FixedLimbs<kShort> work;
    for (Limb limb : limbs) work.push_back(limb);
    chunks.reserve(kShort + 1);
    numeric::ToDecimalChunks<1>(&work, &chunks);
  } else {
    std::vector<Limb> work = limbs;
    numeric::ToDecimalChunksSplit(&work, &chunks);
  }
  numeric::Trim(&chunks);
  return chunks;
}

DecimalChunks ChunksOfDigits(std::string_view digits) {
  DecimalChunks chunks;
  numeric::ChunksFromDigits(digits.data(), digits.size(), &chunks);
  return chunks;
}

void ScaleChunks(DecimalChunks* x, uint64_t power2, uint64_t power5) {
  if (x->empty()) return;
  // The ten in both powers moves the digits: whole chunks, then one pass.
  const uint64_t power10 = power2 < power5 ? power2 : power5;
  // Room for the product at once (log10 2 < 0.31, log10 5 < 0.70), for it
  // and for the products on the way.
  const size_t room = x->size() + static_cast<size_t>((power2 * 31 + power5 * 70) / (100 * numeric::kDecimalChunkDigits)) + 3;
  x->reserve(room);
  DecimalChunks scratch;
  scratch.reserve(room);
  ScaleBy(1, power5 - power10, x, &scratch);
  ScaleBy(0, power2 - power10, x, &scratch);
  const uint64_t digits = power10 % numeric::kDecimalChunkDigits;
  if (digits > 0) numeric::MultiplyChunksBy(x, numeric::LimbPower(10, static_cast<int>(digits)));
  x->insert(x->begin(), static_cast<size_t>(power10 / numeric::kDecimalChunkDigits), Limb{0});
}

std::string ChunksText(const DecimalChunks& x) {
  std::string text;
  if (x.empty()) return text;
  text.resize(x.size() * numeric::kDecimalChunkDigits);
  text.resize(numeric::WriteChunksDecimal(x, &text[0]));
  return text;
}

std::string ScaledDigits(const BigInt& value, uint64_t power2, uint64_t power5) {
  DecimalChunks chunks = ChunksOfBinary(value);
  ScaleChunks(&chunks, power2, power5);
  return ChunksText(chunks);
}

}  // namespace inspect
