// The command line: options, then every input from the arguments or, one per
// line, from standard input, each turned into one record.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <deque>
#include <memory>
#include <new>
#include <mutex>
#include <system_error>
#include <thread>

#include "console.h"
#include "eval_record.h"
#include "line_reader.h"
#include "operation.h"
#include "record.h"

namespace cli {
namespace {

constexpr int kExitConverted = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStreamFailed = 3;
// The status a shell shows for a program that SIGPIPE ended: the same whether
// or not the signal was ignored, and on Windows.
constexpr int kExitReaderGone = 141;

// More threads than this gain nothing (batches are small and few in flight)
// and cost a stack each; a larger -j is cut to it, with a notice.
constexpr unsigned kMostJobs = 64;

// Longer lines are skipped with an error record. 16 MiB holds every number
// any format can use many times over (the longest exact binary128 value has
// about 11,500 significant digits) and a few megabytes of leading zeros,
// and keeps the batch's memory bounded whatever the input.
constexpr size_t kMaxLineLength = size_t{16} << 20;

struct Choices {
  std::vector<std::string> inputs;
  std::vector<std::string> to, fields;
  std::string from, round = "nearest-even", format = "text", u32, lang, op, eval;
  bool bytes = false, le = false, be = false, window = false, help = false, version = false, saturate = false, quiet = false;
  int intWidth = 0;
  std::string jobs;
};

// A usage error: the catalogue's sentence and what fills its blanks, worded
// in the user's language when it is shown.
struct UsageError {
  Text text = Text::kUsageOther;
  Blanks blanks;
};

// Names joined for a sentence: "text, tsv, json"; "text、tsv、json".
std::string JoinNames(Language lang, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : Say(lang, Text::kListSeparator)) + name;
  return out;
}

std::string LongName(const CLI::Option& option) { return "--" + option.get_lnames().front(); }

bool IsFlag(const CLI::Option& option) { return option.get_items_expected_max() == 0; }

// A negative number, not an option: "-2.5", "-.5", "-1e5", "-inf",
// "-Infinity", "-nan", "-nan(123)", "-snan". Example: "-x" -> false.
bool IsNegativeNumber(const std::string& arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  if ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.') return true;
  std::string rest = CLI::detail::to_lower(arg.substr(1));
  for (const char* word : {"inf", "infinity", "snan", "qnan", "ind"})
    if (rest == word) return true;
  return rest.compare(0, 3, "nan") == 0;
}

// The command line as CLI11 is to read it, and the language it asks for.
struct Normalised {
  std::vector<std::string> args;  // args[0] the program, the options, "--", the inputs
  std::string lang;               // the last --lang value, as given
  bool failed = false;
  UsageError error;               // the first fault, when failed
};

// Rewrites the arguments the way the GNU tools read them, for CLI11 to
// check: each option by its full long name, a value joined to it with '='
// (so a value may begin with '-' or be empty), and the inputs, in order,
// after a closing "--". A long option may be shortened to any prefix no
// other long option shares; a short option's value may follow it, be
// attached ("-tsingle") or attached after '=' ("-o=json", as Python's
// argparse reads it); short flags cluster ("-hV"); a negative number and a
// lone "-" are inputs. The first fault is kept, and the scan goes on for
// --lang, so that the fault is worded in the language asked for.
// Example: {"quenvar-cli", "--fo", "JSON", "-2", "-t", "single"} ->
//   {"quenvar-cli", "--format=JSON", "--to=single", "--", "-2"}.
Normalised Normalise(const CLI::App& app, const std::vector<std::string>& args) {
  Normalised n;
  std::vector<std::string> inputs;
  n.args.push_back(args.empty() ? "quenvar-cli" : args[0]);
  auto fail = [&n](Text text, Blanks blanks) {
    if (!n.failed) n.failed = true, n.error = {text, std::move(blanks)};
  };
  std::vector<const CLI::Option*> options;
  for (const CLI::Option* option : app.get_options())
    if (option->nonpositional() && !option->get_lnames().empty()) options.push_back(option);
  // An option with its value, or the fault of one without.
  auto take = [&](const CLI::Option* option, bool attached, const std::string& value, size_t* i) {
    std::string name = LongName(*option);
    if (IsFlag(*option)) {
      if (attached) fail(Text::kUsageFlagValue, {{"option", name}, {"value", value}});
      n.args.push_back(name);
      return;
    }
    std::string v = value;
    if (!attached) {
      if (*i + 1 >= args.size()) {
        fail(Text::kUsageNeedsValue, {{"option", name}});
        return;
      }
      v = args[++*i];
    }
    // CLI11 reads "--from=" as "--from" alone, taking the next argument.
    // A list's empty item too ("-t single,"): CLI11 would drop it.
    char comma = option->get_delimiter();
    if (v.empty())
      fail(Text::kUsageEmptyValue, {{"option", name}});
    else if (comma != '\0' &&
             (v.front() == comma || v.back() == comma || v.find(std::string(2, comma)) != std::string::npos))
      fail(Text::kUsageEmptyItem, {{"option", name}, {"value", v}});
    if (name == "--lang") n.lang = v;
    n.args.push_back(name + "=" + v);
  };

  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      inputs.insert(inputs.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (arg.size() < 2 || arg[0] != '-' || IsNegativeNumber(arg)) {
      inputs.push_back(arg);
    } else if (arg[1] == '-') {
      size_t equals = arg.find('=');
      std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      std::vector<const CLI::Option*> matches;
      for (const CLI::Option* option : options) {
        const std::string& full = option->get_lnames().front();
        if (full == name) {
          matches = {option};
          break;
        }
        if (!name.empty() && full.compare(0, name.size(), name) == 0) matches.push_back(option);
      }
      if (matches.size() == 1) {
        take(matches[0], equals != std::string::npos, equals == std::string::npos ? "" : arg.substr(equals + 1), &i);
      } else if (matches.empty()) {
        fail(Text::kUsageUnknownOption, {{"option", arg.substr(0, equals)}});
      } else {
        std::string names;
        // Joined by spaces here, in the language's way once it is known.
        for (const CLI::Option* option : matches) names += (names.empty() ? "" : " ") + LongName(*option);
        fail(Text::kUsageAmbiguous, {{"option", arg.substr(0, equals)}, {"choices", names}});
      }
    } else {
      for (size_t at = 1; at < arg.size(); ++at) {
        const CLI::Option* found = nullptr;
        for (const CLI::Option* option : options)
          for (const std::string& s : option->get_snames())
            if (s.size() == 1 && s[0] == arg[at]) found = option;
        if (found == nullptr) {
          fail(Text::kUsageUnknownOption, {{"option", std::string("-") + arg[at]}});
          break;
        }
        if (IsFlag(*found)) {
          take(found, false, "", &i);
          continue;
        }
        bool attached = at + 1 < arg.size();
        std::string value = attached ? arg.substr(at + (arg[at + 1] == '=' ? 2 : 1)) : "";
        take(found, attached, value, &i);
        break;
      }
    }
  }
  n.args.push_back("--");
  n.args.insert(n.args.end(), inputs.begin(), inputs.end());
  return n;
}

// A value check that words its own refusal: accept may rewrite the value to
// its canonical spelling and says whether it is one of choices.
CLI::Validator Checked(UsageError* stop, const std::string& option, const std::string& choices,
                       std::function<bool(std::string&)> accept) {
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        if (accept(value)) return "";
        *stop = {Text::kUsageBadValue, {{"option", option}, {"value", value}, {"choices", choices}}};
        return "refused";
      },
      "", "");
}

