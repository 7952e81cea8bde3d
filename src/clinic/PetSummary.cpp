/*
 * Builds the queries behind a pet's summary: record sets over its items and its weights, and its
 * clinical history joined into one text. Items and history come from the clinic history file,
 * weights from the clinic records file. Each query is bound to the pet code, which petCodeOf reads
 * from the screen's field.
 */
#include "clinic/PetSummary.h"

#include "clinic/ClinicFiles.h"
#include "platform/LocalDb.h"
#include "platform/RecordSet.h"

#include <QSqlQuery>
#include <QTime>

namespace faunora {

QString itemsOrderBy(ItemOrder order, bool whileFiltering)
{
    // rowid last: rows equal in every named column keep the order they were entered in.
    switch (order) {
    case ItemOrder::Descricao:
        return whileFiltering ? QStringLiteral("VAC_DESCRICAO DESC, rowid")
                              : QStringLiteral("VAC_DESCRICAO DESC, VAC_DATA DESC, rowid");
    case ItemOrder::RepetirEm:
        return QStringLiteral("VAC_PROXIMA DESC, rowid");
    case ItemOrder::Stored:
        return QStringLiteral("rowid");
    case ItemOrder::Data:
    default:
        return QStringLiteral("VAC_DATA DESC, rowid");
    }
}

std::unique_ptr<RecordSet> petItems(int petCode, const QString& filter, ItemOrder order, bool whileFiltering,
                                    bool pendingOnly)
{
    // ESCAPE makes a backslash in the pattern quote the character after it, so that a typed % or _
    // can be matched as itself. The pending test added below has no placeholder, so the two bound
    // values keep their places.
    QString where = QStringLiteral("PET_CODIGO = ? AND VAC_DESCRICAO LIKE ? ESCAPE '\\'");
    if (pendingOnly)
        where += QStringLiteral(" AND VAC_AVISADO = 'N'");
    return std::make_unique<RecordSet>(kClinicHistory, QStringLiteral("VACINAS"), where,
                                       itemsOrderBy(order, whileFiltering), QVariantList{petCode, likeStartsWith(filter)});
}

std::unique_ptr<RecordSet> petWeights(int petCode)
{
    // Of two weights with the same day, the one entered later comes first.
    return std::make_unique<RecordSet>(kClinicRecords, QStringLiteral("CADASTRO_PESO"), QStringLiteral("PET_CODIGO = ?"),
                                       QStringLiteral("DATA DESC, rowid DESC"), QVariantList{petCode});
}

QString historyText(int petCode)
{
    LocalDb db(kClinicHistory);
    QSqlQuery q = db.query(QStringLiteral("SELECT DATA, HORA, USUARIO, MEMO FROM HISTORICO_CLINICO "
                                          "WHERE PET_CODIGO = ? ORDER BY DATA DESC, HORA DESC"),
                           {petCode});
    const QString rule = QString(43, QLatin1Char('-'));
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    while (q.next()) {
        // One arg call takes all three values, so a "%1" inside a user's name is not replaced in
        // turn. Each entry ends with a rule of 43 dashes, the last one too.
        text += QStringLiteral("(%1-%2) - Resp.%3").arg(clinicDay(q.value(0)), q.value(1).toString(), q.value(2).toString())
            + crlf + q.value(3).toString() + crlf + rule + crlf;
    }
    return text.isEmpty() ? QStringLiteral("Sem registro") : text;
}

int petCodeOf(const QString& field)
{
    bool ok = false;
    // " 12 " gives 12, while "12a", an empty field or a number too large for an int gives 0.
    const int code = field.trimmed().toInt(&ok);
    return ok ? code : 0;
}

} // namespace faunora
