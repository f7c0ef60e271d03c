#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "solver/analysis.h"
#include "solver/report.h"
#include "support/table_test.h"

namespace tvime {
namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const LineList& list) {
    Lines out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(U8(list[i]));
    return out;
}

LineList listOf(const Lines& lines) {
    LineList list;
    for (const auto& line : lines)
        list.append(T(line));
    return list;
}

// The results of a solve of x + 2 = 5 with the start-up settings, as the
// isolation and the evaluation hand them over. One tally line stands in for
// the working of the subtraction.
struct SumExample {
    Text canonical = T("+(+(x)++(2))=+(5)");
    Text resultLine = T("+(x)=+(3.000)");
    Text creationList = T("+(+(x)++(2))=+(5)#+++(x)=+(+(5)-+++(2))#++(x)=+(+(5)-+++(2))#"
                          "+(x)=+(+(5)-+++(2))#+(x)=+(+(5)-++(2))#+(x)=+(+(5)-+(2))#");
    Text calculationList = T("+(x)=#+(+(5)-+(2))=##Fråtrekkjing:#+(+(5)-+(2))=#"
                             "+(+(IIIII)-+(II))=#+(3.000)##++(3.000)=#+(3.000)#");
    Analysis analysis = analyseCanonicalText(canonical);

    ReportInputs inputs() const {
        return ReportInputs{canonical,       resultLine, creationList, u"5",
                            calculationList, u"2",       analysis};
    }
};

// The whole report of x + 2 = 5 without the analysis section, as each notation writes it.
struct WholeReportCase {
    const char* name;
    ReportSwitches switches;
    Lines expected;
};

class WholeReport : public ::testing::TestWithParam<WholeReportCase> {};

