// A batch answers each line before it waits for more input, so a script can feed one line
// and read its answer; input that is already there is answered without waiting.

#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "support/table_test.h"

namespace tvime {
namespace {

// Standard output as a pipe shows it: only what has been flushed.
class FlushedOutput final : public std::streambuf {
  public:
    const std::string& flushed() const { return flushed_; }
    std::size_t flushes() const { return flushes_; }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            pending_.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int sync() override {
        flushed_ += pending_;
        pending_.clear();
        ++flushes_;
        return 0;
    }

  private:
    std::string pending_;
    std::string flushed_;
    std::size_t flushes_ = 0;
};

// Standard input arriving in pieces: a piece is there at once, the next one only after a
// wait. At each wait it notes what the reader of the output has seen by then.
class PiecewiseInput final : public std::streambuf {
  public:
    PiecewiseInput(std::vector<std::string> pieces, const FlushedOutput& output)
        : pieces_(std::move(pieces)), output_(output) {}
    const std::vector<std::string>& seenAtEachWait() const { return seen_; }

  protected:
    // Like a pipe, it cannot tell whether more will come.
    std::streamsize showmanyc() override { return 0; }
    int_type underflow() override {
        seen_.push_back(output_.flushed());
        if (next_ == pieces_.size())
            return traits_type::eof();
        std::string& piece = pieces_[next_++];
        setg(piece.data(), piece.data(), piece.data() + piece.size());
        return traits_type::to_int_type(piece.front());
    }

  private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
    const FlushedOutput& output_;
    std::vector<std::string> seen_;
};

// How many answers an output holds: a line each, or a report ended by a form-feed line.
std::size_t answers(const std::string& output, bool reports) {
    const std::string end = reports ? "\f\n" : "\n";
    std::size_t count = 0;
    for (std::size_t at = output.find(end); at != std::string::npos;
         at = output.find(end, at + end.size()))
        ++count;
    return count;
}

struct PiecesCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> pieces;
    /// Answers seen at each wait: before the first piece, after each piece, at the end.
    std::vector<std::size_t> answeredAtEachWait;
};

class BatchInPieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(BatchInPieces, AnswersEveryWholeLineBeforeWaiting) {
    const PiecesCase& c = GetParam();
    const bool reports = c.args.size() > 1;
    FlushedOutput output;
    PiecewiseInput input(c.pieces, output);
    std::istream in(&input);
    std::ostream out(&output);
    std::ostringstream err;
    EXPECT_EQ(cli::runCli(c.args, in, out, err), 0);
    std::vector<std::size_t> answered;
    for (const std::string& seen : input.seenAtEachWait())
        answered.push_back(answers(seen, reports));
    EXPECT_EQ(answered, c.answeredAtEachWait);
    // One flush before each wait and one at the end, none for each line.
    EXPECT_EQ(output.flushes(), c.answeredAtEachWait.size() + 1);

    // In the end the output is the same as for the whole input at once.
    std::string whole;
    for (const std::string& piece : c.pieces)
        whole += piece;
    std::istringstream allAtOnce(whole);
    std::ostringstream expected;
    cli::runCli(c.args, allAtOnce, expected, err);
    EXPECT_EQ(output.flushed(), expected.str());
    EXPECT_EQ(err.str(), "");
}

const std::vector<std::string> batch = {"--batch"};
const std::vector<std::string> reports = {"--batch", "--reports"};

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchInPieces,
    ::testing::Values(
        PiecesCase{"OneLinePerPiece", batch, {"x+2=5\n", "x=1+1\n", "x=2·3\n"}, {0, 1, 2, 3}},
        PiecesCase{
            "LineSplitAcrossPieces", batch, {"x+2=5\nx=1", "+1\r", "\n", "x=4\n"}, {0, 1, 1, 2, 3}},
        PiecesCase{"ManyLinesInOnePiece", batch, {"x+2=5\nx=1+1\nx=2·3\nx=\n"}, {0, 4}},
        PiecesCase{"LastLineWithoutItsEnd", batch, {"x+2=5\n", "x=1+1"}, {0, 1, 1}},
        PiecesCase{"RefusalsToo", batch, {"x+=5\n", "x=1:0\n"}, {0, 1, 2}},
        PiecesCase{"WholeReports", reports, {"x+2=5\nx=1", "+1\n", "x=3\n"}, {0, 1, 2, 3}}),
    test::caseName);

} // namespace
} // namespace tvime
