#include <gtest/gtest.h>

#include "expanded_test_support.h"

namespace tvime {
namespace {

using test::BigDecimal;
using test::operandPair;
using test::OperandSource;
using test::RandomOperand;
using test::runExpanded;
using test::U8;

/// The value the operation must give, computed digit by digit here and written with every
/// order the operands (or the carries) reach.
std::string expectedValue(char16_t operation, const RandomOperand& a, const RandomOperand& b) {
    const BigDecimal x = BigDecimal::parse(a.text);
    const BigDecimal y = BigDecimal::parse(b.text);
    if (operation == u'·') {
        const BigDecimal product = BigDecimal::multiply(x, y);
        const int highest = a.highest + b.highest;
        return product.format('+', std::max(highest, product.highestNonZeroOrder(highest)),
                              a.lowest + b.lowest);
    }
    const BigDecimal result =
        operation == u'+' ? BigDecimal::add(x, y) : BigDecimal::subtract(x, y);
    const int highest = std::max(a.highest, b.highest);
    return result.format('+', std::max(highest, result.highestNonZeroOrder(highest)),
                         std::min(a.lowest, b.lowest));
}

class ExpandedProperties : public ::testing::TestWithParam<char16_t> {};

TEST_P(ExpandedProperties, ValueMatchesExactDecimalArithmetic) {
    const char16_t operation = GetParam();
    OperandSource source(20261215u + operation);
    for (int k = 0; k < 400; ++k) {
        auto [a, b] = operandPair(source, operation, 7, 5);
        auto outcome = runExpanded(operation, a.text, b.text, u'+', {false, false});
        ASSERT_EQ(U8(outcome.value), expectedValue(operation, a, b)) << a.text << " " << b.text;
        ASSERT_TRUE(outcome.working.empty());
    }
}

// Every working line, read as an expression, equals the result; every tally line equals the
// digit its tally operation gives.
TEST_P(ExpandedProperties, EveryWorkingLineHoldsTheResult) {
    const char16_t operation = GetParam();
    OperandSource source(7u + operation);
    for (int k = 0; k < 40; ++k) {
        auto [a, b] = operandPair(source, operation, 4, 3);
        const char16_t sign = k % 2 == 0 ? u'+' : u'-';
        auto outcome = runExpanded(operation, a.text, b.text, sign, {true, true});
        const std::string value = U8(outcome.value);
        std::string expected = expectedValue(operation, a, b);
        expected[0] = static_cast<char>(sign);
        ASSERT_EQ(value, expected) << a.text << " " << b.text;
        const test::WorkingCheck check = test::checkWorking(outcome.working, value);
        EXPECT_TRUE(check.failures.empty())
            << a.text << " " << b.text << ": " << check.failures.size() << " false lines, first "
            << check.failures.front();
        EXPECT_GT(check.expandedLines, 1);
        EXPECT_GT(check.tallyBlocks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, ExpandedProperties, ::testing::Values(u'+', u'-', u'·'),
                         [](const auto& info) {
                             return std::string(info.param == u'+'   ? "addition"
                                                : info.param == u'-' ? "subtraction"
                                                                     : "multiplication");
                         });

// Operands of up to a dozen digits each way, values only.
TEST(ExpandedProperties, LongOperandsKeepTheirValue) {
    OperandSource source(99u);
    for (char16_t operation : {u'+', u'-', u'·'}) {
        for (int k = 0; k < 60; ++k) {
            auto [a, b] = operandPair(source, operation, 12, 12);
            auto outcome = runExpanded(operation, a.text, b.text, u'+', {false, false});
            ASSERT_EQ(U8(outcome.value), expectedValue(operation, a, b)) << a.text << " " << b.text;
        }
    }
}

} // namespace
} // namespace tvime

namespace tvime {
namespace {

// The evaluator the properties rely on reads the notation right and notices a false line.
TEST(LineEvaluator, ReadsTheNotationOfTheWorking) {
    struct Case {
        const char* line;
        const char* value;
    };
    const Case cases[] = {
        {"+(+(5)·+(+(A)/-(1)))", "+0.5"},
        {"+(+(A)/+(+(1)+-(1)))", "+1"},
        {"-(+(IIII)-+(I))", "-3"},
        {"+(+(+(6)·+(+(A)/+(0)))+(+(5)·+(+(A)/+(1))))", "+56"},
        {"+(++(+(56)·+(+(A)/+(0))·+(+(A)/+(0))))", "+56"},
        {"+(+(+(K)-+(A)))", "+8"},
        {"+(+(19)++(1))", "+20"},
    };
    for (const Case& c : cases) {
        auto value = test::LineEvaluator::evaluate(c.line);
        ASSERT_TRUE(value.has_value()) << c.line;
        EXPECT_TRUE(*value == test::exactOf(c.value)) << c.line << " gave " << value->text();
    }
    EXPECT_FALSE(test::LineEvaluator::evaluate("+(+(5)").has_value());
    const test::WorkingCheck check =
        test::checkWorking(test::T("+(+(5)·+(+(A)/+(1)))=#+(+(4)·+(+(A)/+(1)))=#"), "+50");
    ASSERT_EQ(check.failures.size(), 1u);
    EXPECT_NE(check.failures.front().find("+(4)"), std::string::npos);
}

} // namespace
} // namespace tvime

namespace tvime {
namespace {

// Twelve nines times twelve nines gathers a hundred and more at the middle orders, so
// values of three decimal digits are taken apart, and their lines must hold too.
TEST(ExpandedMultiplication, ThreeDigitSumsAreTakenApartTruthfully) {
    auto outcome = runExpanded(u'·', "+999999999999", "+999999999999", u'+', {true, true});
    EXPECT_EQ(U8(outcome.value), "+999999999998000000000001");
    const std::string working = U8(outcome.working);
    EXPECT_NE(working.find("·+(+(A)/+(2)))+"), std::string::npos);
    const test::WorkingCheck check = test::checkWorking(outcome.working, U8(outcome.value));
    EXPECT_TRUE(check.failures.empty())
        << check.failures.size() << " false lines, first " << check.failures.front();
}

} // namespace
} // namespace tvime
