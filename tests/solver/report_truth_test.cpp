// Every line of a report that states an equality holds exactly, and every tidied line has the
// value of the canonical line it comes from: random equations of every shape under every
// switch set, judged by exact decimal arithmetic that knows nothing of the engine's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "reference/exact_value.h"
#include "solver/solve.h"
#include "solver/solve_options.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using reference::ExactDecimal;
using reference::exactValueOf;
using test::U8;

// A line taken apart at its "=": the sides, and whether an "=" ends it (a link of a chain
// whose next line is equal to it).
struct Sides {
    std::vector<TextView> sides;
    bool endsInEquals = false;
};

Sides sidesOf(TextView line) {
    Sides out;
    out.endsInEquals = !line.empty() && line.back() == u'=';
    if (out.endsInEquals)
        line.remove_suffix(1);
    for (std::size_t begin = 0;;) {
        const std::size_t end = line.find(u'=', begin);
        out.sides.push_back(
            line.substr(begin, end == TextView::npos ? TextView::npos : end - begin));
        if (end == TextView::npos)
            return out;
        begin = end + 1;
    }
}

bool cutOrRounded(const ExactDecimal& exact, const ExactDecimal& shown) {
    return shown == reference::cutTo(exact, shown.scale) ||
           shown == reference::roundedTo(exact, shown.scale);
}

// `after` is `before` with one value in it cut to the digits it shows, as a calculation's value
// line is, and a state of the other side whose group took its cut value: the part that
// differs, widened until both parts are expressions, is cut or rounded from the one before.
bool cutExplains(TextView before, TextView after) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    constexpr std::size_t widest = 12;
    for (std::size_t extra = 0; extra <= widest; ++extra)
        for (std::size_t left = 0; left <= std::min(extra, prefix); ++left) {
            const std::size_t right = std::min(extra - left, suffix);
            const std::size_t from = prefix - left;
            const TextView was = before.substr(from, before.size() - suffix + right - from);
            const TextView is = after.substr(from, after.size() - suffix + right - from);
            const std::optional<ExactDecimal> exact = exactValueOf(was);
            const std::optional<ExactDecimal> shown = exactValueOf(is);
            if (exact && shown && cutOrRounded(*exact, *shown))
                return true;
        }
    return false;
}

struct Verdict {
    int equalities = 0;
    std::vector<std::string> faults;

    void fault(const std::string& what, TextView a, TextView b) {
        if (faults.size() < 8)
            faults.push_back(what + ": " + U8(a) + " | " + U8(b));
    }
};

// A "-" at `k` of a line without parentheses and plus signs that is a sign: at the start or
// after an operation.
bool isSignAt(TextView text, std::size_t k) {
    return text[k] == u'-' &&
           (k == 0 || TextView(u"(-·:/\\=+").find(text[k - 1]) != TextView::npos);
}

// Where the numeral of zeros beginning at `k` ends, or npos: "0", then zeros and points, up to
// the end or a character that belongs to no numeral, letter or tally.
std::size_t zeroEnd(TextView text, std::size_t k) {
    if (k >= text.size() || text[k] != u'0')
        return TextView::npos;
    const std::size_t end = std::min(text.find_first_not_of(u"0.", k), text.size());
    const bool whole = end == text.size() ||
                       TextView(u"0123456789ABCDEFGHK.mnopqxyzI").find(text[end]) == TextView::npos;
    return whole ? end : TextView::npos;
}

// A tidied line shows no zero with a minus sign before it.
bool showsSignedZero(TextView line) {
    for (std::size_t k = 0; k < line.size(); ++k)
        if (isSignAt(line, k) && zeroEnd(line, k + 1) != TextView::npos)
            return true;
    return false;
}

// What a tidied line keeps of its canonical line, and a little less: the clean-up deletes
// plus signs and parentheses, and the minus signs of a zero. Which minus before a zero is a
// sign is not looked at: every "-" goes that stands before a zero, past "(" and signs.
Text keyOf(TextView line) {
    Text key;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const char16_t c = line[k];
        if (c == u'+' || c == u'(' || c == u')')
            continue;
        if (c == u'-' && zeroEnd(line, std::min(line.find_first_not_of(u"(+-", k + 1),
                                                line.size())) != TextView::npos)
            continue;
        key.push_back(c);
    }
    return key;
}

