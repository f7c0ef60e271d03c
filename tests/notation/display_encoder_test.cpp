// The encoder writes a working line as the display clean-up would show it: each line of the
// table, read character by character, gives what the clean-up makes of it, and the count
// of characters left out.

#include "notation/display_encoder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string_view>

#include "notation/character_sets.h"
#include "notation/display_cleanup.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::T;
using test::U8;

TEST(DisplayEncoder, WritesEachLineAsTheCleanUpShowsIt) {
    const char* const lines[] = {
        "+(+(x)++(2))=", // a side without minus loses its parentheses
        "-(+(+(5)·+(+(A)/+(1)))-+(+(3)·+(+(A)/-(2))))=", // a side after a minus keeps them
        "++(+(+(7)++(3))·+(+(A)/+(0)))=",                // two signs before the side
        "+-(+(5)·+(+(A)/+(1)))=",                        // a minus among them keeps the side
        "--(+(5)·+(+(A)/+(1)))=",
        "-+(+(5)·+(+(A)/+(1)))=",
        "+(5)=", // a side that is one item
        "-(5)=",
        "+(+(+(A)-+(III))·+(+(A)/+(+(1)++(0))))=", // nested groups and a tally item
        "+(+(12)·+(+(A)/-(0)))=",
        "+(+(+-(3.000)·+(2))++(1))=", // a minus after a sign inside a group stays
        "+(+(+-(+(A)/+(2))·+(2))-+(+-(3)++(4)))=",
        "+-(0.000)=", // a side that is a zero shows no minus
        "-(0)=",
        "+(x)=-(0.00)=",
        "+(+(5)-+(0))=", // a minus that is an operation stays
        "+(+(0)·-(0))=",
    };
    DisplayCleaner cleaner;
    for (const char* line : lines) {
        const Text canonical = T(line);
        DisplayEncoder encoder;
        Text shown;
        encoder.put(canonical, shown);
        const Text expected(cleaner.tidyLine(canonical));
        EXPECT_EQ(U8(shown), U8(expected)) << line;
        EXPECT_EQ(encoder.removed(), canonical.size() - expected.size()) << line;
    }
}

// A group already in shown form stands where its canonical text would, and the lines after
// "#" begin afresh.
TEST(DisplayEncoder, TakesShownGroupsAndBeginsEachLineAfresh) {
    DisplayEncoder body = DisplayEncoder::afterSign();
    Text shownBody;
    body.put(u"(+(5)·+(+(A)/+(1)))", shownBody);
    EXPECT_EQ(U8(shownBody), "(5·(A/1))");

    DisplayEncoder encoder;
    Text out;
    encoder.put(u"+(+", out);
    encoder.putShown(shownBody, body.removed(), out);
    encoder.put(u"++", out);
    encoder.putShown(shownBody, body.removed(), out);
    encoder.put(u")=", out);
    encoder.endLine(out);
    encoder.put(u"-(+(2)·+(3))=", out);
    encoder.endLine(out);
    EXPECT_EQ(U8(out), "(5·(A/1))+(5·(A/1))=#-(2·3)=#");
    const std::size_t canonicalSize =
        std::u16string_view(u"+(+(+(5)·+(+(A)/+(1)))++(+(5)·+(+(A)/+(1))))=#-(+(2)·+(3))=#").size();
    EXPECT_EQ(encoder.removed(), canonicalSize - out.size());
}

// Random working lines, each item in parentheses of its own: every item character and
// every operation, groups nested in groups, one or two signs before each.
class WorkingLineMaker {
  public:
    explicit WorkingLineMaker(unsigned seed) : random_(seed) {}

    Text line() {
        Text out;
        operand(out, 3);
        out.push_back(u'=');
        return out;
    }

  private:
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    void signs(Text& out) {
        constexpr std::u16string_view sign = u"+-";
        out.push_back(sign[pick(2)]);
        if (pick(4) == 0)
            out.push_back(sign[pick(2)]);
    }

    void item(Text& out) {
        constexpr TextView items = sets::shownItems;
        out.push_back(u'(');
        for (std::size_t k = 1 + pick(3); k > 0; --k)
            out.push_back(items[pick(items.size())]);
        out.push_back(u')');
    }

    void operand(Text& out, int depth) {
        signs(out);
        if (depth == 0 || pick(2) == 0) {
            item(out);
            return;
        }
        constexpr std::u16string_view operations = u"+-·:/\\";
        out.push_back(u'(');
        operand(out, depth - 1);
        for (std::size_t k = 1 + pick(2); k > 0; --k) {
            out.push_back(operations[pick(operations.size())]);
            operand(out, depth - 1);
        }
        out.push_back(u')');
    }

    std::mt19937 random_;
};

// The encoder and the clean-up follow one set of rules: on every item character and every
// operation, at any depth, the encoder writes what the clean-up makes of the line.
TEST(DisplayEncoder, AgreesWithTheCleanUpOnRandomWorkingLines) {
    WorkingLineMaker maker(2027);
    DisplayCleaner cleaner;
    for (int n = 0; n < 20000; ++n) {
        const Text canonical = maker.line();
        DisplayEncoder encoder;
        Text shown;
        encoder.put(canonical, shown);
        const Text expected(cleaner.tidyLine(canonical));
        ASSERT_EQ(U8(shown), U8(expected)) << U8(canonical);
        ASSERT_EQ(encoder.removed(), canonical.size() - expected.size()) << U8(canonical);
    }
}

} // namespace
} // namespace tvime
