#include <algorithm>
#include <array>
#include <span>

#include "expanded/expanded_operations.h"
#include "expanded/term_steps.h"

namespace tvime::expanded {

namespace {

constexpr std::int64_t largestDigit = 9;

/// The digits of the two operands, each with its power entry: the first operand's digits,
/// then the second's.
struct Operands {
    std::vector<Term> terms;
    std::size_t split = 0;

    std::span<const Term> first() const { return std::span(terms).first(split); }
    std::span<const Term> second() const { return std::span(terms).subspan(split); }
};

Operands readOperands(const ExpandedCall& call) {
    std::vector<Term> terms = operandTerms(call.first, call.second);
    const std::size_t split = std::min(operandDigitCount(call.first), terms.size());
    return {std::move(terms), split};
}

/// One operand as a signed group: a lone digit is its term text, more stand in brackets.
template <Output kind> void operandGroup(std::span<const Term> digits, Writer<kind>& w) {
    if (digits.size() == 1) {
        w.termText(digits.front());
        return;
    }
    w.put(u"+(");
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k != 0)
            w.put(u'+');
        w.termText(digits[k]);
    }
    w.put(u')');
}

/// "+(+(" di ")·+(" dj ")·+(+" Pi ")·+(+" Pj "))": one digit of each operand, not yet multiplied.
template <Output kind> void pairText(const Term& x, const Term& y, Writer<kind>& w) {
    ShortText text;
    text.put(u"+(+(");
    text.putDigit(x.digit, w.style);
    text.put(u")·+(");
    text.putDigit(y.digit, w.style);
    for (const Term* factor : {&x, &y}) {
        text.put(u")·+(+(");
        text.put(w.call.base);
        text.put(u")/");
        text.putOrderGroup(factor->orderText);
    }
    text.put(u"))");
    w.put(text.view());
}

/// Walks the pairs of digits: every digit of the first operand with every digit of the second.
struct PairCursor {
    explicit PairCursor(const Operands& pairsOf) : operands(pairsOf) {}

    const Operands& operands;
    std::size_t index = 0;
    /// Every pair text, "+" between them, as the opening lines write them; each product line
    /// begins with the pairs still waiting, which is a tail of this text. Only its length is
    /// kept where the working is counted.
    Text joined;
    std::size_t joinedLength = 0;
    std::vector<std::size_t> starts; ///< where the text of each pair begins in `joined`
    /// What the shown notation left out of `joined` before each pair, and in all.
    std::vector<std::size_t> removedBefore;
    std::size_t removedInAll = 0;

    std::size_t count() const { return operands.split * (operands.terms.size() - operands.split); }
    const Term& firstOf(std::size_t k) const {
        return operands.terms[k / (operands.terms.size() - operands.split)];
    }
    const Term& secondOf(std::size_t k) const {
        return operands.terms[operands.split + k % (operands.terms.size() - operands.split)];
    }
};

// The product is distributed over every pair of digits.
template <Output kind> void openingLines(PairCursor& pairs, Writer<kind>& w) {
    w.open();
    operandGroup(pairs.operands.first(), w);
    w.put(u'·');
    operandGroup(pairs.operands.second(), w);
    w.close();
    w.open();
    const std::size_t begin = w.written();
    const std::size_t removedAtBegin = w.removed();
    pairs.starts.reserve(pairs.count());
    pairs.removedBefore.reserve(pairs.count());
    for (std::size_t k = 0; k < pairs.count(); ++k) {
        if (k != 0)
            w.put(u'+');
        pairs.starts.push_back(w.written() - begin);
        pairs.removedBefore.push_back(w.removed() - removedAtBegin);
        pairText(pairs.firstOf(k), pairs.secondOf(k), w);
    }
    pairs.joinedLength = w.written() - begin;
    if constexpr (kind != Output::Length)
        pairs.joined.assign(w.writtenSince(begin));
    pairs.removedInAll = w.removed() - removedAtBegin;
    w.close();
}

/// The pairs still to multiply and the partial products so far, as a product line begins.
template <Output kind>
void productPrefix(const PairCursor& pairs, const TermList& products, Writer<kind>& w) {
    if (pairs.index < pairs.count()) {
        const std::size_t from = pairs.starts[pairs.index];
        if constexpr (kind == Output::Length)
            w.putLength(pairs.joinedLength - from);
        else
            w.putWritten(TextView(pairs.joined).substr(from),
                         pairs.removedInAll - pairs.removedBefore[pairs.index]);
    }
    if (pairs.index < pairs.count() && products.size() != 0)
        w.put(u'+');
    w.termTexts(products);
}

/// "++(" s "(" p ")·": the start of a partial product in a product line.
template <Output kind> void productStart(const TallyResult& product, Writer<kind>& w) {
    w.put(u"++(");
    w.put(product.sign);
    w.put(u'(');
    w.put(product.value);
    w.put(u")·");
}

