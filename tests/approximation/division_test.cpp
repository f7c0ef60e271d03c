#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "approximation/division.h"
#include "approximation/expression_evaluator.h"
#include "arithmetic/sign_rule.h"
#include "notation/messages.h"
#include "reference/calculation_texts.h"
#include "seven_by_two_working.h"
#include "support/case_name.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using reference::divisionResultText;

using test::PrintTo;

using test::T;
using test::U8;

/// The option panel's start values, with the working of the approximation shown but the
/// expanded and tally working off, so the lines of the approximation stand alone.
DivisionSettings approximationOnly() {
    DivisionSettings settings;
    settings.approximationWorking = true;
    settings.switches = {false, false};
    return settings;
}

/// The operands and settings of one division, with the signed operands as typed.
struct Division {
    Text value;
    Text working;
    Refusal refusal;
    std::int64_t steps = 0;
};

Division divide(const char* first, const char* second, const DivisionSettings& settings,
                std::int64_t runningCount = 0) {
    SignRuleResult rule = applySignRule(T(first), u':', T(second));
    Division result;
    DivisionOutcome outcome = divideByApproximation(rule.first, rule.second, rule.resultSign,
                                                    settings, runningCount, result.working);
    result.value = outcome.value;
    result.refusal = outcome.refusal;
    result.steps = outcome.stepCount;
    return result;
}

/// A working text as lines, for readable failures.
Text withNewlines(Text working) {
    for (char16_t& c : working)
        if (c == u'#')
            c = u'\n';
    return working;
}

// The search tries the orders -2, -1, 0 and 1, where the trial overshoots, and then 0 again;
// the digits 3, 5 and 0 follow at the orders 0, -1 and -2, the last two meeting 7 exactly.
TEST(Division, SevenByTwoWritesItsWholeWorkingLineForLine) {
    Division result = divide("+7", "+2", approximationOnly(), 10);
    ASSERT_FALSE(result.refusal.has_value());
    EXPECT_EQ(U8(withNewlines(result.working)), sevenByTwoWorking);
    EXPECT_EQ(U8(result.value), "+3.500");
    // Five search trials of 4 steps, 13 digit trials of 8 and 3 sums of 4, after the 10 before.
    EXPECT_EQ(result.steps, 10 + 5 * 4 + 13 * 8 + 3 * 4);
    EXPECT_EQ(U8(divisionResultText({{}, result.value, result.steps}, result.working)),
              "+3.500&" + U8(result.working) + "&146");
}

TEST(Division, WithoutItsWorkingTheSameValueAndCountAndNoLines) {
    DivisionSettings settings;
    Division shown = divide("+7", "+2", approximationOnly());
    Division hidden = divide("+7", "+2", settings);
    EXPECT_TRUE(hidden.working.empty());
    EXPECT_EQ(hidden.value, shown.value);
    EXPECT_EQ(hidden.steps, shown.steps);
}

TEST(Division, TrialsWriteTheirWholeExpandedWorkingWhenShown) {
    DivisionSettings settings;
    settings.approximationWorking = true;
    Division result = divide("+7", "+2", settings);
    EvaluatorSettings evaluator;
    evaluator.fractionDigits = 3;
    evaluator.switches = {true, true};
    Text firstTrial;
    evaluateExpression(T("+(y)=+(+(+(0.01)·+(2))-+(7))"), evaluator, firstTrial);
    Text expected = T("+(y)=+(+(++(0.01)·+(2))-+(7))#") + firstTrial + T("+(y)<+(0)##");
    EXPECT_NE(result.working.find(expected), Text::npos);
    EXPECT_EQ(U8(result.value), "+3.500");
    EXPECT_EQ(result.steps, divide("+7", "+2", approximationOnly()).steps);
}

