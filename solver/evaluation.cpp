#include "solver/evaluation.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "arithmetic/result_cutting.h"
#include "arithmetic/sign_rule.h"
#include "notation/large_buffer.h"
#include "notation/messages.h"
#include "notation/scanning.h"
#include "notation/working_lines.h"
#include "notation/working_tidier.h"
#include "solver/calculation.h"
#include "solver/group_items.h"
#include "solver/limits.h"

namespace tvime {

namespace {

// A numeral operand: a sign, then digits with at most one point between two digits.
bool isNumeral(TextView text) {
    if (text.size() < 2 || !isSign(text[0]))
        return false;
    bool point = false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9')
            continue;
        if (c != u'.' || point || i == 1 || i + 1 == text.size())
            return false;
        point = true;
    }
    return true;
}

// Flags of one kind of operation of the other side, one per occurrence in text order; the
// flag of an operation goes when its calculation takes it out of the text.
struct OperationFlags {
    char16_t operation = noChar;
    std::vector<bool> flags;
};

// The evaluation between calculations.
struct EvaluationState {
    const SolveOptions& options;
    Text other;
    OperationFlags rootRaisings{u'/', {}};     // a raising that undoes a root
    OperationFlags divisionProducts{u'·', {}}; // a product that undoes a division
    Evaluation out;
    bool noResult = false;
    std::size_t stateCharacters = 0; // of the list, what the states of the other side take
    bool writeStates = true;
    std::size_t unwritten = 0; // characters of the states counted but not written
    // While the states are only counted, a group's text is written back into `other` once,
    // when the group ends; until then the other side is this much longer than `other`.
    std::ptrdiff_t pendingGrowth = 0;
    // Set when the report shows the list tidied: working is then tidied as it is written.
    std::optional<WorkingTidier> tidier;
    // For a result only, working nobody sees is left unwritten where an upper bound of it
    // fits; the list counts the bound. A bound crossed while such bounds are counted cannot
    // be decided, and the evaluation is done again counting that working exactly.
    bool skipsUnseenWorking = false;
    // Set on the pass after an undecided one: the working left unwritten is counted exactly
    // (a division's written), so a bound crossed is crossed as writing it would cross it.
    bool countsUnseenExactly = false;
    std::size_t unseenWorking = 0;
    bool undecided = false;
    // Buffers used again by every group: its items as read, its text as written back.
    GroupItems items;
    Text groupText;
    // While the states are only counted, the side after the group being evaluated is kept
    // apart on a long side: `other` then ends with that group, and the side goes on with
    // `rest` from `restAt`. Each group is then written back at the end of `other`, and the
    // side is not moved up behind it every time.
    Text rest;
    std::size_t restAt = 0;
    std::vector<Text> operands; // the operands of a group, its buffer used again
};

// The length of the other side as it stands now, a group not yet written back included.
std::size_t otherSize(const EvaluationState& ev) {
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(ev.other.size()) +
                                    ev.pendingGrowth) +
           (ev.rest.size() - ev.restAt);
}

// The side kept apart put back behind `other`.
void joinRest(EvaluationState& ev) {
    if (ev.restAt < ev.rest.size())
        ev.other.append(TextView(ev.rest).substr(ev.restAt));
    ev.rest.clear();
    ev.restAt = 0;
}

// The length of the calculation list, the states not written included.
std::size_t listSize(const EvaluationState& ev) {
    return ev.out.calculationList.size() + ev.unwritten + ev.unseenWorking +
           (ev.tidier ? ev.tidier->removed() : 0);
}

// A list bound was crossed: the refusal stands when every length counted is exact.
void refuseForLength(EvaluationState& ev, Refusal refusal) {
    ev.undecided = ev.unseenWorking > 0 && !ev.countsUnseenExactly;
    ev.out.refusal = std::move(refusal);
}

// One group being evaluated: where it stands in the other side and what is left of it.
// The operands and operations left start at `firstOperand` and `firstOperation`, so taking
// the first two and putting one back in front moves no other operand.
struct OpenGroup {
    std::size_t position = 0;                 // index of its "(" in the other side
    std::size_t length = 0;                   // of its text as it stands now
    std::size_t written = 0;                  // of its text as `other` holds it
    std::optional<std::size_t> slashesBefore; // "/" in the other side before the group
    std::optional<std::size_t> dotsBefore;    // "·" in the other side before the group
    std::vector<Text> operands;               // signed numerals
    std::size_t firstOperand = 0;
    Text operations;
    std::size_t firstOperation = 0;

