// The command line: options, then every input from the arguments or, one per
// line, from standard input, each turned into one record.
#include <CLI/CLI.hpp>

#include <memory>

#include "console.h"
#include "line_reader.h"
#include "record.h"

namespace cli {
namespace {

constexpr int kExitConverted = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;

// Longer lines are skipped with an error record. 16 MiB holds every number
// any format can use many times over (the longest exact binary128 value has
// about 11,500 significant digits) and a few megabytes of leading zeros,
// and keeps the batch's memory bounded whatever the input.
constexpr size_t kMaxLineLength = size_t{16} << 20;

// Output goes out in pieces of about this size: few writes, little memory.
constexpr size_t kFlushSize = size_t{1} << 16;

struct Choices {
  std::vector<std::string> inputs;
  std::vector<std::string> to;
  std::string from, round = "nearest-even", format = "text", fields = "all", u32, lang;
  bool bytes = false, le = false, be = false, window = false, help = false, version = false;
  int intWidth = 0;
};

struct UsageError {
  std::string message;
};

const inspect::Format& FormatNamed(const std::string& name) {
  const inspect::Format* format = inspect::FindFormat(name);
  if (format == nullptr) throw UsageError{"unknown format '" + name + "'"};
  return *format;
}

// Turns what the user chose into the record's options, or says what is wrong.
RecordOptions Resolve(const Choices& c) {
  RecordOptions options;
  options.language = c.lang.empty() ? UserLanguage() : LanguageOfLocale(c.lang);
  if (!c.lang.empty() && c.lang != "en" && c.lang != "zh") throw UsageError{"--lang takes en or zh"};

  struct OutputName {
    const char* name;
    OutputFormat output;
  };
  static const OutputName kOutputs[] = {
      {"text", OutputFormat::kText}, {"tsv", OutputFormat::kTsv}, {"json", OutputFormat::kJson}};
  bool known = false;
  for (const OutputName& o : kOutputs)
    if (c.format == o.name) options.output = o.output, known = true;
  if (!known) throw UsageError{"--format takes text, tsv or json"};

  if (!inspect::FindRounding(c.round, &options.rounding)) throw UsageError{"unknown rounding direction '" + c.round + "'"};
  if (!FindFieldGroups(c.fields, &options.groups)) throw UsageError{"unknown field group in '" + c.fields + "'"};

  for (const std::string& list : c.to) {
    for (const std::string& name : CLI::detail::split(list, ',')) {
      if (name == "all") {
        for (const inspect::Format& f : inspect::kFormats) options.targets.push_back(&f);
      } else {
        options.targets.push_back(&FormatNamed(name));
      }
    }
  }
  if (c.le && c.be) throw UsageError{"--le and --be exclude each other"};
  if ((c.le || c.be) && !c.bytes) throw UsageError{"--le and --be go with --bytes"};
  if (c.bytes && c.from.empty()) throw UsageError{"--bytes goes with --from"};
  if (!c.u32.empty() && !c.window) throw UsageError{"--u32 goes with --window"};
  options.bytes = c.bytes;
  options.littleEndian = !c.be;

  if (c.window) {
    if (c.intWidth != 0 || !c.to.empty() || c.bytes) throw UsageError{"--window shows the window's own fields only"};
    if (!c.u32.empty()) {
      if (!c.from.empty()) throw UsageError{"--u32 and --from exclude each other"};
      if (c.u32 != "dec" && c.u32 != "hex") throw UsageError{"--u32 takes dec or hex"};
      options.mode = c.u32 == "dec" ? Mode::kWindowDecimal : Mode::kWindowHex;
    } else if (!c.from.empty()) {
      if (FormatNamed(c.from).id != inspect::FormatId::kBinary32) throw UsageError{"the window reads single patterns only"};
      options.mode = Mode::kWindowSingle;
    } else {
      options.mode = Mode::kWindowReal;
    }
  } else if (c.intWidth != 0) {
    if (c.intWidth != 8 && c.intWidth != 16 && c.intWidth != 32 && c.intWidth != 64)
      throw UsageError{"--int takes 8, 16, 32 or 64"};
    if (!c.from.empty() || !c.to.empty()) throw UsageError{"--int converts integers, not floating-point formats"};
    options.mode = Mode::kInteger;
    options.intWidth = c.intWidth;
  } else if (!c.from.empty()) {
    options.mode = Mode::kPattern;
    options.source = &FormatNamed(c.from);
  } else if (options.targets.empty()) {
    options.targets = {&inspect::GetFormat(inspect::FormatId::kBinary32), &inspect::GetFormat(inspect::FormatId::kBinary64)};
  }
  return options;
}

// Hands out records in pieces and counts the rejected ones.
class Run {
 public:
  explicit Run(const RecordOptions& options) : options_(options), writer_(options) { out_ = writer_.Header(); }
  ~Run() { Flush(); }