TEST(Division, NegativeQuotientCarriesItsSignOnEveryDigit) {
    Division result = divide("-7", "+2", approximationOnly());
    EXPECT_EQ(U8(result.value), "-3.500");
    const std::string working = U8(withNewlines(result.working));
    EXPECT_NE(working.find("-(+(7):+(2))=+(x)\n+(+(7):+(2))=-(x)\n+(7)=+(-(x)·+(2))\n"),
              std::string::npos);
    // The search line keeps the sign twice, outside the power, since a sign inside it would
    // belong to the base; then it drops it for the trial itself.
    EXPECT_NE(working.find("+(y)=+(+(-(-(+(p)/+(o)))·+(2))-+(7))\n"), std::string::npos);
    EXPECT_NE(working.find("+(y)=+(+(-(-(+(A)/-(2)))·+(2))-+(7))\n+(y)=+(+(--(0.01)·+(2))-+(7))\n"
                           "+(y)=+(+(+(0.01)·+(2))-+(7))\n"),
              std::string::npos);
    EXPECT_NE(working.find("+(y)=+(+(-(+(-(3)·+(1))++(0))·+(2))-+(7))\n"), std::string::npos);
    EXPECT_NE(working.find("+(z)=\n+(-(3.000)++(-(5)·+(0.1)))=\n"), std::string::npos);
    // Every pass still takes two steps: the value put in place and the merge of the signs.
    EXPECT_EQ(result.steps, divide("+7", "+2", approximationOnly()).steps);
}

struct ValueCase {
    const char* name;
    const char* first;
    const char* second;
    const char* smallestOrder;
    const char* greatestOrder;
    const char* orderCount;
    bool round;
    const char* value; ///< or the refusal message
};

class DivisionValues : public testing::TestWithParam<ValueCase> {};

TEST_P(DivisionValues, GiveTheQuotientOrTheRefusal) {
    const ValueCase& c = GetParam();
    DivisionSettings settings;
    settings.smallestOrder = T(c.smallestOrder);
    settings.greatestOrder = T(c.greatestOrder);
    settings.orderCount = T(c.orderCount);
    settings.round = c.round;
    settings.approximationWorking = true;
    Text working = T("before#");
    SignRuleResult rule = applySignRule(T(c.first), u':', T(c.second));
    DivisionOutcome outcome =
        divideByApproximation(rule.first, rule.second, rule.resultSign, settings, 7, working);
    if (outcome.refusal) {
        EXPECT_EQ(U8(*outcome.refusal), c.value);
        EXPECT_EQ(U8(working), "before#") << "a refused division leaves no working";
        EXPECT_EQ(U8(divisionResultText(outcome, working)), "Stogging");
    } else {
        EXPECT_EQ(U8(outcome.value), c.value);
    }
    // Zeros and a zero divisor are settled before any trial: no working, no steps.
    const std::string value = c.value;
    if (value == "+0" || value == "-0" || value == "Ingen utfall.") {
        EXPECT_EQ(U8(working), "before#");
        EXPECT_EQ(outcome.stepCount, 7);
        EXPECT_EQ(U8(divisionResultText(outcome, T(""))), value + "&&7");
    }
}

const char* const smallestTooLarge = "Minstearten valt for tilnærminga er for stor.";
const char* const greatestTooSmall = "Størstearten valt for tilnærminga er for liten.";
const char* const tooFewFractionDigits =
    "Det må minst vere like mange tidelingar i utfallsarten ved mellomrekning som i mengde artar "
    "ved tilnærminga. Det er trong for éin art i tillegg når avrunding er valt for tilnærminga.";

