#include "promotions/LoyaltyMessages.h"

#include "core/ProcessContext.h"
#include "core/messaging/SendResult.h"
#include "core/messaging/TextMessages.h"
#include "core/screens/RefusedInput.h"
#include "platform/MsgBox.h"
#include "platform/NamedLock.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>
#include <QSqlRecord>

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
    QVariant idCupomFiscal, nomeLive, numero, codigo, cpf, dataHora, adesao;
    double quantidade = 0;
    QVariant smsCompra, apelido, dataTermino;
};

QList<Line> purchaseLines(SqlSession& db)
{
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT * FROM vw_ultimasComprasCPF, vw_superFidelidade WHERE vw_superFidelidade.cpf = vw_ultimasComprasCPF.CPFCliente"
        " AND vw_superFidelidade.codbarra = vw_ultimasComprasCPF.CodigoAlternativo ORDER BY vw_ultimasComprasCPF.idcupomfiscal"));
    QList<Line> lines;
    while (q.next())
        lines << Line{field(q, "idCupomFiscal"), field(q, "NomeLive"),   field(q, "numero"),
                      field(q, "CodigoAlternativo"), field(q, "CPFCliente"), field(q, "DataHora"),
                      field(q, "idFidelidadeAdesao"), field(q, "Quantidade").toDouble(), field(q, "smsCompra"),
                      field(q, "apelido"),       field(q, "dataTermino")};
    return lines;
}

struct Counted {
    QString celular, message;
    QVariant recorded; // the fidelidadeCompras row of the line
};

// The count raised, the enrolment read again, the line recorded and the watermark moved, together;
// the message is built before the commit, so a line that cannot be told is not counted either.
Counted countLine(SqlSession& db, const Line& l)
{
    Transaction t(db);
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
    const QString message = loyaltyMessage(l.smsCompra.toString(), l.quantidade, l.apelido.toString(), faltam,
                                           l.dataTermino.toDate());
    const QVariant recorded = db.lastInsertId(
        QStringLiteral("INSERT INTO fidelidadeCompras (idCupomFiscal, nomeLive, numeroCupom, idProduto, idCPF,"
                       " DataRegistro, SMS_ENVIADO) VALUES (?, ?, ?, ?, ?, ?, 0)"),
        {l.idCupomFiscal, l.nomeLive.toString(), l.numero, l.codigo.toString(), l.cpf.toString(), l.dataHora});
    db.execute(QStringLiteral("INSERT INTO fidelidadeConfig (idConfig, ultimoIdCupomFiscal) VALUES (1, ?)"
                              " ON DUPLICATE KEY UPDATE ultimoIdCupomFiscal = VALUES(ultimoIdCupomFiscal)"),
               {l.idCupomFiscal});
    t.commit();
    return {celular, message, recorded};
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
    // Runs on two computers at once take their turns, so no line is counted twice. The lines are read
    // once: a run whose turn went with its connection stops before the next line, which the run that
    // took the turn reads too.
    const NamedLock turn(db, QStringLiteral("faunora.superFidelidade"), 600, QStringLiteral("Mensagens de fidelidade"));
    LoyaltyRun run;
    for (const Line& line : purchaseLines(db)) {
        turn.confirm();
        const Counted counted = countLine(db, line);
        ++run.lines;
        const SendResult sent = EnviaSMS(counted.celular, counted.message, envioImediato(), QStringLiteral("00:00"));
        int mark = kLoyaltySent;
        if (!sent) {
            const QString what = QStringLiteral("Mensagem de fidelidade do cupom %1 para %2")
                                     .arg(line.idCupomFiscal.toString(), counted.celular);
            if (settleFailedSend(sent, what) == FailedSend::NotTaken) {
                ++run.failed;
                continue;
            }
            // The gateway may have delivered it: marked so, and never sent again.
            ++run.unconfirmed;
            mark = kLoyaltyUnconfirmed;
        } else {
            ++run.sent;
        }
        // The send may have taken long enough for the connection to go.
        turn.confirm(QStringLiteral("A mensagem do cupom %1 para %2 %3 ao gateway, mas a linha %4 de fidelidadeCompras"
                                    " ficou sem a marca de envio.")
                         .arg(line.idCupomFiscal.toString(), counted.celular,
                              mark == kLoyaltySent ? QStringLiteral("foi entregue") : QStringLiteral("pode ter sido entregue"),
                              counted.recorded.toString()));
        db.execute(QStringLiteral("UPDATE fidelidadeCompras SET SMS_ENVIADO = ? WHERE idfidelidadeCompras = ?"),
                   {mark, counted.recorded});
    }
    return run;
}

} // namespace faunora