// A value from names, in any case, as CLI11's own IsMember finds it; the
// value becomes the name's spelling. Example: "JSON" -> "json".
CLI::Validator OneOf(UsageError* stop, Language lang, const std::string& option,
                     const std::vector<std::string>& names) {
  CLI::Validator member = CLI::IsMember(names, CLI::ignore_case);
  return Checked(stop, option, JoinNames(lang, names), [member](std::string& value) { return member(value).empty(); });
}

// A format by any name inspect knows (or "all" where allowAll), rewritten
// to its canonical name. Example: "Single" -> "binary32".
CLI::Validator FormatName(UsageError* stop, Language lang, const std::string& option, bool allowAll) {
  std::vector<std::string> names;
  for (const inspect::Format& f : inspect::kFormats) names.push_back(f.name);
  if (allowAll) names.push_back("all"), names.push_back("ml");
  return Checked(stop, option, JoinNames(lang, names), [allowAll](std::string& value) {
    std::string group = CLI::detail::to_lower(value);
    if (allowAll && (group == "all" || group == "ml")) return value = group, true;
    const inspect::Format* format = inspect::FindFormat(value);
    if (format != nullptr) value = format->name;
    return format != nullptr;
  });
}

// Defines the options, their checks and the rules between them.
void DefineOptions(CLI::App& app, Choices& c, UsageError* stop, Language lang) {
  app.set_help_flag();  // the help text is the program's own, in both languages
  // Given twice, a single-valued option keeps the last, as the GNU tools do.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_flag("-h,--help", c.help);
  app.add_flag("-V,--version", c.version);
  // A comma list a -t; repeated ones add up. Left to itself CLI11 would take
  // the arguments after a list as more of it.
  app.add_option("-t,--to", c.to)
      ->allow_extra_args(false)
      ->delimiter(',')
      ->transform(FormatName(stop, lang, "--to", true));
  app.add_option("-f,--from", c.from)->transform(FormatName(stop, lang, "--from", false));
  CLI::Option* bytes = app.add_flag("--bytes", c.bytes);
  CLI::Option* le = app.add_flag("--le", c.le);
  CLI::Option* be = app.add_flag("--be", c.be);
  std::vector<std::string> roundings;
  for (int r = 0; r < 5; ++r) roundings.push_back(inspect::RoundingName(static_cast<inspect::Rounding>(r)));
  app.add_option("-r,--round", c.round)
      ->transform(Checked(stop, "--round", JoinNames(lang, roundings), [](std::string& value) {
        inspect::Rounding rounding;
        if (!inspect::FindRounding(value, &rounding)) return false;
        value = inspect::RoundingName(rounding);
        return true;
      }));
  CLI::Option* saturate = app.add_flag("--saturate", c.saturate);
  app.add_option("-o,--format", c.format)->transform(OneOf(stop, lang, "--format", {"text", "tsv", "json"}));
  app.add_option("-F,--fields", c.fields)
      ->allow_extra_args(false)
      ->delimiter(',')
      ->transform(OneOf(stop, lang, "--fields", FieldGroupNames()));
  CLI::Option* window = app.add_flag("--window", c.window);
  CLI::Option* u32 = app.add_option("--u32", c.u32)->transform(OneOf(stop, lang, "--u32", {"dec", "hex"}));
  CLI::Option* width =
      app.add_option("--int", c.intWidth)->transform(OneOf(stop, lang, "--int", {"8", "16", "32", "64"}));
  app.add_option("--lang", c.lang)->transform(OneOf(stop, lang, "--lang", {"en", "zh"}));
  app.add_option("-j,--jobs", c.jobs);
  app.add_flag("-q,--quiet", c.quiet);
  CLI::Option* op = app.add_option("--op", c.op)->transform(OneOf(stop, lang, "--op", OperationNames()));
  CLI::Option* eval = app.add_option("--eval", c.eval);
  app.add_option("inputs", c.inputs);

  le->excludes(be);
  le->needs(bytes);
  be->needs(bytes);
  bytes->needs("--from");
  u32->needs(window);
  u32->excludes("--from");
  window->excludes(width)->excludes("--to")->excludes(bytes)->excludes(saturate);
  width->excludes("--from")->excludes("--to");
  // The arithmetic takes its operands as patterns of -f and rounds as -r
  // says; it does not saturate.
  op->needs("--from");
  op->excludes(window)->excludes(width)->excludes("--to")->excludes(bytes)->excludes(saturate)->excludes(eval);
  eval->excludes("--from")->excludes(window)->excludes(width)->excludes(saturate);

  // Every value: an empty one is refused, and the option and value in hand
  // are noted first, for the words of any error CLI11 finds in it.
  for (CLI::Option* option : app.get_options()) {
    if (!option->nonpositional() || IsFlag(*option)) continue;
    std::string name = LongName(*option);
    option->transform(CLI::Validator(
        [stop, name](std::string& value) -> std::string {
          *stop = {Text::kUsageOther, {{"option", name}, {"value", value}}};
          if (!value.empty()) return "";
          stop->text = Text::kUsageEmptyValue;
          return "empty";
        },
        "", ""));
  }
}

