/*
 * Reads and writes VACINAS rows, tying each write to the row a screen has read. shownItemColumns
 * is the one list that the SELECT, the condition and the bound values follow, so its order holds
 * them together. Changes pass through update, and deletion uses the same condition; the count of
 * rows affected tells the caller whether the write landed. The current item is a single copy for
 * the whole process, left by one screen for others to read.
 */
#include "clinic/ItemLedger.h"

#include "clinic/ClinicFiles.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

namespace {
// Starts with key 0, which stands for no item. It is a copy, so later changes to the row in the
// file do not show in it.
ShownItem g_currentItem;

QString today() { return Hoje().toString(Qt::ISODate); }
QString timeNow() { return Agora().time().toString(QStringLiteral("HH:mm:ss")); }

// Sets columns of the row shown; false when it is no longer there as shown.
bool update(const ShownItem& item, const QString& sets, const QVariantList& values)
{
    LocalDb db(kClinicHistory);
    // The values of `sets` are bound first because its placeholders stand before those of the
    // WHERE. With the key and all eight other columns compared, a row changed since it was read
    // gives a count of 0.
    return db.execute(QStringLiteral("UPDATE VACINAS SET %1 WHERE %2").arg(sets, shownItemCondition()),
                      values + shownItemValues(item))
        == 1;
}
} // namespace

const QStringList& shownItemColumns()
{
    // CODIGO has to stay first: shownItemOf takes value 0 as the key, and shownItemCondition skips
    // it with mid(1) to compare the rest with IS. A column added here joins every query and
    // condition built from the list.
    static const QStringList columns{QStringLiteral("CODIGO"),        QStringLiteral("CLIENTE_NOME"),
                                     QStringLiteral("CLIENTE_CPF"),   QStringLiteral("PET_CODIGO"),
                                     QStringLiteral("VAC_CODIGO"),    QStringLiteral("VAC_DESCRICAO"),
                                     QStringLiteral("VAC_QTD"),       QStringLiteral("VAC_VALOR"),
                                     QStringLiteral("VAC_TOTAL")};
    return columns;
}

// An empty list gives key 0 and an empty identity, the same as no item.
ShownItem shownItemOf(const QVariantList& values) { return {values.value(0).toLongLong(), values.mid(1)}; }

ShownItem shownItemAt(const QSqlQuery& row, int first)
{
    QVariantList values;
    for (int i = 0; i < shownItemColumns().size(); ++i)
        values << row.value(first + i);
    return shownItemOf(values);
}

// A NULL read matches only a NULL (IS).
QString shownItemCondition()
{
    QStringList conditions{QStringLiteral("CODIGO = ?")};
    // With "=" in place of IS, a row whose CPF is NULL would match nothing, not even itself, and
    // could not be written.
    for (const QString& column : shownItemColumns().mid(1))
        conditions << column + QStringLiteral(" IS ?");
    return conditions.join(QStringLiteral(" AND "));
}

// No item (key 0) is none of the rows.
QVariantList shownItemValues(const ShownItem& item)
{
    QVariantList values = QVariantList{item.key} + item.identity;
    // An item without identity still needs a value for each of the nine placeholders: key 0 is
    // followed by eight NULLs.
    while (values.size() < shownItemColumns().size())
        values << QVariant();
    return values;
}

std::optional<ShownItem> storedItem(qint64 key)
{
    LocalDb db(kClinicHistory);
    const QString columns = shownItemColumns().join(QLatin1Char(','));
    // Looks up by key alone, so the result is whichever row holds that key now; its identity is
    // read afresh and may differ from what a screen showed earlier.
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM VACINAS WHERE CODIGO = ?").arg(columns), {key});
    if (!q.next())
        return std::nullopt;
    return shownItemAt(q, 0);
}

bool itemStillShown(const ShownItem& item)
{
    LocalDb db(kClinicHistory);
    return db.scalar(QStringLiteral("SELECT 1 FROM VACINAS WHERE ") + shownItemCondition(), shownItemValues(item)).isValid();
}