// A report line read once: its sides, their exact values where they have one, its key.
struct ReadLine {
    Text text;
    Sides sides;
    std::vector<std::optional<ExactDecimal>> values;
    Text key;
};

std::vector<ReadLine> readLines(const LineList& list) {
    std::vector<ReadLine> lines(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        ReadLine& line = lines[k];
        line.text = Text(list[k]);
        line.sides = sidesOf(line.text);
        for (const TextView side : line.sides.sides)
            line.values.push_back(exactValueOf(side));
        line.key = keyOf(line.text);
    }
    return lines;
}

// Neighbouring lines of one stretch: "E1=" followed by "E2=" or by the value "E2" states
// E1 = E2; "y=E1" followed by "y=E2" states E1 = E2. Only a cut value may make them differ,
// where the line after shows it.
void judgeChains(const std::vector<ReadLine>& lines, Verdict& verdict) {
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        const ReadLine& a = lines[k];
        const ReadLine& b = lines[k + 1];
        const Sides& first = a.sides;
        const Sides& second = b.sides;
        const bool chain =
            first.endsInEquals && first.sides.size() == 1 && second.sides.size() == 1;
        const bool named = !first.endsInEquals && !second.endsInEquals && first.sides.size() == 2 &&
                           second.sides.size() == 2 && first.sides[0] == second.sides[0] &&
                           !a.values[0];
        if (!chain && !named)
            continue;
        const std::optional<ExactDecimal>& x = a.values.back();
        const std::optional<ExactDecimal>& y = b.values.back();
        if (!x || !y)
            continue;
        ++verdict.equalities;
        if (*x == *y)
            continue;
        if (chain && cutExplains(first.sides.back(), second.sides.back()))
            continue;
        verdict.fault("false equality (" + x->text() + " is not " + y->text() + ")", a.text,
                      b.text);
    }
}

// Each tidied line comes from the next canonical line with the same key (the tidied report
// drops repeated lines), and each of its sides has the value of that line's side.
void judgeTidied(const std::vector<ReadLine>& canonical, const std::vector<ReadLine>& tidied,
                 Verdict& verdict) {
    std::size_t next = 0;
    for (const ReadLine& line : tidied) {
        std::size_t from = next;
        while (from < canonical.size() && canonical[from].key != line.key)
            ++from;
        if (from == canonical.size()) {
            verdict.fault("tidied line without its canonical line", line.text, u"");
            return;
        }
        next = from + 1;
        if (showsSignedZero(line.text))
            verdict.fault("zero shown with a minus sign", line.text, u"");
        const ReadLine& written = canonical[from];
        if (line.values.size() != written.values.size()) {
            verdict.fault("tidied line with other sides", line.text, written.text);
            continue;
        }
        for (std::size_t s = 0; s < line.values.size(); ++s) {
            const std::optional<ExactDecimal>& x = written.values[s];
            const std::optional<ExactDecimal>& y = line.values[s];
            if (!x || !y)
                continue;
            ++verdict.equalities;
            if (!(*x == *y))
                verdict.fault("tidied value " + y->text() + " for " + x->text(), line.text,
                              written.text);
        }
    }
}

// Lines given as texts, read as a report's lines are.
std::vector<ReadLine> readTexts(const std::vector<Text>& texts) {
    LineList list;
    for (const Text& text : texts)
        list.append(text);
    return readLines(list);
}

// Small equations of every shape: the unknown on either side, deep or shallow, under every
// operation, with signs, decimals and zeros, so that every kind of working line appears.
class SmallEquations {
  public:
    explicit SmallEquations(unsigned seed) : random_(seed) {}

    Text next() {
        placed_ = false;
        Text withUnknown = group(2, true);
        if (!placed_)
            withUnknown = u"(" + withUnknown + u")+x";
        placed_ = true;
        const Text other = group(between(0, 2), true);
        return chance(2) ? withUnknown + u"=" + other : other + u"=" + withUnknown;
    }