    std::size_t operandsLeft() const { return operands.size() - firstOperand; }
};

// The flag of the group's next `flags.operation`: the first after the group's opening. The text
// before the group does not change while the group is evaluated, so the count before it is
// found once.
bool takeFlag(const EvaluationState& ev, OperationFlags& flags, std::optional<std::size_t>& before,
              std::size_t position) {
    if (flags.flags.empty())
        return false;
    if (!before)
        before = static_cast<std::size_t>(
            std::count(ev.other.begin(), ev.other.begin() + static_cast<std::ptrdiff_t>(position),
                       flags.operation));
    if (*before >= flags.flags.size())
        return false;
    const bool flag = flags.flags[*before];
    flags.flags.erase(flags.flags.begin() + static_cast<std::ptrdiff_t>(*before));
    return flag;
}

// The other side as it stands now, one more state counted. A list grown beyond its
// bound stops the evaluation: when the states fill most of it, only a shorter equation
// helps; otherwise less working does.
void writeState(EvaluationState& ev) {
    if (ev.writeStates) {
        Text& list = ev.out.calculationList;
        const std::size_t from = list.size();
        list.append(ev.other);
        appendLine(list, u"=");
        // Shown tidied, the state is tidied at once: the list never holds the states of a
        // long other side in canonical notation.
        if (ev.tidier)
            ev.tidier->tidyLines(list, from);
    } else {
        ev.unwritten += otherSize(ev) + 2;
    }
    ++ev.out.calculationCount;
    ev.stateCharacters += otherSize(ev) + 2;
    if (listSize(ev) > maxCalculationCharacters && !ev.out.refusal) {
        const bool statesFill = ev.stateCharacters > maxCalculationCharacters / 2;
        refuseForLength(ev, statesFill ? messages::equationTooLong : messages::workingTooLong);
    }
}

// True when the group whose "(" stands at `open` holds nothing but a numeral of zeros.
bool holdsZero(TextView side, std::size_t open) {
    if (open >= side.size() || side[open] != u'(')
        return false;
    const std::size_t close = side.find(u')', open);
    return close != TextView::npos && isZeroNumeral(side.substr(open + 1, close - open - 1));
}

// Two signs before the group merge into one, and a zero keeps no minus sign; the merged state is
// written too.
void mergeSignsBefore(EvaluationState& ev, std::size_t position) {
    if (position == 0 || position >= ev.other.size())
        return;
    if (!isSign(ev.other[position - 1]) || !isSign(ev.other[position]))
        return;
    ev.other[position - 1] = mergedSign(ev.other[position - 1], ev.other[position]);
    ev.other.erase(position, 1);
    if (holdsZero(ev.other, position))
        ev.other[position - 1] = u'+';
    writeState(ev);
}

// Writes the group's text as it stands now into the other side.
void writeGroupText(EvaluationState& ev, OpenGroup& group, const Text& groupText) {
    ev.other.replace(group.position, group.written, groupText);
    group.length = groupText.size();
    group.written = groupText.size();
    ev.pendingGrowth = 0;
}

// The value replaces the group: in front of the remaining operands while some
// remain, otherwise as the group's one signed number. While states are only counted,
// a group with operands left is not written out: its length is kept instead.
void writeBack(EvaluationState& ev, OpenGroup& group, Text value) {
    if (!isSign(value[0]))
        value.insert(value.begin(), u'+');
    Text& groupText = ev.groupText;
    groupText.clear();
    if (group.operandsLeft() == 0) {
        appendSignedGroup(groupText, value);
        writeGroupText(ev, group, groupText);
    } else {
        group.length += value.size() + 2;
        group.operands[--group.firstOperand] = std::move(value);
        if (ev.writeStates) {
            groupText.push_back(u'(');
            for (std::size_t i = group.firstOperand; i < group.operands.size(); ++i) {
                if (i != group.firstOperand)
                    groupText.push_back(
                        group.operations[group.firstOperation + (i - group.firstOperand) - 1]);
                appendSignedGroup(groupText, group.operands[i]);
            }
            groupText.push_back(u')');
            writeGroupText(ev, group, groupText);
        } else {
            ev.pendingGrowth = static_cast<std::ptrdiff_t>(group.length) -
                               static_cast<std::ptrdiff_t>(group.written);
        }
    }
    writeState(ev);
    mergeSignsBefore(ev, group.position);
}

