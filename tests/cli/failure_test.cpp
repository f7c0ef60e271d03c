// tvime-cli at the edges, run as a shell runs it: a standard output that cannot be
// written, a standard input that cannot be read, too little memory, lines too long to
// solve. Nothing is lost without a word, and nothing ends a batch early that need not.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "golden/golden_file.h"
#include "support/data_file.h"
#include "support/sanitizers.h"
#include "support/table_test.h"

namespace tvime {
namespace {

namespace fs = std::filesystem;
using test::readWholeFile;

const std::string productOfTwentyDigits = "x=99999999999999999999·99999999999999999999";
const std::string refusalTitle = "Feilmelding: ";
const std::string outOfMemory = "Tvime har ikkje nok minne til denne rekninga. Prøv eit mindre "
                                "tvime eller vis mindre av rekninga.";
const std::string tooLong =
    "Tvimet er for langt: formene av det vart for lange til å visast. Bruk eit kortare tvime.";

// A folder of its own for one test's files, removed at the end.
class Scratch {
  public:
    Scratch()
        : folder_(fs::temp_directory_path() /
                  ("tvime_cli_failure_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(folder_);
    }
    ~Scratch() { fs::remove_all(folder_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::string write(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }

  private:
    fs::path folder_;
};

struct ShellRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `script` under sh with $CLI set to the built program; its standard output and
// error are taken from the files the script is given as $OUT and $ERR.
ShellRun runShell(const Scratch& scratch, const std::string& script) {
    const std::string command = "CLI='" + std::string(TVIME_CLI_PATH) + "' OUT='" +
                                scratch.path("out") + "' ERR='" + scratch.path("err") + "' IN='" +
                                scratch.path("in") + "' sh -c '" + script + "'";
    const int status = std::system(command.c_str());
    ShellRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = fs::exists(scratch.path("out")) ? readWholeFile(scratch.path("out")) : "";
    run.err = fs::exists(scratch.path("err")) ? readWholeFile(scratch.path("err")) : "";
    return run;
}

// ---------------------------------------------------------------------------
// Writes and reads that fail.

struct FailureCase {
    const char* name;
    const char* script; // in single quotes for sh: no single quote inside
    const char* input;
    const char* err;
};

class FailedReadOrWrite : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedReadOrWrite, IsNamedOnStandardErrorAndExitsWithThree) {
    const FailureCase& c = GetParam();
    Scratch scratch;
    scratch.write("in", c.input);
    const ShellRun run = runShell(scratch, c.script);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, std::string(c.err) + "\n");
}

const char full[] = "tvime-cli: kan ikkje skrive til standard ut: ingen plass att på eininga";
const char closedOut[] = "tvime-cli: kan ikkje skrive til standard ut: ikkje open";

const FailureCase failureCases[] = {
    {"long_report_to_a_full_device",
     "\"$CLI\" -- \"x=99999999999999999999·99999999999999999999\" >/dev/full 2>\"$ERR\"", "", full},
    {"short_report_to_a_full_device", "\"$CLI\" x+2=5 >/dev/full 2>\"$ERR\"", "", full},
    {"batch_to_a_full_device", "\"$CLI\" --batch <\"$IN\" >/dev/full 2>\"$ERR\"", "x+2=5\nx=1:3\n",
     full},
    {"batch_reports_to_a_full_device", "\"$CLI\" --batch --reports <\"$IN\" >/dev/full 2>\"$ERR\"",
     "x+2=5\n5=5\n", full},
    {"help_to_a_full_device", "\"$CLI\" --help >/dev/full 2>\"$ERR\"", "", full},
    {"version_to_a_full_device", "\"$CLI\" --version >/dev/full 2>\"$ERR\"", "", full},
    {"report_to_a_closed_output", "\"$CLI\" x+2=5 >&- 2>\"$ERR\"", "", closedOut},
    {"batch_to_a_closed_output", "\"$CLI\" --batch <\"$IN\" >&- 2>\"$ERR\"", "x+2=5\n", closedOut},
    {"batch_from_a_folder", "\"$CLI\" --batch </ >\"$OUT\" 2>\"$ERR\"", "",
     "tvime-cli: kan ikkje lese frå standard inn: det er ei mappe, ikkje ei fil"},
    {"batch_from_a_closed_input", "\"$CLI\" --batch <&- >\"$OUT\" 2>\"$ERR\"", "",
     "tvime-cli: kan ikkje lese frå standard inn: ikkje open"},
};

INSTANTIATE_TEST_SUITE_P(Streams, FailedReadOrWrite, ::testing::ValuesIn(failureCases),
                         test::caseName);

// A real file system that fills up: a tmpfs of 1 MB in a mount namespace of the test's own.
TEST(FailedWrite, ToAFullFileSystemIsNamedAndExitsWithThree) {
    Scratch scratch;
    scratch.write("in", "x=1+1\n" + productOfTwentyDigits + "\nx+2=5\n");
    fs::create_directories(scratch.path("small"));
    const ShellRun probe =
        runShell(scratch, "unshare -m true >/dev/null 2>&1 && command -v mount >/dev/null");
    if (probe.exitCode != 0)
        GTEST_SKIP() << "no mount namespace here (needs root and unshare)";
    const std::string small = scratch.path("small");
    scratch.write("full.sh", "mount -t tmpfs -o size=1m tvime \"" + small +
                                 "\" || exit 99\n"
                                 "\"$CLI\" --batch --reports <\"$IN\" >\"" +
                                 small + "/report\" 2>\"$ERR\"\n");
    const ShellRun run = runShell(scratch, "unshare -m sh \"" + scratch.path("full.sh") + "\"");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, std::string(full) + "\n");
}

// ---------------------------------------------------------------------------
// Too little memory: the solve that needs more is refused, the batch goes on.

// The address space a tvime-cli of this build needs for everyday solves, and less than
// the long product's report needs.
const char memoryLimit[] = "ulimit -v 60000; ";

TEST(OutOfMemory, InABatchRefusesThatLineAndAnswersTheNext) {
#ifdef TVIME_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
    Scratch scratch;
    scratch.write("in", "x+2=5\n" + productOfTwentyDigits + "\nx=1:3\n");
    const ShellRun run =
        runShell(scratch, std::string(memoryLimit) +
                              "\"$CLI\" --batch --reports --no-expanded --no-tally <\"$IN\" "
                              ">\"$OUT\" 2>\"$ERR\"");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // The product without working fits; with it, it does not.
    const ShellRun withWorking =
        runShell(scratch, std::string(memoryLimit) +
                              "\"$CLI\" --batch --reports <\"$IN\" >\"$OUT\" 2>\"$ERR\"");
    EXPECT_EQ(withWorking.exitCode, 0);
    EXPECT_EQ(withWorking.err, "");
    const std::string refusal = refusalTitle + outOfMemory + "\n\f\n";
    const std::size_t at = withWorking.out.find(refusal);
    ASSERT_NE(at, std::string::npos) << withWorking.out.substr(0, 400);
    // Before it the first report, after it the third, each as a working output gives it.
    const ShellRun free = runShell(
        scratch, "printf \"x+2=5\\nx=1:3\\n\" | \"$CLI\" --batch --reports >\"$OUT\" 2>\"$ERR\"");
    const std::size_t firstEnd = free.out.find("\f\n") + 2;
    EXPECT_EQ(withWorking.out.substr(0, at), free.out.substr(0, firstEnd));
    EXPECT_EQ(withWorking.out.substr(at + refusal.size()), free.out.substr(firstEnd));
#endif
}

TEST(OutOfMemory, OfOneEquationPrintsTheMessageAndExitsWithOne) {
#ifdef TVIME_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
    Scratch scratch;
    const ShellRun run = runShell(scratch, std::string(memoryLimit) + "\"$CLI\" -- \"" +
                                               productOfTwentyDigits + "\" >\"$OUT\" 2>\"$ERR\"");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, outOfMemory + "\n");
#endif
}

// ---------------------------------------------------------------------------
// Lines whose length alone decides their refusal are read past, not kept.

std::string repeated(const std::string& piece, std::size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

struct LongLineCase {
    const char* name;
    std::string line;
    std::string answer; // without "Feilmelding: "
};

class LongLine : public ::testing::TestWithParam<LongLineCase> {};

TEST_P(LongLine, IsAnsweredAndTheBatchGoesOn) {
    const LongLineCase& c = GetParam();
    Scratch scratch;
    scratch.write("in", "x+2=5\n" + c.line + "\nx=1:3");
    for (const char* mode : {"--batch", "--batch --reports --no-expanded --no-tally"}) {
        const ShellRun run =
            runShell(scratch, "\"$CLI\" " + std::string(mode) + " <\"$IN\" >\"$OUT\" 2>\"$ERR\"");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("\n" + refusalTitle + c.answer + "\n"), std::string::npos)
            << mode << ": " << run.out.substr(0, 300);
        const ShellRun shortOnes = runShell(scratch, "printf \"x+2=5\\nx=1:3\" | \"$CLI\" " +
                                                         std::string(mode) + " >\"$OUT\"");
        const std::string answered = run.out;
        std::string rest = answered;
        rest.erase(rest.find(refusalTitle + c.answer + "\n"),
                   refusalTitle.size() + c.answer.size() + 1 +
                       (std::string(mode) == "--batch" ? 0 : 2));
        EXPECT_EQ(rest, shortOnes.out) << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LongLine,
    ::testing::Values(
        LongLineCase{"sum_of_ones", "x=" + repeated("1+", 5'000'000) + "1", tooLong},
        LongLineCase{"sum_with_the_unknown_last", repeated("1+", 5'000'000) + "x=1", tooLong},
        LongLineCase{"long_number_with_cr_lf", "x=" + std::string(20'000'000, '9') + "\r", tooLong},
        LongLineCase{"product_with_middle_dots", "x=2" + repeated("·(-5)", 4'000'001), tooLong},
        // Blanks do not count: the equation inside is solved, and a foreign character in a
        // long line gets the check's own message.
        LongLineCase{"blanks_around_a_refused_equation",
                     std::string(3'000'000, ' ') + "x=5a" + std::string(3'000'000, ' '),
                     "Bruk kun teikna; x0123456789.+-·:/\\=()."}),
    test::caseName);

// ---------------------------------------------------------------------------
// The version and the hint for an equation beginning with "-".

TEST(Version, IsTheProjectsOwnOnStandardOutput) {
    Scratch scratch;
    const ShellRun run = runShell(scratch, "\"$CLI\" --version >\"$OUT\" 2>\"$ERR\"");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string("tvime-cli ") + TVIME_PROJECT_VERSION + "\n");
}

TEST(UsageError, OfAnEquationBeginningWithMinusSaysToPutItAfterTheDoubleDash) {
    Scratch scratch;
    const ShellRun run = runShell(scratch, "\"$CLI\" -x=5 >\"$OUT\" 2>\"$ERR\"");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find("Usage:")),
              "tvime-cli: unknown option -x=5\n"
              "tvime-cli: eit tvime som byrjar med \"-\", skal stå etter \"--\": "
              "tvime-cli -- '-x=5'\n");
    const ShellRun followed = runShell(scratch, "\"$CLI\" -- -x=5 >\"$OUT\" 2>\"$ERR\"");
    EXPECT_EQ(followed.exitCode, 0);
}

} // namespace
} // namespace tvime
