#include "platform/DelimitedField.h"

#include <algorithm>

namespace faunora {

QString delimitedField(QString value, QChar separator)
{
    for (QChar& c : value)
        if (c == separator || c == u'\r' || c == u'\n')
            c = u' ';
    // Some readers skip the blanks that start a field before they look for its quote.
    const auto first = std::find_if_not(value.cbegin(), value.cend(), [](QChar c) { return c.isSpace(); });
    if (first != value.cend() && *first == u'"')
        value.replace(u'"', u'\'');
    return value;
}

} // namespace faunora
