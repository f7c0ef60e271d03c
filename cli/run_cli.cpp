#include "cli/run_cli.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <utf8.h>

#include "cli/arguments.h"
#include "cli/file_streams.h"
#include "cli/utf8_output.h"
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

// The whole report, one pane line per output line, straight into the output's own
// buffer: the lines that surely fit what is left of it are encoded there at once, then
// it is written out and filled again. A line longer than the whole buffer is encoded
// into `bytes` and written through; the room for it is made before the first byte goes
// out, so running out of memory never leaves half a report written. False when writing
// out failed.
bool writeReportInPlace(std::ostream& out, FileOutputBuffer& file, const LineList& report,
                        std::string& bytes) {
    const std::vector<std::size_t>& ends = report.lineEnds();
    // The room for a line longer than the buffer is made before the first byte goes out.
    if (3 * report.characterCount() + report.size() + utf8LinesSlack > FileOutputBuffer::size) {
        std::size_t longest = 0;
        for (std::size_t i = 0, begin = 0; i < ends.size(); begin = ends[i++])
            longest = std::max(longest, ends[i] - begin);
        const std::size_t room = 3 * longest + 1 + utf8LinesSlack;
        if (room > FileOutputBuffer::size && bytes.size() < room)
            bytes.resize(room);
    }
    std::size_t line = 0;
    while (line < ends.size()) {
        std::size_t spare = 0;
        char* const at = file.spareRoom(spare);
        std::size_t need = utf8LinesSlack;
        std::size_t last = line;
        for (std::size_t begin = line == 0 ? 0 : ends[line - 1]; last < ends.size();
             begin = ends[last++]) {
            const std::size_t lineRoom = 3 * (ends[last] - begin) + 1;
            if (need + lineRoom > spare)
                break;
            need += lineRoom;
        }
        if (last > line) {
            file.commit(static_cast<std::size_t>(encodeUtf8Lines(at, report, line, last) - at));
            line = last;
        } else if (!file.emptied()) {
            if (file.pubsync() != 0)
                return false;
        } else {
            const char* end = encodeUtf8Lines(bytes.data(), report, line, line + 1);
            if (!out.write(bytes.data(), end - bytes.data()))
                return false;
            ++line;
        }
    }
    return true;
}

// The whole report, one pane line per output line, into an output of any kind: encoded
// into one buffer that is written out whenever the next lines might not fit, so a report
// of hundreds of megabytes needs no second copy of itself and no byte is cleared before
// use. A report that fits is encoded in one go; a longer one in runs of lines that fit.
// A batch keeps `bytes` from report to report, so it is cleared once, not for every
// report. The room is made before the first byte goes out, so running out of memory
// never leaves half a report written.
void writeReport(std::ostream& out, const LineList& report, std::string& bytes) {
    if (auto* file = dynamic_cast<FileOutputBuffer*>(out.rdbuf()); file != nullptr) {
        // As a write to a failed stream does, nothing is written.
        if (out.good() && !writeReportInPlace(out, *file, report, bytes))
            out.setstate(std::ios::badbit);
        return;
    }
    constexpr std::size_t piece = std::size_t{1} << 20;
    const std::size_t whole = 3 * report.characterCount() + report.size() + utf8LinesSlack;
    if (whole <= piece) {
        // A short report needs no piece of a megabyte cleared first.
        if (bytes.size() < whole)
            bytes.resize(whole);
        const char* end = encodeUtf8Lines(bytes.data(), report, 0, report.size());
        out.write(bytes.data(), end - bytes.data());
        return;
    }
    const std::vector<std::size_t>& ends = report.lineEnds();
    std::size_t wanted = piece;
    for (std::size_t i = 0, begin = 0; i < ends.size(); begin = ends[i++])
        wanted = std::max(wanted, 3 * (ends[i] - begin) + 1 + utf8LinesSlack);
    if (bytes.size() < wanted)
        bytes.resize(wanted);
    // `used` bytes are encoded; lines `first` up to the current one, `room` bytes at most,
    // are still to be.
    std::size_t used = 0;
    std::size_t first = 0;
    std::size_t room = 0;
    for (std::size_t i = 0, begin = 0; i < ends.size(); begin = ends[i++]) {
        const std::size_t lineRoom = 3 * (ends[i] - begin) + 1;
        if (used + room + lineRoom + utf8LinesSlack > bytes.size()) {
            used = static_cast<std::size_t>(encodeUtf8Lines(bytes.data() + used, report, first, i) -
                                            bytes.data());
            first = i;
            room = 0;
            if (used + lineRoom + utf8LinesSlack > bytes.size()) {
                out.write(bytes.data(), static_cast<std::streamsize>(used));
                used = 0;
            }
        }
        room += lineRoom;
    }
    used = static_cast<std::size_t>(
        encodeUtf8Lines(bytes.data() + used, report, first, ends.size()) - bytes.data());
    out.write(bytes.data(), static_cast<std::streamsize>(used));
}

