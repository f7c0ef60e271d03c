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

// Characters written per unit of each kind of working, fitted to the working actually
// written for the digits that make the most of it (nines, which carry at every order, and
// a power of ten less nines, which borrows at every order) and rounded up, so the estimate
// is never below the working and within twice it for such digits:
// - an addition or subtraction rewrites, for every carry or borrow, a line holding the
//   terms of the operands, so its expanded working grows with the square of each length;
// - a multiplication writes, for each pair of digits, lines that hold the pairs still left,
//   and its lines grow with the square of the number of pairs;
// - the tally working writes a few short lines per digit of a sum, and per pair of digits
//   of a product lines that grow with the length of the operands.
constexpr std::uint64_t sumPerCalculation = 100;
constexpr std::uint64_t sumPerSquaredLongerDigit = 240;
constexpr std::uint64_t additionPerSquaredShorterDigit = 185;
constexpr std::uint64_t subtractionPerSquaredShorterDigit = 70;
constexpr std::uint64_t productPerSquaredPair = 500;
constexpr std::uint64_t productPerPair = 200;
constexpr std::uint64_t sumTallyPerDigit = 75;
constexpr std::uint64_t productTallyPerPair = 640;
constexpr std::uint64_t productTallyPerPairAndDigit = 4;
constexpr std::uint64_t divisionPerDigitSquared = 10'000;

// A carry runs through both operands' terms; a borrow mostly through the longer one's.
std::uint64_t expandedWorking(char16_t operation, std::uint64_t a, std::uint64_t b) {
    if (operation == u'·')
        return productPerSquaredPair * (a * b) * (a * b) + productPerPair * a * b;
    const std::uint64_t longer = std::max(a, b);
    const std::uint64_t shorter = std::min(a, b);
    const std::uint64_t perShorter =
        operation == u'+' ? additionPerSquaredShorterDigit : subtractionPerSquaredShorterDigit;
    return sumPerCalculation + sumPerSquaredLongerDigit * longer * longer +
           perShorter * shorter * shorter;
}

std::uint64_t tallyWorking(char16_t operation, std::uint64_t a, std::uint64_t b) {
    if (operation == u'·')
        return a * b * (productTallyPerPair + productTallyPerPairAndDigit * (a + b));
    return sumTallyPerDigit * (a + b);
}

} // namespace

Refusal nestingRefusal(TextView equation) {
    std::int64_t depth = 0;
    for (const char16_t c : equation) {
        depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
        if (depth > maxNestingDepth)
            return messages::nestingTooDeep;
    }
    return {};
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

Refusal calculationRefusal(char16_t operation, TextView first, TextView second,
                           const ShownWorking& shown, std::size_t listSize) {
    const std::size_t a = digitCount(first);
    const std::size_t b = digitCount(second);
    if (a > maxNumberDigits || b > maxNumberDigits)
        return messages::numberTooLong;
    if (operation == u':' && (a > maxDivisionDigits || b > maxDivisionDigits))
        return messages::divisionNumberTooLong;
    if (listSize + estimatedWorking(operation, a, b, shown) > maxCalculationCharacters)
        return messages::workingTooLong;
    return {};
}

} // namespace tvime
