/*
 * Exports pending price changes as fixed-width lines and then marks them as done.
 * exportaAlteracoes reads them in id order, lets diaDaAlteracao choose the date and
 * linhaDaAlteracao lay out the text, and reports those that do not fit. The file is written before
 * the rows are marked, so a failed write leaves them all pending for the next run.
 */
#include "catalogue/PriceChangeFile.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/Text1252.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

#include <stdexcept>

namespace faunora {

namespace {
const int kLinhasPorArquivo = 100; // at most this many changes go in one file
}

QDate diaDaAlteracao(const QDate& cadastro, const QDate& hoje)
{
    // A product registered on the 8th and exported on the 10th changes on the 11th. An invalid
    // registration date also means tomorrow, since daysTo then gives 0.
    if (cadastro.daysTo(hoje) < 3)
        return hoje.addDays(1);
    // Counting starts at tomorrow, so a run on a Tuesday gives the Tuesday a week later.
    int n = 1;
    while (hoje.addDays(n).dayOfWeek() != Qt::Tuesday)
        ++n;
    return hoje.addDays(n);
}

QString linhaDaAlteracao(const QString& codBar, double precoNovo, double custoNovo, const QDate& dia)
{
    // An empty result tells the caller that the change does not fit. The limits keep each line at
    // 41 characters: 14 for the barcode, 7 for each price, 10 for the date and 3 spaces.
    if (codBar.size() < 10 || codBar.size() > 14 || precoNovo >= 10000 || custoNovo >= 10000 || precoNovo < 0
        || custoNovo < 0)
        return {};
    const QString mascara = QStringLiteral("0000.00");
    return codBar.rightJustified(14, u' ') + u' ' + Format(precoNovo, mascara) + u' ' + Format(custoNovo, mascara) + u' '
        + dia.toString(QStringLiteral("dd/MM/yyyy"));
}

QString nomeArquivoAlteracoes(const QDateTime& agora)
{
    return QStringLiteral("Alteracoes_") + agora.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")) + QStringLiteral(".txt");
}

ExportacaoAlteracoes exportaAlteracoes(const QString& arquivo)
{
    ExportacaoAlteracoes r;
    CentralDb db = dbProdutos();
    // The misfits stay pending, so they must not take the file's hundred places: reading only the
    // first hundred pending rows would, once a hundred misfits gathered, export nothing ever again.
    QSqlQuery q = db.query(QStringLiteral("SELECT idalteracoes, codbar, PrecoNovo, custoNovo, DATACADASTRO FROM alteracoes"
                                          " WHERE alterado = 0 ORDER BY idalteracoes"));
    const QDate hoje = Hoje();
    QStringList linhas;
    QVariantList escritas;
    while (linhas.size() < kLinhasPorArquivo && q.next()) {
        const QString codBar = q.value(1).toString();
        const QString linha = linhaDaAlteracao(codBar, q.value(2).toDouble(), q.value(3).toDouble(),
                                               diaDaAlteracao(q.value(4).toDate(), hoje));
        if (linha.isEmpty()) {
            r.foraDoLeiaute << QStringLiteral("%1: %2 / %3").arg(codBar, Format(q.value(2), QStringLiteral("0.00")),
                                                                Format(q.value(3), QStringLiteral("0.00")));
            continue;
        }
        linhas << linha;
        escritas << q.value(0);
    }
    q.finish();
    // Without this return an empty file would be written and the update would get an empty IN
    // list, which is not valid SQL.
    if (linhas.isEmpty())
        return r;
    QString erro;
    if (!writeTextFile(arquivo, linhas, &erro))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, erro).toStdString());
    db.execute(QStringLiteral("UPDATE alteracoes SET alterado = 1 WHERE idalteracoes IN (%1)").arg(placeholders(escritas.size())),
               escritas);
    r.escritas = int(linhas.size());
    return r;
}

} // namespace faunora
