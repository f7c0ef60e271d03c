#include "solver/limits.h"

#include <algorithm>

#include "approximation/working_estimate.h"
#include "expanded/expanded_operations.h"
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
    // A division estimates its own working from the trials it will make, which its settings
    // decide; it refuses before its first trial when that does not fit.
    if (operation == u':')
        return 0;
    return estimatedOperationWorking(operation, a, b, {shown.expanded, shown.tally});
}

std::uint64_t estimatedWorkingOf(char16_t operation, TextView first, TextView second,
                                 const ShownWorking& shown, char16_t base) {
    if (operation == u':' || (!shown.expanded && !shown.tally))
        return 0;
    // Numbers beyond the digit limit are refused before any estimate counts.
    if (digitCount(first) > maxNumberDigits || digitCount(second) > maxNumberDigits)
        return estimatedWorking(operation, digitCount(first), digitCount(second), shown);
    // The working is counted from the digits themselves, up to just past the bound: beyond
    // it the calculation is refused whatever the exact figure. A small margin on top keeps
    // the estimate above the working should a line ever be written longer than counted,
    // and refuses only what lies within a sixty-fourth of the bound.
    const std::uint64_t counted = countedOperationWorking(
        operation, first, second, {shown.expanded, shown.tally}, base, maxCalculationCharacters);
    return counted + counted / 64 + 16;
}

namespace {

// Digits after the point of a numeral.
std::size_t fractionDigits(TextView numeral) {
    const std::size_t point = numeral.find(u'.');
    return point == TextView::npos ? 0 : numeral.size() - point - 1;
}

// How far above the fitted estimate the quick bound lies: the estimate is fitted to the
// digits that write the most, so other digits write less, and this leaves room for its fit.
constexpr std::uint64_t quickBoundMargin = 2;

} // namespace

WorkingBound workingBound(char16_t operation, TextView first, TextView second,
                          const ShownWorking& shown, char16_t base, std::size_t listSize) {
    if (operation == u':' || (!shown.expanded && !shown.tally))
        return {};
    std::size_t a = digitCount(first);
    std::size_t b = digitCount(second);
    if (base == u'A' && a <= maxNumberDigits && b <= maxNumberDigits) {
        // A sum or difference works on both numbers padded to the longer fraction.
        if (operation == u'+' || operation == u'-') {
            const std::size_t fa = fractionDigits(first);
            const std::size_t fb = fractionDigits(second);
            a += fb > fa ? fb - fa : 0;
            b += fa > fb ? fa - fb : 0;
        }
        const std::uint64_t fitted = estimatedWorking(operation, a, b, shown);
        if (listSize + quickBoundMargin * fitted <= maxCalculationCharacters)
            return {quickBoundMargin * fitted, fitted};
    }
    const std::uint64_t counted = estimatedWorkingOf(operation, first, second, shown, base);
    return {counted, counted};
}

Refusal calculationRefusal(char16_t operation, TextView first, TextView second,
                           std::uint64_t estimate, std::size_t listSize) {
    const std::size_t a = digitCount(first);
    const std::size_t b = digitCount(second);
    if (a > maxNumberDigits || b > maxNumberDigits)
        return messages::numberTooLong;
    if (operation == u':' && (a > maxDivisionDigits || b > maxDivisionDigits))
        return messages::divisionNumberTooLong;
    if (listSize + estimate > maxCalculationCharacters)
        return messages::workingTooLong;
    return {};
}

} // namespace tvime
