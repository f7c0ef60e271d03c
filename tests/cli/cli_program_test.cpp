#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "golden/golden_file.h"
#include "support/data_file.h"
#include "support/table_test.h"

namespace tvime {
namespace {

using test::readWholeFile;

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string shellQuoted(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Runs the built tvime-cli with `args`, feeding `input` on standard input.
RunResult runProgram(const std::vector<std::string>& args, const std::string& input = "") {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tvime_cli_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto inPath = folder / "in.txt";
    const auto errPath = folder / "err.txt";
    std::ofstream(inPath, std::ios::binary) << input;
    std::string command = shellQuoted(TVIME_CLI_PATH);
    for (const auto& arg : args)
        command += " " + shellQuoted(arg);
    command += " <" + shellQuoted(inPath.string()) + " 2>" + shellQuoted(errPath.string());

    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, got);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readWholeFile(errPath);
    std::filesystem::remove_all(folder);
    return result;
}

class GoldenThroughProgram : public ::testing::TestWithParam<test::GoldenCase> {};

TEST_P(GoldenThroughProgram, PrintsTheReportAndExitsWithZero) {
    const test::GoldenCase& golden = GetParam();
    ASSERT_EQ(golden.problem, "");
    const RunResult run = runProgram(golden.arguments);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, golden.expectedOutput);
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenThroughProgram,
                         ::testing::ValuesIn(test::readGoldenFolder(TVIME_GOLDEN_DIR)),
                         test::caseName);

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

class RefusedEquation : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedEquation, PrintsOnlyTheMessageOnStandardErrorAndExitsWithOne) {
    const RefusalCase& c = GetParam();
    const RunResult run = runProgram(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(c.message) + "\n");
}

