#pragma once
// Random equations of the shapes the solver meets, for differential tests of its shortcuts
// against the whole text path.

#include <random>
#include <string>
#include <vector>

#include "notation/text.h"

namespace tvime::test {

// A decimal numeral of up to `wholeDigits` digits before the point and `fractionDigits` after.
inline Text randomNumber(std::mt19937& random, int wholeDigits, int fractionDigits) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> whole(1, wholeDigits);
    std::uniform_int_distribution<int> fraction(0, fractionDigits);
    Text number;
    const int w = whole(random);
    for (int i = 0; i < w; ++i)
        number.push_back(static_cast<char16_t>(u'0' + digit(random)));
    const int f = fraction(random);
    if (f > 0) {
        number.push_back(u'.');
        for (int i = 0; i < f; ++i)
            number.push_back(static_cast<char16_t>(u'0' + digit(random)));
    }
    return number;
}

// Equations of the shapes the solver meets: sums, chains, groups, the unknown on either
// side and under every operation, now and then one the check refuses.
inline Text randomEquation(std::mt19937& random, int wholeDigits, int fractionDigits) {
    static const std::vector<std::u16string> operations = {u"+", u"-", u"·", u":"};
    std::uniform_int_distribution<std::size_t> pick(0, operations.size() - 1);
    std::uniform_int_distribution<int> shape(0, 11);
    const auto n = [&] { return randomNumber(random, wholeDigits, fractionDigits); };
    const auto op = [&] { return Text(operations[pick(random)]); };
    switch (shape(random)) {
    case 0:
        return u"x" + op() + n() + u"=" + n();
    case 1:
        return u"x=" + n() + op() + n();
    case 2:
        return u"x=" + n() + op() + n() + op() + n();
    case 3:
        return u"(x" + op() + n() + u")" + op() + n() + u"=" + n();
    case 4:
        return n() + op() + u"x=" + n();
    case 5:
        return u"x=(" + n() + op() + n() + u")" + op() + u"(" + n() + op() + n() + u")";
    case 6:
        return u"-x=" + n() + op() + u"-" + n();
    case 7:
        return u"x/2=" + n() + op() + n();
    case 8:
        return u"x=" + n() + u"/" + Text(1, static_cast<char16_t>(u'0' + random() % 4));
    case 9:
        return n() + u"=" + n() + op() + u"x";
    case 10:
        return u"x=" + n() + op() + n() + op() + n() + op() + n() + op() + n();
    default:
        return u"x=" + n() + op() + u"(" + n() + op() + op() + n() + u")";
    }
}

} // namespace tvime::test
