/*
 * Checks the term list that expanded working is built on, along with the writer that puts its
 * terms into text. Small hand-made lists fix the notation, the pair search, the flag rules and the
 * reading of a result, with ids following the order in which terms are appended. Terms taken
 * straight from operands are compared with those of a reference positional list. Last, the flat
 * list and a set-indexed one go through the same random appends, removes and merges, and must give
 * equal answers after each step; ids handed out by one are used on the other, so both have to
 * number their terms alike.
 */
#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "expanded/set_term_list.h"
#include "expanded/term_list.h"
#include "expanded/term_steps.h"
#include "reference/positional_list.h"
#include "support/case_name.h"
#include "support/test_text.h"

namespace tvime::expanded {
namespace {

using test::PrintTo;
using test::T;
using test::U8;

// The numeric order and its text are given separately because they can differ: order 0 may come
// with the text "-0", which some cases below rely on.
Term term(std::int64_t digit, std::int64_t order, const char* orderText, char16_t sign = u'+') {
    return Term{digit, order, T(orderText), sign};
}

// Terms go in one by one, so the first argument gets id 0 and, with collapse on, each term meets
// the sum of those before it. The flag limit is fixed at 10; tests of other rules build their own
// list or rule.
TermList listOf(std::initializer_list<Term> terms, bool collapse = false) {
    TermList list(FlagRule::digitAtLeast(10), collapse);
    for (const Term& t : terms)
        list.append(t);
    return list;
}

/// Everything a test writes goes into one working, as in a calculation.
struct WriterFixture {
    ExpandedCall call{u"+1", u"+1", u'+', {}, u'A'};
    Text working;
    // A new writer on each call still adds to the end of the fixture's working, which is how one
    // test can put several terms and separators into a single text.
    Writer<Output::Canonical> writer(DigitStyle style = DigitStyle::Characters) {
        return Writer<Output::Canonical>{call, working, style};
    }
};

// The style decides how a digit is written: 12 is C as a character and 12 in decimal, while 25
// stays decimal even in the character style. The order comes from its text, with its sign outside
// the brackets, so "-1" ends in -(1) and "-0" keeps its minus.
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
        // A fresh fixture for each case, since the working only grows and would otherwise still
        // hold the text of the case before.
        WriterFixture f;
        f.writer(c.style).termText(c.term);
        EXPECT_EQ(U8(f.working), c.text);
    }
}

// A later term is its sign as an operation followed by the term with its own plus, as in "-+(". A
// first term shows a single sign, so plus gives "+(" and minus gives "-(". The bars only keep the
// three results apart.
TEST(TermTexts, SignedTermLosesItsPlusOnlyWhenFirst) {
    WriterFixture f;
    f.writer().signedTermText(term(5, 1, "1"), true);
    f.working.push_back(u'|');
    f.writer().signedTermText(term(8, 0, "0", u'-'), false);
    f.working.push_back(u'|');
    f.writer().signedTermText(term(8, 0, "0", u'-'), true);
    EXPECT_EQ(U8(f.working), "+(+(5)·+(+(A)/+(1)))|-+(+(8)·+(+(A)/+(0)))|-(+(8)·+(+(A)/+(0)))");
}

// Several terms share one pair of brackets, with the result sign in front on the signed line: 7
// and a negative 8 under a minus result begin "-(+(" and are joined by "-".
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

    // A single term gets no brackets around the list on the signed line, so the result sign stands
    // right before the term's own plus and the line begins "++(".
    WriterFixture h;
    h.writer().signedListLine(listOf({term(0, 0, "0")}));
    EXPECT_EQ(U8(h.working), "++(+(0)·+(+(A)/+(0)))=#");
}

