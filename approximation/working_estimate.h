#pragma once
// Estimates of the working an expanded calculation writes, made from the digit counts of its
// operands before it starts, so work that would not fit can be refused before it is done.

#include <cstdint>

#include "expanded/expanded_operations.h"
#include "notation/text.h"

namespace tvime {

/// An upper estimate of the characters of working one calculation ("+", "-" or "·") on
/// numbers of these digit counts writes with `shown` working; within twice the working for
/// the digits that make the most of it.
std::uint64_t estimatedOperationWorking(char16_t operation, std::uint64_t firstDigits,
                                        std::uint64_t secondDigits, const WorkingSwitches& shown);

} // namespace tvime