INSTANTIATE_TEST_SUITE_P(
    Cases, DivisionValues,
    testing::Values(
        ValueCase{"seven_by_two", "+7", "+2", "-2", "20", "3", false, "+3.500"},
        ValueCase{"negative_dividend", "-7", "+2", "-2", "20", "3", false, "-3.500"},
        ValueCase{"both_negative", "-7", "-2", "-2", "20", "3", false, "+3.500"},
        ValueCase{"trial_meets_exactly", "+8", "+2", "-2", "20", "3", false, "+4.000"},
        ValueCase{"quarter_below_one", "+1", "+4", "-2", "20", "3", false, "+0.250"},
        ValueCase{"quarter_with_rounding_needs_a_fourth_fraction_digit", "+1", "+4", "-2", "20",
                  "3", true, tooFewFractionDigits},
        ValueCase{"thirds_rounded_down", "+7", "+3", "-2", "20", "3", true, "+2.33"},
        ValueCase{"two_thirds_rounded_up", "+2", "+3", "-2", "20", "2", true, "+0.67"},
        ValueCase{"rounding_carries_into_the_units", "+1999", "+2", "-2", "20", "3", true, "+1000"},
        ValueCase{"large_quotient_keeps_its_orders", "+7777", "+2", "-2", "20", "3", false,
                  "+3880.000"},
        ValueCase{"rounding_drops_the_extra_order", "+7777", "+2", "-2", "20", "3", true, "+3890"},
        ValueCase{"rounding_at_the_units", "+7777", "+2", "-2", "20", "4", true, "+3889"},
        ValueCase{"negative_rounding", "-7777", "+2", "-2", "20", "3", true, "-3890"},
        ValueCase{"fractional_operands", "+0.75", "+0.5", "-2", "20", "3", false, "+1.500"},
        ValueCase{"zero_dividend", "+0", "+5", "-2", "20", "3", false, "+0"},
        ValueCase{"zero_dividend_negative_divisor", "+0", "-5", "-2", "20", "3", false, "-0"},
        ValueCase{"negative_zero_dividend", "-0.00", "+5", "-2", "20", "3", false, "-0"},
        ValueCase{"zero_divisor", "+5", "+0", "-2", "20", "3", false, "Ingen utfall."},
        ValueCase{"zero_by_zero", "+0", "-0.0", "-2", "20", "3", false, "Ingen utfall."},
        ValueCase{"zero_needs_no_valid_settings", "+0", "+5", "w", "", "0", false, "+0"},
        ValueCase{"greatest_order_too_small", "+2000", "+1", "-2", "2", "3", false,
                  greatestTooSmall},
        ValueCase{"smallest_order_too_large", "+1", "+2000", "-2", "20", "3", false,
                  smallestTooLarge},
        ValueCase{"letter_W_is_minus_two", "+7", "+2", "W", "20", "3", false, "+3.500"},
        ValueCase{"letter_I_is_zero", "+7", "+2", "I", "20", "3", false, "+3.500"},
        ValueCase{"letter_X_is_minus_three", "+1", "+8", "X", "20", "3", false, "+0.125"},
        ValueCase{"letter_M_is_three", "+1", "+8", "M", "20", "3", false, smallestTooLarge},
        ValueCase{"lower_case_w_is_no_order", "+7", "+2", "w", "20", "3", false,
                  "`Minsteart` skal vere eit heilt tal frå -30 til 30 eller ein av bokstavane "
                  "M, N, Å, I, V, W, X."},
        ValueCase{"empty_order_count", "+7", "+2", "-2", "20", "", false,
                  "`Mengde artar` skal vere eit heilt tal frå 1 til 30."},
        ValueCase{"order_count_zero_never_ends", "+7", "+2", "-2", "20", "0", false,
                  "`Mengde artar` skal vere eit heilt tal frå 1 til 30."},
        ValueCase{"huge_order_count", "+7", "+2", "-2", "20", "99999999999999999999", false,
                  "`Mengde artar` skal vere eit heilt tal frå 1 til 30."},
        ValueCase{"greatest_order_not_a_number", "+7", "+2", "-2", "abc", "3", false,
                  "`Størsteart` skal vere eit heilt tal frå -1000 til 1000."},
        ValueCase{"smallest_order_far_below", "+7", "+2", "-30", "20", "3", false, "+3.500"},
        ValueCase{"smallest_order_beyond_range", "+7", "+2", "-31", "20", "3", false,
                  "`Minsteart` skal vere eit heilt tal frå -30 til 30 eller ein av bokstavane "
                  "M, N, Å, I, V, W, X."},
        ValueCase{"order_count_beyond_range", "+7", "+2", "-2", "20", "31", false,
                  "`Mengde artar` skal vere eit heilt tal frå 1 til 30."},
        ValueCase{"greatest_order_far_above", "+7", "+2", "-2", "1000", "3", false, "+3.500"},
        ValueCase{"smallest_above_greatest_searches_upward", "+7777", "+2", "1", "0", "3", false,
                  "+3880.000"},
        ValueCase{"overshoot_just_above_greatest_is_no_refusal", "+7777", "+2", "3", "2", "3",
                  false, "+3880.000"}),
    test::caseName);