void writeRefusalLine(std::ostream& out, const Refusal& refusal) {
    // A batch line of a refusal starts with the title the window gives its refusal box.
    out << toUtf8(messages::refusalTitle) << ": " << toUtf8(refusal.message()) << '\n';
}

int solveOne(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    try {
        const SolveOutcome outcome = solve(fromUtf8(arguments.equation), arguments.options);
        if (outcome.refused()) {
            err << toUtf8(outcome.refusal.message()) << '\n';
            return exitRefused;
        }
        std::string bytes;
        writeReport(out, outcome.report, bytes);
    } catch (const std::bad_alloc&) {
        err << toUtf8(messages::outOfMemory) << '\n';
        return exitRefused;
    }
    return exitSolved;
}

// The floor of the canonical form's length (`FormLengthFloor`) of UTF-8 bytes as they are
// read, before they become engine text. Only the kinds of the characters count, and only
// ASCII and "·" (C2 B7) have a kind of their own, so every other byte may stand for a
// character with none, as U+FFFD does.
class BytesFloor {
  public:
    void add(const char* bytes, std::size_t count) {
        char16_t units[4096];
        std::size_t used = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (std::exchange(afterC2_, false)) {
                if (byte == 0xB7) {
                    units[used++] = u'·';
                    continue;
                }
                units[used++] = u'\uFFFD';
            }
            if (byte == 0xC2)
                afterC2_ = true;
            else
                units[used++] = byte < 0x80 ? char16_t{byte} : u'\uFFFD';
            if (used + 2 > std::size(units)) {
                floor_.add(TextView(units, used));
                used = 0;
            }
        }
        floor_.add(TextView(units, used));
    }

    bool decidesRefusal() const { return floor_.decidesRefusal(); }

  private:
    FormLengthFloor floor_;
    bool afterC2_ = false;
};

/// What a line of standard input is.
enum class LineState {
    text,        ///< the line is there to solve
    tooLong,     ///< its length alone decides that its solve is refused; it was not kept
    outOfMemory, ///< there was no memory to keep it
};

// Standard input, read line by line. Whatever has been written goes out before a read
// that may have to wait for more input, so a script that feeds one line and waits for its
// answer gets it at once (also when its line arrives in pieces), while input that is
// already there is answered without a flush per line. A line whose length alone decides
// its refusal is read past, not kept; a long line is kept in pieces of a megabyte, so it
// is never copied as it grows.
class LineReader {
  public:
    LineReader(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    /// The next line without its line end (LF or CR LF); false at the end of the input.
    bool next(std::string& line, LineState& state) {
        line.clear();
        state = LineState::text;
        // A line too short to be refused for its length is not counted.
        BytesFloor floor;
        std::size_t bytes = 0;
        bool counting = false;
        bool any = false;
        for (;;) {
            if (at_ == size_ && !fill())
                break;
            any = true;
            const char* begin = chunk_.get() + at_;
            const std::size_t available = size_ - at_;
            const auto* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', available));
            const std::size_t count =
                lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - begin) : available;
            at_ += count + (lineEnd != nullptr ? 1 : 0);
            if (state == LineState::text) {
                bytes += count;
                if (!counting && bytes > FormLengthFloor::longestNeverRefused()) {
                    counting = true;
                    for (const std::string& piece : parts_)
                        floor.add(piece.data(), piece.size());
                    floor.add(line.data(), line.size());
                }
                if (counting)
                    floor.add(begin, count);
                if (counting && floor.decidesRefusal())
                    state = LineState::tooLong;
                else
                    keep(line, begin, count, state);
                if (state != LineState::text)
                    dropKept(line);
            }
            if (lineEnd != nullptr)
                break;
        }
        if (!any)
            return false;
        if (state == LineState::text)
            joinKept(line, state);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }

  private:
    static constexpr std::size_t part = std::size_t{1} << 20;

    void keep(std::string& line, const char* bytes, std::size_t count, LineState& state) {
        try {
            while (count > 0) {
                if (line.size() == part) {
                    parts_.push_back(std::move(line));
                    line = std::string();
                    line.reserve(part);
                }
                const std::size_t take = std::min(count, part - line.size());
                line.append(bytes, take);
                bytes += take;
                count -= take;
            }
        } catch (const std::bad_alloc&) {
            state = LineState::outOfMemory;
        }
    }

