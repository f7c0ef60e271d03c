#include "checking/double_parenthesis.h"

#include <algorithm>
#include <vector>

#include "notation/character_sets.h"

namespace tvime {

namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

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

Text withoutRemoved(TextView text, const ParenthesisChain& chain) {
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

} // namespace

std::optional<DoubleParenthesis> findDoubleParenthesis(TextView text) {
    const ParenthesisChain chain(text);
    for (std::size_t k = chain.first(); k != none; k = chain.next(k)) {
        const std::size_t closing = chain.doubleClosingOf(k);
        if (closing != none)
            return DoubleParenthesis{chain.position(k), chain.position(closing)};
    }
    return std::nullopt;
}

Text removeDoubleParentheses(TextView text) {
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

} // namespace tvime
