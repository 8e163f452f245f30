/*
 * Backs a FormHost with plain memory, so the form's commands can run without a window. Host()
 * pairs the store's address with the callbacks below, and each callback casts that context back to
 * reach the shared fields and logs. Reads and writes are logged before the field lookup, so an
 * unknown id appears in the log as well as in the counter.
 */
#include "memory_store.h"

#include <cstring>

namespace {

MemoryStore* StoreOf(void* context) { return static_cast<MemoryStore*>(context); }

void ReadText(void* context, int field, char* buffer, int size) {
  MemoryStore* store = StoreOf(context);
  store->reads.push_back(field);
  store->readSizes.push_back(size);
  MemoryStore::Field* f = store->Find(field);
  if (f == nullptr) {
    ++store->unknownFieldAccesses;
    buffer[0] = '\0';
    return;
  }
  // Copies at most size - 1 bytes to leave room for the terminator, so size must be at least 1;
  // size 9 cuts twelve characters to eight.
  const size_t n = f->text.size() < static_cast<size_t>(size - 1) ? f->text.size() : static_cast<size_t>(size - 1);
  std::memcpy(buffer, f->text.data(), n);
  buffer[n] = '\0';
}

void WriteText(void* context, int field, const char* text) {
  MemoryStore* store = StoreOf(context);
  store->writes.push_back(field);
  MemoryStore::Field* f = store->Find(field);
  if (f == nullptr) {
    ++store->unknownFieldAccesses;
    return;
  }
  f->text = text;
}

uint32_t ReadUnsigned(void* context, int field) {
  MemoryStore* store = StoreOf(context);
  store->reads.push_back(field);
  // The 0 keeps readSizes in step with reads, as no buffer is involved.
  store->readSizes.push_back(0);
  MemoryStore::Field* f = store->Find(field);
  if (f == nullptr) {
    ++store->unknownFieldAccesses;
    return 0;
  }
  return ReadUnsignedLikeDialog(f->text);
}

void LimitText(void* context, int field, int limit) {
  MemoryStore::Field* f = StoreOf(context)->Find(field);
  if (f == nullptr) {
    ++StoreOf(context)->unknownFieldAccesses;
    return;
  }
  // Only recorded: WriteText stores longer texts uncut.
  f->limit = limit;
}

void ShowMessage(void* context, const char* text, const char* caption) {
  StoreOf(context)->messages.push_back(text);
  StoreOf(context)->captions.push_back(caption);
}

void CloseWindow(void* context, int result) { StoreOf(context)->closedWith = result; }

// Dispatches at once on the same store, so the nested command finishes before this returns.
void SendCommand(void* context, unsigned command) {
  const FormHost host = StoreOf(context)->Host();
  DispatchFormCommand(&host, command);
}

}  // namespace

MemoryStore::Field* MemoryStore::Find(int id) {
  for (Field& f : fields)
    if (f.id == id) return &f;
  return nullptr;
}

// The id must belong to one of the fields, as Find's result is dereferenced unchecked.
std::string& MemoryStore::Text(int id) { return Find(id)->text; }

FormHost MemoryStore::Host() {
  return FormHost{this, ReadText, WriteText, ReadUnsigned, LimitText, ShowMessage, CloseWindow, SendCommand};
}
