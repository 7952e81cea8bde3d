/*
 * Sets the clinic's two connection texts and turns days from the stored ISO form into the
 * dd/MM/yyyy form of the screens and back into dates.
 */
#include "clinic/ClinicFiles.h"

#include "core/ProcessContext.h"
#include "core/startup/BuiltInConnections.h"
#include "platform/Settings.h"

#include <QDate>
#include <QVariant>

namespace faunora {

void useClinicConnections()
{
    CnStringProdutos = builtInCnStringProdutos();
    CnStringClientes = setting(QStringLiteral("CNSTRING_CLIENTES_VET"), builtInCnStringClientes());
}

QString clinicDay(const QVariant& stored)
{
    const QString text = stored.toString();
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    // Whatever follows the tenth character is kept, so "2024-03-01 10:30" becomes "01/03/2024
    // 10:30"; a null value gives an empty text.
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) + text.mid(10) : text;
}

std::optional<QDate> typedClinicDay(const QString& typed)
{
    const QDate day = QDate::fromString(typed.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace faunora
