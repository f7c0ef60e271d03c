#pragma once
// The settings a solve reads, each at the moment it is used. The window
// answers from its controls, the command line from its flags, tests from a table.

#include "arithmetic/settings.h"
#include "notation/text.h"

namespace tvime {

class SolveOptions {
  public:
    virtual ~SolveOptions() = default;

    /// "Mengde tidelingar" of the final result (Edit2), as typed.
    virtual Text finalFractionDigits() const = 0;
    /// "Grunntal" of the final result (Edit3): one digit character, "A" is ten.
    virtual Text finalBase() const = 0;
    /// "Mengde tidelingar" of intermediate results (Edit6), as typed.
    virtual Text intermediateFractionDigits() const = 0;
    /// "Grunntal" of intermediate results (Edit7).
    virtual Text intermediateBase() const = 0;
    /// "Minsteart" of the division by approximation (Edit18): a number or an order letter.
    virtual Text smallestOrder() const = 0;
    /// "Størsteart" of the division by approximation (Edit19).
    virtual Text greatestOrder() const = 0;
    /// "Mengde artar" of the division by approximation (Edit20).
    virtual Text orderCount() const = 0;

    // Switches answer "1" (checked) or "0".
    /// "Valfrie teikn i oversikta" (CheckBox1): keep the report in canonical notation.
    virtual Text keepCanonical() const = 0;
    /// "Vis rekning om stikktal" (CheckBox3): write the expanded working.
    virtual Text expandedWorking() const = 0;
    /// "Vis oppløysing av tvime" (CheckBox5): append the resolution section.
    virtual Text showResolution() const = 0;
    /// "Vis rekning om opphavstal" (CheckBox7): append the tally working.
    virtual Text tallyWorking() const = 0;
    /// "Vis rekning ved tilnærming" (CheckBox10): show the working of divisions.
    virtual Text approximationWorking() const = 0;
    /// "Avrunding" of the division by approximation (CheckBox11).
    virtual Text roundDivision() const = 0;
    /// "Avrunding" of the final result of a group (CheckBox12).
    virtual Text roundFinal() const = 0;
};

/// The answer of a switch: "1" when it is on, "0" when it is off.
inline Text switchText(bool on) {
    return on ? u"1" : u"0";
}

/// Options held in plain fields, starting from the window's start values.
struct OptionTable final : SolveOptions {
    Text edit2 = Text(startValues::finalFractionDigits);
    Text edit3 = Text(startValues::finalBase);
    Text edit6 = Text(startValues::intermediateFractionDigits);
    Text edit7 = Text(startValues::intermediateBase);
    Text edit18 = Text(startValues::smallestOrder);
    Text edit19 = Text(startValues::greatestOrder);
    Text edit20 = Text(startValues::orderCount);
    Text checkBox1 = switchText(startValues::keepCanonical);
    Text checkBox3 = switchText(startValues::expandedWorking);
    Text checkBox5 = switchText(startValues::showResolution);
    Text checkBox7 = switchText(startValues::tallyWorking);
    Text checkBox10 = switchText(startValues::approximationWorking);
    Text checkBox11 = switchText(startValues::roundDivision);
    Text checkBox12 = switchText(startValues::roundFinal);

    Text finalFractionDigits() const override { return edit2; }
    Text finalBase() const override { return edit3; }
    Text intermediateFractionDigits() const override { return edit6; }
    Text intermediateBase() const override { return edit7; }
    Text smallestOrder() const override { return edit18; }
    Text greatestOrder() const override { return edit19; }
    Text orderCount() const override { return edit20; }
    Text keepCanonical() const override { return checkBox1; }
    Text expandedWorking() const override { return checkBox3; }
    Text showResolution() const override { return checkBox5; }
    Text tallyWorking() const override { return checkBox7; }
    Text approximationWorking() const override { return checkBox10; }
    Text roundDivision() const override { return checkBox11; }
    Text roundFinal() const override { return checkBox12; }
};

} // namespace tvime
