#pragma once
// The working lines written from a term list: every term, list, merge and carry line
// of the expanded addition, subtraction and multiplication is put together here.

#include <cstdint>
#include <utility>
#include <vector>

#include "arithmetic/tally.h"
#include "expanded/expanded_operations.h"
#include "expanded/term_list.h"
#include "notation/display_encoder.h"
#include "notation/text.h"
#include "notation/working_lines.h"

namespace tvime::expanded {

/// Where the working of an expanded calculation goes, fixed when it is compiled: canonical
/// text, text in shown notation, or only its length. Each calculation is written once, and
/// the three outputs are that one writer's targets.
enum class Output : std::uint8_t {
    /// Canonical lines appended to the working.
    Canonical,
    /// Lines written straight in shown notation through one encoder and handed to the tidier
    /// as tidied, with the characters left out counted.
    Shown,
    /// Nothing written: the characters the canonical lines would take are counted, and the
    /// calculation stops once they pass a limit. A list line counts from the lengths its term
    /// list keeps, so counting a sum is linear in its digits, a product in its pairs.
    Length,
};

/// Everything one expanded calculation shares while it writes: the call, where the working
/// goes and how terms are written. The tally working between the lines comes from the table
/// of tally operations, in the notation of the lines around it.
template <Output kind> class Writer {
  public:
    /// A writer of text (Canonical or Shown) into `working`.
    Writer(const ExpandedCall& call, Text& working, DigitStyle style)
        : call(call), style(style),
          working_(&working), shownLines_{working.size(), working.size()} {}
    /// A writer that counts, stopping once the count passes `limit`.
    Writer(const ExpandedCall& call, DigitStyle style, std::uint64_t limit)
        : call(call), style(style), limit_(limit) {}

    const ExpandedCall& call;
    const DigitStyle style;

    bool expanded() const { return call.switches.expanded; }
    bool tally() const { return call.switches.tally; }
    /// Neither working is written: only the value counts.
    bool valueOnly() const { return !call.switches.expanded && !call.switches.tally; }
    /// How a term list of this calculation keeps its term texts.
    static constexpr BodyForm bodyForm() {
        return kind == Output::Shown    ? BodyForm::Shown
               : kind == Output::Length ? BodyForm::Length
                                        : BodyForm::Canonical;
    }
    /// True once a count has passed its limit: the calculation may stop.
    bool stopped() const {
        if constexpr (kind == Output::Length)
            return length_ > limit_;
        return false;
    }
    /// Where the next character goes: the working's size, or the count so far.
    std::size_t written() const {
        if constexpr (kind == Output::Length)
            return static_cast<std::size_t>(length_);
        else
            return working_->size();
    }
    /// Characters the shown notation has left out so far.
    std::size_t removed() const {
        if constexpr (kind == Output::Shown)
            return encoder_.removed();
        return 0;
    }
    /// The working written from `begin` on (a text output's).
    TextView writtenSince(std::size_t begin) const { return TextView(*working_).substr(begin); }
    /// The count of characters the working takes (the Length output's).
    std::uint64_t length() const { return length_; }

    /// The tally digit operation `first` `operation` `second`: its working is written when
    /// its switch is on. Called between lines only.
    TallyResult tally(TextView first, TextView operation, TextView second);

    /// Makes room at once for about `lines` lines of `termsPerLine` terms, so a long working
    /// is not copied each time it outgrows its buffer.
    void reserveLines(std::size_t lines, std::size_t termsPerLine);

    /// Canonical text of the line being written.
    void put(char16_t c) {
        if constexpr (kind == Output::Length)
            ++length_;
        else if constexpr (kind == Output::Shown)
            encoder_.put(c, *working_);
        else
            working_->push_back(c);
    }
    void put(TextView text) {
        if constexpr (kind == Output::Length)
            length_ += text.size();
        else if constexpr (kind == Output::Shown)
            encoder_.put(text, *working_);
        else
            working_->append(text);
    }
    /// Groups this calculation wrote before, in the notation its lines are written in; the
    /// shown notation left `removed` characters out of them. They follow a sign.
    void putWritten(TextView text, std::size_t removed) {
        if constexpr (kind == Output::Shown)
            encoder_.putShown(text, removed, *working_);
        else
            put(text);
    }
    /// As many characters as a text of `length` written before (the Length output's).
    void putLength(std::size_t length) { length_ += length; }
    /// The text of term `id` of `list`, after its sign.
    void putBody(const TermList& list, TermList::Id id);
    /// A number in decimal.
    void number(std::int64_t value);

    void digit(std::int64_t value);
    void digitText(Text& out, std::int64_t value) const;
    /// The sign, then the digit: an operand of a tally digit operation.
    Text signedDigit(char16_t sign, std::int64_t value) const;
    /// g "(" m ")" of an order text.
    void orderGroup(TextView orderText);
    /// "(" b ")/" g "(" m ")".
    void powerText(TextView orderText);
    /// "+(+(" d ")·+(+" power "))".
    void termText(const Term& term);
    /// The sign, then the term text; the first of a line loses the "+" after its sign.
    void signedTermText(const Term& term, bool firstInLine);
    /// "(+(" d ")·+(+" power "))": the term text after its sign.
    void termBodyText(const Term& term);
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
    /// The line of `list` (signed with `signedTerms`) just after terms `i` and `j` were
    /// merged into its last term `merged`, the line of that merge written last: the terms
    /// that stayed are the merge line's run, copied, and the merged term follows.
    void listLineAfterMerge(const TermList& list, TermList::Id i, TermList::Id j,
                            TermList::Id merged, bool signedTerms);
    /// Hands the last lines to the tidier; called once the calculation has written them all.
    void finish();

  private:
    /// How a run of term texts joins its terms.
    enum class Joining : std::uint8_t { Plus, TrailingPlus, Signed };
    /// A run of the term texts of a list, as a line writes it: the list as it stood, the
    /// terms left out and how they were joined, and where the run was written and from which
    /// place of the encoder. The lines of one step mostly write the same run (every line of
    /// a carry, of a decomposition, of one pair's product), so a run written again is copied
    /// from where it was first written.
    struct TermRun {
        const TermList* list = nullptr;
        std::uint64_t changes = 0;
        TermList::Id skipA = TermList::none;
        TermList::Id skipB = TermList::none;
        Joining joining = Joining::Plus;
        std::size_t at = 0;
        std::size_t length = 0;
        std::size_t terms = 0;
        DisplayEncoder before{};
        DisplayEncoder after{};
        /// A run of unsigned term texts written where every sign "+" of a term goes keeps
        /// where the text of each of its terms begins and ends, from `at`: a later run of the
        /// same list copies the stretches of terms it shares with it.
        bool pieced = false;
        /// Offsets from `at`: a run is the terms of one line, which the bound of the
        /// calculation list keeps far below four thousand million characters.
        struct Piece {
            TermList::Id id;
            std::uint32_t begin;
            std::uint32_t end;
        };
        std::vector<Piece> pieces; ///< in list order

        bool sameAs(const TermRun& other) const {
            return list == other.list && changes == other.changes && skipA == other.skipA &&
                   skipB == other.skipB && joining == other.joining;
        }
    };
    /// Copies the run when it was the last one written from this place; false when not.
    bool repeatRun(const TermRun& run);
    /// Copies the last run, written from this place, and gives where the copy begins.
    std::size_t copyLastRun();
    /// Remembers the run just written from `run.at` with `run.terms` terms.
    void keepRun(TermRun& run);
    template <typename Write> std::size_t writeRun(TermRun run, Write&& write);
    /// The unsigned term texts of `run`, each term's text copied from the last run where it
    /// has it there, the others written; gives how many terms were written.
    std::size_t piecedTermTexts(const TermList& list, TermRun& run);
    /// A pieced run being written, and what its shown text has left out so far.
    struct PiecedRun {
        TermRun& run;
        bool trailing;
        std::size_t removed = 0;
    };
    void copyPieces(const TermList& list, std::size_t first, std::size_t last, PiecedRun& pieced);
    void writePiece(const TermList& list, TermList::Id id, PiecedRun& pieced);
    /// What the shown text of term `id` leaves out of its canonical text after a joiner.
    std::size_t removedOfTerm(const TermList& list, TermList::Id id) const;

    /// The terms of `list` but `skipA` and `skipB` that a line writes, and their texts'
    /// lengths (the Length output's).
    std::pair<std::size_t, std::uint64_t> termsLeft(const TermList& list, TermList::Id skipA,
                                                    TermList::Id skipB) const;
    void handOverShownLines();
    /// Before shown lines are added: any canonical lines written since the last shown ones
    /// are tidied, and the shown ones before them handed over.
    void tidyCanonicalLines();

    Text* working_ = nullptr;
    DisplayEncoder encoder_{};
    /// The lines written in shown notation and not yet handed to the tidier.
    LineStretch shownLines_{};
    /// What the encoder had left out when lines were last handed over.
    std::size_t removedHandedOver_ = 0;
    std::uint64_t length_ = 0;
    std::uint64_t limit_ = 0;
    TermRun lastRun_{};
    TermRun nextRun_{}; ///< where a pieced run is put together, its arrays kept for the next
};

/// The line of merging terms `i` and `j` of one order: the other terms, then the two digits
/// joined by `operation` times the power of `orderText`.
template <Output kind>
void mergeLine(const TermList& list, TermList::Id i, TermList::Id j, char16_t operation,
               TextView orderText, bool signedTerms, Writer<kind>& w);

/// The line of a list read off from the highest order down: one term per digit.
template <Output kind>
void sortedListLine(const std::vector<std::int64_t>& digits, std::int64_t highest, Writer<kind>& w);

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
template <Output kind> struct RegroupLines {
    const TermList& list;
    TermList::Id id;
    const Regrouping& step;
    Writer<kind>& w;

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
