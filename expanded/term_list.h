#pragma once
// The list of digit terms that the expanded addition, subtraction and
// multiplication rewrite: terms in term-number order, an index from order to
// the terms holding it, and the text of each term. The lines written from the
// list are in expanded/term_lines.h, the steps that rewrite it in
// expanded/term_steps.h.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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

/// How the term texts of a list are kept: as canonical notation writes them, as they are
/// shown once the working is tidied, or only by the length of their canonical texts (for a
/// working that is counted, not written).
enum class BodyForm : std::uint8_t { Canonical, Shown, Length };

/// Tells which terms the operation still has to treat (carry, borrow, decompose): a digit
/// that reached a bound, or a negative digit other than zero.
struct FlagRule {
    enum class Kind : std::uint8_t { DigitAtLeast, NegativeDigit };
    Kind kind = Kind::DigitAtLeast;
    std::int64_t bound = 0;

    static constexpr FlagRule digitAtLeast(std::int64_t bound) {
        return {Kind::DigitAtLeast, bound};
    }
    static constexpr FlagRule negativeDigit() { return {Kind::NegativeDigit, 0}; }

    bool operator()(const Term& term) const {
        return kind == Kind::DigitAtLeast ? term.digit >= bound
                                          : term.sign == u'-' && term.digit > 0;
    }
};

/// Terms kept in term-number order. Terms are appended at the end and removed from
/// anywhere, so term-number order is creation order and an id never changes.
///
/// Everything lives in flat arrays: one record per id (the term, its neighbours in the list
/// and in its order, and where its text is kept), one slot per order that has ever held a term, and
/// bit sets over the ids for the flagged terms and the leads of equal-order pairs. Ids only
/// grow, so appending a term at the end of its order keeps each order's terms in id order.
class TermList {
  public:
    using Id = std::uint32_t;
    static constexpr Id none = static_cast<Id>(-1);

    /// With `collapse` set, a term appended at an order that already holds one is added
    /// into that term at once. Only a calculation that writes nothing may collapse: the
    /// value is the same, the merges are not written one by one.
    /// `form` says how `body` gives the term texts; a list of the Length form keeps the
    /// length of every term text together instead, its digits written in `style`.
    explicit TermList(FlagRule rule, bool collapse = false, BodyForm form = BodyForm::Canonical,
                      DigitStyle style = DigitStyle::Characters);
    ~TermList();
    TermList(TermList&&) = default;
    TermList& operator=(TermList&&) = default;
    TermList(const TermList&) = delete;
    TermList& operator=(const TermList&) = delete;

    /// Room for `terms` appends without growing.
    void reserve(std::size_t terms);

    Id append(Term term);
    void remove(Id id);

    const Term& operator[](Id id) const { return records_[id].term; }
    std::size_t size() const { return count_; }
    /// Counts every change of the list: equal counts, the same terms.
    std::uint64_t changes() const { return changes_; }
    Id first() const { return head_; }
    Id next(Id id) const { return records_[id].links.next; }

    /// The lowest term with another term of its order and the lowest such other term.
    std::pair<Id, Id> equalOrderPair() const;
    /// The lowest flagged term with an id of at least `from`.
    Id firstFlagged(Id from = 0) const;
    /// The lowest term of `order`, or none.
    Id lowestWithOrder(std::int64_t order) const;
    /// The highest order of any term; 0 for an empty list.
    std::int64_t highestOrder() const;
    bool anyNegative() const;

    /// The term text of `id` without its leading sign, as `appendTermBody` writes it. A long
    /// working repeats every term in every line, so each text is put together once and then copied.
    /// A list that collapses changes its terms and writes nothing, so it never asks.
    /// In the shown form, the text the display clean-up makes of it after a sign.
    TextView body(Id id, char16_t base, DigitStyle style) const;
    /// How many characters the shown body of `id` leaves out of the canonical one; asked
    /// after `body`.
    std::size_t bodyRemoved(Id id) const { return records_[id].span.removed; }
    /// The length of the canonical text of `id` without its leading sign (Length form).
    std::size_t bodyLength(Id id) const;
    /// The lengths of every term's canonical text together (Length form).
    std::uint64_t bodyLengths() const { return bodyLengths_; }

  private:
    /// The arrays that ended lists leave to the next one.
    struct Spare;
    static Spare& spare();

