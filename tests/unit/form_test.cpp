// The converter form on an in-memory store of five texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "converter_form.h"
#include "memory_store.h"
#include "window_view.h"

namespace {

// Runs the converter form on fields held in memory and checks what it leaves there. The
// ConverterForm tests take a started store, make a host from their own copy and, past the start-up
// checks, dispatch command identifiers through it. They then look at the field texts and at what
// the store logged: reads, writes, messages and the closing code. The WindowView test goes through
// ShowInWindow instead, starting from empty fields. The order here (real, single, double, decimal,
// hex) is also the order of the expected arrays in both tables, so the two must change together.
const int kFieldIds[5] = {IDC_REAL_TEXT, IDC_SINGLE_HEX, IDC_DOUBLE_HEX, IDC_DEC_VALUE, IDC_HEX_VALUE};

// The host used for start-up ends with this function. A test that dispatches commands therefore
// asks the store it received for a new host.
MemoryStore StartedStore() {
  MemoryStore store;
  const FormHost host = store.Host();
  StartConverterForm(&host);
  return store;
}

TEST(ConverterForm, StartUpFillsEveryField) {
  MemoryStore store = StartedStore();
  EXPECT_EQ("3.141", store.Text(IDC_REAL_TEXT));
  EXPECT_EQ("40490625", store.Text(IDC_SINGLE_HEX));
  EXPECT_EQ("400920C49BA5E354", store.Text(IDC_DOUBLE_HEX));
  // Start-up sets only 3.141 and 100 itself. The three hex texts come from running the two
  // conversions on them, and 100 is 0x64.
  EXPECT_EQ("100", store.Text(IDC_DEC_VALUE));
  EXPECT_EQ("00000064", store.Text(IDC_HEX_VALUE));
  // The two initial texts first, then IDC_TO_HEX's two writes, then IDC_DEC_TO_HEX's.
  EXPECT_EQ((std::vector<int>{IDC_REAL_TEXT, IDC_DEC_VALUE, IDC_SINGLE_HEX, IDC_DOUBLE_HEX, IDC_HEX_VALUE}),
            store.writes);
  // Zero stands for "not closed": OK and Cancel leave 1 and 2 here.
  EXPECT_EQ(0, store.closedWith);
  EXPECT_EQ(0, store.unknownFieldAccesses);
}

TEST(ConverterForm, StartUpSetsTheFourLimits) {
  MemoryStore store = StartedStore();
  EXPECT_EQ(0, store.Find(IDC_REAL_TEXT)->limit);  // the platform's default stays
  // As many characters as the engine writes into each field.
  EXPECT_EQ(8, store.Find(IDC_SINGLE_HEX)->limit);
  EXPECT_EQ(16, store.Find(IDC_DOUBLE_HEX)->limit);
  // Ten characters hold 4294967295, the largest 32-bit value, but also let larger numbers such as
  // 9999999999 be typed. The command table covers that case.
  EXPECT_EQ(10, store.Find(IDC_DEC_VALUE)->limit);
  EXPECT_EQ(8, store.Find(IDC_HEX_VALUE)->limit);
}

// One command on one changed field. The expected texts include the source field itself, so a row
// also shows that the command leaves its own input as typed, for example "FF" rather than
// "000000FF".
struct CommandCase {
  unsigned command;
  int source;
  const char* input;
  // Expected texts of every field afterwards, in the order of kFieldIds.
  const char* after[5];
};

// Each command starts from the start-up fields with its source replaced.
const CommandCase kCommandCases[] = {
    {IDC_TO_HEX, IDC_REAL_TEXT, "1.5", {"1.5", "3FC00000", "3FF8000000000000", "100", "00000064"}},
    {IDC_TO_HEX, IDC_REAL_TEXT, "", {"", "00000000", "0000000000000000", "100", "00000064"}},
    {IDC_TO_HEX, IDC_REAL_TEXT, "-2.5", {"-2.5", "C0200000", "C004000000000000", "100", "00000064"}},
    {IDC_TO_REAL, IDC_SINGLE_HEX, "BF000000", {"-0.500000", "BF000000", "400920C49BA5E354", "100", "00000064"}},
    {IDC_TO_REAL, IDC_SINGLE_HEX, "", {"0.000000", "", "400920C49BA5E354", "100", "00000064"}},
    {IDC_TO_REAL, IDC_SINGLE_HEX, "7F800000", {"1.#INF00", "7F800000", "400920C49BA5E354", "100", "00000064"}},
    {IDC_DEC_TO_HEX, IDC_DEC_VALUE, "4294967295", {"3.141", "40490625", "400920C49BA5E354", "4294967295", "FFFFFFFF"}},
    {IDC_DEC_TO_HEX, IDC_DEC_VALUE, "4294967296", {"3.141", "40490625", "400920C49BA5E354", "4294967296", "00000000"}},
    {IDC_DEC_TO_HEX, IDC_DEC_VALUE, "9999999999", {"3.141", "40490625", "400920C49BA5E354", "9999999999", "00000000"}},
    {IDC_DEC_TO_HEX, IDC_DEC_VALUE, "", {"3.141", "40490625", "400920C49BA5E354", "", "00000000"}},
    {IDC_DEC_TO_HEX, IDC_DEC_VALUE, "  007", {"3.141", "40490625", "400920C49BA5E354", "  007", "00000007"}},
    {IDC_DEC_TO_HEX, IDC_DEC_VALUE, "12ab", {"3.141", "40490625", "400920C49BA5E354", "12ab", "0000000C"}},
    {IDC_HEX_TO_DEC, IDC_HEX_VALUE, "FF", {"3.141", "40490625", "400920C49BA5E354", "255", "FF"}},
    {IDC_HEX_TO_DEC, IDC_HEX_VALUE, "", {"3.141", "40490625", "400920C49BA5E354", "0", ""}},
    {IDC_HEX_TO_DEC, IDC_HEX_VALUE, "FFFFFFFF", {"3.141", "40490625", "400920C49BA5E354", "4294967295", "FFFFFFFF"}},
    // The high half (a notification code) is not looked at.
    {0x03000000u | IDC_HEX_TO_DEC, IDC_HEX_VALUE, "00000064",
     {"3.141", "40490625", "400920C49BA5E354", "100", "00000064"}},
    // Unknown identifiers change nothing.
    {IDC_DOUBLE_HEX, IDC_REAL_TEXT, "7", {"7", "40490625", "400920C49BA5E354", "100", "00000064"}},
    {0, IDC_REAL_TEXT, "7", {"7", "40490625", "400920C49BA5E354", "100", "00000064"}},
    {65535, IDC_REAL_TEXT, "7", {"7", "40490625", "400920C49BA5E354", "100", "00000064"}},
};

TEST(ConverterForm, CommandTable) {
  for (const CommandCase& c : kCommandCases) {
    // A new store for each row keeps one command's results out of the next row's expectations.
    MemoryStore store = StartedStore();
    store.Text(c.source) = c.input;
    const FormHost host = store.Host();
    // False means the form stays open; only the closing identifiers return true.
    EXPECT_FALSE(DispatchFormCommand(&host, c.command)) << c.command;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(c.after[i], store.Text(kFieldIds[i])) << "command " << c.command << " input '" << c.input << "' field "
                                                << kFieldIds[i];
    EXPECT_EQ(0, store.closedWith);
    EXPECT_TRUE(store.messages.empty());
  }
}

// The second command reads what the first wrote: "007" becomes 00000007, which comes back as "7".
// The leading zeros are lost because the decimal field is rewritten from the value.
TEST(ConverterForm, DoubleRoundTripOfIntegers) {
  MemoryStore store = StartedStore();
  const FormHost host = store.Host();
  store.Text(IDC_DEC_VALUE) = "007";
  DispatchFormCommand(&host, IDC_DEC_TO_HEX);
  DispatchFormCommand(&host, IDC_HEX_TO_DEC);
  EXPECT_EQ("7", store.Text(IDC_DEC_VALUE));
  EXPECT_EQ("00000007", store.Text(IDC_HEX_VALUE));
}

TEST(ConverterForm, ReadBufferSizesAndTheDoubleFieldIsNeverRead) {
  MemoryStore store = StartedStore();
  const FormHost host = store.Host();
  // Start-up has already run two conversions, so the logs are emptied to leave only the reads of
  // the four commands below.
  store.reads.clear();
  store.readSizes.clear();
  for (unsigned id : {IDC_TO_HEX, IDC_TO_REAL, IDC_DEC_TO_HEX, IDC_HEX_TO_DEC}) DispatchFormCommand(&host, id);
  EXPECT_EQ((std::vector<int>{IDC_REAL_TEXT, IDC_SINGLE_HEX, IDC_DEC_VALUE, IDC_HEX_VALUE}), store.reads);
  // Sizes count the terminator, so 100 allows 99 characters. The decimal field is read as an
  // integer and not into a text buffer, hence its 0.
  EXPECT_EQ((std::vector<int>{100, 100, 0, 10}), store.readSizes);
}

TEST(ConverterForm, OnlyTheFirst99CharactersOfTheRealFieldCount) {
  MemoryStore store = StartedStore();
  const FormHost host = store.Host();
  // 98 zeros after "1." would be 100 characters with the final 1; the 99th
  // character is the last zero, so the 1 past it is not seen.
  store.Text(IDC_REAL_TEXT) = "0." + std::string(97, '0') + "1";
  // Pins the length, so that the 1 is exactly the first character that no longer fits beside the
  // terminator in the 100-byte read.
  ASSERT_EQ(100u, store.Text(IDC_REAL_TEXT).size());
  DispatchFormCommand(&host, IDC_TO_HEX);
  EXPECT_EQ("0000000000000000", store.Text(IDC_DOUBLE_HEX));
  store.Text(IDC_REAL_TEXT) = "0." + std::string(96, '0') + "1";  // 99 characters: the 1 counts
  DispatchFormCommand(&host, IDC_TO_HEX);
  // The 1 is now the 97th decimal, so the value is 1e-97. That is far below the single range but a
  // normal double: its exponent field 2BC is 700, and 700 - 1023 gives 2^-323.
  EXPECT_EQ("2BCB5733CB32B111", store.Text(IDC_DOUBLE_HEX));
}

TEST(ConverterForm, EditedDoubleFieldStaysUntilTheNextToHex) {
  MemoryStore store = StartedStore();
  const FormHost host = store.Host();
  store.Text(IDC_DOUBLE_HEX) = "123";
  store.Text(IDC_SINGLE_HEX) = "3F800000";
  DispatchFormCommand(&host, IDC_TO_REAL);
  EXPECT_EQ("1.000000", store.Text(IDC_REAL_TEXT));
  // IDC_TO_REAL writes the real field alone, so the double field may disagree with the other two
  // until IDC_TO_HEX rewrites both patterns.
  EXPECT_EQ("123", store.Text(IDC_DOUBLE_HEX));
  DispatchFormCommand(&host, IDC_TO_HEX);
  EXPECT_EQ("3FF0000000000000", store.Text(IDC_DOUBLE_HEX));
}

TEST(ConverterForm, IconAndContactLineShowTheSameAbout) {
  MemoryStore store = StartedStore();
  const FormHost host = store.Host();
  // A copy, not a reference: the log would otherwise be compared with itself.
  const std::vector<int> writesBefore = store.writes;
  EXPECT_FALSE(DispatchFormCommand(&host, IDC_APP_ICON));
  EXPECT_FALSE(DispatchFormCommand(&host, IDC_CONTACT));
  // Stops the test here if a message is missing, before the entries are indexed.
  ASSERT_EQ(2u, store.messages.size());
  EXPECT_EQ(std::string(kAboutText), store.messages[0]);
  EXPECT_EQ(store.messages[0], store.messages[1]);
  EXPECT_EQ(std::string(kAboutCaption), store.captions[0]);
  EXPECT_EQ(std::string(kAboutCaption), store.captions[1]);
  EXPECT_EQ(writesBefore, store.writes);
  EXPECT_EQ(0, store.closedWith);
}

// The store's integer reading (the model in dialog_integer.h) on the table
// that e2e_driver also puts to the platform.
TEST(ConverterForm, DecimalFieldReadsLikeTheDialog) {
  for (const DecimalFieldReading& reading : kDecimalFieldReadings) {
    MemoryStore store = StartedStore();
    const FormHost host = store.Host();
    store.Text(IDC_DEC_VALUE) = reading.text;
    DispatchFormCommand(&host, IDC_DEC_TO_HEX);
    char hex[kHex32Size];
    // The expected text is made from the table's value by the converter itself, so a mismatch
    // points to how the field was read. The hex digits themselves are pinned by the command table.
    ConvertDecToHex(reading.value, hex);
    EXPECT_EQ(hex, store.Text(IDC_HEX_VALUE)) << "text '" << reading.text << "'";
  }
}

TEST(ConverterForm, OkAndCancelCloseWithTheirIdentifier) {
  // The third identifier carries 1 in its high half, which is masked off: 0x00010002 must close
  // with 2, just as plain Cancel does.
  for (unsigned id : {1u, 2u, 0x00010002u}) {
    MemoryStore store = StartedStore();
    const FormHost host = store.Host();
    const std::vector<int> writesBefore = store.writes;
    EXPECT_TRUE(DispatchFormCommand(&host, id));
    EXPECT_EQ(static_cast<int>(id & 0xFFFF), store.closedWith);
    EXPECT_EQ(writesBefore, store.writes);
  }
}

// The window in memory answers as the form on the store does, from fields
// that start empty, and holds a typed text as the field would.
TEST(WindowView, AnswersAsTheFormDoes) {
  struct ViewCase {
    int field;
    // A std::string, because one case has a NUL inside the text and its length must survive up to
    // the call.
    std::string text;
    const char* after[5];  // real, single, double, dec, hex
  };
  const std::string longReal = "0." + std::string(97, '0') + "1";  // the 1 is the 100th byte
  const ViewCase kCases[] = {
      {IDC_REAL_TEXT, "1.5", {"1.5", "3FC00000", "3FF8000000000000", "", ""}},
      {IDC_REAL_TEXT, std::string("1.5\0" "9", 5), {"1.5", "3FC00000", "3FF8000000000000", "", ""}},  // a NUL ends it
      {IDC_REAL_TEXT, longReal, {nullptr, "00000000", "0000000000000000", "", ""}},
      {IDC_SINGLE_HEX, "3fc00000zz", {"1.500000", "3fc00000", "", "", ""}},  // 8 bytes held
      {IDC_DEC_VALUE, " 12ab", {"", "", "", " 12ab", "0000000C"}},
      {IDC_DEC_VALUE, "42949672951", {"", "", "", "4294967295", "FFFFFFFF"}},  // 10 bytes held
      {IDC_HEX_VALUE, "ff", {"", "", "", "255", "ff"}},
  };
  for (const ViewCase& c : kCases) {
    // Starts empty for each row, so fields that the matching command does not write must come out
    // as "".
    WindowView view;
    ASSERT_TRUE(ShowInWindow(c.field, c.text.data(), c.text.size(), &view)) << c.text;
    const char* got[5] = {view.real, view.singleHex, view.doubleHex, view.dec, view.hex};
    // A null expectation means the typed text itself, cut to what the read buffer holds beside its
    // terminator. Writing out the 99 characters in the table is thus not needed.
    const std::string real = c.after[0] != nullptr ? c.after[0] : c.text.substr(0, kRealReadSize - 1);
    EXPECT_EQ(real, got[0]) << c.text;
    for (int i = 1; i < 5; ++i) EXPECT_STREQ(c.after[i], got[i]) << c.text << " field " << kFieldIds[i];
  }
  WindowView view;
  EXPECT_FALSE(ShowInWindow(IDC_DOUBLE_HEX, "3FF8000000000000", 16, &view));  // no command reads it
  // The refused text is not kept either, so the view shows nothing for that field.
  EXPECT_STREQ("", view.doubleHex);
}

}  // namespace
