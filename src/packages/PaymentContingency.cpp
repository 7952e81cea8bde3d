/*
 * Keeps a payment as a ready-to-run insert when it cannot be confirmed on the central server.
 * contingencyStatement writes the row out as SQL text, quoting through centralSqlLiteral, and
 * GravaContingencia stores that text locally and words the notice for the clerk.
 */
#include "packages/PaymentContingency.h"

#include "packages/ServicePayment.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/VbFormat.h"

namespace faunora {

QString centralSqlLiteral(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    escaped.replace(QChar(0), QLatin1String("\\0"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString contingencyStatement(const PaymentRow& row)
{
    const QString separator = QStringLiteral(", ");
    // Same order as the column list below, with service type and key appended after these nine.
    // The amount is held in cents: 4550 is written as 45.5.
    const QStringList values = {
        centralSqlLiteral(QString::number(row.loja)),
        centralSqlLiteral(row.funcionario),
        centralSqlLiteral(sqlNumber(double(row.valor) / 100)),
        centralSqlLiteral(row.tipo),
        QStringLiteral("'0'"),
        QStringLiteral("''"),
        centralSqlLiteral(row.obs),
        centralSqlLiteral(row.codigoFinal),
        centralSqlLiteral(row.autorizacao),
    };
    // Under the row's key a replay finds a row the server took meanwhile and books nothing.
    const QString key = row.chave.isEmpty() ? QStringLiteral("NULL") : centralSqlLiteral(row.chave);
    // Assigning the key to itself changes nothing on a duplicate. This relies on a unique index
    // over chaveRecebimento; rows with a NULL key do not collide there, so each of them is
    // inserted.
    return QStringLiteral("INSERT INTO `recebimentoAntigo` (`loja`, `funcionario`, `valor`, `tipo`, `baixado`, "
                          "`responsavel`, `obs`, `codigoFinal`, `Autorizacao`, `TIPOSERVICO`, `chaveRecebimento`) VALUES  (")
           + values.join(separator) + QLatin1Char(',') + centralSqlLiteral(row.tipoServico) + QLatin1Char(',') + key
           + QStringLiteral(") ON DUPLICATE KEY UPDATE `chaveRecebimento` = `chaveRecebimento`;");
}

QString GravaContingencia(const QString& statement, bool mayBeStored)
{
    {
        LocalDb db(QStringLiteral("CADASTRO_97"));
        db.execute(QStringLiteral("INSERT INTO CONTINGENCIA (SQL, DATA_HORA) VALUES (?, ?)"),
                   {statement, Agora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    }
    // Reached only once the insert has returned, so the clerk is not told of a payment that was
    // not kept.
    const QString kept = QStringLiteral("Por instabilidade de sistema, a baixa do pagamento foi realizada em Contingencia");
    return mayBeStored ? kept + QStringLiteral(". O servidor não respondeu a tempo e pode já ter gravado este pagamento: a "
                                               "Contingencia não o grava duas vezes. Não receba de novo.")
                       : kept;
}

} // namespace faunora
