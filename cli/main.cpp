// The command line: options, then every input from the arguments or, one per
// line, from standard input, each turned into one record.
#include <CLI/CLI.hpp>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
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

// Longer lines are skipped with an error record. 16 MiB holds every number
// any format can use many times over (the longest exact binary128 value has
// about 11,500 significant digits) and a few megabytes of leading zeros,
// and keeps the batch's memory bounded whatever the input.
constexpr size_t kMaxLineLength = size_t{16} << 20;

struct Choices {
  std::vector<std::string> inputs;
  std::vector<std::string> to;
  std::string from, round = "nearest-even", format = "text", fields = "all", u32, lang, op, eval;
  bool bytes = false, le = false, be = false, window = false, help = false, version = false;
  int intWidth = 0;
  int jobs = 0;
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

  if (!c.op.empty()) {
    options.operation = FindOperation(c.op);
    if (options.operation == nullptr) throw UsageError{"--op takes one of: " + OperationNames()};
    if (c.from.empty()) throw UsageError{"--op needs -f FORMAT"};
    if (c.window || c.intWidth != 0 || !c.to.empty() || c.bytes) throw UsageError{"--op takes -f, -r and the output options only"};
    options.mode = options.operation->integerResult ? Mode::kOperationToInteger : Mode::kOperation;
    options.source = &FormatNamed(c.from);
  } else if (c.window) {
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
// before it are done, so a slow pipe's lines still come back at once.
class Pipeline {
 public:
  Pipeline(const RecordOptions& options, Text where, unsigned jobs)
      : options_(options), where_(where), jobs_(jobs), writer_(options) {
    WriteOut(writer_.Header());
    if (jobs_ == 1) return;
    for (unsigned i = 0; i < jobs_; ++i) workers_.emplace_back([this] { Work(); });
    emitter_ = std::thread([this] { EmitInOrder(); });
  }

  // Converts and writes what was submitted; no batch may follow.
  void Finish() {
    if (jobs_ == 1) return;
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
    // A bounded number of batches in flight keeps memory flat.
    roomFree_.wait(lock, [&] { return inFlight_.size() < jobs_ + 2; });
    inFlight_.push_back(std::move(batch));
    todo_.push_back(inFlight_.back().get());
    lock.unlock();
    workReady_.notify_one();
  }

  bool AnyRejected() const { return rejected_ != 0; }

 private:
  void Emit(const Batch& batch) {
    size_t at = 0;
    for (const Batch::Rejected& r : batch.rejected) {
      // The records so far go first, so a terminal shows each message after
      // the record it speaks of.
      WriteOut(std::string_view(batch.out).substr(at, r.outEnd - at));
      WriteError(RejectionMessage(options_.language, where_, r.line, r.outcome));
      at = r.outEnd;
    }
    WriteOut(std::string_view(batch.out).substr(at));
    rejected_ += batch.rejected.size();
  }

  void Work() {
    RecordWriter writer(options_);  // a writer keeps working memory: one a thread
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      workReady_.wait(lock, [&] { return !todo_.empty() || finished_; });
      if (todo_.empty()) return;
      Batch* batch = todo_.front();
      todo_.pop_front();
      lock.unlock();
      ConvertBatch(writer, batch);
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
      std::unique_ptr<Batch> batch = std::move(inFlight_.front());
      inFlight_.pop_front();
      lock.unlock();
      roomFree_.notify_one();
      Emit(*batch);
      Recycle(std::move(batch));
      lock.lock();
    }
  }

  void Recycle(std::unique_ptr<Batch> batch) {
    // A batch that held a long line gives its memory back instead.
    if (batch->bytes.capacity() > 4 * kBatchBytes || batch->out.capacity() > 64 * kBatchBytes) return;
    std::lock_guard<std::mutex> lock(mutex_);
    spare_.push_back(std::move(batch));
  }

  const RecordOptions& options_;
  Text where_;
  unsigned jobs_;
  RecordWriter writer_;  // the header, and every batch when there is one job
  uint64_t rejected_ = 0;

  std::mutex mutex_;
  std::condition_variable workReady_;  // a batch to convert, or the end
  std::condition_variable frontDone_;  // the oldest batch is converted, or the end
  std::condition_variable roomFree_;   // a batch fewer in flight
  std::deque<std::unique_ptr<Batch>> inFlight_;  // in input order
  std::deque<Batch*> todo_;                      // not yet taken by a worker
  std::vector<std::unique_ptr<Batch>> spare_;    // written, for reuse
  bool finished_ = false;
  std::vector<std::thread> workers_;
  std::thread emitter_;
};


int ConvertAll(const RecordOptions& options, const std::vector<std::string>& inputs, unsigned jobs) {
  if (!inputs.empty()) {
    Pipeline pipeline(options, Text::kArgument, 1);
    std::unique_ptr<Batch> batch = pipeline.NewBatch(1);
    for (const std::string& input : inputs) {
      batch->bytes += input;
      batch->spans.push_back({batch->bytes.size(), false});
    }
    pipeline.Submit(std::move(batch));
    return pipeline.AnyRejected() ? kExitRejected : kExitConverted;
  }
  Pipeline pipeline(options, Text::kLine, jobs);
  auto reader = std::make_unique<LineReader>(ReadInput, nullptr, kMaxLineLength);
  std::unique_ptr<Batch> batch = pipeline.NewBatch(1);
  Line line;
  uint64_t number = 1;
  while (reader->Next(&line)) {
    batch->bytes.append(line.text.data(), line.text.size());
    batch->spans.push_back({batch->bytes.size(), line.tooLong});
    ++number;
    if (batch->bytes.size() >= kBatchBytes || batch->spans.size() >= kBatchLines || !reader->Buffered()) {
      pipeline.Submit(std::move(batch));
      batch = pipeline.NewBatch(number);
    }
  }
  if (!batch->spans.empty()) pipeline.Submit(std::move(batch));
  pipeline.Finish();
  if (InputFailed()) {
    WriteError(std::string("quenvar-cli: ") + Say(options.language, Text::kReadFailed) + '\n');
    return kExitRejected;
  }
  return pipeline.AnyRejected() ? kExitRejected : kExitConverted;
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
  app.add_option("-j,--jobs", c.jobs);
  app.add_option("--op", c.op);
  app.add_option("--eval", c.eval);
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
    if (!c.eval.empty() || app.count("--eval") != 0) {
      if (options.mode != Mode::kDecimal || !c.inputs.empty()) throw UsageError{"--eval takes -t, -r and the output options only"};
      if (c.to.empty()) options.targets = {&inspect::GetFormat(inspect::FormatId::kBinary64)};
      std::string out, message;
      const bool ok =
          AppendEvaluation(c.eval, options.targets, options.rounding, options.output, options.language, &out, &message);
      WriteOut(out);
      if (!ok) WriteError(message);
      return ok ? kExitConverted : kExitRejected;
    }
  } catch (const CLI::ParseError& e) {
    return UsageFailure(lang, e.what());
  } catch (const UsageError& e) {
    return UsageFailure(lang, e.message);
  }
  if (c.jobs < 0) return UsageFailure(lang, "--jobs takes a number of threads, 1 or more");
  // As sort does: every processor, up to eight, unless told.
  unsigned jobs = c.jobs > 0 ? static_cast<unsigned>(c.jobs) : std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
  if (options.operation != nullptr && !c.inputs.empty()) {
    // On the command line the arguments are the operands of one operation.
    std::string line;
    for (const std::string& input : c.inputs) line += (line.empty() ? "" : " ") + input;
    c.inputs = {line};
  }
  return ConvertAll(options, c.inputs, jobs);
}

}  // namespace cli
