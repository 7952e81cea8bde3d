/*
 * Turns texts into a list of variants, in the same order, for binding.
 */
#include "purchasing/SetQueries.h"

namespace faunora {

QVariantList textValues(const QStringList& texts)
{
    QVariantList values;
    values.reserve(texts.size());
    for (const QString& t : texts)
        values << t;
    return values;
}

} // namespace faunora
