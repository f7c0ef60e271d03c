// The table of tally operations gives what the tally operation itself gives, from the
// table and outside it, and lines shown as the clean-up shows them.

#include "expanded/tally_memo.h"

#include <gtest/gtest.h>

#include "expanded_test_support.h"
#include "solver/display_cleanup.h"

namespace tvime {
namespace {

using test::T;
using test::U8;

struct TallyCase {
    const char* first;
    const char* operation;
    const char* second;
    bool kept = true; ///< given from the table
};

TEST(TallyMemo, GivesTheOperationItselfWithItsLinesShown) {
    const TallyCase cases[] = {
        {"+3", "·", "+4"},
        {"+1", "+", "+1"},
        {"+7", "-", "+9"},
        {"-2", "+", "+5"},
        {"+0", "·", "+6"},
        {"+12", "+", "-3"},
        {"+A", "+", "+1"},
        {"-0", "+", "+1"},
        {"+3", "tilleggjingvedgonging", "+4"},
        // Operands too long for the table, and a working too long to keep: worked out
        // each time.
        {"+00000000000000000000000000000000000000003", "+", "+1", false},
        {"+600", "+", "+1", false},
    };
    DisplayCleaner cleaner;
    for (const TallyCase& c : cases) {
        Text direct;
        const TallyResult expected =
            tallyDigitOperation(T(c.first), T(c.operation), T(c.second), &direct);
        Text expectedShown;
        for (const std::string& line : test::workingLines(direct)) {
            expectedShown.append(cleaner.tidyLine(T(line)));
            expectedShown.push_back(u'#');
        }
        // The second call finds what the first one made.
        for (int call = 0; call < 2; ++call) {
            expanded::TallyWorking spare;
            const expanded::TallyWorking& got =
                expanded::tallyWorking(T(c.first), T(c.operation), T(c.second), spare);
            SCOPED_TRACE(std::string(c.first) + c.operation + c.second);
            EXPECT_EQ(got.result.sign, expected.sign);
            EXPECT_EQ(U8(got.result.value), U8(expected.value));
            EXPECT_EQ(U8(got.canonical), U8(direct));
            EXPECT_EQ(U8(got.shown), U8(expectedShown));
            EXPECT_EQ(got.removed, direct.size() - expectedShown.size());
            EXPECT_EQ(&got != &spare, c.kept);
        }
    }
}

} // namespace
} // namespace tvime
