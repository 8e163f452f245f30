/*
 * Binds each operation name to a small adapter over the library's arithmetic. A caller finds a row
 * with FindOperation, reads as many operands as its arity says, then calls apply with the row
 * itself, which is how one adapter serves several integer types. The result lands in out->pattern
 * or out->integer, as the row's integerResult says, with the raised flags beside it. The table is
 * constant, and no state is kept between calls.
 */
#include "operation.h"

namespace cli {
namespace {

using inspect::Format;
using inspect::IntegerType;
using inspect::Pattern;
using inspect::Rounding;

void Add(const Operation&, const Format& f, const Pattern* x, const uint64_t*, Rounding r, OperationResult* out) {
  out->pattern = inspect::Add(f, x[0], x[1], r, &out->flags);
}
void Sub(const Operation&, const Format& f, const Pattern* x, const uint64_t*, Rounding r, OperationResult* out) {
  out->pattern = inspect::Subtract(f, x[0], x[1], r, &out->flags);
}
void Mul(const Operation&, const Format& f, const Pattern* x, const uint64_t*, Rounding r, OperationResult* out) {
  out->pattern = inspect::Multiply(f, x[0], x[1], r, &out->flags);
}
void Div(const Operation&, const Format& f, const Pattern* x, const uint64_t*, Rounding r, OperationResult* out) {
  out->pattern = inspect::Divide(f, x[0], x[1], r, &out->flags);
}
void Fma(const Operation&, const Format& f, const Pattern* x, const uint64_t*, Rounding r, OperationResult* out) {
  out->pattern = inspect::FusedMultiplyAdd(f, x[0], x[1], x[2], r, &out->flags);
}
void Sqrt(const Operation&, const Format& f, const Pattern* x, const uint64_t*, Rounding r, OperationResult* out) {
  out->pattern = inspect::SquareRoot(f, x[0], r, &out->flags);
}
// Remainder takes no rounding direction, so the run's choice is ignored here.
void Rem(const Operation&, const Format& f, const Pattern* x, const uint64_t*, Rounding, OperationResult* out) {
  out->pattern = inspect::Remainder(f, x[0], x[1], &out->flags);
}
// Differs from RoundIntExact only in the bool passed on; keep the two in step otherwise.
void RoundInt(const Operation&, const Format& f, const Pattern* x, const uint64_t*, Rounding r, OperationResult* out) {
  out->pattern = inspect::RoundToIntegral(f, x[0], r, false, &out->flags);
}
void RoundIntExact(const Operation&, const Format& f, const Pattern* x, const uint64_t*, Rounding r,
                   OperationResult* out) {
  out->pattern = inspect::RoundToIntegral(f, x[0], r, true, &out->flags);
}
void ToInt(const Operation& op, const Format& f, const Pattern* x, const uint64_t*, Rounding r, OperationResult* out) {
  out->integer = inspect::ToInteger(f, x[0], op.type, r, &out->flags);
}
// n[0] carries bare bits and op.type gives them their value: 64 set bits are -1 as kI64 but
// 18446744073709551615 as kU64.
void FromInt(const Operation& op, const Format& f, const Pattern*, const uint64_t* n, Rounding r,
             OperationResult* out) {
  out->pattern = inspect::FromInteger(f, op.type, n[0], r, &out->flags);
}

constexpr IntegerType kI32 = IntegerType::kInt32, kI64 = IntegerType::kInt64, kU32 = IntegerType::kUInt32,
                      kU64 = IntegerType::kUInt64;

// The two bools must agree with the adapter, since the caller fills either patterns or integers by
// them, in arrays of three. From add to round-int-exact the kI32 is a filler their adapters never
// read.
const Operation kOperations[] = {
    {"add", 2, false, false, kI32, Add},
    {"sub", 2, false, false, kI32, Sub},
    {"mul", 2, false, false, kI32, Mul},
    {"div", 2, false, false, kI32, Div},
    {"fma", 3, false, false, kI32, Fma},
    {"sqrt", 1, false, false, kI32, Sqrt},
    {"rem", 2, false, false, kI32, Rem},
    {"round-int", 1, false, false, kI32, RoundInt},
    {"round-int-exact", 1, false, false, kI32, RoundIntExact},
    {"to-int32", 1, false, true, kI32, ToInt},
    {"to-int64", 1, false, true, kI64, ToInt},
    {"to-uint32", 1, false, true, kU32, ToInt},
    {"to-uint64", 1, false, true, kU64, ToInt},
    {"from-int32", 1, true, false, kI32, FromInt},
    {"from-int64", 1, true, false, kI64, FromInt},
    {"from-uint32", 1, true, false, kU32, FromInt},
    {"from-uint64", 1, true, false, kU64, FromInt},
};

}  // namespace

// Matches the whole name, case included. The pointer leads into the static table, so it stays
// valid and must not be freed.
const Operation* FindOperation(std::string_view name) {
  for (const Operation& op : kOperations)
    if (name == op.name) return &op;
  return nullptr;
}

std::vector<std::string> OperationNames() {
  std::vector<std::string> names;
  for (const Operation& op : kOperations) names.push_back(op.name);
  return names;
}

// Whatever is not a 32-bit type counts as 64 bits, so a new width needs its own case here.
int IntegerTypeBits(IntegerType type) { return type == kI32 || type == kU32 ? 32 : 64; }
bool IsSignedInteger(IntegerType type) { return type == kI32 || type == kI64; }

}  // namespace cli
