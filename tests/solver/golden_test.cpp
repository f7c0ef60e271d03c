/*
 * Runs the command line in-process on each case read from the golden folder and compares its
 * output with the stored text, character for character; a passing run must also leave the error
 * stream empty and return 0.
 */
#include <sstream>

#include "cli/run_cli.h"
#include "golden/golden_file.h"
#include "support/table_test.h"

namespace tvime {
namespace {

std::vector<test::GoldenCase> goldenCases() {
    return test::readGoldenFolder(TVIME_GOLDEN_DIR);
}

class GoldenReport : public ::testing::TestWithParam<test::GoldenCase> {};

TEST_P(GoldenReport, PrintsExactlyTheExpectedLines) {
    const test::GoldenCase& golden = GetParam();
    ASSERT_EQ(golden.problem, "");
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = cli::runCli(golden.arguments, in, out, err);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(out.str(), golden.expectedOutput);
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenReport, ::testing::ValuesIn(goldenCases()), test::caseName);

TEST(GoldenFiles, AreThere) {
    // With an empty folder the suite above would run no case at all and still pass; this floor of
    // five turns that into a failure.
    EXPECT_GE(goldenCases().size(), 5u);
}

TEST(GoldenFiles, InputLineSplitsAtTheEndOfFlags) {
    using Words = std::vector<std::string>;
    // After "--" the rest of the line stays one word, spaces included, even when it begins with a
    // minus sign.
    EXPECT_EQ(test::splitInputLine("--canonical -- x + 2 = 5"),
              (Words{"--canonical", "--", "x + 2 = 5"}));
    EXPECT_EQ(test::splitInputLine("--round x=5"), (Words{"--round", "x=5"}));
    EXPECT_EQ(test::splitInputLine("-- -x=5"), (Words{"--", "-x=5"}));
}

} // namespace
} // namespace tvime
