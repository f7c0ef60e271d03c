#include "solver/report.h"

#include <algorithm>
#include <cstddef>

#include "solver/display_cleanup.h"

namespace tvime {

namespace {

// A line number beyond the last line reads as an empty line.
TextView lineAt(const LineList& lines, std::size_t index) {
    return index < lines.size() ? lines[index] : TextView();
}

std::size_t entryCount(TextView list) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), u'#'));
}

// Appends every entry of a list and tells how many lines that made.
std::size_t appendList(LineList& lines, TextView list) {
    const std::size_t before = lines.size();
    lines.appendEntries(list);
    return lines.size() - before;
}

void appendTally(LineList& lines, Text& scratch, TextView label, TextView value) {
    scratch.assign(label);
    scratch.append(value);
    lines.append(scratch);
}

void appendOverview(LineList& lines, const ReportInputs& in) {
    lines.append(u"Tvime:");
    lines.append(in.canonicalText);
    lines.append(u"Utfall:");
    lines.append(in.resultLine);
    lines.append(u"");
    lines.append(u"Skaping:");
    appendList(lines, in.creationList);
    lines.append(u"");
    lines.append(u"Rekning:");
    appendList(lines, in.calculationList);
    lines.append(u"");
    lines.append(u"Utfall:");
    lines.append(in.resultLine);
}

struct Tally {
    TextView label;
    TextView value;
};

void appendTallies(LineList& lines, Text& scratch, std::initializer_list<Tally> tallies) {
    for (const Tally& t : tallies)
        appendTally(lines, scratch, t.label, t.value);
}

void appendSignTallies(LineList& lines, Text& scratch, const Analysis& a) {
    appendTallies(lines, scratch,
                  {{u"Mengde ejom: ", a.signRuns},
                   {u"Mengde `med`: ", a.plusSignRuns},
                   {u"Mengde `mot`: ", a.minusSignRuns}});
}

void appendStructureTallies(LineList& lines, Text& scratch, const ReportInputs& in) {
    const Analysis& a = in.analysis;
    appendTallies(lines, scratch,
                  {{u"Mengde kest: ", a.terms},
                   {u"Mengde medkest: ", a.plusTerms},
                   {u"Mengde motkest: ", a.minusTerms},
                   {u"Mengde gjerningar: ", a.operations},
                   {u"Mengde tilleggjingar: ", a.additions},
                   {u"Mengde fråtrekkjingar: ", a.subtractions},
                   {u"Mengde gongingar: ", a.multiplications},
                   {u"Mengde delingar: ", a.divisions},
                   {u"Mengde opphøgjingar: ", a.raisings},
                   {u"Mengde nedhøgjingar: ", a.lowerings},
                   {u"Mengde samanlikningar: ", a.comparisons},
                   {u"Mengde parentesar: ", a.parentheses},
                   {u"Mengde medparentesar: ", a.plusParentheses},
                   {u"Mengde motparentesar: ", a.minusParentheses},
                   {u"Mengde lag: ", a.layers},
                   {u"Mengde halvtvime: ", a.sides},
                   {u"Mengde medhalvtvime: ", a.plusSides},
                   {u"Mengde mothalvtvime: ", a.minusSides},
                   {u"Mengde ekest: ", a.elementaryTerms},
                   {u"Mengde medekest: ", a.plusElementaryTerms},
                   {u"Mengde motekest: ", a.minusElementaryTerms},
                   {u"Mengde skapingar: ", in.creationCount},
                   {u"Mengde rekningar: ", in.calculationCount}});
}

void appendLetterTallies(LineList& lines, Text& scratch, const Analysis& a) {
    appendTallies(lines, scratch,
                  {{u"Mengde virkarar: ", a.letterRuns},
                   {u"Mengde lufer: ", a.internalVariables},
                   {u"Mengde nufer: ", a.unknowns},
                   {u"Mengde vararar: ", a.quantities},
                   {u"Mengde sufer: ", a.givenQuantities},
                   {u"Mengde kufer: ", a.soughtQuantities}});
}

// The counts and lists of the analysis. Returns how many lines the operation
// and side lists made: those join the lines the tidying passes look at.
std::size_t appendResolutionSection(LineList& lines, const ReportInputs& in) {
    const Analysis& a = in.analysis;
    Text scratch;
    lines.append(u"");
    lines.append(u"Oppløysing:");
    appendSignTallies(lines, scratch, a);
    lines.append(u"");
    appendStructureTallies(lines, scratch, in);
    lines.append(u"");
    appendLetterTallies(lines, scratch, a);
    lines.append(u"");
    lines.append(u"Kest:");
    appendList(lines, a.termList);
    lines.append(u"");
    lines.append(u"Gjerningar:");
    std::size_t counted = appendList(lines, a.operationList);
    lines.append(u"");
    lines.append(u"Parentesar:");
    appendList(lines, a.groupList);
    lines.append(u"");
    lines.append(u"Lag:");
    lines.append(u"Halvtvime:");
    counted += appendList(lines, a.sideList);
    lines.append(u"Ekest:");
    appendList(lines, a.elementaryTermList);
    return counted;
}

