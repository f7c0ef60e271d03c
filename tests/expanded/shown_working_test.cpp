// Working written straight in shown notation: line for line what the display clean-up
// makes of the canonical working, with the characters left out counted as the clean-up
// counts them, under every switch, sign and base.

#include <gtest/gtest.h>

#include "expanded_test_support.h"
#include "notation/character_sets.h"
#include "notation/working_tidier.h"

namespace tvime {
namespace {

using test::operandPair;
using test::OperandSource;
using test::T;
using test::U8;

struct WrittenWorking {
    Text value;
    Text working;
    std::size_t removed = 0;
    std::vector<LineStretch> stretches;
};

// With `shown`, the calculation writes through the tidier; else it writes canonical lines,
// which the tidier then tidies. Either way the working ends wholly tidied.
WrittenWorking writeWorking(char16_t operation, const std::string& first, const std::string& second,
                            char16_t resultSign, WorkingSwitches switches, char16_t base,
                            bool shown) {
    const Text a = T(first);
    const Text b = T(second);
    WorkingTidier tidier;
    ExpandedCall call{a, b, resultSign, switches, base, shown ? &tidier : nullptr};
    WrittenWorking out;
    // A line before, tidied already, as the calculations before leave the list.
    out.working = u"+(+(1)++(2))=#";
    tidier.tidyLines(out.working, 0);
    out.value = calculateExpanded(operation, call, out.working);
    tidier.tidyLines(out.working, 0);
    out.removed = tidier.removed();
    out.stretches = tidier.takeStretches();
    return out;
}

// A "-" that is a sign (at a line's start, after "(" or an operation) before a whole
// numeral of zeros: what no shown line has.
bool showsSignedZero(TextView working) {
    for (std::size_t k = 0; k < working.size(); ++k) {
        if (working[k] != u'-' ||
            (k > 0 && TextView(u"#(+-·:/\\=").find(working[k - 1]) == TextView::npos))
            continue;
        std::size_t end = k + 1;
        if (end == working.size() || working[end] != u'0')
            continue;
        while (end < working.size() && (working[end] == u'0' || working[end] == u'.'))
            ++end;
        if (end == working.size() || sets::shownItems.find(working[end]) == TextView::npos)
            return true;
    }
    return false;
}

struct ShownCase {
    const char* name;
    char16_t operation;
    int maxInteger;
    int maxFraction;
    int count;
};

class ShownWorking : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownWorking, IsTheTidiedCanonicalWorking) {
    const ShownCase& c = GetParam();
    OperandSource source(4242u + c.operation);
    const WorkingSwitches switchSets[] = {{true, true}, {true, false}, {false, true}};
    for (int k = 0; k < c.count; ++k) {
        auto [a, b] = operandPair(source, c.operation, c.maxInteger, c.maxFraction);
        const char16_t sign = k % 2 == 0 ? u'+' : u'-';
        const WorkingSwitches switches = switchSets[k % 3];
        const char16_t base = k % 5 == 4 ? u'8' : u'A';
        const WrittenWorking canonical =
            writeWorking(c.operation, a.text, b.text, sign, switches, base, false);
        const WrittenWorking shown =
            writeWorking(c.operation, a.text, b.text, sign, switches, base, true);
        SCOPED_TRACE(a.text + " " + U8(TextView(&c.operation, 1)) + " " + b.text + " sign " +
                     static_cast<char>(sign) + " switches " + std::to_string(switches.expanded) +
                     std::to_string(switches.tally) + " base " + static_cast<char>(base));
        ASSERT_EQ(U8(shown.value), U8(canonical.value));
        const std::vector<std::string> shownLines = test::workingLines(shown.working);
        const std::vector<std::string> canonicalLines = test::workingLines(canonical.working);
        ASSERT_EQ(shownLines.size(), canonicalLines.size());
        for (std::size_t line = 0; line < shownLines.size(); ++line)
            ASSERT_EQ(shownLines[line], canonicalLines[line]) << "line " << line;
        ASSERT_EQ(shown.removed, canonical.removed);
        ASSERT_FALSE(showsSignedZero(shown.working));
        // The whole working is one tidied stretch: no line is left for the report to tidy.
        ASSERT_EQ(shown.stretches.size(), 1u);
        EXPECT_EQ(shown.stretches[0].begin, 0u);
        EXPECT_EQ(shown.stretches[0].end, shown.working.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, ShownWorking,
                         ::testing::Values(ShownCase{"addition", u'+', 5, 3, 240},
                                           ShownCase{"subtraction", u'-', 5, 3, 240},
                                           ShownCase{"multiplication", u'·', 3, 2, 150},
                                           ShownCase{"long_multiplication", u'·', 8, 4, 12},
                                           ShownCase{"long_addition", u'+', 30, 10, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tvime
