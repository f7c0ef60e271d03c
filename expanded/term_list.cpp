#include "expanded/term_list.h"

#include <algorithm>
#include <bit>
#include <mutex>

#include "arithmetic/digit_values.h"
#include "arithmetic/positional_list.h"
#include "notation/character_sets.h"
#include "notation/display_encoder.h"
#include "notation/display_rules.h"

namespace tvime::expanded {

// A solve makes many small term lists one after another, and so does the next solve: each
// list takes up the arrays the last one left instead of allocating its own, unless they are
// large. The arrays are kept for the whole program (not per thread: a thread's own copy would
// be freed as the thread ends, which the Windows build cannot do safely), behind a lock,
// since a window solves on a thread of its own.
struct TermList::Spare {
    std::mutex lock;
    std::vector<Record> records;
    std::vector<OrderSlot> orders;
    std::vector<BitWords> bits;
    Text bodies;
};

// Never destroyed: a solve still running on its thread as the program ends may use it.
TermList::Spare& TermList::spare() {
    static Spare& kept = *new Spare;
    return kept;
}

namespace {

/// Hands `mine` over to `kept` when it holds more room, and not too much.
template <typename Buffer> void keepRoom(Buffer& mine, Buffer& kept, std::size_t largest) {
    if (mine.capacity() <= kept.capacity() || mine.capacity() > largest)
        return;
    kept = std::move(mine);
}

} // namespace

TermList::TermList(FlagRule rule, bool collapse, BodyForm form, DigitStyle style)
    : rule_(rule), collapse_(collapse), form_(form), style_(style) {
    Spare& kept = spare();
    const std::lock_guard<std::mutex> held(kept.lock);
    records_ = std::move(kept.records);
    orders_ = std::move(kept.orders);
    bits_ = std::move(kept.bits);
    bodies_ = std::move(kept.bodies);
    records_.clear();
    orders_.clear();
    bits_.clear();
    bodies_.clear();
}

TermList::~TermList() {
    Spare& kept = spare();
    const std::lock_guard<std::mutex> held(kept.lock);
    keepRoom(records_, kept.records, 1024);
    keepRoom(orders_, kept.orders, 1024);
    keepRoom(bits_, kept.bits, 16);
    keepRoom(bodies_, kept.bodies, 32 * 1024);
}

void TermList::reserve(std::size_t terms) {
    records_.reserve(terms);
    orders_.reserve(terms);
    bits_.reserve(terms / 64 + 1);
}

TermList::Id TermList::append(Term term) {
    ++changes_;
    if (collapse_) {
        if (const Id holder = lowestWithOrder(term.order); holder != none) {
            addInto(holder, term);
            return holder;
        }
    }
    const Id id = static_cast<Id>(records_.size());
    records_.push_back({std::move(term), {none, tail_, none, none}, {}});
    if (bits_.size() <= id / 64)
        bits_.emplace_back();
    if (tail_ == none)
        head_ = id;
    else
        records_[tail_].links.next = id;
    tail_ = id;
    ++count_;
    link(id);
    if (rule_(records_[id].term))
        setFlag(id, true);
    // A list that collapses writes nothing, so it is never counted: only appended and removed
    // terms change the lengths.
    if (form_ == BodyForm::Length)
        bodyLengths_ += bodyLength(id);
    return id;
}

// The signed digits of two terms of one order added into the first.
void TermList::addInto(Id id, const Term& term) {
    Term& held = records_[id].term;
    const std::int64_t sum = (held.sign == u'-' ? -held.digit : held.digit) +
                             (term.sign == u'-' ? -term.digit : term.digit);
    held.sign = sum < 0 ? u'-' : u'+';
    held.digit = sum < 0 ? -sum : sum;
    setFlag(id, rule_(held));
}

void TermList::remove(Id id) {
    ++changes_;
    if (form_ == BodyForm::Length)
        bodyLengths_ -= bodyLength(id);
    unlink(id);
    setFlag(id, false);
    const Id before = records_[id].links.previous;
    const Id after = records_[id].links.next;
    if (before == none)
        head_ = after;
    else
        records_[before].links.next = after;
    if (after == none)
        tail_ = before;
    else
        records_[after].links.previous = before;
    --count_;
}

void TermList::setFlag(Id id, bool on) {
    const std::uint64_t bit = std::uint64_t{1} << (id % 64);
    std::uint64_t& word = bits_[id / 64].flagged;
    if (on) {
        word |= bit;
        flaggedFloor_ = std::min<std::size_t>(flaggedFloor_, id / 64);
    } else {
        word &= ~bit;
    }
}

void TermList::setPairLead(Id id, bool on) {
    const std::uint64_t bit = std::uint64_t{1} << (id % 64);
    std::uint64_t& word = bits_[id / 64].pairLead;
    if (on) {
        word |= bit;
        pairLeadFloor_ = std::min<std::size_t>(pairLeadFloor_, id / 64);
    } else {
        word &= ~bit;
    }
}

std::size_t TermList::findSlot(std::int64_t order) const {
    auto found = std::lower_bound(
        orders_.begin(), orders_.end(), order,
        [](const OrderSlot& slot, std::int64_t wanted) { return slot.order > wanted; });
    return found == orders_.end() || found->order != order
               ? noSlot
               : static_cast<std::size_t>(found - orders_.begin());
}

TermList::OrderSlot& TermList::slotFor(std::int64_t order) {
    // Terms mostly arrive at an order already held or, as an operand is read from its first
    // digit on, below the lowest so far.
    if (orders_.empty() || orders_.back().order > order) {
        orders_.push_back({order, none, none});
        return orders_.back();
    }
    auto found = std::lower_bound(
        orders_.begin(), orders_.end(), order,
        [](const OrderSlot& slot, std::int64_t wanted) { return slot.order > wanted; });
    if (found->order != order)
        found = orders_.insert(found, {order, none, none});
    return *found;
}

// The term goes last in its order. A group of equal orders is a merge candidate while it
// holds two terms or more; the candidate is named by its lowest term.
void TermList::link(Id id) {
    OrderSlot& slot = slotFor(records_[id].term.order);
    Links& links = records_[id].links;
    links.previousInOrder = slot.highest;
    links.nextInOrder = none;
    if (slot.highest == none) {
        slot.lowest = id;
    } else {
        records_[slot.highest].links.nextInOrder = id;
        // A collapsing list never holds two terms of one order: there is no pair to track.
        if (!collapse_ && slot.highest == slot.lowest)
            setPairLead(slot.lowest, true);
    }
    slot.highest = id;
}

void TermList::unlink(Id id) {
    // The slot exists: the term was linked into it.
    OrderSlot& slot = orders_[findSlot(records_[id].term.order)];
    if (!collapse_)
        if (const Id lead = leadWithPartner(slot); lead != none)
            setPairLead(lead, false);
    const Links& links = records_[id].links;
    if (links.previousInOrder == none)
        slot.lowest = links.nextInOrder;
    else
        records_[links.previousInOrder].links.nextInOrder = links.nextInOrder;
    if (links.nextInOrder == none)
        slot.highest = links.previousInOrder;
    else
        records_[links.nextInOrder].links.previousInOrder = links.previousInOrder;
    if (!collapse_)
        if (const Id lead = leadWithPartner(slot); lead != none)
            setPairLead(lead, true);
}

namespace {

/// The lowest set bit of `words` (through `member`) at index `from` or above. `floor` is
/// the lowest word that may hold one and moves up past the words found empty.
template <typename Words, typename Member>
std::uint32_t lowestSetBit(const Words& words, Member member, std::size_t& floor,
                           std::uint32_t from) {
    while (floor < words.size() && words[floor].*member == 0)
        ++floor;
    std::size_t w = from / 64;
    std::uint64_t mask = ~std::uint64_t{0} << (from % 64);
    if (w < floor) {
        w = floor;
        mask = ~std::uint64_t{0};
    }
    for (; w < words.size(); ++w, mask = ~std::uint64_t{0})
        if (const std::uint64_t hits = words[w].*member & mask; hits != 0)
            return static_cast<std::uint32_t>(w * 64 +
                                              static_cast<std::size_t>(std::countr_zero(hits)));
    return static_cast<std::uint32_t>(-1);
}

} // namespace

std::pair<TermList::Id, TermList::Id> TermList::equalOrderPair() const {
    const Id lead = lowestSetBit(bits_, &BitWords::pairLead, pairLeadFloor_, 0);
    if (lead == none)
        return {none, none};
    return {lead, records_[lead].links.nextInOrder};
}

TermList::Id TermList::firstFlagged(Id from) const {
    if (from == none)
        return none;
    return lowestSetBit(bits_, &BitWords::flagged, flaggedFloor_, from);
}

TermList::Id TermList::lowestWithOrder(std::int64_t order) const {
    const std::size_t slot = findSlot(order);
    return slot == noSlot ? none : orders_[slot].lowest;
}

std::int64_t TermList::highestOrder() const {
    for (const OrderSlot& slot : orders_)
        if (slot.lowest != none)
            return slot.order;
    return 0;
}

bool TermList::anyNegative() const {
    for (Id id = head_; id != none; id = records_[id].links.next)
        if (records_[id].term.sign == u'-')
            return true;
    return false;
}

std::int64_t readDigitText(TextView text) {
    if (text.size() == 1)
        return std::max(digitValue(text.front()), 0);
    std::int64_t value = 0;
    return parseWholeNumber(text, value) ? value : 0;
}

std::int64_t baseValue(char16_t base) {
    const int value = digitValue(base);
    return value >= 2 ? value : 10;
}

// The sign goes; a point fixes the order of the first digit and is dropped, without a point
// the last digit has order 0. Each digit is read by its digit value.
void appendOperandTerms(TextView operand, std::vector<Term>& terms) {
    if (operand.empty())
        return;
    const TextView rest = operand.substr(1);
    const std::size_t point = rest.find(u'.');
    std::int64_t order = point == TextView::npos ? static_cast<std::int64_t>(rest.size()) - 1
                                                 : static_cast<std::int64_t>(point) - 1;
    for (const char16_t c : rest) {
        if (c == u'.')
            continue;
        terms.push_back(Term{readDigitText(TextView(&c, 1)), order, orderText(order), u'+'});
        --order;
    }
}

std::vector<Term> operandTerms(TextView first, TextView second) {
    std::vector<Term> terms;
    terms.reserve(first.size() + second.size());
    appendOperandTerms(first, terms);
    appendOperandTerms(second, terms);
    return terms;
}

std::size_t operandDigitCount(TextView operand) {
    std::size_t count = operand.size();
    if (!operand.empty() && (operand.front() == u'+' || operand.front() == u'-'))
        --count;
    if (operand.find(u'.') != TextView::npos)
        --count;
    return count;
}

Text mergedOrderText(TextView orderText) {
    return valueOfDigitText(orderText);
}

Text signedOrder(TextView orderText) {
    if (!orderText.empty() && orderText.front() == u'-')
        return Text(orderText);
    Text out = u"+";
    out.append(orderText);
    return out;
}

std::size_t TermList::bodyLength(Id id) const {
    return termBodyLength(records_[id].term, style_);
}

std::size_t digitLength(std::int64_t value, DigitStyle style) {
    if (style == DigitStyle::Characters && value >= 0 && value <= largestDigitValue)
        return 1;
    std::size_t length = value < 0 ? 2 : 1;
    for (std::uint64_t rest = value < 0 ? -static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
         rest >= 10; rest /= 10)
        ++length;
    return length;
}

// "(+(" d ")·+(+(" b ")/" and "))" around the order group: fourteen characters besides the
// digit and the order's own.
std::size_t termBodyLength(const Term& term, DigitStyle style) {
    return 14 + digitLength(term.digit, style) + orderGroupLength(term.orderText);
}

ShortText termBody(const Term& term, char16_t base, DigitStyle style) {
    ShortText b;
    b.put(u"(+(");
    b.putDigit(term.digit, style);
    b.put(u")·+(+(");
    b.put(base);
    b.put(u")/");
    b.putOrderGroup(term.orderText);
    b.put(u"))");
    return b;
}

namespace {

bool isShownItem(char16_t c) {
    return sets::shownItems.find(c) != TextView::npos;
}

} // namespace

// "(" d "·(" b "/" m "))": every item loses its parentheses and every sign "+" goes, and a
// negative order keeps its "-" before its digits, as the order text has it; an order of
// zero shows no minus ("-0" of a negative side whose orders summed to zero). Only a digit,
// base and order made of items take that shape. Of "(+(d)·+(+(b)/+(m)))" go the "+(" and
// ")" around d, b and m and the "+" before the base's group, and the sign of m unless it
// is a "-" shown.
std::size_t shownTermBody(const Term& term, char16_t base, DigitStyle style, ShortText& out) {
    const bool negative = !term.orderText.empty() && term.orderText.front() == u'-';
    const TextView orderDigits = TextView(term.orderText).substr(negative ? 1 : 0);
    if (term.digit < 0 || orderDigits.empty() || !isShownItem(base))
        return 0;
    for (const char16_t c : orderDigits)
        if (!isShownItem(c))
            return 0;
    const bool minusShown = negative && display::endOfZero(orderDigits, 0) != orderDigits.size();
    out.put(u'(');
    out.putDigit(term.digit, style);
    out.put(u"·(");
    out.put(base);
    out.put(u'/');
    if (minusShown)
        out.put(u'-');
    out.put(orderDigits);
    out.put(u"))");
    return minusShown ? 9 : 10;
}

TextView TermList::body(Id id, char16_t base, DigitStyle style) const {
    // A working asks for nearly every term, about twenty characters each.
    if (bodies_.empty())
        bodies_.reserve(24 * records_.capacity());
    BodySpan& span = records_[id].span;
    if (span.at == Text::npos) {
        span.at = bodies_.size();
        const Term& term = records_[id].term;
        ShortText text;
        if (form_ == BodyForm::Canonical) {
            termBody(term, base, style).appendTo(bodies_);
        } else if (const std::size_t removed = shownTermBody(term, base, style, text)) {
            text.appendTo(bodies_);
            span.removed = static_cast<std::uint32_t>(removed);
        } else {
            DisplayEncoder encoder = DisplayEncoder::afterSign();
            encoder.put(termBody(term, base, style).view(), bodies_);
            span.removed = static_cast<std::uint32_t>(encoder.removed());
        }
        span.length = static_cast<std::uint32_t>(bodies_.size() - span.at);
    }
    return TextView(bodies_).substr(span.at, span.length);
}

void ShortText::putDigit(std::int64_t value, DigitStyle style) {
    if (style == DigitStyle::Characters && value >= 0 && value <= largestDigitValue) {
        put(digitCharacter(static_cast<int>(value)));
        return;
    }
    putNumber(value, [this](char16_t c) { put(c); });
}

void ShortText::putOrderGroup(TextView orderText) {
    const bool negative = !orderText.empty() && orderText.front() == u'-';
    put(negative ? u'-' : u'+');
    put(u'(');
    put(negative ? orderText.substr(1) : orderText);
    put(u')');
}

void appendAll(TermList& into, std::vector<Term> terms) {
    for (Term& term : terms)
        into.append(std::move(term));
}

} // namespace tvime::expanded
