// Reading a group's items in one pass against the reading it replaced, which found the
// group's end first and then each item's end: texts of every shape over the characters of
// canonical notation, the group opening anywhere, give the same items, operations and end,
// or nothing alike.

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "notation/character_sets.h"
#include "solver/group_items.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::U8;

namespace previous {

inline bool holdsOneTerm(TextView text, std::size_t open, std::size_t close) {
    if (close == open + 1)
        return false;
    for (std::size_t i = open + 1; i < close; ++i)
        if (!inSet(text[i], sets::operandCharacters))
            return false;
    return true;
}

std::optional<GroupItems> readGroupItems(TextView text, std::size_t open) {
    if (open >= text.size() || text[open] != u'(')
        return std::nullopt;
    const auto close = matchingParenthesis(text, open);
    if (!close)
        return std::nullopt;
    GroupItems group;
    group.close = *close;
    if (text.substr(open + 1, *close - open - 1).find(u'(') == TextView::npos) {
        if (!holdsOneTerm(text, open, *close))
            return std::nullopt;
        return group;
    }
    // Walk the items: sign, group, then either the end or one operation character.
    std::size_t at = open + 1;
    for (;;) {
        if (at + 1 >= *close || !isSign(text[at]) || text[at + 1] != u'(')
            return std::nullopt;
        const auto itemClose = matchingParenthesis(text, at + 1);
        if (!itemClose || *itemClose >= *close)
            return std::nullopt;
        group.items.push_back({at, *itemClose + 1});
        at = *itemClose + 1;
        if (at == *close)
            return group;
        if (!inSet(text[at], sets::operations))
            return std::nullopt;
        group.operations.push_back(text[at]);
        ++at;
    }
}

} // namespace previous

// Random canonical-looking groups: signed items nested a few deep, now and then one
// character changed or dropped.
Text randomGroup(std::mt19937& random, int depth) {
    std::uniform_int_distribution<int> pick(0, 9);
    if (depth == 0 || pick(random) < 3) {
        Text term = u"(";
        for (int i = 0, n = 1 + pick(random) % 3; i < n; ++i)
            term.push_back(static_cast<char16_t>(u'0' + pick(random)));
        return term + u")";
    }
    static const Text operations = u"+-·:/\\";
    Text group = u"(";
    for (int i = 0, n = 1 + pick(random) % 3; i < n; ++i) {
        if (i > 0)
            group.push_back(operations[static_cast<std::size_t>(pick(random)) % operations.size()]);
        group.push_back(pick(random) < 5 ? u'+' : u'-');
        group += randomGroup(random, depth - 1);
    }
    return group + u")";
}

TEST(GroupItems, OnePassReadsWhatTheTwoScansRead) {
    std::mt19937 random(99);
    static const Text noise = u"()+-·5x.";
    int read = 0;
    for (int round = 0; round < 20000; ++round) {
        Text text = randomGroup(random, 3);
        for (int e = static_cast<int>(random() % 3); e > 0 && !text.empty(); --e) {
            const std::size_t at = random() % text.size();
            if (random() % 2 == 0)
                text[at] = noise[random() % noise.size()];
            else
                text.erase(at, 1);
        }
        for (std::size_t open = 0; open < text.size(); ++open) {
            const std::optional<GroupItems> now = readGroupItems(text, open);
            const std::optional<GroupItems> before = previous::readGroupItems(text, open);
            ASSERT_EQ(now.has_value(), before.has_value()) << U8(text) << " at " << open;
            if (!now)
                continue;
            ++read;
            EXPECT_EQ(now->close, before->close) << U8(text) << " at " << open;
            EXPECT_EQ(U8(now->operations), U8(before->operations)) << U8(text);
            ASSERT_EQ(now->items.size(), before->items.size()) << U8(text) << " at " << open;
            for (std::size_t i = 0; i < now->items.size(); ++i) {
                EXPECT_EQ(now->items[i].begin, before->items[i].begin) << U8(text);
                EXPECT_EQ(now->items[i].end, before->items[i].end) << U8(text);
            }
            const char16_t family =
                before->items.empty() ? noChar : operationFamily(before->operations);
            EXPECT_EQ(groupFamily(text, open), family) << U8(text) << " at " << open;
        }
    }
    EXPECT_GT(read, 20000);
}

} // namespace
} // namespace tvime