// The first two given options of which one excludes the other, or the first
// given that lacks one it needs: the pair CLI11 stopped at.
UsageError RuleBroken(const CLI::App& app, bool excludes) {
  for (const CLI::Option* option : app.get_options()) {
    if (option->count() == 0) continue;
    for (const CLI::Option* other : excludes ? option->get_excludes() : option->get_needs()) {
      if ((other->count() != 0) == excludes)
        return {excludes ? Text::kUsageExclude : Text::kUsageNeeds,
                {{"option", LongName(*option)}, {"other", LongName(*other)}}};
    }
  }
  return {};
}

// Whether format is one of the six the arithmetic works in.
bool IsIeeeFormat(const inspect::Format& format) {
  for (const inspect::Format& f : inspect::IeeeFormats())
    if (&f == &format) return true;
  return false;
}

// The refusal of a format the arithmetic does not work in: option's value,
// given with other. Example: ("--from", "tf32", "--op").
UsageError IeeeOnly(Language lang, const std::string& option, const std::string& value, const std::string& other) {
  std::vector<std::string> names;
  for (const inspect::Format& f : inspect::IeeeFormats()) names.push_back(f.name);
  if (option == "--to") names.push_back("all");
  return {Text::kUsageIeeeOnly, {{"option", option}, {"value", value}, {"other", other}, {"choices", JoinNames(lang, names)}}};
}