std::size_t reportCharacters(const ReportInputs& in) {
    return in.canonicalText.size() + 2 * in.resultLine.size() + in.creationList.size() +
           in.calculationList.size() + 64;
}

std::size_t reportLineCount(const ReportInputs& in) {
    return entryCount(in.creationList) + entryCount(in.calculationList) + 16;
}

// Lines 0 to the counter, clipped to the lines there are.
std::size_t countedLineEnd(const CountedLines& report) {
    if (report.counter < 0)
        return 0;
    return std::min(report.lines.size(), static_cast<std::size_t>(report.counter) + 1);
}

bool startsCanonical(TextView line) {
    return line.size() > 1 && (line[0] == u'+' || line[0] == u'-' || line[0] == u'(');
}

} // namespace

CountedLines writeReportLines(const ReportInputs& inputs, bool showResolution) {
    CountedLines report;
    report.lines.reserve(reportCharacters(inputs) + (showResolution ? 4096 : 0),
                         reportLineCount(inputs) + (showResolution ? 256 : 0));
    appendOverview(report.lines, inputs);
    report.counter = static_cast<std::int64_t>(report.lines.size());
    if (showResolution)
        report.counter += static_cast<std::int64_t>(appendResolutionSection(report.lines, inputs));
    return report;
}

Text tidyReportLine(TextView line) {
    if (!startsCanonical(line))
        return Text(line);
    // A line ending in "=" is given a right side to tidy; its "0" is cut off again.
    if (line.back() == u'=') {
        Text withRightSide(line);
        withRightSide.append(u"+(0)");
        Text tidied = cleanUpForDisplay(withRightSide);
        if (!tidied.empty())
            tidied.pop_back();
        return tidied;
    }
    return cleanUpForDisplay(line);
}

LineList cleanUpPass(const CountedLines& report) {
    const LineList& lines = report.lines;
    LineList out;
    out.reserve(lines.characterCount(), lines.size());
    const std::size_t end = countedLineEnd(report);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n < end && startsCanonical(lines[n]))
            out.append(tidyReportLine(lines[n]));
        else
            out.append(lines[n]);
    }
    return out;
}

CountedLines repeatPass(const CountedLines& report) {
    const LineList& lines = report.lines;
    CountedLines out;
    out.lines.reserve(lines.characterCount(), lines.size());
    out.counter = report.counter;
    std::size_t next = 0;
    // Line n of the shortened list is the next line not yet placed; deleting
    // its successor skips that line, and a line beyond the last deletes nothing.
    for (std::int64_t n = 0; n <= out.counter; ++n) {
        const TextView current = lineAt(lines, next);
        if (next < lines.size())
            out.lines.append(lines[next++]);
        bool passOver = false;
        while (current == lineAt(lines, next)) {
            if (next < lines.size())
                ++next;
            --out.counter;
            if (n > out.counter) {
                passOver = true;
                break;
            }
        }
        if (passOver)
            break;
    }
    for (; next < lines.size(); ++next)
        out.lines.append(lines[next]);
    return out;
}

LineList tailPass(const CountedLines& report) {
    const LineList& lines = report.lines;
    LineList out;
    out.reserve(lines.characterCount(), lines.size());
    // The range is fixed when the pass starts; the line that moves up into the
    // place of a deleted one is kept without being compared.
    std::int64_t n = 0;
    std::size_t r = 0;
    while (r < lines.size()) {
        const TextView line = lines[r];
        const bool inRange = n <= report.counter;
        if (inRange && line.size() > 1 && lineAt(lines, r + 1) == line.substr(0, line.size() - 1)) {
            ++r;
            if (r < lines.size())
                out.append(lines[r++]);
        } else {
            out.append(line);
            ++r;
        }
        ++n;
    }
    return out;
}

LineList tidyReport(CountedLines report) {
    const std::int64_t counter = report.counter;
    CountedLines cleaned{cleanUpPass(report), counter};
    report = CountedLines();
    const CountedLines unrepeated = repeatPass(cleaned);
    cleaned = CountedLines();
    return tailPass(unrepeated);
}

LineList writeReport(const ReportInputs& inputs, ReportSwitches switches) {
    CountedLines report = writeReportLines(inputs, switches.showResolution);
    if (switches.keepCanonical)
        return std::move(report.lines);
    return tidyReport(std::move(report));
}

} // namespace tvime
