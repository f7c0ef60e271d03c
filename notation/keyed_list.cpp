/*
 * Writes the pieces in order: row 2, column 3 and value "x" append "2,3¤x#".
 */
#include "notation/keyed_list.h"

namespace tvime {

void appendEntry(Text& list, std::int64_t row, std::int64_t column, TextView value) {
    appendNumber(list, row);
    list.push_back(u',');
    appendNumber(list, column);
    list.push_back(keyEnd);
    list.append(value);
    list.push_back(entryEnd);
}

} // namespace tvime