QString itemGoneText()
{
    return QStringLiteral("Este item não existe mais: ele foi alterado ou excluído em outro computador. Nada foi gravado.");
}

void setCurrentClinicItem(const ShownItem& item) { g_currentItem = item; }
const ShownItem& currentClinicItem() { return g_currentItem; }

bool recordNotice(const ShownItem& item, const QString& mode)
{
    // 'S' takes the row out of the list petItems gives with `pendingOnly`, which asks for 'N'.
    return update(item,
                  QStringLiteral("VAC_AVISADO = 'S', VAC_AVISADO_COMO = ?, VAC_AVISADO_USUARIO = ?, VAC_AVISADO_DATA = ?, "
                                 "VAC_AVISADO_HORA = ?"),
                  {mode, Acesso[3].toString(), today(), timeNow()});
}

bool cancelNotice(const ShownItem& item)
{
    // Back to 'N', so petItems lists the row as pending again; the user stored is now the one who
    // cancelled.
    return update(item,
                  QStringLiteral("VAC_AVISADO = 'N', VAC_AVISADO_COMO = 'CANCELADO', VAC_AVISADO_USUARIO = ?, "
                                 "VAC_AVISADO_DATA = NULL, VAC_AVISADO_HORA = NULL"),
                  {Acesso[3].toString()});
}

ItemChange saveItemChange(const ShownItem& item, const QString& day, const QString& observation, const QString& returnDay)
{
    const std::optional<QDate> entered = typedClinicDay(day);
    if (!entered)
        return ItemChange::BadDay;
    const std::optional<QDate> next = typedClinicDay(returnDay);
    const QString stored = entered->toString(Qt::ISODate);
    // A return day that cannot be read does not stop the save: the second statement does not name
    // VAC_PROXIMA, so the stored return day stays as it was.
    const bool saved = next ? update(item, QStringLiteral("VAC_DATA = ?, VAC_OBS = ?, VAC_PROXIMA = ?"),
                                     {stored, observation, next->toString(Qt::ISODate)})
                            : update(item, QStringLiteral("VAC_DATA = ?, VAC_OBS = ?"), {stored, observation});
    return saved ? ItemChange::Saved : ItemChange::Gone;
}

bool deleteItem(const ShownItem& item)
{
    LocalDb db(kClinicHistory);
    return db.execute(QStringLiteral("DELETE FROM VACINAS WHERE ") + shownItemCondition(), shownItemValues(item)) == 1;
}

bool markItemBilled(const ShownItem& item)
{
    // The flag set to 1 takes the row out of guideItems when that asks for open items only.
    return update(item,
                  QStringLiteral("VAC_FATURADO = 1, VAC_FATURADO_DATA = ?, VAC_FATURADO_HORA = ?, VAC_FATURADO_USUARIO = ?"),
                  {today(), timeNow(), Acesso[3].toString()});
}

QVector<ReceivedItem> receivedItems(int store, const QDate& from, const QDate& to)
{
    LocalDb db(kClinicHistory);
    // Days are bound as ISO text, whose alphabetical order is also the order of the dates, and
    // BETWEEN includes both ends. The store number is bound as text too.
    QSqlQuery q = db.query(QStringLiteral("SELECT VAC_DATA, CLIENTE_NOME, VAC_DESCRICAO, VAC_QTD, VAC_VALOR, VAC_TOTAL "
                                          "FROM VACINAS WHERE VAC_LOJA = ? AND PET_CODIGO <> -1 "
                                          "AND VAC_DATA BETWEEN ? AND ? "
                                          "ORDER BY VAC_FATURADO_DATA DESC, VAC_FATURADO_HORA DESC"),
                           {QString::number(store), from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    QVector<ReceivedItem> items;
    // The values fill ReceivedItem by position, so the SELECT's column order must follow the
    // struct's fields.
    while (q.next())
        items.append({clinicDay(q.value(0)), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                      q.value(4).toDouble(), q.value(5).toDouble()});
    return items;
}

} // namespace faunora
