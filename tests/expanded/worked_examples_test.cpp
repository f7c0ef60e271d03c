/*
 * Compares the value and the working lines of 57 + 68, 57 - 28 and 7 · 8 with expected ones. The
 * expanded lines are spelled out here, with term and group only shortening them, while tally lines
 * come from the reference text through tallyLines. Digits run past nine, so A is ten, B eleven and
 * F fifteen, and "/" stands before an exponent. The pair passed to runExpanded switches the
 * expanded lines first and the tally working second; leaving it out gives both.
 */
#include <gtest/gtest.h>

#include "arithmetic/tally.h"
#include "expanded_test_support.h"
#include "reference/calculation_texts.h"

namespace tvime {
namespace {

using reference::tallyDigitOperationText;

using test::runExpanded;
using test::T;
using test::U8;
using test::workingLines;

/// g "(" m ")" of an order text.
std::string group(const std::string& order) {
    // The sign moves in front of the bracket: "1" becomes "+(1)" and "-2" becomes "-(2)".
    return order[0] == '-' ? "-(" + order.substr(1) + ")" : "+(" + order + ")";
}

/// The term text of digit · A ^ order.
std::string term(const std::string& digit, const std::string& order) {
    // For digit 5 and order 1 this gives "+(+(5)·+(+(A)/+(1)))", that is 5 · 10 = 50.
    return "+(+(" + digit + ")·+(+(A)/" + group(order) + "))";
}

/// The tally working of one digit operation, as its own lines.
std::vector<std::string> tallyLines(const char* first, const char* operation, const char* second) {
    Text text = tallyDigitOperationText(T(first), T(operation), T(second));
    // Everything through the first space is dropped. Without a space, find gives npos, and adding
    // 1 wraps to 0, so the whole text is kept.
    return workingLines(TextView(text).substr(text.find(u' ') + 1));
}

void appendLines(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

// The tens merge first, 5 + 6 = B, then the units, 7 + 8 = F. B is split as A + 1, and A · A^1
// becomes 1 · A^2, leaving 1 · A^1. F is split as A + 5, whose carry meets that 1 and makes 2 ·
// A^1. The last line only sorts the terms by falling order, giving 100 + 20 + 5.
TEST(WorkedExamples, FiftySevenPlusSixtyEightCarriesTwice) {
    const std::vector<std::string> expected = {
        "+(" + term("5", "1") + "+" + term("7", "0") + "+" + term("6", "1") + "+" + term("8", "0") +
            ")=",
        "+(" + term("7", "0") + "+" + term("8", "0") + "++(+(+(5)++(6))·+(+(A)/+(1))))=",
        "+(" + term("7", "0") + "+" + term("8", "0") + "+" + term("B", "1") + ")=",
        "+(" + term("B", "1") + "++(+(+(7)++(8))·+(+(A)/+(0))))=",
        "+(" + term("B", "1") + "+" + term("F", "0") + ")=",
        "+(" + term("F", "0") + "++(+(+(A)++(+(B)-+(A)))·+(+(A)/+(1))))=",
        "+(" + term("F", "0") + "++(+(+(A)++(1))·+(+(A)/+(1))))=",
        "+(" + term("F", "0") + "++(+(A)·+(+(A)/+(1)))+" + term("1", "1") + ")=",
        "+(" + term("F", "0") + "++(+(+(A)/+(1))·+(+(A)/+(1)))+" + term("1", "1") + ")=",
        "+(" + term("F", "0") + "++(+(A)/+(+(1)++(1)))+" + term("1", "1") + ")=",
        "+(" + term("F", "0") + "++(+(1)·+(+(A)/+(2)))+" + term("1", "1") + ")=",
        "+(" + term("1", "2") + "+" + term("1", "1") + "++(+(+(A)++(+(F)-+(A)))·+(+(A)/+(0))))=",
        "+(" + term("1", "2") + "+" + term("1", "1") + "++(+(+(A)++(5))·+(+(A)/+(0))))=",
        "+(" + term("1", "2") + "+" + term("1", "1") + "++(+(A)·+(+(A)/+(0)))+" + term("5", "0") +
            ")=",
        "+(" + term("1", "2") + "+" + term("1", "1") + "++(+(+(A)/+(1))·+(+(A)/+(0)))+" +
            term("5", "0") + ")=",
        "+(" + term("1", "2") + "+" + term("1", "1") + "++(+(A)/+(+(1)++(0)))+" + term("5", "0") +
            ")=",
        "+(" + term("1", "2") + "+" + term("1", "1") + "++(+(1)·+(+(A)/+(1)))+" + term("5", "0") +
            ")=",
        "+(" + term("1", "2") + "+" + term("5", "0") + "++(+(+(1)++(1))·+(+(A)/+(1))))=",
        "+(" + term("1", "2") + "+" + term("5", "0") + "+" + term("2", "1") + ")=",
        "+(" + term("1", "2") + "+" + term("2", "1") + "+" + term("5", "0") + ")=",
    };
    auto outcome = runExpanded(u'+', "+57", "+68", u'+', {true, false});
    EXPECT_EQ(U8(outcome.value), "+125");
    EXPECT_EQ(workingLines(outcome.working), expected);
}

// With the tally switch on, each merge is followed by its tally working, and each carry by
// the tally working of the split and of the next order.
TEST(WorkedExamples, FiftySevenPlusSixtyEightWithTallyWorking) {
    auto quiet = workingLines(runExpanded(u'+', "+57", "+68", u'+', {true, false}).working);
    // Lines of the working without tally up to `upTo`, then the tally working of one digit
    // operation.
    const struct {
        // An end position counted from the start of the quiet working, not a block length. The
        // values must rise, because each block copies from the previous one's end. For example, 2
        // puts the tally of 5 + 6 right after the line that shows 5 and 6 in one bracket.
        std::size_t upTo;
        const char* first;
        const char* operation;
        const char* second;
    } blocks[] = {{2, "+5", "+", "+6"},  {4, "+7", "+", "+8"},  {6, "+B", "-", "+A"},
                  {10, "+1", "+", "+1"}, {12, "+F", "-", "+A"}, {16, "+1", "+", "+0"},
                  {18, "+1", "+", "+1"}};
    std::vector<std::string> expected;
    std::size_t from = 0;
    for (const auto& block : blocks) {
        expected.insert(expected.end(), quiet.begin() + from, quiet.begin() + block.upTo);
        appendLines(expected, tallyLines(block.first, block.operation, block.second));
        from = block.upTo;
    }
    // The lines after the last merge have no tally of their own. The 20 is the full line count of
    // the quiet working, as listed in the test above, and must change along with that list and the
    // upTo values.
    expected.insert(expected.end(), quiet.begin() + from, quiet.begin() + 20);
    auto outcome = runExpanded(u'+', "+57", "+68");
    EXPECT_EQ(U8(outcome.value), "+125");
    EXPECT_EQ(workingLines(outcome.working), expected);
}

// The tens give 5 - 2 = 3 and the units 7 - 8 = -1. That -1 is rewritten as -A + (-1 + A) = -A +
// 9, and -A · A^0 becomes -1 · A^1. Taking this from the tens leaves 3 - 1 = 2, so the result is
// 20 + 9.
TEST(WorkedExamples, FiftySevenLessTwentyEightBorrowsOnce) {
    // Same text as term("3", "1"), the tens that stay untouched while the units are being borrowed
    // for.
    const std::string three = "+(+(3)·+(+(A)/+(1)))";
    const std::vector<std::string> expected = {
        "+(" + term("5", "1") + "+" + term("7", "0") + "-+(" + term("2", "1") + "+" +
            term("8", "0") + "))=",
        "+(" + term("5", "1") + "+" + term("7", "0") + "-" + term("2", "1") + "-" + term("8", "0") +
            ")=",
        "+(+(+(7)·+(+(A)/+(0)))-+(+(8)·+(+(A)/+(0)))+(+(+(5)-+(2))·+(+(A)/+(1))))=",
        "+(+(+(7)·+(+(A)/+(0)))-+(+(8)·+(+(A)/+(0)))++(+(3)·+(+(A)/+(1))))=",
        "+(" + three + "+(+(+(7)-+(8))·+(+(A)/+(0))))=",
        "+(" + three + "-+(+(1)·+(+(A)/+(0))))=",
        "+(" + three + "++(+(-(A)++(-(1)++(A)))·+(+(A)/+(0))))=",
        "+(" + three + "++(+(-(A)++(9))·+(+(A)/+(0))))=",
        "+(" + three + "-+(+(A)·+(+(A)/+(0)))+" + term("9", "0") + ")=",
        "+(" + three + "-+(+(+(A)/+(1))·+(+(A)/+(0)))+" + term("9", "0") + ")=",
        "+(" + three + "-+(+(A)/+(+(1)++(0)))+" + term("9", "0") + ")=",
        "+(" + three + "-+(+(1)·+(+(A)/+(1)))+" + term("9", "0") + ")=",
        "+(+(+(9)·+(+(A)/+(0)))+(+(+(3)-+(1))·+(+(A)/+(1))))=",
        "+(+(+(9)·+(+(A)/+(0)))++(+(2)·+(+(A)/+(1))))=",
        "+(" + term("2", "1") + "+" + term("9", "0") + ")=",
    };
    auto outcome = runExpanded(u'-', "+57", "+28", u'+', {true, false});
    EXPECT_EQ(U8(outcome.value), "+29");
    EXPECT_EQ(workingLines(outcome.working), expected);
}

// The product stays whole as 56 until the orders are summed, 0 + 0 = 0. Only then is it split into
// 5 · A^1 + 6 · A^0, and each part is multiplied by the outer A^0. The order of the 5 is settled
// before that of the 6, giving 50 + 6.
TEST(WorkedExamples, SevenTimesEightIsTakenApart) {
    const std::vector<std::string> expected = {
        "+(+(+(7)·+(+(A)/+(0)))·+(+(8)·+(+(A)/+(0))))=",
        "+(+(+(7)·+(8)·+(+(A)/+(0))·+(+(A)/+(0))))=",
        "+(++(+(56)·+(+(A)/+(0))·+(+(A)/+(0))))=",
        "+(++(+(56)·+(+(A)/+(+(0)++(0)))))=",
        "+(++(+(56)·+(+(A)/+(0))))=",
        "+(+(+(+(+(5)·+(+(A)/+(1)))++(+(6)·+(+(A)/+(0))))·+(+(A)/+(0))))=",
        "+(+(+(5)·+(+(A)/+(1))·+(+(A)/+(0)))++(+(6)·+(+(A)/+(0))·+(+(A)/+(0))))=",
        "+(+(+(6)·+(+(A)/+(0))·+(+(A)/+(0)))++(+(5)·+(+(A)/+(+(1)++(0)))))=",
        "+(+(+(6)·+(+(A)/+(0))·+(+(A)/+(0)))+(+(5)·+(+(A)/+(1))))=",
        "+(+(+(5)·+(+(A)/+(1)))+(+(6)·+(+(A)/+(+(0)++(0)))))=",
        "+(+(+(5)·+(+(A)/+(1)))++(+(6)·+(+(A)/+(0))))=",
    };
    auto outcome = runExpanded(u'·', "+7", "+8", u'+', {true, false});
    EXPECT_EQ(U8(outcome.value), "+56");
    EXPECT_EQ(workingLines(outcome.working), expected);
}

// Without the expanded lines only the tally workings remain: product, order sum, and the
// order of each digit taken apart.
TEST(WorkedExamples, SevenTimesEightTallyWorkingAlone) {
    std::vector<std::string> expected;
    appendLines(expected, tallyLines("+7", "·", "+8"));
    appendLines(expected, tallyLines("+0", "+", "+0"));
    // These two also add orders, but under a different operation name from the "+" above: 1 with 0
    // for the digit 5, then 0 with 0 for the digit 6. The comparison is ordered, so they cannot be
    // swapped.
    appendLines(expected, tallyLines("+1", "tilleggjingvedgonging", "+0"));
    appendLines(expected, tallyLines("+0", "tilleggjingvedgonging", "+0"));
    auto outcome = runExpanded(u'·', "+7", "+8", u'+', {false, true});
    EXPECT_EQ(U8(outcome.value), "+56");
    EXPECT_EQ(workingLines(outcome.working), expected);
}

} // namespace
} // namespace tvime
