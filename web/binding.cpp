// The web page's door to the engine: plain C functions over wasm memory.
// Texts come in as UTF-16; a solve leaves its report as one buffer of
// characters and a table of where each line ends, which the caller reads
// straight out of memory until the next solve or tvime_release, or takes it
// as UTF-8 in pieces (tvime_utf8_piece).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include <emscripten/emscripten.h>

#include "form/window.h"
#include "solver/solve.h"
#include "web/utf8_lines.h"

namespace {

tvime::OptionTable options;
tvime::SolveOutcome outcome;
tvime::ResultOutcome result;
// The report's UTF-8, one piece at a time; kept from report to report, so its
// room is made once.
std::string utf8Piece;
std::size_t utf8Length = 0;
// Every setting at the value the option panel shows at start.
const tvime::OptionTable startOptions;

// The settings in the order of tvime_set_option's index: the controls that feed one, in the
// window's tab order.
constexpr int settingCount = static_cast<int>(
    std::count_if(tvime::form::mainControls.begin(), tvime::form::mainControls.end(),
                  [](const tvime::form::Control& control) { return control.feeds != nullptr; }));
constexpr auto settingControls = [] {
    std::array<const tvime::form::Control*, settingCount> found{};
    std::size_t next = 0;
    for (const tvime::form::Control& control : tvime::form::mainControls)
        if (control.feeds != nullptr)
            found[next++] = &control;
    return found;
}();

tvime::TextView textAt(const char16_t* characters, std::size_t length) {
    return length == 0 ? tvime::TextView() : tvime::TextView(characters, length);
}

} // namespace

// Marks the module as out of memory before it aborts, so the caller can tell
// that apart from any other stop.
EM_JS(void, tvime_mark_out_of_memory, (), { Module["outOfMemory"] = true; });

namespace {

[[noreturn]] void outOfMemory() {
    tvime_mark_out_of_memory();
    std::abort();
}

} // namespace

extern "C" {

/// Sets setting `index` (see tvime_option_name) to `length` characters; 0 when no such setting.
EMSCRIPTEN_KEEPALIVE int tvime_set_option(int index, const char16_t* text, std::size_t length) {
    if (index < 0 || index >= settingCount)
        return 0;
    options.*settingControls[index]->feeds = tvime::Text(textAt(text, length));
    return 1;
}

/// The start value of setting `index` (as for tvime_set_option), or null when
/// no such setting; tvime_start_option_length gives its length.
EMSCRIPTEN_KEEPALIVE const char16_t* tvime_start_option(int index) {
    if (index < 0 || index >= settingCount)
        return nullptr;
    return (startOptions.*settingControls[index]->feeds).data();
}

/// The name of the control that feeds setting `index`, or null when no such setting.
EMSCRIPTEN_KEEPALIVE const char* tvime_option_name(int index) {
    if (index < 0 || index >= settingCount)
        return nullptr;
    return settingControls[index]->name.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t tvime_option_name_length(int index) {
    if (index < 0 || index >= settingCount)
        return 0;
    return settingControls[index]->name.size();
}

EMSCRIPTEN_KEEPALIVE std::size_t tvime_start_option_length(int index) {
    if (index < 0 || index >= settingCount)
        return 0;
    return (startOptions.*settingControls[index]->feeds).size();
}

/// Solves `length` characters of equation with the settings set so far.
/// Returns 1 when the solve gave a report, 0 when it was refused.
EMSCRIPTEN_KEEPALIVE int tvime_solve(const char16_t* equation, std::size_t length) {
    std::set_new_handler(outOfMemory);
    outcome = tvime::SolveOutcome();
    outcome = tvime::solve(textAt(equation, length), options);
    return outcome.refused() ? 0 : 1;
}

/// Solves as tvime_solve does for the result line alone: no report is built.
/// Returns 1 when solved, 0 when refused; tvime_result_text gives the line or
/// the refusal's message until the next call.
EMSCRIPTEN_KEEPALIVE int tvime_solve_result(const char16_t* equation, std::size_t length) {
    std::set_new_handler(outOfMemory);
    result = tvime::ResultOutcome();
    result = tvime::solveResult(textAt(equation, length), options);
    return result.refused() ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE const char16_t* tvime_result_text() {
    return result.refused() ? result.refusal.message().data() : result.resultLine.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t tvime_result_text_length() {
    return result.refused() ? result.refusal.message().size() : result.resultLine.size();
}

/// The report's characters, or the refusal's message.
EMSCRIPTEN_KEEPALIVE const char16_t* tvime_text() {
    return outcome.refused() ? outcome.refusal.message().data()
                             : outcome.report.characters().data();
}

EMSCRIPTEN_KEEPALIVE std::size_t tvime_text_length() {
    return outcome.refused() ? outcome.refusal.message().size()
                             : outcome.report.characters().size();
}

/// Where each report line ends in tvime_text(), one entry per line.
EMSCRIPTEN_KEEPALIVE const std::size_t* tvime_line_ends() {
    return outcome.report.lineEnds().data();
}

EMSCRIPTEN_KEEPALIVE std::size_t tvime_line_count() {
    return outcome.report.lineEnds().size();
}

/// Encodes the report's lines from `first` on as UTF-8, a line feed after each,
/// into one piece of about a megabyte (a longer line in a piece of its own), as
/// many whole lines as fit; returns how many (0 past the last line).
/// tvime_utf8_bytes and tvime_utf8_length give the piece until the next call.
/// The call for the first line makes the room for every piece, so running out
/// of memory never leaves half a report handed out.
EMSCRIPTEN_KEEPALIVE std::size_t tvime_utf8_piece(std::size_t first) {
    const tvime::LineList& report = outcome.report;
    if (first == 0) {
        constexpr std::size_t piece = std::size_t{1} << 20;
        std::size_t wanted = std::min(piece, 3 * report.characterCount() + report.size());
        for (std::size_t i = 0; i < report.size(); ++i)
            wanted = std::max(wanted, 3 * report[i].size() + 1);
        if (utf8Piece.size() < wanted + tvime::web::utf8Slack)
            utf8Piece.resize(wanted + tvime::web::utf8Slack);
    }
    const std::size_t room = utf8Piece.size() - tvime::web::utf8Slack;
    std::size_t needed = 0;
    std::size_t last = first;
    for (; last < report.size(); ++last) {
        needed += 3 * report[last].size() + 1;
        if (needed > room)
            break;
    }
    char* const start = utf8Piece.data();
    utf8Length =
        static_cast<std::size_t>(tvime::web::encodeUtf8Lines(start, report, first, last) - start);
    return last - first;
}

EMSCRIPTEN_KEEPALIVE const char* tvime_utf8_bytes() {
    return utf8Piece.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t tvime_utf8_length() {
    return utf8Length;
}

/// Frees the last outcome.
EMSCRIPTEN_KEEPALIVE void tvime_release() {
    outcome = tvime::SolveOutcome();
}

} // extern "C"