Text orderTextOf(const TallyResult& order) {
    if (order.sign != u'-')
        return order.value;
    Text out = u"-";
    out.append(order.value);
    return out;
}

/// "+(+(" b ")/": the base raised to what follows.
template <Output kind> void basePower(Writer<kind>& w) {
    w.put(u"+(+(");
    w.put(w.call.base);
    w.put(u")/");
}

/// The product lines of one pair: each begins with the pairs still waiting and the partial
/// products so far, then this pair's product times its powers in one form.
template <Output kind> struct ProductLines {
    const PairCursor& pairs;
    const TermList& products;
    const TallyResult& product;
    Writer<kind>& w;

    /// The two powers side by side.
    void separatePowers(const Term& x, const Term& y) const {
        line([&] {
            basePower(w);
            w.orderGroup(x.orderText);
            w.put(u")·");
            basePower(w);
            w.orderGroup(y.orderText);
            w.put(u"))");
        });
    }

    /// One power of the two orders added.
    void addedOrders(const Term& x, const Term& y) const {
        line([&] {
            basePower(w);
            w.put(u"+(");
            w.orderGroup(x.orderText);
            w.put(u'+');
            w.orderGroup(y.orderText);
            w.put(u")))");
        });
    }

    /// The power of the order the two orders added up to.
    void atOrder(TextView orderText) const {
        line([&] {
            basePower(w);
            w.orderGroup(orderText);
            w.put(u"))");
        });
    }

  private:
    template <typename Powers> void line(Powers&& powers) const {
        w.open();
        productPrefix(pairs, products, w);
        productStart(product, w);
        powers();
        w.close();
    }
};

/// The partial product of a pair when no working is written.
Term plainProduct(const Term& x, const Term& y) {
    return Term{x.digit * y.digit, x.order + y.order, Text(), u'+'};
}

/// Digit times digit, worked by the tally digit operation.
template <Output kind> TallyResult digitProduct(const Term& x, const Term& y, Writer<kind>& w) {
    return w.tally(w.signedDigit(u'+', x.digit), u"·", w.signedDigit(u'+', y.digit));
}

/// The order of a partial product: the two orders added, counted in tally marks.
template <Output kind> Text productOrderText(const Term& x, const Term& y, Writer<kind>& w) {
    return orderTextOf(w.tally(signedOrder(x.orderText), u"+", signedOrder(y.orderText)));
}

// Digit times digit, and the orders added: one partial product per pair.
template <Output kind> void multiplyPair(PairCursor& pairs, TermList& products, Writer<kind>& w) {
    const Term& x = pairs.firstOf(pairs.index);
    const Term& y = pairs.secondOf(pairs.index);
    ++pairs.index;
    if (w.valueOnly()) {
        products.append(plainProduct(x, y));
        return;
    }
    const TallyResult product = digitProduct(x, y, w);
    const ProductLines<kind> lines{pairs, products, product, w};
    if (w.expanded()) {
        lines.separatePowers(x, y);
        lines.addedOrders(x, y);
    }
    Term term{std::max<std::int64_t>(readDigitText(product.value), 0), x.order + y.order,
              productOrderText(x, y, w), u'+'};
    if (w.expanded())
        lines.atOrder(term.orderText);
    products.append(std::move(term));
}

/// One decimal digit of a value being taken apart, and where it goes.
struct PlacedDigit {
    std::int64_t digit = 0;
    std::int64_t place = 0; ///< its place in the value: 0 for the last digit
    Text orderText;         ///< its order once found
};

/// The decimal digits of a value, first digit first: a value of 64 bits has at most twenty.
struct PlacedDigits {
    std::array<PlacedDigit, 20> held;
    std::size_t count = 0;

    std::span<PlacedDigit> all() { return std::span(held).first(count); }
};

PlacedDigits decimalDigits(std::int64_t value) {
    Text text;
    appendNumber(text, value);
    PlacedDigits digits;
    for (std::size_t k = 0; k < text.size() && digits.count < digits.held.size(); ++k)
        digits.held[digits.count++] = {text[k] - u'0',
                                       static_cast<std::int64_t>(text.size() - 1 - k), Text()};
    return digits;
}

/// How a digit stands in a decomposition line: not yet moved, its order being found, or moved.
enum class DigitState { Pending, Finding, Moved };

/// A digit at its place within the value of order `orderText`.
template <Output kind>
void placedDigitText(const PlacedDigit& d, DigitState state, TextView orderText, Writer<kind>& w) {
    w.put(u"+(+(");
    w.digit(d.digit);
    w.put(u")·+(+(");
    w.put(w.call.base);
    w.put(u")/");
    if (state == DigitState::Moved) {
        w.orderGroup(d.orderText);
        w.put(u"))");
        return;
    }
    w.put(u"+(");
    if (state == DigitState::Finding)
        w.put(u'+');
    if (state == DigitState::Finding)
        w.put(u'(');
    w.number(d.place);
    if (state == DigitState::Finding) {
        w.put(u")+");
        w.orderGroup(orderText);
        w.put(u")))");
        return;
    }
    w.put(u"))·+(+");
    w.powerText(orderText);
    w.put(u"))");
}

