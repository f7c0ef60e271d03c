#pragma once
// The display clean-up as it was written before it was fused into fewer
// passes: kept for the tests as a second oracle beside the step-by-step one,
// since it shares the stack model but none of the fused code.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "notation/line_list.h"
#include "notation/text.h"

namespace tvime::previous_cleanup {
namespace detail {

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

// The output of a pass. Every rule deletes only at or just behind the end of
// what has been written, so the output is a stack. Room for the whole input is
// made once in a buffer kept from line to line, so a push never grows it, and
// a few noChar characters lie under the bottom, so the rules can look below
// the top without checking the size first.
class CharStack {
  public:
    /// How far below the top the rules look.
    static constexpr std::size_t deepest = 3;

    CharStack(Text& storage, std::size_t room) {
        if (storage.size() < room + deepest + 1)
            storage.resize(room + deepest + 1);
        std::fill_n(storage.begin(), deepest + 1, noChar);
        data_ = storage.data() + deepest + 1;
    }

    /// The character `depth` places below the top (0 is the top), noChar
    /// below the bottom; `depth` is at most `deepest`.
    char16_t below(std::size_t depth) const {
        return data_[static_cast<std::ptrdiff_t>(size_) - 1 - static_cast<std::ptrdiff_t>(depth)];
    }

    void push(char16_t c) { data_[size_++] = c; }

    /// Writes `c` on top and keeps it there only when `keep` is true.
    void pushIf(char16_t c, bool keep) {
        data_[size_] = c;
        size_ += keep ? 1 : 0;
    }
    void dropTop() { --size_; }
    void dropTopIf(bool drop) { size_ -= drop ? 1 : 0; }

    /// Deletes the character under the top; the top moves down into its place.
    void dropUnderTop() {
        data_[size_ - 2] = data_[size_ - 1];
        --size_;
    }

    TextView view() const { return TextView(data_, size_); }

  private:
    char16_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// The first characters of a text after its leading plus signs are gone:
// positions 3, 2 and 1 are looked at in that order, each after the deletion
// before, so a plus sign behind a leading "(" or sign goes as well.
struct LeadingCharacters {
    std::array<char16_t, 3> chars{};
    std::size_t size = 0;
    /// The characters behind the first three, untouched.
    TextView rest;
};

inline LeadingCharacters withoutLeadingPlusSigns(TextView text) {
    LeadingCharacters lead;
    lead.size = std::min<std::size_t>(lead.chars.size(), text.size());
    std::copy_n(text.begin(), lead.size, lead.chars.begin());
    lead.rest = text.substr(lead.size);
    for (std::size_t pos = lead.chars.size(); pos >= 1; --pos)
        if (pos <= lead.size && lead.chars[pos - 1] == u'+') {
            std::copy(lead.chars.begin() + pos, lead.chars.begin() + lead.size,
                      lead.chars.begin() + pos - 1);
            --lead.size;
        }
    return lead;
}

// "(+X(" loses the X: the character between the sign and the second "(";
// "(+-(" loses the plus sign instead, keeping the group's minus.
inline bool dropBetweenSignAndOpening(CharStack& read) {
    if (read.below(0) != u'(' || read.below(2) != u'+' || read.below(3) != u'(')
        return false;
    if (read.below(1) != u'-') {
        read.dropUnderTop();
        return true;
    }
    for (int k = 0; k < 3; ++k)
        read.dropTop();
    read.push(u'-');
    read.push(u'(');
    return true;
}

// "(+(" loses its plus sign.
inline bool dropSignBetweenOpenings(CharStack& read) {
    if (read.below(0) != u'(' || read.below(1) != u'+' || read.below(2) != u'(')
        return false;
    read.dropUnderTop();
    return true;
}

// The rules act again on what moves up after a deletion, one round per item
// character; a round that changes nothing ends them early, since the next
// would not change anything either.
inline void dropSignsBeforeOpening(CharStack& read) {
    // Each rule needs a plus sign one or two places under the "(" on top.
    if (read.below(1) != u'+' && read.below(2) != u'+')
        return;
    constexpr int rounds = static_cast<int>(itemCharacters.size());
    for (int round = 0; round < rounds; ++round) {
        bool changed = dropBetweenSignAndOpening(read);
        changed = dropBetweenSignAndOpening(read) || changed;
        changed = dropSignBetweenOpenings(read) || changed;
        if (!changed)
            break;
    }
}

// A plus sign one character behind an operation (an opening parenthesis
// between them) or directly behind it adds nothing. The top is "+" on entry.
inline void dropPlusBehindOperation(CharStack& read) {
    if (isOperation(read.below(2)))
        read.dropTop();
    if (read.below(0) == u'+' && isOperation(read.below(1)))
        read.dropTop();
}

// Reads one more character: the rules before an opening act only when it is
// "(", which stays on top; those behind an operation only when it is "+".
inline void readForPlusSigns(CharStack& read, char16_t c) {
    read.push(c);
    if (c == u'(')
        dropSignsBeforeOpening(read);
    else if (c == u'+')
        dropPlusBehindOperation(read);
}

inline TextView removePlusSignsInto(TextView text, Text& storage) {
    CharStack read(storage, text.size());
    const LeadingCharacters lead = withoutLeadingPlusSigns(text);
    const std::size_t length = lead.size + lead.rest.size();
    for (std::size_t k = 0; k < length; ++k)
        readForPlusSigns(read, k < lead.size ? lead.chars[k] : lead.rest[k - lead.size]);
    return read.view();
}

// The text of the parentheses pass with the few characters the side rules
// delete left out in place; positions count in the text after the deletions.
class SideText {
  public:
    explicit SideText(TextView text)
        : text_(text), firstEquals_(findCharacter(text, u'=', 0)),
          firstOpening_(findCharacter(text, u'(', 0)) {}

