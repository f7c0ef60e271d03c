#include "cli/run_cli.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include <utf8.h>

#include "cli/arguments.h"
#include "notation/messages.h"
#include "solver/solve.h"

namespace tvime::cli {

namespace {

constexpr char formFeed = '\f';

// UTF-8 from outside becomes engine text; a byte sequence that is no UTF-8
// becomes U+FFFD, which the equation check refuses like any foreign character.
Text fromUtf8(std::string_view bytes) {
    if (utf8::is_valid(bytes.begin(), bytes.end()))
        return utf8::utf8to16(bytes);
    std::string repaired;
    repaired.reserve(bytes.size() + 8);
    utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(repaired));
    return utf8::utf8to16(repaired);
}

// Engine text goes out as UTF-8; an unpaired surrogate (which no solve of
// UTF-8 input produces) becomes U+FFFD. Room for the longest form is made at
// once and the bytes written straight into it: a report is mostly ASCII.
void appendUtf8(std::string& out, TextView text) {
    const std::size_t start = out.size();
    out.resize(start + 3 * text.size());
    char* to = out.data() + start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            *to++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // A pair of surrogates (two units) gives four bytes, within the room of two units.
        to = utf8::unchecked::append(c, to);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

std::string toUtf8(TextView text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    appendUtf8(out, text);
    return out;
}

// The whole report, one pane line per output line, written in large pieces so
// a report of hundreds of megabytes needs no second copy of itself.
void writeReport(std::ostream& out, const LineList& report) {
    constexpr std::size_t piece = std::size_t{1} << 20;
    std::string bytes;
    bytes.reserve(piece + piece / 2);
    for (std::size_t i = 0; i < report.size(); ++i) {
        appendUtf8(bytes, report[i]);
        bytes.push_back('\n');
        if (bytes.size() >= piece) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.clear();
        }
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeRefusalLine(std::ostream& out, const Refusal& refusal) {
    // A batch line of a refusal starts with the title the window gives its refusal box.
    out << toUtf8(messages::refusalTitle) << ": " << toUtf8(refusal.message()) << '\n';
}

int solveOne(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const SolveOutcome outcome = solve(fromUtf8(arguments.equation), arguments.options);
    if (outcome.refused()) {
        err << toUtf8(outcome.refusal.message()) << '\n';
        return exitRefused;
    }
    writeReport(out, outcome.report);
    return exitSolved;
}

// Standard input, read line by line. Whatever has been written goes out before a read
// that may have to wait for more input, so a script that feeds one line and waits for its
// answer gets it at once (also when its line arrives in pieces), while input that is
// already there is answered without a flush per line.
class LineReader {
  public:
    LineReader(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    /// The next line without its line end (LF or CR LF); false at the end of the input.
    bool next(std::string& line) {
        for (;;) {
            const std::size_t end = pending_.find('\n', scanned_);
            scanned_ = pending_.size();
            if (end != std::string::npos) {
                take(line, end, end + 1);
                return true;
            }
            if (!fill()) {
                if (start_ == pending_.size())
                    return false;
                take(line, pending_.size(), pending_.size());
                return true;
            }
        }
    }

  private:
    void take(std::string& line, std::size_t end, std::size_t next) {
        line.assign(pending_, start_, end - start_);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start_ = next;
        scanned_ = next;
    }

    // Appends what is there without waiting; when nothing is, flushes the answers and
    // waits for one character. False at the end of the input. A stream that cannot tell
    // what is there answers nothing to `readsome` and is read one character at a time.
    bool fill() {
        if (start_ != 0) {
            pending_.erase(0, start_);
            scanned_ -= start_;
            start_ = 0;
        }
        if (!in_.good())
            return false;
        char buffer[1 << 16];
        const std::streamsize got = in_.readsome(buffer, sizeof buffer);
        if (got > 0) {
            pending_.append(buffer, static_cast<std::size_t>(got));
            return true;
        }
        out_.flush();
        const std::istream::int_type c = in_.get();
        if (c == std::istream::traits_type::eof())
            return false;
        pending_.push_back(std::istream::traits_type::to_char_type(c));
        return true;
    }

    std::istream& in_;
    std::ostream& out_;
    std::string pending_;
    std::size_t start_ = 0;   // where the next line begins
    std::size_t scanned_ = 0; // no line end before this
};

int solveBatch(const Arguments& arguments, std::istream& in, std::ostream& out) {
    const bool wholeReports = arguments.mode == Mode::batchReports;
    LineReader reader(in, out);
    std::string line;
    while (reader.next(line)) {
        if (!wholeReports) {
            // Only the result line is printed, so no report is built.
            const ResultOutcome outcome = solveResult(fromUtf8(line), arguments.options);
            if (outcome.refused())
                writeRefusalLine(out, outcome.refusal);
            else
                out << toUtf8(outcome.resultLine) << '\n';
            continue;
        }
        const SolveOutcome outcome = solve(fromUtf8(line), arguments.options);
        if (outcome.refused())
            writeRefusalLine(out, outcome.refusal);
        else
            writeReport(out, outcome.report);
        out << formFeed << '\n';
    }
    out.flush();
    return exitSolved;
}

} // namespace

int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    const ParsedArguments parsed = parseArguments(args);
    if (!parsed.ok()) {
        err << "tvime-cli: " << parsed.usageError << '\n' << usageText();
        return exitUsage;
    }
    const Arguments& arguments = parsed.arguments;
    switch (arguments.mode) {
    case Mode::help:
        out << helpText();
        return exitSolved;
    case Mode::batch:
    case Mode::batchReports:
        return solveBatch(arguments, in, out);
    case Mode::solveOne:
        break;
    }
    return solveOne(arguments, out, err);
}

} // namespace tvime::cli