TEST_P(WholeReport, WritesEveryLineOfTheSumExample) {
    EXPECT_EQ(linesOf(writeReport(SumExample().inputs(), GetParam().switches)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeReport,
    ::testing::Values(
        // Kept canonical: every form as the solve wrote it.
        WholeReportCase{"keeps_the_canonical_notation_when_asked",
                        {true, false},
                        {"Tvime:",
                         "+(+(x)++(2))=+(5)",
                         "Utfall:",
                         "+(x)=+(3.000)",
                         "",
                         "Skaping:",
                         "+(+(x)++(2))=+(5)",
                         "+++(x)=+(+(5)-+++(2))",
                         "++(x)=+(+(5)-+++(2))",
                         "+(x)=+(+(5)-+++(2))",
                         "+(x)=+(+(5)-++(2))",
                         "+(x)=+(+(5)-+(2))",
                         "",
                         "Rekning:",
                         "+(x)=",
                         "+(+(5)-+(2))=",
                         "",
                         "Fråtrekkjing:",
                         "+(+(5)-+(2))=",
                         "+(+(IIIII)-+(II))=",
                         "+(3.000)",
                         "",
                         "++(3.000)=",
                         "+(3.000)",
                         "",
                         "Utfall:",
                         "+(x)=+(3.000)"}},
        // Tidied: forms read as written by hand, repeated lines and the write-back dropped.
        WholeReportCase{
            "tidies_forms_drops_repeats_and_the_write_back",
            {false, false},
            {"Tvime:", "x+2=5",     "Utfall:",  "x=3.000", "",      "Skaping:", "x+2=5",
             "x=5-2",  "",          "Rekning:", "x=",      "5-2=",  "",         "Fråtrekkjing:",
             "5-2=",   "IIIII-II=", "3.000",    "",        "3.000", "",         "Utfall:",
             "x=3.000"}}),
    test::caseName);

TEST(Report, ResolutionSectionListsTheAnalysis) {
    const SumExample example;
    const Lines section = {"",
                           "Oppløysing:",
                           "Mengde ejom: 4",
                           "Mengde `med`: 4",
                           "Mengde `mot`: 0",
                           "",
                           "Mengde kest: 3",
                           "Mengde medkest: 3",
                           "Mengde motkest: 0",
                           "Mengde gjerningar: 2",
                           "Mengde tilleggjingar: 1",
                           "Mengde fråtrekkjingar: 0",
                           "Mengde gongingar: 0",
                           "Mengde delingar: 0",
                           "Mengde opphøgjingar: 0",
                           "Mengde nedhøgjingar: 0",
                           "Mengde samanlikningar: 1",
                           "Mengde parentesar: 4",
                           "Mengde medparentesar: 4",
                           "Mengde motparentesar: 0",
                           "Mengde lag: 2",
                           "Mengde halvtvime: 2",
                           "Mengde medhalvtvime: 2",
                           "Mengde mothalvtvime: 0",
                           "Mengde ekest: 3",
                           "Mengde medekest: 3",
                           "Mengde motekest: 0",
                           "Mengde skapingar: 5",
                           "Mengde rekningar: 2",
                           "",
                           "Mengde virkarar: 1",
                           "Mengde lufer: 0",
                           "Mengde nufer: 1",
                           "Mengde vararar: 5",
                           "Mengde sufer: 4",
                           "Mengde kufer: 1",
                           "",
                           "Kest:",
                           "+(x)",
                           "+(2)",
                           "+(5)",
                           "",
                           "Gjerningar:",
                           "+",
                           "=",
                           "",
                           "Parentesar:",
                           "+(x)",
                           "+(2)",
                           "+(+(x)++(2))",
                           "+(5)",
                           "",
                           "Lag:",
                           "Halvtvime:",
                           "+(+(x)++(2))",
                           "+(5)",
                           "Ekest:",
                           "+(x)",
                           "+(2)",
                           "+(5)"};
    // Tidied or not, the section reads the same: its counted lines are the
    // empty line, the heading and tallies, which the clean-up leaves alone.
    for (bool keepCanonical : {true, false}) {
        const Lines report = linesOf(writeReport(example.inputs(), {keepCanonical, true}));
        ASSERT_GE(report.size(), section.size());
        const Lines tail(report.end() - static_cast<std::ptrdiff_t>(section.size()), report.end());
        EXPECT_EQ(tail, section) << "keepCanonical " << keepCanonical;
    }
}

TEST(Report, CounterCoversTheOverviewAndTheOperationAndSideEntries) {
    const SumExample example;
    const CountedLines plain = writeReportLines(example.inputs(), false);
    EXPECT_EQ(plain.counter, static_cast<std::int64_t>(plain.lines.size()));
    const CountedLines withSection = writeReportLines(example.inputs(), true);
    // Two operations ("+", "=") and two sides join the counted lines.
    EXPECT_EQ(withSection.counter, plain.counter + 4);
}

struct LineCase {
    const char* name;
    const char* line;
    const char* tidied;
};

class TidyLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TidyLine, ReadsAsAPersonWritesIt) {
    EXPECT_EQ(U8(tidyReportLine(T(GetParam().line))), GetParam().tidied);
}

const LineCase lineCases[] = {
    {"equation", "+(+(x)++(2))=+(5)", "x+2=5"},
    {"form_with_signs_to_merge", "+++(x)=+(+(5)-+++(2))", "x=5-2"},
    {"open_right_side_keeps_its_equals", "+(+(5)-+(2))=", "5-2="},
    {"write_back_before_merge", "++(3.000)=", "3.000="},
    {"unknown_alone", "+(x)=", "x="},
    {"result", "+(3.000)", "3.000"},
    {"negative_result", "-(3.000)", "-3.000"},
    {"heading_is_left_alone", "Fråtrekkjing:", "Fråtrekkjing:"},
    {"single_sign_is_left_alone", "+", "+"},
    {"empty_line", "", ""},
    {"no_result", "+(x)=Ingen utfall.", "x=Ingen utfall."},
};

INSTANTIATE_TEST_SUITE_P(Lines, TidyLine, ::testing::ValuesIn(lineCases), test::caseName);

TEST(ReportPasses, CleanUpTouchesOnlyCountedLines) {
    const CountedLines report{listOf({"+(3)", "+(4)", "+(5)"}), 1};
    EXPECT_EQ(linesOf(cleanUpPass(report)), (Lines{"3", "4", "+(5)"}));
}

struct RepeatCase {
    const char* name;
    Lines lines;
    std::int64_t counter;
    Lines expected;
    std::int64_t expectedCounter;
};

class RepeatPass : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatPass, DropsEqualNeighboursWithinTheCounter) {
    const RepeatCase& c = GetParam();
    const CountedLines out = repeatPass({listOf(c.lines), c.counter});
    EXPECT_EQ(linesOf(out.lines), c.expected);
    EXPECT_EQ(out.counter, c.expectedCounter);
}

