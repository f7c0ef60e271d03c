// The engine's entry: texts whose length alone decides their refusal are refused before the
// work, and a solve that runs out of memory is refused instead of ending the program.

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "notation/messages.h"
#include "solver/isolation.h"
#include "solver/limits.h"
#include "solver/solve.h"
#include "solver/solve_options.h"
#include "support/sanitizers.h"
#include "support/table_test.h"

// A memory limit is set in a child process of the test, on Linux only, and not under
// AddressSanitizer, which reserves more address space than any limit leaves.
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(TVIME_UNDER_ASAN)
#define TVIME_MEMORY_LIMIT_IN_CHILD 1
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tvime {
namespace {

std::size_t floorOf(TextView text) {
    FormLengthFloor floor;
    floor.add(text);
    return floor.floor();
}

// ---------------------------------------------------------------------------
// The floor of the canonical form's length.

// Equations of nested groups under every operation, with signs before groups and terms,
// signed groups that the canonical form takes out ("-(-5)"), and blanks; many break a
// rule of the check and are left out by the test.
class EquationWriter {
  public:
    explicit EquationWriter(unsigned seed) : random_(seed) {}

    Text equation() {
        unknownPlaced_ = false;
        Text left = side(3);
        Text right = side(3);
        if (!unknownPlaced_)
            (random_() % 2 ? left : right) += random_() % 2 ? u"+x" : u"·x";
        return random_() % 2 ? left + u"=" + right : right + u"=" + left;
    }

  private:
    Text side(int depth) {
        static const TextView families[] = {u"+-", u"·", u":", u"/", u"\\"};
        const TextView family = families[random_() % std::size(families)];
        const int count = 1 + static_cast<int>(random_() % 4);
        Text out = maybeSign();
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                out.push_back(family[random_() % family.size()]);
                if (random_() % 5 == 0)
                    out += maybeSign();
            }
            out += operand(depth);
            if (random_() % 7 == 0)
                out.push_back(u' ');
        }
        return out;
    }

    Text operand(int depth) {
        if (depth > 0 && random_() % 3 == 0)
            return u"(" + side(depth - 1) + u")";
        if (!unknownPlaced_ && random_() % 6 == 0) {
            unknownPlaced_ = true;
            return u"x";
        }
        Text number(1 + random_() % 3, u'7');
        if (random_() % 4 == 0)
            number += u".5";
        return number;
    }

    Text maybeSign() {
        switch (random_() % 6) {
        case 0:
            return u"-";
        case 1:
            return u"+";
        case 2:
            return u"-(-" + Text(1 + random_() % 2, u'3') + u")";
        default:
            return {};
        }
    }

    std::mt19937 random_;
    bool unknownPlaced_ = false;
};

TEST(FormLengthFloor, NeverExceedsTheCanonicalFormOfAnAcceptedEquation) {
    EquationWriter writer(20270103);
    int accepted = 0;
    for (int i = 0; i < 40000; ++i) {
        const Text equation = writer.equation();
        const CheckOutcome checked = checkEquation(equation);
        if (checked.refusal)
            continue;
        ++accepted;
        EXPECT_LE(floorOf(equation), canonicalForm(checked.checkedText).size()) << U8(equation);
    }
    EXPECT_GT(accepted, 2000);
}

TEST(FormLengthFloor, CountsATextGivenInPiecesAsAWhole) {
    EquationWriter writer(7);
    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i) {
        const Text equation = writer.equation();
        FormLengthFloor pieces;
        for (std::size_t at = 0; at < equation.size();) {
            const std::size_t length = random() % 4;
            pieces.add(TextView(equation).substr(at, length));
            at += length;
        }
        EXPECT_EQ(pieces.floor(), floorOf(equation)) << U8(equation);
    }
}

// ---------------------------------------------------------------------------
// Over-long texts at the entry.

Text repeated(TextView piece, std::size_t count) {
    Text out;
    out.reserve(piece.size() * count + 8);
    for (std::size_t i = 0; i < count; ++i)
        out.append(piece);
    return out;
}

// "x=" and `digits` nines: the floor and the canonical form are digits + 8 long.
Text loneNumber(std::size_t digits) {
    return u"x=" + Text(digits, u'9');
}

