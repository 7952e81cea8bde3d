/*
 * Opens the local product file and turns loosely typed table values into numbers, dates and texts.
 * The two readers that can fail return nothing both for an empty value and for an unreadable one,
 * and only their optional flag tells the two apart.
 */
#include "batch/ProdutosLocais.h"

#include "core/routines/DecimalText.h"
#include "core/routines/ErpTables.h"
#include "platform/SqlSession.h"

#include <QDateTime>

namespace faunora {

// The tables are completed at construction, so the routines can query them at once.
ProdutosLocais::ProdutosLocais() : LocalDb(QStringLiteral("PRODUTOS")) { completeFromScript(); }

std::optional<double> numeroLido(const QVariant& valor, bool* invalido)
{
    // Cleared on entry, so a flag left set by an earlier call cannot mark a good value as bad.
    if (invalido)
        *invalido = false;
    if (!valor.isValid() || valor.isNull())
        return std::nullopt;
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? 1.0 : 0.0;
    if (holdsNumber(valor))
        return valor.toDouble();
    if (valor.toString().trimmed().isEmpty())
        return std::nullopt;
    if (const std::optional<DecimalText> numero = readNumberBR(valor))
        return numero->value;
    if (invalido)
        *invalido = true;
    return std::nullopt;
}

std::optional<QDate> dataLida(const QVariant& valor, bool* invalido)
{
    if (invalido)
        *invalido = false;
    if (!valor.isValid() || valor.isNull())
        return std::nullopt;
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    const QString texto = valor.toString().trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    // Cuts off the time after a blank or a "T": "2024-05-01T10:20" leaves "2024-05-01".
    const QString dia = texto.section(u' ', 0, 0).section(u'T', 0, 0);
    // A day that does not exist, such as "31/02/2024", fits neither form and is reported as
    // invalid.
    for (const QString& forma : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")})
        if (const QDate data = QDate::fromString(dia, forma); data.isValid())
            return data;
    if (invalido)
        *invalido = true;
    return std::nullopt;
}

QString textoLido(const QVariant& valor)
{
    // Never a null text: bound, that would be a NULL, not the empty text.
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("");
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: {
        return textoDaTabela(valor);
    }
    }
}

} // namespace faunora
