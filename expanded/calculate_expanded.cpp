/*
 * Picks the sum, difference or product by the operation sign and passes the call and `working`
 * through unchanged.
 */
#include "expanded/expanded_operations.h"

namespace tvime {

Text calculateExpanded(char16_t operation, const ExpandedCall& call, Text& working) {
    if (operation == u'+')
        return addExpanded(call, working);
    if (operation == u'-')
        return subtractExpanded(call, working);
    if (operation == u'·')
        return multiplyExpanded(call, working);
    // isExpandedOperation lists the same three signs, so the two must change together.
    return Text();
}

} // namespace tvime