// A division by zero leaves no result: the other side becomes "Ingen utfall.".
void writeNoResult(EvaluationState& ev) {
    ev.other = Text(messages::noResult);
    ev.rest.clear();
    ev.restAt = 0;
    ev.pendingGrowth = 0;
    ev.rootRaisings.flags.clear();
    ev.divisionProducts.flags.clear();
    writeState(ev);
    ev.noResult = true;
}

// The group's first two operands and the operation between them, taken off the group.
// The group's text loses both as signed groups and the operation between them.
Calculation nextCalculation(EvaluationState& ev, OpenGroup& group) {
    const char16_t operation = group.operations[group.firstOperation++];
    Text first = std::move(group.operands[group.firstOperand++]);
    Text second = std::move(group.operands[group.firstOperand++]);
    group.length -= first.size() + second.size() + 5;
    const bool undoesRoot =
        operation == u'/' && takeFlag(ev, ev.rootRaisings, group.slashesBefore, group.position);
    const bool undoesDivision =
        operation == u'·' && takeFlag(ev, ev.divisionProducts, group.dotsBefore, group.position);
    return makeCalculation(std::move(first), operation, std::move(second),
                           group.operandsLeft() == 0, {undoesRoot, undoesDivision});
}

// Calculates the group's first two operands and writes the result back.
// False when the evaluation ends here: a refusal or a division by zero.
bool calculateOnce(EvaluationState& ev, OpenGroup& group) {
    const Calculation c = nextCalculation(ev, group);
    CalculatedValue value = calculate(
        c, ev.options,
        {ev.out.calculationList, ev.out.calculationCount, ev.unwritten + ev.unseenWorking,
         ev.tidier ? &*ev.tidier : nullptr, ev.skipsUnseenWorking, ev.countsUnseenExactly});
    if (value.refusal) {
        if (value.refusal.message() == messages::workingTooLong)
            refuseForLength(ev, std::move(value.refusal));
        else
            ev.out.refusal = std::move(value.refusal);
        return false;
    }
    ev.unseenWorking += value.unseenWorking;
    if (value.text == messages::noResult) {
        writeNoResult(ev);
        return false;
    }
    writeBack(ev, group, std::move(value.text));
    return !ev.out.refusal;
}

// Reads the group at `open` into its operands; false when an item is no number.
bool openGroup(const EvaluationState& ev, std::size_t open, const GroupItems& items,
               OpenGroup& group) {
    group.position = open;
    group.written = items.close - open + 1;
    group.operations = items.operations;
    group.operands.reserve(items.items.size());
    for (const GroupItem& item : items.items) {
        const TextView text = itemText(ev.other, item);
        Text numeral{text[0]};
        numeral.append(text.substr(2, text.size() - 3));
        if (!isNumeral(numeral))
            return false;
        group.operands.push_back(std::move(numeral));
    }
    // The length of the group as a write-back writes it: "(", each operand as a signed group,
    // the operations between them, ")".
    group.length = 2 + group.operations.size();
    for (const Text& operand : group.operands)
        group.length += operand.size() + 2;
    return true;
}

// Evaluates one group operand by operand; a group of one item just gives it up.
void evaluateGroup(EvaluationState& ev, OpenGroup& group) {
    if (group.operandsLeft() == 1) {
        Text only = std::move(group.operands[group.firstOperand++]);
        writeBack(ev, group, std::move(only));
        return;
    }
    while (group.operandsLeft() >= 2)
        if (!calculateOnce(ev, group))
            return;
    mergeSignsBefore(ev, group.position);
}

// The layer of the parentheses as a walk over a text meets them: a parenthesis right after
// its partner stays on that one's layer.
struct LayerWalk {
    std::int64_t layer = 0;
    char16_t previous = noChar; // the last parenthesis met

    // The layer of parenthesis `c`, the walk moved past it.
    std::int64_t step(char16_t c) {
        if (c == u'(' && previous != u')')
            ++layer;
        else if (c == u')' && previous != u'(')
            --layer;
        previous = c;
        return layer;
    }
};