TEST(Division, FractionDigitsOutsideTheirRangeAreRefused) {
    DivisionSettings settings;
    Text working;
    for (const char* digits : {"", "-1", "1.5", "31"}) {
        settings.intermediateFractionDigits = T(digits);
        DivisionOutcome outcome = divideByApproximation(u"+7", u"+2", u'+', settings, 0, working);
        ASSERT_TRUE(outcome.refusal.has_value()) << digits;
        EXPECT_EQ(U8(*outcome.refusal),
                  "`Mengde tidelingar` under `Utfallsart ved mellomrekning:` skal vere eit heilt "
                  "tal frå 0 til 30.");
    }
}

TEST(Division, MoreFractionDigitsReachFurtherOrders) {
    DivisionSettings settings;
    settings.intermediateFractionDigits = u"6";
    settings.orderCount = u"6";
    Text working;
    EXPECT_EQ(U8(divideByApproximation(u"+1", u"+7", u'+', settings, 0, working).value),
              "+0.142857");
    settings.intermediateFractionDigits = u"0";
    settings.orderCount = u"1";
    EXPECT_EQ(U8(divideByApproximation(u"+7", u"+2", u'+', settings, 0, working).value), "+3");
}

struct PowerCase {
    std::int64_t order;
    const char* expected;
};

TEST(PowerNumeral, OneAndZerosOnEitherSideOfThePoint) {
    const PowerCase cases[] = {{2, "+100"},  {0, "+1"},     {1, "+10"},
                               {-1, "+0.1"}, {-2, "+0.01"}, {-4, "+0.0001"}};
    for (const PowerCase& c : cases)
        EXPECT_EQ(U8(powerNumeral(u"+", c.order)), c.expected);
    EXPECT_EQ(U8(powerNumeral(u"", 3)), "1000");
    EXPECT_EQ(U8(powerNumeral(u"-", -3)), "-0.001");
}

// An exact long division of two whole numbers, written here without the trial method: the
// quotient a / b truncated after its order `lowest`, shown with `fractionDigits` after the
// point the way the evaluator shows every value.
std::string truncatedQuotient(std::uint64_t a, std::uint64_t b, int lowest, int fractionDigits) {
    // Scale so that the order `lowest` becomes the units: q = floor(a * 10^-lowest / b).
    std::uint64_t numerator = a;
    std::uint64_t denominator = b;
    for (int i = 0; i < -lowest; ++i)
        numerator *= 10;
    for (int i = 0; i < lowest; ++i)
        denominator *= 10;
    std::uint64_t q = numerator / denominator;
    // Back to fractionDigits digits after the point.
    for (int i = 0; i < lowest + fractionDigits; ++i)
        q *= 10;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(q % 10)));
        q /= 10;
    } while (q != 0);
    while (static_cast<int>(digits.size()) <= fractionDigits)
        digits.insert(digits.begin(), '0');
    std::string text = "+" + digits.substr(0, digits.size() - fractionDigits);
    if (fractionDigits > 0)
        text += "." + digits.substr(digits.size() - fractionDigits);
    return text;
}

/// Whether 10^order * b <= a, worked exactly on whole numbers.
template <typename Int> bool orderFits(Int a, Int b, int order) {
    for (int i = 0; i < order; ++i)
        b *= 10;
    for (int i = 0; i < -order; ++i)
        a *= 10;
    return b <= a;
}