  void Convert(uint64_t line, std::string_view input, Text where) {
    Report(line, writer_.Append(line, input, &out_), where);
  }
  void TooLong(uint64_t line) {
    writer_.AppendTooLong(line, kMaxLineLength, &out_);
    Report(line, Outcome{Rejection::kTooLong, kMaxLineLength + 1}, Text::kLine);
  }
  bool AnyRejected() const { return rejected_ != 0; }

 private:
  void Report(uint64_t line, const Outcome& outcome, Text where) {
    if (outcome.rejection != Rejection::kNone) {
      ++rejected_;
      // What went to standard output so far goes first, so a terminal shows
      // the message after the record it speaks of.
      Flush();
      Language lang = options_.language;
      std::string message = "quenvar-cli: ";
      message += Say(lang, where);
      message += ' ' + std::to_string(line) + ": " + Say(lang, Text::kRejectedAt) + ' ' +
                 std::to_string(outcome.byte) + ": " + Say(lang, RejectionText(outcome.rejection)) + '\n';
      WriteError(message);
    } else if (out_.size() >= kFlushSize) {
      Flush();
    }
  }
  void Flush() {
    WriteOut(out_);
    out_.clear();
  }

  const RecordOptions& options_;
  RecordWriter writer_;
  std::string out_;
  uint64_t rejected_ = 0;
};

int ConvertAll(const RecordOptions& options, const std::vector<std::string>& inputs) {
  Run run(options);
  if (!inputs.empty()) {
    for (size_t i = 0; i < inputs.size(); ++i) run.Convert(i + 1, inputs[i], Text::kArgument);
    return run.AnyRejected() ? kExitRejected : kExitConverted;
  }
  auto reader = std::make_unique<LineReader>(ReadInput, nullptr, kMaxLineLength);
  Line line;
  for (uint64_t number = 1; reader->Next(&line); ++number) {
    if (line.tooLong)
      run.TooLong(number);
    else
      run.Convert(number, line.text, Text::kLine);
  }
  if (InputFailed()) {
    WriteError(std::string("quenvar-cli: ") + Say(options.language, Text::kReadFailed) + '\n');
    return kExitRejected;
  }
  return run.AnyRejected() ? kExitRejected : kExitConverted;
}

int UsageFailure(Language lang, const std::string& message) {
  WriteError("quenvar-cli: " + message + '\n' + Say(lang, Text::kTryHelp) + '\n');
  return kExitUsage;
}

}  // namespace

int RunCli(const std::vector<std::string>& args) {
  Choices c;
  CLI::App app{"quenvar-cli"};
  app.set_help_flag();  // the help text is the program's own, in both languages
  app.add_flag("-h,--help", c.help);
  app.add_flag("-V,--version", c.version);
  // One list a -t; repeated ones add up. Left to itself CLI11 would take
  // the inputs after it as formats too.
  app.add_option("-t,--to", c.to)->allow_extra_args(false);
  app.add_option("-f,--from", c.from);
  app.add_flag("--bytes", c.bytes);
  app.add_flag("--le", c.le);
  app.add_flag("--be", c.be);
  app.add_option("-r,--round", c.round);
  app.add_option("-o,--format", c.format);
  app.add_option("-F,--fields", c.fields);
  app.add_flag("--window", c.window);
  app.add_option("--u32", c.u32);
  app.add_option("--int", c.intWidth);
  app.add_option("--lang", c.lang);
  app.add_option("inputs", c.inputs);

  Language lang = UserLanguage();
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  RecordOptions options;
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
    if (c.lang == "en" || c.lang == "zh") lang = LanguageOfLocale(c.lang);
    if (c.help) {
      WriteOut(Say(lang, Text::kHelp));
      return kExitConverted;
    }
    if (c.version) {
      WriteOut("quenvar-cli " QUENVAR_VERSION "\n");
      return kExitConverted;
    }
    options = Resolve(c);
  } catch (const CLI::ParseError& e) {
    return UsageFailure(lang, e.what());
  } catch (const UsageError& e) {
    return UsageFailure(lang, e.message);
  }
  return ConvertAll(options, c.inputs);
}

}  // namespace cli
