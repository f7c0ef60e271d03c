#include "arithmetic/positional_list.h"

#include <map>
#include <utility>

#include "arithmetic/digit_values.h"
#include "notation/keyed_list.h"

namespace tvime {

namespace {

constexpr std::int64_t largestDigitOrder = 18;

/// The digits of one signed numeral and the order of its first digit.
struct OperandDigits {
    Text digits;
    std::int64_t leadingOrder = 0;
};

// The sign goes; a point fixes the order of the first digit and is dropped, without a point
// the last digit has order 0.
OperandDigits takeApart(TextView operand) {
    OperandDigits result;
    if (operand.empty())
        return result;
    TextView rest = operand.substr(1);
    auto point = rest.find(u'.');
    if (point == TextView::npos) {
        result.digits = Text(rest);
        result.leadingOrder = static_cast<std::int64_t>(rest.size()) - 1;
        return result;
    }
    result.leadingOrder = static_cast<std::int64_t>(point) + 1 - 2;
    result.digits = Text(rest.substr(0, point));
    result.digits.append(rest.substr(point + 1));
    return result;
}

/// The entries of a keyed list by key; a key that occurs twice keeps its first value.
class EntryTable {
  public:
    explicit EntryTable(TextView list) {
        std::size_t pos = 0;
        while (pos < list.size()) {
            auto end = list.find(u'#', pos);
            if (end == TextView::npos)
                end = list.size();
            addEntry(list.substr(pos, end - pos));
            pos = end + 1;
        }
    }

    TextView valueAt(std::int64_t row, std::int64_t column) const {
        auto found = values_.find({row, column});
        return found == values_.end() ? TextView() : found->second;
    }

  private:
    void addEntry(TextView entry) {
        auto comma = entry.find(u',');
        auto keyEnd = entry.find(u'¤');
        if (comma == TextView::npos || keyEnd == TextView::npos || comma > keyEnd)
            return;
        std::int64_t row = toNumber(entry.substr(0, comma));
        std::int64_t column = toNumber(entry.substr(comma + 1, keyEnd - comma - 1));
        values_.try_emplace({row, column}, entry.substr(keyEnd + 1));
    }

    std::map<std::pair<std::int64_t, std::int64_t>, TextView> values_;
};

/// The value an entry of the widened list takes: the old entry `shift` places back along the
/// widened direction, nothing at the new place itself.
TextView shiftedValue(const EntryTable& table, std::int64_t row, std::int64_t column,
                      bool shiftRows, std::int64_t inserted) {
    std::int64_t along = shiftRows ? row : column;
    if (along == inserted)
        return TextView();
    if (along > inserted)
        --along;
    return shiftRows ? table.valueAt(along, column) : table.valueAt(row, along);
}

// Rows or columns are widened by one; the list is written anew column by column.
Text widenList(TextView list, TextView position, bool shiftRows) {
    if (list.empty())
        return u"#1,1¤#";
    const std::int64_t inserted = toNumber(position);
    const EntryTable table(list);
    const std::int64_t rows = toNumber(lastRowNumber(list)) + (shiftRows ? 1 : 0);
    const std::int64_t columns = toNumber(lastColumnNumber(list)) + (shiftRows ? 0 : 1);
    Text result;
    result.reserve(list.size() + static_cast<std::size_t>(rows + columns) * 6 + 1);
    for (std::int64_t column = 1; column <= columns; ++column) {
        for (std::int64_t row = 1; row <= rows; ++row) {
            result.push_back(u'#');
            appendNumber(result, row);
            result.push_back(u',');
            appendNumber(result, column);
            result.push_back(u'¤');
            result.append(shiftedValue(table, row, column, shiftRows, inserted));
        }
    }
    result.push_back(u'#');
    return result;
}

} // namespace

Text orderText(std::int64_t order) {
    if (order < -largestDigitOrder || order > largestDigitOrder)
        return toText(order);
    Text text;
    if (order < 0)
        text.push_back(u'-');
    text.push_back(digitCharacter(static_cast<int>(order < 0 ? -order : order)));
    return text;
}

Text buildPositionalList(TextView first, TextView second, TextView base) {
    const OperandDigits operands[] = {takeApart(first), takeApart(second)};
    Text list = u"#";
    list.reserve(16 * (operands[0].digits.size() + operands[1].digits.size()) + 1);
    std::int64_t row = 0;
    Text power;
    for (const OperandDigits& operand : operands) {
        std::int64_t order = operand.leadingOrder;
        for (std::size_t i = 0; i < operand.digits.size(); ++i, --order) {
            power.assign(base);
            power.push_back(u'/');
            power.append(orderText(order));
            appendEntry(list, ++row, 1, power);
        }
    }
    row = 0;
    for (const OperandDigits& operand : operands) {
        for (char16_t digit : operand.digits)
            appendEntry(list, ++row, 2, TextView(&digit, 1));
    }
    return list;
}

Text insertRow(TextView list, TextView row) {
    return widenList(list, row, true);
}

Text insertColumn(TextView list, TextView column) {
    return widenList(list, column, false);
}

} // namespace tvime
