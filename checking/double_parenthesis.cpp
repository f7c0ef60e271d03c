#include "checking/double_parenthesis.h"

#include <vector>

#include "notation/character_sets.h"

namespace tvime {

namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

// The parentheses of a text as a chain that pairs can be taken out of. Each
// parenthesis knows its partner, found the way a reader pairs them: a closing
// parenthesis belongs to the nearest opening one still open. Taking a matched
// pair out leaves every other pairing as it was, so partners are found once.
// The links of a short text stand in the chain itself; a longer one takes them
// from the heap.
class ParenthesisChain {
  public:
    explicit ParenthesisChain(TextView text) {
        std::size_t count = 0;
        for (const char16_t c : text)
            count += isParenthesis(c) ? 1 : 0;
        links_ = small_;
        std::size_t* open = smallOpen_;
        if (count > smallCount) {
            large_.resize(count);
            largeOpen_.resize(count);
            links_ = large_.data();
            open = largeOpen_.data();
        }
        std::size_t openCount = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!isParenthesis(text[i]))
                continue;
            const std::size_t k = count_++;
            Link& link = links_[k];
            link.position = static_cast<std::int64_t>(i) + 1;
            link.partner = none;
            link.opening = text[i] == u'(';
            link.removed = false;
            link.previous = k == 0 ? none : k - 1;
            link.next = k + 1;
            if (link.opening) {
                open[openCount++] = k;
            } else if (openCount > 0) {
                link.partner = open[--openCount];
                links_[link.partner].partner = k;
            }
        }
        if (count_ > 0)
            links_[count_ - 1].next = none;
    }
    ParenthesisChain(const ParenthesisChain&) = delete;
    ParenthesisChain& operator=(const ParenthesisChain&) = delete;

    std::size_t first() const { return count_ == 0 ? none : 0; }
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
    // Filled in as the chain is built: no field is read before it is set.
    struct Link {
        std::int64_t position;
        std::size_t partner;
        std::size_t previous;
        std::size_t next;
        bool opening;
        bool removed;
    };

    static bool isParenthesis(char16_t c) { return c == u'(' || c == u')'; }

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

    static constexpr std::size_t smallCount = 48;
    Link small_[smallCount];
    std::size_t smallOpen_[smallCount];
    std::vector<Link> large_;
    std::vector<std::size_t> largeOpen_;
    Link* links_ = nullptr;
    std::size_t count_ = 0;
};

// Only an opening parenthesis followed by another, directly or behind one character that
// is no parenthesis, can start a double parenthesis: a text without one holds none, and
// taking nothing out of it makes none.
bool mayHoldDoubleParenthesis(TextView text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'(')
            continue;
        const char16_t next = text[i + 1];
        if (next == u'(')
            return true;
        if (next != u')' && i + 2 < text.size() && text[i + 2] == u'(')
            return true;
    }
    return false;
}

} // namespace

std::optional<DoubleParenthesis> findDoubleParenthesis(TextView text) {
    if (!mayHoldDoubleParenthesis(text))
        return std::nullopt;
    const ParenthesisChain chain(text);
    for (std::size_t k = chain.first(); k != none; k = chain.next(k)) {
        const std::size_t closing = chain.doubleClosingOf(k);
        if (closing != none)
            return DoubleParenthesis{chain.position(k), chain.position(closing)};
    }
    return std::nullopt;
}

void takeOutDoubleParentheses(Text& text) {
    if (!mayHoldDoubleParenthesis(text))
        return;
    ParenthesisChain chain(text);
    // Taking out the first double parenthesis cannot make one of the
    // parentheses before it the start of a new one (that one would have been
    // found first), so the search from the beginning goes on where the
    // removed pair stood, with its inner opening parenthesis.
    std::size_t k = chain.first();
    bool removedAny = false;
    while (k != none) {
        const std::size_t closing = chain.doubleClosingOf(k);
        if (closing == none) {
            k = chain.next(k);
            continue;
        }
        const std::size_t inner = chain.next(k);
        chain.removePair(k, closing);
        removedAny = true;
        k = inner;
    }
    if (!removedAny)
        return;
    // What is kept moves up over what was taken out, in place.
    std::size_t kept = 0;
    std::size_t parenthesis = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if ((c == u'(' || c == u')') && chain.removed(parenthesis++))
            continue;
        text[kept++] = c;
    }
    text.resize(kept);
}

Text removeDoubleParentheses(TextView text) {
    Text out(text);
    takeOutDoubleParentheses(out);
    return out;
}

} // namespace tvime
