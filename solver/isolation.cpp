#include "solver/isolation.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "checking/canonical_form.h"
#include "notation/character_sets.h"
#include "notation/messages.h"
#include "notation/working_lines.h"
#include "solver/group_items.h"
#include "solver/limits.h"

namespace tvime {

namespace {

constexpr TextView unknownTerm = u"(x)";
constexpr TextView solvedStart = u"+(x)=";

// One flag for each occurrence of an operation in a text, in text order. Most texts have no
// flag set; their flags are only counted, so building them costs no allocation.
class OccurrenceFlags {
  public:
    void addUnset(std::size_t count) {
        count_ += count;
        if (!set_.empty())
            set_.resize(count_, false);
    }
    void addSet() {
        set_.resize(count_, false);
        set_.push_back(true);
        ++count_;
    }
    void append(const OccurrenceFlags& more) {
        if (more.set_.empty()) {
            addUnset(more.count_);
            return;
        }
        set_.resize(count_, false);
        set_.insert(set_.end(), more.set_.begin(), more.set_.end());
        count_ += more.count_;
    }
    /// Fits the flags to a text holding `count` occurrences: the last ones go, or unset ones
    /// are added.
    void fit(std::size_t count) {
        count_ = count;
        if (!set_.empty())
            set_.resize(count_, false);
    }
    std::vector<bool> take() {
        if (set_.empty())
            return std::vector<bool>(count_, false);
        return std::move(set_);
    }

  private:
    std::size_t count_ = 0;
    std::vector<bool> set_; // empty while no flag is set, else one entry per occurrence
};

// The other side of a form, with one flag for each of its "/" telling whether
// that raising undoes a root, and one for each of its "·" telling whether that
// product undoes a division (its second factor was the divisor).
struct OtherSide {
    Text text;
    OccurrenceFlags rootRaisings;
    OccurrenceFlags divisionProducts;
};

// How many "/" and "·" a text holds, counted in one reading.
struct FlaggedCounts {
    std::size_t raisings = 0;
    std::size_t products = 0;
};

FlaggedCounts countFlagged(TextView text) {
    FlaggedCounts counts;
    for (const char16_t c : text) {
        counts.raisings += c == u'/' ? 1 : 0;
        counts.products += c == u'·' ? 1 : 0;
    }
    return counts;
}

// Builds a new other side piece by piece, keeping the flags in step with the text.
class OtherSideBuilder {
  public:
    /// Room for `room` characters, so that the pieces are appended without the text growing.
    explicit OtherSideBuilder(std::size_t room) { out_.text.reserve(room); }
    /// A piece that came from the typed equation: its raisings and products undo nothing.
    OtherSideBuilder& typed(TextView piece) {
        out_.text.append(piece);
        const FlaggedCounts counts = countFlagged(piece);
        out_.rootRaisings.addUnset(counts.raisings);
        out_.divisionProducts.addUnset(counts.products);
        return *this;
    }
    /// The previous other side, without its last `dropLast` characters.
    OtherSideBuilder& previous(const OtherSide& side, std::size_t dropLast = 0) {
        out_.text.append(TextView(side.text).substr(0, side.text.size() - dropLast));
        out_.rootRaisings.append(side.rootRaisings);
        out_.divisionProducts.append(side.divisionProducts);
        return *this;
    }
    /// The raising that undoes a root.
    OtherSideBuilder& rootRaising() {
        out_.text.push_back(u'/');
        out_.rootRaisings.addSet();
        return *this;
    }
    /// The product that undoes a division.
    OtherSideBuilder& divisionProduct() {
        out_.text.push_back(u'·');
        out_.divisionProducts.addSet();
        return *this;
    }
    OtherSide take() { return std::move(out_); }

