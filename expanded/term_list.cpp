#include "expanded/term_list.h"

#include <algorithm>
#include <iterator>

#include "arithmetic/digit_values.h"
#include "arithmetic/positional_list.h"
#include "notation/working_lines.h"

namespace tvime::expanded {

namespace {

/// The number an order text stands for ("A" and "10" alike, "-0" is 0).
std::int64_t readOrderText(TextView text) {
    std::int64_t value = 0;
    return parseWholeNumber(valueOfDigitText(text), value) ? value : 0;
}

/// One "L,K¤value" entry taken apart.
struct Entry {
    std::int64_t row = 0;
    std::int64_t column = 0;
    TextView value;
};

bool readEntry(TextView text, Entry& entry) {
    auto comma = text.find(u',');
    auto keyEnd = text.find(u'¤');
    if (comma == TextView::npos || keyEnd == TextView::npos || comma > keyEnd)
        return false;
    entry.row = toNumber(text.substr(0, comma));
    entry.column = toNumber(text.substr(comma + 1, keyEnd - comma - 1));
    entry.value = text.substr(keyEnd + 1);
    return entry.row >= 1;
}

void fillTerm(Term& term, const Entry& entry) {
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
    std::size_t pos = 0;
    Entry entry;
    while (pos < list.size()) {
        auto end = list.find(u'#', pos);
        if (end == TextView::npos)
            end = list.size();
        if (readEntry(list.substr(pos, end - pos), entry)) {
            if (static_cast<std::size_t>(entry.row) > terms.size())
                terms.resize(static_cast<std::size_t>(entry.row));
            fillTerm(terms[static_cast<std::size_t>(entry.row - 1)], entry);
        }
        pos = end + 1;
    }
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

void Writer::reserveLines(std::size_t lines, std::size_t termsPerLine) const {
    // A term text takes about two dozen characters; beyond the cap the buffer grows as usual.
    constexpr std::size_t charactersPerTerm = 24;
    constexpr std::size_t largestReserve = std::size_t{1} << 26;
    const std::size_t wanted =
        termsPerLine != 0 && lines > largestReserve / charactersPerTerm / termsPerLine
            ? largestReserve
            : lines * termsPerLine * charactersPerTerm;
    // The caller's working may already be long and receive many calculations: grow it at
    // least twofold, so that making room never copies it over and over.
    if (working.capacity() - working.size() >= wanted)
        return;
    working.reserve(std::max(working.size() + wanted, 2 * working.capacity()));
}

void Writer::digitText(Text& out, std::int64_t value) const {
    if (style == DigitStyle::Characters && value >= 0 && value <= largestDigitValue)
        out.push_back(digitCharacter(static_cast<int>(value)));
    else
        appendNumber(out, value);
}

void Writer::digit(std::int64_t value) const {
    digitText(working, value);
}

void Writer::orderGroup(TextView orderText) const {
    const bool negative = !orderText.empty() && orderText.front() == u'-';
    working.push_back(negative ? u'-' : u'+');
    working.push_back(u'(');
    working.append(negative ? orderText.substr(1) : orderText);
    working.push_back(u')');
}

void Writer::powerText(TextView orderText) const {
    working.push_back(u'(');
    working.push_back(call.base);
    working.append(u")/");
    orderGroup(orderText);
}

namespace {

// "(+(" d ")·+(+(" b ")/" g "(" m ")))" : a term text without its leading sign.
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

} // namespace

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

void Writer::termText(const Term& term) const {
    working.push_back(u'+');
    appendTermBody(working, term, call.base, style);
}

void Writer::signedTermText(const Term& term, bool firstInLine) const {
    working.push_back(term.sign);
    if (!firstInLine)
        working.push_back(u'+');
    appendTermBody(working, term, call.base, style);
}

void Writer::termTexts(const TermList& list, TermList::Id skipA, TermList::Id skipB,
                       bool trailingPlus) const {
    bool first = true;
    for (TermList::Id id = list.first(); id != TermList::none; id = list.next(id)) {
        if (id == skipA || id == skipB)
            continue;
        if (!first && !trailingPlus)
            working.push_back(u'+');
        working.push_back(u'+');
        working.append(list.body(id, call.base, style));
        if (trailingPlus)
            working.push_back(u'+');
        first = false;
    }
}

std::size_t Writer::signedTermTexts(const TermList& list, TermList::Id skipA,
                                    TermList::Id skipB) const {
    std::size_t written = 0;
    for (TermList::Id id = list.first(); id != TermList::none; id = list.next(id)) {
        if (id == skipA || id == skipB)
            continue;
        working.push_back(list[id].sign);
        if (written != 0)
            working.push_back(u'+');
        working.append(list.body(id, call.base, style));
        ++written;
    }
    return written;
}

void Writer::open() const {
    working.push_back(call.resultSign);
    working.push_back(u'(');
}

void Writer::close() const {
    appendLine(working, u")=");
}

void Writer::listLine(const TermList& list) const {
    open();
    termTexts(list);
    close();
}

void Writer::signedListLine(const TermList& list) const {
    if (list.size() == 1) {
        working.push_back(call.resultSign);
        signedTermText(list[list.first()], true);
        appendLine(working, u"=");
        return;
    }
    open();
    signedTermTexts(list);
    close();
}

namespace {

/// "+(+(" x ")" op "+(" y "))·+(+" power "))": two digits of one order being added.
void mergedText(const Writer& w, const Term& x, char16_t operation, const Term& y,
                TextView orderText, bool signedTerms) {
    w.working.append(u"+(+(");
    w.working.push_back(signedTerms ? x.sign : u'+');
    w.working.push_back(u'(');
    w.digit(x.digit);
    w.working.push_back(u')');
    w.working.push_back(operation);
    w.working.append(u"+(");
    w.digit(y.digit);
    w.working.append(u"))·+(+");
    w.powerText(orderText);
    w.working.append(u"))");
}

void mergeLine(const TermList& list, TermList::Id i, TermList::Id j, char16_t operation,
               TextView orderText, bool signedTerms, const Writer& w) {
    if (!signedTerms) {
        w.open();
        w.termTexts(list, i, j, true);
    } else if (list.size() > 2) {
        w.open();
        w.signedTermTexts(list, i, j);
    } else {
        w.working.push_back(w.call.resultSign);
    }
    mergedText(w, list[i], operation, list[j], orderText, signedTerms);
    if (signedTerms && list.size() <= 2)
        appendLine(w.working, u"=");
    else
        w.close();
}

Text signedDigitText(const Writer& w, char16_t sign, std::int64_t digit) {
    Text out(1, sign);
    w.digitText(out, digit);
    return out;
}

// Two terms of one order become one whose digit is their (signed) sum.
void mergePair(TermList& list, TermList::Id i, TermList::Id j, const MergeRules& rules,
               const Writer& w) {
    const Term& x = list[i];
    const Term& y = list[j];
    const char16_t operation = rules.operation.empty() ? y.sign : u'+';
    Term merged;
    merged.order = x.order;
    merged.orderText = mergedOrderText(x.orderText);
    if (w.expanded())
        mergeLine(list, i, j, operation, merged.orderText, rules.signedTerms, w);
    const Text first = signedDigitText(w, rules.signedTerms ? x.sign : u'+', x.digit);
    const Text second = signedDigitText(w, u'+', y.digit);
    const TextView tallyOperation =
        rules.operation.empty() ? TextView(&operation, 1) : rules.operation;
    TallyResult sum = tallyDigitOperation(first, tallyOperation, second, w.tallyWorking());
    merged.digit = readDigitText(sum.value);
    merged.sign = rules.signedTerms ? sum.sign : u'+';
    list.remove(j);
    list.remove(i);
    list.append(std::move(merged));
    if (!w.expanded())
        return;
    if (rules.signedTerms)
        w.signedListLine(list);
    else
        w.listLine(list);
}

} // namespace

void mergeEqualOrders(TermList& list, const MergeRules& rules, const Writer& writer) {
    for (auto pair = list.equalOrderPair(); pair.first != TermList::none;
         pair = list.equalOrderPair())
        mergePair(list, pair.first, pair.second, rules, writer);
}

namespace {

/// One carry or borrow being written: the list before it, the term taken apart and how.
struct RegroupWriter {
    const TermList& list;
    TermList::Id id;
    const Regrouping& step;
    const Writer& w;

    const Term& old() const { return list[id]; }

    /// The terms that stay in place; returns how many were written.
    std::size_t stayingTerms() const {
        if (step.signedTerms)
            return w.signedTermTexts(list, id);
        w.termTexts(list, id, TermList::none, true);
        return list.size() - 1;
    }

    /// The staying terms, then the base and `split` standing for the digit, at its order.
    template <typename Split> void splitLine(Split&& split) const {
        w.open();
        stayingTerms();
        if (step.signedTerms)
            w.working.push_back(u'+');
        w.working.append(u"+(+(");
        w.working.push_back(step.baseSign);
        w.working.push_back(u'(');
        w.working.push_back(w.call.base);
        w.working.push_back(u')');
        split();
        w.working.append(u")·+(+(A)/");
        w.orderGroup(old().orderText);
        w.working.append(u"))");
        w.close();
    }

    /// "++(" d "-+(" b "))": the digit less the base.
    void digitAgainstBase() const {
        w.working.append(u"++(");
        w.working.push_back(step.digitSign);
        w.working.push_back(u'(');
        w.digit(old().digit);
        w.working.push_back(u')');
        w.working.push_back(step.operation);
        w.working.append(u"+(");
        w.working.push_back(w.call.base);
        w.working.append(u"))");
    }

    /// The staying terms, the carry written by `carryBody`, then the remainder.
    template <typename Body> void carryLine(Body&& carryBody) const {
        w.open();
        const std::size_t staying = stayingTerms();
        w.working.push_back(step.signedTerms ? step.carry.sign : u'+');
        if (step.signedTerms && staying != 0)
            w.working.push_back(u'+');
        w.working.push_back(u'(');
        carryBody();
        w.working.append(u")+");
        w.termText(step.remainder);
        w.close();
    }

    /// "·+(+(A)/" g "(" m "))": times the power of the order the digit stood at.
    void timesOldPower() const {
        w.working.append(u"·+(+(A)/");
        w.orderGroup(old().orderText);
        w.working.push_back(u')');
    }
};

/// The sign and value of a tally result as an order text: "-0", "2".
void appendTallyGroup(Text& out, const TallyResult& result) {
    out.push_back(result.sign);
    out.push_back(u'(');
    out.append(result.value);
    out.push_back(u')');
}

} // namespace

void regroupLines(const TermList& list, TermList::Id id, const Regrouping& step, const Writer& w) {
    const RegroupWriter r{list, id, step, w};
    Text& out = w.working;
    // The digit is the base and what it differs from the base by.
    r.splitLine([&] { r.digitAgainstBase(); });
    const char16_t operation = step.operation;
    const char16_t signedBase[] = {u'+', w.call.base};
    const TallyResult rest =
        tallyDigitOperation(signedDigitText(w, step.digitSign, r.old().digit),
                            TextView(&operation, 1), TextView(signedBase, 2), w.tallyWorking());
    r.splitLine([&] {
        out.push_back(rest.sign);
        out.append(u"+(");
        out.append(rest.value);
        out.push_back(u')');
    });
    // The base at an order is one unit of the next order.
    r.carryLine([&] {
        out.append(u"+(A)");
        r.timesOldPower();
    });
    r.carryLine([&] {
        out.append(u"+(+(A)/+(1))");
        r.timesOldPower();
    });
    r.carryLine([&] {
        out.append(u"+(A)/+(+(1)+");
        w.orderGroup(r.old().orderText);
        out.push_back(u')');
    });
    const TallyResult next =
        tallyDigitOperation(u"+1", u"+", signedOrder(r.old().orderText), w.tallyWorking());
    r.carryLine([&] {
        out.append(u"+(1)·+(+(A)/");
        appendTallyGroup(out, next);
        out.push_back(u')');
    });
}

void appendAll(TermList& into, std::vector<Term> terms) {
    for (Term& term : terms)
        into.append(std::move(term));
}

Text readResult(const TermList& list, const Writer& w) {
    if (list.size() == 0)
        return Text{w.call.resultSign, u'0'};
    const std::int64_t highest = list.highestOrder();
    const auto count = static_cast<std::int64_t>(list.size());
    Text value(1, w.call.resultSign);
    value.reserve(static_cast<std::size_t>(count) + 2);
    std::vector<std::int64_t> digits;
    digits.reserve(list.size());
    bool differs = false;
    TermList::Id current = list.first();
    for (std::int64_t k = 0; k < count; ++k, current = list.next(current)) {
        const std::int64_t order = highest - k;
        const TermList::Id holder = list.lowestWithOrder(order);
        const std::int64_t digit = holder == TermList::none ? 0 : list[holder].digit;
        digits.push_back(digit);
        w.digitText(value, digit);
        if (order == 0 && k != count - 1)
            value.push_back(u'.');
        if (w.expanded() && !differs)
            differs = list[current].digit != digit || list[current].orderText != orderText(order);
    }
    if (!differs)
        return value;
    w.open();
    Term sorted;
    for (std::int64_t k = 0; k < count; ++k) {
        if (k != 0)
            w.working.push_back(u'+');
        sorted.digit = digits[static_cast<std::size_t>(k)];
        sorted.orderText = orderText(highest - k);
        w.termText(sorted);
    }
    w.close();
    return value;
}

} // namespace tvime::expanded
