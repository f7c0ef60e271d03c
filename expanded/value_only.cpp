#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "arithmetic/exact_decimal.h"
#include "expanded/expanded_operations.h"
#include "expanded/term_list.h"

namespace tvime {

namespace {

// The magnitude of an operand after the sign rule: "+", one or more digits, then optionally a
// point and one or more digits, kept as written so that every order it shows takes part.
std::optional<ExactDecimal> readMagnitude(TextView operand) {
    if (operand.empty() || operand.front() != u'+')
        return std::nullopt;
    return readDecimal(operand.substr(1));
}

// The value as the expanded calculation reads it off its list: the sign, then one digit per
// order from `highest` down, a point after order 0 unless it is the last.
Text valueText(char16_t sign, const std::vector<unsigned char>& lowFirst, std::int64_t lowest) {
    Text value(1, sign);
    value.reserve(lowFirst.size() + 2);
    std::int64_t order = lowest + static_cast<std::int64_t>(lowFirst.size()) - 1;
    for (std::size_t k = lowFirst.size(); k-- > 0; --order) {
        value.push_back(static_cast<char16_t>(u'0' + lowFirst[k]));
        if (order == 0 && k != 0)
            value.push_back(u'.');
    }
    return value;
}

// Every order of either operand from the lowest up: `step` takes the two digits and what the
// order below passed on (a carry or a borrow) and gives the order's digit and what it passes on.
// What the highest order passes on becomes one more order above it.
template <typename Step>
Text orderByOrder(const ExactDecimal& a, const ExactDecimal& b, char16_t sign, Step step) {
    const std::int64_t low = std::min(a.lowestOrder(), b.lowestOrder());
    const std::int64_t high = std::max(a.highestOrder(), b.highestOrder());
    std::vector<unsigned char> digits;
    digits.reserve(static_cast<std::size_t>(high - low + 2));
    int passed = 0;
    for (std::int64_t order = low; order <= high; ++order) {
        const auto [digit, next] = step(a.digitAt(order), b.digitAt(order), passed);
        digits.push_back(static_cast<unsigned char>(digit));
        passed = next;
    }
    if (passed != 0)
        digits.push_back(static_cast<unsigned char>(passed));
    return valueText(sign, digits, low);
}

struct OrderStep {
    int digit;
    int passed;
};

// Equal orders merged and carried: every order of either operand, and one more above
// when the highest carries.
Text sumValue(const ExactDecimal& a, const ExactDecimal& b, char16_t sign) {
    return orderByOrder(a, b, sign, [](int x, int y, int carry) {
        const int sum = x + y + carry;
        return OrderStep{sum % 10, sum / 10};
    });
}

// The smaller magnitude taken from the larger with borrows: every order of either operand (the
// larger magnitude comes first, so the highest order borrows nothing).
Text differenceValue(const ExactDecimal& a, const ExactDecimal& b, char16_t sign) {
    return orderByOrder(a, b, sign, [](int x, int y, int borrow) {
        const int difference = x - y - borrow;
        return difference < 0 ? OrderStep{difference + 10, 1} : OrderStep{difference, 0};
    });
}

// Every pair of digits multiplied and the partial products carried: the orders from the two
// lowest added up to the two highest added, and higher while the product reaches there.
Text productValue(const ExactDecimal& a, const ExactDecimal& b, char16_t sign) {
    const std::size_t n = a.digits.size();
    const std::size_t m = b.digits.size();
    std::vector<std::uint64_t> sums(n + m, 0); // index: order less the lowest
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<std::uint64_t>(a.digits[n - 1 - i] - '0');
        if (x == 0)
            continue;
        for (std::size_t j = 0; j < m; ++j)
            sums[i + j] += x * static_cast<std::uint64_t>(b.digits[m - 1 - j] - '0');
    }
    std::vector<unsigned char> digits(n + m);
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < n + m; ++k) {
        const std::uint64_t total = sums[k] + carry;
        digits[k] = static_cast<unsigned char>(total % 10);
        carry = total / 10;
    }
    // The two highest orders added give the lowest highest order; above it only what the
    // product itself reaches.
    const std::size_t length = n + m - 1;
    while (digits.size() > length && digits.back() == 0)
        digits.pop_back();
    return valueText(sign, digits, a.lowestOrder() + b.lowestOrder());
}

} // namespace

std::optional<Text> expandedValueOnly(char16_t operation, TextView first, TextView second,
                                      char16_t resultSign, char16_t base) {
    if (expanded::baseValue(base) != 10)
        return std::nullopt;
    const std::optional<ExactDecimal> a = readMagnitude(first);
    const std::optional<ExactDecimal> b = readMagnitude(second);
    if (!a || !b)
        return std::nullopt;
    switch (operation) {
    case u'+':
        return sumValue(*a, *b, resultSign);
    case u'-':
        // The sign rule puts the larger magnitude first; anything else is left to the
        // expanded calculation.
        if (compareMagnitudes(*a, *b) < 0)
            return std::nullopt;
        return differenceValue(*a, *b, resultSign);
    case u'·':
        return productValue(*a, *b, resultSign);
    default:
        return std::nullopt;
    }
}

} // namespace tvime
