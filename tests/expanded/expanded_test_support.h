#pragma once
// Test helpers for the expanded operations: running one calculation, an exact decimal
// written for the tests, and an evaluator that reads a working line as an expression.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "expanded/expanded_operations.h"
#include "support/test_text.h"

namespace tvime::test {

/// The value and the working of one calculation.
struct Outcome {
    Text value;
    Text working;
};

inline Outcome runExpanded(char16_t operation, std::string_view first, std::string_view second,
                           char16_t resultSign = u'+', WorkingSwitches switches = {}) {
    const Text a = T(first);
    const Text b = T(second);
    ExpandedCall call{a, b, resultSign, switches, u'A'};
    Outcome outcome;
    outcome.value = calculateExpanded(operation, call, outcome.working);
    return outcome;
}

/// The "#"-ended lines of a working, in UTF-8.
inline std::vector<std::string> workingLines(TextView working) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < working.size()) {
        auto end = working.find(u'#', start);
        if (end == TextView::npos)
            end = working.size();
        lines.push_back(U8(working.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

/// A whole-number digit string without sign, most significant first, as a small big number
/// (least significant digit first) for checking values independently of the engine.
class BigDecimal {
  public:
    /// Reads "+12.50" or "12.5": digits and the number of digits after the point.
    static BigDecimal parse(std::string_view numeral) {
        BigDecimal d;
        if (!numeral.empty() && (numeral.front() == '+' || numeral.front() == '-'))
            numeral.remove_prefix(1);
        auto point = numeral.find('.');
        d.fraction =
            point == std::string_view::npos ? 0 : static_cast<int>(numeral.size() - point - 1);
        for (auto it = numeral.rbegin(); it != numeral.rend(); ++it)
            if (*it != '.')
                d.digits.push_back(*it - '0');
        d.trim();
        return d;
    }

    BigDecimal scaledTo(int newFraction) const {
        BigDecimal d = *this;
        d.digits.insert(d.digits.begin(), static_cast<std::size_t>(newFraction - fraction), 0);
        d.fraction = newFraction;
        d.trim();
        return d;
    }

    static int compareMagnitude(BigDecimal a, BigDecimal b) {
        const int f = std::max(a.fraction, b.fraction);
        a = a.scaledTo(f);
        b = b.scaledTo(f);
        if (a.digits.size() != b.digits.size())
            return a.digits.size() < b.digits.size() ? -1 : 1;
        for (std::size_t k = a.digits.size(); k-- > 0;)
            if (a.digits[k] != b.digits[k])
                return a.digits[k] < b.digits[k] ? -1 : 1;
        return 0;
    }

    static BigDecimal add(BigDecimal a, BigDecimal b) {
        const int f = std::max(a.fraction, b.fraction);
        a = a.scaledTo(f);
        b = b.scaledTo(f);
        BigDecimal r;
        r.fraction = f;
        int carry = 0;
        for (std::size_t k = 0; k < std::max(a.digits.size(), b.digits.size()) || carry; ++k) {
            int s = carry + a.at(k) + b.at(k);
            r.digits.push_back(s % 10);
            carry = s / 10;
        }
        r.trim();
        return r;
    }

    /// a - b for |a| >= |b|.
    static BigDecimal subtract(BigDecimal a, BigDecimal b) {
        const int f = std::max(a.fraction, b.fraction);
        a = a.scaledTo(f);
        b = b.scaledTo(f);
        BigDecimal r;
        r.fraction = f;
        int borrow = 0;
        for (std::size_t k = 0; k < a.digits.size(); ++k) {
            int s = a.at(k) - b.at(k) - borrow;
            borrow = s < 0;
            r.digits.push_back(s + 10 * borrow);
        }
        r.trim();
        return r;
    }

    static BigDecimal multiply(const BigDecimal& a, const BigDecimal& b) {
        BigDecimal r;
        r.fraction = a.fraction + b.fraction;
        r.digits.assign(a.digits.size() + b.digits.size() + 1, 0);
        for (std::size_t i = 0; i < a.digits.size(); ++i) {
            int carry = 0;
            for (std::size_t j = 0; j < b.digits.size() || carry; ++j) {
                int s = r.digits[i + j] + a.digits[i] * b.at(j) + carry;
                r.digits[i + j] = s % 10;
                carry = s / 10;
            }
        }
        r.trim();
        return r;
    }

    /// The value with every order from `highest` down to `lowest` written out, and a point
    /// after order 0 unless it is the last.
    std::string format(char sign, int highest, int lowest) const {
        std::string out(1, sign);
        for (int order = highest; order >= lowest; --order) {
            out.push_back(static_cast<char>('0' + digitAtOrder(order)));
            if (order == 0 && lowest < 0)
                out.push_back('.');
        }
        return out;
    }

    /// Highest order with a non-zero digit, or `fallback` for zero.
    int highestNonZeroOrder(int fallback) const {
        return digits.empty() ? fallback : static_cast<int>(digits.size()) - 1 - fraction;
    }

  private:
    int at(std::size_t k) const { return k < digits.size() ? digits[k] : 0; }
    int digitAtOrder(int order) const {
        const int index = order + fraction;
        return index < 0 ? 0 : at(static_cast<std::size_t>(index));
    }
    void trim() {
        while (!digits.empty() && digits.back() == 0)
            digits.pop_back();
    }

    int fraction = 0;
    std::vector<int> digits; // least significant first
};

__extension__ typedef __int128 Wide;

/// An exact value p / 10^k, enough for the working lines of operands of a few digits.
struct ExactValue {
    Wide p = 0;
    int k = 0;

    static ExactValue whole(Wide v) { return {v, 0}; }
    ExactValue normalized() const {
        ExactValue v = *this;
        while (v.k > 0 && v.p % 10 == 0) {
            v.p /= 10;
            --v.k;
        }
        if (v.p == 0)
            v.k = 0;
        return v;
    }
    friend bool operator==(const ExactValue& a, const ExactValue& b) {
        ExactValue x = a.normalized(), y = b.normalized();
        return x.p == y.p && x.k == y.k;
    }
    std::string text() const {
        ExactValue v = normalized();
        std::string digits;
        Wide m = v.p < 0 ? -v.p : v.p;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
            m /= 10;
        } while (m != 0);
        while (static_cast<int>(digits.size()) <= v.k)
            digits.insert(digits.begin(), '0');
        if (v.k > 0)
            digits.insert(digits.end() - v.k, '.');
        return (v.p < 0 ? "-" : "") + digits;
    }
};

/// Reads one working line as an expression: signed groups, "+", "-", "·", "/" as a power,
/// digit characters and decimal numbers, tally marks counting one each. Returns nothing for a
/// line it cannot read completely.
class LineEvaluator {
  public:
    static std::optional<ExactValue> evaluate(std::string_view utf8Line) {
        LineEvaluator e(T(utf8Line));
        auto value = e.sum();
        if (!value || e.pos_ != e.text_.size())
            return std::nullopt;
        return value;
    }

  private:
    explicit LineEvaluator(Text text) : text_(std::move(text)) {}

    char16_t peek() const { return pos_ < text_.size() ? text_[pos_] : u'\0'; }

    static ExactValue add(ExactValue a, ExactValue b) {
        while (a.k < b.k)
            a = {a.p * 10, a.k + 1};
        while (b.k < a.k)
            b = {b.p * 10, b.k + 1};
        return ExactValue{a.p + b.p, a.k}.normalized();
    }
    static ExactValue multiply(ExactValue a, ExactValue b) {
        return ExactValue{a.p * b.p, a.k + b.k}.normalized();
    }
    static std::optional<ExactValue> power(ExactValue base, ExactValue exponent) {
        exponent = exponent.normalized();
        if (exponent.k != 0)
            return std::nullopt;
        ExactValue r = ExactValue::whole(1);
        const Wide n = exponent.p < 0 ? -exponent.p : exponent.p;
        for (Wide i = 0; i < n; ++i)
            r = multiply(r, base);
        if (exponent.p >= 0)
            return r;
        // Only powers of ten are divided by: 10^-n is one over 10^n.
        base = base.normalized();
        if (!(base.p == 10 && base.k == 0))
            return std::nullopt;
        return ExactValue{1, static_cast<int>(n)};
    }

    std::optional<ExactValue> sum() {
        auto value = product();
        while (value && (peek() == u'+' || peek() == u'-')) {
            const bool minus = text_[pos_++] == u'-';
            auto next = product();
            if (!next)
                return std::nullopt;
            if (minus)
                next->p = -next->p;
            value = add(*value, *next);
        }
        return value;
    }

    std::optional<ExactValue> product() {
        auto value = powered();
        while (value && peek() == u'·') {
            ++pos_;
            auto next = powered();
            if (!next)
                return std::nullopt;
            value = multiply(*value, *next);
        }
        return value;
    }

    std::optional<ExactValue> powered() {
        auto value = signedTerm();
        while (value && peek() == u'/') {
            ++pos_;
            auto exponent = signedTerm();
            if (!exponent)
                return std::nullopt;
            value = power(*value, *exponent);
        }
        return value;
    }

    std::optional<ExactValue> signedTerm() {
        bool negative = false;
        while (peek() == u'+' || peek() == u'-')
            negative ^= text_[pos_++] == u'-';
        std::optional<ExactValue> value;
        if (peek() == u'(') {
            ++pos_;
            value = sum();
            if (!value || peek() != u')')
                return std::nullopt;
            ++pos_;
        } else {
            value = literal();
        }
        if (value && negative)
            value->p = -value->p;
        return value;
    }

    std::optional<ExactValue> literal() {
        static const std::u16string_view digits = u"0123456789ABCDEFGHK";
        const std::size_t start = pos_;
        while (pos_ < text_.size() &&
               (digits.find(text_[pos_]) != std::u16string_view::npos || text_[pos_] == u'I'))
            ++pos_;
        std::u16string_view word(text_.data() + start, pos_ - start);
        if (word.empty())
            return std::nullopt;
        if (word.find(u'I') != std::u16string_view::npos) {
            if (word.find_first_not_of(u'I') != std::u16string_view::npos)
                return std::nullopt;
            return ExactValue::whole(static_cast<Wide>(word.size()));
        }
        if (word.size() == 1)
            return ExactValue::whole(static_cast<Wide>(digits.find(word[0])));
        Wide v = 0;
        for (char16_t c : word) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            v = v * 10 + (c - u'0');
        }
        return ExactValue::whole(v);
    }

    Text text_;
    std::size_t pos_ = 0;
};

/// What a working says, line by line: each line outside a tally block must equal the
/// result; every line of a tally block (which follows an empty line and ends with the line
/// without "=") must equal that block's last line.
struct WorkingCheck {
    std::vector<std::string> failures;
    int expandedLines = 0;
    int tallyBlocks = 0;
};

/// The exact value of a signed numeral such as "+0.01".
inline ExactValue exactOf(std::string_view numeral) {
    ExactValue v;
    bool negative = false;
    if (!numeral.empty() && (numeral.front() == '+' || numeral.front() == '-')) {
        negative = numeral.front() == '-';
        numeral.remove_prefix(1);
    }
    bool afterPoint = false;
    for (char c : numeral) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        v.p = v.p * 10 + (c - '0');
        if (afterPoint)
            ++v.k;
    }
    if (negative)
        v.p = -v.p;
    return v;
}

