#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "canonical_writer.h"
#include "notation/display_cleanup.h"
#include "reference/previous_display_cleanup.h"
#include "solver/solve.h"
#include "solver/solve_options.h"
#include "support/table_test.h"

namespace tvime {
namespace {

using namespace std::string_view_literals;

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
        CleanupCase{"group_without_equals_loses_both_ends", "+(+(5)++(2))", "((5)+(2))", "5+2"},
        CleanupCase{"minus_keeps_group_without_equals", "-(+(5)-+(2))", "-((5)-(2))", "-(5-2)"},
        CleanupCase{"plus_behind_operation_and_opening", "2·(+3)", "2·(3)", "2·3"},
        CleanupCase{"character_between_sign_and_opening_goes", "ab(++(x)", "ab((x)", "abx"},
        // A minus there is the group's sign: the plus sign before it goes instead.
        CleanupCase{"minus_between_sign_and_opening_stays", "ab(+-(x)", "ab(-(x)", "ab-x"},
        CleanupCase{"negative_factor_inside_a_group", "+(+(+-(3.000)·+(2))++(1))=+(0)",
                    "((-(3.000)·(2))+(1))=(0)", "(-3.000·2)+1=0"},
        CleanupCase{"last_character_keeps_its_opening", "x=-(5", "x=-(5", "x=-(5"},
        CleanupCase{"closing_after_earlier_item_in_order", "5)x)", "5)x)", "5x"},
        CleanupCase{"closing_after_later_item_in_order", "x)5)", "x)5)", "x5)"},
        CleanupCase{"tally_marks_are_items", "+(III)", "(III)", "III"},
        // A "(" that stays before another "(" starts the item order afresh
        // for the item after the second, which loses its "(".
        CleanupCase{"opening_before_opening_after_dropped_closing", "a(x)((x)-)", "a(x)((x)-)",
                    "ax(x-)"},
        // An item that takes the place of a "(" is tried after the item
        // whose ")" went just before, in the item order.
        CleanupCase{"later_item_after_dropped_closing_and_opening", "a(5)(x))", "a(5)(x))", "a5x)"},
        CleanupCase{"earlier_item_after_dropped_closing_and_opening", "a(x)(5))", "a(x)(5))",
                    "ax5))"},
        CleanupCase{"empty", "", "", ""}, CleanupCase{"one_plus", "+", "", ""},
        CleanupCase{"four_plus_signs", "++++", "+", "+"}, CleanupCase{"lone_opening", "(", "(", ""},
        CleanupCase{"lone_closing", ")", ")", ")"},
        CleanupCase{"heading", "Rekning:", "Rekning:", "Rekning:"}),
    test::caseName);

// The clean-up written out step by step on a plain string, as a slow
// reference: every rule tried as often as described, every deletion moving
// the rest of the text.
class StepByStepCleanup {
  public:
    static Text plusSigns(Text text) {
        StepByStepCleanup c(std::move(text));
        c.firstPass();
        return c.t_;
    }

    static Text parentheses(Text text) {
        StepByStepCleanup c(std::move(text));
        c.secondPass();
        return c.t_;
    }

    static Text cleanUp(Text text) { return parentheses(plusSigns(std::move(text))); }

  private:
    explicit StepByStepCleanup(Text text) : t_(std::move(text)) {}

    static constexpr TextView operations = u"+-·:/\\=><";
    static constexpr TextView items = u"0123456789ABCDEFGHK.mnopqxyzI";

    char16_t at(long pos) const {
        return pos >= 1 && pos <= size() ? t_[static_cast<std::size_t>(pos - 1)] : u'\0';
    }
    long size() const { return static_cast<long>(t_.size()); }
    void erase(long pos) { t_.erase(static_cast<std::size_t>(pos - 1), 1); }
    long find(char16_t c) const {
        const auto found = t_.find(c);
        return found == Text::npos ? 0 : static_cast<long>(found) + 1;
    }
    static bool isOperation(char16_t c) { return c != 0 && operations.find(c) != TextView::npos; }

