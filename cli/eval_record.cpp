#include "eval_record.h"
bool cli::AppendEvaluation(std::string_view, const std::vector<const inspect::Format*>&, inspect::Rounding, OutputFormat, Language, std::string*) { return false; }
