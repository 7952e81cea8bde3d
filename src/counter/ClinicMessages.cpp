/*
 * Reads the clinic's messages and status for the counter and turns them into display text and
 * light colours. A message goes from firstUnreadClinicMessage through clinicMessagePrompt to
 * markClinicMessageRead, which takes its id and moves it from status 0 to 1, so the next unread
 * one comes up. Every database function opens its own LocalDb for a single statement, and nothing
 * is remembered between calls.
 */
#include "counter/ClinicMessages.h"

#include "platform/LocalDb.h"

#include <QDate>
#include <QSqlQuery>

namespace faunora {

namespace {

const QString kHistVet = QStringLiteral("HIST_VET");
const QString kBreak = QStringLiteral("\n\r");

const QColor kDimGreen(0, 128, 0), kDimYellow(128, 128, 0), kDimRed(128, 0, 0);

// Dates kept as ISO text are shown as the regional settings write them.
QString shownDate(const QString& stored)
{
    // The first ten characters hold the ISO date, so a time stored after it is dropped. Text that
    // does not parse is returned as it was stored.
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : stored;
}

} // namespace

int unreadClinicMessages()
{
    LocalDb db(kHistVet);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM msgcx WHERE status = 0")).toInt();
}

std::optional<ClinicMessage> firstUnreadClinicMessage()
{
    LocalDb db(kHistVet);
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, mensagem, data, hora FROM msgcx WHERE status = 0"
                                          " ORDER BY ID LIMIT 1"));
    if (!q.next())
        return std::nullopt;
    return ClinicMessage{q.value(0).toLongLong(), q.value(1).toString(), shownDate(q.value(2).toString()),
                         q.value(3).toString()};
}

void markClinicMessageRead(qint64 id)
{
    LocalDb db(kHistVet);
    db.execute(QStringLiteral("UPDATE msgcx SET status = 1 WHERE ID = ?"), {id});
}

QString clinicMessagePrompt(const ClinicMessage& m)
{
    return QStringLiteral("Clinica Veterinaria diz: ") + kBreak + kBreak + m.mensagem + kBreak + kBreak + kBreak
           + QStringLiteral("Data: ") + m.data + QStringLiteral("      Hora: ") + m.hora + kBreak + kBreak
           + QStringLiteral("[OK] -> Confirma Leitura da Mensagem") + kBreak
           + QStringLiteral("[CANCEL] -> Mantem Mensagem como 'NÃO LIDA'");
}

std::optional<int> clinicStatus(int store)
{
    LocalDb db(QStringLiteral("PONTO_2008"));
    // The store number is bound as text. With several rows for a store the lowest ID wins, and a
    // NULL status becomes 0, for which clinicLightColours gives nothing.
    QSqlQuery q = db.query(QStringLiteral("SELECT status FROM STATUS_VET WHERE Loja = ? ORDER BY ID LIMIT 1"),
                           {QString::number(store)});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

// One light is at full strength and the other two are dimmed: status 2 gives dim green, full
// yellow and dim red.
std::optional<std::array<QColor, 3>> clinicLightColours(int status)
{
    switch (status) {
    case 1: return std::array<QColor, 3>{QColor(0, 255, 0), kDimYellow, kDimRed};
    case 2: return std::array<QColor, 3>{kDimGreen, QColor(255, 255, 0), kDimRed};
    case 3: return std::array<QColor, 3>{kDimGreen, kDimYellow, QColor(255, 0, 0)};
    default: return std::nullopt;
    }
}

std::array<QColor, 3> dimmedClinicLights() { return {kDimGreen, kDimYellow, kDimRed}; }

} // namespace faunora
