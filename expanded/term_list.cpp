#include "expanded/term_list.h"

#include <algorithm>
#include <iterator>

#include "arithmetic/digit_values.h"
#include "notation/keyed_list.h"

namespace tvime::expanded {

namespace {

/// The number an order text stands for ("A" and "10" alike, "-0" is 0).
std::int64_t readOrderText(TextView text) {
    std::int64_t value = 0;
    return parseWholeNumber(valueOfDigitText(text), value) ? value : 0;
}

// Column 1 of a positional list holds the power "A/order", column 2 the digit.
void fillTerm(Term& term, const KeyedEntry& entry) {
    if (entry.column == 1) {
        auto slash = entry.value.find(u'/');
        term.orderText = Text(slash == TextView::npos ? TextView() : entry.value.substr(slash + 1));
        term.order = readOrderText(term.orderText);
    } else if (entry.column == 2) {
        term.digit = readDigitText(entry.value);
    }
}

} // namespace

TermList::Id TermList::append(Term term) {
    if (collapse_) {
        if (const Id holder = lowestWithOrder(term.order); holder != none) {
            addInto(holder, term);
            return holder;
        }
    }
    const Id id = static_cast<Id>(terms_.size());
    terms_.push_back(std::move(term));
    next_.push_back(none);
    previous_.push_back(tail_);
    if (tail_ == none)
        head_ = id;
    else
        next_[tail_] = id;
    tail_ = id;
    ++count_;
    indexTerm(id, true);
    if (rule_(terms_[id]))
        flagged_.insert(id);
    return id;
}

// The signed digits of two terms of one order added into the first.
void TermList::addInto(Id id, const Term& term) {
    Term& held = terms_[id];
    const std::int64_t sum = (held.sign == u'-' ? -held.digit : held.digit) +
                             (term.sign == u'-' ? -term.digit : term.digit);
    held.sign = sum < 0 ? u'-' : u'+';
    held.digit = sum < 0 ? -sum : sum;
    if (rule_(held))
        flagged_.insert(id);
    else
        flagged_.erase(id);
}

void TermList::remove(Id id) {
    indexTerm(id, false);
    flagged_.erase(id);
    const Id before = previous_[id];
    const Id after = next_[id];
    if (before == none)
        head_ = after;
    else
        next_[before] = after;
    if (after == none)
        tail_ = before;
    else
        previous_[after] = before;
    --count_;
}

TermList::Id TermList::leadWithPartner(std::int64_t order) const {
    auto lead = byOrder_.lower_bound({order, 0});
    if (lead == byOrder_.end() || lead->first != order)
        return none;
    auto partner = std::next(lead);
    if (partner == byOrder_.end() || partner->first != order)
        return none;
    return lead->second;
}

// A group of equal orders is a merge candidate while it holds two terms or more; the
// candidate is named by its lowest term.
void TermList::indexTerm(Id id, bool add) {
    const std::int64_t order = terms_[id].order;
    if (collapse_) {
        // A collapsing list never holds two terms of one order: there is no pair to track.
        if (add)
            byOrder_.insert({order, id});
        else
            byOrder_.erase({order, id});
        return;
    }
    if (Id lead = leadWithPartner(order); lead != none)
        pairLeads_.erase(lead);
    if (add)
        byOrder_.insert({order, id});
    else
        byOrder_.erase({order, id});
    if (Id lead = leadWithPartner(order); lead != none)
        pairLeads_.insert(lead);
}

std::pair<TermList::Id, TermList::Id> TermList::equalOrderPair() const {
    if (pairLeads_.empty())
        return {none, none};
    const Id lead = *pairLeads_.begin();
    auto partner = std::next(byOrder_.find({terms_[lead].order, lead}));
    return {lead, partner->second};
}

TermList::Id TermList::firstFlagged(Id from) const {
    auto found = flagged_.lower_bound(from);
    return found == flagged_.end() ? none : *found;
}

TermList::Id TermList::lowestWithOrder(std::int64_t order) const {
    auto found = byOrder_.lower_bound({order, 0});
    return found == byOrder_.end() || found->first != order ? none : found->second;
}

std::int64_t TermList::highestOrder() const {
    return byOrder_.empty() ? 0 : byOrder_.rbegin()->first;
}

bool TermList::anyNegative() const {
    for (Id id = head_; id != none; id = next_[id])
        if (terms_[id].sign == u'-')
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

std::vector<Term> readPositionalList(TextView list) {
    std::vector<Term> terms;
    forEachEntry(list, [&terms](const KeyedEntry& entry) {
        if (entry.row < 1)
            return;
        if (static_cast<std::size_t>(entry.row) > terms.size())
            terms.resize(static_cast<std::size_t>(entry.row));
        fillTerm(terms[static_cast<std::size_t>(entry.row - 1)], entry);
    });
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

void appendTermBody(Text& out, const Term& term, char16_t base, DigitStyle style) {
    ShortText b;
    b.put(u"(+(");
    b.putDigit(term.digit, style);
    b.put(u")·+(+(");
    b.put(base);
    b.put(u")/");
    b.putOrderGroup(term.orderText);
    b.put(u"))");
    b.appendTo(out);
}

TextView TermList::body(Id id, char16_t base, DigitStyle style) const {
    if (bodyAt_.size() <= id) {
        bodyAt_.resize(terms_.size(), Text::npos);
        bodyLength_.resize(terms_.size(), 0);
    }
    if (bodyAt_[id] == Text::npos) {
        bodyAt_[id] = bodies_.size();
        appendTermBody(bodies_, terms_[id], base, style);
        bodyLength_[id] = static_cast<std::uint16_t>(bodies_.size() - bodyAt_[id]);
    }
    return TextView(bodies_).substr(bodyAt_[id], bodyLength_[id]);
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