const RepeatCase repeatCases[] = {
    // Every deletion lowers the counter by one.
    {"run_of_equal_lines_keeps_one", {"a", "a", "a", "b"}, 3, {"a", "b"}, 1},
    {"separated_equal_lines_both_stay", {"a", "b", "a"}, 2, {"a", "b", "a"}, 2},
    // The pass ends with the line whose number is the counter.
    {"lines_past_the_counter_are_not_compared", {"a", "b", "b"}, 0, {"a", "b", "b"}, 0},
    {"line_at_the_counter_meets_its_successor", {"a", "b", "b"}, 1, {"a", "b"}, 0},
    // Lines beyond the last read as empty: deleting them changes nothing,
    // yet the counter still goes down.
    {"empty_lines_beyond_the_end", {"a"}, 1, {"a"}, 0},
    {"trailing_empty_line_meets_lines_beyond", {"a", ""}, 2, {"a", ""}, 0},
    {"stops_once_the_counter_passes_the_line", {"a", "a", "a", "a"}, 1, {"a", "a"}, -1},
};

INSTANTIATE_TEST_SUITE_P(Passes, RepeatPass, ::testing::ValuesIn(repeatCases), test::caseName);

struct TailCase {
    const char* name;
    Lines lines;
    std::int64_t counter;
    Lines expected;
};

class TailPass : public ::testing::TestWithParam<TailCase> {};

TEST_P(TailPass, DropsALineWhoseSuccessorLacksItsLastCharacter) {
    const TailCase& c = GetParam();
    EXPECT_EQ(linesOf(tailPass({listOf(c.lines), c.counter})), c.expected);
}

const TailCase tailCases[] = {
    {"write_back_before_its_value", {"3.000=", "3.000", ""}, 2, {"3.000", ""}},
    // The line that moves up into the place of a deleted one is not compared.
    {"moved_up_line_is_kept", {"abc", "ab", "a"}, 2, {"ab", "a"}},
    {"next_line_is_compared_after_the_moved_one", {"abc", "ab", "xy", "x"}, 3, {"ab", "x"}},
    {"one_character_lines_stay", {"a", ""}, 1, {"a", ""}},
    {"lines_past_the_counter_stay", {"x", "ab", "a"}, 0, {"x", "ab", "a"}},
    {"line_at_the_counter_is_compared", {"x", "ab", "a"}, 1, {"x", "a"}},
};

INSTANTIATE_TEST_SUITE_P(Passes, TailPass, ::testing::ValuesIn(tailCases), test::caseName);

// The passes run as stages of one stream in the report; run one after the
// other over whole lists they must give the same lines, whatever the lines
// and the counter.
TEST(ReportPasses, StreamedGiveWhatTheyGiveOneAfterTheOther) {
    const Lines alphabet = {"", "a", "ab", "abc", "+(3)", "3", "3=", "++(3)=", "x"};
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 3000; ++round) {
        Lines lines(next(9));
        for (auto& line : lines)
            line = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
        const auto counter =
            static_cast<std::int64_t>(next(static_cast<std::uint32_t>(lines.size()) + 3)) - 1;
        const CountedLines report{listOf(lines), counter};
        const CountedLines cleaned{cleanUpPass(report), counter};
        const LineList oneAfterTheOther = tailPass(repeatPass(cleaned));
        ASSERT_EQ(linesOf(tidyReport(report)), linesOf(oneAfterTheOther))
            << "round " << round << ", counter " << counter;
    }
}

