#include <gtest/gtest.h>

#include "expanded/term_list.h"
#include "expanded/term_steps.h"
#include "support/test_text.h"

namespace tvime::expanded {
namespace {

using test::T;
using test::U8;

Term term(std::int64_t digit, std::int64_t order, const char* orderText, char16_t sign = u'+') {
    return Term{digit, order, T(orderText), sign};
}

TermList listOf(std::initializer_list<Term> terms, bool collapse = false) {
    TermList list([](const Term& t) { return t.digit >= 10; }, collapse);
    for (const Term& t : terms)
        list.append(t);
    return list;
}

/// Everything a test writes goes into one working, as in a calculation.
struct WriterFixture {
    ExpandedCall call{u"+1", u"+1", u'+', u"", {}, u'A'};
    Text working;
    Writer writer(DigitStyle style = DigitStyle::Characters) {
        return Writer{call, working, style};
    }
};

TEST(TermTexts, WriteDigitTimesBaseToTheOrder) {
    struct Case {
        Term term;
        DigitStyle style;
        const char* text;
    };
    const Case cases[] = {
        {term(1, 1, "1"), DigitStyle::Characters, "+(+(1)·+(+(A)/+(1)))"},
        {term(5, -1, "-1"), DigitStyle::Characters, "+(+(5)·+(+(A)/-(1)))"},
        {term(12, 0, "0"), DigitStyle::Characters, "+(+(C)·+(+(A)/+(0)))"},
        {term(12, 10, "10"), DigitStyle::Decimal, "+(+(12)·+(+(A)/+(10)))"},
        {term(1, 0, "-0"), DigitStyle::Characters, "+(+(1)·+(+(A)/-(0)))"},
        {term(25, 19, "19"), DigitStyle::Characters, "+(+(25)·+(+(A)/+(19)))"},
    };
    for (const Case& c : cases) {
        WriterFixture f;
        f.writer(c.style).termText(c.term);
        EXPECT_EQ(U8(f.working), c.text);
    }
}

TEST(TermTexts, SignedTermLosesItsPlusOnlyWhenFirst) {
    WriterFixture f;
    f.writer().signedTermText(term(5, 1, "1"), true);
    f.working.push_back(u'|');
    f.writer().signedTermText(term(8, 0, "0", u'-'), false);
    f.working.push_back(u'|');
    f.writer().signedTermText(term(8, 0, "0", u'-'), true);
    EXPECT_EQ(U8(f.working), "+(+(5)·+(+(A)/+(1)))|-+(+(8)·+(+(A)/+(0)))|-(+(8)·+(+(A)/+(0)))");
}

TEST(ListLines, PlainAndSignedLines) {
    WriterFixture f;
    TermList list = listOf({term(1, 1, "1"), term(2, 0, "0"), term(5, 0, "0")});
    f.writer().listLine(list);
    EXPECT_EQ(U8(f.working), "+(+(+(1)·+(+(A)/+(1)))++(+(2)·+(+(A)/+(0)))++(+(5)·+(+(A)/+(0))))=#");

    WriterFixture g;
    g.call.resultSign = u'-';
    TermList signedList = listOf({term(7, 0, "0"), term(8, 0, "0", u'-')});
    g.writer().signedListLine(signedList);
    EXPECT_EQ(U8(g.working), "-(+(+(7)·+(+(A)/+(0)))-+(+(8)·+(+(A)/+(0))))=#");

    WriterFixture h;
    h.writer().signedListLine(listOf({term(0, 0, "0")}));
    EXPECT_EQ(U8(h.working), "++(+(0)·+(+(A)/+(0)))=#");
}

TEST(TermList, PairSearchTakesLowestTermWithPartnerThenLowestPartner) {
    // Orders 3, 1, 2, 1, 2, 3: term 1 (order 3) has its partner in term 6.
    TermList list = listOf({term(1, 3, "3"), term(2, 1, "1"), term(3, 2, "2"), term(4, 1, "1"),
                            term(5, 2, "2"), term(6, 3, "3")});
    auto pair = list.equalOrderPair();
    EXPECT_EQ(pair.first, 0u);
    EXPECT_EQ(pair.second, 5u);
    list.remove(5);
    list.remove(0);
    pair = list.equalOrderPair();
    EXPECT_EQ(pair.first, 1u);
    EXPECT_EQ(pair.second, 3u);
    list.remove(3);
    list.remove(1);
    list.append(term(6, 1, "1"));
    pair = list.equalOrderPair();
    EXPECT_EQ(pair.first, 2u);
    EXPECT_EQ(pair.second, 4u);
    list.remove(4);
    EXPECT_EQ(list.equalOrderPair().first, TermList::none);
    EXPECT_EQ(list.size(), 2u);
}

TEST(TermList, WalksInCreationOrderAndFindsFlaggedTerms) {
    TermList list = listOf({term(12, 0, "0"), term(3, 1, "1"), term(15, 2, "2")});
    EXPECT_EQ(list.firstFlagged(), 0u);
    EXPECT_EQ(list.firstFlagged(1), 2u);
    list.remove(0);
    list.append(term(11, 3, "3"));
    std::vector<std::int64_t> digits;
    for (TermList::Id id = list.first(); id != TermList::none; id = list.next(id))
        digits.push_back(list[id].digit);
    EXPECT_EQ(digits, (std::vector<std::int64_t>{3, 15, 11}));
    EXPECT_EQ(list.firstFlagged(), 2u);
    EXPECT_EQ(list.highestOrder(), 3);
    EXPECT_EQ(list.lowestWithOrder(1), 1u);
    EXPECT_EQ(list.lowestWithOrder(0), TermList::none);
}

TEST(TermList, CollapseAddsSignedDigitsOfOneOrder) {
    TermList list =
        listOf({term(7, 0, "0"), term(8, 0, "0", u'-'), term(4, 1, "1"), term(9, 1, "1")}, true);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].digit, 1);
    EXPECT_EQ(list[0].sign, u'-');
    EXPECT_EQ(list[1].digit, 13);
    EXPECT_EQ(list.firstFlagged(), 1u);
    EXPECT_EQ(list.equalOrderPair().first, TermList::none);
}

