/*
 * Turns the command line into a mode, solver options and an equation, or into one usage error, and
 * builds the version, usage and help texts. The arguments are read left to right into a shared
 * walk record: flags write straight into the options or raise a mark, and everything else is
 * collected as an equation. Reading stops at the first usage error. Only after an error-free walk
 * are the marks and the number of equations weighed against each other to settle the mode, so the
 * order of mode flags does not matter.
 */
#include "cli/arguments.h"

#include <optional>
#include <string_view>

#include <utf8.h>

namespace tvime::cli {

namespace {

// A flag without a value of its own: meeting it stores `value` in the option `setting` points to.
// The "--no-" flags store false, so one table serves both directions.
struct SwitchFlag {
    std::string_view name;
    bool FlagOptions::*setting;
    bool value;
};

constexpr SwitchFlag switchFlags[] = {
    {"--canonical", &FlagOptions::keepCanonicalNotation, true},
    {"--resolution", &FlagOptions::resolution, true},
    {"--no-expanded", &FlagOptions::expanded, false},
    {"--no-tally", &FlagOptions::tally, false},
    {"--approximation", &FlagOptions::approximation, true},
    {"--round-division", &FlagOptions::roundingDivision, true},
    {"--round", &FlagOptions::roundingFinal, true},
};

// A flag that takes a value. The value is kept as text and is not checked here for being a number.
struct ValueFlag {
    std::string_view name;
    Text FlagOptions::*setting;
};

constexpr ValueFlag valueFlags[] = {
    {"--fraction-digits", &FlagOptions::fractionDigits},
    {"--final-fraction-digits", &FlagOptions::finalDigits},
    {"--greatest-order", &FlagOptions::greatest},
    {"--smallest-order", &FlagOptions::smallest},
    {"--order-count", &FlagOptions::count},
};

// What the walk over the command line has seen so far.
struct Walk {
    ParsedArguments parsed;
    bool batch = false;
    bool reports = false;
    bool help = false;
    bool version = false;
    // Everything that was not read as a flag, kept in full so that chooseMode can tell none, one
    // and several apart.
    std::vector<std::string> equations;
};

// Compares the whole argument, so "--round" never catches "--round-division", and "--round=1" is
// no switch.
const SwitchFlag* findSwitch(std::string_view arg) {
    for (const auto& flag : switchFlags)
        if (flag.name == arg)
            return &flag;
    return nullptr;
}

const ValueFlag* findValueFlag(std::string_view name) {
    for (const auto& flag : valueFlags)
        if (flag.name == name)
            return &flag;
    return nullptr;
}

// Sets a value flag given as "--flag N" or "--flag=N"; returns how many
// arguments it used, 0 when `arg` is no value flag.
std::size_t readValueFlag(Walk& walk, const std::vector<std::string>& args, std::size_t i) {
    std::string_view arg = args[i];
    const auto equals = arg.find('=');
    // Without an "=", `equals` is npos and substr gives the whole argument, so both spellings are
    // looked up by the bare name.
    const ValueFlag* flag = findValueFlag(arg.substr(0, equals));
    if (flag == nullptr)
        return 0;
    std::optional<std::string> value;
    std::size_t used = 1;
    // "--order-count=" counts as given, with an empty value; only a flag standing last without "="
    // ends up with none.
    if (equals != std::string_view::npos) {
        value = std::string(arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, so a value may begin with "-"; even
        // "--" is used up here and does not end the flags.
        value = args[i + 1];
        used = 2;
    }
    if (!value) {
        walk.parsed.usageError = std::string(flag->name) + " needs a value";
    } else if (!utf8::is_valid(value->begin(), value->end())) {
        walk.parsed.usageError = std::string(flag->name) + " has a value that is not UTF-8";
    } else {
        // The conversion throws on malformed UTF-8, so it must stay behind the validity check
        // above.
        walk.parsed.arguments.options.*(flag->setting) = utf8::utf8to16(*value);
    }
    // Not 0 even after an error: 0 would make readFlag replace the message with "unknown option".
    return used;
}

// Reads one flag at `i`; returns how many arguments it used.
std::size_t readFlag(Walk& walk, const std::vector<std::string>& args, std::size_t i) {
    const std::string& arg = args[i];
    if (const SwitchFlag* flag = findSwitch(arg)) {
        walk.parsed.arguments.options.*(flag->setting) = flag->value;
        return 1;
    }
    if (arg == "--batch") {
        walk.batch = true;
        return 1;
    }
    if (arg == "--reports") {
        walk.reports = true;
        return 1;
    }
    if (arg == "--help") {
        walk.help = true;
        return 1;
    }
    if (arg == "--version") {
        walk.version = true;
        return 1;
    }
    if (const std::size_t used = readValueFlag(walk, args, i))
        return used;
    // Reached only when no table and no mode flag knew the argument. "-x+2=5" gets the hint about
    // "--" as well, while "--foo=3" gets the first line alone. Looking at arg[1] relies on
    // looksLikeFlag having required at least two characters.
    walk.parsed.usageError = "unknown option " + arg;
    // Every flag is long; a single "-" with an "=" is an equation that needed "--" before it.
    if (arg[1] != '-' && arg.find('=') != std::string::npos)
        walk.parsed.usageError += "\ntvime-cli: eit tvime som byrjar med \"-\", skal stå etter "
                                  "\"--\": tvime-cli -- '" +
                                  arg + "'";
    return 1;
}

// A lone "-" is no flag, so it is collected as an equation like any other word.
bool looksLikeFlag(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

// Settles the mode once every argument was read.
void chooseMode(Walk& walk) {
    // The order of the tests is the precedence: help wins over version, and both win over batch
    // and over any equations given, which are then ignored.
    Arguments& a = walk.parsed.arguments;
    if (walk.help) {
        a.mode = Mode::help;
    } else if (walk.version) {
        a.mode = Mode::version;
    } else if (walk.reports && !walk.batch) {
        walk.parsed.usageError = "--reports needs --batch";
    } else if (walk.batch) {
        a.mode = walk.reports ? Mode::batchReports : Mode::batch;
        if (!walk.equations.empty())
            walk.parsed.usageError = "--batch reads its equations from standard input";
    } else if (walk.equations.empty()) {
        walk.parsed.usageError = "no equation given";
    } else if (walk.equations.size() > 1) {
        // An unquoted x + 1 = 3 arrives from the shell as five arguments, hence the advice about
        // quotes.
        walk.parsed.usageError = "one equation only (put it in quotes)";
    } else {
        a.mode = Mode::solveOne;
        a.equation = walk.equations.front();
    }
}

} // namespace

// Each branch moves `i` on by at least one, which is what ends the loop; a flag that took the next
// argument moves it by two.
ParsedArguments parseArguments(const std::vector<std::string>& args) {
    Walk walk;
    bool flagsEnded = false;
    for (std::size_t i = 0; i < args.size() && walk.parsed.ok();) {
        // Only the first "--" is swallowed; a later one is collected as an equation.
        if (!flagsEnded && args[i] == "--") {
            flagsEnded = true;
            ++i;
        } else if (!flagsEnded && looksLikeFlag(args[i])) {
            i += readFlag(walk, args, i);
        } else {
            walk.equations.push_back(args[i++]);
        }
    }
    // Skipped after an error, since chooseMode could overwrite the message that stopped the walk.
    if (walk.parsed.ok())
        chooseMode(walk);
    return walk.parsed;
}

std::string versionText() {
    return std::string("tvime-cli ") + TVIME_VERSION + "\n";
}

std::string usageText() {
    return "Usage: tvime-cli [flags] [--] EQUATION\n"
           "       tvime-cli [flags] --batch [--reports] < equations\n"
           "Try tvime-cli --help for the flags.\n";
}

namespace {

// The start value a line of the help names, so the help always says what a solve starts from.
std::string startValue(TextView value) {
    return "(default " + utf8::utf16to8(value) + ")\n";
}

std::string startSwitch(bool on) {
    return on ? "(default on)\n" : "(default off)\n";
}

// For the "--no-" flags the line tells whether the working is shown from the start, as "on" could
// be read as the flag being on.
std::string startWorking(bool shown) {
    return shown ? "(default shown)\n" : "(default left out)\n";
}

} // namespace

// The defaults come from startValues and follow it by themselves, but the flag names are written
// out here: a new row in switchFlags or valueFlags needs its own line. The start helpers end their
// line with the newline, so the text after them begins a new flag.
std::string helpText() {
    return "Usage: tvime-cli [flags] [--] EQUATION\n"
           "       tvime-cli [flags] --batch [--reports] < equations\n"
           "\n"
           "Solves an equation in x and prints the report, one line per report line.\n"
           "A refused equation prints its message on standard error and exits with 1;\n"
           "a usage error exits with 2. A failed read or write (a full disk, a closed\n"
           "standard output, a folder as standard input) prints one line on standard\n"
           "error naming it and exits with 3. \"--\" ends the flags, so an equation may\n"
           "begin with \"-\".\n"
           "\n"
           "  --canonical                keep the report in canonical notation " +
           startSwitch(startValues::keepCanonical) +
           "  --resolution               append the resolution section " +
           startSwitch(startValues::showResolution) +
           "  --no-expanded              leave out the expanded working " +
           startWorking(startValues::expandedWorking) +
           "  --no-tally                 leave out the tally working " +
           startWorking(startValues::tallyWorking) +
           "  --approximation            show the working of divisions " +
           startSwitch(startValues::approximationWorking) +
           "  --round-division           round in the division by approximation " +
           startSwitch(startValues::roundDivision) +
           "  --round                    round the final result of a group " +
           startSwitch(startValues::roundFinal) +
           "  --fraction-digits N        fraction digits of intermediate results " +
           startValue(startValues::intermediateFractionDigits) +
           "  --final-fraction-digits N  fraction digits of the final result " +
           startValue(startValues::finalFractionDigits) +
           "  --greatest-order N         greatest order of the division " +
           startValue(startValues::greatestOrder) +
           "  --smallest-order N         smallest order of the division " +
           startValue(startValues::smallestOrder) +
           "  --order-count N            order count of the division " +
           startValue(startValues::orderCount) +
           "  --batch                    read one equation per line from standard input and\n"
           "                             print its result line or \"Feilmelding: \" and the "
           "message\n"
           "  --reports                  with --batch: print each whole report, then a line\n"
           "                             holding only a form feed\n"
           "  --help                     print this text\n"
           "  --version                  print the version\n";
}

} // namespace tvime::cli
