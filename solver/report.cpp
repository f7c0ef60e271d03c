#include "solver/report.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "notation/display_cleanup.h"

namespace tvime {

namespace {

// The lines of the report's overview that stand more than once: the equation (in the
// overview and as the first form of the isolation) and the result line (under both
// "Utfall:").
enum class FixedLine { equation, result };

// Where report lines go, one at a time: the pane's list, or the next tidying
// pass. The passes are stages of one stream, so a report of many megabytes is
// built once instead of once per pass.
class LineSink {
  public:
    virtual ~LineSink() = default;
    /// A line whose text may change once the call returns.
    virtual void push(TextView line) = 0;
    /// A line already in ordinary notation whose text stays where it is: no stage tidies
    /// it again.
    virtual void pushTidied(TextView line) { pushKept(line); }
    /// A line whose text stays where it is until the line after it has been handed on.
    virtual void pushKept(TextView line) { push(line); }
    /// A line whose text stays where it is for the whole report; one equal to the line
    /// of the same kind before is tidied as that one was.
    virtual void pushFixed(TextView line, FixedLine kind) {
        (void)kind;
        pushKept(line);
    }
    /// The calculation list has been read, `lines` lines: the stages that count lines
    /// learn its share of the counter.
    virtual void calculationRead(std::int64_t lines) { (void)lines; }
    virtual void finish() {}
};

class Collector final : public LineSink {
  public:
    explicit Collector(LineList& lines) : lines_(lines) {}
    void push(TextView line) override { lines_.append(line); }

  private:
    LineList& lines_;
};

// Builds the report in the buffer of the calculation list it reads, so the report of
// a long calculation needs no second buffer of its size. Tidying only deletes, so a
// line's output is never longer than what has been read up to it, and it is written
// over what has been read. The lines before the first one that fits (the head of the
// report) are kept aside and put in front at the end; lines that no longer fit behind
// what is written (the end of the report) are kept aside and put after it. A calculation
// line that a stage keeps to compare (pending in the tail stage, compared in the repeat
// stage) is read where it lies: nothing is written over it before the line after it has
// come, since what is written stays behind the line being read.
class InPlaceCollector final : public LineSink {
  public:
    InPlaceCollector(Text& storage, std::size_t lines) : storage_(storage) { ends_.reserve(lines); }

    /// The calculation list is read from here on: nothing before it is needed any more.
    void readingFrom(TextView entry) {
        unreadFrom_ = static_cast<std::size_t>(entry.data() - storage_.data());
        reading_ = true;
    }
    /// The calculation list has been read.
    void readAll() {
        unreadFrom_ = storage_.size();
        reading_ = true;
    }

    void push(TextView line) override {
        if (state_ != State::Aside && reading_ && fitsInPlace(line)) {
            Text::traits_type::move(storage_.data() + written_, line.data(), line.size());
            written_ += line.size();
            state_ = State::InPlace;
            ends_.push_back(written_);
            return;
        }
        if (state_ == State::Head) {
            head_.append(line);
            ends_.push_back(head_.size());
            ++headLines_;
            return;
        }
        state_ = State::Aside;
        tail_.append(line);
        ends_.push_back(written_ + tail_.size());
    }

    /// The head, the lines written in place and the end, one after the other.
    LineList take() {
        const std::size_t size = head_.size() + written_ + tail_.size();
        for (std::size_t i = headLines_; i < ends_.size(); ++i)
            ends_[i] += head_.size();
        if (size > storage_.capacity()) {
            Text joined;
            joined.reserve(size);
            joined.append(head_);
            joined.append(TextView(storage_).substr(0, written_));
            joined.append(tail_);
            return LineList(std::move(joined), std::move(ends_));
        }
        storage_.resize(std::max(storage_.size(), size));
        Text::traits_type::move(storage_.data() + head_.size(), storage_.data(), written_);
        Text::traits_type::copy(storage_.data(), head_.data(), head_.size());
        Text::traits_type::copy(storage_.data() + head_.size() + written_, tail_.data(),
                                tail_.size());
        storage_.resize(size);
        return LineList(std::move(storage_), std::move(ends_));
    }

  private:
    enum class State { Head, InPlace, Aside };