    void dropKept(std::string& line) {
        parts_.clear();
        parts_.shrink_to_fit();
        std::string().swap(line);
    }

    void joinKept(std::string& line, LineState& state) {
        if (parts_.empty())
            return;
        try {
            std::string whole;
            whole.reserve(parts_.size() * part + line.size());
            for (const std::string& piece : parts_)
                whole += piece;
            whole += line;
            line = std::move(whole);
        } catch (const std::bad_alloc&) {
            state = LineState::outOfMemory;
            std::string().swap(line);
        }
        parts_.clear();
        parts_.shrink_to_fit();
    }

    // Reads what is there without waiting; when nothing is, flushes the answers and
    // waits for one character. False at the end of the input. A stream that cannot tell
    // what is there answers nothing to `readsome` and is read one character at a time.
    bool fill() {
        size_ = 0;
        at_ = 0;
        if (!in_.good())
            return false;
        const std::streamsize got = in_.readsome(chunk_.get(), chunkSize);
        if (got > 0) {
            size_ = static_cast<std::size_t>(got);
            return true;
        }
        out_.flush();
        const std::istream::int_type c = in_.get();
        if (c == std::istream::traits_type::eof())
            return false;
        chunk_[0] = std::istream::traits_type::to_char_type(c);
        size_ = 1;
        return true;
    }

    std::istream& in_;
    std::ostream& out_;
    static constexpr std::size_t chunkSize = std::size_t{1} << 16;
    // What was read and not yet taken: `size_` bytes, left unset beyond them.
    std::unique_ptr<char[]> chunk_{new char[chunkSize]};
    std::size_t size_ = 0;
    std::size_t at_ = 0;             // where the rest of `chunk_` begins
    std::vector<std::string> parts_; // the first megabytes of a long line
};

// Engine text of one line, solved and written; out of memory, the line's refusal instead.
void answerLine(const Arguments& arguments, const std::string& line, std::ostream& out,
                std::string& reportBytes) {
    try {
        if (arguments.mode == Mode::batch) {
            // Only the result line is printed, so no report is built.
            const ResultOutcome outcome = solveResult(fromUtf8(line), arguments.options);
            if (outcome.refused())
                writeRefusalLine(out, outcome.refusal);
            else
                out << toUtf8(outcome.resultLine) << '\n';
            return;
        }
        const SolveOutcome outcome = solve(fromUtf8(line), arguments.options);
        if (outcome.refused())
            writeRefusalLine(out, outcome.refusal);
        else
            writeReport(out, outcome.report, reportBytes);
    } catch (const std::bad_alloc&) {
        writeRefusalLine(out, messages::outOfMemory);
    }
}

void solveBatch(const Arguments& arguments, std::istream& in, std::ostream& out) {
    LineReader reader(in, out);
    std::string line;
    std::string reportBytes;
    LineState state = LineState::text;
    // Once a write fails nothing more can reach the reader: the batch stops.
    while (out && reader.next(line, state)) {
        if (state == LineState::text)
            answerLine(arguments, line, out, reportBytes);
        else
            writeRefusalLine(out, state == LineState::tooLong ? messages::equationTooLong
                                                              : messages::outOfMemory);
        if (arguments.mode == Mode::batchReports)
            out << formFeed << '\n';
    }
}

// Why a stream failed, as the stream buffer over its file knows it.
std::string failureOf(const std::ios& stream) {
    const auto* file = dynamic_cast<const FileBuffer*>(stream.rdbuf());
    return failureReason(file != nullptr ? file->failure() : 0);
}

bool readFailed(const std::istream& in) {
    const auto* file = dynamic_cast<const FileBuffer*>(in.rdbuf());
    return in.bad() || (file != nullptr && file->failure() != 0);
}

// Runs the mode; what it wrote is flushed and checked before the exit code is given.
int runMode(const Arguments& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
    switch (arguments.mode) {
    case Mode::help:
        out << helpText();
        return exitSolved;
    case Mode::version:
        out << versionText();
        return exitSolved;
    case Mode::batch:
    case Mode::batchReports:
        solveBatch(arguments, in, out);
        return exitSolved;
    case Mode::solveOne:
        break;
    }
    return solveOne(arguments, out, err);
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
    const int code = runMode(arguments, in, out, err);
    if (!out.flush()) {
        err << "tvime-cli: kan ikkje skrive til standard ut: " << failureOf(out) << '\n';
        return exitCannotReadOrWrite;
    }
    if (readFailed(in)) {
        err << "tvime-cli: kan ikkje lese frå standard inn: " << failureOf(in) << '\n';
        return exitCannotReadOrWrite;
    }
    return code;
}

} // namespace tvime::cli
