/*
 * Turns a staff member's in/out status over in the local database PONTO_2008, logs each change,
 * and lists who is in or out. registerTimeClock finds the member, writes the new status and the
 * log row in one transaction, and then builds the confirmation text. The board reads the same
 * STATUS column, and both treat "F" as out and any other value as in.
 */
#include "counter/TimeClock.h"

#include "platform/Like.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>
#include <optional>

namespace faunora {

namespace {

const QString kPonto = QStringLiteral("PONTO_2008");

struct Member {
    qint64 cod = 0;
    QString nome, status;
};

// The typed identifier is a pattern of the old engine; matching it here keeps it out of the statement.
std::optional<Member> findMember(LocalDb& db, const QString& pattern)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_FUNC, NOME_FUNC, STATUS, ID FROM FUNCIONARIOS ORDER BY rowid"));
    while (q.next()) {
        // The first match in rowid order ends the search: "12*" takes the first member whose ID
        // starts with 12.
        if (Like(q.value(3).toString().toUpper(), pattern, LikeCompare::Text))
            return Member{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
    }
    return std::nullopt;
}

QString confirmation(const QString& nome, const QDateTime& now, const QString& operacao)
{
    const QString crlf = QStringLiteral("\r\n");
    // Each pair of line ends leaves one blank line between the parts of the message.
    return nome + crlf + crlf + QStringLiteral("PONTO REGISTRADO COM SUCESSO") + crlf + crlf + QString(11, u' ')
           + now.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
           + now.time().toString(QStringLiteral("HH:mm")) + crlf + crlf + QStringLiteral("         OPERAÇÃO: '")
           + operacao + u'\'';
}

} // namespace

TimeClockEvent registerTimeClock(const QString& typed, const QDateTime& now)
{
    TimeClockEvent event;
    LocalDb db(kPonto);
    const std::optional<Member> member = findMember(db, typed.toUpper());
    // The event goes back with `found` false and empty texts, so callers should test `found`
    // before showing the message.
    if (!member)
        return event;
    // Status "F" gives ENTRADA, stores "T" and logs "E"; any other status gives SAIDA, stores "F"
    // and logs "S".
    const bool entering = member->status == QLatin1String("F");
    event.found = true;
    event.nome = member->nome;
    event.operacao = entering ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA");
    // The status and the event line belong together.
    Transaction t(db);
    db.execute(QStringLiteral("UPDATE FUNCIONARIOS SET STATUS = ? WHERE COD_FUNC = ?"),
               {entering ? QStringLiteral("T") : QStringLiteral("F"), member->cod});
    // Date and time come from the same `now` as the message, so the log and the confirmation
    // agree.
    db.execute(QStringLiteral("INSERT INTO HORARIOS (COD_FUNC, NOME_FUNC, DATA, HORA, OPERACAO) VALUES (?, ?, ?, ?, ?)"),
               {member->cod, member->nome, now.date().toString(QStringLiteral("yyyy-MM-dd")),
                now.time().toString(QStringLiteral("HH:mm")), event.operacao.left(1)});
    t.commit();
    event.message = confirmation(member->nome, now, event.operacao);
    return event;
}

QVector<TimeClockBoardEntry> timeClockBoard()
{
    LocalDb db(kPonto);
    QSqlQuery q = db.query(QStringLiteral("SELECT NOME_FUNC, STATUS FROM FUNCIONARIOS ORDER BY rowid"));
    QVector<TimeClockBoardEntry> board;
    while (q.next()) {
        // This must stay the same test as in registerTimeClock, or the board would show a state
        // that the next clocking contradicts.
        const bool out = q.value(1).toString() == QLatin1String("F");
        board << TimeClockBoardEntry{q.value(0).toString().left(9), out ? QColor(255, 0, 0) : QColor(0, 0, 192)};
    }
    return board;
}

} // namespace faunora
