// libFuzzer target over the whole solve: arbitrary bytes become the equation
// and the settings, and every input must end in a report or a refusal; a
// result-only solve of the same input must give the line under the report's
// last "Utfall:", or the same refusal.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "solver/solve.h"

namespace {

// Takes the next line of the input as a text, reading bytes as Latin-1 plus
// the two-byte UTF-8 forms the notation uses, so "·" and "¤" are reachable.
tvime::Text takeLine(std::string_view& input) {
    tvime::Text line;
    while (!input.empty()) {
        const unsigned char c = static_cast<unsigned char>(input.front());
        input.remove_prefix(1);
        if (c == '\n')
            break;
        if ((c & 0xE0) == 0xC0 && !input.empty()) {
            const unsigned char next = static_cast<unsigned char>(input.front());
            input.remove_prefix(1);
            line.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (next & 0x3F)));
        } else {
            line.push_back(static_cast<char16_t>(c));
        }
    }
    return line;
}

tvime::Text switchText(bool on) {
    return on ? u"1" : u"0";
}

// The line under the last "Utfall:" of a whole report.
tvime::TextView lastResultLine(const tvime::LineList& report) {
    for (std::size_t i = report.size(); i-- > 0;)
        if (report[i] == u"Utfall:" && i + 1 < report.size())
            return report[i + 1];
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    tvime::OptionTable options;
    options.edit6 = u"3";
    const std::uint8_t switches = size > 0 ? data[0] : 0;
    if (!input.empty())
        input.remove_prefix(1);
    const tvime::Text equation = takeLine(input);
    // Settings follow the equation one per line; a missing line keeps the start value.
    tvime::Text* fields[] = {&options.edit2, &options.edit6, &options.edit18, &options.edit19,
                             &options.edit20};
    for (tvime::Text* field : fields)
        if (!input.empty())
            *field = takeLine(input);
    options.checkBox1 = switchText(switches & 1);
    options.checkBox3 = switchText(switches & 2);
    options.checkBox5 = switchText(switches & 4);
    options.checkBox7 = switchText(switches & 8);
    options.checkBox10 = switchText(switches & 16);
    options.checkBox11 = switchText(switches & 32);
    options.checkBox12 = switchText(switches & 64);
    const tvime::SolveOutcome outcome = tvime::solve(equation, options);
    // A refusal always carries a message; a report always has lines.
    if (outcome.refused() ? outcome.refusal.message().empty() : outcome.report.empty())
        __builtin_trap();
    const tvime::ResultOutcome result = tvime::solveResult(equation, options);
    if (result.refused() != outcome.refused())
        __builtin_trap();
    if (outcome.refused() ? result.refusal.message() != outcome.refusal.message()
                          : result.resultLine != lastResultLine(outcome.report))
        __builtin_trap();
    return 0;
}