std::int64_t deepestLayer(TextView text) {
    LayerWalk walk;
    std::int64_t deepest = 0;
    for (const char16_t c : text)
        if (c == u'(' || c == u')')
            deepest = std::max(deepest, walk.step(c));
    return deepest;
}

// What one pass tells the next one on the same layer. A pass evaluates the first group
// with items whose opening stands on the layer above the deepest, after every group on
// that layer before it was found without items. Evaluating a group leaves the text before
// it as it was, and its parentheses become a term's, which leaves the walk after it as
// it was: so the next pass, while groups with items stay on that layer, goes on from where
// the group stood, with the walk as it was there.
struct PassCursor {
    bool valid = false;
    std::int64_t layer = 0;   // the layer the groups are evaluated on
    std::size_t resumeAt = 0; // where the last group evaluated stood
    LayerWalk walkBefore;     // the walk just before `resumeAt`
};

// What came of one opening on the layer.
enum class Opening { withoutItems, evaluated, refused };

// The group opening at `open` of `other`, the walk standing just before it: evaluated when it
// has items. A long side after it is kept apart first while the states are only counted.
Opening tryOpening(EvaluationState& ev, PassCursor& cursor, std::int64_t layer, std::size_t open,
                   const LayerWalk& before) {
    OpenGroup group;
    // The group's operands go into the buffer every group uses, and it goes back after.
    group.operands = std::move(ev.operands);
    group.operands.clear();
    struct GiveBack {
        EvaluationState& ev;
        OpenGroup& group;
        ~GiveBack() { ev.operands = std::move(group.operands); }
    } giveBack{ev, group};
    if (!readGroupItemsInto(ev.other, open, ev.items) || !openGroup(ev, open, ev.items, group)) {
        ev.out.refusal = messages::noStepForForm;
        return Opening::refused;
    }
    if (group.operands.empty())
        return Opening::withoutItems;
    constexpr std::size_t longRest = 64;
    const std::size_t end = ev.items.close + 1;
    if (!ev.writeStates && ev.rest.empty() && ev.other.size() - end > longRest) {
        ev.rest.assign(ev.other, end);
        ev.restAt = 0;
        ev.other.resize(end);
    }
    cursor = {true, layer, open, before};
    evaluateGroup(ev, group);
    return Opening::evaluated;
}

// The first group with items on `layer` from `from` on, with the walk `walk` standing just
// before `from`, evaluated: in `other`, then in the side kept apart, whose groups are moved
// into `other` as they are met. Gives `layer`, 0 when no group from there on holds items, or
// 0 with a refusal when a group on the layer is not in canonical shape.
std::int64_t evaluateFirstGroupFrom(EvaluationState& ev, PassCursor& cursor, std::int64_t layer,
                                    std::size_t from, LayerWalk walk) {
    for (std::size_t i = from; i < ev.other.size(); ++i) {
        const char16_t c = ev.other[i];
        if (c != u'(' && c != u')')
            continue;
        const LayerWalk before = walk;
        if (walk.step(c) != layer || c != u'(')
            continue;
        const Opening opening = tryOpening(ev, cursor, layer, i, before);
        if (opening != Opening::withoutItems)
            return opening == Opening::evaluated ? layer : 0;
    }
    // The other side's text up to `restAt` stands at the end of `other`.
    for (std::size_t j = ev.restAt; j < ev.rest.size(); ++j) {
        const char16_t c = ev.rest[j];
        if (c != u'(' && c != u')')
            continue;
        const LayerWalk before = walk;
        if (walk.step(c) != layer || c != u'(')
            continue;
        // The group is moved into `other` up to its end; without an end, the whole rest.
        const auto close = matchingParenthesis(ev.rest, j);
        const std::size_t end = close ? *close + 1 : ev.rest.size();
        if (end > ev.restAt) {
            ev.other.append(TextView(ev.rest).substr(ev.restAt, end - ev.restAt));
            ev.restAt = end;
        }
        const std::size_t open = ev.other.size() - (ev.restAt - j);
        const Opening opening = tryOpening(ev, cursor, layer, open, before);
        if (opening != Opening::withoutItems)
            return opening == Opening::evaluated ? layer : 0;
    }
    return 0;
}

