#include "expanded/term_lines.h"

#include <algorithm>

#include "arithmetic/digit_values.h"
#include "arithmetic/positional_list.h"
#include "expanded/tally_memo.h"
#include "notation/large_buffer.h"
#include "notation/working_lines.h"

namespace tvime::expanded {

template <Output kind>
void Writer<kind>::reserveLines(std::size_t lines, std::size_t termsPerLine) {
    if constexpr (kind == Output::Length)
        return;
    // A term text takes about two dozen characters; beyond the cap the buffer grows as usual.
    constexpr std::size_t charactersPerTerm = 24;
    constexpr std::size_t largestReserve = std::size_t{1} << 26;
    const std::size_t wanted =
        termsPerLine != 0 && lines > largestReserve / charactersPerTerm / termsPerLine
            ? largestReserve
            : lines * termsPerLine * charactersPerTerm;
    // The caller's working may already be long and receive many calculations: grow it at
    // least twofold, so that making room never copies it over and over.
    Text& working = *working_;
    if (working.capacity() - working.size() >= wanted)
        return;
    reserveLarge(working, std::max(working.size() + wanted, 2 * working.capacity()));
}

template <Output kind> void Writer<kind>::digitText(Text& out, std::int64_t value) const {
    if (style == DigitStyle::Characters && value >= 0 && value <= largestDigitValue)
        out.push_back(digitCharacter(static_cast<int>(value)));
    else
        appendNumber(out, value);
}

template <Output kind> void Writer<kind>::digit(std::int64_t value) {
    if constexpr (kind == Output::Length) {
        length_ += digitLength(value, style);
    } else if constexpr (kind == Output::Canonical) {
        digitText(*working_, value);
    } else {
        ShortText text;
        text.putDigit(value, style);
        put(text.view());
    }
}

template <Output kind> void Writer<kind>::number(std::int64_t value) {
    if constexpr (kind == Output::Length) {
        length_ += digitLength(value, DigitStyle::Decimal);
    } else {
        ShortText text;
        text.putDigit(value, DigitStyle::Decimal);
        put(text.view());
    }
}

template <Output kind> void Writer<kind>::putBody(const TermList& list, TermList::Id id) {
    if constexpr (kind == Output::Length) {
        length_ += list.bodyLength(id);
    } else {
        const TextView body = list.body(id, call.base, style);
        if constexpr (kind == Output::Shown)
            encoder_.putShown(body, list.bodyRemoved(id), *working_);
        else
            working_->append(body);
    }
}

template <Output kind> void Writer<kind>::orderGroup(TextView orderText) {
    if constexpr (kind == Output::Length) {
        length_ += orderGroupLength(orderText);
    } else {
        ShortText text;
        text.putOrderGroup(orderText);
        put(text.view());
    }
}

template <Output kind> void Writer<kind>::powerText(TextView orderText) {
    put(u'(');
    put(call.base);
    put(u")/");
    orderGroup(orderText);
}

template <Output kind> Text Writer<kind>::signedDigit(char16_t sign, std::int64_t value) const {
    Text out(1, sign);
    digitText(out, value);
    return out;
}

template <Output kind> void Writer<kind>::termText(const Term& term) {
    put(u'+');
    termBodyText(term);
}

template <Output kind> void Writer<kind>::signedTermText(const Term& term, bool firstInLine) {
    put(term.sign);
    if (!firstInLine)
        put(u'+');
    termBodyText(term);
}

// Shown, a body inside the side of its line is written straight in shown notation where its
// digit, base and order are items, as the term list writes the bodies it keeps; a body that
// opens the side is read through the encoder, which takes the side's parentheses off.
template <Output kind> void Writer<kind>::termBodyText(const Term& term) {
    if constexpr (kind == Output::Length) {
        length_ += termBodyLength(term, style);
    } else if constexpr (kind == Output::Shown) {
        ShortText shown;
        if (encoder_.insideSide()) {
            if (const std::size_t removed = shownTermBody(term, call.base, style, shown)) {
                encoder_.putShown(shown.view(), removed, *working_);
                return;
            }
        }
        put(termBody(term, call.base, style).view());
    } else {
        termBody(term, call.base, style).appendTo(*working_);
    }
}

template <Output kind>
std::pair<std::size_t, std::uint64_t>
Writer<kind>::termsLeft(const TermList& list, TermList::Id skipA, TermList::Id skipB) const {
    std::size_t terms = list.size();
    std::uint64_t lengths = list.bodyLengths();
    for (const TermList::Id skipped : {skipA, skipB}) {
        if (skipped == TermList::none)
            continue;
        --terms;
        lengths -= list.bodyLength(skipped);
    }
    return {terms, lengths};
}

template <Output kind> bool Writer<kind>::repeatRun(const TermRun& run) {
    if (!lastRun_.sameAs(run) || lastRun_.list == nullptr)
        return false;
    if constexpr (kind == Output::Shown) {
        if (!encoder_.samePlaceAs(lastRun_.before))
            return false;
    }
    copyLastRun();
    return true;
}

template <Output kind> std::size_t Writer<kind>::copyLastRun() {
    if constexpr (kind == Output::Shown)
        encoder_.resumeAs(lastRun_.after, lastRun_.after.removed() - lastRun_.before.removed());
    const std::size_t at = working_->size();
    // The run stands earlier in this same working; appending from it is safe even when the
    // working grows.
    working_->append(working_->data() + lastRun_.at, lastRun_.length);
    return at;
}

template <Output kind> void Writer<kind>::keepRun(TermRun& run) {
    run.length = working_->size() - run.at;
    run.after = encoder_;
    if (&run == &nextRun_)
        std::swap(lastRun_, nextRun_);
    else
        lastRun_ = run;
}

// Writes a run of term texts through `write`, which gives how many terms it wrote, or copies
// it when the last run written was the same.
template <Output kind>
template <typename Write>
std::size_t Writer<kind>::writeRun(TermRun run, Write&& write) {
    if (repeatRun(run))
        return lastRun_.terms;
    run.at = working_->size();
    run.before = encoder_;
    run.terms = write();
    keepRun(run);
    return run.terms;
}

template <Output kind>
void Writer<kind>::termTexts(const TermList& list, TermList::Id skipA, TermList::Id skipB,
                             bool trailingPlus) {
    if constexpr (kind == Output::Length) {
        // "+" and the text of each term, and a "+" between them or after each.
        const auto [terms, lengths] = termsLeft(list, skipA, skipB);
        const std::size_t joiners = trailingPlus ? terms : terms == 0 ? 0 : terms - 1;
        length_ += lengths + terms + joiners;
    } else {
        TermRun& run = nextRun_;
        run.list = &list;
        run.changes = list.changes();
        run.skipA = skipA;
        run.skipB = skipB;
        run.joining = trailingPlus ? Joining::TrailingPlus : Joining::Plus;
        if (repeatRun(run))
            return;
        run.at = working_->size();
        run.before = encoder_;
        run.pieces.clear();
        run.pieced = kind == Output::Canonical || encoder_.dropsPlus();
        if (run.pieced) {
            run.terms = piecedTermTexts(list, run);
        } else {
            std::size_t written = 0;
            for (TermList::Id id = list.first(); id != TermList::none; id = list.next(id)) {
                if (id == skipA || id == skipB)
                    continue;
                if (written != 0 && !trailingPlus)
                    put(u'+');
                put(u'+');
                putBody(list, id);
                if (trailingPlus)
                    put(u'+');
                ++written;
            }
            run.terms = written;
        }
        keepRun(run);
    }
}

template <Output kind>
std::size_t Writer<kind>::removedOfTerm(const TermList& list, TermList::Id id) const {
    // The sign "+" goes, and what the shown body leaves out.
    if constexpr (kind == Output::Shown)
        return 1 + list.bodyRemoved(id);
    return 0;
}

// Copies the terms `first` to `last` of the last run, which stand side by side there, with
// the joiners between them, and keeps where each now stands.
template <Output kind>
void Writer<kind>::copyPieces(const TermList& list, std::size_t first, std::size_t last,
                              PiecedRun& pieced) {
    Text& out = *working_;
    TermRun& run = pieced.run;
    if (!run.pieces.empty() && !pieced.trailing)
        out.push_back(u'+');
    const std::uint32_t oldBegin = lastRun_.pieces[first].begin;
    const auto shift = static_cast<std::uint32_t>(out.size() - run.at) - oldBegin;
    out.append(out.data() + lastRun_.at + oldBegin, lastRun_.pieces[last].end - oldBegin);
    for (std::size_t k = first; k <= last; ++k) {
        const auto& piece = lastRun_.pieces[k];
        run.pieces.push_back({piece.id, piece.begin + shift, piece.end + shift});
        pieced.removed += removedOfTerm(list, piece.id);
    }
    if (pieced.trailing)
        out.push_back(u'+');
}

// Writes term `id` with its joiner: canonically "+" and its body, shown its body alone (its
// sign goes where `dropsPlus` holds, and after every joiner).
template <Output kind>
void Writer<kind>::writePiece(const TermList& list, TermList::Id id, PiecedRun& pieced) {
    Text& out = *working_;
    TermRun& run = pieced.run;
    if (!run.pieces.empty() && !pieced.trailing)
        out.push_back(u'+');
    const auto begin = static_cast<std::uint32_t>(out.size() - run.at);
    if constexpr (kind == Output::Canonical)
        out.push_back(u'+');
    out.append(list.body(id, call.base, style));
    run.pieces.push_back({id, begin, static_cast<std::uint32_t>(out.size() - run.at)});
    pieced.removed += removedOfTerm(list, id);
    if (pieced.trailing)
        out.push_back(u'+');
}

// "+" joins the terms. A stretch of terms that stand side by side in the last run is copied
// from it in one piece, joiners between them included; the others are written.
template <Output kind>
std::size_t Writer<kind>::piecedTermTexts(const TermList& list, TermRun& run) {
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    const bool fromLast = lastRun_.pieced && lastRun_.list == &list &&
                          (kind == Output::Canonical || encoder_.samePlaceAs(lastRun_.before));
    const auto& before = lastRun_.pieces;
    PiecedRun pieced{run, run.joining == Joining::TrailingPlus};
    std::size_t searched = 0;
    std::size_t stretch = none; // the first of the stretch of the last run being gathered
    std::size_t stretchEnd = 0;
    for (TermList::Id id = list.first(); id != TermList::none; id = list.next(id)) {
        if (id == run.skipA || id == run.skipB)
            continue;
        // Both runs hold their terms in list order, which is the order the terms were made.
        while (fromLast && searched < before.size() && before[searched].id < id)
            ++searched;
        const bool held = fromLast && searched < before.size() && before[searched].id == id;
        if (held && stretch != none && searched == stretchEnd + 1) {
            stretchEnd = searched;
            continue;
        }
        if (stretch != none)
            copyPieces(list, stretch, stretchEnd, pieced);
        stretch = held ? searched : none;
        stretchEnd = searched;
        if (!held)
            writePiece(list, id, pieced);
    }
    if (stretch != none)
        copyPieces(list, stretch, stretchEnd, pieced);
    if constexpr (kind == Output::Shown) {
        if (!run.pieces.empty())
            encoder_.afterShownTerms(pieced.removed, pieced.trailing);
    }
    return run.pieces.size();
}

template <Output kind>
std::size_t Writer<kind>::signedTermTexts(const TermList& list, TermList::Id skipA,
                                          TermList::Id skipB) {
    if constexpr (kind == Output::Length) {
        // The sign and the text of each term, and a "+" after every sign but the first.
        const auto [terms, lengths] = termsLeft(list, skipA, skipB);
        length_ += lengths + terms + (terms == 0 ? 0 : terms - 1);
        return terms;
    } else {
        TermRun run;
        run.list = &list;
        run.changes = list.changes();
        run.skipA = skipA;
        run.skipB = skipB;
        run.joining = Joining::Signed;
        return writeRun(run, [&] {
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
        });
    }
}

// The working comes from the table of tally operations, in the notation of the lines
// around it; shown, it joins the stretch of shown lines.
template <Output kind>
TallyResult Writer<kind>::tally(TextView first, TextView operation, TextView second) {
    TallyWorking spare;
    const TallyWorking& done = tallyWorking(first, operation, second, spare);
    if (!call.switches.tally)
        return done.result;
    if constexpr (kind == Output::Length) {
        length_ += done.canonical.size();
    } else if constexpr (kind == Output::Canonical) {
        working_->append(done.canonical);
    } else {
        tidyCanonicalLines();
        encoder_.putShownLines(done.shown, done.removed, *working_);
        shownLines_.end = working_->size();
    }
    return done.result;
}

// Nothing but this writer adds to the working while it writes; should canonical lines
// stand behind the shown ones all the same, they are tidied before more shown lines follow.
template <Output kind> void Writer<kind>::tidyCanonicalLines() {
    if constexpr (kind == Output::Shown) {
        Text& working = *working_;
        if (working.size() == shownLines_.end)
            return;
        handOverShownLines();
        call.tidier->tidyLines(working, shownLines_.end);
        shownLines_ = {working.size(), working.size()};
        // The tidied lines are rewritten in place: no run written before is copied again.
        lastRun_.list = nullptr;
        lastRun_.pieced = false;
    }
}

template <Output kind> void Writer<kind>::openBare() {
    tidyCanonicalLines();
    put(call.resultSign);
}

template <Output kind> void Writer<kind>::open() {
    openBare();
    put(u'(');
}

template <Output kind> void Writer<kind>::closeWith(TextView rest) {
    put(rest);
    if constexpr (kind == Output::Length) {
        ++length_;
    } else if constexpr (kind == Output::Canonical) {
        endLine(*working_);
    } else {
        encoder_.endLine(*working_);
        shownLines_.end = working_->size();
    }
}

template <Output kind> void Writer<kind>::finish() {
    handOverShownLines();
}

template <Output kind> void Writer<kind>::handOverShownLines() {
    if constexpr (kind == Output::Shown) {
        if (shownLines_.end == shownLines_.begin)
            return;
        call.tidier->addTidied(shownLines_, encoder_.removed() - removedHandedOver_);
        removedHandedOver_ = encoder_.removed();
        shownLines_.begin = shownLines_.end;
    }
}

template <Output kind> void Writer<kind>::listLine(const TermList& list) {
    open();
    termTexts(list);
    close();
}

// Canonically the merge line's run is "+" t "+" for every term that stayed (signed: the sign,
// then "+" but for the first, then t), and the list's run after the merge is that text and
// the merged term's: "+" t (signed: its sign, "+", t). Shown, the same canonical text read
// from the same place gives the same shown text.
template <Output kind>
void Writer<kind>::listLineAfterMerge(const TermList& list, TermList::Id i, TermList::Id j,
                                      TermList::Id merged, bool signedTerms) {
    // Unsigned, the list line copies the terms that stayed from the merge line's run itself.
    if (!signedTerms) {
        listLine(list);
        return;
    }
    TermRun run;
    run.list = &list;
    run.changes = list.changes() - 3; // j and i removed, `merged` appended
    run.skipA = i;
    run.skipB = j;
    run.joining = signedTerms ? Joining::Signed : Joining::TrailingPlus;
    const bool follows = kind != Output::Length && list.size() >= 2 && lastRun_.list != nullptr &&
                         lastRun_.sameAs(run) && lastRun_.terms + 1 == list.size();
    if (!follows) {
        if (signedTerms)
            signedListLine(list);
        else
            listLine(list);
        return;
    }
    open();
    if constexpr (kind != Output::Length) {
        if constexpr (kind == Output::Shown) {
            if (!encoder_.samePlaceAs(lastRun_.before)) {
                if (signedTerms)
                    signedTermTexts(list);
                else
                    termTexts(list);
                close();
                return;
            }
        }
        TermRun grown = run;
        grown.changes = list.changes();
        grown.skipA = TermList::none;
        grown.skipB = TermList::none;
        grown.joining = signedTerms ? Joining::Signed : Joining::Plus;
        grown.before = encoder_;
        grown.at = copyLastRun();
        // The merge line's run ends in "+" after each term: unsigned, that "+" joins the
        // merged term, which brings its own sign "+"; signed, its sign, then "+".
        if (signedTerms) {
            put(list[merged].sign);
            put(u'+');
        } else {
            put(u'+');
        }
        putBody(list, merged);
        grown.terms = list.size();
        keepRun(grown);
    }
    close();
}

template <Output kind> void Writer<kind>::signedListLine(const TermList& list) {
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
template <Output kind>
void mergedText(Writer<kind>& w, const Term& x, char16_t operation, const Term& y,
                TextView orderText, bool signedTerms) {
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

template <Output kind>
void mergeLine(const TermList& list, TermList::Id i, TermList::Id j, char16_t operation,
               TextView orderText, bool signedTerms, Writer<kind>& w) {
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

template <Output kind>
void sortedListLine(const std::vector<std::int64_t>& digits, std::int64_t highest,
                    Writer<kind>& w) {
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

template <Output kind> std::size_t RegroupLines<kind>::stayingTerms() const {
    if (step.signedTerms)
        return w.signedTermTexts(list, id);
    w.termTexts(list, id, TermList::none, true);
    return list.size() - 1;
}

// The staying terms, then the base and `split` standing for the digit, at its order.
template <Output kind> template <typename Split> void RegroupLines<kind>::splitLine(Split&& split) {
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
template <Output kind>
template <typename Body>
void RegroupLines<kind>::carryLine(Body&& carryBody) {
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
template <Output kind> void RegroupLines<kind>::timesOldPower() {
    w.put(u"·+(+(A)/");
    w.orderGroup(old().orderText);
    w.put(u')');
}

// "++(" d "-+(" b "))": the digit less the base.
template <Output kind> void RegroupLines<kind>::digitAgainstBaseLine() {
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

template <Output kind> void RegroupLines<kind>::baseAndRestLine(const TallyResult& rest) {
    splitLine([&] {
        w.put(rest.sign);
        w.put(u"+(");
        w.put(rest.value);
        w.put(u')');
    });
}

template <Output kind> void RegroupLines<kind>::baseAtOrderLine() {
    carryLine([this] {
        w.put(u"+(A)");
        timesOldPower();
    });
}

template <Output kind> void RegroupLines<kind>::basePowerOneLine() {
    carryLine([this] {
        w.put(u"+(+(A)/+(1))");
        timesOldPower();
    });
}

template <Output kind> void RegroupLines<kind>::nextOrderSumLine() {
    carryLine([this] {
        w.put(u"+(A)/+(+(1)+");
        w.orderGroup(old().orderText);
        w.put(u')');
    });
}

// The sign and value of the tally result of the next order, as an order text: "-0", "2".
template <Output kind> void RegroupLines<kind>::unitAtNextOrderLine(const TallyResult& next) {
    carryLine([&] {
        w.put(u"+(1)·+(+(A)/");
        w.put(next.sign);
        w.put(u'(');
        w.put(next.value);
        w.put(u')');
        w.put(u')');
    });
}

// The three outputs of the one writer.
#define TVIME_EACH_OUTPUT(kind)                                                                    \
    template class Writer<kind>;                                                                   \
    template struct RegroupLines<kind>;                                                            \
    template void mergeLine(const TermList&, TermList::Id, TermList::Id, char16_t, TextView, bool, \
                            Writer<kind>&);                                                        \
    template void sortedListLine(const std::vector<std::int64_t>&, std::int64_t, Writer<kind>&);
TVIME_EACH_OUTPUT(Output::Canonical)
TVIME_EACH_OUTPUT(Output::Shown)
TVIME_EACH_OUTPUT(Output::Length)
#undef TVIME_EACH_OUTPUT

} // namespace tvime::expanded