TEST(ReadResult, WritesEveryOrderWithThePointAfterOrderZero) {
    struct Case {
        std::initializer_list<Term> terms;
        const char* value;
        const char* sortedLine;
    };
    const Case cases[] = {
        {{term(5, 0, "0"), term(2, 1, "1"), term(1, 2, "2")},
         "+125",
         "+(+(+(1)·+(+(A)/+(2)))++(+(2)·+(+(A)/+(1)))++(+(5)·+(+(A)/+(0))))=#"},
        {{term(0, 0, "0"), term(0, -1, "-1"), term(1, -2, "-2")}, "+0.01", ""},
        {{term(1, 10, "10"), term(0, 9, "9"), term(0, 8, "8"), term(0, 7, "7"), term(0, 6, "6"),
          term(0, 5, "5"), term(0, 4, "4"), term(0, 3, "3"), term(0, 2, "2"), term(0, 1, "1"),
          term(0, 0, "0")},
         "+10000000000",
         "+(+(+(1)·+(+(A)/+(A)))++(+(0)·+(+(A)/+(9)))++(+(0)·+(+(A)/+(8)))++(+(0)·+(+(A)/+(7)))"
         "++(+(0)·+(+(A)/+(6)))++(+(0)·+(+(A)/+(5)))++(+(0)·+(+(A)/+(4)))++(+(0)·+(+(A)/+(3)))"
         "++(+(0)·+(+(A)/+(2)))++(+(0)·+(+(A)/+(1)))++(+(0)·+(+(A)/+(0))))=#"},
        {{term(3, 0, "-0")}, "+3", "+(+(+(3)·+(+(A)/+(0))))=#"},
    };
    for (const Case& c : cases) {
        WriterFixture f;
        TermList list = listOf(c.terms);
        EXPECT_EQ(U8(readResult(list, f.writer())), c.value);
        EXPECT_EQ(U8(f.working), c.sortedLine);
    }
}

TEST(ReadPositionalList, TakesPowerAndDigitEntriesByRow) {
    std::vector<Term> terms =
        readPositionalList(T("#1,1¤A/A#2,1¤A/-1#3,1¤A/19#1,2¤1#2,2¤K#3,2¤25#"));
    ASSERT_EQ(terms.size(), 3u);
    EXPECT_EQ(terms[0].order, 10);
    EXPECT_EQ(U8(terms[0].orderText), "A");
    EXPECT_EQ(terms[1].order, -1);
    EXPECT_EQ(terms[1].digit, 18);
    EXPECT_EQ(terms[2].order, 19);
    EXPECT_EQ(terms[2].digit, 25);
    EXPECT_TRUE(readPositionalList(u"").empty());
}

TEST(OrderTexts, MergedOrdersAreDecimalAndSignedOrdersCarryTheirSign) {
    EXPECT_EQ(U8(mergedOrderText(u"A")), "10");
    EXPECT_EQ(U8(mergedOrderText(u"-C")), "-12");
    EXPECT_EQ(U8(mergedOrderText(u"-0")), "-0");
    EXPECT_EQ(U8(signedOrder(u"3")), "+3");
    EXPECT_EQ(U8(signedOrder(u"-1")), "-1");
    EXPECT_EQ(operandDigitCount(u"+12.5"), 3u);
    EXPECT_EQ(operandDigitCount(u"+7"), 1u);
}

} // namespace
} // namespace tvime::expanded
