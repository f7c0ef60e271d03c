#include "form/pane_selection.h"

#include <algorithm>

namespace tvime::form {

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool isLetterOrDigit(char16_t c) {
    if (isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
        return true;
    // Latin letters with marks, as Nynorsk writes them (æ, ø, å and the others).
    return c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7;
}

bool isWordCharacter(TextView line, std::size_t index) {
    const char16_t c = line[index];
    if (isLetterOrDigit(c))
        return true;
    return c == u'.' && index > 0 && index + 1 < line.size() && isDigit(line[index - 1]) &&
           isDigit(line[index + 1]);
}

// Two characters belong to one word when both are word characters, or when
// they are the same other character: a run of tally marks or of blanks.
bool sameWord(TextView line, std::size_t a, std::size_t b) {
    const bool aInWord = isWordCharacter(line, a);
    const bool bInWord = isWordCharacter(line, b);
    if (aInWord || bInWord)
        return aInWord && bInWord;
    return line[a] == line[b];
}

bool isBlank(TextView line, std::size_t index) {
    return line[index] == u' ' || line[index] == u'\t';
}

} // namespace

WordBounds wordAround(TextView line, std::size_t column) {
    if (line.empty())
        return {};
    const std::size_t at = std::min(column, line.size() - 1);
    WordBounds word{at, at + 1};
    while (word.begin > 0 && sameWord(line, word.begin - 1, at))
        --word.begin;
    while (word.end < line.size() && sameWord(line, word.end, at))
        ++word.end;
    return word;
}

std::pair<PanePlace, PanePlace> PaneSelection::ordered() const {
    return anchor_ < caret_ ? std::pair{anchor_, caret_} : std::pair{caret_, anchor_};
}

PanePlace PaneSelection::clamped(PanePlace place) const {
    if (lines_->empty())
        return {};
    place.line = std::min(place.line, lines_->size() - 1);
    place.column = std::min(place.column, (*lines_)[place.line].size());
    return place;
}

PanePlace PaneSelection::endOfDocument() const {
    if (lines_->empty())
        return {};
    return {lines_->size() - 1, (*lines_)[lines_->size() - 1].size()};
}

void PaneSelection::move(PaneMotion motion, bool extend, std::size_t pageLines,
                         const PaneMeasure& measure) {
    caret_ = moved(motion, extend, pageLines, measure);
    if (!extend)
        anchor_ = caret_;
}

void PaneSelection::press(PanePlace place, bool extend) {
    caret_ = clamped(place);
    if (!extend)
        anchor_ = caret_;
}

void PaneSelection::selectWordAt(PanePlace place) {
    if (lines_->empty())
        return;
    place = clamped(place);
    const WordBounds word = wordAround((*lines_)[place.line], place.column);
    anchor_ = {place.line, word.begin};
    caret_ = {place.line, word.end};
}

void PaneSelection::selectAll() {
    anchor_ = {};
    caret_ = endOfDocument();
}

Text PaneSelection::selectedText() const {
    if (!hasSelection())
        return {};
    const auto [from, to] = ordered();
    Text text;
    for (std::size_t index = from.line; index <= to.line; ++index) {
        const TextView line = (*lines_)[index];
        const std::size_t begin = index == from.line ? from.column : 0;
        const std::size_t end = index == to.line ? to.column : line.size();
        if (index != from.line)
            text.push_back(u'\n');
        text.append(line.substr(begin, end - begin));
    }
    return text;
}

// Where a motion puts the caret. Left and Right without Shift first collapse a
// selection to its nearer end; at a line's edge they step over the line break.
PanePlace PaneSelection::moved(PaneMotion motion, bool extend, std::size_t pageLines,
                               const PaneMeasure& measure) const {
    if (lines_->empty())
        return {};
    const auto [from, to] = ordered();
    const TextView line = (*lines_)[caret_.line];
    switch (motion) {
    case PaneMotion::nextCharacter:
        if (!extend && hasSelection())
            return to;
        if (caret_.column < line.size())
            return {caret_.line, caret_.column + 1};
        return caret_.line + 1 < lines_->size() ? PanePlace{caret_.line + 1, 0} : caret_;
    case PaneMotion::previousCharacter:
        if (!extend && hasSelection())
            return from;
        if (caret_.column > 0)
            return {caret_.line, caret_.column - 1};
        return caret_.line > 0 ? PanePlace{caret_.line - 1, (*lines_)[caret_.line - 1].size()}
                               : caret_;
    case PaneMotion::nextWord:
        return nextWord();
    case PaneMotion::previousWord:
        return previousWord();
    case PaneMotion::nextLine:
        return lineBelow(1, measure);
    case PaneMotion::previousLine:
        return lineAbove(1, measure);
    case PaneMotion::nextPage:
        return lineBelow(std::max<std::size_t>(1, pageLines), measure);
    case PaneMotion::previousPage:
        return lineAbove(std::max<std::size_t>(1, pageLines), measure);
    case PaneMotion::startOfLine:
        return {caret_.line, 0};
    case PaneMotion::endOfLine:
        return {caret_.line, line.size()};
    case PaneMotion::startOfDocument:
        return {};
    case PaneMotion::endOfDocument:
        return endOfDocument();
    }
    return caret_;
}

// Up and down keep the caret at the same distance from the left edge; from the
// first line up goes to its start, from the last line down to its end.
PanePlace PaneSelection::lineAbove(std::size_t lines, const PaneMeasure& measure) const {
    if (caret_.line == 0)
        return {0, 0};
    const std::size_t target = caret_.line > lines ? caret_.line - lines : 0;
    return {target, measure.columnAt(target, measure.xOf(caret_.line, caret_.column))};
}

PanePlace PaneSelection::lineBelow(std::size_t lines, const PaneMeasure& measure) const {
    const std::size_t last = lines_->size() - 1;
    if (caret_.line == last)
        return endOfDocument();
    const std::size_t target = std::min(last, caret_.line + lines);
    return {target, measure.columnAt(target, measure.xOf(caret_.line, caret_.column))};
}

// The start of the next word, or the next line's start from a line's end.
PanePlace PaneSelection::nextWord() const {
    const TextView line = (*lines_)[caret_.line];
    if (caret_.column >= line.size())
        return caret_.line + 1 < lines_->size() ? PanePlace{caret_.line + 1, 0} : caret_;
    std::size_t column = wordAround(line, caret_.column).end;
    while (column < line.size() && isBlank(line, column))
        ++column;
    return {caret_.line, column};
}

// The start of this word or the one before, or the previous line's end from a line's start.
PanePlace PaneSelection::previousWord() const {
    if (caret_.column == 0)
        return caret_.line > 0 ? PanePlace{caret_.line - 1, (*lines_)[caret_.line - 1].size()}
                               : caret_;
    const TextView line = (*lines_)[caret_.line];
    std::size_t column = std::min(caret_.column, line.size()) - 1;
    while (column > 0 && isBlank(line, column))
        --column;
    return {caret_.line, wordAround(line, column).begin};
}

} // namespace tvime::form