    // Behind what is written and before what is still to be read; the line being read
    // may be moved onto its own place or in front of it.
    bool fitsInPlace(TextView line) const {
        if (written_ + line.size() <= unreadFrom_)
            return true;
        return line.data() == storage_.data() + unreadFrom_ && written_ <= unreadFrom_;
    }

    Text& storage_;
    std::vector<std::size_t> ends_;
    Text head_;
    Text tail_;
    std::size_t written_ = 0;
    std::size_t unreadFrom_ = 0;
    std::size_t headLines_ = 0;
    bool reading_ = false;
    State state_ = State::Head;
};

// One line per entry of a "#"-ended list, the way the pane shows them.
std::int64_t entryLines(TextView list) {
    return static_cast<std::int64_t>(entryCount(list));
}

void pushList(LineSink& sink, TextView list) {
    forEachEntry(list, [&](TextView entry) { sink.pushKept(entry); });
}

// An empty line, a heading and the lines of a list under it.
void pushSection(LineSink& sink, TextView heading, TextView list) {
    sink.pushTidied(u"");
    sink.pushTidied(heading);
    pushList(sink, list);
}

// `reading`, when given, builds the report in the calculation list's own buffer and
// learns which of its lines is being read. The headings are written in ordinary notation.
void pushOverview(LineSink& sink, const ReportInputs& in, InPlaceCollector* reading) {
    sink.pushTidied(u"Tvime:");
    sink.pushFixed(in.canonicalText, FixedLine::equation);
    sink.pushTidied(u"Utfall:");
    sink.pushFixed(in.resultLine, FixedLine::result);
    sink.pushTidied(u"");
    sink.pushTidied(u"Skaping:");
    forEachEntry(in.creationList,
                 [&](TextView entry) { sink.pushFixed(entry, FixedLine::equation); });
    sink.pushTidied(u"");
    sink.pushTidied(u"Rekning:");
    auto tidied = in.tidiedCalculation.begin();
    std::int64_t calculationLines = 0;
    forEachEntry(in.calculationList, [&](TextView entry) {
        ++calculationLines;
        if (reading != nullptr)
            reading->readingFrom(entry);
        const auto at = static_cast<std::size_t>(entry.data() - in.calculationList.data());
        while (tidied != in.tidiedCalculation.end() && tidied->end <= at)
            ++tidied;
        if (tidied != in.tidiedCalculation.end() && tidied->begin <= at)
            sink.pushTidied(entry);
        else
            sink.pushKept(entry);
    });
    if (reading != nullptr)
        reading->readAll();
    sink.calculationRead(calculationLines);
    sink.pushTidied(u"");
    sink.pushTidied(u"Utfall:");
    sink.pushFixed(in.resultLine, FixedLine::result);
}

// The lines of the overview besides those of the calculation list.
std::int64_t overviewLinesBesideCalculation(const ReportInputs& in) {
    return 11 + entryLines(in.creationList);
}

struct Tally {
    TextView label;
    TextView value;
};

void pushTallies(LineSink& sink, std::initializer_list<Tally> tallies) {
    Text line;
    for (const Tally& t : tallies) {
        line.assign(t.label);
        line.append(t.value);
        sink.push(line);
    }
}

void pushSignTallies(LineSink& sink, const Analysis& a) {
    pushTallies(sink, {{u"Mengde ejom: ", a.signRuns},
                       {u"Mengde `med`: ", a.plusSignRuns},
                       {u"Mengde `mot`: ", a.minusSignRuns}});
}

void pushStructureTallies(LineSink& sink, const ReportInputs& in) {
    const Analysis& a = in.analysis;
    pushTallies(sink, {{u"Mengde kest: ", a.terms},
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

void pushLetterTallies(LineSink& sink, const Analysis& a) {
    pushTallies(sink, {{u"Mengde virkarar: ", a.letterRuns},
                       {u"Mengde lufer: ", a.internalVariables},
                       {u"Mengde nufer: ", a.unknowns},
                       {u"Mengde vararar: ", a.quantities},
                       {u"Mengde sufer: ", a.givenQuantities},
                       {u"Mengde kufer: ", a.soughtQuantities}});
}

// The counts and lists of the analysis.
void pushResolutionSection(LineSink& sink, const ReportInputs& in) {
    const Analysis& a = in.analysis;
    sink.pushTidied(u"");
    sink.pushTidied(u"Oppløysing:");
    pushSignTallies(sink, a);
    sink.pushTidied(u"");
    pushStructureTallies(sink, in);
    sink.pushTidied(u"");
    pushLetterTallies(sink, a);
    pushSection(sink, u"Kest:", a.termList);
    pushSection(sink, u"Gjerningar:", a.operationList);
    pushSection(sink, u"Parentesar:", a.groupList);
    sink.pushTidied(u"");
    sink.pushTidied(u"Lag:");
    sink.pushTidied(u"Halvtvime:");
    pushList(sink, a.sideList);
    sink.pushTidied(u"Ekest:");
    pushList(sink, a.elementaryTermList);
}

// The entries of the operation and side lists join the lines the tidying passes look at.
std::int64_t countedResolutionLines(const Analysis& a) {
    return entryLines(a.operationList) + entryLines(a.sideList);
}

void pushReport(LineSink& sink, const ReportInputs& in, bool showResolution,
                InPlaceCollector* reading = nullptr) {
    pushOverview(sink, in, reading);
    if (showResolution)
        pushResolutionSection(sink, in);
    sink.finish();
}

// The line counter without the calculation list's lines, which the stages learn once
// that list has been read (it can hold millions of lines, and is read once), and the
// room the report takes: its characters, and its lines as far as they are known
// without counting, with a guess of one line per 24 characters of the calculation.
struct ReportSize {
    std::int64_t counterBesideCalculation = 0;
    std::size_t lines = 0;
    std::size_t characters = 0;
};

ReportSize measureReport(const ReportInputs& in, bool showResolution) {
    const std::int64_t overview = overviewLinesBesideCalculation(in);
    ReportSize size;
    size.counterBesideCalculation =
        overview + (showResolution ? countedResolutionLines(in.analysis) : 0);
    size.lines = static_cast<std::size_t>(overview) + in.calculationList.size() / 24 +
                 (showResolution ? 256 : 0);
    size.characters = in.canonicalText.size() + 2 * in.resultLine.size() + in.creationList.size() +
                      in.calculationList.size() + 64 + (showResolution ? 4096 : 0);
    return size;
}

// Stands in the counters for the calculation list's lines until they are known: far
// beyond any line number, so no stage stops counting before then.
constexpr std::int64_t calculationNotYetCounted = std::int64_t{1} << 60;

// One cleaner a thread for the reports' clean-up, kept from report to report so that its
// buffers need not grow again for each; after a report of long lines it gives their
// room back.
DisplayCleaner& reportCleaner() {
    thread_local DisplayCleaner cleaner;
    return cleaner;
}

constexpr std::size_t cleanerRoomKept = std::size_t{1} << 16;

// Tidies the lines numbered 0 to the counter that are written canonically. Each stage
// knows the type of the next one, so its calls to that one are direct.
template <class Next> class CleanUpStage final : public LineSink {
  public:
    CleanUpStage(Next& next, std::int64_t counter) : next_(next), counter_(counter) {}
    ~CleanUpStage() override { cleaner_.keepAtMost(cleanerRoomKept); }
    CleanUpStage(const CleanUpStage&) = delete;
    CleanUpStage& operator=(const CleanUpStage&) = delete;

    void push(TextView line) override {
        if (number_++ <= counter_)
            next_.push(cleaner_.tidyLine(line));
        else
            next_.push(line);
    }
    void pushKept(TextView line) override {
        if (number_++ <= counter_) {
            const TextView tidied = cleaner_.tidyLine(line);
            // A tidied line lies in the cleaner's buffer until the next line is tidied.
            if (tidied.data() != line.data() || tidied.size() != line.size()) {
                next_.push(tidied);
                return;
            }
        }
        next_.pushKept(line);
    }
    void pushTidied(TextView line) override {
        ++number_;
        next_.pushKept(line);
    }
    void pushFixed(TextView line, FixedLine kind) override {
        Remembered& remembered = remembered_[static_cast<int>(kind)];
        if (number_ > counter_ || (remembered.known && remembered.line != line)) {
            pushKept(line);
            return;
        }
        if (!remembered.known) {
            remembered.line = line;
            remembered.tidied.assign(cleaner_.tidyLine(line));
            remembered.known = true;
        }
        ++number_;
        next_.pushKept(remembered.tidied);
    }
    void calculationRead(std::int64_t lines) override {
        counter_ += lines - calculationNotYetCounted;
        next_.calculationRead(lines);
    }
    void finish() override { next_.finish(); }

  private:
    // The first line of a kind and its tidied form, which stays for the whole report.
    struct Remembered {
        TextView line;
        Text tidied;
        bool known = false;
    };

    Next& next_;
    std::int64_t counter_;
    std::int64_t number_ = 0;
    DisplayCleaner& cleaner_ = reportCleaner();
    Remembered remembered_[2];
};

// Drops a line equal to the one before it; the line at the counter is the last
// one compared, and every deletion lowers the counter. The pass ends with
// the line that lies beyond the counter; that end is handed on to the tail stage.
// Where the tail stage's range ends, told by the repeat stage when its pass ends.
class RangeEnd {
  public:
    /// The last line number the pass compares; until it is known, every line is in range.
    virtual void setRangeEnd(std::int64_t last) = 0;

  protected:
    ~RangeEnd() = default;
};

template <class Next> class RepeatStage final : public LineSink {
  public:
    /// `tail`, when given, learns where the pass ended: its range ends there.
    RepeatStage(Next& next, RangeEnd* tail, std::int64_t counter)
        : next_(next), tail_(tail), counter_(counter) {}

    void push(TextView line) override {
        switch (step(line)) {
        case Step::drop:
            return;
        case Step::pass:
            next_.push(line);
            return;
        case Step::keep:
            current_ ^= 1;
            kept_[current_].assign(line);
            previous_ = kept_[current_];
            next_.pushKept(previous_);
            return;
        }
    }
    void pushKept(TextView line) override {
        switch (step(line)) {
        case Step::drop:
            return;
        case Step::keep:
            previous_ = line;
            [[fallthrough]];
        case Step::pass:
            next_.pushKept(line);
            return;
        }
    }
    void calculationRead(std::int64_t lines) override {
        counter_ += lines - calculationNotYetCounted;
    }
    // Past the last line every line reads as empty: the comparisons go on there
    // and lower the counter until the pass ends, deleting nothing.
    void finish() override {
        while (comparing_) {
            if (number_ >= 0 && previous_.empty()) {
                --counter_;
                if (number_ > counter_)
                    end();
            } else {
                ++number_;
                previous_ = TextView();
                if (number_ > counter_)
                    end();
            }
        }
        next_.finish();
    }
    std::int64_t counter() const { return counter_; }

  private:
    enum class Step { drop, keep, pass };

    Step step(TextView line) {
        if (!comparing_)
            return Step::pass;
        if (number_ >= 0 && line == previous_) {
            --counter_;
            if (number_ > counter_)
                end();
            return Step::drop;
        }
        ++number_;
        if (number_ > counter_) {
            end();
            return Step::pass;
        }
        return Step::keep;
    }

    void end() {
        comparing_ = false;
        if (tail_ != nullptr)
            tail_->setRangeEnd(counter_);
    }

    Next& next_;
    RangeEnd* tail_;
    std::int64_t counter_;
    std::int64_t number_ = -1;
    bool comparing_ = true;
    // The line compared with.
    TextView previous_;
    // A line that would not stay where it is is copied: the new one into one buffer
    // while the one before, which the next stage may still hold, is in the other.
    Text kept_[2];
    int current_ = 0;
};

// Drops a line when the next one is the same without its last character. The
// range is fixed when the pass starts (the counter the repeat pass ends with);
// the line that moves up into the place of a deleted one is not compared.
template <class Next> class TailStage final : public LineSink, public RangeEnd {
  public:
    explicit TailStage(Next& next) : next_(next) {}

    void setRangeEnd(std::int64_t last) override { rangeEnd_ = last; }

    void push(TextView line) override {
        copy_ ^= 1;
        copies_[copy_].assign(line);
        take(copies_[copy_]);
    }
    void pushKept(TextView line) override { take(line); }

    // The last line is followed by no line, which cannot equal it shortened.
    void finish() override {
        if (hasPending_)
            next_.push(pending_);
        hasPending_ = false;
        next_.finish();
    }

  private:
    bool pendingInRange() const { return !rangeEnd_ || number_ <= *rangeEnd_; }

    // `line` stays where it is until the next line comes. A line that goes on at once,
    // in place of the pending one, stays readable where it is for the repeat stage: the
    // pending line lies between it and what is written, and is longer than it.
    void take(TextView line) {
        if (!hasPending_) {
            pending_ = line;
            hasPending_ = true;
            return;
        }
        if (pendingInRange() && pending_.size() > 1 &&
            line == pending_.substr(0, pending_.size() - 1)) {
            next_.push(line);
            hasPending_ = false;
        } else {
            next_.push(pending_);
            pending_ = line;
        }
        ++number_;
    }

    Next& next_;
    std::optional<std::int64_t> rangeEnd_;
    std::int64_t number_ = 0;
    bool hasPending_ = false;
    TextView pending_;
    // A line given without that promise is kept here; the other buffer holds the line
    // before, which may still be pending.
    Text copies_[2];
    int copy_ = 0;
};

void pushLines(LineSink& sink, const LineList& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        sink.pushKept(lines[i]);
    sink.finish();
}

} // namespace

CountedLines writeReportLines(const ReportInputs& inputs, bool showResolution) {
    const ReportSize size = measureReport(inputs, showResolution);
    CountedLines report;
    report.lines.reserve(size.characters, size.lines);
    Collector collector(report.lines);
    pushReport(collector, inputs, showResolution);
    report.counter = size.counterBesideCalculation + entryLines(inputs.calculationList);
    return report;
}

Text tidyReportLine(TextView line) {
    DisplayCleaner cleaner;
    return Text(cleaner.tidyLine(line));
}

LineList cleanUpPass(const CountedLines& report) {
    LineList out;
    out.reserve(report.lines.characterCount(), report.lines.size());
    Collector collector(out);
    CleanUpStage cleanUp(collector, report.counter);
    pushLines(cleanUp, report.lines);
    return out;
}

CountedLines repeatPass(const CountedLines& report) {
    CountedLines out;
    out.lines.reserve(report.lines.characterCount(), report.lines.size());
    Collector collector(out.lines);
    RepeatStage repeat(collector, nullptr, report.counter);
    pushLines(repeat, report.lines);
    out.counter = repeat.counter();
    return out;
}

LineList tailPass(const CountedLines& report) {
    LineList out;
    out.reserve(report.lines.characterCount(), report.lines.size());
    Collector collector(out);
    TailStage tail(collector);
    tail.setRangeEnd(report.counter);
    pushLines(tail, report.lines);
    return out;
}

LineList tidyReport(const CountedLines& report) {
    LineList out;
    out.reserve(report.lines.characterCount(), report.lines.size());
    Collector collector(out);
    TailStage tail(collector);
    RepeatStage repeat(tail, &tail, report.counter);
    CleanUpStage cleanUp(repeat, report.counter);
    pushLines(cleanUp, report.lines);
    return out;
}

namespace {

// The stages the switches ask for, from the first to `collector`; the counter is the
// one without the calculation list's lines.
template <class Collected>
void pushThroughStages(Collected& collector, const ReportInputs& inputs, ReportSwitches switches,
                       std::int64_t counterBesideCalculation, InPlaceCollector* reading) {
    if (switches.keepCanonical) {
        pushReport(collector, inputs, switches.showResolution, reading);
        return;
    }
    const std::int64_t counter = counterBesideCalculation + calculationNotYetCounted;
    TailStage tail(collector);
    RepeatStage repeat(tail, &tail, counter);
    CleanUpStage cleanUp(repeat, counter);
    pushReport(cleanUp, inputs, switches.showResolution, reading);
}

} // namespace

LineList writeReport(const ReportInputs& inputs, ReportSwitches switches) {
    const ReportSize size = measureReport(inputs, switches.showResolution);
    LineList out;
    out.reserve(size.characters, size.lines);
    Collector collector(out);
    pushThroughStages(collector, inputs, switches, size.counterBesideCalculation, nullptr);
    return out;
}

LineList writeReport(const ReportInputs& inputs, ReportSwitches switches, Text&& calculationList) {
    Text storage = std::move(calculationList);
    ReportInputs reading = inputs;
    reading.calculationList = storage;
    const ReportSize size = measureReport(reading, switches.showResolution);
    InPlaceCollector collector(storage, size.lines);
    pushThroughStages(collector, reading, switches, size.counterBesideCalculation, &collector);
    return collector.take();
}

} // namespace tvime