// One pass: the first group with items on the layer above the deepest one is
// evaluated. Gives that layer, or 0 when no group was evaluated.
std::int64_t evaluatePass(EvaluationState& ev, PassCursor& cursor) {
    if (cursor.valid) {
        cursor.valid = false;
        const std::int64_t layer =
            evaluateFirstGroupFrom(ev, cursor, cursor.layer, cursor.resumeAt, cursor.walkBefore);
        if (layer != 0 || ev.out.refusal)
            return layer;
        // No group with items is left on that layer, so nothing stands deeper than it
        // any more: the pass starts afresh.
    }
    joinRest(ev);
    const std::int64_t layer = deepestLayer(ev.other) - 1;
    if (layer < 1)
        return 0;
    return evaluateFirstGroupFrom(ev, cursor, layer, 0, LayerWalk());
}

TextView lastLine(TextView list) {
    const TextView body = list.substr(0, list.size() - 1);
    const std::size_t previous = body.rfind(lineEnd);
    return previous == TextView::npos ? body : body.substr(previous + 1);
}

void setResultLine(Evaluation& out, TextView unknownSide, TextView value) {
    out.resultLine.reserve(unknownSide.size() + 1 + value.size());
    out.resultLine.append(unknownSide);
    out.resultLine.push_back(u'=');
    out.resultLine.append(value);
}

// Hands the evaluation over, and tells whether a length refusal in it is undecided.
// The buffers each evaluation of a thread takes over from the one before it, so that
// they are not allocated again for every solve; the room of a long side is given back.
struct GroupBuffers {
    GroupItems items;
    Text groupText;
    std::vector<Text> operands;
    Text other; // the other side as it stands
};

GroupBuffers& threadGroupBuffers() {
    thread_local GroupBuffers buffers;
    return buffers;
}

void takeGroupBuffers(EvaluationState& ev) {
    GroupBuffers& buffers = threadGroupBuffers();
    ev.items = std::move(buffers.items);
    ev.groupText = std::move(buffers.groupText);
    ev.operands = std::move(buffers.operands);
    ev.other = std::move(buffers.other);
    ev.other.clear();
    ev.items.items.reserve(8);
}

void giveBackGroupBuffers(EvaluationState& ev) {
    constexpr std::size_t kept = 4096;
    GroupBuffers& buffers = threadGroupBuffers();
    if (ev.items.items.capacity() <= kept && ev.items.operations.capacity() <= kept) {
        buffers.items = std::move(ev.items);
        buffers.items.items.clear();
        buffers.items.operations.clear();
    }
    if (ev.groupText.capacity() <= kept) {
        buffers.groupText = std::move(ev.groupText);
        buffers.groupText.clear();
    }
    if (ev.operands.capacity() <= kept) {
        buffers.operands = std::move(ev.operands);
        buffers.operands.clear();
    }
    if (ev.other.capacity() <= kept)
        buffers.other = std::move(ev.other);
}

Evaluation finished(EvaluationState& ev, bool& undecided) {
    undecided = ev.undecided;
    giveBackGroupBuffers(ev);
    return std::move(ev.out);
}

// How a result-only evaluation treats the working nobody sees.
enum class UnseenWorking {
    Written,        ///< written like any other
    Bounded,        ///< left unwritten where an upper bound of it fits, the bound counted
    CountedExactly, ///< left unwritten, counted to the character (a division's written)
};