  private:
    OtherSide out_;
};

// The side with the unknown taken apart for one step: views of the current form, which
// stays as it is until the step's new form is written.
struct UnknownSide {
    char16_t sign = u'+';
    TextView group; // the side without its sign, "(...)"
    std::vector<TextView> items;
    Text operations;
    std::size_t unknownItem = 0;
};

// What one step makes of the two sides, or why it stops.
struct Undoing {
    Text unknownSide;
    OtherSide other;
    Refusal refusal;
};

// A form of the creation list: where its text begins, where its "=" stands and where it ends.
struct ListedForm {
    std::size_t begin = 0;
    std::size_t equals = 0;
    std::size_t end = 0;
};

// The isolation between steps.
struct Loop {
    Text form;
    OccurrenceFlags rootRaisings;     // flags of the current form's other side
    OccurrenceFlags divisionProducts; // the same for its products
    Text creationList;
    std::int64_t creationCount = 0;
    std::vector<ListedForm> listed;
    bool tooLong = false; // the list grew beyond its bound: the isolation stops
    // When only the final form is wanted, the forms are counted instead of listed, none
    // taken as listed already: their length is then an upper bound of the list's.
    bool listsForms = true;
    std::size_t countedCharacters = 0;
    GroupItems parts; // the side with the unknown as the last step read it
};

// A sign and the text it stands before.
Text signed_(char16_t sign, TextView text) {
    Text out;
    out.reserve(text.size() + 1);
    out.push_back(sign);
    out.append(text);
    return out;
}

Undoing refused(TextView message) {
    Undoing undoing;
    undoing.refusal = message;
    return undoing;
}

// A side is one sign followed by one group that reaches its end.
// `parts` is a buffer used again by every step.
std::optional<UnknownSide> readUnknownSide(TextView side, GroupItems& parts) {
    UnknownSide unknown;
    unknown.sign = side[0];
    unknown.group = side.substr(1);
    if (unknown.group == unknownTerm)
        return unknown;
    if (!readGroupItemsInto(unknown.group, 0, parts) || parts.items.size() < 2 ||
        operationFamily(parts.operations) == noChar)
        return std::nullopt;
    unknown.items.reserve(parts.items.size());
    for (const auto& item : parts.items) {
        const TextView text = itemText(unknown.group, item);
        if (text.find(u'x') != TextView::npos)
            unknown.unknownItem = unknown.items.size();
        unknown.items.push_back(text);
    }
    unknown.operations = parts.operations;
    return unknown;
}

// The family of the operations of the other side's group (noChar for a single term).
char16_t otherFamily(const OtherSide& other) {
    return groupFamily(other.text, 1);
}

char16_t invertedAdditive(char16_t op) {
    return op == u'+' ? u'-' : u'+';
}

// The new other side holds the old one and at most every item of the unknown's side, each
// with a few signs and parentheses more.
std::size_t roomFor(const UnknownSide& side, const OtherSide& other) {
    return other.text.size() + side.group.size() + 3 * side.items.size() + 8;
}

// Undoing "+" and "-": every item without x moves across with its operation
// inverted. Into an additive other side the carry goes inside its group, under
// its sign; otherwise it stands beside the other side's group and must not
// take that group's sign.
Undoing undoAddition(const UnknownSide& side, const OtherSide& other) {
    const bool additive = otherFamily(other) == u'+';
    const char16_t carriedSign = additive ? other.text[0] : u'+';
    Text carry;
    Undoing undoing;
    for (std::size_t i = 0; i < side.items.size(); ++i) {
        const char16_t op = i == 0 ? u'+' : side.operations[i - 1];
        if (i == side.unknownItem) {
            undoing.unknownSide = Text{op, side.sign};
            undoing.unknownSide.append(side.items[i]);
            continue;
        }
        carry.push_back(invertedAdditive(op));
        carry.push_back(side.sign);
        carry.push_back(carriedSign);
        carry.append(side.items[i]);
    }
    OtherSideBuilder builder(roomFor(side, other));
    if (additive)
        builder.previous(other, 1).typed(carry).typed(u")");
    else
        builder.typed(u"+(").previous(other).typed(carry).typed(u")");
    undoing.other = builder.take();
    return undoing;
}

// Undoing "·": the other side is divided by the product of the other items. A
// sign in front of the product stays with the unknown only, so it counts once.
Undoing undoMultiplication(const UnknownSide& side, const OtherSide& other) {
    Text divisor;
    for (std::size_t i = 0; i < side.items.size(); ++i) {
        if (i == side.unknownItem)
            continue;
        if (!divisor.empty())
            divisor.push_back(side.operations[i - 1]);
        divisor.append(side.items[i]);
    }
    OtherSideBuilder builder(roomFor(side, other));
    builder.typed(u"+(").previous(other).typed(u":+");
    if (side.items.size() > 2)
        builder.typed(u"(").typed(divisor).typed(u")");
    else
        builder.typed(divisor);
    builder.typed(u")");
    return {signed_(side.sign, side.items[side.unknownItem]), builder.take(), {}};
}

// Undoing ":" between two items. With x as dividend the other side is
// multiplied by the divisor (inside a product when the other side is one, with
// no sign of its own repeated); with x as divisor the dividend is divided by
// the other side. The side's sign stays with the unknown.
Undoing undoDivision(const UnknownSide& side, const OtherSide& other) {
    const TextView otherItem = side.items[1 - side.unknownItem];
    OtherSideBuilder builder(roomFor(side, other));
    if (side.unknownItem == 0) {
        if (otherFamily(other) == u'·')
            builder.previous(other, 1).divisionProduct().typed(u"++").typed(otherItem).typed(u")");
        else
            builder.typed(u"+(")
                .previous(other)
                .divisionProduct()
                .typed(u"+")
                .typed(otherItem)
                .typed(u")");
    } else {
        builder.typed(u"+(").typed(otherItem).typed(u":").previous(other).typed(u")");
    }
    return {signed_(side.sign, side.items[side.unknownItem]), builder.take(), {}};
}

// Undoing "/" or "\" with x first: the other side gets the inverse operation.
// A "-" in front of the power or root moves onto the other side first.
Undoing undoPowerOrRoot(const UnknownSide& side, const OtherSide& other, bool root) {
    OtherSideBuilder builder(roomFor(side, other));
    builder.typed(u"+(");
    if (side.sign == u'-')
        builder.typed(u"-");
    builder.previous(other);
    if (root)
        builder.rootRaising();
    else
        builder.typed(u"\\");
    builder.typed(side.items[1]).typed(u")");
    return {signed_(u'+', side.items[0]), builder.take(), {}};
}

// A group of ":", "/" or "\" with more than two items is undone from its last
// item: all items but the last become one signed group, the first of two, written into
// `front`, which the caller keeps while the split side is used.
UnknownSide splitLastItem(const UnknownSide& side, Text& front) {
    const std::size_t last = side.items.size() - 1;
    UnknownSide split;
    split.sign = side.sign;
    split.group = side.group;
    front = u"+(";
    for (std::size_t i = 0; i < last; ++i) {
        if (i != 0)
            front.push_back(side.operations[i - 1]);
        front.append(side.items[i]);
    }
    front.push_back(u')');
    split.items = {TextView(front), side.items[last]};
    split.operations = Text{side.operations[last - 1]};
    split.unknownItem = side.unknownItem == last ? 1 : 0;
    return split;
}

Undoing undoOperation(const UnknownSide& side, const OtherSide& other) {
    const char16_t family = operationFamily(side.operations);
    if (family == u'+')
        return undoAddition(side, other);
    if (family == u'·')
        return undoMultiplication(side, other);
    Text front;
    UnknownSide split;
    if (side.items.size() > 2)
        split = splitLastItem(side, front);
    const UnknownSide& two = side.items.size() > 2 ? split : side;
    if (family == u':')
        return undoDivision(two, other);
    if (two.unknownItem != 0)
        return refused(family == u'/' ? messages::unknownAsExponent : messages::unknownAsRootIndex);
    return undoPowerOrRoot(two, other, family == u'\\');
}

// A form holds a text when the text's left side ends that form's left side and
// its right side begins that form's right side: a text with one "=" can occur
// inside a form only around the form's own "=".
bool listHolds(const Loop& loop, TextView form, std::size_t equals) {
    const TextView list = loop.creationList;
    const TextView left = form.substr(0, equals);
    const TextView right = form.substr(equals + 1);
    return std::any_of(loop.listed.begin(), loop.listed.end(), [&](const ListedForm& entry) {
        const TextView entryLeft = list.substr(entry.begin, entry.equals - entry.begin);
        const TextView entryRight = list.substr(entry.equals + 1, entry.end - entry.equals - 1);
        return entryLeft.ends_with(left) && entryRight.starts_with(right);
    });
}

void listForm(Loop& loop) {
    if (!loop.listsForms) {
        loop.countedCharacters += loop.form.size() + 1;
        if (loop.countedCharacters > maxCreationCharacters)
            loop.tooLong = true;
        return;
    }
    const std::size_t begin = loop.creationList.size();
    appendLine(loop.creationList, loop.form);
    const std::size_t equals = begin + loop.form.find(u'=');
    loop.listed.push_back({begin, equals, begin + loop.form.size()});
    if (loop.creationList.size() > maxCreationCharacters)
        loop.tooLong = true;
}

void writeForm(Loop& loop) {
    listForm(loop);
    ++loop.creationCount;
}

void mergeSignsAt(Text& form, std::size_t index) {
    form[index] = mergedSign(form[index], form[index + 1]);
    form.erase(index + 1, 1);
}

bool startsWithTwoSigns(TextView form) {
    return form.size() >= 2 && isSign(form[0]) && isSign(form[1]);
}

// The leading signs are merged one pair at a time, each form written, until
// one sign stands before the first "(". The form is written at least once.
void mergeLeadingSigns(Loop& loop) {
    do {
        if (startsWithTwoSigns(loop.form))
            mergeSignsAt(loop.form, 0);
        writeForm(loop);
    } while (loop.form.find(u'(') != 1 && startsWithTwoSigns(loop.form) && !loop.tooLong);
}

// Two signs before a "(" that do not follow a ")" (where the first would be
// an operation) are merged, pair by pair from the left, each form written.
void mergeInnerSigns(Loop& loop) {
    std::int64_t i = 4;
    do {
        ++i;
        const TextView form = loop.form;
        if (charAt(form, i) == u'(' && isSign(charAt(form, i - 1)) && isSign(charAt(form, i - 2)) &&
            charAt(form, i - 3) != u')') {
            mergeSignsAt(loop.form, static_cast<std::size_t>(i - 3));
            i -= 2;
            writeForm(loop);
        }
    } while (i < static_cast<std::int64_t>(loop.form.size()) && !loop.tooLong);
}

// A "-" in front of the lone unknown moves across "=".
void moveLeadingMinus(Loop& loop) {
    if (!loop.form.starts_with(u"-(x)"))
        return;
    loop.form[0] = u'+';
    const std::size_t equals = loop.form.find(u'=');
    loop.form.insert(equals + 1, 1, u'-');
    writeForm(loop);
    if (isSign(charAt(loop.form, static_cast<std::int64_t>(equals) + 3)))
        mergeSignsAt(loop.form, equals + 1);
    writeForm(loop);
}

// The form's buffer is written over in place: neither side is a view of it.
void setForm(Loop& loop, TextView unknownSide, TextView other) {
    loop.form.clear();
    loop.form.reserve(unknownSide.size() + 1 + other.size());
    loop.form.append(unknownSide);
    loop.form.push_back(u'=');
    loop.form.append(other);
}

void writeNewForm(Loop& loop, const Text& unknownSide, OtherSide other) {
    setForm(loop, unknownSide, other.text);
    loop.rootRaisings = std::move(other.rootRaisings);
    loop.divisionProducts = std::move(other.divisionProducts);
    if (!loop.listsForms || !listHolds(loop, loop.form, unknownSide.size()))
        writeForm(loop);
    mergeLeadingSigns(loop);
    mergeInnerSigns(loop);
    moveLeadingMinus(loop);
}

// The current form split at "=" into the side with the unknown and the other
// side; nothing when it is no equation in one x of two signed groups.
struct SplitForm {
    TextView unknownSide;
    OtherSide other;
};

std::optional<SplitForm> splitForm(const Loop& loop) {
    const TextView form = loop.form;
    const std::size_t equals = form.find(u'=');
    if (equals == TextView::npos || form.find(u'=', equals + 1) != TextView::npos)
        return std::nullopt;
    if (std::count(form.begin(), form.end(), u'x') != 1)
        return std::nullopt;
    const TextView left = form.substr(0, equals);
    const TextView right = form.substr(equals + 1);
    if (!isSignedGroup(left) || !isSignedGroup(right))
        return std::nullopt;
    const bool unknownLeft = left.find(u'x') != TextView::npos;
    SplitForm split{unknownLeft ? left : right, {Text(unknownLeft ? right : left), {}, {}}};
    const FlaggedCounts counts = countFlagged(split.other.text);
    split.other.rootRaisings = loop.rootRaisings;
    split.other.rootRaisings.fit(counts.raisings);
    split.other.divisionProducts = loop.divisionProducts;
    split.other.divisionProducts.fit(counts.products);
    return split;
}

// One step: undo the outermost operation around x and write the new forms.
Refusal undoOuterStep(Loop& loop) {
    const auto split = splitForm(loop);
    if (!split)
        return messages::noStepForForm;
    const auto side = readUnknownSide(split->unknownSide, loop.parts);
    if (!side)
        return messages::noStepForForm;
    if (side->group == unknownTerm) {
        if (side->sign == u'+') {
            // Already solved: this form is the whole isolation.
            setForm(loop, solvedStart.substr(0, solvedStart.size() - 1), split->other.text);
            loop.rootRaisings = split->other.rootRaisings;
            loop.divisionProducts = split->other.divisionProducts;
            loop.creationList.clear();
            loop.listed.clear();
            loop.countedCharacters = 0;
            loop.creationCount = 0;
            listForm(loop);
            return {};
        }
        writeNewForm(loop, signed_(side->sign, side->group), split->other);
        return {};
    }
    Undoing undoing = undoOperation(*side, split->other);
    if (undoing.refusal)
        return undoing.refusal;
    writeNewForm(loop, undoing.unknownSide, std::move(undoing.other));
    return {};
}

// The isolation, its forms listed or only counted; `tooLong` tells whether it stopped for
// the length of the list.
// A canonical form that starts with "+(x)=" and splits into two signed groups is its own
// final form: the one step of the loop finds the unknown alone and writes the form again
// as it is, its operations all typed. Counted, its one form fits the list's bound.
bool isOwnFinalForm(TextView canonicalText) {
    if (!canonicalText.starts_with(solvedStart) || canonicalText.size() + 1 > maxCreationCharacters)
        return false;
    const TextView right = canonicalText.substr(solvedStart.size());
    return right.find(u'=') == TextView::npos && right.find(u'x') == TextView::npos &&
           isSignedGroup(right) && !holdsStackedSigns(canonicalText);
}

// The buffer each isolation of a thread takes over from the one before it for reading the
// side with the unknown; the room of a long side is given back.
GroupItems& threadParts() {
    thread_local GroupItems parts;
    return parts;
}

// Lends the thread's buffer to one isolation for as long as it runs.
class LentParts {
  public:
    explicit LentParts(GroupItems& into) : into_(into) { into_ = std::move(threadParts()); }
    ~LentParts() {
        constexpr std::size_t kept = 4096;
        if (into_.items.capacity() <= kept && into_.operations.capacity() <= kept)
            threadParts() = std::move(into_);
    }
    LentParts(const LentParts&) = delete;
    LentParts& operator=(const LentParts&) = delete;

