#include "promotions/LoyaltyMessages.h"

#include "core/ProcessContext.h"
#include "core/messaging/TextMessages.h"
#include "core/screens/RefusedInput.h"
#include "platform/Clock.h"
#include "platform/NamedLock.h"
#include "platform/VbFormat.h"
#include "promotions/ClaimedSend.h"
#include "promotions/ReceiptProgress.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <utility>

namespace faunora {

namespace {

// A column of the row read by its name, whichever view supplies it.
QVariant field(const QSqlQuery& q, const char* name)
{
    const int at = q.record().indexOf(QLatin1String(name));
    if (at < 0)
        throw RefusedInput(QStringLiteral("A coluna %1 não está nas visões de fidelidade.").arg(QLatin1String(name)));
    return q.value(at);
}

QVariant required(const QSqlQuery& q, const char* name)
{
    const QVariant value = field(q, name);
    if (value.isNull())
        throw RefusedInput(QStringLiteral("Adesão de fidelidade sem %1: a mensagem não pode ser montada.")
                               .arg(QLatin1String(name)));
    return value;
}

struct Line {
    QVariant idCupomFiscal, idCupomFiscalItens, nomeLive, numero, codigo, cpf, dataHora, adesao;
    double quantidade = 0;
    QVariant smsCompra, apelido, dataTermino;
};

// The line's own key, by which it is counted once: without it no line is counted.
QVariant lineKey(const QSqlQuery& q)
{
    const QVariant key = field(q, "idcupomFiscalItens");
    if (key.isNull())
        throw RefusedInput(QStringLiteral("A visão vw_ultimasComprasCPF listou uma compra sem a linha do cupom"
                                          " (idcupomFiscalItens): nenhuma linha foi contada."));
    return key;
}

QList<Line> purchaseLines(SqlSession& db)
{
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT * FROM vw_ultimasComprasCPF, vw_superFidelidade WHERE vw_superFidelidade.cpf = vw_ultimasComprasCPF.CPFCliente"
        " AND vw_superFidelidade.codbarra = vw_ultimasComprasCPF.CodigoAlternativo ORDER BY vw_ultimasComprasCPF.idcupomfiscal"));
    QList<Line> lines;
    while (q.next())
        lines << Line{field(q, "idCupomFiscal"),   lineKey(q),
                      field(q, "NomeLive"),        field(q, "numero"),
                      field(q, "CodigoAlternativo"), field(q, "CPFCliente"),
                      field(q, "DataHora"),        field(q, "idFidelidadeAdesao"),
                      field(q, "Quantidade").toDouble(), field(q, "smsCompra"),
                      field(q, "apelido"),         field(q, "dataTermino")};
    // A receipt's lines in the order of their keys, the same in every run.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::pair(a.idCupomFiscal.toLongLong(), a.idCupomFiscalItens.toLongLong())
               < std::pair(b.idCupomFiscal.toLongLong(), b.idCupomFiscalItens.toLongLong());
    });
    return lines;
}

struct Counted {
    QString celular, message;
    QVariant recorded; // the fidelidadeCompras row of the line
};

// The record of the line, by its own key, marked not confirmed until its message is answered; nothing
// when the line was recorded before.
std::optional<QVariant> recordLine(SqlSession& db, const Line& l)
{
    return insertOnce(db,
                      QStringLiteral("INSERT INTO fidelidadeCompras (idCupomFiscal, idCupomFiscalItens, idFidelidadeAdesao,"
                                     " nomeLive, numeroCupom, idProduto, idCPF, DataRegistro, SMS_ENVIADO)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {l.idCupomFiscal, l.idCupomFiscalItens, l.adesao, l.nomeLive.toString(), l.numero,
                       l.codigo.toString(), l.cpf.toString(), l.dataHora, kLoyaltyUnconfirmed});
}

// The count raised and the enrolment read again for the message; the message is built before the
// commit, so a line that cannot be told is not counted either.
Counted raiseCount(SqlSession& db, const Line& l, const QVariant& recorded)
{
    db.execute(QStringLiteral("UPDATE fidelidadeAdesao SET comprasRealizadas = comprasRealizadas + ?"
                              " WHERE idFidelidadeAdesao = ?"),
               {l.quantidade, l.adesao});
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM vw_superFidelidade WHERE idFidelidadeAdesao = ?"), {l.adesao});
    if (!q.next())
        throw RefusedInput(QStringLiteral("A adesão de fidelidade %1 não foi encontrada.").arg(l.adesao.toString()));
    const int faltam = required(q, "obetivoQtd").toInt() - CInt(required(q, "comprasRealizadas"));
    const QString celular = required(q, "Celular").toString();
    if (l.smsCompra.isNull() || l.dataTermino.isNull())
        throw RefusedInput(QStringLiteral("Adesão de fidelidade %1 sem texto ou sem data de término.").arg(l.adesao.toString()));
    return {celular,
            loyaltyMessage(l.smsCompra.toString(), l.quantidade, l.apelido.toString(), faltam, l.dataTermino.toDate()),
            recorded};
}

