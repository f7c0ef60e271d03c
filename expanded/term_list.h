#pragma once
// The list of digit terms that the expanded addition, subtraction and
// multiplication rewrite: terms in term-number order, an index from order to
// the terms holding it, the merge of equal orders, the lines written from the
// list and the reading of the result.

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "arithmetic/tally.h"
#include "expanded/expanded_operations.h"
#include "notation/text.h"

namespace tvime::expanded {

/// One digit term: digit · base ^ order, with its order text as its power entry writes it.
struct Term {
    std::int64_t digit = 0;
    std::int64_t order = 0;
    Text orderText;
    char16_t sign = u'+';
};

/// How digits are written: sums and differences as one digit character while they fit,
/// products and sums inside a multiplication always in decimal.
enum class DigitStyle { Characters, Decimal };

/// Terms kept in term-number order. Terms are appended at the end and removed from
/// anywhere, so term-number order is creation order and an id never changes.
class TermList {
  public:
    using Id = std::uint32_t;
    static constexpr Id none = static_cast<Id>(-1);
    /// Tells which terms the operation still has to treat (carry, borrow, decompose).
    using FlagRule = std::function<bool(const Term&)>;

    /// With `collapse` set, a term appended at an order that already holds one is added
    /// into that term at once. Only a calculation that writes nothing may collapse: the
    /// value is the same, the merges are not written one by one.
    explicit TermList(FlagRule rule, bool collapse = false)
        : rule_(std::move(rule)), collapse_(collapse) {}

    Id append(Term term);
    void remove(Id id);

    const Term& operator[](Id id) const { return terms_[id]; }
    std::size_t size() const { return count_; }
    Id first() const { return head_; }
    Id next(Id id) const { return next_[id]; }

    /// The lowest term with another term of its order and the lowest such other term.
    std::pair<Id, Id> equalOrderPair() const;
    /// The lowest flagged term with an id of at least `from`.
    Id firstFlagged(Id from = 0) const;
    /// The lowest term of `order`, or none.
    Id lowestWithOrder(std::int64_t order) const;
    /// The highest order of any term; 0 for an empty list.
    std::int64_t highestOrder() const;
    bool anyNegative() const;

    /// The term text of `id` without its leading sign, as `Writer` writes it. A long working
    /// repeats every term in every line, so each text is put together once and then copied.
    /// A list that collapses changes its terms and writes nothing, so it never asks.
    TextView body(Id id, char16_t base, DigitStyle style) const;

  private:
    Id leadWithPartner(std::int64_t order) const;
    void addInto(Id id, const Term& term);
    void indexTerm(Id id, bool add);

    FlagRule rule_;
    bool collapse_ = false;
    std::vector<Term> terms_;
    std::vector<Id> next_, previous_;
    Id head_ = none, tail_ = none;
    std::size_t count_ = 0;
    std::set<std::pair<std::int64_t, Id>> byOrder_;
    std::set<Id> pairLeads_;
    std::set<Id> flagged_;
    mutable Text bodies_;                     // the term texts asked for so far, one after another
    mutable std::vector<std::size_t> bodyAt_; // where each starts in bodies_, or npos
    mutable std::vector<std::uint16_t> bodyLength_;
};

/// A short text put together on the stack and appended at once: a long working is mostly
/// term texts, and appending them character by character would dominate its cost.
class ShortText {
  public:
    void put(char16_t c) {
        if (size_ < capacity)
            buffer_[size_++] = c;
    }
    void put(TextView text) {
        for (char16_t c : text)
            put(c);
    }
    /// A digit by its character while it fits one (Characters style), else in decimal.
    void putDigit(std::int64_t value, DigitStyle style);
    /// g "(" m ")" of an order text.
    void putOrderGroup(TextView orderText);
    void appendTo(Text& out) const { out.append(buffer_, size_); }

