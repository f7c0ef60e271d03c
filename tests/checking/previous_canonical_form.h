#pragma once
// The canonical form as it was written before its passes were fused: each step on its own
// text, the double parentheses taken out through a linked chain. Kept for the tests as an
// oracle for the fused form, on texts the check accepts and on any others.

#include <algorithm>
#include <vector>

#include "notation/character_sets.h"
#include "notation/text.h"

namespace tvime::previous_canonical {

namespace detail {

inline constexpr std::size_t none = static_cast<std::size_t>(-1);

// The parentheses of a text as a chain that pairs can be taken out of. Each
// parenthesis knows its partner, found the way a reader pairs them: a closing
// parenthesis belongs to the nearest opening one still open. Taking a matched
// pair out leaves every other pairing as it was, so partners are found once.
class ParenthesisChain {
  public:
    explicit ParenthesisChain(TextView text) {
        links_.reserve(static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char16_t c) { return inSet(c, sets::parentheses); })));
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!inSet(text[i], sets::parentheses))
                continue;
            const std::size_t k = links_.size();
            Link link;
            link.position = static_cast<std::int64_t>(i) + 1;
            link.opening = text[i] == sets::parentheses[0];
            link.previous = k == 0 ? none : k - 1;
            link.next = k + 1;
            links_.push_back(link);
            pairUp(open, k);
        }
        if (!links_.empty())
            links_.back().next = none;
    }

    std::size_t first() const { return links_.empty() ? none : 0; }
    std::size_t next(std::size_t k) const { return links_[k].next; }
    std::int64_t position(std::size_t k) const { return links_[k].position; }
    bool removed(std::size_t k) const { return links_[k].removed; }

    // The outer closing parenthesis when `outer` opens a double parenthesis:
    // the next parenthesis opens too, with at most one character between
    // them; its partner is followed directly by a closing parenthesis.
    std::size_t doubleClosingOf(std::size_t outer) const {
        if (!links_[outer].opening)
            return none;
        const std::size_t inner = links_[outer].next;
        if (inner == none || !links_[inner].opening)
            return none;
        if (plainBetween(outer, inner) > 1)
            return none;
        const std::size_t innerClosing = links_[inner].partner;
        if (innerClosing == none)
            return none;
        const std::size_t outerClosing = links_[innerClosing].next;
        if (outerClosing == none || links_[outerClosing].opening)
            return none;
        if (plainBetween(innerClosing, outerClosing) != 0)
            return none;
        return outerClosing;
    }

    void removePair(std::size_t opening, std::size_t closing) {
        unlink(opening);
        unlink(closing);
    }

  private:
    struct Link {
        std::int64_t position = 0;
        std::size_t partner = none;
        std::size_t previous = none;
        std::size_t next = none;
        bool opening = false;
        bool removed = false;
    };

    void pairUp(std::vector<std::size_t>& open, std::size_t k) {
        if (links_[k].opening) {
            open.push_back(k);
        } else if (!open.empty()) {
            links_[k].partner = open.back();
            links_[open.back()].partner = k;
            open.pop_back();
        }
    }

    // Characters between two neighbouring parentheses of the chain; those
    // taken out were parentheses, so only the others count.
    std::int64_t plainBetween(std::size_t left, std::size_t right) const {
        return plainBefore(right) - plainBefore(left);
    }

    // Characters before parenthesis k that are not parentheses: k of them are.
    std::int64_t plainBefore(std::size_t k) const {
        return links_[k].position - 1 - static_cast<std::int64_t>(k);
    }

    void unlink(std::size_t k) {
        Link& link = links_[k];
        if (link.previous != none)
            links_[link.previous].next = link.next;
        if (link.next != none)
            links_[link.next].previous = link.previous;
        link.removed = true;
    }

    std::vector<Link> links_;
};

inline Text withoutRemoved(TextView text, const ParenthesisChain& chain) {
    Text out;
    out.reserve(text.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (inSet(text[i], sets::parentheses) && chain.removed(k++))
            continue;
        out.push_back(text[i]);
    }
    return out;
}

// A "+" or "-" acts as a sign when it stands first or directly after "(",
// "=" or an operation; directly after ")" it is an operation.
inline bool signStandsAt(TextView text, std::int64_t pos) {
    if (!inSet(charAt(text, pos), sets::signs))
        return false;
    if (pos == 1)
        return true;
    const char16_t before = charAt(text, pos - 1);
    return before == u'(' || inSet(before, sets::operationsWithEquals);
}

} // namespace detail

using namespace detail;

inline bool holdsDoubleParenthesis(TextView text) {
    const ParenthesisChain chain(text);
    for (std::size_t k = chain.first(); k != none; k = chain.next(k))
        if (chain.doubleClosingOf(k) != none)
            return true;
    return false;
}

inline Text removeDoubleParentheses(TextView text) {
    ParenthesisChain chain(text);
    // Taking out the first double parenthesis cannot make one of the
    // parentheses before it the start of a new one (that one would have been
    // found first), so the search from the beginning goes on where the
    // removed pair stood, with its inner opening parenthesis.
    std::size_t k = chain.first();
    while (k != none) {
        const std::size_t closing = chain.doubleClosingOf(k);
        if (closing == none) {
            k = chain.next(k);
            continue;
        }
        const std::size_t inner = chain.next(k);
        chain.removePair(k, closing);
        k = inner;
    }
    return withoutRemoved(text, chain);
}

inline Text wrapSides(TextView text) {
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

inline Text wrapTerms(TextView text) {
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

inline Text insertSigns(TextView reducedText) {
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

inline Text mergeStackedSigns(TextView form) {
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
inline Text canonicalForm(TextView checkedText) {
    const Text wrapped = wrapTerms(wrapSides(checkedText));
    return mergeStackedSigns(insertSigns(removeDoubleParentheses(wrapped)));
}

} // namespace tvime::previous_canonical
