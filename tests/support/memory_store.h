// An in-memory window for the converter form: five field texts, the limits
// set on them, every write in order, the messages shown and the close result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter_form.h"

struct MemoryStore {
  struct Field {
    int id;
    std::string text;
    int limit;  // 0: none set
  };
  Field fields[5] = {{1000, "", 0}, {1001, "", 0}, {1002, "", 0}, {1006, "", 0}, {1007, "", 0}};
  std::vector<int> writes;        // field ids in the order they were written
  std::vector<int> reads;         // field ids in the order they were read
  std::vector<int> readSizes;     // buffer sizes of those reads
  std::vector<std::string> messages;
  std::vector<std::string> captions;
  int closedWith = 0;             // 0 while open
  int unknownFieldAccesses = 0;   // reads or writes of an id that is not a field

  Field* Find(int id);
  std::string& Text(int id);
  FormHost Host();
};

// Reads a decimal text the way the window's integer translation does:
// leading spaces skipped, digits converted up to the first other byte, no
// digits or a value above 4294967295 gives 0.
uint32_t ReadUnsignedLikeDialog(const std::string& text);
