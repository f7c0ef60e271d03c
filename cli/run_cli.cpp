#include "cli/run_cli.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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

// Engine text goes out as UTF-8; an unpaired surrogate (which no solve of UTF-8
// input produces) becomes U+FFFD. Writes at `to`, which has room for three bytes a
// unit, and returns the end. A report is mostly ASCII: four units are taken at once
// while they are.
char* encodeUtf8(char* to, TextView text) {
    // The four units are read and written as one number in memory order.
    static_assert(std::endian::native == std::endian::little);
    const char16_t* at = text.data();
    const char16_t* const end = at + text.size();
    while (at < end) {
        if (end - at >= 4) {
            std::uint64_t block = 0;
            std::memcpy(&block, at, sizeof block);
            if ((block & 0xFF80FF80FF80FF80u) == 0) {
                // The low byte of each unit, packed: 0x00dd00cc00bb00aa -> 0xddccbbaa.
                block = (block | (block >> 8)) & 0x0000FFFF0000FFFFu;
                block = (block | (block >> 16)) & 0x00000000FFFFFFFFu;
                const auto four = static_cast<std::uint32_t>(block);
                std::memcpy(to, &four, sizeof four);
                to += 4;
                at += 4;
                continue;
            }
        }
        char32_t c = *at++;
        if (c < 0x80) {
            *to++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && at < end && *at >= 0xDC00 && *at <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*at - 0xDC00);
            ++at;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // A pair of surrogates (two units) gives four bytes, within the room of two units.
        to = utf8::unchecked::append(c, to);
    }
    return to;
}

void appendUtf8(std::string& out, TextView text) {
    const std::size_t start = out.size();
    out.resize(start + 3 * text.size());
    char* end = encodeUtf8(out.data() + start, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string toUtf8(TextView text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    appendUtf8(out, text);
    return out;
}

// The whole report, one pane line per output line, encoded into one buffer that is
// written out whenever the next line might not fit, so a report of hundreds of
// megabytes needs no second copy of itself and no byte is cleared before use. A batch
// keeps `bytes` from report to report, so it is cleared once, not for every report.
void writeReport(std::ostream& out, const LineList& report, std::string& bytes) {
    constexpr std::size_t piece = std::size_t{1} << 20;
    // A short report needs no piece of a megabyte cleared first.
    const std::size_t wanted = std::min(piece, 3 * report.characterCount() + report.size());
    if (bytes.size() < wanted)
        bytes.resize(wanted);
    std::size_t used = 0;
    for (std::size_t i = 0; i < report.size(); ++i) {
        const TextView line = report[i];
        const std::size_t room = 3 * line.size() + 1;
        if (used + room > bytes.size()) {
            out.write(bytes.data(), static_cast<std::streamsize>(used));
            used = 0;
            if (room > bytes.size())
                bytes.resize(room);
        }
        char* end = encodeUtf8(bytes.data() + used, line);
        *end++ = '\n';
        used = static_cast<std::size_t>(end - bytes.data());
    }
    out.write(bytes.data(), static_cast<std::streamsize>(used));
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
    std::string bytes;
    writeReport(out, outcome.report, bytes);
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
    std::string reportBytes;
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
            writeReport(out, outcome.report, reportBytes);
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
