// Exact decimal digits of an integer times powers of two and five, as a
// product with powers written once in decimal chunks (numeric's
// decimal_chunks.h): the long exact values of x87 and binary128 then cost
// about as much as their digits, where converting them from binary costs
// the square of their length. Internal to inspect/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "big_int.h"

namespace inspect {

// A non-negative integer in chunks of numeric::kDecimalChunkDigits digits, lowest first.
using DecimalChunks = std::vector<numeric::Limb>;

// The chunks of a binary integer, and of a string of decimal digits.
// Example: BigInt(2^64) -> {18446744073709551616 - 10^19, 1} (c = 19).
DecimalChunks ChunksOfBinary(const BigInt& value);
DecimalChunks ChunksOfDigits(std::string_view digits);

// *x = *x * 2^power2 * 5^power5. Example: {3}, 2, 1 -> {60}.
void ScaleChunks(DecimalChunks* x, uint64_t power2, uint64_t power5);

// The digits of x without leading zeros, "" for zero (the digit strings of
// the exact values write zero as no digits). Example: {60} -> "60".
std::string ChunksText(const DecimalChunks& x);

// The digits of value * 2^power2 * 5^power5, "" for zero.
// Example: 3, 2, 1 -> "60".
std::string ScaledDigits(const BigInt& value, uint64_t power2, uint64_t power5);

}  // namespace inspect