inline WorkingCheck checkWorking(TextView working, const std::string& result) {
    WorkingCheck check;
    const std::optional<ExactValue> expected = exactOf(result);
    const std::vector<std::string> lines = workingLines(working);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].empty()) {
            std::size_t end = k + 1;
            while (end < lines.size() && !lines[end].empty() && lines[end].back() == '=')
                ++end;
            if (end >= lines.size()) {
                check.failures.push_back("tally block without its last line at " +
                                         std::to_string(k));
                return check;
            }
            const auto blockValue = LineEvaluator::evaluate(lines[end]);
            for (std::size_t j = k + 1; j < end; ++j) {
                std::string line = lines[j].substr(0, lines[j].size() - 1);
                auto value = LineEvaluator::evaluate(line);
                if (!value || !blockValue || !(*value == *blockValue))
                    check.failures.push_back("tally line " + lines[j]);
            }
            ++check.tallyBlocks;
            k = end + 1; // the empty line that closes the block
            if (k < lines.size() && !lines[k].empty())
                check.failures.push_back("tally block not closed by an empty line");
            continue;
        }
        if (lines[k].back() != '=') {
            check.failures.push_back("line without = " + lines[k]);
            continue;
        }
        auto value = LineEvaluator::evaluate(lines[k].substr(0, lines[k].size() - 1));
        ++check.expandedLines;
        if (!value || !expected || !(*value == *expected))
            check.failures.push_back("line " + lines[k] + " is " +
                                     (value ? value->text() : std::string("unreadable")));
    }
    return check;
}