    std::int64_t size() const { return static_cast<std::int64_t>(text_.size() - goneCount_); }

    /// The character at 1-based `pos`, noChar outside the text.
    char16_t at(std::int64_t pos) const {
        return pos >= 1 && pos <= size() ? text_[indexOf(pos)] : noChar;
    }

    /// 1-based positions of the first "=" and the first "(", 0 when there is none.
    std::int64_t equalsPosition() { return positionOfFirst(u'=', firstEquals_); }
    std::int64_t openingPosition() { return positionOfFirst(u'(', firstOpening_); }

    /// Deletes the character at 1-based `pos`.
    void erase(std::int64_t pos) {
        const std::size_t index = indexOf(pos);
        std::size_t k = goneCount_++;
        for (; k > 0 && gone_[k - 1] > index; --k)
            gone_[k] = gone_[k - 1];
        gone_[k] = index;
    }

    /// Calls `each` with every character left, from the first to the last.
    template <typename Each> void forEach(Each each) const {
        std::size_t start = 0;
        for (std::size_t k = 0; k < goneCount_; ++k) {
            for (std::size_t index = start; index < gone_[k]; ++index)
                each(text_[index]);
            start = gone_[k] + 1;
        }
        for (std::size_t index = start; index < text_.size(); ++index)
            each(text_[index]);
    }

  private:
    std::size_t indexOf(std::int64_t pos) const {
        auto index = static_cast<std::size_t>(pos - 1);
        for (std::size_t k = 0; k < goneCount_; ++k)
            if (gone_[k] <= index)
                ++index;
        return index;
    }

    bool isGone(std::size_t index) const {
        return std::find(gone_.begin(), gone_.begin() + goneCount_, index) !=
               gone_.begin() + goneCount_;
    }

    // The first occurrence found so far is kept; a deleted one sends the
    // search on from behind it.
    std::int64_t positionOfFirst(char16_t c, std::size_t& first) const {
        while (first != TextView::npos && isGone(first))
            first = findCharacter(text_, c, first + 1);
        if (first == TextView::npos)
            return 0;
        const auto goneBefore = std::count_if(gone_.begin(), gone_.begin() + goneCount_,
                                              [&](std::size_t g) { return g < first; });
        return static_cast<std::int64_t>(first) - goneBefore + 1;
    }

