/*
 * Schedules a product's price and class change as dated rows in PrecosLog. The overload that takes
 * a session does the work: it reads both prices, checks that they fit their columns and settles
 * the first day before it writes, so a refusal shows a message and returns false with nothing
 * inserted. A temporary change adds a second row that swaps the values back and, when asked, a
 * loyalty promotion for the same period. The other overload runs the same steps in a transaction
 * of its own.
 */
#include "core/routines/ScheduledPrices.h"

#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kTitulo = QStringLiteral("Alteração de Preço");

// Every store from 00 to 30, as the loyalty promotions of a scheduled change apply to all of them.
QString todasAsLojas()
{
    QStringList lojas;
    for (int n = 0; n <= 30; ++n)
        lojas << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return lojas.join(u',');
}

void insereMudanca(SqlSession& db, const QString& codigo, const QString& classeDe, const QString& classePara,
                   const QString& precoDe, const QString& precoPara, const QDate& dia)
{
    db.execute(QStringLiteral(
                   "INSERT INTO PrecosLog (idPrecosLog, idProduto, Config4Atual, Config4Novo, PrecoAtual, PrecoNovo,"
                   " DataVigencia, DataModificacao, DataSincronia)"
                   " VALUES (NULL, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP, '2000-01-01 00:00:00')"),
               {codigo, classeDe, classePara, precoDe, precoPara, dia.toString(Qt::ISODate)});
}

// Both prices in the one form prices kept as text are written in (the comma form of the register).
void inserePromocaoFidelidade(SqlSession& db, const QString& codigo, double precoNovo, const QDate& de,
                              const QDate& ate)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT DESCR, PRECO FROM produtos WHERE codigo = ?"), {codigo});
    const bool achado = q.next();
    const QVariant descricao = achado ? q.value(0) : QVariant(QMetaType(QMetaType::QString));
    // A product that is not found, or has no price, still gets its promotion row, with NULL for
    // what is missing.
    const QVariant precoAtual = achado && !q.value(1).isNull() ? QVariant(priceText(q.value(1).toDouble()))
                                                              : QVariant(QMetaType(QMetaType::QString));
    // ARG1 is the price the product holds now, read above rather than taken from the caller; ARG2
    // is the new price plus one cent, so a change to 9.90 stores 9.91 in the comma form.
    db.execute(QStringLiteral(
                   "INSERT INTO promocoes (idPromocoes, CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3,"
                   " DataInicio, DataFinal, Exibe, imagem, loja, Cartaz)"
                   " VALUES (NULL, ?, ?, 'FIDELIDADE', ?, ?, NULL, ?, ?, '1', '0', ?, '0')"),
               {codigo, descricao, precoAtual, priceText(precoNovo + 0.01), de.toString(Qt::ISODate),
                ate.toString(Qt::ISODate), todasAsLojas()});
}

} // namespace

// Each branch lands on a Tuesday after today: Wednesday adds 6 days, Saturday 3, and a Tuesday
// goes to the next one, 7 days on.
QDate CalculaInicioVigencia()
{
    const QDateTime agora = Agora();
    const QDate hoje = agora.date();
    switch (hoje.dayOfWeek()) {
    case Qt::Sunday: return hoje.addDays(2);
    // Monday is the one day where the hour counts: at 13:59 the change starts tomorrow, from 14:00
    // on it waits for the Tuesday of the following week.
    case Qt::Monday: return hoje.addDays(agora.time().hour() < 14 ? 1 : 8);
    case Qt::Tuesday: return hoje.addDays(7);
    case Qt::Wednesday: return hoje.addDays(6);
    case Qt::Thursday: return hoje.addDays(5);
    case Qt::Friday: return hoje.addDays(4);
    default: return hoje.addDays(3); // Saturday
    }
}

bool AgendaAlteracaoPreco(const QString& codigo, const QString& config4Atual, const QString& config4Novo,
                          const QVariant& precoAtual, const QVariant& precoNovo, QDate& primeiroDia,
                          const QDate& ultimoDia, bool promocaoFidelidade)
{
    CentralDb db = dbProdutos();
    Transaction t(db);
    // Every refusal comes before the first insert, so returning here without a commit drops no
    // writes.
    if (!AgendaAlteracaoPreco(db, codigo, config4Atual, config4Novo, precoAtual, precoNovo, primeiroDia, ultimoDia,
                              promocaoFidelidade))
        return false;
    t.commit();
    return true;
}

bool AgendaAlteracaoPreco(SqlSession& db, const QString& codigo, const QString& config4Atual,
                          const QString& config4Novo, const QVariant& precoAtual, const QVariant& precoNovo,
                          QDate& primeiroDia, const QDate& ultimoDia, bool promocaoFidelidade)
{
    const auto de = readNumberBR(precoAtual);
    const auto para = readNumberBR(precoNovo);
    if (!de || !para) {
        MsgBox(QStringLiteral("Preço inválido: informe os preços com números (ex.: 9,90)."), vbOKOnly + vbExclamation,
               kTitulo);
        return false;
    }
    const QString foraDoLimite = fieldMisfit(db, QStringLiteral("PrecosLog"),
                                             {{QStringLiteral("PrecoAtual"), de->text, QStringLiteral("Preço atual")},
                                              {QStringLiteral("PrecoNovo"), para->text, QStringLiteral("Preço novo")}});
    if (!foraDoLimite.isEmpty()) {
        MsgBox(foraDoLimite, vbOKOnly + vbExclamation, kTitulo);
        return false;
    }

    // Today or a later day is kept as asked; a past day asks for the automatic one. Asked on
    // Wednesday the 10th with a past first day, the change starts on Tuesday the 16th, and a last
    // day of the 12th is then refused below.
    const QDate inicio = primeiroDia < Hoje() ? CalculaInicioVigencia() : primeiroDia;
    // A change meant to be temporary (last day after the first day asked for) must not turn permanent
    // because its first day was moved past its last day.
    if (ultimoDia > primeiroDia && ultimoDia <= inicio) {
        MsgBox(QStringLiteral("A alteração temporária terminaria em %1, sem passar do início da vigência em %2.\n"
                              "Informe um último dia posterior ao início ou 01/01/2000 para uma alteração definitiva.")
                   .arg(ultimoDia.toString(QStringLiteral("dd/MM/yyyy")), inicio.toString(QStringLiteral("dd/MM/yyyy"))),
               vbOKOnly + vbExclamation, kTitulo);
        return false;
    }
    // A last day not after the first day asked for, such as 01/01/2000, passes the check above and
    // makes the change permanent.
    const bool temporaria = ultimoDia > inicio;

    insereMudanca(db, codigo, config4Atual, config4Novo, de->text, para->text, inicio);
    if (temporaria) {
        // The way back is dated on the last day itself: from 10.00 to 9.00 with a last day of the
        // 12th, the row for the 12th already restores 10.00.
        insereMudanca(db, codigo, config4Novo, config4Atual, para->text, de->text, ultimoDia);
        if (promocaoFidelidade)
            inserePromocaoFidelidade(db, codigo, para->value, inicio, ultimoDia);
    }
    // The caller gets the day really used, which may differ from the one it passed; after a
    // refusal its variable is unchanged.
    primeiroDia = inicio;
    return true;
}

} // namespace faunora
