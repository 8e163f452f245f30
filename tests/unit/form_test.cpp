// The converter form on an in-memory store of five texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "converter_form.h"
#include "memory_store.h"

namespace {

MemoryStore StartedStore() {
  MemoryStore store;
  const FormHost host = store.Host();
  StartConverterForm(&host);
  return store;
}

TEST(ConverterForm, StartUpFillsEveryField) {
  MemoryStore store = StartedStore();
  EXPECT_EQ("3.141", store.Text(1000));
  EXPECT_EQ("40490625", store.Text(1001));
  EXPECT_EQ("400920C49BA5E354", store.Text(1002));
  EXPECT_EQ("100", store.Text(1006));
  EXPECT_EQ("00000064", store.Text(1007));
  // The two initial texts first, then 1003's two writes, then 1008's.
  EXPECT_EQ((std::vector<int>{1000, 1006, 1001, 1002, 1007}), store.writes);
  EXPECT_EQ(0, store.closedWith);
  EXPECT_EQ(0, store.unknownFieldAccesses);
}

TEST(ConverterForm, StartUpSetsTheFourLimits) {
  MemoryStore store = StartedStore();
  EXPECT_EQ(0, store.Find(1000)->limit);  // the platform's default stays
  EXPECT_EQ(8, store.Find(1001)->limit);
  EXPECT_EQ(16, store.Find(1002)->limit);
  EXPECT_EQ(10, store.Find(1006)->limit);
  EXPECT_EQ(8, store.Find(1007)->limit);
}

struct CommandCase {
  unsigned command;
  int source;
  const char* input;
  // Expected texts of every field afterwards, in the order 1000 1001 1002 1006 1007.
  const char* after[5];
};

// Each command starts from the start-up fields with its source replaced.
const CommandCase kCommandCases[] = {
    {1003, 1000, "1.5", {"1.5", "3FC00000", "3FF8000000000000", "100", "00000064"}},
    {1003, 1000, "", {"", "00000000", "0000000000000000", "100", "00000064"}},
    {1003, 1000, "-2.5", {"-2.5", "C0200000", "C004000000000000", "100", "00000064"}},
    {1004, 1001, "BF000000", {"-0.500000", "BF000000", "400920C49BA5E354", "100", "00000064"}},
    {1004, 1001, "", {"0.000000", "", "400920C49BA5E354", "100", "00000064"}},
    {1004, 1001, "7F800000", {"1.#INF00", "7F800000", "400920C49BA5E354", "100", "00000064"}},
    {1008, 1006, "4294967295", {"3.141", "40490625", "400920C49BA5E354", "4294967295", "FFFFFFFF"}},
    {1008, 1006, "4294967296", {"3.141", "40490625", "400920C49BA5E354", "4294967296", "00000000"}},
    {1008, 1006, "9999999999", {"3.141", "40490625", "400920C49BA5E354", "9999999999", "00000000"}},
    {1008, 1006, "", {"3.141", "40490625", "400920C49BA5E354", "", "00000000"}},
    {1008, 1006, "  007", {"3.141", "40490625", "400920C49BA5E354", "  007", "00000007"}},
    {1008, 1006, "12ab", {"3.141", "40490625", "400920C49BA5E354", "12ab", "0000000C"}},
    {1009, 1007, "FF", {"3.141", "40490625", "400920C49BA5E354", "255", "FF"}},
    {1009, 1007, "", {"3.141", "40490625", "400920C49BA5E354", "0", ""}},
    {1009, 1007, "FFFFFFFF", {"3.141", "40490625", "400920C49BA5E354", "4294967295", "FFFFFFFF"}},
    // The high half (a notification code) is not looked at.
    {0x03001009u, 1007, "00000064", {"3.141", "40490625", "400920C49BA5E354", "100", "00000064"}},
    // Unknown identifiers change nothing.
    {1002, 1000, "7", {"7", "40490625", "400920C49BA5E354", "100", "00000064"}},
    {0, 1000, "7", {"7", "40490625", "400920C49BA5E354", "100", "00000064"}},
    {65535, 1000, "7", {"7", "40490625", "400920C49BA5E354", "100", "00000064"}},
};

TEST(ConverterForm, CommandTable) {
  const int ids[5] = {1000, 1001, 1002, 1006, 1007};
  for (const CommandCase& c : kCommandCases) {
    MemoryStore store = StartedStore();
    store.Text(c.source) = c.input;
    const FormHost host = store.Host();
    EXPECT_FALSE(DispatchFormCommand(&host, c.command)) << c.command;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(c.after[i], store.Text(ids[i])) << "command " << c.command << " input '" << c.input << "' field "
                                                << ids[i];
    EXPECT_EQ(0, store.closedWith);
    EXPECT_TRUE(store.messages.empty());
  }
}

TEST(ConverterForm, DoubleRoundTripOfIntegers) {
  MemoryStore store = StartedStore();
  const FormHost host = store.Host();
  store.Text(1006) = "007";
  DispatchFormCommand(&host, 1008);
  DispatchFormCommand(&host, 1009);
  EXPECT_EQ("7", store.Text(1006));
  EXPECT_EQ("00000007", store.Text(1007));
}

TEST(ConverterForm, ReadBufferSizesAndTheDoubleFieldIsNeverRead) {
  MemoryStore store = StartedStore();
  const FormHost host = store.Host();
  store.reads.clear();
  store.readSizes.clear();
  for (unsigned id : {1003u, 1004u, 1008u, 1009u}) DispatchFormCommand(&host, id);
  EXPECT_EQ((std::vector<int>{1000, 1001, 1006, 1007}), store.reads);
  EXPECT_EQ((std::vector<int>{100, 100, 0, 10}), store.readSizes);
}

TEST(ConverterForm, OnlyTheFirst99CharactersOfTheRealFieldCount) {
  MemoryStore store = StartedStore();
  const FormHost host = store.Host();
  // 98 zeros after "1." would be 100 characters with the final 1; the 99th
  // character is the last zero, so the 1 past it is not seen.
  store.Text(1000) = "0." + std::string(97, '0') + "1";
  ASSERT_EQ(100u, store.Text(1000).size());
  DispatchFormCommand(&host, 1003);
  EXPECT_EQ("0000000000000000", store.Text(1002));
  store.Text(1000) = "0." + std::string(96, '0') + "1";  // 99 characters: the 1 counts
  DispatchFormCommand(&host, 1003);
  EXPECT_EQ("2BCB5733CB32B111", store.Text(1002));
}

TEST(ConverterForm, EditedDoubleFieldStaysUntilTheNextToHex) {
  MemoryStore store = StartedStore();
  const FormHost host = store.Host();
  store.Text(1002) = "123";
  store.Text(1001) = "3F800000";
  DispatchFormCommand(&host, 1004);
  EXPECT_EQ("1.000000", store.Text(1000));
  EXPECT_EQ("123", store.Text(1002));
  DispatchFormCommand(&host, 1003);
  EXPECT_EQ("3FF0000000000000", store.Text(1002));
}

TEST(ConverterForm, IconAndContactLineShowTheSameAbout) {
  MemoryStore store = StartedStore();
  const FormHost host = store.Host();
  const std::vector<int> writesBefore = store.writes;
  EXPECT_FALSE(DispatchFormCommand(&host, 1005));
  EXPECT_FALSE(DispatchFormCommand(&host, 1010));
  ASSERT_EQ(2u, store.messages.size());
  EXPECT_EQ(std::string(kAboutText), store.messages[0]);
  EXPECT_EQ(store.messages[0], store.messages[1]);
  EXPECT_EQ(std::string(kAboutCaption), store.captions[0]);
  EXPECT_EQ(std::string(kAboutCaption), store.captions[1]);
  EXPECT_EQ(writesBefore, store.writes);
  EXPECT_EQ(0, store.closedWith);
}

TEST(ConverterForm, OkAndCancelCloseWithTheirIdentifier) {
  for (unsigned id : {1u, 2u, 0x00010002u}) {
    MemoryStore store = StartedStore();
    const FormHost host = store.Host();
    const std::vector<int> writesBefore = store.writes;
    EXPECT_TRUE(DispatchFormCommand(&host, id));
    EXPECT_EQ(static_cast<int>(id & 0xFFFF), store.closedWith);
    EXPECT_EQ(writesBefore, store.writes);
  }
}

}  // namespace