TEST(TermList, PairSearchTakesLowestTermWithPartnerThenLowestPartner) {
    // Orders 3, 1, 2, 1, 2, 3: term 1 (order 3) has its partner in term 6.
    TermList list = listOf({term(1, 3, "3"), term(2, 1, "1"), term(3, 2, "2"), term(4, 1, "1"),
                            term(5, 2, "2"), term(6, 3, "3")});
    // Removing a term must not renumber the others. Once ids 0 and 5 are gone, ids 1 and 3 share
    // order 1 and win over 2 and 4 because 1 is the lower id.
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
    // The new term gets id 6, not a freed one. Order 1 now has only this term, so the next pair is
    // 2 and 4 in order 2; with 4 removed, no order has two terms left.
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
    // The argument is the first id to look at, inclusive: from 1 the search passes digit 3 at id 1
    // and stops at 15 at id 2.
    EXPECT_EQ(list.firstFlagged(1), 2u);
    list.remove(0);
    // Gets id 3 although id 0 is free, so walking by id stays walking in creation order: digits 3,
    // 15, 11. Order 0 went with the removed term and must no longer be found.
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

// Terms of one order are added with their signs into the term already there, which keeps its id
// and takes no new one. So 7 - 8 leaves digit 1 with a minus at id 0, and 4 + 9 leaves 13 at id 1,
// over the flag limit. With one term per order there is never a pair.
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
        // The struct has to stay an aggregate: brace initialisation then keeps the array behind
        // this list alive as long as the cases. Through a constructor the array would be gone
        // before the loop reads it.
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
        Writer<Output::Canonical> writer = f.writer();
        EXPECT_EQ(U8(readResult(list, writer)), c.value);
        EXPECT_EQ(U8(f.working), c.sortedLine);
    }
}

// The terms taken from the operands at once are the terms of their positional list written
// out and read back: digits with points anywhere, zeros, letters and long operands.
TEST(OperandTerms, AreThePositionalListsTerms) {
    // Either operand may be empty, and the point may stand right after the sign, as in "+.5".
    const std::pair<const char*, const char*> operands[] = {
        {"+12.5", "+3"},   {"+0", ""},
        {"+0.05", "+1"},   {"+.5", ""},
        {"", ""},          {"-7", "-0.1"},
        {"+AK.5", "+K"},   {"+12345678901", ""},
        {"+1.0", "+0.01"}, {"+12345678901234567890", "+98765432109876543210.123"}};
    for (const auto& [first, second] : operands) {
        const std::vector<Term> made = operandTerms(T(first), T(second));
        const std::vector<Term> read = reference::termsOfPositionalList(
            reference::positionalListText(T(first), T(second), u"A"));
        // Has to stop the test when it fails, because the loop below indexes both lists up to the
        // length of the first.
        ASSERT_EQ(made.size(), read.size()) << first << " " << second;
        for (std::size_t k = 0; k < made.size(); ++k) {
            EXPECT_EQ(made[k].digit, read[k].digit) << first << " " << second << " term " << k;
            EXPECT_EQ(made[k].order, read[k].order) << first << " " << second << " term " << k;
            EXPECT_EQ(U8(made[k].orderText), U8(read[k].orderText)) << first << " " << second;
            // Holds for "-7" and "-0.1" too: the terms carry digits and orders, and an operand's
            // own sign does not reach them.
            EXPECT_EQ(made[k].sign, u'+');
        }
    }
}

// A merged order turns a digit character into decimal, C into 12, and keeps a minus even on zero.
// A signed order gains a plus only when it has no sign yet. The digit count leaves out sign and
// point, so "+12.5" has 3.
TEST(OrderTexts, MergedOrdersAreDecimalAndSignedOrdersCarryTheirSign) {
    EXPECT_EQ(U8(mergedOrderText(u"A")), "10");
    EXPECT_EQ(U8(mergedOrderText(u"-C")), "-12");
    EXPECT_EQ(U8(mergedOrderText(u"-0")), "-0");
    EXPECT_EQ(U8(signedOrder(u"3")), "+3");
    EXPECT_EQ(U8(signedOrder(u"-1")), "-1");
    EXPECT_EQ(operandDigitCount(u"+12.5"), 3u);
    EXPECT_EQ(operandDigitCount(u"+7"), 1u);
}

