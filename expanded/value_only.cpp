#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "expanded/expanded_operations.h"
#include "expanded/term_list.h"

namespace tvime {

namespace {

// The digits of a magnitude after the sign rule: "+", one or more digits, then optionally a point
// and one or more digits. The digit at order o stands at whole - 1 - o of `digits`.
struct Digits {
    std::vector<unsigned char> digits; // every digit, the point left out
    std::int64_t whole = 0;            // digits before the point
    std::int64_t fraction = 0;         // digits after it

    std::int64_t highest() const { return whole - 1; }
    std::int64_t lowest() const { return -fraction; }
    int at(std::int64_t order) const {
        if (order > highest() || order < lowest())
            return 0;
        return digits[static_cast<std::size_t>(highest() - order)];
    }
};

std::optional<Digits> readDigits(TextView operand) {
    if (operand.empty() || operand.front() != u'+')
        return std::nullopt;
    operand.remove_prefix(1);
    Digits d;
    d.digits.reserve(operand.size());
    bool point = false;
    for (const char16_t c : operand) {
        if (c == u'.' && !point && d.whole > 0) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        d.digits.push_back(static_cast<unsigned char>(c - u'0'));
        ++(point ? d.fraction : d.whole);
    }
    if (d.whole == 0 || (point && d.fraction == 0))
        return std::nullopt;
    return d;
}

// -1, 0 or 1 as the first magnitude is smaller, equal or larger.
int compareMagnitudes(const Digits& a, const Digits& b) {
    const std::int64_t high = std::max(a.highest(), b.highest());
    const std::int64_t low = std::min(a.lowest(), b.lowest());
    for (std::int64_t order = high; order >= low; --order)
        if (a.at(order) != b.at(order))
            return a.at(order) < b.at(order) ? -1 : 1;
    return 0;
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
Text orderByOrder(const Digits& a, const Digits& b, char16_t sign, Step step) {
    const std::int64_t low = std::min(a.lowest(), b.lowest());
    const std::int64_t high = std::max(a.highest(), b.highest());
    std::vector<unsigned char> digits;
    digits.reserve(static_cast<std::size_t>(high - low + 2));
    int passed = 0;
    for (std::int64_t order = low; order <= high; ++order) {
        const auto [digit, next] = step(a.at(order), b.at(order), passed);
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
Text sumValue(const Digits& a, const Digits& b, char16_t sign) {
    return orderByOrder(a, b, sign, [](int x, int y, int carry) {
        const int sum = x + y + carry;
        return OrderStep{sum % 10, sum / 10};
    });
}

// The smaller magnitude taken from the larger with borrows: every order of either operand (the
// larger magnitude comes first, so the highest order borrows nothing).
Text differenceValue(const Digits& a, const Digits& b, char16_t sign) {
    return orderByOrder(a, b, sign, [](int x, int y, int borrow) {
        const int difference = x - y - borrow;
        return difference < 0 ? OrderStep{difference + 10, 1} : OrderStep{difference, 0};
    });
}

// Every pair of digits multiplied and the partial products carried: the orders from the two
// lowest added up to the two highest added, and higher while the product reaches there.
Text productValue(const Digits& a, const Digits& b, char16_t sign) {
    const std::size_t n = a.digits.size();
    const std::size_t m = b.digits.size();
    std::vector<std::uint64_t> sums(n + m, 0); // index: order less the lowest
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t x = a.digits[n - 1 - i];
        if (x == 0)
            continue;
        for (std::size_t j = 0; j < m; ++j)
            sums[i + j] += x * b.digits[m - 1 - j];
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
    return valueText(sign, digits, a.lowest() + b.lowest());
}

} // namespace

std::optional<Text> expandedValueOnly(char16_t operation, TextView first, TextView second,
                                      char16_t resultSign, char16_t base) {
    if (expanded::baseValue(base) != 10)
        return std::nullopt;
    const std::optional<Digits> a = readDigits(first);
    const std::optional<Digits> b = readDigits(second);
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
