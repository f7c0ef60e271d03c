#include "solver/limits.h"

#include <algorithm>

#include "notation/messages.h"

namespace tvime {

namespace {

// True when `message` names `number` as a word of its own (" 2000 "), so a bound and
// the message that states it cannot drift apart: a changed bound fails to build until
// its message says the same.
constexpr bool namesNumber(TextView message, std::int64_t number) {
    char16_t word[26] = {u' '};
    std::size_t length = 1;
    putNumber(number, [&](char16_t c) { word[length++] = c; });
    word[length++] = u' ';
    return message.find(TextView(word, length)) != TextView::npos;
}

static_assert(namesNumber(messages::numberTooLong, static_cast<std::int64_t>(maxNumberDigits)));
static_assert(namesNumber(messages::divisionNumberTooLong,
                          static_cast<std::int64_t>(maxDivisionDigits)));
static_assert(namesNumber(messages::nestingTooDeep, maxNestingDepth));

// Characters written per unit of each kind of working, rounded up from reports
// actually written: a multiplication writes, for each pair of digits, lines that
// hold the pairs still left; an addition or subtraction, for each merge, lines that
// hold every term; tally working adds a few short lines per digit operation; a
// division writes its trials for every order of the quotient.
constexpr std::uint64_t productLinesPerPairSquared = 500;
constexpr std::uint64_t sumLinesPerTermSquared = 300;
constexpr std::uint64_t tallyPerDigitPair = 1000;
constexpr std::uint64_t tallyPerDigit = 100;
constexpr std::uint64_t divisionPerDigitSquared = 10'000;

std::uint64_t expandedWorking(char16_t operation, std::uint64_t a, std::uint64_t b) {
    if (operation == u'·')
        return productLinesPerPairSquared * (a * b) * (a * b);
    return sumLinesPerTermSquared * (a + b) * (a + b);
}

std::uint64_t tallyWorking(char16_t operation, std::uint64_t a, std::uint64_t b) {
    if (operation == u'·')
        return tallyPerDigitPair * a * b;
    return tallyPerDigit * (a + b);
}

} // namespace

std::optional<TextView> nestingRefusal(TextView equation) {
    std::int64_t depth = 0;
    for (const char16_t c : equation) {
        depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
        if (depth > maxNestingDepth)
            return messages::nestingTooDeep;
    }
    return std::nullopt;
}

std::size_t digitCount(TextView numeral) {
    return static_cast<std::size_t>(std::count_if(
        numeral.begin(), numeral.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }));
}

std::uint64_t estimatedWorking(char16_t operation, std::size_t firstDigits,
                               std::size_t secondDigits, const ShownWorking& shown) {
    // Both counts are bounded by the digit limit, so no product below overflows.
    const std::uint64_t a = std::min(firstDigits, maxNumberDigits);
    const std::uint64_t b = std::min(secondDigits, maxNumberDigits);
    if (operation == u':')
        return shown.approximation ? divisionPerDigitSquared * (a + b) * (a + b) : 0;
    std::uint64_t estimate = 0;
    if (shown.expanded)
        estimate += expandedWorking(operation, a, b);
    if (shown.tally)
        estimate += tallyWorking(operation, a, b);
    return estimate;
}

std::optional<TextView> calculationRefusal(char16_t operation, TextView first, TextView second,
                                           const ShownWorking& shown, std::size_t listSize) {
    const std::size_t a = digitCount(first);
    const std::size_t b = digitCount(second);
    if (a > maxNumberDigits || b > maxNumberDigits)
        return messages::numberTooLong;
    if (operation == u':' && (a > maxDivisionDigits || b > maxDivisionDigits))
        return messages::divisionNumberTooLong;
    if (listSize + estimatedWorking(operation, a, b, shown) > maxCalculationCharacters)
        return messages::workingTooLong;
    return std::nullopt;
}

} // namespace tvime
