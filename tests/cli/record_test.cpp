// What the program's runs do not show one by one: every word exists in both
// languages, and every record has as many cells as its header has columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "messages.h"
#include "record.h"

namespace {

using cli::Language;
using cli::Text;

// Texts are visited by number, from 0 up to and including kJobsCappedThreads, so a text numbered
// after that one is covered only once the bound moves. Each must give words that are neither "?"
// nor empty, in both languages.
TEST(Messages, EveryTextInBothLanguages) {
  for (int t = 0; t <= static_cast<int>(Text::kJobsCappedThreads); ++t) {
    for (Language language : {Language::kEnglish, Language::kChinese}) {
      std::string words = cli::Say(language, static_cast<Text>(t));
      EXPECT_NE(words, "?") << "text " << t << " is out of the table's order";
      EXPECT_FALSE(words.empty()) << "text " << t;
    }
  }
}

// A round trip: TextKey gives the name of text t, and FindText must lead from that name back to t.
// Were a name shared, one lookup result could not equal both numbers, and at least one of the two
// would fail.
TEST(Messages, EveryTextHasItsOwnName) {
  for (int t = 0; t <= static_cast<int>(Text::kHelp); ++t) {
    // Given a value up front because EXPECT_TRUE does not end the test: found is still read below
    // when the lookup fails.
    Text found = Text::kHelp;
    EXPECT_TRUE(cli::FindText(cli::TextKey(static_cast<Text>(t)), &found)) << cli::TextKey(static_cast<Text>(t));
    EXPECT_EQ(static_cast<int>(found), t) << "two texts named " << cli::TextKey(static_cast<Text>(t));
  }
  Text unused;
  EXPECT_FALSE(cli::FindText("label.nosuch", &unused));
}

TEST(Messages, SentencesAndThePagesTable) {
  // Blanks are matched by name and not by position: the sentence puts the choices before the
  // value, the list gives them the other way round.
  EXPECT_EQ(cli::Fill(cli::Say(Language::kEnglish, Text::kUsageBadValue),
                      {{"option", "--format"}, {"value", "xml"}, {"choices", "text, tsv, json"}}),
            "option '--format' takes one of text, tsv, json, not 'xml'");
  // Blanks in any order, one twice, one given no value, braces that are no blank.
  EXPECT_EQ(cli::Fill("{b} and {a}, {a} {c} {", {{"a", "1"}, {"b", "22"}}), "22 and 1, 1 {c} {");
  std::string zh = cli::TextsJson(Language::kChinese);
  EXPECT_EQ(zh.front(), '{');
  EXPECT_EQ(zh.back(), '}');
  EXPECT_NE(zh.find("\"class.subnormal\":\"非规格化数\""), std::string::npos);
  EXPECT_NE(zh.find("\"label.rejected\":\"错误\""), std::string::npos);
  // The help's line ends and quotes escaped, so the page can parse it.
  std::string en = cli::TextsJson(Language::kEnglish);
  // In the JSON text this is a backslash and the letter n, two characters, not a line feed.
  EXPECT_NE(en.find("\"help\":\"Usage: quenvar-cli [OPTION]... [INPUT]...\\n"), std::string::npos);
  EXPECT_NE(en.find("(\\\"CD CC CC 3D\\\")"), std::string::npos);
  // JSON allows no raw line feed within a string, and none stands between the members either.
  EXPECT_EQ(en.find('\n'), std::string::npos);
}

TEST(Messages, LocaleNamesAndWidths) {
  EXPECT_EQ(cli::LanguageOfLocale("zh_CN.UTF-8"), Language::kChinese);
  EXPECT_EQ(cli::LanguageOfLocale("zh"), Language::kChinese);
  EXPECT_EQ(cli::LanguageOfLocale("C.UTF-8"), Language::kEnglish);
  EXPECT_EQ(cli::LanguageOfLocale(""), Language::kEnglish);
  // Widths are in columns, not bytes or characters: three Chinese characters of two columns each
  // make 6, though they take nine bytes in UTF-8.
  EXPECT_EQ(cli::DisplayWidth("精确值"), 6u);
  // One column each for the C and the blank, then 3 * 2: 8.
  EXPECT_EQ(cli::DisplayWidth("C 字面量"), 8u);
}

TEST(Messages, FieldGroups) {
  unsigned groups = 0;
  EXPECT_TRUE(cli::FindFieldGroups("pattern,flags", &groups));
  EXPECT_EQ(groups, cli::kGroupPattern | cli::kGroupFlags);
  EXPECT_TRUE(cli::FindFieldGroups("all", &groups));
  EXPECT_EQ(groups, unsigned{cli::kAllGroups});
  // One unknown name fails the whole list, even after a known one.
  EXPECT_FALSE(cli::FindFieldGroups("pattern,size", &groups));
  EXPECT_FALSE(cli::FindFieldGroups("", &groups));
}

// A row of n cells has n - 1 tabs, so equal counts mean equal columns, as long as a tab inside a
// cell is not written raw.
size_t Tabs(const std::string& line) { return static_cast<size_t>(std::count(line.begin(), line.end(), '\t')); }

TEST(Record, EveryRowHasTheHeadersColumns) {
  struct ModeInputs {
    cli::Mode mode;
    const char* good;
    const char* bad;  // nullptr: the mode rejects nothing
  };
  const ModeInputs kModes[] = {
      {cli::Mode::kDecimal, "0.1", "0.1x"},        {cli::Mode::kPattern, "7FC00001", "7FC0000G"},
      {cli::Mode::kWindowReal, "3.141", nullptr},  {cli::Mode::kWindowSingle, "40490625", nullptr},
      {cli::Mode::kWindowDecimal, "100", nullptr}, {cli::Mode::kWindowHex, "64", nullptr},
      {cli::Mode::kInteger, "-1", "1x"},
  };
  for (const ModeInputs& m : kModes) {
    cli::RecordOptions options;
    options.mode = m.mode;
    options.output = cli::OutputFormat::kTsv;
    options.source = &inspect::GetFormat(inspect::FormatId::kBinary32);
    // The loop variable must be a reference: the address of a copy would dangle after its turn of
    // the loop.
    for (const inspect::Format& f : inspect::IeeeFormats()) options.targets.push_back(&f);
    cli::RecordWriter writer(options);
    std::string header = writer.Header();
    std::string good, bad, tooLong;
    EXPECT_EQ(writer.Append(1, m.good, &good).rejection, cli::Rejection::kNone) << m.good;
    EXPECT_EQ(Tabs(good), Tabs(header)) << m.good;
    // A null pointer is no text, so Append must not be given it.
    if (m.bad != nullptr) {
      EXPECT_NE(writer.Append(2, m.bad, &bad).rejection, cli::Rejection::kNone) << m.bad;
      EXPECT_EQ(Tabs(bad), Tabs(header)) << m.bad;
    }
    writer.AppendTooLong(3, 100, &tooLong);
    EXPECT_EQ(Tabs(tooLong), Tabs(header));
  }
}

// A long input's record is written around the input, the input in pieces:
// cut anywhere, the pieces give the very bytes of the record made whole.
TEST(Record, InputWrittenInPiecesGivesTheSameRecord) {
  // The first input gathers bytes that need care in one form or another: tab, backslash, quote, a
  // control byte, 0xFF, which is never valid UTF-8, and a CR.
  const std::string kInputs[] = {std::string("1.5\t\\\"\x01\xff\r", 9), "12ab", "0x1p-3", ""};
  for (cli::OutputFormat output : {cli::OutputFormat::kText, cli::OutputFormat::kTsv, cli::OutputFormat::kJson}) {
    cli::RecordOptions options;
    options.output = output;
    options.targets = {&inspect::GetFormat(inspect::FormatId::kBinary32)};
    cli::RecordWriter writer(options);
    for (const std::string& input : kInputs) {
      std::string whole;
      cli::Outcome wholeOutcome = writer.Append(2, input, &whole);
      // Both ends are included, so an empty first piece and an empty last one are tried too; the
      // empty input gets the single cut at 0.
      for (size_t cut = 0; cut <= input.size(); ++cut) {
        std::string around;
        size_t inputAt = 0;
        // With the fourth argument the record comes without its input, and inputAt receives the
        // offset where the input belongs.
        cli::Outcome outcome = writer.Append(2, input, &around, &inputAt);
        // Fatal, unlike the checks below: substr throws for a start past the end.
        ASSERT_LE(inputAt, around.size());
        std::string joined = around.substr(0, inputAt);
        // With the first input cut at 4, this piece ends in the tab and the next begins with the
        // backslash; joined, they must match the input written in one go.
        writer.AppendInput(std::string_view(input).substr(0, cut), &joined);
        writer.AppendInput(std::string_view(input).substr(cut), &joined);
        joined += around.substr(inputAt);
        EXPECT_EQ(joined, whole) << "form " << static_cast<int>(output) << ", cut at " << cut;
        EXPECT_EQ(outcome.rejection, wholeOutcome.rejection);
        EXPECT_EQ(outcome.byte, wholeOutcome.byte);
      }
    }
  }
}

}  // namespace