TEST(TermList, FlagRulesTellWhichTermsToTreat) {
    struct Case {
        FlagRule rule;
        Term term;
        bool flagged;
    };
    // The limit itself is flagged, and the digit rule ignores the sign, so a negative 2 passes a
    // limit of 2. The negative rule needs a digit other than zero: a minus on 0 leaves nothing to
    // borrow for.
    const Case cases[] = {
        {FlagRule::digitAtLeast(10), term(10, 0, "0"), true},
        {FlagRule::digitAtLeast(10), term(9, 0, "0"), false},
        {FlagRule::digitAtLeast(2), term(2, 0, "0", u'-'), true},
        {FlagRule::negativeDigit(), term(3, 0, "0", u'-'), true},
        {FlagRule::negativeDigit(), term(0, 0, "0", u'-'), false},
        {FlagRule::negativeDigit(), term(3, 0, "0"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rule(c.term), c.flagged) << c.term.digit << char(c.term.sign);
}

// Lists made one after another share their arrays: each must still answer with its own
// terms, texts and flags, whatever the list before it held.
TEST(TermList, ListsOneAfterAnotherKeepTheirOwnTermsAndTexts) {
    struct Round {
        std::initializer_list<Term> terms;
        DigitStyle style;
        TermList::Id flagged;
    };
    // Neighbouring rounds differ at the same id, so anything left over would show: id 0 is flagged
    // in the first round with 12 and must not be in the second with 5. Styles and lengths change
    // as well.
    const Round rounds[] = {
        {{term(12, 2, "2"), term(3, 1, "1"), term(4, 1, "1")}, DigitStyle::Characters, 0},
        {{term(5, 0, "0"), term(16, -1, "-1")}, DigitStyle::Decimal, 1},
        {{term(7, 3, "3")}, DigitStyle::Characters, TermList::none},
        {{term(1, 0, "0"), term(2, 0, "0"), term(3, 0, "0"), term(45, 5, "5")},
         DigitStyle::Decimal,
         3},
    };
    for (const Round& r : rounds) {
        TermList list = listOf(r.terms);
        EXPECT_EQ(list.size(), r.terms.size());
        EXPECT_EQ(list.firstFlagged(), r.flagged);
        TermList::Id id = 0;
        for (const Term& t : r.terms) {
            Text expected;
            // Built from the term itself and not through the list, so a text kept from an earlier
            // list cannot be on both sides of the comparison.
            appendTermBody(expected, t, u'A', r.style);
            EXPECT_EQ(U8(Text(list.body(id, u'A', r.style))), U8(expected));
            // Only at most, not equal: in the first round ids 1 and 2 both have order 1, and the
            // answer for either is 1.
            EXPECT_LE(list.lowestWithOrder(t.order), id);
            ++id;
        }
    }
}

/// Random appends and removes driven through the flat list and the set-indexed one.
struct RandomRun {
    const char* name;
    FlagRule rule;
    bool collapse;
    std::int64_t lowestOrder, highestOrder; ///< the orders terms are drawn from
    // Bounds only the digits drawn; a merged term holds the sum of two and may be larger.
    std::int64_t largestDigit;
    int steps;
    unsigned seed;
};

class TermListAgainstSets : public testing::TestWithParam<RandomRun> {};

// Every query either list answers must agree after each step, for every order and id.
void expectSameAnswers(const TermList& flat, const SetTermList& sets, const RandomRun& r,
                       int step) {
    SCOPED_TRACE(step);
    std::vector<TermList::Id> walked;
    for (TermList::Id id = flat.first(); id != TermList::none; id = flat.next(id)) {
        walked.push_back(id);
        EXPECT_EQ(flat[id].digit, sets[id].digit);
        EXPECT_EQ(flat[id].sign, sets[id].sign);
    }
    const std::vector<TermList::Id> live = sets.ids();
    // A failure here returns from this function only, so the caller has to look for failures
    // itself before taking another step.
    ASSERT_EQ(walked, live);
    EXPECT_EQ(flat.size(), live.size());
    EXPECT_EQ(flat.equalOrderPair(), sets.equalOrderPair());
    EXPECT_EQ(flat.highestOrder(), sets.highestOrder());
    // Goes one order past each end of the range, where no term can lie, so the answer for an
    // absent order is compared too.
    for (std::int64_t order = r.lowestOrder - 1; order <= r.highestOrder + 1; ++order)
        EXPECT_EQ(flat.lowestWithOrder(order), sets.lowestWithOrder(order)) << order;
    // Also asks from beyond the last live id: with 3 as the last, the starts run from 0 to 5. An
    // empty list is asked from 0 only.
    const TermList::Id end = live.empty() ? 0 : live.back() + 2;
    for (TermList::Id from = 0; from <= end; ++from)
        EXPECT_EQ(flat.firstFlagged(from), sets.firstFlagged(from)) << from;
    EXPECT_EQ(flat.firstFlagged(), sets.firstFlagged(0));
    // Worked out from the signs, since only the flat list is asked this question. A minus on digit
    // 0 counts here, unlike under the negative digit rule.
    bool negative = false;
    for (TermList::Id id : live)
        negative = negative || sets[id].sign == u'-';
    EXPECT_EQ(flat.anyNegative(), negative);
}

TEST_P(TermListAgainstSets, AnswerAlikeThroughRandomAppendsAndRemoves) {
    const RandomRun& r = GetParam();
    TermList flat(r.rule, r.collapse);
    SetTermList sets(r.rule, r.collapse);
    std::mt19937 random(r.seed);
    auto draw = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    for (int step = 0; step < r.steps; ++step) {
        const std::vector<TermList::Id> live = sets.ids();
        // Mostly appends while the list is short, mostly removes once it is long, and now and
        // then the lowest pair merged as the operations do.
        const std::int64_t choice = draw(0, 9);
        // The chance of a remove grows with the list. With 5 live terms choices 0 and 1 remove,
        // two in ten; with 32 choices 0 to 5 do; at 64 the bound is 10 and every choice removes,
        // so the list never grows past 64.
        if (!live.empty() && choice < static_cast<std::int64_t>(live.size() / 8) + 2) {
            const TermList::Id gone =
                live[static_cast<std::size_t>(draw(0, static_cast<std::int64_t>(live.size()) - 1))];
            flat.remove(gone);
            sets.remove(gone);
        } else if (choice == 9 && flat.equalOrderPair().first != TermList::none) {
            const auto [i, j] = flat.equalOrderPair();
            // Made before the removes, while both terms can still be read. Digits are added
            // without regard to sign and the result is a plus; that is enough here, as both lists
            // get the same term.
            const Term merged{flat[i].digit + flat[j].digit, flat[i].order, Text(), u'+'};
            flat.remove(j);
            flat.remove(i);
            sets.remove(j);
            sets.remove(i);
            EXPECT_EQ(flat.append(merged), sets.append(merged));
        } else {
            // Braces fix the order of the draws as digit, order, sign; with round brackets the
            // compiler could choose another and the run would change. About one term in three is
            // negative, and the order text stays empty because no query here reads it.
            const Term added{draw(0, r.largestDigit), draw(r.lowestOrder, r.highestOrder), Text(),
                             draw(0, 2) == 0 ? u'-' : u'+'};
            EXPECT_EQ(flat.append(added), sets.append(added));
        }
        expectSameAnswers(flat, sets, r, step);
        // Stops at the first step where the lists part; after that every later step would only
        // report the same difference again.
        if (testing::Test::HasFailure())
            return;
    }
}

// The ranges shape the lists: three orders for up to 64 terms give many equal orders, while 81
// orders from -40 to 40 leave most terms alone. Negative orders are mixed in so that lookup by
// order is tried below zero.
const RandomRun randomRuns[] = {
    {"CarriesInBaseTen", FlagRule::digitAtLeast(10), false, -3, 6, 18, 600, 1},
    {"CarriesInBaseTwo", FlagRule::digitAtLeast(2), false, 0, 4, 3, 600, 2},
    {"BorrowsOfNegativeDigits", FlagRule::negativeDigit(), false, -2, 3, 9, 600, 3},
    {"DecomposedProducts", FlagRule::digitAtLeast(10), false, 0, 12, 81, 600, 4},
    {"ManyTermsOverFewOrders", FlagRule::digitAtLeast(10), false, 0, 2, 12, 900, 5},
    {"OrdersFarApart", FlagRule::negativeDigit(), false, -40, 40, 9, 900, 6},
    {"CollapsingSums", FlagRule::digitAtLeast(10), true, -2, 5, 9, 600, 7},
    {"CollapsingDifferences", FlagRule::negativeDigit(), true, -3, 3, 9, 600, 8},
};

INSTANTIATE_TEST_SUITE_P(Runs, TermListAgainstSets, testing::ValuesIn(randomRuns), test::caseName);

} // namespace
} // namespace tvime::expanded
