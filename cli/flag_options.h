/*
 * Holds the settings of one solve in public fields and hands them to the solver through the
 * SolveOptions overrides. Switches are kept as bool and become text on each call, while digit
 * counts and orders are text throughout. The overrides read the fields when called, so a field
 * changed before the solve takes effect with no further step.
 */
#pragma once
// The settings of a command-line solve, taken from its flags. Each setting
// starts from the value the window's control shows at start.

#include "notation/text.h"
#include "solver/solve_options.h"

namespace tvime::cli {

class FlagOptions final : public SolveOptions {
  public:
    // Named apart from its override, since a class cannot have a data member and a function both
    // called keepCanonical.
    bool keepCanonicalNotation = startValues::keepCanonical;             // --canonical
    bool resolution = startValues::showResolution;                       // --resolution
    // Holds the positive sense although its flag is the negative one: false turns the expanded
    // working off.
    bool expanded = startValues::expandedWorking;                        // --no-expanded
    bool tally = startValues::tallyWorking;                              // --no-tally
    bool approximation = startValues::approximationWorking;              // --approximation
    bool roundingDivision = startValues::roundDivision;                  // --round-division
    bool roundingFinal = startValues::roundFinal;                        // --round
    // Returned as it stands: this class neither parses the text nor checks its range.
    Text fractionDigits = Text(startValues::intermediateFractionDigits); // --fraction-digits
    Text finalDigits = Text(startValues::finalFractionDigits);           // --final-fraction-digits
    Text greatest = Text(startValues::greatestOrder);                    // --greatest-order
    Text smallest = Text(startValues::smallestOrder);                    // --smallest-order
    Text count = Text(startValues::orderCount);                          // --order-count

    Text finalFractionDigits() const override { return finalDigits; }
    // Neither base has a field, so both stay at their start values whatever else is set.
    Text finalBase() const override { return Text(startValues::finalBase); }
    Text intermediateFractionDigits() const override { return fractionDigits; }
    Text intermediateBase() const override { return Text(startValues::intermediateBase); }
    Text smallestOrder() const override { return smallest; }
    Text greatestOrder() const override { return greatest; }
    Text orderCount() const override { return count; }
    Text keepCanonical() const override { return switchText(keepCanonicalNotation); }
    Text expandedWorking() const override { return switchText(expanded); }
    Text showResolution() const override { return switchText(resolution); }
    Text tallyWorking() const override { return switchText(tally); }
    Text approximationWorking() const override { return switchText(approximation); }
    Text roundDivision() const override { return switchText(roundingDivision); }
    Text roundFinal() const override { return switchText(roundingFinal); }
};

} // namespace tvime::cli