/// The order of the quotient's first digit: the greatest k with 10^k * b <= a.
int leadingOrder(std::uint64_t a, std::uint64_t b) {
    int k = 0;
    long double quotient = static_cast<long double>(a) / static_cast<long double>(b);
    while (quotient >= 10) {
        quotient /= 10;
        ++k;
    }
    while (quotient < 1) {
        quotient *= 10;
        --k;
    }
    // Guard the floating estimate with an exact check.
    while (!orderFits(a, b, k))
        --k;
    while (orderFits(a, b, k + 1))
        ++k;
    return k;
}

TEST(Division, RandomQuotientsEqualAnExactTruncation) {
    std::mt19937_64 random(20261215);
    DivisionSettings settings;
    settings.intermediateFractionDigits = u"4";
    settings.smallestOrder = u"-6";
    settings.greatestOrder = u"12";
    for (int round = 0; round < 60; ++round) {
        std::uint64_t a = 1 + random() % 999999;
        std::uint64_t b = 1 + random() % (round % 2 == 0 ? 99 : 9999);
        int orders = 1 + static_cast<int>(random() % 4);
        settings.orderCount = toText(orders);
        int k = leadingOrder(a, b);
        int lowest = k - orders + 1;
        Text working;
        DivisionOutcome outcome = divideByApproximation(
            T("+" + std::to_string(a)), T("+" + std::to_string(b)), u'+', settings, 0, working);
        SCOPED_TRACE(std::to_string(a) + " : " + std::to_string(b) + " with " +
                     std::to_string(orders) + " orders");
        if (lowest < -4) {
            ASSERT_TRUE(outcome.refusal.has_value());
            continue;
        }
        ASSERT_FALSE(outcome.refusal.has_value()) << U8(*outcome.refusal);
        EXPECT_EQ(U8(outcome.value), truncatedQuotient(a, b, lowest, 4));
    }
}

// Trials are decided on their exact values: a remainder that the set fraction digits would cut
// to zero is still a remainder, and an overshoot hidden below the last fraction digit is still
// an overshoot, so each quotient is the true one cut at its last order.
struct ExactCase {
    const char* name;
    const char* first;
    const char* second;
    const char* fractionDigits;
    const char* orderCount;
    bool round;
    const char* value;
};

void PrintTo(const ExactCase& c, std::ostream* os) {
    *os << c.name;
}