// One or more refusals of every stage: the checks in their order, the
// isolation, the evaluation and the division's settings.
const RefusalCase refusalCases[] = {
    {"empty_entry", {""}, "Tvimet skal ha eitt likheitsteikn."},
    {"blanks_only", {"   "}, "Tvimet skal ha eitt likheitsteikn."},
    {"two_equals_signs", {"x=5=5"}, "Tvimet skal ha eitt likheitsteikn."},
    {"no_unknown", {"5=5"}, "Tvimet skal ha éi nufe som x."},
    {"no_number", {"x=+"}, "Tvimet skal minst ha eitt innfallig kest."},
    {"foreign_character", {"x=5a"}, "Bruk kun teikna; x0123456789.+-·:/\\=()."},
    {"not_utf8", {"x=5\xff"}, "Bruk kun teikna; x0123456789.+-·:/\\=()."},
    {"unbalanced_equation", {"x=(5"}, "Det skal vere like mange `(` som `)` i tvimet."},
    {"unbalanced_side", {"(x=5)"}, "Det skal vere like mange `(` som `)` i kvart halvtvime."},
    {"operation_after_operation",
     {"+·3=x"},
     "Kvar gjerning skal stå for seg sjølv, men kan ha eit ejomteikn på høgresida."},
    {"point_first", {"x=.5"}, "Stikket skal ikkje stå fyrst i tal."},
    {"point_last", {"x=5."}, "Stikket skal ikkje stå sist i tal."},
    {"two_points", {"x=1.2.3"}, "Det skal kun vere eitt stikk i tal."},
    {"side_start", {"x+1="}, "Ejom, tal eller byrjingsparentes skal stå fyrst i halvtvime."},
    {"side_end", {"x+=5"}, "Tal eller endingsparentes skal stå sist i halvtvime."},
    {"two_signs_between_openings", {"x+(+-(3))=1"}, "Kun eitt ejom mellom byrjingsparentesar."},
    {"two_signs_before_first_term", {"x=+-3"}, "Kun eitt ejom framfor fyrste kest i lag."},
    {"closing_before_opening", {"(2+1))+((3+4)=x"}, "Alltid skal `(` stå før `)` i halvtvime."},
    {"parenthesis_right_of_number",
     {"5(3+1)=x"},
     "Alltid `)` dersom parentes står til høgre for tal."},
    {"parenthesis_left_of_number",
     {"x=(3+1)5"},
     "Alltid `(` dersom parentes står til venstre for tal."},
    {"opening_before_operation",
     {"x=2·(·3)"},
     "Alltid `)` dersom parentes står til venstre for gjerning."},
    {"closing_after_operation",
     {"x=2·(3·)"},
     "Alltid `(` dersom parentes står til høgre for gjerning."},
    {"groups_side_by_side",
     {"x=(2+3)(4+5)"},
     "Alltid `(` dersom parentes står til venstre for `(`."},
    {"parentheses_around_number", {"x=-(5)"}, "Det skal ikkje vere parentes kring tal."},
    {"unknown_inside_number", {"2x=6"}, "Virkarar kan ikkje brukast som enkelttal i tal."},
    {"parentheses_around_single_term_side",
     {"x=(-5)"},
     "Det skal ikkje vere parentes kring halvtvime med kun eitt kest."},
    {"double_parentheses", {"x=2·((3+4))"}, "Tvimet kan ikkje innehalde tvifalde parentesar."},
    {"sum_mixed_with_product",
     {"2·x+3=7"},
     "Tilleggjing ogell fråtrekkjing kan ikkje stå saman med andre gjerningar enn seg sjølv "
     "innbyrdes det same laget."},
    {"product_mixed_with_quotient",
     {"x=2·3:4"},
     "Gonging kan ikkje stå saman med andre gjerningar enn seg sjølv innbyrdes det same laget."},
    {"quotient_mixed_with_power",
     {"x=2:3/4"},
     "Deling kan ikkje stå saman med andre gjerningar innbyrdes det same laget."},
    {"power_mixed_with_root",
     {"x=2/3\\4"},
     "Opphøgjing kan ikkje stå saman med andre gjerningar innbyrdes det same laget."},
    {"unknown_as_exponent",
     {"2/x=8"},
     "I denne utgåva av tvimeforskrifta kan ikkje nufa vere ein opphøgjar."},
    {"unknown_as_root_index",
     {"2\\x=8"},
     "I denne utgåva av tvimeforskrifta kan ikkje nufa vere ein nedhøgjar."},
    {"root_of_negative",
     {"x=-4\\2"},
     "I denne utgåva av tvimeforskrifta er det ikkje mogleg å nedhøgja mottal."},
    {"smallest_order_too_large",
     {"--smallest-order", "2", "x=1:3"},
     "Minstearten valt for tilnærminga er for stor."},
    {"greatest_order_too_small",
     {"--greatest-order", "1", "x=1000:1"},
     "Størstearten valt for tilnærminga er for liten."},
    {"too_few_fraction_digits",
     {"--fraction-digits", "1", "x=1:3"},
     "Det må minst vere like mange tidelingar i utfallsarten ved mellomrekning som i mengde "
     "artar ved tilnærminga. Det er trong for éin art i tillegg når avrunding er valt for "
     "tilnærminga."},
};

INSTANTIATE_TEST_SUITE_P(Chain, RefusedEquation, ::testing::ValuesIn(refusalCases), test::caseName);