/// A random operand: "+", integer digits, maybe a point and fraction digits, with zeros
/// turning up often at either end.
struct RandomOperand {
    std::string text;
    int highest = 0; ///< order of the first digit
    int lowest = 0;  ///< order of the last digit
};

class OperandSource {
  public:
    explicit OperandSource(unsigned seed) : engine_(seed) {}

    RandomOperand next(int maxInteger, int maxFraction) {
        const int integer = uniform(1, maxInteger);
        const int fraction = uniform(0, maxFraction);
        RandomOperand operand;
        operand.text = "+";
        for (int k = 0; k < integer; ++k)
            operand.text.push_back(digit());
        if (fraction > 0) {
            operand.text.push_back('.');
            for (int k = 0; k < fraction; ++k)
                operand.text.push_back(digit());
        }
        operand.highest = integer - 1;
        operand.lowest = -fraction;
        return operand;
    }

  private:
    int uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    char digit() { return uniform(0, 3) == 0 ? '0' : static_cast<char>('0' + uniform(0, 9)); }

    std::mt19937 engine_;
};

/// A pair of operands in the order the sign rule hands them over: a subtraction gets the
/// larger magnitude first.
inline std::pair<RandomOperand, RandomOperand>
operandPair(OperandSource& source, char16_t operation, int maxInteger, int maxFraction) {
    RandomOperand a = source.next(maxInteger, maxFraction);
    RandomOperand b = source.next(maxInteger, maxFraction);
    if (operation == u'-' &&
        BigDecimal::compareMagnitude(BigDecimal::parse(a.text), BigDecimal::parse(b.text)) < 0)
        std::swap(a, b);
    return {a, b};
}

} // namespace tvime::test