  private:
    bool chance(int oneIn) { return between(1, oneIn) == 1; }
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    Text number() {
        static const char16_t* const numbers[] = {u"0",   u"1",     u"2",   u"3",   u"5",   u"7",
                                                  u"12",  u"25",    u"99",  u"0.5", u"2.5", u"0.25",
                                                  u"1.2", u"10.01", u"0.0", u"4"};
        return numbers[between(0, 15)];
    }

    Text item(int depth) {
        if (!placed_ && (depth == 0 || chance(2))) {
            placed_ = true;
            return u"x";
        }
        if (depth > 0 && chance(2))
            return u"(" + group(depth - 1, false) + u")";
        return number();
    }

    // Items of one family of operations; a side may be a single item. The unknown can stand
    // only in the first item of a raising or root, which is raised to a small whole number
    // or rooted by 2 (now and then by 0).
    Text group(int depth, bool side) {
        static const char16_t* const families[] = {u"+-", u"+-", u"·", u":", u"/", u"\\"};
        const Text family = families[between(0, 5)];
        const bool power = family == u"/" || family == u"\\";
        const int count = power ? 2 : (side && chance(4)) ? 1 : between(2, 3);
        Text out = chance(5) ? Text(u"-") : Text();
        for (int k = 0; k < count; ++k) {
            if (k > 0) {
                out += family == u"+-" ? Text(1, family[static_cast<std::size_t>(between(0, 1))])
                                       : family;
                if (!power && chance(6))
                    out += u"-";
            }
            if (power && k == 1)
                out += family == u"/" ? Text(1, static_cast<char16_t>(u'0' + between(0, 3)))
                                      : Text(chance(4) ? u"0" : u"2");
            else
                out += item(depth);
        }
        return out;
    }

    std::mt19937 random_;
    bool placed_ = false;
};

// The switch sets of the option panel a report is made under.
struct SwitchSet {
    const char16_t* expanded;
    const char16_t* tally;
    const char16_t* approximation;
    const char16_t* roundDivision;
    const char16_t* roundFinal;
    const char16_t* fractionDigits;
    const char16_t* finalFractionDigits;
    const char16_t* smallestOrder;
    const char16_t* resolution;
};

constexpr SwitchSet switchSets[] = {
    {u"1", u"1", u"0", u"0", u"0", u"3", u"3", u"-2", u"0"},
    {u"0", u"0", u"0", u"0", u"0", u"3", u"3", u"-2", u"0"},
    {u"1", u"0", u"1", u"0", u"0", u"3", u"3", u"-2", u"0"},
    {u"0", u"1", u"1", u"1", u"1", u"2", u"1", u"-3", u"1"},
    {u"0", u"0", u"1", u"0", u"0", u"5", u"0", u"-4", u"0"},
    {u"1", u"1", u"1", u"1", u"0", u"4", u"4", u"-4", u"1"},
};

OptionTable optionsFor(const SwitchSet& s, bool canonical) {
    OptionTable o;
    o.checkBox1 = canonical ? u"1" : u"0";
    o.checkBox3 = s.expanded;
    o.checkBox7 = s.tally;
    o.checkBox10 = s.approximation;
    o.checkBox11 = s.roundDivision;
    o.checkBox12 = s.roundFinal;
    o.edit6 = s.fractionDigits;
    o.edit2 = s.finalFractionDigits;
    o.edit18 = s.smallestOrder;
    o.checkBox5 = s.resolution;
    return o;
}

// Fewer equations where the sanitizers make every step many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int equationCount = 60;
#else
constexpr int equationCount = 300;
#endif