TEST(RefusedSetting, OfAnUnreadableSettingExitsWithOne) {
    const RunResult run = runProgram({"--order-count", "tre", "x=1:3"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
}

class UsageError : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UsageError, ExitsWithTwoAndAShortUsage) {
    const RunResult run = runProgram(GetParam());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("tvime-cli: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("Usage: tvime-cli"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, UsageError,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"--fast", "x=1"},
                                           std::vector<std::string>{"-x=5"},
                                           std::vector<std::string>{"x=1", "--order-count"},
                                           std::vector<std::string>{"--reports", "x=1"},
                                           std::vector<std::string>{"--batch", "x=1"}));

TEST(Help, PrintsTheFlagsAndExitsWithZero) {
    const RunResult run = runProgram({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("--final-fraction-digits N"), std::string::npos);
}

TEST(Batch, AnswersEveryLineWithItsResultOrItsRefusal) {
    const RunResult run = runProgram({"--batch"}, "x+2=5\n"
                                                  "2·x=6\r\n"
                                                  "5=5\n"
                                                  "x=5:0\n"
                                                  "\n"
                                                  "x=5\xff\n"
                                                  "-x=5");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "x=3.000\n"
                       "x=3.000\n"
                       "Feilmelding: Tvimet skal ha éi nufe som x.\n"
                       "x=Ingen utfall.\n"
                       "Feilmelding: Tvimet skal ha eitt likheitsteikn.\n"
                       "Feilmelding: Bruk kun teikna; x0123456789.+-·:/\\=().\n"
                       "x=-5\n");
}

TEST(Batch, KeepsTheCanonicalResultLineWhenAsked) {
    const RunResult run =
        runProgram({"--batch", "--canonical", "--final-fraction-digits", "1"}, "x+2=5\nx=2-5\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "+(x)=+(3.0)\n+(x)=-(3.0)\n");
}

TEST(Batch, WithReportsPrintsEachReportAndAFormFeedLine) {
    const auto golden =
        test::readGoldenFile(std::filesystem::path(TVIME_GOLDEN_DIR) / "sum_without_working.txt");
    ASSERT_EQ(golden.problem, "");
    const RunResult run = runProgram({"--batch", "--reports", "--no-expanded", "--no-tally"},
                                     "x+2=5\n5=5\nx + 2 = 5\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, golden.expectedOutput + "\f\n" +
                           "Feilmelding: Tvimet skal ha éi nufe som x.\n\f\n" +
                           golden.expectedOutput + "\f\n");
}

TEST(Batch, OfNoLinesPrintsNothing) {
    const RunResult run = runProgram({"--batch"}, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
}

// Divisions through the program: each result line must be the true quotient cut at the
// last order the division finds, worked out here with whole numbers and no trials.
struct DivisionSettingsCase {
    const char* name;
    int fractionDigits; // intermediate and final alike
    int orderCount;
    int smallestOrder;
};

__extension__ typedef __int128 Whole;

/// Operand digits, a sign and the value in units of 10^-scale.
struct Operand {
    std::string typed; // as typed, sign included
    bool negative = false;
    Whole scaled = 0;
};

constexpr int operandScale = 3; // no operand has more fraction digits

Operand randomOperand(std::mt19937_64& random, int maxWholeDigits) {
    Operand operand;
    std::string digits;
    const int wholeDigits = 1 + static_cast<int>(random() % maxWholeDigits);
    digits.push_back(static_cast<char>('1' + random() % 9));
    for (int i = 1; i < wholeDigits; ++i)
        digits.push_back(static_cast<char>('0' + random() % 10));
    if (random() % 4 == 0)
        digits = "0";
    const int fractionDigits = static_cast<int>(random() % (operandScale + 1));
    std::string fraction;
    for (int i = 0; i < fractionDigits; ++i)
        fraction.push_back(static_cast<char>('0' + random() % 10));
    if (random() % 40 == 0) { // now and then a zero
        digits = "0";
        fraction.assign(fraction.size(), '0');
    }
    for (char c : digits)
        operand.scaled = operand.scaled * 10 + (c - '0');
    for (int i = 0; i < operandScale; ++i)
        operand.scaled = operand.scaled * 10 + (i < fractionDigits ? fraction[i] - '0' : 0);
    operand.negative = random() % 3 == 0;
    operand.typed =
        (operand.negative ? "-" : "") + digits + (fraction.empty() ? "" : "." + fraction);
    return operand;
}

Whole powerOfTen(int n) {
    Whole p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

/// The result line the program must print for a : b with these settings.
std::string expectedDivisionLine(const Operand& a, const Operand& b,
                                 const DivisionSettingsCase& settings) {
    if (b.scaled == 0)
        return "x=Ingen utfall.";
    const int f = settings.fractionDigits;
    const std::string zeroFraction =
        f > 0 ? "." + std::string(static_cast<std::size_t>(f), '0') : "";
    if (a.scaled == 0)
        return "x=0" + zeroFraction;
    // The greatest order k with 10^k |b| <= |a|.
    auto fits = [&](int order) {
        return order >= 0 ? b.scaled * powerOfTen(order) <= a.scaled
                          : b.scaled <= a.scaled * powerOfTen(-order);
    };
    int k = 0;
    while (!fits(k))
        --k;
    while (fits(k + 1))
        ++k;
    if (k < settings.smallestOrder)
        return "Feilmelding: Minstearten valt for tilnærminga er for stor.";
    const int lowest = k - settings.orderCount + 1;
    if (lowest < -f)
        return "Feilmelding: Det må minst vere like mange tidelingar i utfallsarten ved "
               "mellomrekning som i mengde artar ved tilnærminga. Det er trong for éin art i "
               "tillegg når avrunding er valt for tilnærminga.";
    // floor(|a| / |b| / 10^lowest), then written with f digits after the point.
    const Whole numerator = lowest < 0 ? a.scaled * powerOfTen(-lowest) : a.scaled;
    const Whole denominator = lowest > 0 ? b.scaled * powerOfTen(lowest) : b.scaled;
    Whole units = numerator / denominator * powerOfTen(lowest + f);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(units % 10)));
        units /= 10;
    } while (units != 0);
    while (static_cast<int>(digits.size()) <= f)
        digits.insert(digits.begin(), '0');
    const std::size_t point = digits.size() - static_cast<std::size_t>(f);
    std::string line = "x=";
    if (a.negative != b.negative)
        line += "-";
    line += digits.substr(0, point);
    if (f > 0)
        line += "." + digits.substr(point);
    return line;
}

class BatchDivisions : public testing::TestWithParam<DivisionSettingsCase> {};

TEST_P(BatchDivisions, GiveTheExactQuotientCutAtItsLastOrder) {
    const DivisionSettingsCase& c = GetParam();
    std::mt19937_64 random(20261215 + static_cast<unsigned>(c.fractionDigits));
    std::string input;
    std::vector<std::string> equations;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const Operand a = randomOperand(random, 7);
        const Operand b = randomOperand(random, 4);
        const std::string equation = "x=" + a.typed + ":" + b.typed;
        equations.push_back(equation);
        expected.push_back(expectedDivisionLine(a, b, c));
        input += equation + "\n";
    }
    const std::string digits = std::to_string(c.fractionDigits);
    const RunResult run = runProgram({"--batch", "--no-expanded", "--no-tally", "--fraction-digits",
                                      digits, "--final-fraction-digits", digits, "--order-count",
                                      std::to_string(c.orderCount), "--smallest-order",
                                      std::to_string(c.smallestOrder)},
                                     input);
    ASSERT_EQ(run.exitCode, 0);
    std::istringstream lines(run.out);
    std::string line;
    for (std::size_t i = 0; i < equations.size(); ++i) {
        ASSERT_TRUE(std::getline(lines, line)) << "no line for " << equations[i];
        EXPECT_EQ(line, expected[i]) << equations[i];
    }
    EXPECT_FALSE(std::getline(lines, line));
}