class ExactTrials : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactTrials, GiveTheTrueQuotientCutAtItsLastOrder) {
    const ExactCase& c = GetParam();
    DivisionSettings settings;
    settings.intermediateFractionDigits = T(c.fractionDigits);
    settings.orderCount = T(c.orderCount);
    settings.round = c.round;
    Division hidden = divide(c.first, c.second, settings);
    ASSERT_FALSE(hidden.refusal.has_value()) << U8(*hidden.refusal);
    EXPECT_EQ(U8(hidden.value), c.value);
    // The working shown changes neither the value nor the count.
    settings.approximationWorking = true;
    Division shown = divide(c.first, c.second, settings);
    EXPECT_EQ(shown.value, hidden.value);
    EXPECT_EQ(shown.steps, hidden.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactTrials,
    testing::Values(
        ExactCase{"remainder_below_the_fraction_digits", "+0.9999", "+1", "3", "3", false,
                  "+0.999"},
        ExactCase{"overshoot_below_the_fraction_digits", "+0.82", "+0.913", "3", "3", false,
                  "+0.898"},
        ExactCase{"just_below_three", "+2", "+0.6667", "3", "3", false, "+2.990"},
        ExactCase{"just_below_three_negative", "-2", "+0.6667", "3", "3", false, "-2.990"},
        ExactCase{"just_below_three_rounded", "+2", "+0.6667", "3", "3", true, "+3.00"},
        ExactCase{"rounding_decided_on_the_exact_extra_order", "+0.82", "+0.913", "3", "2", true,
                  "+0.90"},
        ExactCase{"rounding_down_when_the_exact_extra_order_is_below_five", "+1", "+0.6689", "3",
                  "3", true, "+1.49"},
        ExactCase{"long_divisor", "+1", "+0.333333", "3", "3", false, "+3.000"},
        ExactCase{"long_divisor_just_above", "+1", "+0.3333334", "3", "3", false, "+2.990"},
        ExactCase{"tiny_operands_below_the_fraction_digits", "+0.0005", "+0.00025", "3", "1", false,
                  "+2.000"},
        ExactCase{"no_fraction_digits_set", "+5", "+2.5", "0", "1", false, "+2"},
        ExactCase{"no_fraction_digits_set_just_below", "+4.99", "+2.5", "0", "1", false, "+1"},
        ExactCase{"whole_numbers_as_before", "+7", "+2", "3", "3", false, "+3.500"}),
    test::caseName);

// The working of 0.9999 : 1 shows the remainder at the units as it is, and the trial there as
// an overshoot, so the greatest order is the tenths.
TEST(Division, ARemainderBelowTheFractionDigitsIsWrittenInFull) {
    DivisionSettings settings = approximationOnly();
    settings.switches = {true, false};
    Division result = divide("+0.9999", "+1", settings);
    const std::string working = U8(withNewlines(result.working));
    EXPECT_NE(working.find("+(+(1.0000)-+(0.9999))=\n"), std::string::npos) << working;
    EXPECT_NE(working.find("\n+(0.0001)\n+(y)>+(0)\n"), std::string::npos) << working;
    EXPECT_NE(working.find("Størsteart:\n(A)/-(1)\n"), std::string::npos) << working;
    EXPECT_EQ(U8(result.value), "+0.999");
}

// The trial 0.899 · 0.913 overshoots 0.82 by 0.000787, which the working writes as it is and
// not as a hit.
TEST(Division, AnOvershootBelowTheFractionDigitsIsWrittenInFull) {
    Division result = divide("+0.82", "+0.913", approximationOnly());
    const std::string working = U8(withNewlines(result.working));
    EXPECT_NE(working.find("\n+(+(+(0.899000)·+(0.913))-+(0.82))=\n"), std::string::npos)
        << working;
    EXPECT_NE(working.find("\n+(0.000787)\n+(y)>+(0)\n"), std::string::npos) << working;
    EXPECT_EQ(working.find("+(y)=+(0)\n"), std::string::npos) << working;
    EXPECT_EQ(U8(result.value), "+0.898");
}

/// FNV-1a over the working's UTF-16 units: a short fingerprint of a long text.
std::uint64_t fingerprint(TextView text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char16_t c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

struct RecordedDivision {
    std::string first, second, fractionDigits, smallestOrder, orderCount;
    bool round = false, approximation = false, expanded = false, tally = false;
    std::string value;
    std::int64_t steps = 0;
    std::uint64_t workingHash = 0;
    std::string line;
};

std::vector<RecordedDivision> readRecordedDivisions() {
    std::vector<RecordedDivision> cases;
    std::ifstream in(TVIME_APPROXIMATION_DATA_DIR "/recorded_divisions.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        RecordedDivision c;
        std::string bar, hash;
        fields >> c.first >> c.second >> c.fractionDigits >> c.smallestOrder >> c.orderCount >>
            c.round >> c.approximation >> c.expanded >> c.tally >> bar >> c.value >> c.steps >>
            hash;
        c.workingHash = std::stoull(hash, nullptr, 16);
        c.line = line;
        cases.push_back(c);
    }
    return cases;
}

// Where no trial's exact value needs more fraction digits than set, the division is byte for
// byte what it was before trials were decided exactly: value, count and the whole working.
TEST(Division, TrialsThatFitTheFractionDigitsWriteWhatTheyWroteBefore) {
    const std::vector<RecordedDivision> cases = readRecordedDivisions();
    ASSERT_GE(cases.size(), 300U);
    for (const RecordedDivision& c : cases) {
        SCOPED_TRACE(c.line);
        DivisionSettings settings;
        settings.intermediateFractionDigits = T(c.fractionDigits);
        settings.smallestOrder = T(c.smallestOrder);
        settings.orderCount = T(c.orderCount);
        settings.round = c.round;
        settings.approximationWorking = c.approximation;
        settings.switches = {c.expanded, c.tally};
        Division result = divide(c.first.c_str(), c.second.c_str(), settings);
        EXPECT_EQ(result.refusal ? std::string("Stogging") : U8(result.value), c.value);
        EXPECT_EQ(result.steps, c.steps);
        EXPECT_EQ(fingerprint(result.working), c.workingHash);
    }
}

// Whole numbers wide enough for the exact reference; a compiler extension, hence the marker.
__extension__ typedef __int128 Wide;

/// A decimal numeral with `fractionDigits` after the point as a whole number of units of
/// 10^-scale: "12.5" with scale 3 gives 12500.
Wide scaledNumeral(const std::string& numeral, int scale) {
    Wide value = 0;
    int fraction = -1;
    for (char c : numeral) {
        if (c == '.') {
            fraction = 0;
            continue;
        }
        value = value * 10 + (c - '0');
        if (fraction >= 0)
            ++fraction;
    }
    for (int i = std::max(fraction, 0); i < scale; ++i)
        value *= 10;
    return value;
}

std::string randomNumeral(std::mt19937_64& random, int wholeDigits, int fractionDigits) {
    std::string text = std::to_string(1 + random() % 9);
    for (int i = 1; i < wholeDigits; ++i)
        text.push_back(static_cast<char>('0' + random() % 10));
    if (random() % 3 == 0)
        text = "0";
    if (fractionDigits > 0) {
        text.push_back('.');
        for (int i = 0; i < fractionDigits; ++i)
            text.push_back(static_cast<char>('0' + random() % 10));
    }
    return text;
}

// Operands with more fraction digits than set, and divisors whose products reach below the
// set fraction digits: the quotient is floor(a / b) at its last order, found here by whole
// numbers without any trial.
TEST(Division, FractionalOperandsGiveTheExactTruncation) {
    std::mt19937_64 random(151220261);
    constexpr int scale = 12;
    DivisionSettings settings;
    for (int round = 0; round < 150; ++round) {
        const std::string a = randomNumeral(random, 1 + random() % 4, random() % 6);
        const std::string b = randomNumeral(random, 1 + random() % 3, random() % 5);
        const Wide exactA = scaledNumeral(a, scale);
        const Wide exactB = scaledNumeral(b, scale);
        if (exactA == 0 || exactB == 0)
            continue;
        SCOPED_TRACE(a + " : " + b);
        // The greatest order k with 10^k b <= a, then three orders from it.
        int k = 6;
        while (!orderFits(exactA, exactB, k))
            --k;
        const int lowest = k - 2;
        Division result = divide(("+" + a).c_str(), ("+" + b).c_str(), settings);
        if (k < -2 || lowest < -3) {
            EXPECT_TRUE(result.refusal.has_value());
            continue;
        }
        ASSERT_FALSE(result.refusal.has_value()) << U8(*result.refusal);
        // floor(a / b / 10^lowest), written with three digits after the point.
        Wide numerator = exactA;
        Wide denominator = exactB;
        for (int i = 0; i < -lowest; ++i)
            numerator *= 10;
        for (int i = 0; i < lowest; ++i)
            denominator *= 10;
        Wide units = numerator / denominator;
        for (int i = 0; i < lowest + 3; ++i)
            units *= 10;
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(units % 10)));
            units /= 10;
        } while (units != 0);
        while (digits.size() < 4)
            digits.insert(digits.begin(), '0');
        EXPECT_EQ(U8(result.value), "+" + digits.substr(0, digits.size() - 3) + "." +
                                        digits.substr(digits.size() - 3));
    }
}

} // namespace
} // namespace tvime