// The evaluation; where unseen working is only bounded, `undecided` then tells whether a
// length refusal must be decided again counting it exactly.
Evaluation evaluate(const Isolation& isolation, const SolveOptions& options,
                    EvaluationOutput output, UnseenWorking unseen, bool& undecided) {
    EvaluationState ev{options,      Text(), {u'/', {}}, {u'·', {}}, Evaluation(),
                       false,        0,      true,       0,          0,
                       std::nullopt, false,  false,      0,          false,
                       GroupItems(), Text(), Text(),     0,          {}};
    ev.skipsUnseenWorking = unseen != UnseenWorking::Written;
    ev.countsUnseenExactly = unseen == UnseenWorking::CountedExactly;
    takeGroupBuffers(ev);
    ev.writeStates = output != EvaluationOutput::ResultOnly;
    if (output == EvaluationOutput::TidiedList)
        ev.tidier.emplace();
    if (isolation.refusal) {
        ev.out.refusal = isolation.refusal;
        return finished(ev, undecided);
    }
    const TextView form = isolation.finalForm;
    const std::size_t equals = form.find(u'=');
    if (equals == TextView::npos || !isSignedGroup(form.substr(equals + 1))) {
        ev.out.refusal = messages::noStepForForm;
        return finished(ev, undecided);
    }
    const TextView unknownSide = form.substr(0, equals);
    ev.other.assign(form.substr(equals + 1));
    // Flags only matter where one is set; without one, no operation need be counted.
    for (auto [flags, from] : {std::pair{&ev.rootRaisings, &isolation.raisingUndoesRoot},
                               std::pair{&ev.divisionProducts, &isolation.productUndoesDivision}}) {
        if (std::find(from->begin(), from->end(), true) == from->end())
            continue;
        flags->flags = *from;
        flags->flags.resize(static_cast<std::size_t>(
                                std::count(ev.other.begin(), ev.other.end(), flags->operation)),
                            false);
    }
    Text& list = ev.out.calculationList;
    // Room for the first states; counted states take none.
    list.reserve((ev.writeStates ? 4 : 1) * form.size() + 64);
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Room for every state at once where room not yet written takes no memory: each operation
    // writes at most two states, none longer than the other side now is by much, so the list
    // never grows by a copy of itself.
    if (ev.writeStates) {
        const std::size_t operations = static_cast<std::size_t>(
            std::count_if(ev.other.begin(), ev.other.end(), [](char16_t c) { return c == u'('; }));
        const std::size_t states = 2 * operations + 2;
        const std::size_t bound = std::min<std::size_t>(
            maxCalculationCharacters + 64, states * (ev.other.size() + 2) / (ev.tidier ? 2 : 1));
        reserveLarge(list, bound);
    }
#endif
    list.append(unknownSide);
    appendLine(list, u"=");
    list.append(ev.other);
    appendLine(list, u"=");
    // Each pass evaluates one group and writes its result back; the last pass is
    // the one on the outermost layer.
    PassCursor cursor;
    for (;;) {
        const std::int64_t layer = evaluatePass(ev, cursor);
        if (ev.out.refusal)
            return finished(ev, undecided);
        if (layer <= 1 || ev.noResult)
            break;
    }
    joinRest(ev);
    // An other side that is a zero with a minus sign from the start (nothing calculated
    // gave it a "+") is written once more as the zero it is.
    if (!ev.noResult && ev.other.size() > 1 && ev.other[0] == u'-' && holdsZero(ev.other, 1) &&
        ev.other.back() == u')' && ev.other.find(u')') == ev.other.size() - 1) {
        ev.other[0] = u'+';
        writeState(ev);
        if (ev.out.refusal)
            return finished(ev, undecided);
    }
    // The last line written is always a state of the other side: the other side as it
    // stands now.
    if (!ev.writeStates) {
        setResultLine(ev.out, unknownSide, ev.other);
        return finished(ev, undecided);
    }
    // The last line loses the "=" of the write-back: it is the value itself.
    dropTrailingEquals(list);
    if (ev.tidier)
        ev.out.tidiedLines = ev.tidier->takeStretches();
    // The last line is the other side as it stands now, canonical even where the list holds it
    // tidied.
    setResultLine(ev.out, unknownSide, ev.tidier ? TextView(ev.other) : lastLine(list));
    return finished(ev, undecided);
}

} // namespace

Evaluation evaluateOtherSide(const Isolation& isolation, const SolveOptions& options,
                             EvaluationOutput output) {
    bool undecided = false;
    if (output != EvaluationOutput::ResultOnly)
        return evaluate(isolation, options, output, UnseenWorking::Written, undecided);
    // A result only: the bounds of the working nobody sees mostly settle every length bound;
    // where one is crossed while bounds are counted, the same evaluation counting that working
    // exactly crosses it where writing it would.
    Evaluation quick = evaluate(isolation, options, output, UnseenWorking::Bounded, undecided);
    if (!undecided)
        return quick;
    return evaluate(isolation, options, output, UnseenWorking::CountedExactly, undecided);
}

} // namespace tvime
