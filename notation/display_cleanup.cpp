#include "notation/display_cleanup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "notation/display_rules.h"
#include "notation/line_list.h"

namespace tvime {

namespace {

using display::flagsOf;
using display::isOperation;
using display::rankOf;

constexpr TextView itemCharacters = display::items;

constexpr std::size_t none = TextView::npos;

// How far below the top of the first pass's output its rules look.
constexpr std::size_t deepest = 3;

// Room for `size` characters with deepest + 1 noChar characters under them,
// so the rules can look below the first character without checking first.
// The buffer only ever grows, so a report's lines cost no allocation each.
inline char16_t* stackBottom(Text& storage, std::size_t size) {
    if (storage.size() < size + deepest + 1)
        storage.resize(size + deepest + 1);
    char16_t* data = storage.data();
    for (std::size_t k = 0; k <= deepest; ++k)
        data[k] = noChar;
    return data + deepest + 1;
}

// With "(" on top of the first pass's output, whose top is one past its
// last character: "(+X(" loses the X, "(+(" its plus sign; but "(+-(" loses
// its plus sign, for the minus is the sign of the group. The rules act
// again on what moves up after a deletion, one round per item character; a
// round that changes nothing ends them early, since the next would not change
// anything either. Each deletion takes the character just under the "(", so
// the characters deleted lie together just under where the "(" ends up.
// Gives the new top.
inline char16_t* dropSignsBeforeOpening(char16_t* top) {
    constexpr int rounds = static_cast<int>(itemCharacters.size());
    const auto dropUnderTop = [&] {
        top[-2] = top[-1];
        --top;
    };
    for (int round = 0; round < rounds; ++round) {
        bool changed = false;
        for (int twice = 0; twice < 2; ++twice)
            if (top[-3] == u'+' && top[-4] == u'(') {
                if (top[-2] == u'-')
                    top[-3] = u'-';
                dropUnderTop();
                changed = true;
            }
        if (top[-2] == u'+' && top[-3] == u'(') {
            dropUnderTop();
            changed = true;
        }
        if (!changed)
            break;
    }
    return top;
}

// The output of the first pass, and where its first "=" stands (`none`
// without one), so the second pass need not look for it.
struct WithoutPlusSigns {
    TextView text;
    std::size_t firstEquals = none;
};

// The first pass's output as a stack: every rule deletes only at or just under its top.
// The rules before an opening act only when "(" has a plus sign one or two places under
// it; a plus sign one character behind an operation (an opening parenthesis between them)
// or directly behind it adds nothing.
struct PlusSignStack {
    char16_t* bottom;
    char16_t* top;
    std::size_t firstEquals = none;

    void read(const char16_t* from, const char16_t* end) {
        for (; from != end; ++from) {
            const char16_t c = *from;
            *top++ = c;
            if ((flagsOf(c) & display::readByPlusSigns) == 0)
                continue;
            if (c == u'(')
                readOpening();
            else if (c == u'+')
                readPlusSign();
            else if (firstEquals == none)
                firstEquals = static_cast<std::size_t>(top - 1 - bottom);
        }
    }

    void readOpening() {
        if (top[-2] != u'+' && top[-3] != u'+')
            return;
        top = dropSignsBeforeOpening(top);
        const auto opening = static_cast<std::size_t>(top - 1 - bottom);
        if (firstEquals != none && firstEquals >= opening)
            firstEquals = none;
    }

    // Unless the first rule deleted it, the "+" is still on top.
    void readPlusSign() {
        if (isOperation(top[-3])) {
            --top;
            if (top[-1] == u'+' && isOperation(top[-2]))
                --top;
        } else if (isOperation(top[-2])) {
            --top;
        }
    }
};

// The first three characters of `text` followed by `more`, taken off the front of them,
// less their plus signs. Deleting one of the first three characters moves none of those
// before it, so they simply lose their plus signs.
struct Lead {
    std::array<char16_t, 3> characters{};
    std::size_t size = 0;

