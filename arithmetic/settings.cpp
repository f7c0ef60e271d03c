/*
 * Turns the text of an option panel field into a number or into a message that refuses it. Each
 * reader for a named field picks an entry that pairs the field's name with its inclusive bounds,
 * and numbers all pass through one shared range check. Only the smallest order is tried as a
 * letter first.
 */
#include "arithmetic/settings.h"

#include "notation/messages.h"

namespace tvime {

namespace {

constexpr SettingField intermediateFractionDigitsField{messages::fieldIntermediateFractionDigits, 0,
                                                       maxFractionDigits};
constexpr SettingField finalFractionDigitsField{messages::fieldFinalFractionDigits, 0,
                                                maxFractionDigits};
constexpr SettingField smallestOrderField{messages::fieldSmallestOrder, -maxSmallestOrderMagnitude,
                                          maxSmallestOrderMagnitude};
constexpr SettingField greatestOrderField{messages::fieldGreatestOrder, -maxGreatestOrderMagnitude,
                                          maxGreatestOrderMagnitude};
constexpr SettingField orderCountField{messages::fieldOrderCount, 1, maxOrderCount};

/// The letters that may stand for a smallest order, from order 3 down to order -3.
constexpr TextView orderLetters = u"MNÅIVWX";
// An order is this minus the letter's index in the string above, so the two must change together:
// "W" at index 5 gives 3 - 5 = -2.
constexpr std::int64_t highestLetterOrder = 3;

Text rangeRefusal(const SettingField& field, TextView alternatives) {
    Text message(field.name);
    message += messages::settingRangeStart;
    appendNumber(message, field.lowest);
    message += messages::settingRangeMiddle;
    appendNumber(message, field.highest);
    message += alternatives;
    message += messages::settingEnd;
    return message;
}

SettingReading readInRange(TextView text, const SettingField& field, TextView alternatives) {
    SettingReading reading;
    if (!parseWholeNumber(text, reading.value) || reading.value < field.lowest ||
        reading.value > field.highest) {
        // A refused number, such as 31 fraction digits, does not stay in the reading. The 0 left
        // here can itself be a valid setting, so a caller has to look at the refusal to tell them
        // apart.
        reading.value = 0;
        reading.refusal = rangeRefusal(field, alternatives);
    }
    return reading;
}

} // namespace

SettingReading readWholeNumberSetting(TextView text, const SettingField& field) {
    return readInRange(text, field, TextView());
}

SettingReading readIntermediateFractionDigits(TextView text) {
    return readWholeNumberSetting(text, intermediateFractionDigitsField);
}

SettingReading readFinalFractionDigits(TextView text) {
    return readWholeNumberSetting(text, finalFractionDigitsField);
}

SettingReading readSmallestOrder(TextView text) {
    // A lone digit such as "5" is no order letter and falls through to the number check.
    if (auto order = orderOfLetter(text))
        return {*order, {}};
    return readInRange(text, smallestOrderField, messages::settingOrderLetters);
}

SettingReading readGreatestOrder(TextView text) {
    return readWholeNumberSetting(text, greatestOrderField);
}

SettingReading readOrderCount(TextView text) {
    return readWholeNumberSetting(text, orderCountField);
}

std::optional<std::int64_t> orderOfLetter(TextView text) {
    // Without this test "M2" would count as "M", since only the first character is looked up, and
    // an empty text has no front to read.
    if (text.size() != 1)
        return std::nullopt;
    auto index = orderLetters.find(text.front());
    if (index == TextView::npos)
        return std::nullopt;
    return highestLetterOrder - static_cast<std::int64_t>(index);
}

} // namespace tvime
