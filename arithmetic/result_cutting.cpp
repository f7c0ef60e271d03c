#include "arithmetic/result_cutting.h"

#include "arithmetic/digit_values.h"
#include "notation/character_sets.h"

namespace tvime {

namespace {

std::int64_t fractionDigitsOf(TextView value) {
    const std::size_t point = value.find(u'.');
    return point == TextView::npos ? 0 : static_cast<std::int64_t>(value.size() - point - 1);
}

// Keeps `digits` digits after the point; with none the point goes too.
Text keepFractionDigits(TextView value, std::int64_t digits) {
    const std::size_t point = value.find(u'.');
    if (point == TextView::npos)
        return Text(value);
    const std::size_t kept = digits == 0 ? point : point + 1 + static_cast<std::size_t>(digits);
    return Text(value.substr(0, kept));
}

// Leading zeros go, keeping one digit before the point. A result of two
// characters or less, or one without a sign, stays as it is.
Text dropLeadingZeros(Text value) {
    if (value.size() <= 2 || !isSign(value[0]))
        return value;
    std::size_t first = 1;
    const std::size_t point = value.find(u'.');
    if (point != Text::npos) {
        while (value[first] == u'0' && point - first + 1 != 2)
            ++first;
    } else {
        while (value[first] == u'0' && value.size() - first > 1)
            ++first;
    }
    value.erase(1, first - 1);
    return value;
}

Text padFraction(Text value, std::int64_t digits) {
    if (digits == 0)
        return value;
    if (value.find(u'.') == Text::npos)
        value.push_back(u'.');
    const std::int64_t missing = digits - fractionDigitsOf(value);
    if (missing > 0)
        value.append(static_cast<std::size_t>(missing), u'0');
    return value;
}

// A zero is written without a minus sign, whether it came out of the calculation as "-0"
// or was cut to zero ("-0.0004" with 3 digits).
Text withoutMinusOnZero(Text value) {
    if (!value.empty() && value[0] == u'-' && isZeroNumeral(TextView(value).substr(1)))
        value[0] = u'+';
    return value;
}

} // namespace

bool isZeroNumeral(TextView numeral) {
    bool digit = false;
    for (char16_t c : numeral) {
        if (c >= u'1' && c <= u'9')
            return false;
        if (c == u'0')
            digit = true;
        else if (c != u'.')
            return false;
    }
    return digit;
}

Text cutIntermediateResult(TextView value, std::int64_t digits) {
    return withoutMinusOnZero(dropLeadingZeros(keepFractionDigits(value, digits)));
}

Text cutFinalResult(TextView value, std::int64_t digits, bool round) {
    Text cut;
    if (!round) {
        cut = keepFractionDigits(value, digits);
    } else {
        cut = keepFractionDigits(value, digits + 1);
        if (value.find(u'.') != TextView::npos && fractionDigitsOf(cut) == digits + 1)
            cut = roundingStep(cut);
    }
    return withoutMinusOnZero(padFraction(dropLeadingZeros(std::move(cut)), digits));
}

Text cutEvaluatorValue(TextView value, std::int64_t digits) {
    return padFraction(dropLeadingZeros(keepFractionDigits(value, digits)), digits);
}

} // namespace tvime