    void take(char16_t c) {
        characters[size] = c;
        size += c != u'+' ? 1 : 0;
    }
};

Lead takeLead(TextView& text, TextView& more) {
    Lead lead;
    if (text.size() >= lead.characters.size()) {
        for (std::size_t k = 0; k < lead.characters.size(); ++k)
            lead.take(text[k]);
        text.remove_prefix(lead.characters.size());
        return lead;
    }
    std::size_t leading = lead.characters.size();
    for (TextView* part : {&text, &more})
        for (; leading > 0 && !part->empty(); --leading) {
            lead.take(part->front());
            part->remove_prefix(1);
        }
    return lead;
}

// The plus signs of `text` followed by `more`, read as one text. The leading plus signs at
// positions 3, 2 and 1 are deleted in that order, each after the deletion before, so a plus
// sign behind a leading "(" or sign goes as well; the rest goes through the stack.
WithoutPlusSigns removePlusSignsInto(TextView text, TextView more, Text& storage) {
    char16_t* const bottom = stackBottom(storage, text.size() + more.size());
    PlusSignStack stack{bottom, bottom};
    const Lead lead = takeLead(text, more);
    stack.read(lead.characters.data(), lead.characters.data() + lead.size);
    stack.read(text.data(), text.data() + text.size());
    stack.read(more.data(), more.data() + more.size());
    return {TextView(bottom, static_cast<std::size_t>(stack.top - bottom)), stack.firstEquals};
}

// The side rules of the second pass, each on the text the ones before left: `gone` holds
// the indices they delete, sorted, `none` for a rule that does not act (a fifth `none`
// ends the list), and `lastLeft` the index of the last character left, which never loses
// its "(" (it wraps past the start when every character goes). The parentheses around
// each side go unless a minus sign stands before the side's group: at most four
// characters, at places found from the first "=" and the first "(" alone.
struct SideDeletions {
    std::array<std::size_t, 5> gone{none, none, none, none, none};
    std::size_t lastLeft = none;
};

SideDeletions findSideDeletions(TextView text, std::size_t equals) {
    const std::size_t n = text.size();
    const std::size_t opening = text.find(u'(');
    const bool minusBeforeOpening = opening != none && opening >= 1 && text[opening - 1] == u'-';
    SideDeletions side;
    std::array<std::size_t, 5>& gone = side.gone;
    if (equals != none && equals >= 1 && text[equals - 1] == u')' && !minusBeforeOpening)
        gone[0] = equals - 1;
    if (opening != none && !minusBeforeOpening)
        gone[1] = opening;
    // The last character left, and the one after the "=" (the first character without one).
    const std::size_t last = n - 1 - (gone[1] == n - 1 ? 1 : 0);
    std::size_t afterEquals = equals == none ? 0 : equals + 1;
    if (afterEquals == gone[1])
        ++afterEquals;
    if (last < n && text[last] == u')' && afterEquals < n && text[afterEquals] == u'(')
        gone[2] = last;
    if (equals != none) {
        std::size_t k = equals + 1;
        while (k == gone[1] || k == gone[2])
            ++k;
        if (k < n && text[k] == u'(')
            gone[3] = k;
    }
    // Sorted by five exchanges.
    const auto order = [&](std::size_t a, std::size_t b) {
        if (gone[b] < gone[a])
            std::swap(gone[a], gone[b]);
    };
    order(0, 1);
    order(2, 3);
    order(0, 2);
    order(1, 3);
    order(1, 2);
    side.lastLeft = n - 1;
    for (auto g = gone.rbegin(); g != gone.rend(); ++g)
        if (*g == side.lastLeft)
            --side.lastLeft;
    return side;
}

// The item rules of the second pass, in one reading: a "(" directly before an item goes
// (unless the item is the last character), and a ")" directly after an item goes; the
// character that moves up behind the item is passed over, though the item characters not
// yet tried at that place are still tried on it: only an item later in their fixed order
// loses its ")" there.
struct ItemParentheses {
    char16_t* top;
    // The rank of the character written last when a ")" behind it goes, else 0, and the
    // lowest rank still tried on the next item. A "(" is written, and the item read next
    // takes its place; so "(" is written last exactly when it was read last (noChar lies
    // under the output). A "(" leaves the lowest rank as it is, for the item that may
    // replace it.
    int closes = 0;
    int lowestTried = 1;

    // Reads the characters from `read` to `to`, none of them deleted by the side rules.
    void readStretch(const char16_t* read, const char16_t* const to) {
        for (; read != to; ++read) {
            const char16_t c = *read;
            const unsigned flags = flagsOf(c);
            if ((flags & display::parenthesis) == 0)
                readOther(c, rankOf(flags));
            else if (c == u'(')
                read = readOpening(read, to);
            else
                readClosing(c);
        }
    }

    void readOther(char16_t c, int rank) {
        if (rank != 0 && top[-1] == u'(')
            --top;
        *top++ = c;
        closes = rank >= lowestTried ? rank : 0;
        lowestTried = 1;
    }

    // The item behind a "(" takes its place at once, and a ")" right behind the item goes
    // with it when it may. Gives the last character read.
    const char16_t* readOpening(const char16_t* read, const char16_t* const to) {
        // A "(" before this one stays, so the next item follows it.
        if (top[-1] == u'(')
            lowestTried = 1;
        const char16_t* const next = read + 1;
        const int rank = next != to ? rankOf(flagsOf(*next)) : 0;
        if (rank == 0) {
            *top++ = *read;
            closes = 0;
            return read;
        }
        read = next;
        *top++ = *read;
        closes = rank >= lowestTried ? rank : 0;
        lowestTried = 1;
        if (closes != 0 && read + 1 != to && read[1] == u')') {
            ++read;
            lowestTried = closes + 1;
            closes = 0;
        }
        return read;
    }

