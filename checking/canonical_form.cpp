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

// Every term and group carries exactly one sign: where taking out a pair the user put
// around a signed term leaves that sign beside the group's own, the two become one.
Text canonicalForm(TextView checkedText) {
    const Text wrapped = wrapTerms(wrapSides(checkedText));
    return mergeStackedSigns(insertSigns(removeDoubleParentheses(wrapped)));
}

} // namespace tvime
