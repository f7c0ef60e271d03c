#pragma once
// The working lines written from a term list: every term, list, merge and carry line
// of the expanded addition, subtraction and multiplication is put together here.

#include <cstdint>
#include <vector>

#include "arithmetic/tally.h"
#include "expanded/expanded_operations.h"
#include "expanded/term_list.h"
#include "notation/display_encoder.h"
#include "notation/text.h"
#include "notation/working_lines.h"

namespace tvime::expanded {

/// Everything one expanded calculation shares while it writes: the call, the working
/// buffer and how terms are written.
///
/// When a tidier is given, the working will be shown tidied: every line is then written
/// straight in shown notation through one encoder, and handed to the tidier as tidied, with
/// the characters left out counted. The tally working between the lines comes shown from
/// the table of tally operations.
struct Writer {
    const ExpandedCall& call;
    Text& working;
    DigitStyle style;
    DisplayEncoder encoder{};
    /// The lines written in shown notation and not yet handed to the tidier.
    LineStretch shownLines{working.size(), working.size()};
    /// What the encoder had left out when lines were last handed over.
    std::size_t removedHandedOver = 0;

    bool expanded() const { return call.switches.expanded; }
    bool tally() const { return call.switches.tally; }
    /// Neither working is written: only the value counts.
    bool valueOnly() const { return !call.switches.expanded && !call.switches.tally; }
    /// The lines are written in shown notation.
    bool shown() const { return call.tidier != nullptr; }
    /// How a term list of this calculation keeps its term texts.
    BodyForm bodyForm() const { return shown() ? BodyForm::Shown : BodyForm::Canonical; }
    /// The tally digit operation `first` `operation` `second`: its working is written when
    /// its switch is on. Called between lines only.
    TallyResult tally(TextView first, TextView operation, TextView second);

    /// Makes room at once for about `lines` lines of `termsPerLine` terms, so a long working
    /// is not copied each time it outgrows its buffer.
    void reserveLines(std::size_t lines, std::size_t termsPerLine);

    /// Canonical text of the line being written.
    void put(char16_t c) {
        if (shown())
            encoder.put(c, working);
        else
            working.push_back(c);
    }
    void put(TextView text) {
        if (shown())
            encoder.put(text, working);
        else
            working.append(text);
    }
    /// Groups this calculation wrote before, in the notation its lines are written in; the
    /// shown notation left `removed` characters out of them. They follow a sign.
    void putWritten(TextView text, std::size_t removed) {
        if (shown())
            encoder.putShown(text, removed, working);
        else
            working.append(text);
    }
    /// The text of term `id` of `list`, after its sign.
    void putBody(const TermList& list, TermList::Id id);
    /// A number in decimal.
    void number(std::int64_t value);

    void digit(std::int64_t value);
    void digitText(Text& out, std::int64_t value);
    /// The sign, then the digit: an operand of a tally digit operation.
    Text signedDigit(char16_t sign, std::int64_t value);
    /// g "(" m ")" of an order text.
    void orderGroup(TextView orderText);
    /// "(" b ")/" g "(" m ")".
    void powerText(TextView orderText);
    /// "+(+(" d ")·+(+" power "))".
    void termText(const Term& term);
    /// The sign, then the term text; the first of a line loses the "+" after its sign.
    void signedTermText(const Term& term, bool firstInLine);
    /// Term texts of all terms but `skipA` and `skipB`, "+" between them, and a trailing
    /// "+" after each when `trailingPlus`.
    void termTexts(const TermList& list, TermList::Id skipA = TermList::none,
                   TermList::Id skipB = TermList::none, bool trailingPlus = false);
    /// Signed term texts of all terms but `skipA` and `skipB`; returns how many were written.
    std::size_t signedTermTexts(const TermList& list, TermList::Id skipA = TermList::none,
                                TermList::Id skipB = TermList::none);
    /// Begins a line with the result sign alone.
    void openBare();
    /// The result sign and "(": the opening of a line.
    void open();
    /// `rest`, then "#": the end of a line.
    void closeWith(TextView rest);
    /// ")=#": the usual end of a line.
    void close() { closeWith(u")="); }
    /// The line of a list: result sign, "(", the term texts, ")", "=", "#".
    void listLine(const TermList& list);
    /// The signed line of a list; one term stands without the bracket.
    void signedListLine(const TermList& list);
    /// Hands the last lines to the tidier; called once the calculation has written them all.
    void finish();

  private:
    void handOverShownLines();
    /// Before shown lines are added: any canonical lines written since the last shown ones
    /// are tidied, and the shown ones before them handed over.
    void tidyCanonicalLines();
};

/// The line of merging terms `i` and `j` of one order: the other terms, then the two digits
/// joined by `operation` times the power of `orderText`.
void mergeLine(const TermList& list, TermList::Id i, TermList::Id j, char16_t operation,
               TextView orderText, bool signedTerms, Writer& w);

/// The line of a list read off from the highest order down: one term per digit.
void sortedListLine(const std::vector<std::int64_t>& digits, std::int64_t highest, Writer& w);

/// What a carry or a borrow writes: a digit that left its place becomes one unit at the next
/// order (term `carry`) and what remains at its own order (term `remainder`).
struct Regrouping {
    bool signedTerms = false;  ///< terms written with the signs of a subtraction
    char16_t baseSign = u'+';  ///< sign of the base in the split ("+(A)" or "-(A)")
    char16_t digitSign = u'+'; ///< sign of the digit in the split
    char16_t operation = u'-'; ///< operation between the digit and the base
    Term carry;
    Term remainder;
};

/// The lines of one carry or borrow being written: the list before it, the term taken apart
/// and how.
struct RegroupLines {
    const TermList& list;
    TermList::Id id;
    const Regrouping& step;
    Writer& w;

    const Term& old() const { return list[id]; }

    /// The digit written as the base and what it differs from the base by.
    void digitAgainstBaseLine();
    /// The base and the tally result `rest` standing for the digit.
    void baseAndRestLine(const TallyResult& rest);
    /// The carry written as the base at the old order.
    void baseAtOrderLine();
    /// The carry written as the base to the power one at the old order.
    void basePowerOneLine();
    /// The carry written as the base to the power one plus the old order.
    void nextOrderSumLine();
    /// The carry as one unit at the next order, `next` the tally result of that order.
    void unitAtNextOrderLine(const TallyResult& next);

  private:
    std::size_t stayingTerms() const;
    template <typename Split> void splitLine(Split&& split);
    template <typename Body> void carryLine(Body&& carryBody);
    void timesOldPower();
};

} // namespace tvime::expanded
