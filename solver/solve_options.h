#pragma once
// The settings a solve reads, each at the moment it is used. The window
// answers from its controls, the command line from its flags, tests from a table.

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

/// Options held in plain fields, starting from the window's start values.
struct OptionTable final : SolveOptions {
    Text edit2 = u"3";
    Text edit3 = u"A";
    Text edit6 = u"3";
    Text edit7 = u"A";
    Text edit18 = u"-2";
    Text edit19 = u"20";
    Text edit20 = u"3";
    Text checkBox1 = u"0";
    Text checkBox3 = u"1";
    Text checkBox5 = u"0";
    Text checkBox7 = u"1";
    Text checkBox10 = u"0";
    Text checkBox11 = u"0";
    Text checkBox12 = u"0";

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
