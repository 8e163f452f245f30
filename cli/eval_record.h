// The record of one expression evaluated step by step (--eval, and the page's
// expression field): every literal as read, every operation's exact and
// rounded result, the final value with all its fields, and the nearest value
// to the whole expression's exact result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inspect.h"
#include "record.h"

namespace cli {

// Appends the evaluation of text in each format (in the order given) in the
// output form; returns false when the expression is rejected (the record
// then says why and at which byte, counted from 1, and *message gets the
// line for standard error).
// Example: "0.1 + 0.2", binary64, nearest-even, text -> three steps and
// "nearest to the exact result: 3FD3333333333333 (-1 ulp from it)".
bool AppendEvaluation(std::string_view text, const std::vector<const inspect::Format*>& formats,
                      inspect::Rounding rounding, OutputFormat output, Language language, std::string* out,
                      std::string* message);

}  // namespace cli