  private:
    // Room for two terms with digits and orders of twenty characters each.
    static constexpr std::size_t capacity = 192;
    char16_t buffer_[capacity];
    std::size_t size_ = 0;
};

/// A digit as the list writes it: a lone character by its digit value, else decimal.
std::int64_t readDigitText(TextView text);

/// The base as a number; a character that names no usable base counts as ten.
std::int64_t baseValue(char16_t base);

/// The terms of a positional list in term-number order, each with sign "+".
std::vector<Term> readPositionalList(TextView list);

/// Digit count of a signed numeral: its length less the sign and the point.
std::size_t operandDigitCount(TextView operand);

/// The order a term of order text `orderText` gets after a merge: read through the digit
/// values, so "A" is written "10".
Text mergedOrderText(TextView orderText);

/// "+" followed by the order text, or the order text itself when it carries a "-".
Text signedOrder(TextView orderText);

/// Everything one expanded calculation shares while it writes: the call, the working
/// buffer and how terms are written.
struct Writer {
    const ExpandedCall& call;
    Text& working;
    DigitStyle style;

    bool expanded() const { return call.switches.expanded; }
    bool tally() const { return call.switches.tally; }
    /// Neither working is written: only the value counts.
    bool valueOnly() const { return !call.switches.expanded && !call.switches.tally; }
    /// The working of a tally operation goes here when its switch is on, else nowhere.
    Text* tallyWorking() const { return call.switches.tally ? &working : nullptr; }

    /// Makes room at once for about `lines` lines of `termsPerLine` terms, so a long working
    /// is not copied each time it outgrows its buffer.
    void reserveLines(std::size_t lines, std::size_t termsPerLine) const;

    void digit(std::int64_t value) const;
    void digitText(Text& out, std::int64_t value) const;
    /// g "(" m ")" of an order text.
    void orderGroup(TextView orderText) const;
    /// "(" b ")/" g "(" m ")".
    void powerText(TextView orderText) const;
    /// "+(+(" d ")·+(+" power "))".
    void termText(const Term& term) const;
    /// The sign, then the term text; the first of a line loses the "+" after its sign.
    void signedTermText(const Term& term, bool firstInLine) const;
    /// Term texts of all terms but `skipA` and `skipB`, "+" between them, and a trailing
    /// "+" after each when `trailingPlus`.
    void termTexts(const TermList& list, TermList::Id skipA = TermList::none,
                   TermList::Id skipB = TermList::none, bool trailingPlus = false) const;
    /// Signed term texts of all terms but `skipA` and `skipB`; returns how many were written.
    std::size_t signedTermTexts(const TermList& list, TermList::Id skipA = TermList::none,
                                TermList::Id skipB = TermList::none) const;
    /// The result sign and "(": the opening of a line.
    void open() const;
    /// ")=#": the end of a line.
    void close() const;
    /// The line of a list: result sign, "(", the term texts, ")", "=", "#".
    void listLine(const TermList& list) const;
    /// The signed line of a list; one term stands without the bracket.
    void signedListLine(const TermList& list) const;
};

/// The rules a merge of two equal orders follows in one operation.
struct MergeRules {
    /// Operation passed to the tally digit operation; empty when each merge takes it from the
    /// sign of its second term.
    TextView operation;
    bool signedTerms = false;
};

/// Merges terms of equal order, two at a time, lowest pair first, until each order occurs
/// once; every merge appends its lines.
void mergeEqualOrders(TermList& list, const MergeRules& rules, const Writer& writer);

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

/// Writes the eight lines of taking term `id` apart into a carry and a remainder, with the
/// tally working of the split and of the next order between them.
void regroupLines(const TermList& list, TermList::Id id, const Regrouping& step,
                  const Writer& writer);

/// The terms of `list` appended to `into`.
void appendAll(TermList& into, std::vector<Term> terms);

/// Reads the value off the list from the highest order down and writes the sorted list's
/// line when it differs from the list as it stands.
Text readResult(const TermList& list, const Writer& writer);

} // namespace tvime::expanded