    void firstPass() {
        for (long pos : {3L, 2L, 1L})
            if (at(pos) == u'+')
                erase(pos);
        long i = 0;
        do {
            ++i;
            for (std::size_t round = 0; round < items.size(); ++round) {
                ruleA(i);
                ruleA(i);
                if (i >= 3 && at(i) == u'(' && at(i - 1) == u'+' && at(i - 2) == u'(') {
                    erase(i - 1);
                    --i;
                }
            }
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

    // "(+X(" loses the X, but "(+-(" its plus sign: the minus is the group's sign.
    void ruleA(long& i) {
        if (i >= 3 && at(i) == u'(' && at(i - 2) == u'+' && at(i - 3) == u'(') {
            erase(at(i - 1) == u'-' ? i - 2 : i - 1);
            --i;
        }
    }

    void secondPass() {
        if (!t_.empty()) {
            if (find(u'=') > 0 && at(find(u'=') - 1) == u')' && at(find(u'(') - 1) != u'-')
                erase(find(u'=') - 1);
            if (find(u'(') > 0 && at(find(u'(') - 1) != u'-')
                erase(find(u'('));
            if (at(size()) == u')' && at(find(u'=') + 1) == u'(')
                erase(size());
            if (find(u'=') > 0 && at(find(u'=') + 1) == u'(')
                erase(find(u'=') + 1);
        }
        for (long i = 1; i < size(); ++i)
            for (const char16_t c : items)
                if (at(i) == c && at(i - 1) == u'(')
                    erase(i - 1);
        for (long i = 1; i < size(); ++i)
            for (const char16_t c : items)
                if (at(i) == c && at(i + 1) == u')') {
                    erase(i + 1);
                    ++i;
                }
    }

    Text t_;
};

// Checks the clean-up and the tidying of a report line against the earlier
// passes, which the fused ones replace; characters are compared as code
// units, so no character is lost in a conversion.
void expectAsPrevious(DisplayCleaner& cleaner, previous_cleanup::Cleaner& previous,
                      const Text& text) {
    ASSERT_EQ(Text(cleaner.cleanUp(text)), Text(previous.cleanUp(text))) << "text: " << U8(text);
    ASSERT_EQ(Text(cleaner.removePlusSigns(text)), Text(previous.removePlusSigns(text)))
        << "text: " << U8(text);
    ASSERT_EQ(Text(cleaner.removeParentheses(text)), Text(previous.removeParentheses(text)))
        << "text: " << U8(text);
    ASSERT_EQ(Text(cleaner.tidyLine(text)), Text(previous.tidyLine(text))) << "text: " << U8(text);
}

// Checks the clean-up, each pass on its own and a cleaner that has tidied
// other lines before against the reference; `cleaner` is shared across calls
// on purpose, so what it keeps from one line cannot leak into the next.
void expectAsReference(DisplayCleaner& cleaner, const Text& text) {
    const Text expected = StepByStepCleanup::cleanUp(text);
    ASSERT_EQ(U8(cleaner.cleanUp(text)), U8(expected)) << "text: " << U8(text);
    ASSERT_EQ(U8(cleanUpForDisplay(text)), U8(expected)) << "text: " << U8(text);
    ASSERT_EQ(U8(removeRedundantPlusSigns(text)), U8(StepByStepCleanup::plusSigns(text)))
        << "text: " << U8(text);
    ASSERT_EQ(U8(cleaner.removeParentheses(text)), U8(StepByStepCleanup::parentheses(text)))
        << "text: " << U8(text);
    static previous_cleanup::Cleaner previous;
    expectAsPrevious(cleaner, previous, text);
}

// A zero of a report line loses the minus signs before it, wherever it stands, and only a
// zero: a minus that is an operation, or before a group or a number that is not zero, stays.
TEST(DisplayCleanup, AZeroShowsNoMinusSign) {
    const std::pair<const char*, const char*> lines[] = {
        {"+-(0.000)=", "0.000="}, // whole sides
        {"-(0)=", "0="},
        {"+(x)=-(0)", "x=0"},
        {"-(0.00)", "0.00"},
        {"+(x)=-(0.000)=", "x=0.000="},
        {"+(+(0)·-(0))=", "0·0="}, // after an operation
        {"+(+(0)·+(+(A)/-(0)))=", "0·(A/0)="},
        {"+(+(1)+-(0))=", "1+0="},
        {"+(+(5)·-(0.000))=", "5·0.000="},
        {"+(+(-(0)-+(1))·+(+(A)/-(3)))=", "(0-1)·(A/-3)="}, // after "(" and at the start
        {"-(0)-+(1)=", "0-1="},
        {"+(+(5)--(0))=", "5-0="}, // of two minus signs the operation stays
        {"--(0)=", "0="},
        {"+(+(5)-+(0))=", "5-0="}, // operations and numbers that are not zero stay
        {"+(x)=-(+(0)++(1))", "x=-(0+1)"},
        {"-(0.5)=", "-0.5="},
        {"-(10)=", "-10="},
        {"+(+(A)/-(0.01))=", "A/-0.01="},
        {"-(0A)=", "-0A="},
        {"+(-(0)·+(2))=", "0·2="},
    };
    DisplayCleaner cleaner;
    for (const auto& [line, shown] : lines)
        EXPECT_EQ(U8(cleaner.tidyLine(T(line))), shown) << line;
}

struct RandomTexts {
    const char* name;
    // Characters drawn from, each as often as it stands here.
    TextView alphabet;
    int longest;
    int count;
};

class RandomCleanups : public ::testing::TestWithParam<RandomTexts> {};

TEST_P(RandomCleanups, AgreeWithTheStepByStepReference) {
    const RandomTexts& r = GetParam();
    const TextView alphabet = r.alphabet;
    ASSERT_FALSE(alphabet.empty());
    std::mt19937 random(std::hash<std::string>()(r.name) & 0xFFFFu);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    DisplayCleaner cleaner;
    for (int k = 0; k < r.count; ++k) {
        const int length = std::uniform_int_distribution<int>(0, r.longest)(random);
        Text text;
        for (int i = 0; i < length; ++i)
            text.push_back(alphabet[pick(random)]);
        expectAsReference(cleaner, text);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    DisplayCleanup, RandomCleanups,
    ::testing::Values(
        RandomTexts{"report_alphabet", u"+-()·:/\\=x0123456789.AI"sv, 30, 20000},
        RandomTexts{"report_alphabet_long_lines", u"+-()·:/\\=x0123456789.AI"sv, 400, 300},
        RandomTexts{"mostly_signs_and_parentheses", u"+++---(((())))==x5I.·a"sv, 24, 20000},
        // Long runs of "(" and "+" set off the rules before an opening again
        // and again, up to their fixed number of rounds.
        RandomTexts{"openings_and_plus_signs", u"((((++++x="sv, 60, 10000},
        // Closings after items in every order of the item characters.
        RandomTexts{"items_before_closings", u"0123456789ABCDEFGHK.mnopqxyzI))))))"sv, 30, 10000},
        // Characters outside both sets, the text's own stand-in for "no
        // character" among them, and letters that are not items.
        RandomTexts{"other_characters", u"+-(=)\u0000<>a#\u2212\u0128x(+"sv, 30, 10000}),
    test::caseName);

TEST(DisplayCleanup, AgreesWithTheReferenceOnCanonicalEquations) {
    test::CanonicalWriter writer(11u);
    DisplayCleaner cleaner;
    for (int k = 0; k < 5000; ++k) {
        const Text text = writer.equation();
        expectAsReference(cleaner, text);
        // The report gives an open right side "+(0)" to tidy.
        if (text.back() == u'=')
            expectAsReference(cleaner, text + u"+(0)");
        if (HasFatalFailure())
            return;
    }
}

TEST(DisplayCleanup, AgreesWithTheReferenceOnEveryLineOfRealReports) {
    const char* equations[] = {"x+2=5",          "(x+1)·2=8", "-(x·-2)=5--3",  "x=12.5·3.75",
                               "x=1:3",          "x=2/10",    "x=(3+4)·(5-2)", "3-x=10.25",
                               "x=123.45-678.9", "x=0.5·0.5", "x:4=2.5",       "x=-(5-2)",
                               "x=1234·5678",    "x=0-0",     "x=7:0",         "x=99+1"};
    OptionTable options;
    options.checkBox1 = u"1";
    options.checkBox5 = u"1";
    options.checkBox10 = u"1";
    DisplayCleaner cleaner;
    std::size_t lines = 0;
    for (const char* equation : equations) {
        const SolveOutcome outcome = solve(T(equation), options);
        ASSERT_FALSE(outcome.refused()) << equation;
        for (std::size_t i = 0; i < outcome.report.size(); ++i) {
            const Text line(outcome.report[i]);
            expectAsReference(cleaner, line);
            expectAsReference(cleaner, line + u"+(0)");
            if (HasFatalFailure())
                return;
        }
        lines += outcome.report.size();
    }
    EXPECT_GT(lines, 1000u);
}

// "(+" over and over, then "(": every round of the rules before an opening
// deletes, so their fixed number of rounds decides what is left.
TEST(DisplayCleanup, LongRunsBeforeAnOpeningAgreeWithTheReference) {
    DisplayCleaner cleaner;
    for (const TextView unit :
         {TextView(u"(+"), TextView(u"(+x"), TextView(u"(+(+x"), TextView(u"+("), TextView(u"(++")})
        for (int repeats = 0; repeats <= 80; ++repeats) {
            Text text = u"x=";
            for (int k = 0; k < repeats; ++k)
                text.append(unit);
            expectAsReference(cleaner, text + u"(");
            expectAsReference(cleaner, text + u"(5))=+(0)");
            if (HasFatalFailure())
                return;
        }
}

// Lines built from the characters of real report lines, weighted like them:
// many "+(", "(" and ")" between short runs of digits, letters and operations.
TEST(DisplayCleanup, AgreesWithBothReferencesOnLinesWeightedLikeReports) {
    const std::vector<TextView> pieces = {
        u"+(", u"+(", u"+(", u"+(", u"+(", u"+(", u"(", u"(",  u"(",  u")",   u")",  u")",
        u")",  u")",  u"+",  u"-",  u"·",  u":",  u"/", u"\\", u"=",  u"0",   u"1",  u"2",
        u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9", u".",  u"A",  u"B",   u"C",  u"m",
        u"n",  u"o",  u"p",  u"q",  u"x",  u"y",  u"z", u"I",  u"-(", u"=+(", u"=-("};
    std::mt19937 random(2026u);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    DisplayCleaner cleaner;
    for (int k = 0; k < 100000; ++k) {
        const int count = std::uniform_int_distribution<int>(0, 24)(random);
        Text text;
        for (int i = 0; i < count; ++i)
            text.append(pieces[pick(random)]);
        expectAsReference(cleaner, text);
        if (HasFatalFailure())
            return;
    }
}

struct TidyCase {
    const char* name;
    const char* line;
    const char* tidied;
};

void PrintTo(const TidyCase& c, std::ostream* os) {
    *os << c.name << ": " << c.line;
}

class TidiedLines : public ::testing::TestWithParam<TidyCase> {};

// The report's own entry, on the edges of the fused passes: no "=", no "(",
// nothing at all, one character, runs of "+(" and of ")", characters above
// code 255 and lines ending in "=".
TEST_P(TidiedLines, AsTheReportShowsThem) {
    const TidyCase& c = GetParam();
    DisplayCleaner cleaner;
    const Text line = T(c.line);
    EXPECT_EQ(U8(cleaner.tidyLine(line)), c.tidied);
    previous_cleanup::Cleaner previous;
    EXPECT_EQ(Text(cleaner.tidyLine(line)), Text(previous.tidyLine(line)));
    // A cleaner that has tidied a longer line first keeps nothing of it.
    const Text longer = u"+(+(+(123456789)·+(987654321))++(+(A)/+(2)))=" + line;
    static_cast<void>(cleaner.tidyLine(longer));
    EXPECT_EQ(U8(cleaner.tidyLine(line)), c.tidied);
}

INSTANTIATE_TEST_SUITE_P(
    DisplayCleanup, TidiedLines,
    ::testing::Values(
        TidyCase{"empty", "", ""}, TidyCase{"one_sign", "+", "+"},
        TidyCase{"one_opening", "(", "("}, TidyCase{"not_canonical", "Rekning:", "Rekning:"},
        TidyCase{"sign_and_equals", "+=", "="}, TidyCase{"minus_and_equals", "-=", "-="},
        TidyCase{"no_equals", "+(+(5)·+(2))", "5·2"},
        TidyCase{"no_equals_minus_group", "-(+(5)·+(2))", "-(5·2)"},
        TidyCase{"no_opening", "+5·2=10", "5·2=10"},
        TidyCase{"open_left_side", "+(+(309.79)++(724.07))=", "309.79+724.07="},
        TidyCase{"open_side_of_one_number", "++(IIIIIIIIII)=", "IIIIIIIIII="},
        TidyCase{"minus_before_open_side", "-(+(x)·-(2))=", "-(x·-2)="},
        TidyCase{"equals_then_minus_group", "+(x)=-(+(5)-+(2))", "x=-(5-2)"},
        TidyCase{"run_of_openings_with_plus_signs", "+(+(+(+(+(+(7))))))=+(7)", "((((7))))=7"},
        TidyCase{"run_of_closings", "+(x)=+(5))))", "x=5))"},
        TidyCase{"closings_after_items_in_order", "+(1)2)x)I)=+(0)", "12xI=0"},
        TidyCase{"closings_after_items_out_of_order", "+(x)5)y=+(0)", "x5)y=0"},
        TidyCase{"minus_sign_above_code_255", "+(+(3)·-(4))=−", "3·-4=−"},
        // Code units whose low byte is "(", ")", "+" or "=" are none of them.
        TidyCase{"low_byte_like_signs_and_parentheses", "+(+(5)\u0128\u0129\u012b\u013d)=+(\u0128)",
                 "5\u0128\u0129\u012b\u013d=\u0128"},
        TidyCase{"long_run_of_plus_openings", "+(+(+(+(+(+(+(+(+(+(+(+(+(+(+(+(5))))))))))))))))=",
                 "((((((((((((((5))))))))))))))="},
        TidyCase{"tally_marks", "+(+(III)++(IIIIIII))=", "III+IIIIIII="}),
    test::caseName);

} // namespace
} // namespace tvime
