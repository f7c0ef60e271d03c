#pragma once
// A list of text lines kept in one buffer, so a report of a million lines
// costs one growing allocation instead of a million small ones.

#include <cstddef>
#include <vector>

#include "notation/text.h"

namespace tvime {

class LineList {
public:
    /// Appends one line (without its terminator).
    void append(TextView line) {
        buffer_.append(line);
        ends_.push_back(buffer_.size());
    }

    /// Appends every "#"-ended entry of a line-list text as a line.
    void appendEntries(TextView entries) {
        std::size_t start = 0;
        while (start < entries.size()) {
            auto end = entries.find(u'#', start);
            if (end == TextView::npos) end = entries.size();
            append(entries.substr(start, end - start));
            start = end + 1;
        }
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }

    /// Line `index` (0 is the first); valid until the list changes.
    TextView operator[](std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return TextView(buffer_).substr(begin, ends_[index] - begin);
    }

    /// All lines joined by `separator`, for filling a pane in one go.
    Text joined(char16_t separator) const {
        Text out;
        out.reserve(buffer_.size() + ends_.size());
        for (std::size_t i = 0; i < ends_.size(); ++i) {
            if (i != 0) out.push_back(separator);
            out.append((*this)[i]);
        }
        return out;
    }

    void reserve(std::size_t characters, std::size_t lines) {
        buffer_.reserve(characters);
        ends_.reserve(lines);
    }

    /// Total characters of all lines.
    std::size_t characterCount() const { return buffer_.size(); }

private:
    Text buffer_;
    std::vector<std::size_t> ends_;
};

} // namespace tvime
