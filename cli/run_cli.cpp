#include "cli/run_cli.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <string_view>

#include <utf8.h>

#include "cli/arguments.h"
#include "solver/solve.h"

namespace tvime::cli {

namespace {

constexpr std::string_view refusalPrefix = "Feilmelding: ";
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
// UTF-8 input produces) becomes U+FFFD.
void appendUtf8(std::string& out, TextView text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        utf8::unchecked::append(c, std::back_inserter(out));
    }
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
    out << refusalPrefix << toUtf8(refusal.message) << '\n';
}

int solveOne(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const SolveOutcome outcome = solve(fromUtf8(arguments.equation), arguments.options);
    if (outcome.refused()) {
        err << toUtf8(outcome.refusal->message) << '\n';
        return exitRefused;
    }
    writeReport(out, outcome.report);
    return exitSolved;
}

// One line of standard input, without the line end (LF or CR LF).
bool readLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

int solveBatch(const Arguments& arguments, std::istream& in, std::ostream& out) {
    const bool wholeReports = arguments.mode == Mode::batchReports;
    std::string line;
    while (readLine(in, line)) {
        if (!wholeReports) {
            // Only the result line is printed, so no report is built.
            const ResultOutcome outcome = solveResult(fromUtf8(line), arguments.options);
            if (outcome.refused())
                writeRefusalLine(out, *outcome.refusal);
            else
                out << toUtf8(outcome.resultLine) << '\n';
        } else {
            const SolveOutcome outcome = solve(fromUtf8(line), arguments.options);
            if (outcome.refused())
                writeRefusalLine(out, *outcome.refusal);
            else
                writeReport(out, outcome.report);
            out << formFeed << '\n';
        }
        // Each answer goes out at once, so a script can feed and read line by line.
        out.flush();
    }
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