INSTANTIATE_TEST_SUITE_P(Settings, BatchDivisions,
                         testing::Values(DivisionSettingsCase{"start_values", 3, 3, -2},
                                         DivisionSettingsCase{"more_digits_and_orders", 6, 5, -4},
                                         DivisionSettingsCase{"whole_numbers_only", 0, 2, 0},
                                         DivisionSettingsCase{"one_order", 2, 1, -2}),
                         test::caseName);

// The program writes a report straight into its output buffer, the lines that fit what is
// left of it at once. A line longer than the whole buffer (a number of 25,000 digits needs
// 75 KB of room) and the lines around it come out as the report written into a string
// does, alone and in a batch between other reports.
TEST(ReportThroughProgram, LinesLongerThanTheOutputBufferComeOutWhole) {
    std::string number;
    for (int k = 0; k < 2500; ++k)
        number += "1234567890";
    const std::string equations = "x=12·34\nx=" + number + "\nx=7\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"x=" + number},
          std::vector<std::string>{"--batch", "--reports"}}) {
        std::istringstream in(equations);
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(cli::runCli(args, in, out, err), 0);
        std::istringstream lines(out.str());
        std::size_t longest = 0;
        for (std::string line; std::getline(lines, line);)
            longest = std::max(longest, line.size());
        ASSERT_GT(3 * longest, std::size_t{1} << 16);
        const RunResult run = runProgram(args, equations);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, out.str()) << args.front();
    }
}

} // namespace
} // namespace tvime