// The message kept with its line, with the moment it is handed over: what a later run names while the
// line stays not confirmed.
void keepMessage(SqlSession& db, const Counted& counted)
{
    db.execute(QStringLiteral("UPDATE fidelidadeCompras SET celular = ?, SMS = ?, envioIniciado = ?"
                              " WHERE idfidelidadeCompras = ?"),
               {counted.celular, counted.message, Agora(), counted.recorded});
}

// One transaction: the line recorded and counted with its message (unless recorded before) and, with
// the receipt's last line, the watermark past the receipt.
std::optional<Counted> countLine(SqlSession& db, const Line& l, bool closesReceipt)
{
    Transaction t(db);
    std::optional<Counted> counted;
    if (const std::optional<QVariant> recorded = recordLine(db, l)) {
        counted = raiseCount(db, l, *recorded);
        keepMessage(db, *counted);
    }
    if (closesReceipt)
        passReceipt(db, Watermark::Loyalty, l.idCupomFiscal);
    t.commit();
    return counted;
}

// The mark of a recorded line after its send, only while it still says "not confirmed".
std::function<void(SqlSession&)> markLine(const QVariant& recorded, int mark)
{
    return [recorded, mark](SqlSession& db) {
        db.execute(QStringLiteral("UPDATE fidelidadeCompras SET SMS_ENVIADO = ? WHERE idfidelidadeCompras = ?"
                                  " AND SMS_ENVIADO = ?"),
                   {mark, recorded, kLoyaltyUnconfirmed});
    };
}

void tell(const Line& line, const Counted& counted, LoyaltyRun& run)
{
    const SendResult sent = EnviaSMS(counted.celular, counted.message, envioImediato(), QStringLiteral("00:00"));
    const QString what = QStringLiteral("Mensagem de fidelidade do cupom %1 para %2")
                             .arg(line.idCupomFiscal.toString(), counted.celular);
    const QString rowSays = QStringLiteral("a linha %1 de fidelidadeCompras fica como não confirmada (a mensagem pode"
                                           " ter sido entregue)")
                                .arg(counted.recorded.toString());
    countOutcome(run, settleClaimedSend(sent, what,
                                        {markLine(counted.recorded, kLoyaltySent),
                                         markLine(counted.recorded, kLoyaltyNotSent), nullptr},
                                        rowSays));
}

// The lines whose message earlier runs left not confirmed, named in the run log.
void nameUnconfirmedLines(SqlSession& db)
{
    nameUnconfirmedSends(db, QStringLiteral("Mensagens de fidelidade"),
                         QStringLiteral("SELECT idCupomFiscal, celular, envioIniciado, SMS, COUNT(*) OVER ()"
                                        " FROM fidelidadeCompras WHERE SMS_ENVIADO = ? ORDER BY idfidelidadeCompras DESC"),
                         {kLoyaltyUnconfirmed}, [](const QSqlQuery& q) {
                             return UnconfirmedSend{QStringLiteral("Mensagem de fidelidade do cupom %1").arg(q.value(0).toString()), q.value(1).toString(),
                                                    unconfirmedSince(q.value(2).toDateTime()), q.value(3).toString()};
                         });
}

} // namespace

QString loyaltyMessage(const QString& smsCompra, double quantidade, const QString& apelido, int faltam,
                       const QDate& termino)
{
    QString text = smsCompra;
    text.replace(QString(15, u'W'), u'[' + CStr(quantidade) + u']' + apelido);
    text.replace(QStringLiteral("YY"), QString::number(faltam));
    text.replace(QStringLiteral("dd/mm/yyyy"), termino.toString(QStringLiteral("dd/MM/yy")));
    text.replace(u'|', QStringLiteral("\r\n"));
    return text;
}

LoyaltyRun ProcessaSuperFidelidade()
{
    CentralDb db = dbClientes();
    // Runs on two computers at once take their turns, so they do not work on the same lines; each line
    // is counted once by its key whatever happens. A run whose turn went with its connection stops
    // before its next line.
    const NamedLock turn(db, QStringLiteral("faunora.superFidelidade"), 600, QStringLiteral("Mensagens de fidelidade"));
    nameUnconfirmedLines(db);
    LoyaltyRun run;
    const QList<Line> lines = purchaseLines(db);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        turn.confirm();
        const std::optional<Counted> counted = countLine(db, lines[i], closesItsReceipt(lines, i));
        if (!counted) {
            ++run.alreadyCounted;
            continue;
        }
        ++run.lines;
        tell(lines[i], *counted, run);
    }
    return run;
}

} // namespace faunora