// Turns what the user chose into the record's options, or says what is
// wrong. The values are checked and in their canonical spelling already.
RecordOptions Resolve(const Choices& c, Language lang) {
  RecordOptions options;
  options.language = lang;
  options.output = c.format == "json" ? OutputFormat::kJson : c.format == "tsv" ? OutputFormat::kTsv : OutputFormat::kText;
  inspect::FindRounding(c.round, &options.rounding);
  std::string fields;
  for (const std::string& group : c.fields) fields += (fields.empty() ? "" : ",") + group;
  FindFieldGroups(fields.empty() ? "all" : fields, &options.groups);

  for (const std::string& name : c.to) {
    if (name == "all") {
      for (const inspect::Format& f : inspect::IeeeFormats()) options.targets.push_back(&f);
    } else if (name == "ml") {
      for (const inspect::Format& f : inspect::MachineLearningFormats()) options.targets.push_back(&f);
    } else {
      options.targets.push_back(inspect::FindFormat(name));
    }
  }
  options.bytes = c.bytes;
  options.littleEndian = !c.be;
  options.saturate = c.saturate;
  if (c.inputs.size() > 1 && std::find(c.inputs.begin(), c.inputs.end(), "-") != c.inputs.end())
    throw UsageError{Text::kUsageStdinMixed, {}};

  if (!c.op.empty()) {
    options.operation = FindOperation(c.op);
    options.source = inspect::FindFormat(c.from);
    if (!IsIeeeFormat(*options.source)) throw IeeeOnly(lang, "--from", c.from, "--op");
    options.mode = options.operation->integerResult ? Mode::kOperationToInteger : Mode::kOperation;
  } else if (!c.eval.empty()) {
    for (const std::string& name : c.to)
      if (name == "ml" || (name != "all" && !IsIeeeFormat(*inspect::FindFormat(name))))
        throw IeeeOnly(lang, "--to", name, "--eval");
    if (options.targets.empty()) options.targets = {&inspect::GetFormat(inspect::FormatId::kBinary64)};
  } else if (c.window) {
    if (!c.u32.empty()) {
      options.mode = c.u32 == "dec" ? Mode::kWindowDecimal : Mode::kWindowHex;
    } else if (!c.from.empty()) {
      if (c.from != "binary32") throw UsageError{Text::kUsageWindowSingle, {{"option", "--from"}, {"value", c.from}}};
      options.mode = Mode::kWindowSingle;
    } else {
      options.mode = Mode::kWindowReal;
    }
  } else if (c.intWidth != 0) {
    options.mode = Mode::kInteger;
    options.intWidth = c.intWidth;
  } else if (!c.from.empty()) {
    options.mode = Mode::kPattern;
    options.source = inspect::FindFormat(c.from);
  } else if (options.targets.empty()) {
    options.targets = {&inspect::GetFormat(inspect::FormatId::kBinary32), &inspect::GetFormat(inspect::FormatId::kBinary64)};
  }
  return options;
}

std::string RejectionMessage(Language lang, Text where, uint64_t line, const Outcome& outcome) {
  return std::string("quenvar-cli: ") + Say(lang, where) + ' ' + std::to_string(line) + ": " +
         Say(lang, Text::kRejectedAt) + ' ' + std::to_string(outcome.byte) + ": " +
         RejectionWords(lang, outcome) + '\n';
}

// A batch closes at this size or this many lines, or where the next read
// might wait for input. Small batches keep memory flat even where each record
// is long (every field of every format is kilobytes a line); a batch is still
// a hundred microseconds of work or more, against a few for handing it over.
constexpr size_t kBatchBytes = size_t{1} << 14;
constexpr size_t kBatchLines = 256;
// The input bytes of all batches in flight together stay under this, so a
// run of long lines cannot take memory a worker each; a batch larger than it
// goes when none is in flight.
constexpr size_t kBytesInFlight = size_t{4} << 20;
// A line longer than this is converted alone, once every record before it is
// written, and its record is written as it is made: the line is held once,
// in the reader, and its copy in the record (escaped, up to four times as
// long) never is.
constexpr size_t kLongLine = size_t{1} << 20;
// The pieces a long line's copy in its record is written in.
constexpr size_t kEchoPiece = size_t{1} << 16;

// How many threads convert standard input.
struct Jobs {
  unsigned count = 1;
  bool cut = false;   // the user asked for more than kMostJobs
  std::string asked;  // what the user gave -j, for the notice
};

// Reads -j: decimal digits alone, 1 or more; a value past kMostJobs, however
// many digits it has, is kMostJobs with cut set.
// Example: "4" -> 4; "2147483648" -> 64, cut; "0", "", "-1", "2x" -> usage error.
Jobs ReadJobs(const std::string& text) {
  Jobs jobs;
  jobs.asked = text;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') throw UsageError{Text::kUsageJobs, {{"option", "--jobs"}, {"value", text}}};
    value = std::min<uint64_t>(value * 10 + static_cast<unsigned>(c - '0'), uint64_t{kMostJobs} + 1);
  }
  if (text.empty() || value == 0) throw UsageError{Text::kUsageJobs, {{"option", "--jobs"}, {"value", text}}};
  jobs.cut = value > kMostJobs;
  jobs.count = static_cast<unsigned>(std::min<uint64_t>(value, kMostJobs));
  return jobs;
}