    TextView text_;
    std::size_t firstEquals_;
    std::size_t firstOpening_;
    // The side rules delete at most four characters.
    std::array<std::size_t, 4> gone_{};
    std::size_t goneCount_ = 0;
};

// The parentheses around each side go, unless a minus sign stands before
// the side's group; each step looks the positions up afresh.
inline void removeSideParentheses(SideText& text) {
    if (text.size() == 0)
        return;
    const std::int64_t equals = text.equalsPosition();
    if (equals > 0 && text.at(equals - 1) == u')' && text.at(text.openingPosition() - 1) != u'-')
        text.erase(equals - 1);
    const std::int64_t opening = text.openingPosition();
    if (opening > 0 && text.at(opening - 1) != u'-')
        text.erase(opening);
    if (text.at(text.size()) == u')' && text.at(text.equalsPosition() + 1) == u'(')
        text.erase(text.size());
    const std::int64_t equalsNow = text.equalsPosition();
    if (equalsNow > 0 && text.at(equalsNow + 1) == u'(')
        text.erase(equalsNow + 1);
}

// An item directly behind "(" loses that "("; the last character is never
// looked at. What was written last is always the character read before, so
// the rule needs no look at the output.
inline void removeOpeningsBeforeItems(const SideText& text, CharStack& out) {
    const auto last = static_cast<std::size_t>(text.size());
    std::size_t read = 0;
    char16_t before = noChar;
    text.forEach([&](char16_t c) {
        ++read;
        out.dropTopIf((read < last) & (before == u'(') & isItem(c));
        out.push(c);
        before = c;
    });
}

// An item directly before ")" loses that ")", and the character that moves
// up behind the item is passed over, though the item characters not yet
// tried at this place are still tried on it: only an item later in their
// fixed order can lose its ")" there. The last character is never looked at.
inline void removeClosingsAfterItems(TextView text, CharStack& out) {
    if (text.empty())
        return;
    // Whether the character here is a ")" already deleted, and the first
    // place in the item order still tried on the character here.
    bool deleted = false;
    int firstTried = 0;
    for (std::size_t here = 0; here + 1 < text.size(); ++here) {
        const int order = itemOrder(text[here]);
        const bool drop = !deleted & (text[here + 1] == u')') & (order >= firstTried);
        out.pushIf(text[here], !deleted);
        firstTried = deleted ? firstTried : (drop ? order + 1 : 0);
        deleted = drop;
    }
    out.pushIf(text.back(), !deleted);
}

} // namespace detail
using namespace detail;

/// Tidies lines with the earlier passes, in buffers kept from line to line.
class Cleaner {
  public:
    TextView removePlusSigns(TextView text) { return removePlusSignsInto(text, withoutPlusSigns_); }

    TextView removeParentheses(TextView text) {
        SideText sides(text);
        removeSideParentheses(sides);
        CharStack withoutOpenings(withoutOpenings_, text.size());
        removeOpeningsBeforeItems(sides, withoutOpenings);
        CharStack cleaned(cleaned_, text.size());
        removeClosingsAfterItems(withoutOpenings.view(), cleaned);
        return cleaned.view();
    }

    TextView cleanUp(TextView text) { return removeParentheses(removePlusSigns(text)); }

    // A line ending in "=" is given a right side to tidy; its "0" is cut off again.
    TextView tidyLine(TextView line) {
        const bool canonical =
            line.size() > 1 && (line[0] == u'+' || line[0] == u'-' || line[0] == u'(');
        if (!canonical)
            return line;
        if (line.back() != u'=')
            return withoutSignedZeros(cleanUp(line));
        withRightSide_.assign(line);
        withRightSide_.append(u"+(0)");
        TextView tidied = cleanUp(withRightSide_);
        if (!tidied.empty())
            tidied.remove_suffix(1);
        return withoutSignedZeros(tidied);
    }

  private:
    // A zero of the tidied line shows no minus sign: a "-" at the start, or after "(", "#"
    // or an operation, directly before "0" and then zeros and points up to the end or a
    // character that is no item, is deleted, over and over until none is left.
    TextView withoutSignedZeros(TextView tidied) {
        signedZeros_.assign(tidied);
        for (std::size_t k = 0; k < signedZeros_.size();) {
            const bool sign = signedZeros_[k] == u'-' &&
                              (k == 0 || signedZeros_[k - 1] == u'(' ||
                               signedZeros_[k - 1] == u'#' || isOperation(signedZeros_[k - 1]));
            std::size_t end = k + 1;
            if (sign && end < signedZeros_.size() && signedZeros_[end] == u'0') {
                while (end < signedZeros_.size() &&
                       (signedZeros_[end] == u'0' || signedZeros_[end] == u'.'))
                    ++end;
                if (end == signedZeros_.size() || !isItem(signedZeros_[end])) {
                    signedZeros_.erase(k, 1);
                    k = 0;
                    continue;
                }
            }
            ++k;
        }
        return signedZeros_;
    }

    Text signedZeros_;
    Text withoutPlusSigns_;
    Text withoutOpenings_;
    Text cleaned_;
    Text withRightSide_;
};

} // namespace tvime::previous_cleanup