// A digit being moved: the digits already moved, those still waiting, then the digit itself.
// Two-digit values write their lines in the established form, in which the digit being moved
// follows the one before it without a "+" in every second line.
template <Output kind>
void movingLine(TermList& list, TermList::Id id, std::span<const PlacedDigit> digits,
                std::size_t current, bool found, Writer<kind>& w) {
    const TextView orderText = list[id].orderText;
    w.open();
    w.termTexts(list, id, TermList::none, true);
    bool any = false;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k == current)
            continue;
        if (any)
            w.put(u'+');
        placedDigitText(digits[k], k < current ? DigitState::Moved : DigitState::Pending, orderText,
                        w);
        any = true;
    }
    const bool joined = digits.size() != 2 || (current == 0) != found;
    if (any && joined)
        w.put(u'+');
    placedDigitText(digits[current], found ? DigitState::Moved : DigitState::Finding, orderText, w);
    w.close();
}

// The value is first written as its decimal digits at their places times the order it
// stood at, then the order is multiplied in.
template <Output kind>
void splitLines(const TermList& list, TermList::Id id, std::span<const PlacedDigit> digits,
                Writer<kind>& w) {
    const TextView orderText = list[id].orderText;
    w.open();
    w.termTexts(list, id, TermList::none, true);
    w.put(u"+(+(");
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k != 0)
            w.put(u'+');
        w.put(u"+(+(");
        w.digit(digits[k].digit);
        w.put(u")·+(+(");
        w.put(w.call.base);
        w.put(u")/+(");
        w.number(digits[k].place);
        w.put(u")))");
    }
    w.put(u")·+(+");
    w.powerText(orderText);
    w.put(u"))");
    w.close();
    w.open();
    w.termTexts(list, id, TermList::none, true);
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k != 0)
            w.put(u'+');
        placedDigitText(digits[k], DigitState::Pending, orderText, w);
    }
    w.close();
}

/// The order of a digit at `place` within a value of order `order`, counted in tally marks.
template <Output kind> Text orderOfPlace(std::int64_t place, TextView order, Writer<kind>& w) {
    Text placeText = u"+";
    appendNumber(placeText, place);
    return orderTextOf(w.tally(placeText, additionInMultiplication, order));
}

// A value above nine is taken apart into its decimal digits, each at its own order.
template <Output kind> void decompose(TermList& list, TermList::Id id, Writer<kind>& w) {
    PlacedDigits placed = decimalDigits(list[id].digit);
    const std::span<PlacedDigit> digits = placed.all();
    if (w.expanded())
        splitLines(list, id, digits, w);
    const Text order = signedOrder(list[id].orderText);
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (w.expanded())
            movingLine(list, id, digits, k, false, w);
        if (!w.valueOnly())
            digits[k].orderText = orderOfPlace(digits[k].place, order, w);
        if (w.expanded())
            movingLine(list, id, digits, k, true, w);
    }
    const std::int64_t baseOrder = list[id].order;
    list.remove(id);
    for (PlacedDigit& d : digits)
        list.append(Term{d.digit, baseOrder + d.place, std::move(d.orderText), u'+'});
}

template <Output kind> void decomposeAll(TermList& list, Writer<kind>& w) {
    for (TermList::Id id = list.firstFlagged(); id != TermList::none && !w.stopped();
         id = list.firstFlagged())
        decompose(list, id, w);
}

} // namespace

template <Output kind> Text writeProduct(Writer<kind>& w) {
    const Operands operands = readOperands(w.call);
    PairCursor pairs{operands};
    if (w.expanded()) {
        // Three product lines per pair and six lines per decomposed product, each about as
        // long as all pairs written out.
        w.reserveLines(11 * pairs.count() + 2, pairs.count() + 1);
        openingLines(pairs, w);
    }
    TermList products(FlagRule::digitAtLeast(largestDigit + 1), w.valueOnly(), w.bodyForm(),
                      w.style);
    // One product per pair, mostly taken apart into two digits that merge again.
    products.reserve(4 * pairs.count() + 8);
    while (pairs.index < pairs.count() && !w.stopped())
        multiplyPair(pairs, products, w);
    do {
        decomposeAll(products, w);
        mergeEqualOrders(products, {additionInMultiplication, false}, w);
    } while (products.firstFlagged() != TermList::none && !w.stopped());
    Text result = readResult(products, w);
    w.finish();
    return result;
}

template Text writeProduct(Writer<Output::Canonical>&);
template Text writeProduct(Writer<Output::Shown>&);
template Text writeProduct(Writer<Output::Length>&);

} // namespace tvime::expanded
