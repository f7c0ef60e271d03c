#pragma once
// Random equations and working lines in canonical notation, for the tests of the display
// rules.

#include <algorithm>
#include <random>

#include "notation/text.h"

namespace tvime::test {

// Random equations written the canonical way: a sign before every number and
// group, every number in parentheses, signs doubled here and there.
// `workingLine` writes a line the way the working does: one side and "=".
class CanonicalWriter {
  public:
    /// Items are written from `items`, one to four of its characters each; with
    /// `mixedSigns`, the sign doubled before a group may be a minus sign too, and no
    /// group has more than two signs, as in working lines.
    explicit CanonicalWriter(unsigned seed, TextView items = u"x0123456789IIIIAm.",
                             bool mixedSigns = false)
        : random_(seed), items_(items), mixedSigns_(mixedSigns) {}

    Text equation() {
        Text text;
        side(text, 0);
        text.push_back(u'=');
        if (upTo(4) != 0)
            side(text, 0);
        return text;
    }

    /// A line of working: one side and "=".
    Text workingLine() {
        Text text;
        side(text, 0);
        text.push_back(u'=');
        return text;
    }

  private:
    void side(Text& text, int depth) {
        // Working lines have at most two signs before a group.
        const int most = mixedSigns_ ? 1 : 2;
        for (int extra = upTo(3) == 0 ? std::min(upTo(3), most) : 0; extra > 0; --extra)
            text.push_back(mixedSigns_ && upTo(2) == 0 ? u'-' : u'+');
        text.push_back(upTo(4) == 0 ? u'-' : u'+');
        text.push_back(u'(');
        if (depth > 3 || upTo(3) == 0) {
            item(text);
        } else {
            side(text, depth + 1);
            for (int more = 1 + upTo(2); more > 0; --more) {
                text.push_back(TextView(u"+-·:/\\")[static_cast<std::size_t>(upTo(6))]);
                side(text, depth + 1);
            }
        }
        text.push_back(u')');
    }

    void item(Text& text) {
        for (int length = 1 + upTo(4); length > 0; --length)
            text.push_back(items_[static_cast<std::size_t>(upTo(static_cast<int>(items_.size())))]);
    }

    int upTo(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

    std::mt19937 random_;
    TextView items_;
    bool mixedSigns_;
};

} // namespace tvime::test
