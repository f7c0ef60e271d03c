#include "expanded/tally_memo.h"

#include <mutex>
#include <unordered_map>

#include "notation/display_encoder.h"

namespace tvime::expanded {

namespace {

// The operands that most working uses: a digit or an order, a sign before it.
constexpr std::size_t longestKey = 16;
constexpr std::size_t largestTable = std::size_t{1} << 14;

struct Table {
    std::mutex lock;
    std::unordered_map<Text, TallyWorking> entries;
};

// Never destroyed: a solve still running on its thread as the program ends may use it.
Table& table() {
    static Table& kept = *new Table;
    return kept;
}

void workOut(TextView first, TextView operation, TextView second, TallyWorking& out) {
    out.canonical.clear();
    out.shown.clear();
    out.result = tallyDigitOperation(first, operation, second, &out.canonical);
    DisplayEncoder encoder;
    encoder.putLines(out.canonical, out.shown);
    out.removed = encoder.removed();
}

} // namespace

// Entries are never removed or changed once made, so a reference to one stays good.
const TallyWorking& tallyWorking(TextView first, TextView operation, TextView second,
                                 TallyWorking& spare) {
    Text key;
    if (first.size() + operation.size() + second.size() + 2 > longestKey) {
        workOut(first, operation, second, spare);
        return spare;
    }
    key.append(first);
    key.push_back(u'\1');
    key.append(operation);
    key.push_back(u'\1');
    key.append(second);
    Table& kept = table();
    {
        const std::lock_guard<std::mutex> held(kept.lock);
        const auto found = kept.entries.find(key);
        if (found != kept.entries.end())
            return found->second;
        if (kept.entries.size() >= largestTable) {
            workOut(first, operation, second, spare);
            return spare;
        }
    }
    TallyWorking made;
    workOut(first, operation, second, made);
    const std::lock_guard<std::mutex> held(kept.lock);
    return kept.entries.try_emplace(std::move(key), std::move(made)).first->second;
}

} // namespace tvime::expanded