// The room a new worker must leave free: the batches in flight, their
// records (kilobytes a line with every field) and the worker's own memory.
constexpr size_t kThreadRoom = size_t{64} << 20;

// Runs work; memory that runs out stops the run (NoteOutOfMemory) instead
// of ending the program.
template <typename Work>
void Guarded(Work work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    NoteOutOfMemory();
  }
}

// A run of inputs that one worker converts, and their records.
struct Batch {
  uint64_t firstLine = 1;
  std::string bytes;  // the inputs, one after another
  struct Span {
    size_t end;    // where the input ends in bytes
    bool tooLong;  // a line past kMaxLineLength, not kept
  };
  std::vector<Span> spans;
  std::string out;
  struct Rejected {
    uint64_t line;
    Outcome outcome;
    size_t outEnd;  // the end of its record in out: its message goes right after it
  };
  std::vector<Rejected> rejected;
  bool done = false;
};

void ConvertBatch(RecordWriter& writer, Batch* batch) {
  size_t start = 0;
  for (size_t i = 0; i < batch->spans.size(); ++i) {
    uint64_t line = batch->firstLine + i;
    const Batch::Span& span = batch->spans[i];
    Outcome outcome{Rejection::kTooLong, kMaxLineLength + 1};
    if (span.tooLong)
      writer.AppendTooLong(line, kMaxLineLength, &batch->out);
    else
      outcome = writer.Append(line, std::string_view(batch->bytes).substr(start, span.end - start), &batch->out);
    start = span.end;
    if (outcome.rejection != Rejection::kNone) batch->rejected.push_back({line, outcome, batch->out.size()});
  }
}

// Converts batches and writes their records in order. With one job it
// converts each batch as it comes; with more, workers convert the batches
// side by side and a writer thread hands out each as soon as it and all
// before it are done, so a slow pipe's lines still come back at once. A
// worker starts when a batch finds every worker busy, up to the jobs asked
// for: a person typing, or lines long enough to go alone, keep one. Once a
// stream fails, nothing more is converted or written.
class Pipeline {
 public:
  // Up to jobs.count threads, or as many as the system lets it start (at
  // least the calling one), saying so on standard error when that is fewer
  // than the user asked for.
  Pipeline(const RecordOptions& options, Text where, const Jobs& jobs, bool quiet)
      : options_(options), where_(where), quiet_(quiet), writer_(options), asked_(jobs.asked) {
    WriteOut(writer_.Header());
    if (jobs.cut) SayThreads(jobs.count);
    if (jobs.count > 1) StartThreads(jobs.count);
  }

  // Whatever ends the run, the threads end with it.
  ~Pipeline() { Finish(); }

