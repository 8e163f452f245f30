// The files of answers a host build records (tools/record_results.cpp), read
// back by the cross-built tests: lines "PATTERN16 text", the pattern as 16
// hex digits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

// Calls check(pattern, text) for every line of the file at path and answers
// how many lines there were; -1 when the file cannot be opened. A line not of
// the form fails the test and is passed over.
// Example: the line "3FF0000000000000 1.000000" -> check(0x3FF0000000000000, "1.000000").
template <typename Check>
int ForEachRecordedLine(const char* path, Check check) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return -1;
  constexpr int kPatternDigits = 16;
  char line[1024];
  int lines = 0;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    ++lines;
    uint64_t pattern = 0;
    int i = 0;
    for (; i < kPatternDigits; ++i) {
      const char c = line[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) break;
      pattern = pattern * 16 + static_cast<uint64_t>(digit);
    }
    if (i != kPatternDigits || line[i] != ' ') {
      ADD_FAILURE() << path << ": bad line " << lines << ": " << line;
      continue;
    }
    std::string text = line + kPatternDigits + 1;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    check(pattern, text);
  }
  std::fclose(file);
  return lines;
}
