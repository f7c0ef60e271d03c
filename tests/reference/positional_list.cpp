#include "reference/positional_list.h"

#include <algorithm>

#include "arithmetic/digit_values.h"
#include "arithmetic/positional_list.h"
#include "reference/keyed_list.h"

namespace tvime::reference {

namespace {

/// The digits of one signed numeral and the order of its first digit.
struct OperandDigits {
    Text digits;
    std::int64_t leadingOrder = 0;
};

// The sign goes; a point fixes the order of the first digit and is dropped, without a point
// the last digit has order 0.
OperandDigits takeApart(TextView operand) {
    OperandDigits result;
    if (operand.empty())
        return result;
    TextView rest = operand.substr(1);
    auto point = rest.find(u'.');
    if (point == TextView::npos) {
        result.digits = Text(rest);
        result.leadingOrder = static_cast<std::int64_t>(rest.size()) - 1;
        return result;
    }
    result.leadingOrder = static_cast<std::int64_t>(point) + 1 - 2;
    result.digits = Text(rest.substr(0, point));
    result.digits.append(rest.substr(point + 1));
    return result;
}

/// The number an order text stands for ("A" and "10" alike, "-0" is 0).
std::int64_t readOrderText(TextView text) {
    std::int64_t value = 0;
    return parseWholeNumber(valueOfDigitText(text), value) ? value : 0;
}

// Column 1 of a positional list holds the power "A/order", column 2 the digit.
void fillTerm(expanded::Term& term, const KeyedEntry& entry) {
    if (entry.column == 1) {
        auto slash = entry.value.find(u'/');
        term.orderText = Text(slash == TextView::npos ? TextView() : entry.value.substr(slash + 1));
        term.order = readOrderText(term.orderText);
    } else if (entry.column == 2) {
        term.digit = expanded::readDigitText(entry.value);
    }
}

} // namespace

Text positionalListText(TextView first, TextView second, TextView base) {
    const OperandDigits operands[] = {takeApart(first), takeApart(second)};
    Text list = u"#";
    std::int64_t row = 0;
    Text power;
    for (const OperandDigits& operand : operands) {
        std::int64_t order = operand.leadingOrder;
        for (std::size_t i = 0; i < operand.digits.size(); ++i, --order) {
            power.assign(base);
            power.push_back(u'/');
            power.append(orderText(order));
            appendEntry(list, ++row, 1, power);
        }
    }
    row = 0;
    for (const OperandDigits& operand : operands) {
        for (char16_t digit : operand.digits)
            appendEntry(list, ++row, 2, TextView(&digit, 1));
    }
    return list;
}

std::vector<expanded::Term> termsOfPositionalList(TextView list) {
    std::vector<expanded::Term> terms;
    forEachEntry(list, [&terms](const KeyedEntry& entry) {
        if (entry.row < 1)
            return;
        if (static_cast<std::size_t>(entry.row) > terms.size())
            terms.resize(static_cast<std::size_t>(entry.row));
        fillTerm(terms[static_cast<std::size_t>(entry.row - 1)], entry);
    });
    return terms;
}

} // namespace tvime::reference