  // Converts and writes what was submitted; no batch may follow.
  void Finish() {
    if (!emitter_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    workReady_.notify_all();
    frontDone_.notify_all();
    for (std::thread& t : workers_) t.join();
    emitter_.join();
  }

  // An empty batch starting at line firstLine, reusing the memory of one
  // already written where there is one.
  std::unique_ptr<Batch> NewBatch(uint64_t firstLine) {
    std::unique_ptr<Batch> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!spare_.empty()) {
        batch = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    if (batch == nullptr) {
      batch = std::make_unique<Batch>();
      batch->spans.reserve(kBatchLines);
      batch->bytes.reserve(kBatchBytes + 256);
    }
    batch->firstLine = firstLine;
    batch->bytes.clear();
    batch->spans.clear();
    batch->out.clear();
    batch->rejected.clear();
    batch->done = false;
    return batch;
  }

  void Submit(std::unique_ptr<Batch> batch) {
    if (jobs_ == 1) {
      ConvertBatch(writer_, batch.get());
      Emit(*batch);
      Recycle(std::move(batch));
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    size_t size = batch->bytes.size();
    roomFree_.wait(lock, [&] {
      return inFlight_.empty() ||
             (inFlight_.size() < workers_.size() + 2 && bytesInFlight_ + size <= kBytesInFlight);
    });
    bytesInFlight_ += size;
    inFlight_.push_back(std::move(batch));
    todo_.push_back(inFlight_.back().get());
    bool another = idle_ == 0 && workers_.size() < jobs_ && !noMoreThreads_;
    lock.unlock();
    workReady_.notify_one();
    if (another) StartWorker();
  }

  // Converts the long input of line and writes its record, after every
  // record before it and before any after it.
  void WriteLong(uint64_t line, std::string_view input) {
    if (jobs_ > 1) {
      std::unique_lock<std::mutex> lock(mutex_);
      roomFree_.wait(lock, [&] { return inFlight_.empty(); });
    }
    if (StreamFailed()) return;
    // A writer of its own, whose working memory (the digits, up to the
    // whole line) goes with it.
    RecordWriter writer(options_);
    std::string out;
    size_t inputAt = 0;
    Outcome outcome = writer.Append(line, input, &out, &inputAt);
    bool ok = WriteOut(std::string_view(out).substr(0, inputAt));
    std::string piece;
    for (size_t at = 0; ok && at < input.size(); at += kEchoPiece) {
      piece.clear();
      writer.AppendInput(input.substr(at, kEchoPiece), &piece);
      ok = WriteOut(piece);
    }
    if (ok) ok = WriteOut(std::string_view(out).substr(inputAt));
    if (outcome.rejection != Rejection::kNone) {
      ++rejected_;
      if (ok && !quiet_) WriteError(RejectionMessage(options_.language, where_, line, outcome));
    }
  }

  bool AnyRejected() const { return rejected_ != 0; }

 private:
  void SayThreads(size_t threads) {
    WriteError(std::string("quenvar-cli: --jobs ") + asked_ + ": " + Say(options_.language, Text::kJobsCappedUsing) + ' ' +
               std::to_string(threads) + ' ' + Say(options_.language, Text::kJobsCappedThreads) + '\n');
  }

  // Starts the writer thread and the first worker, the others as batches
  // need them; where even these two cannot start, the caller's thread
  // converts and writes alone.
  void StartThreads(unsigned jobs) {
    try {
      LeaveRoom();
      emitter_ = std::thread([this] { EmitInOrder(); });
      workers_.emplace_back([this] { Work(); });
      jobs_ = jobs;
      return;
    } catch (const std::system_error&) {
    }
    if (emitter_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
      }
      frontDone_.notify_all();
      emitter_.join();
      finished_ = false;
    }
    SayThreads(1);
  }

  // Throws std::system_error unless there is address space for the batches
  // beside one more thread: taken and given back untouched, so that a
  // thread's stack never takes the last of it.
  static void LeaveRoom() {
    std::unique_ptr<char[]> room(new (std::nothrow) char[kThreadRoom]);
    if (room == nullptr) throw std::system_error(std::make_error_code(std::errc::not_enough_memory));
  }

  // One more worker, where the system starts one and leaves room beside it
  // for the batches in flight; else the workers there are go on, and the
  // user is told once. Called by the submitting thread alone.
  void StartWorker() {
    try {
      LeaveRoom();
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      std::lock_guard<std::mutex> lock(mutex_);
      noMoreThreads_ = true;
    }
    if (noMoreThreads_) SayThreads(workers_.size());
  }

  // Writes a batch's records and, unless quiet, a message for each rejected
  // one. A terminal shows each message right after its record; a file or a
  // pipe gets the batch's records in one write and its messages in another.
  void Emit(const Batch& batch) {
    rejected_ += batch.rejected.size();
    if (quiet_ || batch.rejected.empty()) {
      WriteOut(batch.out);
      return;
    }
    if (!interleave_) {
      std::string messages;
      for (const Batch::Rejected& r : batch.rejected)
        messages += RejectionMessage(options_.language, where_, r.line, r.outcome);
      if (WriteOut(batch.out)) WriteError(messages);
      return;
    }
    size_t at = 0;
    for (const Batch::Rejected& r : batch.rejected) {
      if (!WriteOut(std::string_view(batch.out).substr(at, r.outEnd - at))) return;
      if (!WriteError(RejectionMessage(options_.language, where_, r.line, r.outcome))) return;
      at = r.outEnd;
    }
    WriteOut(std::string_view(batch.out).substr(at));
  }

  void Work() {
    std::unique_ptr<RecordWriter> writer;  // a writer keeps working memory: one a thread
    Guarded([&] { writer = std::make_unique<RecordWriter>(options_); });
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      ++idle_;
      workReady_.wait(lock, [&] { return !todo_.empty() || finished_; });
      --idle_;
      if (todo_.empty()) return;
      Batch* batch = todo_.front();
      todo_.pop_front();
      lock.unlock();
      // Records nobody can read are not worth making.
      if (!StreamFailed() && writer != nullptr) Guarded([&] { ConvertBatch(*writer, batch); });
      lock.lock();
      batch->done = true;
      // Only the oldest batch can be written next.
      if (batch == inFlight_.front().get()) frontDone_.notify_one();
    }
  }

