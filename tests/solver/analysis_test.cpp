/*
 * Compares the analysis of canonical equations with expected texts, in three steps of narrowing
 * scope. Full examples run the whole analysis once and check its sign and operator texts, its
 * tallies flattened into one string, and its lists, whose entries end in "#". A second table
 * checks the elementary-term list alone, for products and quotients where its rules are hardest to
 * foresee. The last test calls single passes on an empty text and on one without an equals sign.
 */
#include <string>

#include "solver/analysis.h"
#include "support/table_test.h"

namespace tvime {
namespace {

// Every tally with a short name, in the order the report prints them, so a
// mismatch shows which tallies differ.
std::string tallies(const Analysis& a) {
    // The pairs point into `a`, so no tally is copied and the table is of use only during this
    // call. Labels and their order are part of the expected strings: adding, renaming or moving a
    // row here changes what all the full examples must spell out.
    const std::pair<const char*, const Text*> named[] = {
        {"ejom", &a.signRuns},
        {"med", &a.plusSignRuns},
        {"mot", &a.minusSignRuns},
        {"kest", &a.terms},
        {"medkest", &a.plusTerms},
        {"motkest", &a.minusTerms},
        {"gjerningar", &a.operations},
        {"tilleggjingar", &a.additions},
        {"fratrekkjingar", &a.subtractions},
        {"gongingar", &a.multiplications},
        {"delingar", &a.divisions},
        {"opphogjingar", &a.raisings},
        {"nedhogjingar", &a.lowerings},
        {"samanlikningar", &a.comparisons},
        {"parentesar", &a.parentheses},
        {"medparentesar", &a.plusParentheses},
        {"motparentesar", &a.minusParentheses},
        {"lag", &a.layers},
        {"halvtvime", &a.sides},
        {"medhalvtvime", &a.plusSides},
        {"mothalvtvime", &a.minusSides},
        {"ekest", &a.elementaryTerms},
        {"medekest", &a.plusElementaryTerms},
        {"motekest", &a.minusElementaryTerms},
        {"virkarar", &a.letterRuns},
        {"lufer", &a.internalVariables},
        {"nufer", &a.unknowns},
        {"vararar", &a.quantities},
        {"sufer", &a.givenQuantities},
        {"kufer", &a.soughtQuantities},
    };
    std::string out;
    // The separator follows the last tally too, which is why the expected strings end in a comma
    // and a space.
    for (const auto& [name, value] : named)
        out += std::string(name) + " " + U8(*value) + ", ";
    return out;
}

// The examples fill these fields by position and all have the same type, so two swapped strings
// still compile and show up only as failed comparisons. The operator text drops the signs and
// keeps the operations, the sign text does the reverse: "-(x)·+(2)" inside a group would leave
// "(x)·(2)" in the one and "-(x)+(2)" in the other.
struct Case {
    const char* name;
    const char* canonical;
    const char* operatorText;
    const char* signText;
    const char* termSigns;
    const char* sideSigns;
    const char* tallies;
    const char* termList;
    const char* operationList;
    const char* groupList;
    const char* sideList;
    const char* elementaryTermList;
};

class AnalysisOfExamples : public ::testing::TestWithParam<Case> {};

// One analysis feeds all the comparisons. They are EXPECT and not ASSERT, so a wrong text does not
// hide whether the tallies and lists derived beside it are right.
TEST_P(AnalysisOfExamples, GivesEveryTextTallyAndList) {
    const Case& c = GetParam();
    const Analysis a = analyseCanonicalText(T(c.canonical));
    EXPECT_EQ(U8(a.operatorText), c.operatorText);
    EXPECT_EQ(U8(a.signText), c.signText);
    EXPECT_EQ(U8(a.termSigns), c.termSigns);
    EXPECT_EQ(U8(a.sideSigns), c.sideSigns);
    EXPECT_EQ(tallies(a), c.tallies);
    EXPECT_EQ(U8(a.termList), c.termList);
    EXPECT_EQ(U8(a.operationList), c.operationList);
    EXPECT_EQ(U8(a.groupList), c.groupList);
    EXPECT_EQ(U8(a.sideList), c.sideList);
    EXPECT_EQ(U8(a.elementaryTermList), c.elementaryTermList);
}

// The plus and minus term tallies add up to the length of the term signs, not to "kest": the third
// example has 5 against 4, the fourth 3 against 4. Groups are listed from the deepest layer
// outwards, and left to right within a layer. In the second example x, 2, 5 and 3 of layer 2
// therefore come before both sides, while its operations "·#=#-#" keep the order of the text.
const Case examples[] = {
    {"sum_of_unknown_and_number", "+(+(x)++(2))=+(5)", "((x)+(2))=(5)", "+(+(x)+(2))=+(5)", "+++",
     "++",
     "ejom 4, med 4, mot 0, kest 3, medkest 3, motkest 0, gjerningar 2, tilleggjingar 1, "
     "fratrekkjingar 0, gongingar 0, delingar 0, opphogjingar 0, nedhogjingar 0, "
     "samanlikningar 1, parentesar 4, medparentesar 4, motparentesar 0, lag 2, halvtvime 2, "
     "medhalvtvime 2, mothalvtvime 0, ekest 3, medekest 3, motekest 0, virkarar 1, lufer 0, "
     "nufer 1, vararar 5, sufer 4, kufer 1, ",
     "+(x)#+(2)#+(5)#", "+#=#", "+(x)#+(2)#+(+(x)++(2))#+(5)#", "+(+(x)++(2))#+(5)#",
     "+(x)#+(2)#+(5)#"},
    {"negated_product_and_difference", "-(+(x)·-(2))=+(+(5)--(3))", "((x)·(2))=((5)-(3))",
     "-(+(x)-(2))=+(+(5)-(3))", "+-+-", "-+",
     "ejom 6, med 3, mot 3, kest 4, medkest 2, motkest 2, gjerningar 3, tilleggjingar 0, "
     "fratrekkjingar 1, gongingar 1, delingar 0, opphogjingar 0, nedhogjingar 0, "
     "samanlikningar 1, parentesar 6, medparentesar 3, motparentesar 3, lag 2, halvtvime 2, "
     "medhalvtvime 1, mothalvtvime 1, ekest 3, medekest 1, motekest 2, virkarar 1, lufer 0, "
     "nufer 1, vararar 7, sufer 6, kufer 1, ",
     "+(x)#-(2)#+(5)#-(3)#", "·#=#-#", "+(x)#-(2)#+(5)#-(3)#-(+(x)·-(2))#+(+(5)--(3))#",
     "-(+(x)·-(2))#+(+(5)--(3))#", "-(+(x)·-(2))#+(5)#-(3)#"},
    // The sign of the inner sum survives the passes: five signs for four terms.
    {"inner_group_sign_is_not_struck", "+(+(x)·+(+(2)++(3)))=+(5)", "((x)·((2)+(3)))=(5)",
     "+(+(x)+(+(2)+(3)))=+(5)", "+++++", "++",
     "ejom 6, med 6, mot 0, kest 4, medkest 5, motkest 0, gjerningar 3, tilleggjingar 1, "
     "fratrekkjingar 0, gongingar 1, delingar 0, opphogjingar 0, nedhogjingar 0, "
     "samanlikningar 1, parentesar 6, medparentesar 6, motparentesar 0, lag 3, halvtvime 2, "
     "medhalvtvime 2, mothalvtvime 0, ekest 4, medekest 4, motekest 0, virkarar 1, lufer 0, "
     "nufer 1, vararar 7, sufer 6, kufer 1, ",
     "+(x)#+(2)#+(3)#+(5)#", "·#+#=#", "+(2)#+(3)#+(x)#+(+(2)++(3))#+(+(x)·+(+(2)++(3)))#+(5)#",
     "+(+(x)·+(+(2)++(3)))#+(5)#", "+(2)#+(3)#+(+(x)·+(+(2)++(3)))#+(5)#"},
    // The sign of the term 3 is struck, so the term 9 gets no entry.
    {"term_sign_after_double_close_is_struck", "+(+(+(x)·+(2))++(3))=+(9)", "(((x)·(2))+(3))=(9)",
     "+(+(+(x)+(2))+(3))=+(9)", "+++", "++",
     "ejom 6, med 6, mot 0, kest 4, medkest 3, motkest 0, gjerningar 3, tilleggjingar 1, "
     "fratrekkjingar 0, gongingar 1, delingar 0, opphogjingar 0, nedhogjingar 0, "
     "samanlikningar 1, parentesar 6, medparentesar 6, motparentesar 0, lag 3, halvtvime 2, "
     "medhalvtvime 2, mothalvtvime 0, ekest 3, medekest 3, motekest 0, virkarar 1, lufer 0, "
     "nufer 1, vararar 7, sufer 6, kufer 1, ",
     "+(x)#+(2)#+(3)#", "·#+#=#", "+(x)#+(2)#+(+(x)·+(2))#+(3)#+(+(+(x)·+(2))++(3))#+(9)#",
     "+(+(+(x)·+(2))++(3))#+(9)#", "+(+(x)·+(2))#+(3)#+(9)#"},
    // A lone negated unknown: nothing but two sides of one term each.
    {"negated_unknown_alone", "-(x)=+(5)", "(x)=(5)", "-(x)=+(5)", "-+", "-+",
     "ejom 2, med 1, mot 1, kest 2, medkest 1, motkest 1, gjerningar 1, tilleggjingar 0, "
     "fratrekkjingar 0, gongingar 0, delingar 0, opphogjingar 0, nedhogjingar 0, "
     "samanlikningar 1, parentesar 2, medparentesar 1, motparentesar 1, lag 1, halvtvime 2, "
     "medhalvtvime 1, mothalvtvime 1, ekest 2, medekest 1, motekest 1, virkarar 1, lufer 0, "
     "nufer 1, vararar 3, sufer 2, kufer 1, ",
     "-(x)#+(5)#", "=#", "-(x)#+(5)#", "-(x)#+(5)#", "-(x)#+(5)#"},
};

// ValuesIn copies the array, and the copied pointers still refer to string literals, which live
// for the whole run. GoogleTest rejects duplicate names within a suite, so each example needs a
// name of its own.
INSTANTIATE_TEST_SUITE_P(Examples, AnalysisOfExamples, ::testing::ValuesIn(examples),
                         test::caseName);

// Holds one list only, so a case about products need not spell out thirty tallies.
struct ListCase {
    const char* name;
    const char* canonical;
    const char* elementaryTermList;
};

class ElementaryTerms : public ::testing::TestWithParam<ListCase> {};

// Calls the list pass directly on the canonical text, so a failure here points to that pass and
// not to the rest of the analysis.
TEST_P(ElementaryTerms, FollowTheOperationsBetweenItems) {
    const ListCase& c = GetParam();
    EXPECT_EQ(U8(elementaryTermListOf(T(c.canonical))), c.elementaryTermList);
}

// With two "·" between three factors the whole product is listed twice, while the single ":" of
// the quotient lists it once. A sum of the outer layer is split into its items instead: in the
// third case the inner product is listed as one item of the sum, beside 3, and its factors x and 2
// do not appear. A side holding a lone number, such as 12, is an entry by itself.
const ListCase elementaryCases[] = {
    // A product of the outer layer enters once for each "·" between its items.
    {"three_factors_enter_twice", "+(+(x)·+(2)·+(3))=+(12)",
     "+(+(x)·+(2)·+(3))#+(+(x)·+(2)·+(3))#+(12)#"},
    // The follower of an item is read behind the first occurrence of its text,
    // here inside the sum before it, so the product also yields its items.
    {"equal_item_text_reads_first_occurrence", "+(+(+(2)++(x))·+(2))=+(8)",
     "+(2)#+(x)#+(+(2)++(x))#+(2)#+(+(+(2)++(x))·+(2))#+(8)#"},
    // A product below the outer layer contributes nothing.
    {"inner_product_contributes_nothing", "+(+(+(x)·+(2))++(3))=+(9)", "+(+(x)·+(2))#+(3)#+(9)#"},
    {"quotient_of_outer_layer_is_one_term", "+(+(x):+(2))=+(3)", "+(+(x):+(2))#+(3)#"},
};

INSTANTIATE_TEST_SUITE_P(Lists, ElementaryTerms, ::testing::ValuesIn(elementaryCases),
                         test::caseName);

// With no "=" to stop at, a pass has to end at the end of the text: "+(x)" counts as one side and
// gives the single sign "+". An empty text gives empty texts and lists, but its tallies read "0",
// so code that shows or compares them still gets a number.
TEST(AnalysisPasses, StopAtTheEndOfTextsWithoutEquals) {
    EXPECT_EQ(operatorTextOf(u""), u"");
    EXPECT_EQ(signTextOf(u""), u"");
    EXPECT_EQ(termSignsOf(u""), u"");
    EXPECT_EQ(sideSignsOf(u"+(x)"), u"+");
    EXPECT_EQ(operatorTextOf(u"+(x)"), u"(x)");
    const Analysis a = analyseCanonicalText(u"");
    EXPECT_EQ(a.terms, u"0");
    EXPECT_EQ(a.sides, u"0");
    EXPECT_EQ(a.elementaryTermList, u"");
}

} // namespace
} // namespace tvime
