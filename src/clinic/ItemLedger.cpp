#include "clinic/ItemLedger.h"

#include "clinic/ClinicFiles.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

namespace {
qint64 g_currentItem = 0;

QString today() { return Hoje().toString(Qt::ISODate); }
QString timeNow() { return Agora().time().toString(QStringLiteral("HH:mm:ss")); }

int update(const QString& sets, QVariantList values, qint64 key)
{
    values << key;
    LocalDb db(kClinicHistory);
    return db.execute(QStringLiteral("UPDATE VACINAS SET %1 WHERE CODIGO = ?").arg(sets), values);
}
} // namespace

void setCurrentClinicItem(qint64 key) { g_currentItem = key; }
qint64 currentClinicItem() { return g_currentItem; }

void recordNotice(qint64 key, const QString& mode)
{
    update(QStringLiteral("VAC_AVISADO = 'S', VAC_AVISADO_COMO = ?, VAC_AVISADO_USUARIO = ?, VAC_AVISADO_DATA = ?, "
                          "VAC_AVISADO_HORA = ?"),
           {mode, Acesso[3].toString(), today(), timeNow()}, key);
}

void cancelNotice(qint64 key)
{
    update(QStringLiteral("VAC_AVISADO = 'N', VAC_AVISADO_COMO = 'CANCELADO', VAC_AVISADO_USUARIO = ?, "
                          "VAC_AVISADO_DATA = NULL, VAC_AVISADO_HORA = NULL"),
           {Acesso[3].toString()}, key);
}

bool saveItemChange(qint64 key, const QString& day, const QString& observation, const QString& returnDay)
{
    const std::optional<QDate> entered = typedClinicDay(day);
    if (!entered)
        return false;
    const std::optional<QDate> next = typedClinicDay(returnDay);
    if (next)
        update(QStringLiteral("VAC_DATA = ?, VAC_OBS = ?, VAC_PROXIMA = ?"),
               {entered->toString(Qt::ISODate), observation, next->toString(Qt::ISODate)}, key);
    else
        update(QStringLiteral("VAC_DATA = ?, VAC_OBS = ?"), {entered->toString(Qt::ISODate), observation}, key);
    return true;
}

void deleteItem(qint64 key)
{
    LocalDb db(kClinicHistory);
    db.execute(QStringLiteral("DELETE FROM VACINAS WHERE CODIGO = ?"), {key});
}

bool markItemBilled(qint64 key)
{
    return update(QStringLiteral("VAC_FATURADO = 1, VAC_FATURADO_DATA = ?, VAC_FATURADO_HORA = ?, VAC_FATURADO_USUARIO = ?"),
                  {today(), timeNow(), Acesso[3].toString()}, key)
        > 0;
}

QVector<ReceivedItem> receivedItems(int store, const QDate& from, const QDate& to)
{
    LocalDb db(kClinicHistory);
    QSqlQuery q = db.query(QStringLiteral("SELECT VAC_DATA, CLIENTE_NOME, VAC_DESCRICAO, VAC_QTD, VAC_VALOR, VAC_TOTAL "
                                          "FROM VACINAS WHERE VAC_LOJA = ? AND PET_CODIGO <> -1 "
                                          "AND VAC_DATA BETWEEN ? AND ? "
                                          "ORDER BY VAC_FATURADO_DATA DESC, VAC_FATURADO_HORA DESC"),
                           {QString::number(store), from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    QVector<ReceivedItem> items;
    while (q.next())
        items.append({clinicDay(q.value(0)), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                      q.value(4).toDouble(), q.value(5).toDouble()});
    return items;
}

} // namespace faunora