  void EmitInOrder() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      frontDone_.wait(lock, [&] { return (!inFlight_.empty() && inFlight_.front()->done) || (finished_ && inFlight_.empty()); });
      if (inFlight_.empty()) return;
      // The batch stays in flight while it is written: a long line waits
      // for its last byte.
      Batch* front = inFlight_.front().get();
      lock.unlock();
      if (!StreamFailed()) Guarded([&] { Emit(*front); });
      lock.lock();
      std::unique_ptr<Batch> batch = std::move(inFlight_.front());
      inFlight_.pop_front();
      bytesInFlight_ -= batch->bytes.size();
      lock.unlock();
      roomFree_.notify_all();
      Recycle(std::move(batch));
      lock.lock();
    }
  }

  void Recycle(std::unique_ptr<Batch> batch) {
    // A batch that held a long line gives its memory back instead; records
    // of every field of the six formats (about 5 KB a line) are kept.
    if (batch->bytes.capacity() > 4 * kBatchBytes || batch->out.capacity() > kBatchLines * kBatchBytes) return;
    std::lock_guard<std::mutex> lock(mutex_);
    Guarded([&] { spare_.push_back(std::move(batch)); });
  }

  const RecordOptions& options_;
  Text where_;
  unsigned jobs_ = 1;  // the most workers: 1, no threads at all
  bool quiet_;
  bool interleave_ = OutputIsTerminal();
  RecordWriter writer_;  // the header, and every batch when there is one job
  std::string asked_;    // the -j the user gave, for the notice
  uint64_t rejected_ = 0;  // counted by the thread that writes

  std::mutex mutex_;
  std::condition_variable workReady_;  // a batch to convert, or the end
  std::condition_variable frontDone_;  // the oldest batch is converted, or the end
  std::condition_variable roomFree_;   // a batch written: room in flight
  std::deque<std::unique_ptr<Batch>> inFlight_;  // in input order
  size_t bytesInFlight_ = 0;                     // their input bytes
  std::deque<Batch*> todo_;                      // not yet taken by a worker
  std::vector<std::unique_ptr<Batch>> spare_;    // written, for reuse
  bool finished_ = false;
  unsigned idle_ = 0;            // workers waiting for a batch
  bool noMoreThreads_ = false;   // the system refused one
  std::vector<std::thread> workers_;  // changed by the submitting thread alone
  std::thread emitter_;
};

// What a run ends with once a stream failed: the reason on standard error
// and status 3, or, for a reader that went away, no word and 141.
int StreamFailureStatus(Language lang) {
  struct ReasonText {
    FailureReason reason;
    Text text;
  };
  static const ReasonText kReasonTexts[] = {
      {FailureReason::kNoSpace, Text::kNoSpace},           {FailureReason::kQuota, Text::kQuota},
      {FailureReason::kTooLarge, Text::kTooLarge},         {FailureReason::kBadDescriptor, Text::kBadDescriptor},
      {FailureReason::kIsDirectory, Text::kIsDirectory},   {FailureReason::kPermission, Text::kPermission},
      {FailureReason::kIo, Text::kIoError},                {FailureReason::kInvalid, Text::kInvalidArgument},
  };
  Failure failure = StreamFailure();
  if (failure.reason == FailureReason::kReaderGone) return kExitReaderGone;
  if (failure.reason == FailureReason::kNoMemory) {
    WriteError(std::string("quenvar-cli: ") + Say(lang, Text::kNoMemory) + '\n');
    return kExitStreamFailed;
  }
  std::string reason = std::string(Say(lang, Text::kSystemError)) + ' ' + std::to_string(failure.code);
  for (const ReasonText& r : kReasonTexts)
    if (r.reason == failure.reason) reason = Say(lang, r.text);
  WriteError(std::string("quenvar-cli: ") + Say(lang, failure.stream) + ": " + reason + '\n');
  return kExitStreamFailed;
}

// The status of a run that has written what it could: a failed stream
// first, then a rejected input.
int RunStatus(Language lang, bool anyRejected) {
  if (StreamFailed()) return StreamFailureStatus(lang);
  return anyRejected ? kExitRejected : kExitConverted;
}

