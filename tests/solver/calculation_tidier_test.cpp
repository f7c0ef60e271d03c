// Working tidied while it is written: the report it gives is the one the clean-up makes of
// the canonical list, and the bounds still count the canonical working.

#include "notation/working_tidier.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "approximation/division.h"
#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "solver/analysis.h"
#include "solver/evaluation.h"
#include "solver/isolation.h"
#include "solver/report.h"
#include "support/random_equations.h"
#include "support/table_test.h"

namespace tvime {
namespace {

std::vector<std::string> linesOf(const LineList& list) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(U8(list[i]));
    return out;
}

struct TidiedCase {
    const char* name;
    const char* equation;
    bool expanded = true;
    bool tally = true;
    bool approximation = true;
    bool round = false;
    const char* fractionDigits = "3";
};

// One equation evaluated both ways: into the canonical list, and into the list tidied
// while it is written. None when the check or the isolation refuses it.
struct BothLists {
    Text canonical;
    Isolation isolation;
    Evaluation whole;
    Evaluation tidied;
};

std::optional<BothLists> evaluateBothWays(TextView equation, const OptionTable& o) {
    const CheckOutcome checked = checkEquation(equation);
    if (checked.refusal)
        return std::nullopt;
    BothLists both;
    both.canonical = canonicalForm(checked.checkedText);
    both.isolation = isolateUnknown(both.canonical);
    if (both.isolation.refusal)
        return std::nullopt;
    both.whole = evaluateOtherSide(both.isolation, o, EvaluationOutput::WholeList);
    both.tidied = evaluateOtherSide(both.isolation, o, EvaluationOutput::TidiedList);
    return both;
}

// The report built from one of the two lists, with the resolution section.
std::vector<std::string> reportOf(const BothLists& both, const Evaluation& e) {
    const Analysis analysis = analyseCanonicalText(both.canonical);
    const Text count = u"0";
    const ReportInputs inputs{both.canonical, e.resultLine,      both.isolation.creationList,
                              count,          e.calculationList, count,
                              analysis,       e.tidiedLines};
    return linesOf(writeReport(inputs, ReportSwitches{false, true}));
}

// Random equations of every shape under the working switches: the report from the list
// written tidied is the report of the canonical list, line for line.
TEST(TidiedWhileWritten, RandomEquationsGiveTheReportOfTheCanonicalList) {
    std::mt19937 random(15122026);
    const char16_t* const switches[][2] = {{u"1", u"1"}, {u"1", u"0"}, {u"0", u"1"}};
    int compared = 0;
    for (int k = 0; k < 300; ++k) {
        const Text equation = test::randomEquation(random, 3, 2);
        OptionTable o;
        o.checkBox3 = switches[k % 3][0];
        o.checkBox7 = switches[k % 3][1];
        o.checkBox10 = switchText(k % 2 == 0);
        const std::optional<BothLists> both = evaluateBothWays(equation, o);
        if (!both)
            continue;
        ASSERT_EQ(static_cast<bool>(both->tidied.refusal), static_cast<bool>(both->whole.refusal))
            << U8(equation);
        if (both->whole.refusal)
            continue;
        ASSERT_EQ(reportOf(*both, both->tidied), reportOf(*both, both->whole)) << U8(equation);
        ++compared;
    }
    EXPECT_GT(compared, 200);
}

class TidiedWhileWritten : public ::testing::TestWithParam<TidiedCase> {
  protected:
    OptionTable options() const {
        OptionTable o;
        o.checkBox3 = switchText(GetParam().expanded);
        o.checkBox7 = switchText(GetParam().tally);
        o.checkBox10 = switchText(GetParam().approximation);
        o.checkBox11 = switchText(GetParam().round);
        o.edit6 = T(GetParam().fractionDigits);
        return o;
    }
};

// The report built from the list tidied while it was written is line for line the one built
// from the canonical list, which is longer.
TEST_P(TidiedWhileWritten, GivesTheReportOfTheCanonicalList) {
    const std::optional<BothLists> both = evaluateBothWays(T(GetParam().equation), options());
    ASSERT_TRUE(both.has_value());
    const Evaluation& whole = both->whole;
    const Evaluation& tidied = both->tidied;
    ASSERT_FALSE(whole.refusal);
    ASSERT_FALSE(tidied.refusal);
    EXPECT_EQ(tidied.calculationCount, whole.calculationCount);
    EXPECT_EQ(U8(tidied.resultLine), U8(whole.resultLine));
    EXPECT_FALSE(tidied.tidiedLines.empty());
    EXPECT_LT(tidied.calculationList.size(), whole.calculationList.size());
    EXPECT_EQ(reportOf(*both, tidied), reportOf(*both, whole));
}

INSTANTIATE_TEST_SUITE_P(
    Calculations, TidiedWhileWritten,
    ::testing::Values(TidiedCase{"sum_of_four", "x=99+(-98)+97.5+1", true, true, false},
                      TidiedCase{"product_then_difference", "x=(12·34)-5", true, false, false},
                      // Long enough to be tidied in several batches while it is written.
                      TidiedCase{"long_product", "x=1234567890·9876543210", true, true, false},
                      TidiedCase{"seven_by_two", "x=7:2"},
                      TidiedCase{"negative_quotient_in_a_sum", "x=1+((-10):3)"},
                      TidiedCase{"two_divisions", "x=(1:3)+(2:7)"},
                      TidiedCase{"tally_only", "x=0.9999:1", false, true},
                      TidiedCase{"expanded_only", "x=2:0.6667", true, false},
                      TidiedCase{"no_digit_working", "x=123:0.7", false, false},
                      TidiedCase{"rounded", "x=(2:3)-5", true, true, true, true, "4"},
                      TidiedCase{"division_hidden", "x=(7:2)+1", true, true, false},
                      TidiedCase{"nested", "(x-1)·3=10:(4-(2:7))"}),
    test::caseName);

// A shown division stops at the same limit whether its working is tidied as it goes or not:
// the limit counts the characters tidied away.
TEST(TidiedWhileWritten, DivisionStopsAtTheSameLimit) {
    DivisionSettings settings;
    settings.approximationWorking = true;
    settings.workingLimitMessage = u"too long";
    Text canonical;
    ASSERT_FALSE(divideByApproximation(u"+10", u"+7", u'+', settings, 0, canonical).refusal);
    const std::size_t full = canonical.size();
    bool someRefused = false;
    for (std::size_t limit = 0; limit <= full + 1; limit += 1 + full / 97) {
        for (const std::size_t near : {limit, full - 1, full}) {
            settings.workingLimit = near;
            settings.tidier = nullptr;
            Text plain;
            const bool plainRefused = static_cast<bool>(
                divideByApproximation(u"+10", u"+7", u'+', settings, 0, plain).refusal);
            WorkingTidier tidier;
            settings.tidier = &tidier;
            Text tidied;
            const bool tidiedRefused = static_cast<bool>(
                divideByApproximation(u"+10", u"+7", u'+', settings, 0, tidied).refusal);
            EXPECT_EQ(tidiedRefused, plainRefused) << "limit " << near;
            someRefused = someRefused || plainRefused;
            if (!tidiedRefused) {
                EXPECT_EQ(tidied.size() + tidier.removed(), full) << "limit " << near;
            }
        }
    }
    EXPECT_TRUE(someRefused);
}

} // namespace
} // namespace tvime
