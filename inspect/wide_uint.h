// The shared 128-bit integer and byte classes under their plain names inside
// the library. Internal to inspect/.
#pragma once

#include "char_classes.h"
#include "uint128.h"

namespace inspect {

using numeric::Add;
using numeric::BitLength;
using numeric::CountLeadingZeros;
using numeric::HexDigitValue;
using numeric::IsDigitByte;
using numeric::IsSpaceByte;
using numeric::IsZero;
using numeric::LowBits;
using numeric::Multiply64x64;
using numeric::MultiplyWords;
using numeric::PowerOfTwo;
using numeric::ShiftLeft;
using numeric::ShiftRight;
using numeric::Subtract;
using numeric::TestBit;
using numeric::UInt128;

}  // namespace inspect
