/*
 * Works out what the counter's periodic refresh shows: the clock text, whether a new ten-minute
 * slot has begun, the next banner and the names with unread messages.
 */
#include "counter/CounterTimers.h"

#include "platform/LocalDb.h"
#include "platform/ProgramPaths.h"

#include <QSqlQuery>

namespace faunora {

QString clockText(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

TenMinuteRefresh::TenMinuteRefresh(const QDateTime& start) : m_lastSlot(slotOf(start)) {}

// Numbers the ten-minute slots without a break across days, 144 to a day: 14:37 is slot 14 * 6 + 3
// = 87 of its day.
qint64 TenMinuteRefresh::slotOf(const QDateTime& moment)
{
    const QTime t = moment.time();
    return moment.date().toJulianDay() * 144 + t.hour() * 6 + t.minute() / 10;
}

// True once per change of slot. A counter started at 14:37 first refreshes at 14:40; a long pause
// gives one refresh, and a clock set back also counts as a change.
bool TenMinuteRefresh::tick(const QDateTime& now)
{
    const qint64 slot = slotOf(now);
    if (slot == m_lastSlot)
        return false;
    m_lastSlot = slot;
    return true;
}

QString bannerPath(int number) { return programPath(QStringLiteral("banner%1.jpg").arg(number)); }

int TrocaBanner(int current, const std::function<bool(int)>& load)
{
    // 16, or a number out of range, wraps to 1. If banner 6 fails to load after 5, banner 1 is
    // tried and 1 returned, whether or not that load succeeds.
    int next = current >= 1 && current < 16 ? current + 1 : 1;
    if (!load(next)) {
        next = 1;
        load(1);
    }
    return next;
}

QString CarregaMensagens(const QDate& today)
{
    LocalDb db(QStringLiteral("PONTO_2008"));
    // Due today or earlier: before tomorrow, whether the day was stored with a time or without.
    QSqlQuery q = db.query(QStringLiteral("SELECT NOME_DESTINO FROM MENSAGENS WHERE LIDO = 0"
                                          " AND DATA_ENVIO < ? GROUP BY NOME_DESTINO"),
                           {today.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))});
    QStringList names;
    // Rows without a name form one NULL group. Alone it yields a null string; beside real names it
    // adds a blank line.
    bool anyNamed = false;
    while (q.next()) {
        anyNamed = anyNamed || !q.value(0).isNull();
        names << q.value(0).toString();
    }
    if (!anyNamed)
        return QString();
    QString text;
    for (const QString& name : names)
        text += name + QStringLiteral("\r\n");
    return text;
}

} // namespace faunora
