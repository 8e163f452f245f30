// The converter form: start-up and the command table. Each command reads its
// source field afresh into a local buffer, converts, and writes its target.
#include "converter_form.h"

#include "float_convert.h"
#include "int_convert.h"
#include "resource.h"

namespace {

void RunRealToHex(const FormHost* host) {
  char text[kRealReadSize];
  char singleHex[kSingleHexSize];
  char doubleHex[kDoubleHexSize];
  host->readText(host->context, IDC_REAL_TEXT, text, sizeof text);
  ConvertRealToHex(text, singleHex, doubleHex);
  // The single-precision field is written first.
  host->writeText(host->context, IDC_SINGLE_HEX, singleHex);
  host->writeText(host->context, IDC_DOUBLE_HEX, doubleHex);
}

void RunHexToReal(const FormHost* host) {
  char text[kSingleReadSize];
  char realText[kFixed6Size];
  host->readText(host->context, IDC_SINGLE_HEX, text, sizeof text);
  ConvertHexToReal(text, realText);
  host->writeText(host->context, IDC_REAL_TEXT, realText);
}

void RunDecToHex(const FormHost* host) {
  char hex[kHex32Size];
  ConvertDecToHex(host->readUnsigned(host->context, IDC_DEC_VALUE), hex);
  host->writeText(host->context, IDC_HEX_VALUE, hex);
}

void RunHexToDec(const FormHost* host) {
  char text[kHexValueReadSize];
  char dec[kDec32Size];
  host->readText(host->context, IDC_HEX_VALUE, text, sizeof text);
  ConvertHexToDec(text, dec);
  host->writeText(host->context, IDC_DEC_VALUE, dec);
}

void ShowAboutMessage(const FormHost* host) {
  host->showMessage(host->context, kAboutText, kAboutCaption);
}

struct FormCommand {
  unsigned id;
  void (*run)(const FormHost* host);
};

// Every command that converts or shows something; kCommandOk and
// kCommandCancel close instead,
// and any other identifier (edit notifications and the like) does nothing.
const FormCommand kFormCommands[] = {
    {IDC_TO_HEX, RunRealToHex},       {IDC_TO_REAL, RunHexToReal},
    {IDC_APP_ICON, ShowAboutMessage}, {IDC_DEC_TO_HEX, RunDecToHex},
    {IDC_HEX_TO_DEC, RunHexToDec},    {IDC_CONTACT, ShowAboutMessage},
};

}  // namespace

void StartConverterForm(const FormHost* host) {
  for (const FieldLimit& entry : kFieldLimits) host->limitText(host->context, entry.field, entry.limit);
  host->writeText(host->context, IDC_REAL_TEXT, "3.141");
  host->writeText(host->context, IDC_DEC_VALUE, "100");
  host->sendCommand(host->context, IDC_TO_HEX);
  host->sendCommand(host->context, IDC_DEC_TO_HEX);
}

bool DispatchFormCommand(const FormHost* host, unsigned command) {
  // The notification code in the high half is never looked at.
  const unsigned id = command & 0xFFFFu;
  if (id == kCommandOk || id == kCommandCancel) {
    host->closeWindow(host->context, static_cast<int>(id));
    return true;
  }
  for (const FormCommand& entry : kFormCommands) {
    if (entry.id == id) {
      entry.run(host);
      break;
    }
  }
  return false;
}
