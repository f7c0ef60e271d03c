// Reading the entries of a keyed list: the one reader the reference forms, the positional
// list's text among them, share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference/keyed_list.h"
#include "support/case_name.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::PrintTo;
using test::T;
using test::U8;

// When `reads` is false, `row`, `column` and `value` are not compared, as the test returns before
// it reaches them.
struct EntryCase {
    const char* name;
    const char* entry;
    bool reads;
    std::int64_t row;
    std::int64_t column;
    const char* value;
};

class ReadEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ReadEntry, TakesKeyAndValueApartOrRefusesTheShape) {
    const EntryCase& c = GetParam();
    // The text is held in a local because `read->value` points into it; a temporary would be gone
    // before the value is compared.
    const Text entry = T(c.entry);
    const std::optional<KeyedEntry> read = readEntry(entry);
    ASSERT_EQ(read.has_value(), c.reads);
    if (!read)
        return;
    EXPECT_EQ(read->row, c.row);
    EXPECT_EQ(read->column, c.column);
    EXPECT_EQ(U8(read->value), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    KeyedEntry, ReadEntry,
    ::testing::Values(EntryCase{"power_entry", "3,1¤A/-1", true, 3, 1, "A/-1"},
                      EntryCase{"digit_entry", "12,2¤K", true, 12, 2, "K"},
                      EntryCase{"empty_value", "1,2¤", true, 1, 2, ""},
                      EntryCase{"comma_in_value_stays_in_value", "1,1¤a,b", true, 1, 1, "a,b"},
                      EntryCase{"key_end_in_value_stays_in_value", "2,1¤x¤y", true, 2, 1, "x¤y"},
                      EntryCase{"row_zero_reads_as_zero", "0,1¤5", true, 0, 1, "5"},
                      EntryCase{"no_comma", "11¤5", false, 0, 0, ""},
                      EntryCase{"no_key_end", "1,15", false, 0, 0, ""},
                      EntryCase{"comma_only_after_key_end", "1¤2,3", false, 0, 0, ""},
                      EntryCase{"empty_entry", "", false, 0, 0, ""}),
    test::caseName);

// Cut at "#", the list gives "", "2,1¤b", "junk", "1,1¤a", "" and "3,2¤c". Three of these read as
// entries, and the last one counts although no "#" closes it. The order is that of the text, so
// row 2 comes before row 1.
TEST(ForEachEntry, VisitsWellFormedEntriesInListOrderAndSkipsTheRest) {
    std::vector<std::string> seen;
    // The temporary list lives until the call ends, so the views handed to the callback are valid
    // there; what is kept is copied into strings.
    forEachEntry(T("#2,1¤b#junk#1,1¤a##3,2¤c"), [&seen](const KeyedEntry& e) {
        seen.push_back(std::to_string(e.row) + "," + std::to_string(e.column) + "=" + U8(e.value));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"2,1=b", "1,1=a", "3,2=c"}));
}

TEST(ForEachEntry, AnEmptyListVisitsNothing) {
    int visits = 0;
    forEachEntry(TextView(), [&visits](const KeyedEntry&) { ++visits; });
    // Unlike the empty text, "#" does enter the loop once, with an empty entry that `readEntry`
    // refuses.
    forEachEntry(T("#"), [&visits](const KeyedEntry&) { ++visits; });
    EXPECT_EQ(visits, 0);
}

} // namespace
} // namespace tvime
