#include "solver/display_cleanup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace tvime {

namespace {

// Operations of the clean-up; ">" and "<" never occur in this system's texts.
constexpr TextView cleanupOperations = u"+-·:/\\=><";
// Characters that stand alone in a tidied line: digits, the point, the
// internal and unknown letters and the tally mark. Their order matters when
// closings after items are removed.
constexpr TextView itemCharacters = u"0123456789ABCDEFGHK.mnopqxyzI";

// Both sets lie below code 256, so one table answers for each character.
struct CharacterTable {
    std::array<bool, 256> operation{};
    std::array<std::int8_t, 256> itemOrder{};
};

constexpr CharacterTable makeCharacterTable() {
    CharacterTable table;
    table.itemOrder.fill(-1);
    for (const char16_t c : cleanupOperations)
        table.operation[c] = true;
    for (std::size_t k = 0; k < itemCharacters.size(); ++k)
        table.itemOrder[itemCharacters[k]] = static_cast<std::int8_t>(k);
    return table;
}

constexpr CharacterTable characterTable = makeCharacterTable();

// Both look the low byte up and then require the high byte to be zero, so
// neither has to branch on the character.
inline bool isOperation(char16_t c) {
    return characterTable.operation[c & 0xFFu] && c <= 0xFFu;
}

// The place of `c` among the item characters, -1 for any other character.
inline int itemOrder(char16_t c) {
    return c <= 0xFFu ? characterTable.itemOrder[c & 0xFFu] : -1;
}

inline bool isItem(char16_t c) {
    return itemOrder(c) >= 0;
}

// How far below the top of the first pass's output its rules look.
constexpr std::size_t deepest = 3;

// Room for `size` characters with deepest + 1 noChar characters under them,
// so the rules can look below the first character without checking first.
// The buffer only ever grows, so a report's lines cost no allocation each.
char16_t* stackBottom(Text& storage, std::size_t size) {
    if (storage.size() < size + deepest + 1)
        storage.resize(size + deepest + 1);
    char16_t* data = storage.data();
    std::fill_n(data, deepest + 1, noChar);
    return data + deepest + 1;
}

// The first pass writes into a stack: every rule deletes only at or just
// under its top. `top` is one past the last character written.

// Deletes the character under the top; the top moves down into its place.
inline void dropUnderTop(char16_t*& top) {
    top[-2] = top[-1];
    --top;
}

// With "(" on top: "(+X(" loses the X, "(+(" its plus sign. The rules act
// again on what moves up after a deletion, one round per item character; a
// round that changes nothing ends them early, since the next would not change
// anything either.
[[gnu::noinline]] void dropSignsBeforeOpening(char16_t*& top) {
    constexpr int rounds = static_cast<int>(itemCharacters.size());
    for (int round = 0; round < rounds; ++round) {
        bool changed = false;
        for (int twice = 0; twice < 2; ++twice)
            if (top[-3] == u'+' && top[-4] == u'(') {
                dropUnderTop(top);
                changed = true;
            }
        if (top[-2] == u'+' && top[-3] == u'(') {
            dropUnderTop(top);
            changed = true;
        }
        if (!changed)
            break;
    }
}

// Reads one more character: the rules before an opening act only when it is
// "(" with a plus sign one or two places under it; a plus sign one character
// behind an operation (an opening parenthesis between them) or directly
// behind it adds nothing.
inline void readForPlusSigns(char16_t*& top, char16_t c) {
    *top++ = c;
    if (c == u'(') {
        if (top[-2] == u'+' || top[-3] == u'+')
            dropSignsBeforeOpening(top);
    } else if (c == u'+') {
        if (isOperation(top[-3]))
            --top;
        if (top[-1] == u'+' && isOperation(top[-2]))
            --top;
    }
}

// The plus signs of `text` followed by `more`, read as one text. The leading
// plus signs at positions 3, 2 and 1 are deleted in that order, each after the
// deletion before, so a plus sign behind a leading "(" or sign goes as well.
TextView removePlusSignsInto(TextView text, TextView more, Text& storage) {
    char16_t* const bottom = stackBottom(storage, text.size() + more.size());
    char16_t* top = bottom;
    std::array<char16_t, 3> lead{};
    std::size_t leadSize = 0;
    while (leadSize < lead.size() && !(text.empty() && more.empty())) {
        TextView& from = text.empty() ? more : text;
        lead[leadSize++] = from.front();
        from.remove_prefix(1);
    }
    for (std::size_t pos = lead.size(); pos >= 1; --pos)
        if (pos <= leadSize && lead[pos - 1] == u'+') {
            std::copy(lead.begin() + pos, lead.begin() + leadSize, lead.begin() + pos - 1);
            --leadSize;
        }
    for (std::size_t k = 0; k < leadSize; ++k)
        readForPlusSigns(top, lead[k]);
    for (const char16_t c : text)
        readForPlusSigns(top, c);
    for (const char16_t c : more)
        readForPlusSigns(top, c);
    return TextView(bottom, static_cast<std::size_t>(top - bottom));
}

// The second pass. The parentheses around each side go, unless a minus sign
// stands before the side's group: at most four characters at places found
// from the first "=" and the first "(" alone. Then, in one reading, a "("
// directly before an item goes (unless the item is the last character), and
// a ")" directly after an item goes; the character that moves up behind the
// item is passed over, though the item characters not yet tried at that
// place are still tried on it: only an item later in their fixed order loses
// its ")" there.
TextView removeParenthesesInto(TextView text, Text& storage) {
    const std::size_t n = text.size();
    if (n == 0)
        return TextView();
    constexpr std::size_t none = TextView::npos;
    const std::size_t equals = text.find(u'=');
    const std::size_t opening = text.find(u'(');

    // The side rules, each on the text the ones before left: `gone` holds
    // the indices they delete, in no particular order, `none` for a rule
    // that does not act; a fifth `none` ends the list once it is sorted.
    const bool minusBeforeOpening = opening != none && opening >= 1 && text[opening - 1] == u'-';
    std::array<std::size_t, 5> gone{none, none, none, none, none};
    if (equals != none && equals >= 1 && text[equals - 1] == u')' && !minusBeforeOpening)
        gone[0] = equals - 1;
    if (opening != none && !minusBeforeOpening)
        gone[1] = opening;
    // The last character left, and the one after the "=" (the first character
    // without one).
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
    std::sort(gone.begin(), gone.end() - 1);
    std::size_t left = n;
    for (const std::size_t g : gone)
        left -= g != none ? 1 : 0;
    // The index of the last character left: it never loses its "(".
    std::size_t lastLeft = n - 1;
    for (auto g = gone.rbegin(); g != gone.rend(); ++g)
        if (*g == lastLeft)
            --lastLeft;

    char16_t* const out = stackBottom(storage, n);
    char16_t* top = out;
    // Whether the character written last may lose a ")" behind it, and the
    // first place in the item order still tried on the character read next.
    bool mayClose = false;
    int firstTried = 0;
    int lastOrder = -1;
    const std::size_t* nextGone = gone.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (i == *nextGone) {
            ++nextGone;
            continue;
        }
        const char16_t c = text[i];
        if (c == u'(' && left > 1 && i < lastLeft) {
            // The next character left; it is not the last one, so the "("
            // goes when it is an item.
            std::size_t next = i + 1;
            for (const std::size_t* g = nextGone; next == *g; ++g)
                ++next;
            if (next < lastLeft && isItem(text[next]))
                continue;
        }
        if (c == u')' && mayClose) {
            firstTried = lastOrder + 1;
            mayClose = false;
            continue;
        }
        *top++ = c;
        lastOrder = itemOrder(c);
        mayClose = lastOrder >= firstTried;
        firstTried = 0;
    }
    return TextView(out, static_cast<std::size_t>(top - out));
}

} // namespace

TextView DisplayCleaner::removePlusSigns(TextView text) {
    return removePlusSignsInto(text, TextView(), withoutPlusSigns_);
}

TextView DisplayCleaner::removeParentheses(TextView text) {
    return removeParenthesesInto(text, cleaned_);
}

TextView DisplayCleaner::cleanUp(TextView text) {
    return removeParentheses(removePlusSigns(text));
}

// A line ending in "=" is given a right side to tidy; its "0" is cut off again.
TextView DisplayCleaner::tidyLine(TextView line) {
    const bool canonical =
        line.size() > 1 && (line[0] == u'+' || line[0] == u'-' || line[0] == u'(');
    if (!canonical)
        return line;
    if (line.back() != u'=')
        return cleanUp(line);
    const TextView withoutPlusSigns = removePlusSignsInto(line, u"+(0)", withoutPlusSigns_);
    TextView tidied = removeParentheses(withoutPlusSigns);
    if (!tidied.empty())
        tidied.remove_suffix(1);
    return tidied;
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