int ConvertAll(const RecordOptions& options, const std::vector<std::string>& inputs, const Jobs& jobs, bool quiet) {
  if (!inputs.empty()) {
    Pipeline pipeline(options, Text::kArgument, Jobs(), quiet);
    std::unique_ptr<Batch> batch = pipeline.NewBatch(1);
    for (const std::string& input : inputs) {
      batch->bytes += input;
      batch->spans.push_back({batch->bytes.size(), false});
    }
    pipeline.Submit(std::move(batch));
    return RunStatus(options.language, pipeline.AnyRejected());
  }
  Pipeline pipeline(options, Text::kLine, jobs, quiet);
  auto reader = std::make_unique<LineReader>(ReadInput, nullptr, kMaxLineLength);
  std::unique_ptr<Batch> batch = pipeline.NewBatch(1);
  Line line;
  uint64_t number = 1;
  while (!StreamFailed() && reader->Next(&line)) {
    if (line.text.size() > kLongLine) {
      // Converted from the reader's own copy, which stays valid until the
      // next line is read.
      if (!batch->spans.empty()) pipeline.Submit(std::move(batch));
      pipeline.WriteLong(number, line.text);
      batch = pipeline.NewBatch(++number);
      continue;
    }
    batch->bytes.append(line.text.data(), line.text.size());
    batch->spans.push_back({batch->bytes.size(), line.tooLong});
    ++number;
    if (batch->bytes.size() >= kBatchBytes || batch->spans.size() >= kBatchLines || !reader->Buffered()) {
      pipeline.Submit(std::move(batch));
      batch = pipeline.NewBatch(number);
    }
  }
  if (!batch->spans.empty() && !StreamFailed()) pipeline.Submit(std::move(batch));
  pipeline.Finish();
  return RunStatus(options.language, pipeline.AnyRejected());
}

int UsageFailure(Language lang, const UsageError& error) {
  WriteError("quenvar-cli: " + Fill(Say(lang, error.text), error.blanks) + '\n' + Say(lang, Text::kTryHelp) + '\n');
  return kExitUsage;
}

}  // namespace

int RunCli(const std::vector<std::string>& args) {
  Choices c;
  // What the parser held when it stopped, so that CLI11's errors are worded
  // here: the option and value in hand, and the sentence that fits them.
  UsageError stop;
  // The language comes first: every message, the option parser's included,
  // is worded in it.
  CLI::App scan{"quenvar-cli"};
  Choices unused;
  DefineOptions(scan, unused, &stop, Language::kEnglish);
  Normalised normalised = Normalise(scan, args);
  std::string lang = CLI::detail::to_lower(normalised.lang);
  Language language = lang == "en" || lang == "zh" ? LanguageOfLocale(lang) : UserLanguage();
  if (normalised.failed) {
    // An ambiguous prefix's options, joined in the language's way.
    std::string separator = Say(language, Text::kListSeparator);
    for (auto& [name, names] : normalised.error.blanks) {
      if (name != "choices") continue;
      for (size_t at = names.find(' '); at != std::string::npos; at = names.find(' ', at + separator.size()))
        names.replace(at, 1, separator);
    }
    return UsageFailure(language, normalised.error);
  }

  CLI::App app{"quenvar-cli"};
  DefineOptions(app, c, &stop, language);
  std::vector<const char*> argv;
  for (const std::string& arg : normalised.args) argv.push_back(arg.c_str());
  RecordOptions options;
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
    if (c.help) {
      WriteOut(Say(language, Text::kHelp));
      return RunStatus(language, false);
    }
    if (c.version) {
      WriteOut("quenvar-cli " QUENVAR_VERSION "\n");
      return RunStatus(language, false);
    }
    options = Resolve(c, language);
    // Every processor this process may run on, up to eight, unless told.
    Jobs jobs;
    jobs.count = std::min(8u, UsableProcessors());
    if (app.count("--jobs") != 0) jobs = ReadJobs(c.jobs);
    if (!c.eval.empty() && !c.inputs.empty())
      throw UsageError{Text::kUsageEvalInputs, {{"option", "--eval"}, {"value", c.inputs[0]}}};
    if (c.inputs.size() == 1 && c.inputs[0] == "-") c.inputs.clear();  // standard input, as with no input
    if (options.operation != nullptr && !c.inputs.empty()) {
      // On the command line the arguments are the operands of one operation.
      std::string line;
      for (const std::string& input : c.inputs) line += (line.empty() ? "" : " ") + input;
      c.inputs = {line};
    }
    try {
      if (!c.eval.empty()) {
        std::string out, message;
        const bool ok = AppendEvaluation(c.eval, options.targets, options.rounding, options.output, options.language,
                                         &out, &message);
        if (WriteOut(out) && !ok && !c.quiet) WriteError(message);
        return RunStatus(options.language, !ok);
      }
      return ConvertAll(options, c.inputs, jobs, c.quiet);
    } catch (const std::bad_alloc&) {
      NoteOutOfMemory();
      return RunStatus(options.language, false);
    }
  } catch (const CLI::ExcludesError&) {
    return UsageFailure(language, RuleBroken(app, true));
  } catch (const CLI::RequiresError&) {
    return UsageFailure(language, RuleBroken(app, false));
  } catch (const CLI::ConversionError&) {
    // Only a number's value is converted after its check: it is not one.
    stop.text = Text::kUsageNotNumber;
    return UsageFailure(language, stop);
  } catch (const CLI::ParseError&) {
    // A value refused by its check, or another fault of the value in hand.
    return UsageFailure(language, stop);
  } catch (const UsageError& e) {
    return UsageFailure(language, e);
  }
}

}  // namespace cli
