#include "solver/solve.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <utility>

#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "notation/character_sets.h"
#include "notation/messages.h"
#include "solver/analysis.h"
#include "solver/evaluation.h"
#include "solver/isolation.h"
#include "solver/limits.h"
#include "solver/report.h"

namespace tvime {

namespace {

SolveOutcome refusedWith(Refusal refusal) {
    SolveOutcome outcome;
    outcome.refusal = std::move(refusal);
    return outcome;
}

ReportSwitches reportSwitchesFrom(const SolveOptions& options) {
    return ReportSwitches{options.keepCanonical() == u"1", options.showResolution() == u"1"};
}

// What the stages up to the evaluation give, or the first refusal on the way.
struct Solved {
    Text canonicalText;
    Isolation isolation;
    Evaluation evaluation;
    Refusal refusal;
};

// Checking, canonical form, isolation of the unknown and evaluation of the other
// side, in this order; the first refusal ends the solve.
Solved solveUpToReport(TextView equation, const SolveOptions& options, EvaluationOutput output) {
    Solved solved;
    CheckOutcome checked = checkEquation(equation);
    if (checked.refusal) {
        solved.refusal = std::move(checked.refusal);
        return solved;
    }
    if (Refusal tooDeep = nestingRefusal(checked.checkedText)) {
        solved.refusal = std::move(tooDeep);
        return solved;
    }
    solved.canonicalText = canonicalForm(checked.checkedText);
    solved.isolation = isolateUnknown(solved.canonicalText, output == EvaluationOutput::ResultOnly
                                                                ? IsolationOutput::FinalForm
                                                                : IsolationOutput::WholeList);
    if (solved.isolation.refusal) {
        solved.refusal = std::move(solved.isolation.refusal);
        return solved;
    }
    solved.evaluation = evaluateOtherSide(solved.isolation, options, output);
    if (solved.evaluation.refusal)
        solved.refusal = std::move(solved.evaluation.refusal);
    return solved;
}

// The stages, then the report. The analysis only feeds the resolution section, so it
// runs only when that section is shown.
SolveOutcome solveWithinMemory(TextView equation, const SolveOptions& options) {
    const ReportSwitches switches = reportSwitchesFrom(options);
    Solved solved = solveUpToReport(equation, options,
                                    switches.keepCanonical ? EvaluationOutput::WholeList
                                                           : EvaluationOutput::TidiedList);
    if (solved.refusal)
        return refusedWith(solved.refusal);
    const Analysis analysis =
        switches.showResolution ? analyseCanonicalText(solved.canonicalText) : Analysis();
    const Text creationCount = toText(solved.isolation.creationCount);
    const Text calculationCount = toText(solved.evaluation.calculationCount);
    const ReportInputs inputs{solved.canonicalText,
                              solved.evaluation.resultLine,
                              solved.isolation.creationList,
                              creationCount,
                              TextView(), // taken over below
                              calculationCount,
                              analysis,
                              solved.evaluation.tidiedLines};
    SolveOutcome outcome;
    // The report takes over the calculation list's buffer: it is by far the longest part.
    outcome.report = writeReport(inputs, switches, std::move(solved.evaluation.calculationList));
    return outcome;
}

// A result line of a value, "+(x)=" and a signed decimal numeral in its group, tidied without
// the clean-up, which gives the same: the signs and parentheses go, and a minus stays only
// before a value that is not zero. Nothing for any other line.
std::optional<Text> tidiedValueLine(TextView line) {
    constexpr TextView unknown = u"+(x)=";
    if (!line.starts_with(unknown) || line.size() < unknown.size() + 4)
        return std::nullopt;
    const char16_t sign = line[unknown.size()];
    if (!isSign(sign) || line[unknown.size() + 1] != u'(' || line.back() != u')')
        return std::nullopt;
    const TextView numeral = line.substr(unknown.size() + 2, line.size() - unknown.size() - 3);
    bool point = false;
    bool zero = true;
    for (std::size_t i = 0; i < numeral.size(); ++i) {
        const char16_t c = numeral[i];
        if (c >= u'0' && c <= u'9') {
            zero = zero && c == u'0';
        } else if (c == u'.' && !point && i > 0 && i + 1 < numeral.size()) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    Text out = u"x=";
    out.reserve(numeral.size() + 3);
    if (sign == u'-' && !zero)
        out.push_back(u'-');
    out.append(numeral);
    return out;
}

// The result line stands last in the report, under the last "Utfall:", and no tidying
// pass removes it or its heading; only the clean-up pass changes it.
ResultOutcome resultWithinMemory(TextView equation, const SolveOptions& options) {
    Solved solved = solveUpToReport(equation, options, EvaluationOutput::ResultOnly);
    ResultOutcome outcome;
    if (solved.refusal) {
        outcome.refusal = std::move(solved.refusal);
        return outcome;
    }
    if (reportSwitchesFrom(options).keepCanonical)
        outcome.resultLine = std::move(solved.evaluation.resultLine);
    else if (std::optional<Text> value = tidiedValueLine(solved.evaluation.resultLine))
        outcome.resultLine = std::move(*value);
    else
        outcome.resultLine = tidyReportLine(solved.evaluation.resultLine);
    return outcome;
}

// What a character does to the floor of the canonical form's length. An operand character
// that begins a term brings that term's "(", ")" and sign along; "+" and "-" after an
// operand or ")" are operations, elsewhere signs, which the canonical form may merge.
enum Kind : unsigned char {
    otherKind,
    operandKind,
    operationKind,
    plusMinusKind,
    equalsKind,
    closingKind,
    blankKind,
    kindCount
};

constexpr std::array<unsigned char, 256> characterKinds() {
    std::array<unsigned char, 256> kinds{};
    for (const char16_t c : sets::operandCharacters)
        kinds[c] = operandKind;
    for (const char16_t c : sets::nonAdditiveOperations)
        kinds[c] = operationKind;
    kinds[u'+'] = kinds[u'-'] = plusMinusKind;
    kinds[u'='] = equalsKind;
    kinds[u')'] = closingKind;
    // The equation check takes every blank out first.
    kinds[u' '] = blankKind;
    return kinds;
}

constexpr std::array<unsigned char, 256> kinds = characterKinds();

// The floor's growth for a character of `kind` after one of `last`.
constexpr unsigned growth(unsigned last, unsigned kind) {
    switch (kind) {
    case operandKind:
        return last == operandKind ? 1 : 4;
    case operationKind:
    case equalsKind:
        return 1;
    case plusMinusKind:
        return last == operandKind || last == closingKind ? 1 : 0;
    default:
        return 0;
    }
}

// Growth and next state for every pair, so the count takes no branch per character.
struct Step {
    unsigned char growth;
    unsigned char next;
};

constexpr std::array<std::array<Step, kindCount>, kindCount> stepTable() {
    std::array<std::array<Step, kindCount>, kindCount> table{};
    for (unsigned last = 0; last < kindCount; ++last)
        for (unsigned kind = 0; kind < kindCount; ++kind)
            table[last][kind] = {static_cast<unsigned char>(growth(last, kind)),
                                 static_cast<unsigned char>(kind == blankKind ? last : kind)};
    return table;
}

constexpr auto steps = stepTable();

constexpr unsigned mostGrowth() {
    unsigned most = 0;
    for (const auto& row : steps)
        for (const Step step : row)
            most = std::max<unsigned>(most, step.growth);
    return most;
}

static_assert(mostGrowth() == 4);

} // namespace

// A block without blanks has each character's predecessor beside it, so its steps do not
// wait on one another; a block with blanks is walked character by character.
void FormLengthFloor::add(TextView piece) {
    constexpr std::size_t block = 64;
    std::size_t floor = floor_;
    unsigned last = last_;
    const char16_t* at = piece.data();
    const char16_t* const end = at + piece.size();
    unsigned char kind[block];
    while (at < end) {
        const std::size_t count = std::min<std::size_t>(block, static_cast<std::size_t>(end - at));
        bool blank = false;
        for (std::size_t i = 0; i < count; ++i) {
            const char16_t c = at[i];
            kind[i] = c < 256 ? kinds[c] : static_cast<unsigned char>(otherKind);
            blank |= kind[i] == blankKind;
        }
        if (blank) {
            for (std::size_t i = 0; i < count; ++i) {
                const Step step = steps[last][kind[i]];
                floor += step.growth;
                last = step.next;
            }
        } else {
            floor += steps[last][kind[0]].growth;
            for (std::size_t i = 1; i < count; ++i)
                floor += steps[kind[i - 1]][kind[i]].growth;
            last = kind[count - 1];
        }
        at += count;
    }
    floor_ = floor;
    last_ = static_cast<unsigned char>(last);
}

// The first form listed is the canonical form with its line end: a floor above the bound
// of the list leaves the isolation no way but to refuse for the length of its forms.
bool FormLengthFloor::decidesRefusal() const {
    return floor_ > maxCreationCharacters;
}

std::size_t FormLengthFloor::longestNeverRefused() {
    return maxCreationCharacters / mostGrowth();
}

bool tooLongForItsForms(TextView equation) {
    if (equation.size() <= FormLengthFloor::longestNeverRefused())
        return false;
    // In pieces, so that an equation decided early is not read to its end.
    constexpr std::size_t piece = 1 << 16;
    FormLengthFloor floor;
    for (std::size_t at = 0; at < equation.size() && !floor.decidesRefusal(); at += piece)
        floor.add(equation.substr(at, piece));
    return floor.decidesRefusal();
}

// What the length of the text decides is refused before any copy of it is made. Running
// out of memory unwinds the solve, which frees all it held, and becomes a refusal.
SolveOutcome solve(TextView equation, const SolveOptions& options) {
    if (tooLongForItsForms(equation))
        return refusedWith(messages::equationTooLong);
    try {
        return solveWithinMemory(equation, options);
    } catch (const std::bad_alloc&) {
        return refusedWith(messages::outOfMemory);
    }
}

ResultOutcome solveResult(TextView equation, const SolveOptions& options) {
    ResultOutcome outcome;
    if (tooLongForItsForms(equation)) {
        outcome.refusal = messages::equationTooLong;
        return outcome;
    }
    try {
        return resultWithinMemory(equation, options);
    } catch (const std::bad_alloc&) {
        outcome.refusal = messages::outOfMemory;
        return outcome;
    }
}

} // namespace tvime
