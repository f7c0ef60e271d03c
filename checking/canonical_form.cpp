#include "checking/canonical_form.h"

#include "checking/double_parenthesis.h"
#include "notation/character_sets.h"

namespace tvime {

namespace {

// A "+" or "-" acts as a sign when it stands first or directly after "(",
// "=" or an operation; directly after ")" it is an operation.
bool signStandsAt(TextView text, std::int64_t pos) {
    if (!inSet(charAt(text, pos), sets::signs))
        return false;
    if (pos == 1)
        return true;
    const char16_t before = charAt(text, pos - 1);
    return before == u'(' || inSet(before, sets::operationsWithEquals);
}

} // namespace

Text wrapSides(TextView text) {
    Text out;
    out.reserve(text.size() + 4);
    out.push_back(u'(');
    const auto equals = text.find(u'=');
    if (equals == TextView::npos) {
        out.append(text);
    } else {
        out.append(text.substr(0, equals));
        out.append(u")=(");
        out.append(text.substr(equals + 1));
    }
    out.push_back(u')');
    return out;
}

Text wrapTerms(TextView text) {
    Text out;
    out.reserve(text.size() + text.size() / 2 + 2);
    bool inTerm = false;
    for (const char16_t c : text) {
        const bool operand = inSet(c, sets::operandCharacters);
        if (operand && !inTerm)
            out.push_back(u'(');
        if (!operand && inTerm)
            out.push_back(u')');
        out.push_back(c);
        inTerm = operand;
    }
    if (inTerm)
        out.push_back(u')');
    return out;
}

Text insertSigns(TextView reducedText) {
    Text out;
    out.reserve(reducedText.size() + reducedText.size() / 2 + 1);
    for (std::size_t i = 0; i < reducedText.size(); ++i) {
        const char16_t c = reducedText[i];
        if (c == u'(' && !signStandsAt(reducedText, static_cast<std::int64_t>(i)))
            out.push_back(u'+');
        out.push_back(c);
    }
    return out;
}

Text mergeStackedSigns(TextView form) {
    Text out;
    out.reserve(form.size());
    bool signBefore = false; // the last character written acts as a sign
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char16_t c = form[i];
        const bool sign = isSign(c) && (i == 0 || form[i - 1] == u'(' ||
                                        inSet(form[i - 1], sets::operationsWithEquals));
        if (sign && signBefore) {
            out.back() = mergedSign(out.back(), c);
            continue;
        }
        out.push_back(c);
        signBefore = sign;
    }
    return out;
}

namespace {

constexpr CharacterTable isOperandCharacter(sets::operandCharacters);
constexpr CharacterTable isOperationOrEquals(sets::operationsWithEquals);

// Feeds the characters of a text in turn and keeps the reader's one piece of state:
// whether the last character is an operand character. Every term gets its "(" and ")".
class TermWrapper {
  public:
    explicit TermWrapper(Text& out) : out_(out) {}
    void put(char16_t c) {
        const bool operand = isOperandCharacter(c);
        if (operand != inTerm_)
            out_.push_back(operand ? u'(' : u')');
        out_.push_back(c);
        inTerm_ = operand;
    }
    void put(TextView text) {
        for (const char16_t c : text)
            put(c);
    }
    // Closes the term that ends the text so far.
    void finish() {
        if (inTerm_)
            out_.push_back(u')');
        inTerm_ = false;
    }

