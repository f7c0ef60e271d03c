#include "expanded/tally_memo.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "notation/display_encoder.h"

namespace tvime::expanded {

namespace {

// Room for what most working uses: two digits or orders with their signs, and the
// longest operation name ("tilleggjingvedgonging").
constexpr std::size_t longestKey = 40;
// The table stops growing at about 4 MB of text: everyday digits fill a small part of it,
// and the long tally lines of large orders are worked out each time instead of kept.
constexpr std::size_t largestTableText = std::size_t{1} << 21;
constexpr std::size_t longestKeptWorking = 1024;

// The operands and the operation side by side, a separator between them: no allocation
// for a look-up.
struct Key {
    std::array<char16_t, longestKey> units{};
    std::size_t size = 0;

    void put(TextView text) {
        for (const char16_t c : text)
            units[size++] = c;
    }
    bool operator==(const Key& other) const { return size == other.size && units == other.units; }
};

struct KeyHash {
    std::size_t operator()(const Key& key) const {
        std::uint64_t hash = 14695981039346656037u; // FNV-1a
        for (std::size_t k = 0; k < key.size; ++k)
            hash = (hash ^ key.units[k]) * 1099511628211u;
        return static_cast<std::size_t>(hash);
    }
};

struct Table {
    std::mutex lock;
    std::unordered_map<Key, TallyWorking, KeyHash> entries;
    std::size_t text = 0; ///< characters of working kept, canonical and shown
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
    if (first.size() + operation.size() + second.size() + 2 > longestKey) {
        workOut(first, operation, second, spare);
        return spare;
    }
    Key key;
    key.put(first);
    key.put(u"\1");
    key.put(operation);
    key.put(u"\1");
    key.put(second);
    Table& kept = table();
    bool full = false;
    {
        const std::lock_guard<std::mutex> held(kept.lock);
        const auto found = kept.entries.find(key);
        if (found != kept.entries.end())
            return found->second;
        full = kept.text >= largestTableText;
    }
    workOut(first, operation, second, spare);
    if (full || spare.canonical.size() > longestKeptWorking)
        return spare;
    const std::lock_guard<std::mutex> held(kept.lock);
    const auto [entry, made] = kept.entries.try_emplace(key, std::move(spare));
    if (made)
        kept.text += entry->second.canonical.size() + entry->second.shown.size();
    return entry->second;
}

} // namespace tvime::expanded