// Entry texts split the plain way: at every "#", the rest after the last "#"
// an entry of its own unless it is empty.
Lines entriesSplitPlainly(const Text& entries) {
    Lines out;
    Text current;
    for (const char16_t c : entries)
        if (c == u'#') {
            out.push_back(U8(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    if (!current.empty())
        out.push_back(U8(current));
    return out;
}

// Every text of up to nine characters over an alphabet whose other letters
// come close to "#" (U+0023): "ģ" (U+0123) shares its low byte, "⌀" (U+2300)
// its high byte as a low one, and "耣" (U+8023) differs in the top bit alone.
// The scans compare eight characters at once with SSE2 and four elsewhere, so
// lengths up to nine put "#" at every place of a block and just past its end.
TEST(EntryScanning, FindsCountsAndSplitsAsThePlainSplit) {
    const Text alphabet = T("#ģ⌀耣");
    for (std::size_t length = 0; length <= 9; ++length) {
        std::size_t texts = 1;
        for (std::size_t k = 0; k < length; ++k)
            texts *= alphabet.size();
        for (std::size_t code = 0; code < texts; ++code) {
            Text entries;
            for (std::size_t rest = code, k = 0; k < length; ++k, rest /= alphabet.size())
                entries.push_back(alphabet[rest % alphabet.size()]);
            const Lines expected = entriesSplitPlainly(entries);

            Lines split;
            forEachEntry(entries, [&](TextView entry) { split.push_back(U8(entry)); });
            ASSERT_EQ(split, expected) << U8(entries);
            ASSERT_EQ(entryCount(entries), expected.size()) << U8(entries);
            LineList list;
            list.appendEntries(entries);
            ASSERT_EQ(linesOf(list), expected) << U8(entries);
            ASSERT_EQ(countCharacter(entries, u'#'),
                      static_cast<std::size_t>(std::count(entries.begin(), entries.end(), u'#')));
            for (std::size_t from = 0; from <= length + 1; ++from)
                ASSERT_EQ(findCharacter(entries, u'#', from), entries.find(u'#', from))
                    << U8(entries) << " from " << from;
        }
    }
}

// Long lists of report lines are split and counted the same way when entries are long
// or short (the "#" of sixteen characters are found at once), dense with "#" or with the
// characters that come close to it, and when the characters sought lie above the byte range.
TEST(EntryScanning, LongEntriesOfManyCharacters) {
    std::mt19937 random(5u);
    const Text alphabets[] = {T("#+(x)·=0123456789IA⌣"), T("#ģ⌀耣"), T("##a"),
                              T("#aaaaaaaaaaaaaaaaaaaaaaaaaaaaa")};
    for (const Text& alphabet : alphabets) {
        for (int round = 0; round < 300; ++round) {
            Text entries;
            const int length = std::uniform_int_distribution<int>(0, 300)(random);
            for (int i = 0; i < length; ++i)
                entries.push_back(alphabet[std::uniform_int_distribution<std::size_t>(
                    0, alphabet.size() - 1)(random)]);
            const Lines expected = entriesSplitPlainly(entries);
            ASSERT_EQ(entryCount(entries), expected.size()) << U8(entries);
            Lines split;
            forEachEntry(entries, [&](TextView entry) { split.push_back(U8(entry)); });
            ASSERT_EQ(split, expected) << U8(entries);
            LineList list;
            list.appendEntries(entries);
            ASSERT_EQ(linesOf(list), expected) << U8(entries);
            for (const char16_t sought : {u'·', u'⌣', u'='})
                ASSERT_EQ(findCharacter(entries, sought, 0), entries.find(sought)) << U8(entries);
        }
    }
}

// A count over more characters than one lane of sixteen bits can hold, every one a match
// or every other one.
TEST(EntryScanning, CountsBeyondWhatOneLaneHolds) {
    const Text all(600001, u'#');
    EXPECT_EQ(countCharacter(all, u'#'), all.size());
    Text alternate;
    for (std::size_t k = 0; k < 600001; ++k)
        alternate.push_back(k % 2 == 0 ? u'#' : u'·');
    EXPECT_EQ(countCharacter(alternate, u'#'), 300001u);
    EXPECT_EQ(countCharacter(alternate, u'·'), 300000u);
    EXPECT_EQ(findCharacter(all, u'·', 0), TextView::npos);
}

// The stream of the report gives what the three passes give one after the
// other over the written lines, on whole solves with every line tidied.
TEST(Report, TidiedReportOfASolveIsThePassesOneAfterTheOther) {
    const SumExample example;
    for (const bool showResolution : {false, true}) {
        const CountedLines written = writeReportLines(example.inputs(), showResolution);
        const CountedLines cleaned{cleanUpPass(written), written.counter};
        EXPECT_EQ(linesOf(writeReport(example.inputs(), ReportSwitches{false, showResolution})),
                  linesOf(tailPass(repeatPass(cleaned))))
            << "showResolution " << showResolution;
    }
}

// Built in the calculation list's own buffer, the report is the one written into a
// buffer of its own, whatever the lines: short and long, canonical or not, lines
// ending in "=" (which the tidying lengthens before it cuts them), repeats, lines one
// character shorter than the one before, empty lines, an unterminated last entry, and
// every switch. A small buffer tells whether a line ever overwrote one still to read.
TEST(Report, BuiltInTheCalculationBufferIsTheReportOfACopy) {
    const Lines pieces = {"",
                          "a",
                          "+(3)",
                          "3",
                          "3=",
                          "++(3)=",
                          "+(x)=",
                          "+(5)=",
                          "+(+(5)-+(2))",
                          "Fråtrekkjing:",
                          "+",
                          "+(+(+(+(9)·+(+(A)/+(12))))++(+(+(1)·+(+(A)/+(0))))))=",
                          "+(+(9)·+(+(A)/+(12)))",
                          "=",
                          "+(A)=+(0)"};
    std::mt19937 random(17u);
    auto pick = [&random](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    SumExample example;
    for (int round = 0; round < 3000; ++round) {
        Text list;
        const std::size_t entries = pick(12);
        for (std::size_t k = 0; k < entries; ++k) {
            const Text piece = T(pieces[pick(pieces.size())]);
            // Now and then the line before again, or without its last character.
            if (pick(4) == 0 && !list.empty()) {
                const std::size_t end = list.size() - 1;
                const std::size_t start = list.rfind(u'#', end - 1);
                Text previous = list.substr(start == Text::npos ? 0 : start + 1,
                                            end - (start == Text::npos ? 0 : start + 1));
                if (pick(2) == 0 && !previous.empty())
                    previous.pop_back();
                list.append(previous);
            } else {
                list.append(piece);
            }
            if (k + 1 < entries || pick(3) != 0)
                list.push_back(u'#');
        }
        example.calculationList = list;
        for (const bool keepCanonical : {false, true})
            for (const bool showResolution : {false, true}) {
                const ReportSwitches switches{keepCanonical, showResolution};
                const Lines expected = linesOf(writeReport(example.inputs(), switches));
                Text taken = list;
                taken.shrink_to_fit();
                ReportInputs inputs = example.inputs();
                inputs.calculationList = TextView();
                ASSERT_EQ(linesOf(writeReport(inputs, switches, std::move(taken))), expected)
                    << "round " << round << ", list " << U8(list) << ", canonical " << keepCanonical
                    << ", resolution " << showResolution;
            }
    }
}

// The stream gives what the passes give one after the other over the written lines,
// whatever the lists: the equation and the result line canonical or not, the forms of
// the isolation now equal to the equation and now not, and calculation lines that
// repeat or lose their last character, written into a buffer of their own or in the
// calculation list's own buffer (where a line kept for a comparison may lie where the
// tidied report is being written).
TEST(Report, StreamedOverRandomListsIsThePassesOneAfterTheOther) {
    const Lines pieces = {
        "",  "a", "+(3)",      "3",         "3=",  "++(3)=",  "+(x)=", "+(5)=",     "+(+(5)-+(2))",
        "+", "=", "+(A)=+(0)", "+(x)=+(3)", "x=3", "-(-(0))", "-0=",   "+(x)=+(3)="};
    std::mt19937 random(29u);
    auto pick = [&random](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    auto list = [&](std::size_t entries) {
        Text text;
        for (std::size_t k = 0; k < entries; ++k) {
            if (pick(3) == 0 && !text.empty()) {
                const std::size_t end = text.size() - 1;
                const std::size_t start = text.rfind(u'#', end - 1);
                Text previous = text.substr(start == Text::npos ? 0 : start + 1,
                                            end - (start == Text::npos ? 0 : start + 1));
                if (pick(2) == 0 && !previous.empty())
                    previous.pop_back();
                text.append(previous);
            } else {
                text.append(T(pieces[pick(pieces.size())]));
            }
            text.push_back(u'#');
        }
        return text;
    };
    SumExample example;
    for (int round = 0; round < 3000; ++round) {
        example.canonical = T(pieces[pick(pieces.size())]);
        example.resultLine = pick(2) == 0 ? example.canonical : T(pieces[pick(pieces.size())]);
        example.creationList = list(pick(4));
        if (pick(2) == 0)
            example.creationList = example.canonical + u'#' + example.creationList;
        example.calculationList = list(pick(14));
        for (const bool keepCanonical : {false, true})
            for (const bool showResolution : {false, true}) {
                const CountedLines written = writeReportLines(example.inputs(), showResolution);
                const Lines expected =
                    keepCanonical
                        ? linesOf(written.lines)
                        : linesOf(tailPass(repeatPass({cleanUpPass(written), written.counter})));
                const ReportSwitches switches{keepCanonical, showResolution};
                ASSERT_EQ(linesOf(writeReport(example.inputs(), switches)), expected)
                    << "round " << round << ", canonical " << keepCanonical << ", resolution "
                    << showResolution;
                Text taken = example.calculationList;
                taken.shrink_to_fit();
                ReportInputs inputs = example.inputs();
                inputs.calculationList = TextView();
                ASSERT_EQ(linesOf(writeReport(inputs, switches, std::move(taken))), expected)
                    << "in place, round " << round << ", canonical " << keepCanonical
                    << ", resolution " << showResolution;
            }
    }
}

} // namespace
} // namespace tvime
