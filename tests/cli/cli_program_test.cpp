#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "golden/golden_file.h"
#include "support/case_name.h"

namespace tvime {
namespace {

using test::PrintTo;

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

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
                         [](const auto& info) { return info.param.name; });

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

INSTANTIATE_TEST_SUITE_P(Chain, RefusedEquation, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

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

} // namespace
} // namespace tvime
