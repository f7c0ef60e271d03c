// The table of tally operations gives what the tally operation itself gives, from the
// table and outside it, and lines shown as the clean-up shows them.

#include "expanded/tally_memo.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arithmetic/digit_values.h"

#include "expanded_test_support.h"
#include "notation/display_cleanup.h"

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

// The table's answer, asked twice (the second time it finds what the first made), against
// the tally operation itself and its lines tidied by the clean-up.
void expectTheOperationItself(const std::string& first, const std::string& operation,
                              const std::string& second, bool kept, DisplayCleaner& cleaner) {
    SCOPED_TRACE(first + operation + second);
    Text direct;
    const TallyResult expected = tallyDigitOperation(T(first), T(operation), T(second), &direct);
    Text expectedShown;
    for (const std::string& line : test::workingLines(direct)) {
        expectedShown.append(cleaner.tidyLine(T(line)));
        expectedShown.push_back(u'#');
    }
    for (int call = 0; call < 2; ++call) {
        expanded::TallyWorking spare;
        const expanded::TallyWorking& got =
            expanded::tallyWorking(T(first), T(operation), T(second), spare);
        EXPECT_EQ(got.result.sign, expected.sign);
        EXPECT_EQ(U8(got.result.value), U8(expected.value));
        EXPECT_EQ(U8(got.canonical), U8(direct));
        EXPECT_EQ(U8(got.shown), U8(expectedShown));
        EXPECT_EQ(got.removed, direct.size() - expectedShown.size());
        EXPECT_EQ(&got != &spare, kept);
    }
}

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
    for (const TallyCase& c : cases)
        expectTheOperationItself(c.first, c.operation, c.second, c.kept, cleaner);
}

// Operands as the expanded working hands them over: a sign, then a digit character of any
// base, or an order or a sum of products in decimal.
std::string randomOperand(std::mt19937& random) {
    std::string operand(1, random() % 2 == 0 ? '+' : '-');
    if (random() % 3 != 0) {
        const auto value = static_cast<int>(random() % (largestDigitValue + 1));
        operand.push_back(static_cast<char>(digitCharacter(value)));
    } else {
        operand += std::to_string(random() % 120);
    }
    return operand;
}

TEST(TallyMemo, GivesTheOperationItselfOnRandomDigits) {
    const char* const operations[] = {"+", "-", "·", "tilleggjingvedgonging"};
    std::mt19937 random(20260103);
    DisplayCleaner cleaner;
    for (int k = 0; k < 3000; ++k) {
        const std::string first = randomOperand(random);
        const std::string second = randomOperand(random);
        const char* operation = operations[random() % 4];
        // Only a working too long to keep is worked out each time; these keys all fit.
        Text working;
        tallyDigitOperation(T(first), T(operation), T(second), &working);
        expectTheOperationItself(first, operation, second, working.size() <= 1024, cleaner);
    }
}

} // namespace
} // namespace tvime