  private:
    GroupItems& into_;
};

Isolation isolate(TextView canonicalText, bool listsForms, bool& tooLong) {
    if (!listsForms && isOwnFinalForm(canonicalText)) {
        Isolation result;
        result.finalForm = Text(canonicalText);
        const FlaggedCounts counts = countFlagged(canonicalText.substr(solvedStart.size()));
        OccurrenceFlags raisings;
        raisings.addUnset(counts.raisings);
        OccurrenceFlags products;
        products.addUnset(counts.products);
        result.raisingUndoesRoot = raisings.take();
        result.productUndoesDivision = products.take();
        return result;
    }
    Loop loop;
    const LentParts lent(loop.parts);
    loop.form = Text(canonicalText);
    loop.listsForms = listsForms;
    if (listsForms) {
        // Room for the first forms: most isolations take a few steps of about this length.
        loop.creationList.reserve(4 * (canonicalText.size() + 1));
        loop.listed.reserve(8);
    }
    listForm(loop);
    // The canonical form of a typed equation holds no two signs in a row; a text given
    // with them has them merged first, for no step is made for them.
    if (holdsStackedSigns(canonicalText)) {
        loop.form = mergeStackedSigns(canonicalText);
        writeForm(loop);
    }
    // Every step replaces the side with the unknown by a strictly smaller item of
    // it, or ends with the lone unknown, so the loop ends.
    Isolation result;
    do {
        if (Refusal refusal = undoOuterStep(loop)) {
            result.refusal = std::move(refusal);
            return result;
        }
        if (loop.tooLong) {
            tooLong = true;
            result.refusal = messages::equationTooLong;
            return result;
        }
    } while (!loop.form.starts_with(solvedStart));
    result.creationList = std::move(loop.creationList);
    result.creationCount = loop.creationCount;
    result.finalForm = std::move(loop.form);
    result.raisingUndoesRoot = loop.rootRaisings.take();
    result.productUndoesDivision = loop.divisionProducts.take();
    return result;
}

} // namespace

Isolation isolateUnknown(TextView canonicalText, IsolationOutput output) {
    bool tooLong = false;
    if (output == IsolationOutput::FinalForm) {
        // Counted without a form taken as listed already, the list can only be longer than
        // it is: where that count stays within the bound, so does the list.
        Isolation counted = isolate(canonicalText, false, tooLong);
        if (!tooLong)
            return counted;
    }
    return isolate(canonicalText, true, tooLong);
}

} // namespace tvime
