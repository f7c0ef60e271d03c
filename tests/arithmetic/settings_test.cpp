/*
 * Checks the functions that each read one setting from typed text, in two tables: texts that must
 * give a number without a refusal, and texts that must give a refusal with an exact message. A row
 * carries a pointer to its reading function, so one test body serves several readers. Rows at the
 * limits, such as 30 accepted and 31 refused for the order count, hold the ranges in place. A last
 * test asks the letter lookup directly, without a reader in between.
 */
#include "arithmetic/settings.h"
#include "support/table_test.h"

namespace tvime {
namespace {

using Reader = SettingReading (*)(TextView);

// A row passes when `read` turns `text` into `expected` and gives no refusal. The pointers refer
// to string literals, which live as long as the program, so copies of a row stay valid.
struct AcceptCase {
    const char* name;
    Reader read;
    const char* text;
    std::int64_t expected;
};

class AcceptedSetting : public testing::TestWithParam<AcceptCase> {};

TEST_P(AcceptedSetting, GivesItsValue) {
    SettingReading reading = GetParam().read(T(GetParam().text));
    // `value_or` gives the failure message something to print without dereferencing an empty
    // optional. As this is EXPECT and not ASSERT, the value below is compared even after a
    // refusal.
    EXPECT_FALSE(reading.refusal.has_value()) << U8(reading.refusal.value_or(Text()));
    EXPECT_EQ(reading.value, GetParam().expected);
}

// The smallest order may be typed as a number or a letter: "-2" and "W" both give -2, and the
// letters M, N, Å, I, V, W, X run from 3 down to -3. A leading plus is accepted, so "+4" gives 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedSetting,
    testing::Values(AcceptCase{"default_fraction_digits", readIntermediateFractionDigits, "3", 3},
                    AcceptCase{"no_fraction_digits", readIntermediateFractionDigits, "0", 0},
                    AcceptCase{"most_fraction_digits", readFinalFractionDigits, "30", 30},
                    AcceptCase{"plus_sign_allowed", readFinalFractionDigits, "+4", 4},
                    AcceptCase{"default_smallest_order", readSmallestOrder, "-2", -2},
                    AcceptCase{"default_greatest_order", readGreatestOrder, "20", 20},
                    AcceptCase{"default_order_count", readOrderCount, "3", 3},
                    AcceptCase{"one_order", readOrderCount, "1", 1},
                    AcceptCase{"lowest_order", readSmallestOrder, "-30", -30},
                    AcceptCase{"greatest_order_below_zero", readGreatestOrder, "-5", -5},
                    AcceptCase{"greatest_order_far_above", readGreatestOrder, "1000", 1000},
                    AcceptCase{"most_orders", readOrderCount, "30", 30},
                    AcceptCase{"letter_M", readSmallestOrder, "M", 3},
                    AcceptCase{"letter_N", readSmallestOrder, "N", 2},
                    AcceptCase{"letter_Å", readSmallestOrder, "Å", 1},
                    AcceptCase{"letter_I", readSmallestOrder, "I", 0},
                    AcceptCase{"letter_V", readSmallestOrder, "V", -1},
                    AcceptCase{"letter_W", readSmallestOrder, "W", -2},
                    AcceptCase{"letter_X", readSmallestOrder, "X", -3}),
    [](const auto& info) {
        // GoogleTest builds the test's name from this string, so it must be unique within the
        // suite. The comparison goes byte by byte.
        std::string name = info.param.name;
        // Test names are ASCII.
        if (name == "letter_Å")
            return std::string("letter_A_ring");
        return name;
    });

struct RefuseCase {
    const char* name;
    Reader read;
    const char* text;
    const char* message;
};

class RefusedSetting : public testing::TestWithParam<RefuseCase> {};

TEST_P(RefusedSetting, NamesTheFieldAndItsRange) {
    SettingReading reading = GetParam().read(T(GetParam().text));
    // ASSERT ends the test here when there is no refusal, since the next line dereferences the
    // optional.
    ASSERT_TRUE(reading.refusal.has_value());
    EXPECT_EQ(U8(*reading.refusal), GetParam().message);
}

// These messages are spelled out in full, so a change in the wording or in a limit shown to the
// user makes the rows fail.
constexpr const char* orderCountMessage = "`Mengde artar` skal vere eit heilt tal frå 1 til 30.";
// Two fields share the label `Mengde tidelingar`, so this message and the next also quote the
// heading above the field to tell them apart.
constexpr const char* intermediateMessage =
    "`Mengde tidelingar` under `Utfallsart ved mellomrekning:` skal vere eit heilt tal frå 0 til "
    "30.";
constexpr const char* finalMessage =
    "`Mengde tidelingar` under `Utfallsart til utfall ved siste rekning:` skal vere eit heilt tal "
    "frå 0 til 30.";
constexpr const char* smallestMessage =
    "`Minsteart` skal vere eit heilt tal frå -30 til 30 eller ein av bokstavane M, N, Å, I, V, "
    "W, X.";
// This range is wider than the one for the smallest order, and no letters are offered: "M" is
// refused here although the smallest order takes it as 3.
constexpr const char* greatestMessage = "`Størsteart` skal vere eit heilt tal frå -1000 til 1000.";

// Malformed and out-of-range texts get the same message for a field. "99999999999999999999" is
// more than std::int64_t can hold and must be refused like any number above 30, not wrap round to
// a smaller one. Blanks are not trimmed, so " 3" is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSetting,
    testing::Values(
        RefuseCase{"empty_order_count", readOrderCount, "", orderCountMessage},
        RefuseCase{"letters_as_order_count", readOrderCount, "abc", orderCountMessage},
        RefuseCase{"zero_orders_never_end", readOrderCount, "0", orderCountMessage},
        RefuseCase{"negative_order_count", readOrderCount, "-3", orderCountMessage},
        RefuseCase{"too_many_orders", readOrderCount, "31", orderCountMessage},
        RefuseCase{"decimal_fraction_digits", readIntermediateFractionDigits, "1.5",
                   intermediateMessage},
        RefuseCase{"negative_fraction_digits", readIntermediateFractionDigits, "-1",
                   intermediateMessage},
        RefuseCase{"number_too_large_to_hold", readIntermediateFractionDigits,
                   "99999999999999999999", intermediateMessage},
        RefuseCase{"final_fraction_digits_empty", readFinalFractionDigits, "", finalMessage},
        RefuseCase{"blank_around_number", readFinalFractionDigits, " 3", finalMessage},
        RefuseCase{"lower_case_letter_is_no_order", readSmallestOrder, "w", smallestMessage},
        RefuseCase{"two_letters", readSmallestOrder, "WW", smallestMessage},
        RefuseCase{"empty_smallest_order", readSmallestOrder, "", smallestMessage},
        RefuseCase{"smallest_order_far_below", readSmallestOrder, "-31", smallestMessage},
        RefuseCase{"smallest_order_far_above", readSmallestOrder, "31", smallestMessage},
        RefuseCase{"greatest_order_takes_no_letter", readGreatestOrder, "M", greatestMessage},
        RefuseCase{"greatest_order_beyond_range", readGreatestOrder, "1001", greatestMessage}),
    test::caseName);

TEST(OrderLetters, OnlyTheSevenUpperCaseLettersAreOrders) {
    EXPECT_EQ(orderOfLetter(T("W")), -2);
    EXPECT_EQ(orderOfLetter(T("Å")), 1);
    // The lookup takes exactly one upper-case letter: a sign before it, a second letter or lower
    // case gives no value. "0" gives none either, because numbers are not the lookup's concern,
    // even though `readSmallestOrder` accepts them.
    for (const char* text : {"w", "å", "", "A", "-W", "MN", "0"})
        EXPECT_FALSE(orderOfLetter(T(text)).has_value()) << text;
}

} // namespace
} // namespace tvime
