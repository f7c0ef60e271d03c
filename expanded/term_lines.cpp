#include "expanded/term_lines.h"

#include <algorithm>

#include "arithmetic/digit_values.h"
#include "arithmetic/positional_list.h"
#include "notation/working_lines.h"

namespace tvime::expanded {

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

Text Writer::signedDigit(char16_t sign, std::int64_t value) const {
    Text out(1, sign);
    digitText(out, value);
    return out;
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

// Tidied in batches, a long working never stands whole in canonical notation, and the
// tidying costs no call per line.
void Writer::close() const {
    appendLine(working, u")=");
    constexpr std::size_t batch = std::size_t{1} << 16;
    if (call.tidier != nullptr && working.size() - untidiedFrom >= batch) {
        call.tidier->tidyLines(working, untidiedFrom);
        untidiedFrom = working.size();
    }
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

} // namespace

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

void sortedListLine(const std::vector<std::int64_t>& digits, std::int64_t highest,
                    const Writer& w) {
    w.open();
    Term sorted;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k != 0)
            w.working.push_back(u'+');
        sorted.digit = digits[k];
        sorted.orderText = orderText(highest - static_cast<std::int64_t>(k));
        w.termText(sorted);
    }
    w.close();
}

std::size_t RegroupLines::stayingTerms() const {
    if (step.signedTerms)
        return w.signedTermTexts(list, id);
    w.termTexts(list, id, TermList::none, true);
    return list.size() - 1;
}

// The staying terms, then the base and `split` standing for the digit, at its order.
template <typename Split> void RegroupLines::splitLine(Split&& split) const {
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

// The staying terms, the carry written by `carryBody`, then the remainder.
template <typename Body> void RegroupLines::carryLine(Body&& carryBody) const {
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

// "·+(+(A)/" g "(" m "))": times the power of the order the digit stood at.
void RegroupLines::timesOldPower() const {
    w.working.append(u"·+(+(A)/");
    w.orderGroup(old().orderText);
    w.working.push_back(u')');
}

// "++(" d "-+(" b "))": the digit less the base.
void RegroupLines::digitAgainstBaseLine() const {
    splitLine([this] {
        w.working.append(u"++(");
        w.working.push_back(step.digitSign);
        w.working.push_back(u'(');
        w.digit(old().digit);
        w.working.push_back(u')');
        w.working.push_back(step.operation);
        w.working.append(u"+(");
        w.working.push_back(w.call.base);
        w.working.append(u"))");
    });
}

void RegroupLines::baseAndRestLine(const TallyResult& rest) const {
    splitLine([&] {
        w.working.push_back(rest.sign);
        w.working.append(u"+(");
        w.working.append(rest.value);
        w.working.push_back(u')');
    });
}

void RegroupLines::baseAtOrderLine() const {
    carryLine([this] {
        w.working.append(u"+(A)");
        timesOldPower();
    });
}

void RegroupLines::basePowerOneLine() const {
    carryLine([this] {
        w.working.append(u"+(+(A)/+(1))");
        timesOldPower();
    });
}

void RegroupLines::nextOrderSumLine() const {
    carryLine([this] {
        w.working.append(u"+(A)/+(+(1)+");
        w.orderGroup(old().orderText);
        w.working.push_back(u')');
    });
}

// The sign and value of the tally result of the next order, as an order text: "-0", "2".
void RegroupLines::unitAtNextOrderLine(const TallyResult& next) const {
    carryLine([&] {
        w.working.append(u"+(1)·+(+(A)/");
        w.working.push_back(next.sign);
        w.working.push_back(u'(');
        w.working.append(next.value);
        w.working.push_back(u')');
        w.working.push_back(u')');
    });
}

} // namespace tvime::expanded