// Just past the bound, the work itself ends in the same refusal the entry gives at once.
TEST(OverLongText, JustPastTheBoundIsWhatTheIsolationRefusesToo) {
    const Text equation = loneNumber(maxCreationCharacters - 7);
    ASSERT_TRUE(tooLongForItsForms(equation));
    const CheckOutcome checked = checkEquation(equation);
    ASSERT_FALSE(checked.refusal);
    const Isolation isolation = isolateUnknown(canonicalForm(checked.checkedText));
    EXPECT_EQ(isolation.refusal, Refusal(messages::equationTooLong));
    EXPECT_FALSE(tooLongForItsForms(loneNumber(maxCreationCharacters - 8)));
}

struct OverLongCase {
    const char* name;
    Text equation;
};

class OverLongEquation : public ::testing::TestWithParam<OverLongCase> {};

TEST_P(OverLongEquation, IsRefusedByBothEntries) {
    const Text& equation = GetParam().equation;
    const OptionTable options;
    const SolveOutcome whole = solve(equation, options);
    EXPECT_EQ(whole.refusal, Refusal(messages::equationTooLong));
    EXPECT_EQ(whole.report.size(), 0u);
    EXPECT_EQ(solveResult(equation, options).refusal, Refusal(messages::equationTooLong));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverLongEquation,
    ::testing::Values(
        OverLongCase{"sum_of_ones", u"x=" + repeated(u"1+", 4'000'001) + u"1"},
        OverLongCase{"sum_with_the_unknown_last", repeated(u"1+", 4'000'001) + u"x=1"},
        OverLongCase{"long_number", loneNumber(maxCreationCharacters)},
        OverLongCase{"product_of_signed_groups", u"x=2" + repeated(u"·(-5)", 4'000'001)},
        // Refused for its length first, as it would be if its rule came last.
        OverLongCase{"with_a_foreign_character", u"x=" + repeated(u"1+", 4'000'001) + u"a"}),
    test::caseName);

TEST(OverLongText, OfBlanksAroundAnEquationIsSolved) {
    const Text equation = Text(30'000'000, u' ') + u"x+2=5" + Text(30'000'000, u' ');
    const ResultOutcome outcome = solveResult(equation, OptionTable());
    ASSERT_FALSE(outcome.refused()) << U8(outcome.refusal.message());
    EXPECT_EQ(U8(outcome.resultLine), "x=3.000");
}

// ---------------------------------------------------------------------------
// Exhausted memory.

#ifdef TVIME_MEMORY_LIMIT_IN_CHILD

// The address space this process uses now, in bytes.
std::size_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `body` in a child whose address space may grow by `room` bytes only; the child's
// exit code is `body`'s count of failed checks, written out on its standard error.
int failuresUnderMemoryLimit(std::size_t room, int (*body)()) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return 200;
    if (child == 0) {
        const rlim_t limit = addressSpaceInUse() + room;
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

int checkSolvesUnderTheLimit() {
    int failures = 0;
    const auto expect = [&](bool holds, const char* what) {
        if (!holds) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };
    const OptionTable options;
    // A product of two 20-digit numbers with all working writes a report of 33.8 MB.
    const Text product = u"x=99999999999999999999·99999999999999999999";
    const SolveOutcome big = solve(product, options);
    expect(big.refusal == Refusal(messages::outOfMemory), "the long report is refused");
    expect(big.report.size() == 0, "the refusal has no report");
    const SolveOutcome small = solve(u"x+2=5", options);
    expect(!small.refused() && small.report.size() > 0, "the next solve has its report");
    const ResultOutcome result = solveResult(u"x+2=5", options);
    expect(!result.refused() && result.resultLine == u"x=3.000", "a result line after it");
    expect(solve(product, options).refusal == Refusal(messages::outOfMemory),
           "the long report is refused again");
    return failures;
}

#endif

TEST(OutOfMemory, IsARefusalAndTheNextSolveWorks) {
#ifdef TVIME_MEMORY_LIMIT_IN_CHILD
    EXPECT_EQ(failuresUnderMemoryLimit(std::size_t{48} << 20, checkSolvesUnderTheLimit), 0);
#else
    GTEST_SKIP() << "no memory limit for a child process here (Linux only, not under ASan)";
#endif
}

} // namespace
} // namespace tvime