TEST(ReportTruth, EveryEqualityHoldsAndEveryTidiedLineKeepsItsValue) {
    SmallEquations equations(23072026);
    Verdict verdict;
    int reports = 0;
    for (int k = 0; k < equationCount && verdict.faults.empty(); ++k) {
        const Text equation = equations.next();
        const SwitchSet& set = switchSets[static_cast<std::size_t>(k) % std::size(switchSets)];
        const SolveOutcome canonical = solve(equation, optionsFor(set, true));
        const SolveOutcome tidied = solve(equation, optionsFor(set, false));
        ASSERT_EQ(canonical.refused(), tidied.refused()) << U8(equation);
        if (canonical.refused())
            continue;
        ++reports;
        const std::vector<ReadLine> canonicalLines = readLines(canonical.report);
        const std::vector<ReadLine> tidiedLines = readLines(tidied.report);
        const std::size_t before = verdict.faults.size();
        judgeChains(canonicalLines, verdict);
        judgeChains(tidiedLines, verdict);
        judgeTidied(canonicalLines, tidiedLines, verdict);
        for (std::size_t f = before; f < verdict.faults.size(); ++f)
            verdict.faults[f] = U8(equation) + " (switch set " +
                                std::to_string(k % std::size(switchSets)) +
                                "): " + verdict.faults[f];
    }
    for (const std::string& fault : verdict.faults)
        ADD_FAILURE() << fault;
    // Enough of both kinds were judged for the verdict to mean something.
    EXPECT_GT(reports, equationCount / 2);
    EXPECT_GT(verdict.equalities, 200 * equationCount);
}

// The judge itself: it finds each kind of false line it is there to find.
TEST(ReportTruth, TheJudgeFindsFalseLines) {
    const auto faultsIn = [](const std::vector<Text>& lines) {
        Verdict verdict;
        judgeChains(readTexts(lines), verdict);
        return verdict.faults.size();
    };
    EXPECT_EQ(faultsIn({u"((2-5)·2)+1=", u"(-3.000·2)+1=", u"-5.000"}), 0u);
    EXPECT_EQ(faultsIn({u"((2-5)·2)+1=", u"(3.000·2)+1="}), 1u);
    // A sign inside a raising belongs to its base.
    EXPECT_EQ(faultsIn({u"y=(-(-A/-2)·2)-7", u"y=(--0.01·2)-7"}), 1u);
    EXPECT_EQ(faultsIn({u"y=(-(-(A/-2))·2)-7", u"y=(--0.01·2)-7"}), 0u);
    // A value cut to the digits it shows, alone or written back into a state.
    EXPECT_EQ(faultsIn({u"1.25·1.25=", u"1.562"}), 0u);
    EXPECT_EQ(faultsIn({u"(2.5·2.5·2.5)+1=", u"(6.25·2.5)+1=", u"15.625+1="}), 0u);
    EXPECT_EQ(faultsIn({u"1.25·1.25=", u"1.563"}), 0u); // rounded
    EXPECT_EQ(faultsIn({u"1.25·1.25=", u"1.572"}), 1u);

    const auto tidiedFaults = [](const std::vector<Text>& canonical,
                                 const std::vector<Text>& tidied) {
        Verdict verdict;
        judgeTidied(readTexts(canonical), readTexts(tidied), verdict);
        return verdict.faults.size();
    };
    EXPECT_EQ(tidiedFaults({u"+(+(+-(3.000)·+(2))++(1))="}, {u"(3.000·2)+1="}), 1u);
    EXPECT_EQ(tidiedFaults({u"+(+(+-(3.000)·+(2))++(1))="}, {u"(-3.000·2)+1="}), 0u);
    // A zero shows no minus sign, wherever it stands; a minus that is an operation stays.
    EXPECT_EQ(tidiedFaults({u"+(+(0)·+(+(A)/-(0)))="}, {u"0·(A/-0)="}), 1u);
    EXPECT_EQ(tidiedFaults({u"+(+(0)·+(+(A)/-(0)))="}, {u"0·(A/0)="}), 0u);
    EXPECT_EQ(tidiedFaults({u"+(+(-(0)-+(1))·+(2))="}, {u"(-0.0-1)·2="}), 1u);
    EXPECT_EQ(tidiedFaults({u"+(+(-(0)-+(1))·+(2))="}, {u"(0-1)·2="}), 0u);
    EXPECT_EQ(tidiedFaults({u"+(+(5)--(0))="}, {u"5-0="}), 0u);
    EXPECT_EQ(tidiedFaults({u"+(+(5)-+(0.5))="}, {u"5-0.5="}), 0u);
}

} // namespace
} // namespace tvime
