// The operations --op answers in batch: their names, operand counts and
// what they take and give, in one table over the library's arithmetic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inspect.h"

namespace cli {

struct OperationResult {
  inspect::Pattern pattern;  // a result in the format
  uint64_t integer = 0;      // or an integer's two's complement bits
  inspect::Flags flags;
};

struct Operation {
  const char* name;         // "add", "to-int32", ...
  int arity;                // operands on each line: 1, 2 or 3
  bool integerOperands;     // from-*: decimal integers, not patterns
  bool integerResult;       // to-*: an integer block, not a pattern record
  inspect::IntegerType type;  // for to-* and from-*
  void (*apply)(const Operation& op, const inspect::Format& format, const inspect::Pattern* operands,
                const uint64_t* integers, inspect::Rounding rounding, OperationResult* result);
};

// The operation of that name, or nullptr. Example: "fma" -> arity 3.
const Operation* FindOperation(std::string_view name);

// The names, in the table's order, for the option's check and its usage
// message: {"add", "sub", "mul", ...}.
std::vector<std::string> OperationNames();

// Bits of the integer type: 32 or 64.
int IntegerTypeBits(inspect::IntegerType type);
bool IsSignedInteger(inspect::IntegerType type);

}  // namespace cli
