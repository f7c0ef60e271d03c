#include <gtest/gtest.h>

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

} // namespace
} // namespace tvime