    void readClosing(char16_t c) {
        if (closes != 0) {
            lowestTried = closes + 1;
            closes = 0;
        } else {
            *top++ = c;
            lowestTried = 1;
        }
    }
};

// The second pass, given the index of the first "=" (`none` without one): the side rules,
// then the item rules. The text is read in the stretches between the characters the side
// rules delete; the last character left is read on its own, since it never replaces a "(".
TextView removeParenthesesInto(TextView text, std::size_t equals, Text& storage) {
    const std::size_t n = text.size();
    if (n == 0)
        return TextView();
    const SideDeletions side = findSideDeletions(text, equals);
    char16_t* const out = stackBottom(storage, n);
    ItemParentheses items{out};
    const std::size_t stopAt = side.lastLeft < n ? side.lastLeft : 0;
    const char16_t* const begin = text.data();
    std::size_t from = 0;
    for (const std::size_t* nextGone = side.gone.data(); from < stopAt; ++nextGone) {
        const char16_t* const to = begin + std::min(*nextGone, stopAt);
        items.readStretch(begin + from, to);
        from = static_cast<std::size_t>(to - begin) + 1;
    }
    if (side.lastLeft < n && !(text[side.lastLeft] == u')' && items.closes != 0))
        *items.top++ = text[side.lastLeft];
    return TextView(out, static_cast<std::size_t>(items.top - out));
}

} // namespace

TextView DisplayCleaner::removePlusSigns(TextView text) {
    return removePlusSignsInto(text, TextView(), withoutPlusSigns_).text;
}

TextView DisplayCleaner::removeParentheses(TextView text) {
    return removeParenthesesInto(text, text.find(u'='), cleaned_);
}

TextView DisplayCleaner::cleanUp(TextView text) {
    const WithoutPlusSigns pass = removePlusSignsInto(text, TextView(), withoutPlusSigns_);
    return removeParenthesesInto(pass.text, pass.firstEquals, cleaned_);
}

// A line ending in "=" is given a right side to tidy; its "0" is cut off again.
TextView DisplayCleaner::tidyLine(TextView line) {
    const bool canonical =
        line.size() > 1 && (line[0] == u'+' || line[0] == u'-' || line[0] == u'(');
    if (!canonical)
        return line;
    if (line.back() != u'=')
        return withoutSignedZeros(cleanUp(line));
    constexpr TextView rightSide = u"+(0)";
    const WithoutPlusSigns pass = removePlusSignsInto(line, rightSide, withoutPlusSigns_);
    TextView tidied = removeParenthesesInto(pass.text, pass.firstEquals, cleaned_);
    if (!tidied.empty())
        tidied.remove_suffix(1);
    return withoutSignedZeros(tidied);
}

// The text is read once: each run of "-" is looked at where it ends, and the minus signs a
// zero after it does not show are left out of the copy. A line without any stays as it is.
TextView DisplayCleaner::withoutSignedZeros(TextView tidied) {
    std::size_t copied = 0;
    bool changed = false;
    for (std::size_t minus = findCharacter(tidied, u'-', 0); minus != none;) {
        std::size_t zero = minus + 1;
        while (zero < tidied.size() && tidied[zero] == u'-')
            ++zero;
        const std::size_t from = display::endOfZero(tidied, zero) == none
                                     ? zero
                                     : display::firstMinusLeftOut(tidied, minus);
        if (from < zero) {
            if (!changed)
                zeros_.clear();
            changed = true;
            zeros_.append(tidied.substr(copied, from - copied));
            copied = zero;
        }
        minus = findCharacter(tidied, u'-', zero);
    }
    if (!changed)
        return tidied;
    zeros_.append(tidied.substr(copied));
    return zeros_;
}

void DisplayCleaner::keepAtMost(std::size_t units) {
    for (Text* buffer : {&withoutPlusSigns_, &cleaned_, &zeros_})
        if (buffer->capacity() > units)
            Text().swap(*buffer);
}

Text removeRedundantPlusSigns(TextView text) {
    DisplayCleaner cleaner;
    return Text(cleaner.removePlusSigns(text));
}

Text removeRedundantParentheses(TextView text) {
    DisplayCleaner cleaner;
    return Text(cleaner.removeParentheses(text));
}

Text cleanUpForDisplay(TextView text) {
    DisplayCleaner cleaner;
    return Text(cleaner.cleanUp(text));
}

} // namespace tvime
