#include "solver/display_cleanup.h"

#include <cstdint>
#include <utility>

namespace tvime {

namespace {

// Operations of the clean-up; ">" and "<" never occur in this system's texts.
constexpr TextView cleanupOperations = u"+-·:/\\=><";
// Characters that stand alone in a tidied line: digits, the point, the
// internal and unknown letters and the tally mark.
constexpr TextView itemCharacters = u"0123456789ABCDEFGHK.mnopqxyzI";

// A text with a movable gap at the place of the last deletion: reading any
// position is immediate and deleting next to the previous deletion is too,
// so a walk that deletes as it goes stays linear in the length of the line.
class GapText {
  public:
    explicit GapText(Text text) : buffer_(std::move(text)) {}

    std::int64_t size() const { return static_cast<std::int64_t>(buffer_.size() - gapLength()); }

    /// The character at 1-based `pos`, noChar outside the text.
    char16_t at(std::int64_t pos) const {
        if (pos < 1 || pos > size())
            return noChar;
        std::size_t index = static_cast<std::size_t>(pos - 1);
        if (index >= gapStart_)
            index += gapLength();
        return buffer_[index];
    }

    /// Deletes the character at 1-based `pos`; the ones behind move left.
    void erase(std::int64_t pos) {
        moveGapTo(static_cast<std::size_t>(pos - 1));
        ++gapEnd_;
    }

    Text take() && {
        buffer_.erase(gapStart_, gapLength());
        return std::move(buffer_);
    }

  private:
    std::size_t gapLength() const { return gapEnd_ - gapStart_; }

    void moveGapTo(std::size_t index) {
        if (gapLength() == 0) {
            gapStart_ = gapEnd_ = index;
            return;
        }
        while (gapStart_ > index)
            buffer_[--gapEnd_] = buffer_[--gapStart_];
        while (gapStart_ < index)
            buffer_[gapStart_++] = buffer_[gapEnd_++];
    }

    Text buffer_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
};

bool isCleanupOperation(char16_t c) {
    return inSet(c, cleanupOperations);
}

void eraseAt(Text& text, std::int64_t pos) {
    text.erase(static_cast<std::size_t>(pos - 1), 1);
}

// Up to three leading plus signs go, as does a plus sign behind a leading
// "(" or behind a leading sign.
void removeLeadingPlusSigns(Text& text) {
    for (std::int64_t pos = 3; pos >= 1; --pos)
        if (charAt(text, pos) == u'+')
            eraseAt(text, pos);
}

// "(+X(" loses the X: the character between the sign and the second "(".
bool dropBetweenSignAndOpening(GapText& text, std::int64_t& i) {
    if (i < 3 || text.at(i) != u'(' || text.at(i - 2) != u'+' || text.at(i - 3) != u'(')
        return false;
    text.erase(i - 1);
    --i;
    return true;
}

// "(+(" loses its plus sign.
bool dropSignBetweenOpenings(GapText& text, std::int64_t& i) {
    if (i < 3 || text.at(i) != u'(' || text.at(i - 1) != u'+' || text.at(i - 2) != u'(')
        return false;
    text.erase(i - 1);
    --i;
    return true;
}

// A plus sign one character behind an operation (an opening parenthesis
// between them) or directly behind it adds nothing.
void dropPlusBehindOperation(GapText& text, std::int64_t& i) {
    if (i >= 3 && text.at(i) == u'+' && isCleanupOperation(text.at(i - 2))) {
        text.erase(i);
        --i;
    }
    if (i >= 2 && text.at(i) == u'+' && isCleanupOperation(text.at(i - 1))) {
        text.erase(i);
        --i;
    }
}

// Each deletion steps the index back, so the rules act again on the
// characters that move up; one round per item character, ending early once a
// round changes nothing, since the next would not either.
void dropSignsBeforeOpening(GapText& text, std::int64_t& i) {
    constexpr int rounds = static_cast<int>(itemCharacters.size());
    for (int round = 0; round < rounds; ++round) {
        bool changed = dropBetweenSignAndOpening(text, i);
        changed = dropBetweenSignAndOpening(text, i) || changed;
        changed = dropSignBetweenOpenings(text, i) || changed;
        if (!changed)
            break;
    }
}

Text removeInnerPlusSigns(Text text) {
    GapText gap(std::move(text));
    std::int64_t i = 0;
    do {
        ++i;
        // The rules before an opening act only on "(", which stays in place
        // at i; those behind an operation act only on "+".
        const char16_t here = gap.at(i);
        if (here == u'(')
            dropSignsBeforeOpening(gap, i);
        else if (here == u'+')
            dropPlusBehindOperation(gap, i);
    } while (i < gap.size());
    return std::move(gap).take();
}

// The parentheses around each side go, unless a minus sign stands before
// the side's group; each step looks the positions up afresh.
void removeSideParentheses(Text& text) {
    if (text.empty())
        return;
    const std::int64_t equals = positionOf(u"=", text);
    if (equals > 0 && charAt(text, equals - 1) == u')' &&
        charAt(text, positionOf(u"(", text) - 1) != u'-')
        eraseAt(text, equals - 1);
    const std::int64_t opening = positionOf(u"(", text);
    if (opening > 0 && charAt(text, opening - 1) != u'-')
        eraseAt(text, opening);
    if (!text.empty() && text.back() == u')' && charAt(text, positionOf(u"=", text) + 1) == u'(')
        text.pop_back();
    const std::int64_t equalsNow = positionOf(u"=", text);
    if (equalsNow > 0 && charAt(text, equalsNow + 1) == u'(')
        eraseAt(text, equalsNow + 1);
}

// An item directly behind "(" loses that "("; the last character is never
// looked at.
Text removeOpeningsBeforeItems(Text text) {
    GapText gap(std::move(text));
    for (std::int64_t i = 1; i < gap.size(); ++i)
        if (gap.at(i - 1) == u'(' && inSet(gap.at(i), itemCharacters))
            gap.erase(i - 1);
    return std::move(gap).take();
}

// An item directly before ")" loses that ")", and the character that moves
// up behind the item is passed over, though the item characters not yet
// tried at this place are still tried on it.
Text removeClosingsAfterItems(Text text) {
    GapText gap(std::move(text));
    for (std::int64_t i = 1; i < gap.size(); ++i) {
        // The item characters are tried in their fixed order; only the one
        // equal to the character here can match, and after a deletion only
        // those later in the order are left to try on the next character.
        std::size_t nextTried = 0;
        while (gap.at(i + 1) == u')') {
            const std::size_t item = itemCharacters.find(gap.at(i), nextTried);
            if (item == TextView::npos)
                break;
            gap.erase(i + 1);
            ++i;
            nextTried = item + 1;
        }
    }
    return std::move(gap).take();
}

} // namespace

Text removeRedundantPlusSigns(TextView text) {
    Text out(text);
    removeLeadingPlusSigns(out);
    return removeInnerPlusSigns(std::move(out));
}

Text removeRedundantParentheses(TextView text) {
    Text out(text);
    removeSideParentheses(out);
    return removeClosingsAfterItems(removeOpeningsBeforeItems(std::move(out)));
}

Text cleanUpForDisplay(TextView text) {
    return removeRedundantParentheses(removeRedundantPlusSigns(text));
}

} // namespace tvime
