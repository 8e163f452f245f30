// An in-memory window for the converter form: five field texts, the limits
// set on them, every write in order, the messages shown and the close result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter_form.h"
#include "dialog_integer.h"

struct MemoryStore {
  struct Field {
    int id;
    std::string text;
    int limit;  // 0: none set
  };
  Field fields[5] = {{IDC_REAL_TEXT, "", 0},
                     {IDC_SINGLE_HEX, "", 0},
                     {IDC_DOUBLE_HEX, "", 0},
                     {IDC_DEC_VALUE, "", 0},
                     {IDC_HEX_VALUE, "", 0}};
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