  private:
    Text& out_;
    bool inTerm_ = false;
};

bool holdsParentheses(TextView text) {
    for (const char16_t c : text)
        if (c == u'(' || c == u')')
            return true;
    return false;
}

// A side without parentheses of its own, wrapped with its terms: "(" side ")". Its pair is a
// double parenthesis exactly when the side is one term, alone or behind one character, and
// then taken out: the term's own pair is the only parenthesis inside it. Taking it out makes
// no other double parenthesis.
void wrapReducedSide(TermWrapper& wrapper, TextView side) {
    const std::size_t termStart = !side.empty() && !isOperandCharacter(side[0]) ? 1 : 0;
    bool oneTerm = termStart < side.size();
    for (std::size_t i = termStart; i < side.size() && oneTerm; ++i)
        oneTerm = isOperandCharacter(side[i]);
    if (oneTerm) {
        wrapper.put(side);
        wrapper.finish();
        return;
    }
    wrapper.put(u'(');
    wrapper.put(side);
    wrapper.put(u')');
}

// Signs inserted before every "(" without one and stacked signs merged, written as the
// reduced text goes by: each character of the text with its signs is handed to the merge
// together with the one before it.
void writeSignedAndMerged(TextView reduced, Text& out) {
    out.reserve(reduced.size() + reduced.size() / 2 + 1);
    bool first = true;        // nothing is written yet
    char16_t before = noChar; // the last character of the text with its signs
    bool signBefore = false;  // the last character written acts as a sign
    const auto merge = [&](char16_t c) {
        const bool sign = isSign(c) && (first || before == u'(' || isOperationOrEquals(before));
        first = false;
        before = c;
        if (sign && signBefore) {
            out.back() = mergedSign(out.back(), c);
            return;
        }
        out.push_back(c);
        signBefore = sign;
    };
    for (std::size_t i = 0; i < reduced.size(); ++i) {
        const char16_t c = reduced[i];
        if (c == u'(') {
            // The "(" takes a sign unless one stands before it where a sign can stand.
            const bool signed_ =
                i > 0 && isSign(reduced[i - 1]) &&
                (i == 1 || reduced[i - 2] == u'(' || isOperationOrEquals(reduced[i - 2]));
            if (!signed_)
                merge(u'+');
        }
        merge(c);
    }
}

} // namespace

// Every term and group carries exactly one sign: where taking out a pair the user put
// around a signed term leaves that sign beside the group's own, the two become one.
// The sides and terms are wrapped in one pass, the double parentheses taken out in place,
// and the signs inserted and merged in one more.
Text canonicalForm(TextView checkedText) {
    // The wrapped text is only a step on the way: its buffer is the thread's, used again by
    // every canonical form, and given back when it grew long.
    thread_local Text buffer;
    Text wrapped = std::move(buffer);
    wrapped.clear();
    wrapped.reserve(checkedText.size() + checkedText.size() / 2 + 6);
    TermWrapper wrapper(wrapped);
    const auto equals = checkedText.find(u'=');
    if (!holdsParentheses(checkedText)) {
        // The only parentheses are the sides' and the terms': each side is written as it
        // stands once its double parentheses are taken out.
        if (equals == TextView::npos) {
            wrapReducedSide(wrapper, checkedText);
        } else {
            wrapReducedSide(wrapper, checkedText.substr(0, equals));
            wrapper.put(u'=');
            wrapReducedSide(wrapper, checkedText.substr(equals + 1));
        }
        wrapper.finish();
    } else {
        wrapper.put(u'(');
        if (equals == TextView::npos) {
            wrapper.put(checkedText);
        } else {
            wrapper.put(checkedText.substr(0, equals));
            wrapper.put(u")=(");
            wrapper.put(checkedText.substr(equals + 1));
        }
        wrapper.put(u')');
        wrapper.finish();
        takeOutDoubleParentheses(wrapped);
    }
    Text out;
    writeSignedAndMerged(wrapped, out);
    constexpr std::size_t kept = 4096;
    if (wrapped.capacity() <= kept)
        buffer = std::move(wrapped);
    return out;
}

bool holdsStackedSigns(TextView form) {
    bool signBefore = false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char16_t c = form[i];
        const bool sign =
            isSign(c) && (i == 0 || form[i - 1] == u'(' || isOperationOrEquals(form[i - 1]));
        if (sign && signBefore)
            return true;
        signBefore = sign;
    }
    return false;
}

} // namespace tvime
