// The window in memory: its five fields in fixed buffers behind a FormHost,
// and the form's own dispatch run on them.
#include "window_view.h"

#include <cstddef>
#include <cstring>

#include "dialog_unsigned.h"

namespace {

struct ViewField {
  int field;
  unsigned command;  // the command that converts from it; 0: none
  size_t held;       // the most bytes it holds of a typed or pasted text
  size_t offset;     // its buffer in WindowView, and the buffer's size
  size_t size;
};

#define QUENVAR_VIEW_BUFFER(member) offsetof(WindowView, member), sizeof(WindowView::member)
// field            command          held                buffer
const ViewField kViewFields[] = {
    {IDC_REAL_TEXT, IDC_TO_HEX, kRealReadSize - 1, QUENVAR_VIEW_BUFFER(real)},
    {IDC_SINGLE_HEX, IDC_TO_REAL, kSingleHexSize - 1, QUENVAR_VIEW_BUFFER(singleHex)},
    {IDC_DOUBLE_HEX, 0, kDoubleHexSize - 1, QUENVAR_VIEW_BUFFER(doubleHex)},
    {IDC_DEC_VALUE, IDC_DEC_TO_HEX, kDec32Size - 1, QUENVAR_VIEW_BUFFER(dec)},
    {IDC_HEX_VALUE, IDC_HEX_TO_DEC, kHex32Size - 1, QUENVAR_VIEW_BUFFER(hex)},
};
#undef QUENVAR_VIEW_BUFFER

const ViewField* FindField(int field) {
  for (const ViewField& f : kViewFields)
    if (f.field == field) return &f;
  return nullptr;
}

char* BufferOf(WindowView* view, const ViewField& f) { return reinterpret_cast<char*>(view) + f.offset; }

WindowView* ViewOf(void* context) { return static_cast<WindowView*>(context); }

// Copies at most limit bytes of text, up to a NUL, into a buffer of size
// bytes, and terminates it.
void Put(const char* text, size_t length, size_t limit, char* buffer, size_t size) {
  size_t n = 0;
  const size_t most = limit < size - 1 ? limit : size - 1;
  while (n < length && n < most && text[n] != '\0') {
    buffer[n] = text[n];
    ++n;
  }
  buffer[n] = '\0';
}

void ReadText(void* context, int field, char* buffer, int size) {
  buffer[0] = '\0';
  const ViewField* f = FindField(field);
  if (f == nullptr || size <= 0) return;
  const char* text = BufferOf(ViewOf(context), *f);
  Put(text, std::strlen(text), static_cast<size_t>(size) - 1, buffer, static_cast<size_t>(size));
}

void WriteText(void* context, int field, const char* text) {
  const ViewField* f = FindField(field);
  if (f != nullptr) Put(text, std::strlen(text), f->size - 1, BufferOf(ViewOf(context), *f), f->size);
}

uint32_t ReadUnsigned(void* context, int field) {
  const ViewField* f = FindField(field);
  if (f == nullptr) return 0;
  return ReadUnsignedLikeDialog(BufferOf(ViewOf(context), *f));
}

// The form asks for nothing else of a window that only converts.
void LimitText(void*, int, int) {}
void ShowMessage(void*, const char*, const char*) {}
void CloseWindow(void*, int) {}
void SendCommand(void* context, unsigned command);

FormHost HostOf(WindowView* view) {
  return FormHost{view, ReadText, WriteText, ReadUnsigned, LimitText, ShowMessage, CloseWindow, SendCommand};
}

void SendCommand(void* context, unsigned command) {
  const FormHost host = HostOf(ViewOf(context));
  DispatchFormCommand(&host, command);
}

}  // namespace

bool ShowInWindow(int field, const char* text, size_t length, WindowView* view) {
  for (const ViewField& f : kViewFields) BufferOf(view, f)[0] = '\0';
  const ViewField* source = FindField(field);
  if (source == nullptr || source->command == 0) return false;
  Put(text, length, source->held, BufferOf(view, *source), source->size);
  const FormHost host = HostOf(view);
  DispatchFormCommand(&host, source->command);
  return true;
}
