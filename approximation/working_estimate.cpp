#include "approximation/working_estimate.h"

#include <algorithm>

namespace tvime {

namespace {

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

std::uint64_t estimatedOperationWorking(char16_t operation, std::uint64_t firstDigits,
                                        std::uint64_t secondDigits, const WorkingSwitches& shown) {
    std::uint64_t estimate = 0;
    if (shown.expanded)
        estimate += expandedWorking(operation, firstDigits, secondDigits);
    if (shown.tally)
        estimate += tallyWorking(operation, firstDigits, secondDigits);
    return estimate;
}

} // namespace tvime
