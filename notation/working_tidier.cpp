#include "notation/working_tidier.h"

#include <algorithm>
#include <cstddef>

#include "notation/line_list.h"

namespace tvime {

namespace {

DisplayCleaner& workingCleaner() {
    thread_local DisplayCleaner cleaner;
    return cleaner;
}

// The room a cleaner keeps after a solve: a long line's is given back.
constexpr std::size_t roomKept = std::size_t{1} << 16;

} // namespace

WorkingTidier::WorkingTidier() : cleaner_(workingCleaner()) {}

WorkingTidier::~WorkingTidier() {
    cleaner_.keepAtMost(roomKept);
}

// Tidying only deletes characters, so each line is written at or before where it was read.
void WorkingTidier::tidyLines(Text& working, std::size_t from) {
    if (!stretches_.empty())
        from = std::max(from, stretches_.back().end);
    std::size_t read = from;
    std::size_t written = from;
    while (read < working.size()) {
        std::size_t end = findCharacter(working, lineEnd, read);
        if (end == TextView::npos)
            end = working.size();
        const TextView line = cleaner_.tidyLine(TextView(working).substr(read, end - read));
        Text::traits_type::move(working.data() + written, line.data(), line.size());
        written += line.size();
        if (end < working.size())
            working[written++] = lineEnd;
        read = end + 1;
    }
    removed_ += working.size() - written;
    working.resize(written);
    addStretch({from, written});
}

void WorkingTidier::addTidied(LineStretch lines, std::size_t removed) {
    removed_ += removed;
    addStretch(lines);
}

void WorkingTidier::addStretch(LineStretch lines) {
    if (!stretches_.empty() && stretches_.back().end == lines.begin)
        stretches_.back().end = lines.end;
    else if (lines.end > lines.begin)
        stretches_.push_back(lines);
}

} // namespace tvime
