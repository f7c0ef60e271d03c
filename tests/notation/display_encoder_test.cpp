// The encoder writes a working line as the display clean-up would show it: each line of the
// table, read character by character, gives what the clean-up makes of it, and the count
// of characters left out.

#include "notation/display_encoder.h"

#include <gtest/gtest.h>

#include "canonical_writer.h"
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
        "+(+(0)·-(0))=", // a zero shows no minus sign wherever it stands
        "+(+(+(0)·+(+(A)/-(0)))++(+(1)·+(+(A)/+(+(1)+-(0)))))=",
        "+(+(+(-(0)-+(1))·+(+(A)/-(3))))=",
        "-(+(-(0)-+(1))·+(+(A)/-(3)))=",
        "+(+(5)--(0.00))=",
        "--(0)=",
        "+(+(A)/-(0.01))=",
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

// A "-" that is a sign (at the start, after "(" or an operation) before a whole numeral of
// zeros: what no shown line has.
bool showsSignedZero(TextView line) {
    for (std::size_t k = 0; k < line.size(); ++k) {
        if (line[k] != u'-' ||
            (k > 0 && TextView(u"(+-·:/\\=").find(line[k - 1]) == TextView::npos))
            continue;
        std::size_t end = k + 1;
        if (end == line.size() || line[end] != u'0')
            continue;
        while (end < line.size() && (line[end] == u'0' || line[end] == u'.'))
            ++end;
        if (end == line.size() || sets::shownItems.find(line[end]) == TextView::npos)
            return true;
    }
    return false;
}

// The encoder and the clean-up follow one set of rules: on random working lines of every
// item character and every operation, nested, with signs doubled here and there, the
// encoder writes what the clean-up makes of the line, and neither shows a zero with a
// minus sign. The second writer's items are mostly zeros.
TEST(DisplayEncoder, AgreesWithTheCleanUpOnRandomWorkingLines) {
    test::CanonicalWriter writers[] = {test::CanonicalWriter(2027u, sets::shownItems, true),
                                       test::CanonicalWriter(23u, u"000.5A", true)};
    DisplayCleaner cleaner;
    for (test::CanonicalWriter& writer : writers)
        for (int n = 0; n < 20000; ++n) {
            const Text canonical = writer.workingLine();
            DisplayEncoder encoder;
            Text shown;
            encoder.put(canonical, shown);
            const Text expected(cleaner.tidyLine(canonical));
            ASSERT_EQ(U8(shown), U8(expected)) << U8(canonical);
            ASSERT_EQ(encoder.removed(), canonical.size() - expected.size()) << U8(canonical);
            ASSERT_FALSE(showsSignedZero(shown)) << U8(canonical);
        }
}

} // namespace
} // namespace tvime
