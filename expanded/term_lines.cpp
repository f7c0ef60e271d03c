#include "expanded/term_lines.h"

#include <algorithm>

#include "arithmetic/digit_values.h"
#include "arithmetic/positional_list.h"
#include "expanded/tally_memo.h"
#include "notation/large_buffer.h"
#include "notation/working_lines.h"

namespace tvime::expanded {

void Writer::reserveLines(std::size_t lines, std::size_t termsPerLine) {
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
    reserveLarge(working, std::max(working.size() + wanted, 2 * working.capacity()));
}

void Writer::digitText(Text& out, std::int64_t value) {
    if (style == DigitStyle::Characters && value >= 0 && value <= largestDigitValue)
        out.push_back(digitCharacter(static_cast<int>(value)));
    else
        appendNumber(out, value);
}

void Writer::digit(std::int64_t value) {
    if (!shown()) {
        digitText(working, value);
        return;
    }
    ShortText text;
    text.putDigit(value, style);
    put(text.view());
}

void Writer::number(std::int64_t value) {
    ShortText text;
    text.putDigit(value, DigitStyle::Decimal);
    put(text.view());
}

void Writer::putBody(const TermList& list, TermList::Id id) {
    const TextView body = list.body(id, call.base, style);
    if (shown())
        encoder.putShown(body, list.bodyRemoved(id), working);
    else
        working.append(body);
}

void Writer::orderGroup(TextView orderText) {
    ShortText text;
    text.putOrderGroup(orderText);
    put(text.view());
}

void Writer::powerText(TextView orderText) {
    put(u'(');
    put(call.base);
    put(u")/");
    orderGroup(orderText);
}

Text Writer::signedDigit(char16_t sign, std::int64_t value) {
    Text out(1, sign);
    digitText(out, value);
    return out;
}

void Writer::termText(const Term& term) {
    put(u'+');
    put(termBody(term, call.base, style).view());
}

void Writer::signedTermText(const Term& term, bool firstInLine) {
    put(term.sign);
    if (!firstInLine)
        put(u'+');
    put(termBody(term, call.base, style).view());
}

void Writer::termTexts(const TermList& list, TermList::Id skipA, TermList::Id skipB,
                       bool trailingPlus) {
    bool first = true;
    for (TermList::Id id = list.first(); id != TermList::none; id = list.next(id)) {
        if (id == skipA || id == skipB)
            continue;
        if (!first && !trailingPlus)
            put(u'+');
        put(u'+');
        putBody(list, id);
        if (trailingPlus)
            put(u'+');
        first = false;
    }
}

std::size_t Writer::signedTermTexts(const TermList& list, TermList::Id skipA, TermList::Id skipB) {
    std::size_t written = 0;
    for (TermList::Id id = list.first(); id != TermList::none; id = list.next(id)) {
        if (id == skipA || id == skipB)
            continue;
        put(list[id].sign);
        if (written != 0)
            put(u'+');
        putBody(list, id);
        ++written;
    }
    return written;
}

// The working comes from the table of tally operations, in the notation of the lines
// around it; shown, it joins the stretch of shown lines.
TallyResult Writer::tally(TextView first, TextView operation, TextView second) {
    TallyWorking spare;
    const TallyWorking& done = tallyWorking(first, operation, second, spare);
    if (!call.switches.tally)
        return done.result;
    if (!shown()) {
        working.append(done.canonical);
        return done.result;
    }
    tidyCanonicalLines();
    encoder.putShownLines(done.shown, done.removed, working);
    shownLines.end = working.size();
    return done.result;
}

// Nothing but this writer adds to the working while it writes; should canonical lines
// stand behind the shown ones all the same, they are tidied before more shown lines follow.
void Writer::tidyCanonicalLines() {
    if (working.size() == shownLines.end)
        return;
    handOverShownLines();
    call.tidier->tidyLines(working, shownLines.end);
    shownLines = {working.size(), working.size()};
}

void Writer::openBare() {
    if (shown())
        tidyCanonicalLines();
    put(call.resultSign);
}

void Writer::open() {
    openBare();
    put(u'(');
}

void Writer::closeWith(TextView rest) {
    put(rest);
    if (!shown()) {
        endLine(working);
        return;
    }
    encoder.endLine(working);
    shownLines.end = working.size();
}

void Writer::finish() {
    if (shown())
        handOverShownLines();
}

void Writer::handOverShownLines() {
    if (shownLines.end == shownLines.begin)
        return;
    call.tidier->addTidied(shownLines, encoder.removed() - removedHandedOver);
    removedHandedOver = encoder.removed();
    shownLines.begin = shownLines.end;
}

void Writer::listLine(const TermList& list) {
    open();
    termTexts(list);
    close();
}

void Writer::signedListLine(const TermList& list) {
    if (list.size() == 1) {
        openBare();
        signedTermText(list[list.first()], true);
        closeWith(u"=");
        return;
    }
    open();
    signedTermTexts(list);
    close();
}

namespace {

/// "+(+(" x ")" op "+(" y "))·+(+" power "))": two digits of one order being added.
void mergedText(Writer& w, const Term& x, char16_t operation, const Term& y, TextView orderText,
                bool signedTerms) {
    w.put(u"+(+(");
    w.put(signedTerms ? x.sign : u'+');
    w.put(u'(');
    w.digit(x.digit);
    w.put(u')');
    w.put(operation);
    w.put(u"+(");
    w.digit(y.digit);
    w.put(u"))·+(+");
    w.powerText(orderText);
    w.put(u"))");
}

} // namespace

void mergeLine(const TermList& list, TermList::Id i, TermList::Id j, char16_t operation,
               TextView orderText, bool signedTerms, Writer& w) {
    if (!signedTerms) {
        w.open();
        w.termTexts(list, i, j, true);
    } else if (list.size() > 2) {
        w.open();
        w.signedTermTexts(list, i, j);
    } else {
        w.openBare();
    }
    mergedText(w, list[i], operation, list[j], orderText, signedTerms);
    if (signedTerms && list.size() <= 2)
        w.closeWith(u"=");
    else
        w.close();
}

void sortedListLine(const std::vector<std::int64_t>& digits, std::int64_t highest, Writer& w) {
    w.open();
    Term sorted;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k != 0)
            w.put(u'+');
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
template <typename Split> void RegroupLines::splitLine(Split&& split) {
    w.open();
    stayingTerms();
    if (step.signedTerms)
        w.put(u'+');
    w.put(u"+(+(");
    w.put(step.baseSign);
    w.put(u'(');
    w.put(w.call.base);
    w.put(u')');
    split();
    w.put(u")·+(+(A)/");
    w.orderGroup(old().orderText);
    w.put(u"))");
    w.close();
}

// The staying terms, the carry written by `carryBody`, then the remainder.
template <typename Body> void RegroupLines::carryLine(Body&& carryBody) {
    w.open();
    const std::size_t staying = stayingTerms();
    w.put(step.signedTerms ? step.carry.sign : u'+');
    if (step.signedTerms && staying != 0)
        w.put(u'+');
    w.put(u'(');
    carryBody();
    w.put(u")+");
    w.termText(step.remainder);
    w.close();
}

// "·+(+(A)/" g "(" m "))": times the power of the order the digit stood at.
void RegroupLines::timesOldPower() {
    w.put(u"·+(+(A)/");
    w.orderGroup(old().orderText);
    w.put(u')');
}

// "++(" d "-+(" b "))": the digit less the base.
void RegroupLines::digitAgainstBaseLine() {
    splitLine([this] {
        w.put(u"++(");
        w.put(step.digitSign);
        w.put(u'(');
        w.digit(old().digit);
        w.put(u')');
        w.put(step.operation);
        w.put(u"+(");
        w.put(w.call.base);
        w.put(u"))");
    });
}

void RegroupLines::baseAndRestLine(const TallyResult& rest) {
    splitLine([&] {
        w.put(rest.sign);
        w.put(u"+(");
        w.put(rest.value);
        w.put(u')');
    });
}

void RegroupLines::baseAtOrderLine() {
    carryLine([this] {
        w.put(u"+(A)");
        timesOldPower();
    });
}

void RegroupLines::basePowerOneLine() {
    carryLine([this] {
        w.put(u"+(+(A)/+(1))");
        timesOldPower();
    });
}

void RegroupLines::nextOrderSumLine() {
    carryLine([this] {
        w.put(u"+(A)/+(+(1)+");
        w.orderGroup(old().orderText);
        w.put(u')');
    });
}

// The sign and value of the tally result of the next order, as an order text: "-0", "2".
void RegroupLines::unitAtNextOrderLine(const TallyResult& next) {
    carryLine([&] {
        w.put(u"+(1)·+(+(A)/");
        w.put(next.sign);
        w.put(u'(');
        w.put(next.value);
        w.put(u')');
        w.put(u')');
    });
}

} // namespace tvime::expanded
