#pragma once
// The settings of a command-line solve, taken from its flags. Each setting
// starts from the value the window's control shows at start.

#include "notation/text.h"
#include "solver/solve_options.h"

namespace tvime::cli {

class FlagOptions final : public SolveOptions {
  public:
    bool keepCanonicalNotation = false; // --canonical
    bool resolution = false;            // --resolution
    bool expanded = true;               // --no-expanded
    bool tally = true;                  // --no-tally
    bool approximation = false;         // --approximation
    bool roundingDivision = false;      // --round-division
    bool roundingFinal = false;         // --round
    Text fractionDigits = u"3";         // --fraction-digits
    Text finalDigits = u"3";            // --final-fraction-digits
    Text greatest = u"20";              // --greatest-order
    Text smallest = u"-2";              // --smallest-order
    Text count = u"3";                  // --order-count

    Text finalFractionDigits() const override { return finalDigits; }
    Text finalBase() const override { return u"A"; }
    Text intermediateFractionDigits() const override { return fractionDigits; }
    Text intermediateBase() const override { return u"A"; }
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

  private:
    static Text switchText(bool on) { return on ? u"1" : u"0"; }
};

} // namespace tvime::cli
