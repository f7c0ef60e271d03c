#include "notation/keyed_list.h"

namespace tvime {

namespace {

constexpr char16_t entryEnd = u'#';
constexpr char16_t keyEnd = u'¤';

// The last entry of a well-formed list: the text between its last two "#".
TextView lastEntry(TextView list) {
    TextView body = list.substr(0, list.size() - 1);
    auto start = body.rfind(entryEnd);
    return start == TextView::npos ? body : body.substr(start + 1);
}

TextView keyOf(TextView entry) {
    auto end = entry.find(keyEnd);
    return end == TextView::npos ? entry : entry.substr(0, end);
}

} // namespace

Text reverseText(TextView text) {
    return Text(text.rbegin(), text.rend());
}

Text designatorOfValue(TextView list, TextView value) {
    Text probe;
    probe.reserve(value.size() + 2);
    probe.push_back(keyEnd);
    probe.append(value);
    probe.push_back(entryEnd);
    TextView before = list;
    auto found = list.find(probe);
    if (found != TextView::npos) before = list.substr(0, found);
    auto lastHash = before.rfind(entryEnd);
    TextView key = lastHash == TextView::npos ? before : before.substr(lastHash + 1);
    Text result = u"[";
    result.append(key);
    result.push_back(u']');
    return result;
}

Text valueAtDesignator(TextView list, TextView designator) {
    TextView key = designator.size() >= 2 ? designator.substr(1, designator.size() - 2) : TextView();
    Text probe;
    probe.reserve(key.size() + 2);
    probe.push_back(entryEnd);
    probe.append(key);
    probe.push_back(keyEnd);
    TextView rest = list;
    auto found = list.find(probe);
    if (found != TextView::npos) rest = list.substr(found + probe.size());
    auto end = rest.find(entryEnd);
    return Text(end == TextView::npos ? rest : rest.substr(0, end));
}

Text rowOfDesignator(TextView designator) {
    if (designator.empty()) return Text();
    TextView rest = designator.substr(1);
    auto comma = rest.find(u',');
    return Text(comma == TextView::npos ? rest : rest.substr(0, comma));
}

Text nextColumn(TextView designator) {
    if (designator.size() < 2) return Text(designator);
    auto firstComma = designator.find(u',');
    auto lastComma = designator.rfind(u',');
    if (firstComma == TextView::npos) return Text(designator);
    TextView row = designator.substr(1, firstComma - 1);
    TextView column = designator.substr(lastComma + 1, designator.size() - lastComma - 2);
    Text result = u"[";
    result.append(row);
    result.push_back(u',');
    appendNumber(result, toNumber(column) + 1);
    result.push_back(u']');
    return result;
}

Text removeRow(TextView list, TextView row) {
    const std::int64_t removed = toNumber(row);
    Text out;
    out.reserve(list.size());
    std::size_t pos = list.empty() ? 0 : 1;
    while (pos < list.size()) {
        auto end = list.find(entryEnd, pos);
        if (end == TextView::npos) end = list.size();
        TextView entry = list.substr(pos, end - pos);
        pos = end + 1;
        auto comma = entry.find(u',');
        if (comma == TextView::npos) continue;
        std::int64_t entryRow = toNumber(entry.substr(0, comma));
        if (entryRow == removed) continue;
        out.push_back(entryEnd);
        appendNumber(out, entryRow < removed ? entryRow : entryRow - 1);
        out.append(entry.substr(comma));
    }
    if (!out.empty()) out.push_back(entryEnd);
    return out;
}

Text lastRowNumber(TextView list) {
    if (list.empty()) return u"0";
    TextView key = keyOf(lastEntry(list));
    auto comma = key.find(u',');
    return Text(comma == TextView::npos ? key : key.substr(0, comma));
}

Text lastColumnNumber(TextView list) {
    if (list.empty()) return u"0";
    TextView key = keyOf(lastEntry(list));
    auto comma = key.find(u',');
    return Text(comma == TextView::npos ? key : key.substr(comma + 1));
}

Text setValue(TextView list, TextView designator, TextView value) {
    TextView key = designator.size() >= 2 ? designator.substr(1, designator.size() - 2) : TextView();
    Text result(list);
    auto found = list.find(key);
    if (found == TextView::npos) return result;
    std::size_t insertAt = found + key.size();
    if (insertAt < result.size() && result[insertAt] == keyEnd) ++insertAt;
    result.insert(insertAt, value);
    return result;
}

void appendEntry(Text& list, std::int64_t row, std::int64_t column, TextView value) {
    appendNumber(list, row);
    list.push_back(u',');
    appendNumber(list, column);
    list.push_back(keyEnd);
    list.append(value);
    list.push_back(entryEnd);
}

} // namespace tvime
