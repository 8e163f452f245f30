// The converter form: the window's five fields, their limits and start-up
// texts, and what every command reads, converts and writes. It knows no
// platform: it reaches its window only through FormHost, so the same form
// runs on the real dialog and on an in-memory store in the tests.
#pragma once

#include <cstdint>

#include "float_convert.h"
#include "int_convert.h"
#include "resource.h"

// Commands that close the window; their identifier is the window's result.
constexpr unsigned kCommandOk = 1;
constexpr unsigned kCommandCancel = 2;

// Buffers the commands read into, terminator included: 99 characters of the
// real-number and single-precision fields count, 9 of the hex integer field.
constexpr int kRealReadSize = 100;
constexpr int kSingleReadSize = 100;
constexpr int kHexValueReadSize = 10;

struct FieldLimit {
  int field;
  int limit;
};

// What the user may type or paste into each field: as many characters as the
// engine writes there, the terminator of its buffer left out. The
// real-number field keeps the platform's default limit.
constexpr FieldLimit kFieldLimits[] = {
    {IDC_SINGLE_HEX, kSingleHexSize - 1},
    {IDC_DOUBLE_HEX, kDoubleHexSize - 1},
    {IDC_DEC_VALUE, kDec32Size - 1},
    {IDC_HEX_VALUE, kHex32Size - 1},
};

// What the form needs from its window. Every call gets context first.
struct FormHost {
  void* context;
  // Reads at most size-1 bytes of field into buffer and terminates it.
  void (*readText)(void* context, int field, char* buffer, int size);
  // Replaces the text of field; no filter and no limit apply.
  void (*writeText)(void* context, int field, const char* text);
  // Reads field as an unsigned decimal, as the platform's integer
  // translation does: leading white space, one sign, digits up to the first
  // other byte; no digits or a value above 4294967295 gives 0.
  uint32_t (*readUnsigned)(void* context, int field);
  // Limits what the user may type or paste into field to limit characters.
  void (*limitText)(void* context, int field, int limit);
  // Shows a modal message with an OK button only, owned by the window.
  void (*showMessage)(void* context, const char* text, const char* caption);
  // Ends the window with result.
  void (*closeWindow)(void* context, int result);
  // Sends command through the window's own dispatch and returns when it has run.
  void (*sendCommand)(void* context, unsigned command);
};

// Sets kFieldLimits, writes "3.141" into IDC_REAL_TEXT and "100" into
// IDC_DEC_VALUE, then sends IDC_TO_HEX and IDC_DEC_TO_HEX.
// Example: on an empty store the fields then read "3.141", "40490625",
// "400920C49BA5E354", "100" and "00000064".
void StartConverterForm(const FormHost* host);

// Runs command (the low 16 bits count) and answers whether it closed the
// window: true for kCommandOk and kCommandCancel, false for every other one.
// Example: DispatchFormCommand(host, IDC_DEC_TO_HEX) writes IDC_HEX_VALUE and
// answers false.
bool DispatchFormCommand(const FormHost* host, unsigned command);

// The About message and its caption, GBK-encoded.
extern const char kAboutText[];
extern const char kAboutCaption[];
