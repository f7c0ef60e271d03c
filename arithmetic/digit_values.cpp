#include "arithmetic/digit_values.h"

#include <algorithm>

#include "notation/character_sets.h"

namespace tvime {

namespace {

// The digit characters above nine and the decimal texts of their values, side by side.
constexpr TextView letterDigits = u"ABCDEFGHK";
constexpr const char16_t* letterValues[] = {u"10", u"11", u"12", u"13", u"14",
                                            u"15", u"16", u"17", u"18"};

/// The sign of a text (empty when it has none) and the rest after it.
struct SignedText {
    TextView sign;
    TextView rest;
};

SignedText splitSign(TextView text) {
    if (!text.empty() && isSign(text.front()))
        return {text.substr(0, 1), text.substr(1)};
    return {TextView(), text};
}

/// Index 0..8 of `rest` among the letter digits, -1 when it is none of them.
int letterIndex(TextView rest) {
    if (rest.size() != 1)
        return -1;
    auto found = letterDigits.find(rest.front());
    return found == TextView::npos ? -1 : static_cast<int>(found);
}

/// Index 0..8 of `rest` among the decimal texts "10".."18", -1 when it is none of them.
int valueIndex(TextView rest) {
    for (int i = 0; i < 9; ++i)
        if (rest == letterValues[i])
            return i;
    return -1;
}

/// A numeral taken apart for comparison: its integer digits without leading zeros and
/// its fraction digits without trailing zeros, so equal values give equal parts.
struct NumeralParts {
    bool negative = false;
    TextView integer;
    TextView fraction;

    bool isZero() const { return integer.empty() && fraction.empty(); }
};

NumeralParts splitNumeral(TextView numeral) {
    NumeralParts parts;
    SignedText signedText = splitSign(numeral);
    parts.negative = signedText.sign == u"-";
    TextView digits = signedText.rest;
    auto point = digits.find(u'.');
    parts.integer = digits.substr(0, point);
    if (point != TextView::npos)
        parts.fraction = digits.substr(point + 1);
    while (!parts.integer.empty() && parts.integer.front() == u'0')
        parts.integer.remove_prefix(1);
    while (!parts.fraction.empty() && parts.fraction.back() == u'0')
        parts.fraction.remove_suffix(1);
    return parts;
}

/// Compares two digit runs character by character as digit values.
/// The shorter run counts as followed by zeros; both runs end without a zero here.
int compareDigitRuns(TextView first, TextView second) {
    std::size_t common = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < common; ++i) {
        int a = digitValue(first[i]);
        int b = digitValue(second[i]);
        if (a != b)
            return a > b ? 1 : -1;
    }
    if (first.size() == second.size())
        return 0;
    return first.size() > second.size() ? 1 : -1;
}

int compareMagnitudes(const NumeralParts& first, const NumeralParts& second) {
    // More integer digits (without leading zeros) means a higher leading order.
    if (first.integer.size() != second.integer.size())
        return first.integer.size() > second.integer.size() ? 1 : -1;
    int integerResult = compareDigitRuns(first.integer, second.integer);
    if (integerResult != 0)
        return integerResult;
    return compareDigitRuns(first.fraction, second.fraction);
}

/// Adds one unit at the last digit of `numeral`: nines turn to zero and the step moves on;
/// when every digit was a nine, or none is left, a "1" goes directly after the sign.
void raiseLastDigit(Text& numeral) {
    std::size_t firstDigit = !numeral.empty() && isSign(numeral.front()) ? 1 : 0;
    for (std::size_t i = numeral.size(); i > firstDigit; --i) {
        char16_t& c = numeral[i - 1];
        if (c == u'.')
            continue;
        if (c == u'9') {
            c = u'0';
            continue;
        }
        if (c >= u'0' && c <= u'8') {
            ++c;
            return;
        }
        numeral.insert(i, 1, u'1');
        return;
    }
    numeral.insert(firstDigit, 1, u'1');
}

} // namespace

int digitValue(char16_t digit) {
    auto found = sets::digitAlphabet.find(digit);
    return digit == noChar || found == TextView::npos ? -1 : static_cast<int>(found);
}

char16_t digitCharacter(int value) {
    if (value < 0 || value >= static_cast<int>(sets::digitAlphabet.size()))
        return noChar;
    return sets::digitAlphabet[static_cast<std::size_t>(value)];
}

Text valueOfDigitText(TextView text) {
    const SignedText signedText = splitSign(text);
    const int index = letterIndex(signedText.rest);
    return index < 0 ? Text(text) : Text(signedText.sign) + letterValues[index];
}

Text digitTextOfValue(TextView text) {
    const SignedText signedText = splitSign(text);
    const int index = valueIndex(signedText.rest);
    return index < 0 ? Text(text)
                     : Text(signedText.sign) + letterDigits[static_cast<std::size_t>(index)];
}

int compareNumeralValues(TextView first, TextView second) {
    NumeralParts a = splitNumeral(first);
    NumeralParts b = splitNumeral(second);
    // Zero has no sign: "+0" and "-0" are equal.
    if (a.isZero() && b.isZero())
        return 0;
    bool aNegative = a.negative && !a.isZero();
    bool bNegative = b.negative && !b.isZero();
    if (aNegative != bNegative)
        return aNegative ? -1 : 1;
    int magnitude = compareMagnitudes(a, b);
    return aNegative ? -magnitude : magnitude;
}

Text roundingStep(TextView numeral) {
    int dropped = digitValue(numeral.empty() ? noChar : numeral.back());
    if (dropped < 0 || dropped > 9)
        return Text(numeral);
    Text out(numeral.substr(0, numeral.size() - 1));
    // A point left last goes with the dropped digit.
    if (!out.empty() && out.back() == u'.')
        out.pop_back();
    if (dropped >= 5) {
        raiseLastDigit(out);
    } else if (out.empty() || (out.size() == 1 && isSign(out.front()))) {
        out.push_back(u'0');
    }
    return out;
}

} // namespace tvime
