#pragma once
// Writes a working line of canonical notation straight in the notation it is shown in, so
// a long working need not be written whole and tidied afterwards. It reads the canonical
// characters as they come and leaves out the plus signs that are signs, the parentheses
// around single items and the outer parentheses of a side without a minus sign before it:
// what the display clean-up makes of a line in which every item stands in parentheses of
// its own, as every working line does. Which characters are items, and which minus signs
// a zero does not show, it takes from the rules the clean-up follows (display_rules.h).

#include <cstddef>
#include <cstdint>

#include "notation/character_sets.h"
#include "notation/display_rules.h"
#include "notation/text.h"

namespace tvime {

class DisplayEncoder {
  public:
    /// An encoder placed inside the side of a line, just after a sign: what it writes is a
    /// group as it stands among others.
    static DisplayEncoder afterSign() {
        DisplayEncoder encoder;
        encoder.sideFound_ = true;
        encoder.previous_ = u'+';
        return encoder;
    }

    /// Appends what the shown line has of `c`, the next character of the canonical line:
    /// the character itself or nothing. A long working is written through it character by
    /// character, so it is kept inline in its callers.
    [[gnu::always_inline]] void put(char16_t c, Text& out) {
        char16_t previous = previous_;
        step(c, previous, out);
        previous_ = previous;
    }

    void put(TextView canonical, Text& out) {
        char16_t previous = previous_;
        for (const char16_t c : canonical)
            step(c, previous, out);
        previous_ = previous;
    }

    /// Appends "#"-ended canonical lines as they are shown.
    void putLines(TextView canonicalLines, Text& out);

    /// Appends "#"-ended lines already shown, standing for canonical ones `removed`
    /// characters longer, at the start of a line.
    void putShownLines(TextView shown, std::size_t removed, Text& out) {
        out.append(shown);
        removed_ += removed;
    }

    /// Appends a group already in shown notation that stands for a canonical group
    /// `removed` characters longer. It follows a sign, inside the side of its line.
    void putShown(TextView shown, std::size_t removed, Text& out) {
        if (openingWaits_) {
            openingWaits_ = false;
            out.push_back(u'(');
        }
        out.append(shown);
        removed_ += removed;
        previous_ = u')';
        closingShown_ = true;
    }

    /// Ends the line: "#" is written, and the next character begins a new line.
    void endLine(Text& out);

    /// The characters left out so far.
    std::size_t removed() const { return removed_; }

    /// Whether the line's side has been opened, so a group now stands inside it.
    bool insideSide() const { return sideFound_; }
    /// Whether a sign "+" read now goes: after an opening, a sign or a joiner, not after a
    /// group or an item.
    bool dropsPlus() const { return !openingWaits_ && previous_ != u')' && !isItem(previous_); }
    /// After shown term texts appended straight where `dropsPlus` held: "+" and a group for
    /// each term, "+" between them (or after each, `endsWithPlus`), as `put` and `putShown`
    /// would have written them, `removed` characters left out.
    void afterShownTerms(std::size_t removed, bool endsWithPlus) {
        removed_ += removed;
        previous_ = endsWithPlus ? u'+' : u')';
        closingShown_ = true;
    }

    /// Whether this encoder stands where `other` stood: the same place in a line, so the
    /// same canonical text would come out of both alike.
    bool samePlaceAs(const DisplayEncoder& other) const {
        return previous_ == other.previous_ && openingWaits_ == other.openingWaits_ &&
               sideFound_ == other.sideFound_ && minusBeforeSide_ == other.minusBeforeSide_ &&
               sideDropped_ == other.sideDropped_ && closingShown_ == other.closingShown_;
    }
    /// Goes on from where `after` stopped, `removed` more characters left out: for shown
    /// text copied from an earlier line, which `after` wrote from this encoder's place.
    void resumeAs(const DisplayEncoder& after, std::size_t removed) {
        const std::size_t before = removed_;
        *this = after;
        removed_ = before + removed;
    }

  private:
    static bool isItem(char16_t c) { return display::isItem(c); }

    /// One canonical character. The character read before it is held in a local of the
    /// caller's while a text is read, for a store into the line could change the member.
    [[gnu::always_inline]] void step(char16_t c, char16_t& previous, Text& out) {
        if (openingWaits_) {
            openingWaits_ = false;
            if (isItem(c))
                ++removed_;
            else
                out.push_back(u'(');
        }
        switch (c) {
        case u'(':
            putOpening();
            break;
        case u'+':
            keep(previous == u')' || isItem(previous), c, out);
            break;
        case u')':
            // Every numeral stands in a group of its own, so its ")" shows it whole.
            closingShown_ = !isItem(previous);
            if (previous == u'0' || previous == u'.')
                dropMinusOfZero(out);
            keep(closingShown_, c, out);
            break;
        case u'=':
            previous_ = previous;
            putEquals(out);
            break;
        case u'-':
            minusBeforeSide_ = minusBeforeSide_ || !sideFound_;
            out.push_back(c);
            break;
        default:
            out.push_back(c);
            break;
        }
        previous = c;
    }

    void keep(bool shown, char16_t c, Text& out) {
        if (shown)
            out.push_back(c);
        else
            ++removed_;
    }
    void putOpening();
    void putEquals(Text& out);
    void dropMinusOfZero(Text& out);

    char16_t previous_ = noChar;   ///< the canonical character read last; none at a line's start
    bool openingWaits_ = false;    ///< a "(" that stays unless an item follows it
    bool sideFound_ = false;       ///< the line's first "(" has been read
    bool minusBeforeSide_ = false; ///< a "-" stands before that "("
    bool sideDropped_ = false;     ///< the side's "(" was left out, so its ")" goes too
    bool closingShown_ = false;    ///< the ")" read last was written
    std::size_t removed_ = 0;
};

} // namespace tvime
