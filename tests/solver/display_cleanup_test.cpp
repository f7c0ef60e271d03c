/*
 * Checks the display clean-up, which removes redundant plus signs first and redundant parentheses
 * second. A table of fixed texts pins the text after each step, and the combined call must end in
 * the same result as the two steps in sequence. Random texts, many of them unbalanced, are then
 * run through both the clean-up and a slow reference that must agree with it character for
 * character.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "solver/display_cleanup.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::T;
using test::U8;

struct CleanupCase {
    const char* name;
    const char* text;
    const char* afterPlusSigns;
    const char* cleaned;
};

// Found by GoogleTest through the argument's namespace, so a failing case shows its name and text
// instead of raw bytes.
void PrintTo(const CleanupCase& c, std::ostream* os) {
    *os << c.name << ": " << c.text;
}

class Cleanups : public ::testing::TestWithParam<CleanupCase> {};

TEST_P(Cleanups, PlusSignsThenParentheses) {
    const CleanupCase& c = GetParam();
    const Text afterPlusSigns = removeRedundantPlusSigns(T(c.text));
    EXPECT_EQ(U8(afterPlusSigns), c.afterPlusSigns);
    EXPECT_EQ(U8(removeRedundantParentheses(afterPlusSigns)), c.cleaned);
    EXPECT_EQ(U8(cleanUpForDisplay(T(c.text))), c.cleaned);
}

INSTANTIATE_TEST_SUITE_P(
    DisplayCleanup, Cleanups,
    ::testing::Values(
        CleanupCase{"sum", "+(+(x)++(2))=+(5)", "((x)+(2))=(5)", "x+2=5"},
        CleanupCase{"three_leading_plus_signs", "+++(x)=+(+(5)-+++(2))", "(x)=((5)-(2))", "x=5-2"},
        CleanupCase{"group_times_term", "+(+(+(x)++(1))·+(2))=+(8)", "(((x)+(1))·(2))=(8)",
                    "(x+1)·2=8"},
        CleanupCase{"minus_keeps_left_group", "-(+(x)·-(2))=+(+(5)--(3))", "-((x)·-(2))=((5)--(3))",
                    "-(x·-2)=5--3"},
        CleanupCase{"minus_keeps_right_group", "+(x)=-(+(5)-+(2))", "(x)=-((5)-(2))", "x=-(5-2)"},
        CleanupCase{"minus_before_single_term", "-(x)=+(5)", "-(x)=(5)", "-x=5"},
        CleanupCase{"number_alone", "+(3.000)", "(3.000)", "3.000"},
        CleanupCase{"negative_number_alone", "-(3.000)", "-(3.000)", "-3.000"},
        CleanupCase{"right_side_zero_added_by_report", "+(+(5)-+(2))=+(0)", "((5)-(2))=(0)",
                    "5-2=0"},
        CleanupCase{"group_without_equals_loses_both_ends", "+(+(5)++(2))", "((5)+(2))", "5+2"},
        CleanupCase{"minus_keeps_group_without_equals", "-(+(5)-+(2))", "-((5)-(2))", "-(5-2)"},
        CleanupCase{"plus_behind_operation_and_opening", "2·(+3)", "2·(3)", "2·3"},
        CleanupCase{"character_between_sign_and_opening_goes", "ab(+-(x)", "ab((x)", "abx"},
        CleanupCase{"last_character_keeps_its_opening", "x=-(5", "x=-(5", "x=-(5"},
        CleanupCase{"closing_after_earlier_item_in_order", "5)x)", "5)x)", "5x"},
        CleanupCase{"closing_after_later_item_in_order", "x)5)", "x)5)", "x5)"},
        CleanupCase{"tally_marks_are_items", "+(III)", "(III)", "III"},
        CleanupCase{"empty", "", "", ""}, CleanupCase{"one_plus", "+", "", ""},
        CleanupCase{"four_plus_signs", "++++", "+", "+"}, CleanupCase{"lone_opening", "(", "(", ""},
        CleanupCase{"lone_closing", ")", ")", ")"},
        CleanupCase{"heading", "Rekning:", "Rekning:", "Rekning:"}),
    [](const ::testing::TestParamInfo<CleanupCase>& info) { return std::string(info.param.name); });

// The clean-up written out step by step on a plain string, as a slow
// reference: every rule tried as often as described, every deletion moving
// the rest of the text.
class StepByStepCleanup {
  public:
    explicit StepByStepCleanup(Text text) : t_(std::move(text)) {}

    Text run() {
        firstPass();
        secondPass();
        return t_;
    }

  private:
    static constexpr TextView operations = u"+-·:/\\=><";
    // The order matters as well as the membership: the second pass tries these characters from
    // left to right while it is deleting, so reordering them changes some results.
    static constexpr TextView items = u"0123456789ABCDEFGHK.mnopqxyzI";

    // Positions count from 1. Outside the text this gives a null character, which matches no rule,
    // so the rules can look past either end without their own bounds checks.
    char16_t at(long pos) const {
        return pos >= 1 && pos <= size() ? t_[static_cast<std::size_t>(pos - 1)] : u'\0';
    }
    long size() const { return static_cast<long>(t_.size()); }
    void erase(long pos) { t_.erase(static_cast<std::size_t>(pos - 1), 1); }
    // Gives 0 when the character is absent, so the position before it is -1 and the one after it
    // is 1, both acceptable to at().
    long find(char16_t c) const {
        const auto found = t_.find(c);
        return found == Text::npos ? 0 : static_cast<long>(found) + 1;
    }
    static bool isOperation(char16_t c) { return c != 0 && operations.find(c) != TextView::npos; }

    void firstPass() {
        // Goes from right to left so that a deletion does not shift the positions still to be
        // tested: "++++" loses three signs and keeps one.
        for (long pos : {3L, 2L, 1L})
            if (at(pos) == u'+')
                erase(pos);
        long i = 0;
        do {
            ++i;
            // A deletion moves i back with its opening parenthesis, so further rounds can delete
            // more in front of the same one.
            for (std::size_t round = 0; round < items.size(); ++round) {
                ruleA(i);
                ruleA(i);
                if (i >= 3 && at(i) == u'(' && at(i - 1) == u'+' && at(i - 2) == u'(') {
                    erase(i - 1);
                    --i;
                }
            }
            // The character between the operation and the plus sign can be anything: in "2·(+3)"
            // the plus goes because "·" stands two places before it. Stepping i back lets the next
            // turn reach the character that moved into the gap.
            if (i >= 3 && at(i) == u'+' && isOperation(at(i - 2))) {
                erase(i);
                --i;
            }
            if (i >= 2 && at(i) == u'+' && isOperation(at(i - 1))) {
                erase(i);
                --i;
            }
        } while (i < size());
    }

    // Deletes whatever stands between "(+" and "(". In "ab(+-(x)" the minus goes, and the rule for
    // "(+(" then takes the plus, leaving "ab((x)".
    void ruleA(long& i) {
        if (i >= 3 && at(i) == u'(' && at(i - 2) == u'+' && at(i - 3) == u'(') {
            erase(i - 1);
            --i;
        }
    }

    void secondPass() {
        if (!t_.empty()) {
            // Must come before the first opening parenthesis is deleted, since it asks whether a
            // minus sign stands before that one; if so, the group keeps both its ends.
            if (find(u'=') > 0 && at(find(u'=') - 1) == u')' && at(find(u'(') - 1) != u'-')
                erase(find(u'=') - 1);
            if (find(u'(') > 0 && at(find(u'(') - 1) != u'-')
                erase(find(u'('));
            // Without an equals sign the position tested is 1, the start of the text. "((5)+(2))"
            // has just lost its first parenthesis, still starts with one, and so loses its last
            // too.
            if (at(size()) == u')' && at(find(u'=') + 1) == u'(')
                erase(size());
            if (find(u'=') > 0 && at(find(u'=') + 1) == u'(')
                erase(find(u'=') + 1);
        }
        // Stops before the last character, so "x=-(5" keeps its parenthesis.
        for (long i = 1; i < size(); ++i)
            for (const char16_t c : items)
                if (at(i) == c && at(i - 1) == u'(')
                    erase(i - 1);
        // After a deletion i moves on, but only the remaining items are tried there. "5)x)"
        // becomes "5x" because x comes after 5 in the items, while "x)5)" becomes "x5)" because 5
        // has already been passed.
        for (long i = 1; i < size(); ++i)
            for (const char16_t c : items)
                if (at(i) == c && at(i + 1) == u')') {
                    erase(i + 1);
                    ++i;
                }
    }

    Text t_;
};

TEST(DisplayCleanup, AgreesWithTheStepByStepReferenceOnRandomTexts) {
    // Repeated characters are drawn more often, which makes signs and parentheses meet frequently;
    // "a" is neither an operation nor an item.
    const Text alphabet = T("+++---(((())))==x5I.·a");
    // The fixed seed repeats the same texts on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(3u);
    for (int k = 0; k < 30000; ++k) {
        Text text;
        const int length = std::uniform_int_distribution<int>(0, 24)(random);
        for (int i = 0; i < length; ++i)
            text.push_back(alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() -
                                                                                      1)(random)]);
        ASSERT_EQ(U8(cleanUpForDisplay(text)), U8(StepByStepCleanup(text).run())) << U8(text);
    }
}

} // namespace
} // namespace tvime
