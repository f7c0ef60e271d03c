#include "solver/analysis.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "notation/character_sets.h"
#include "notation/scanning.h"
#include "notation/working_lines.h"

namespace tvime {

namespace {

// Deletes the character at 1-based position `pos` when it exists.
void deleteAt(Text& text, std::int64_t pos) {
    if (pos >= 1 && pos <= static_cast<std::int64_t>(text.size()))
        text.erase(static_cast<std::size_t>(pos - 1), 1);
}

std::int64_t length(const Text& text) {
    return static_cast<std::int64_t>(text.size());
}

std::int64_t countChar(TextView text, char16_t c) {
    return static_cast<std::int64_t>(std::count(text.begin(), text.end(), c));
}

// Number of "(" that directly follow `sign`.
std::int64_t countOpeningsAfter(TextView text, char16_t sign) {
    std::int64_t count = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == u'(' && text[i - 1] == sign)
            ++count;
    return count;
}

// A sign directly behind an operation goes, and the index passes over the
// character that moves into its place; only "+" and "-" can be struck.
void dropSignBehindOperation(Text& text, std::int64_t& i) {
    for (char16_t c : sets::operationsWithEquals) {
        const char16_t here = charAt(text, i);
        if (i >= 2 && here == c && inSet(charAt(text, i - 1), sets::operationsWithEquals) &&
            isSign(here)) {
            deleteAt(text, i);
            ++i;
        }
    }
}

// The sign between two opening parentheses goes, and so does a leading sign;
// the pair is tried once for each operand character.
void dropGroupSigns(Text& text, std::int64_t& i) {
    for (std::size_t k = 0; k < sets::operandCharacters.size(); ++k) {
        if (i >= 3 && charAt(text, i) == u'(' && isSign(charAt(text, i - 1)) &&
            charAt(text, i - 2) == u'(') {
            deleteAt(text, i - 1);
            ++i;
        }
        if (!text.empty() && isSign(text.front())) {
            deleteAt(text, 1);
            ++i;
        }
    }
}

// The sign of a side goes when the rest of that side still holds a sign.
void strikeSideSigns(Text& text) {
    const std::int64_t equals = positionOf(u"=", text);
    const Text left = copyFrom(text, 2, equals - 2);
    if (!left.empty() && left.find_first_of(sets::signs) != Text::npos)
        deleteAt(text, 1);
    const std::int64_t afterEquals = positionOf(u"=", text);
    if (afterEquals == 0)
        return;
    const Text right = copyFrom(text, afterEquals + 2, length(text));
    if (!right.empty() && right.find_first_of(sets::signs) != Text::npos)
        deleteAt(text, afterEquals + 1);
}

// The sign of a group that opens a group goes unless a term follows it.
void strikeNestedGroupSigns(Text& text) {
    std::int64_t i = 0;
    do {
        ++i;
        const bool operand = inSet(charAt(text, i), sets::operandCharacters);
        if (i >= 3 && charAt(text, i - 1) == u'(' && isSign(charAt(text, i - 2)) &&
            charAt(text, i - 3) == u'(' && !operand) {
            deleteAt(text, i - 2);
            ++i;
        }
    } while (i < length(text));
}

// The sign between two groups goes after a double close or before a double open.
void strikeSignsBetweenGroups(Text& text) {
    std::int64_t i = 0;
    do {
        ++i;
        if (charAt(text, i - 3) == u')' && charAt(text, i - 2) == u')' &&
            isSign(charAt(text, i - 1)) && charAt(text, i) == u'(') {
            deleteAt(text, i - 1);
            ++i;
        }
        if (charAt(text, i - 3) == u')' && isSign(charAt(text, i - 2)) &&
            charAt(text, i - 1) == u'(' && charAt(text, i) == u'(') {
            deleteAt(text, i - 2);
            ++i;
        }
    } while (i < length(text));
}

Text signsIn(TextView text) {
    Text signs;
    for (char16_t c : text)
        if (isSign(c))
            signs.push_back(c);
    return signs;
}

// A group's span in the text it was scanned from, 1-based and inclusive.
struct Span {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// The groups of every layer, left to right: the parentheses of one layer taken
// two by two in text order, as consuming the parenthesis table yields them.
std::vector<std::vector<Span>> groupsByLayer(TextView text) {
    const auto parentheses = scanParentheses(sets::parentheses, text);
    std::int64_t deepest = 0;
    for (const auto& p : parentheses)
        deepest = std::max(deepest, p.layer);
    std::vector<std::vector<std::int64_t>> positions(static_cast<std::size_t>(deepest) + 1);
    for (const auto& p : parentheses)
        if (p.layer >= 1)
            positions[static_cast<std::size_t>(p.layer)].push_back(p.position);
    std::vector<std::vector<Span>> groups(positions.size());
    for (std::size_t layer = 1; layer < positions.size(); ++layer) {
        const auto& row = positions[layer];
        for (std::size_t k = 0; k + 1 < row.size(); k += 2)
            groups[layer].push_back({row[k], row[k + 1]});
    }
    return groups;
}

TextView spanOf(TextView text, Span span) {
    return text.substr(static_cast<std::size_t>(span.from - 1),
                       static_cast<std::size_t>(span.to - span.from + 1));
}

// Appends, as a line of the group list, the character before the group (its sign) and
// the group itself as it stands in the text.
void appendGroupLine(Text& out, TextView text, Span span) {
    const char16_t sign = charAt(text, span.from - 1);
    if (sign != noChar)
        out.push_back(sign);
    appendLine(out, spanOf(text, span));
}

Text groupListOf(TextView canonicalText) {
    const auto groups = groupsByLayer(canonicalText);
    Text list;
    for (std::size_t layer = groups.size(); layer-- > 1;)
        for (const Span& span : groups[layer])
            appendGroupLine(list, canonicalText, span);
    return list;
}

Text termListOf(TextView canonicalText, TextView termSigns) {
    Text list;
    std::size_t k = 0;
    const Text runs = runList(sets::operandCharacters, canonicalText);
    std::size_t start = 0;
    while (start < runs.size() && k < termSigns.size()) {
        const std::size_t end = runs.find(u'#', start);
        list.push_back(termSigns[k++]);
        list.push_back(u'(');
        list.append(runs, start, end - start);
        list.append(u")#");
        start = end + 1;
    }
    return list;
}

// The items of a group (the groups one layer inside it), each with its sign and a "#"
// after it, and the operations that follow them.
struct GroupItemTexts {
    Text items;
    Text followers;
};

// The groups one layer inside `group`.
std::vector<Span> itemSpansOf(TextView group) {
    auto inner = groupsByLayer(group);
    return inner.size() > 2 ? std::move(inner[2]) : std::vector<Span>();
}

// The operation after an item, read behind the first occurrence of the item's text.
char16_t followerOf(TextView group, TextView itemText) {
    const auto found = group.find(itemText);
    return charAt(group, static_cast<std::int64_t>(found + itemText.size()) + 1);
}

GroupItemTexts readItemTexts(TextView group) {
    GroupItemTexts read;
    for (const Span& item : itemSpansOf(group)) {
        const TextView itemText = spanOf(group, item);
        const char16_t follower = followerOf(group, itemText);
        if (inSet(follower, sets::operationsWithEquals))
            read.followers.push_back(follower);
        const char16_t itemSign = charAt(group, item.from - 1);
        if (itemSign != noChar)
            read.items.push_back(itemSign);
        read.items.append(itemText);
        read.items.push_back(u'#');
    }
    return read;
}

// The group itself as one elementary term, behind its sign.
void appendWholeGroup(Text& out, TextView group, char16_t sign) {
    if (sign != noChar)
        out.push_back(sign);
    out.append(group);
    out.push_back(u'#');
}

// What one group adds to the elementary terms: its items when an operation other than
// "·", ":", "/" or "\" follows one of them, and on the outer layer the group itself once
// for each of those four that follows an item, or once when no operation follows any.
Text contributionOf(TextView group, char16_t sign, bool outerLayer) {
    const GroupItemTexts read = readItemTexts(group);
    Text contribution;
    if (read.followers.empty()) {
        if (outerLayer)
            appendWholeGroup(contribution, group, sign);
        return contribution;
    }
    if (read.followers.find_first_not_of(sets::nonAdditiveOperations) != Text::npos)
        contribution = read.items;
    if (outerLayer)
        for (char16_t c : read.followers)
            if (inSet(c, sets::nonAdditiveOperations))
                appendWholeGroup(contribution, group, sign);
    return contribution;
}

// The sign text's counts of "+" and "-" runs, and the operator text's runs of each operation.
void countSignsAndOperations(Analysis& a) {
    const std::int64_t plus = countRuns(u"+", a.signText);
    const std::int64_t minus = countRuns(u"-", a.signText);
    a.signRuns = toText(plus + minus);
    a.plusSignRuns = toText(plus);
    a.minusSignRuns = toText(minus);
    a.operations = runCount(sets::operationsWithEquals, a.operatorText);
    a.additions = runCount(u"+", a.operatorText);
    a.subtractions = runCount(u"-", a.operatorText);
    a.multiplications = runCount(u"·", a.operatorText);
    a.divisions = runCount(u":", a.operatorText);
    a.raisings = runCount(u"/", a.operatorText);
    a.lowerings = runCount(u"\\", a.operatorText);
}

void countTermsGroupsAndSides(Analysis& a, TextView canonicalText) {
    a.terms = runCount(sets::operandCharacters, canonicalText);
    a.plusTerms = toText(countChar(a.termSigns, u'+'));
    a.minusTerms = toText(countChar(a.termSigns, u'-'));
    a.comparisons = runCount(sets::equals, canonicalText);
    a.parentheses = toText(countChar(canonicalText, u'('));
    a.plusParentheses = toText(countOpeningsAfter(canonicalText, u'+'));
    a.minusParentheses = toText(countOpeningsAfter(canonicalText, u'-'));
    a.layers = deepestLayer(sets::parentheses, canonicalText);
    a.sides = gapCount(sets::equals, canonicalText);
    a.plusSides = toText(countChar(a.sideSigns, u'+'));
    a.minusSides = toText(countChar(a.sideSigns, u'-'));
}

void countElementaryTerms(Analysis& a) {
    std::int64_t plus = 0;
    std::int64_t minus = 0;
    bool entryStart = true;
    for (char16_t c : a.elementaryTermList) {
        if (entryStart && c == u'+')
            ++plus;
        if (entryStart && c == u'-')
            ++minus;
        entryStart = c == u'#';
    }
    a.elementaryTerms = toText(countChar(a.elementaryTermList, u'#'));
    a.plusElementaryTerms = toText(plus);
    a.minusElementaryTerms = toText(minus);
}

// The letter tallies and the two sums come last, from the tallies before them.
void countLetters(Analysis& a, TextView canonicalText) {
    const std::int64_t letters = countRuns(sets::letters, canonicalText);
    const std::int64_t unknowns = countRuns(sets::unknownLetters, canonicalText);
    const std::int64_t given = toNumber(a.terms) + toNumber(a.operations) - letters;
    a.letterRuns = toText(letters);
    a.internalVariables = runCount(sets::internalVariableLetters, canonicalText);
    a.unknowns = toText(unknowns);
    a.quantities = toText(given + unknowns);
    a.givenQuantities = toText(given);
    a.soughtQuantities = a.unknowns;
}

} // namespace

Text operatorTextOf(TextView canonicalText) {
    Text text(canonicalText);
    std::int64_t i = 0;
    do {
        ++i;
        dropSignBehindOperation(text, i);
        dropGroupSigns(text, i);
    } while (i < length(text));
    return text;
}

Text signTextOf(TextView canonicalText) {
    Text text(canonicalText);
    const std::int64_t n = length(text);
    // An operation directly followed by a sign goes; the index moves on regardless.
    for (std::int64_t i = 1; i <= n - 1; ++i)
        if (inSet(charAt(text, i), sets::operations) && isSign(charAt(text, i + 1)))
            deleteAt(text, i);
    return text;
}

Text termSignsOf(TextView signText) {
    Text text(signText);
    strikeSideSigns(text);
    strikeNestedGroupSigns(text);
    strikeSignsBetweenGroups(text);
    return signsIn(text);
}

Text sideSignsOf(TextView canonicalText) {
    Text signs;
    if (isSign(charAt(canonicalText, 1)))
        signs.push_back(canonicalText.front());
    const std::int64_t equals = positionOf(u"=", canonicalText);
    if (equals > 0 && isSign(charAt(canonicalText, equals + 1)))
        signs.push_back(charAt(canonicalText, equals + 1));
    return signs;
}

Text elementaryTermListOf(TextView canonicalText) {
    const auto groups = groupsByLayer(canonicalText);
    Text list;
    for (std::size_t layer = groups.size(); layer-- > 1;)
        for (const Span& span : groups[layer])
            list.append(contributionOf(spanOf(canonicalText, span),
                                       charAt(canonicalText, span.from - 1), layer == 1));
    return list;
}

Analysis analyseCanonicalText(TextView canonicalText) {
    Analysis a;
    a.operatorText = operatorTextOf(canonicalText);
    a.signText = signTextOf(canonicalText);
    a.termSigns = termSignsOf(a.signText);
    a.sideSigns = sideSignsOf(canonicalText);
    a.termList = termListOf(canonicalText, a.termSigns);
    a.operationList = runList(sets::operationsWithEquals, a.operatorText);
    a.groupList = groupListOf(canonicalText);
    a.sideList = gapList(sets::equals, canonicalText);
    a.elementaryTermList = elementaryTermListOf(canonicalText);
    countSignsAndOperations(a);
    countTermsGroupsAndSides(a, canonicalText);
    countElementaryTerms(a);
    countLetters(a, canonicalText);
    return a;
}

} // namespace tvime