    /// The neighbours of one term in the list and within its order.
    struct Links {
        Id next = none, previous = none;
        Id nextInOrder = none, previousInOrder = none;
    };
    /// The terms of one order, lowest id first; kept once empty, so slots only ever grow.
    struct OrderSlot {
        std::int64_t order = 0;
        Id lowest = none, highest = none;
    };
    /// Bit k of word w stands for id 64 w + k.
    struct BitWords {
        std::uint64_t flagged = 0;
        std::uint64_t pairLead = 0;
    };
    /// Where the text of a term starts in bodies_ and how long it is; npos until asked.
    struct BodySpan {
        std::size_t at = Text::npos;
        std::uint32_t length = 0;
        std::uint32_t removed = 0; ///< characters the shown form leaves out
    };

    static constexpr std::size_t noSlot = static_cast<std::size_t>(-1);
    /// The index of the slot of `order`, or noSlot.
    std::size_t findSlot(std::int64_t order) const;
    OrderSlot& slotFor(std::int64_t order);
    void addInto(Id id, const Term& term);
    void link(Id id);
    void unlink(Id id);
    void setFlag(Id id, bool on);
    void setPairLead(Id id, bool on);
    /// The lowest term of a slot that holds two terms or more, else none.
    Id leadWithPartner(const OrderSlot& slot) const {
        return slot.lowest != none && records_[slot.lowest].links.nextInOrder != none ? slot.lowest
                                                                                      : none;
    }

    FlagRule rule_;
    bool collapse_ = false;
    BodyForm form_ = BodyForm::Canonical;
    DigitStyle style_ = DigitStyle::Characters;
    std::uint64_t bodyLengths_ = 0;
    std::uint64_t changes_ = 0;
    /// Everything kept of one term, by id.
    struct Record {
        Term term;
        Links links;
        mutable BodySpan span;
    };
    std::vector<Record> records_;
    std::vector<OrderSlot> orders_; // highest order first
    std::vector<BitWords> bits_;
    // No word below these holds a set bit, so a search starts there.
    mutable std::size_t flaggedFloor_ = 0, pairLeadFloor_ = 0;
    Id head_ = none, tail_ = none;
    std::size_t count_ = 0;
    mutable Text bodies_; // the term texts asked for so far, one after another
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
    TextView view() const { return TextView(buffer_, size_); }

  private:
    // Room for two terms with digits and orders of twenty characters each.
    static constexpr std::size_t capacity = 192;
    char16_t buffer_[capacity];
    std::size_t size_ = 0;
};

/// "(+(" d ")·+(+(" b ")/" g "(" m ")))": the text of a term without its leading sign.
ShortText termBody(const Term& term, char16_t base, DigitStyle style);
inline void appendTermBody(Text& out, const Term& term, char16_t base, DigitStyle style) {
    termBody(term, base, style).appendTo(out);
}
/// The length of `termBody` of the term, without writing it.
std::size_t termBodyLength(const Term& term, DigitStyle style);
/// The length of a digit as `ShortText::putDigit` writes it.
std::size_t digitLength(std::int64_t value, DigitStyle style);
/// The length of the order group g "(" m ")" of an order text.
inline std::size_t orderGroupLength(TextView orderText) {
    return orderText.size() + (!orderText.empty() && orderText.front() == u'-' ? 2 : 3);
}

/// The term text as the report shows it after a sign, "(" d "·(" b "/" m "))", written
/// straight when the digit, base and order are made of items: gives how many characters
/// it leaves out of the canonical text. Otherwise 0, and nothing is written.
std::size_t shownTermBody(const Term& term, char16_t base, DigitStyle style, ShortText& out);

/// A digit as the list writes it: a lone character by its digit value, else decimal.
std::int64_t readDigitText(TextView text);

/// The base as a number; a character that names no usable base counts as ten.
std::int64_t baseValue(char16_t base);

/// The digits of two signed numerals ("+" and digits, perhaps a point), the first's then the
/// second's, each a term of sign "+" at its order: the positional list of a calculation.
std::vector<Term> operandTerms(TextView first, TextView second);

/// Digit count of a signed numeral: its length less the sign and the point.
std::size_t operandDigitCount(TextView operand);

/// The order a term of order text `orderText` gets after a merge: read through the digit
/// values, so "A" is written "10".
Text mergedOrderText(TextView orderText);

/// "+" followed by the order text, or the order text itself when it carries a "-".
Text signedOrder(TextView orderText);

/// The terms of `list` appended to `into`.
void appendAll(TermList& into, std::vector<Term> terms);

} // namespace tvime::expanded
