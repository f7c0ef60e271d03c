#include "arithmetic/positional_list.h"

#include "arithmetic/digit_values.h"
#include "notation/keyed_list.h"

namespace tvime {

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

} // namespace

Text orderText(std::int64_t order) {
    if (order < -largestDigitValue || order > largestDigitValue)
        return toText(order);
    Text text;
    if (order < 0)
        text.push_back(u'-');
    text.push_back(digitCharacter(static_cast<int>(order < 0 ? -order : order)));
    return text;
}

Text buildPositionalList(TextView first, TextView second, TextView base) {
    const OperandDigits operands[] = {takeApart(first), takeApart(second)};
    Text list = u"#";
    list.reserve(16 * (operands[0].digits.size() + operands[1].digits.size()) + 1);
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

} // namespace tvime
