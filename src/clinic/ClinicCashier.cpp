/*
 * Lists the unpaid rows of VACINAS and moves the rows of a receipt between three states: unpaid
 * (VAC_PAGO 0), taken (VAC_PAGO 1 with a mark in VAC_RECEBENDO) and settled (VAC_PAGO 1, mark
 * NULL). Both listings first settle the receipts of ended runs, so they read the table as that
 * left it. The rows listed for a customer are the ones handed back to be taken, re-marked, settled
 * or returned, and these four writes share one helper that writes the whole list or nothing.
 */
#include "clinic/ClinicCashier.h"

#include "core/routines/BillsInPayment.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>
#include <cmath>

namespace faunora {

namespace {

const QString kLivro = QStringLiteral("HISTORICO_CLINICO");
// The limit day itself counts: on 2024-03-15 the summary starts at 2024-03-05.
constexpr int kDiasAReceber = 10;

} // namespace

QList<LinhaAReceber> contasAReceber(const QDate& hoje, int* esperandoOServidor)
{
    LocalDb db(kLivro);
    const AcertoDasCobrancas acerto = acertaCobrancasDeExecucoesEncerradas(db);
    if (esperandoOServidor)
        *esperandoOServidor = acerto.esperandoOServidor;
    // ISO days sort as text in calendar order, so a plain >= works. The phone is not wrapped in
    // IFNULL, so a NULL phone and an empty one give separate lines.
    QSqlQuery q = db.query(QStringLiteral("SELECT IFNULL(CLIENTE_NOME, ''), IFNULL(CLIENTE_CPF, ''), CLIENTE_TELEFONE, "
                                          "VAC_USUARIO, SUM(VAC_TOTAL) FROM VACINAS WHERE VAC_PAGO = 0 AND VAC_DATA >= ? "
                                          "GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"),
                           {hoje.addDays(-kDiasAReceber).toString(Qt::ISODate)});
    QList<LinhaAReceber> linhas;
    while (q.next())
        linhas << LinhaAReceber{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toDouble()};
    return linhas;
}

QList<CobrancaAReceber> cobrancasDoCliente(const QString& nome, const QString& cpf)
{
    LocalDb db(kLivro);
    acertaCobrancasDeExecucoesEncerradas(db);
    // The five fixed columns take positions 0 to 4 and the columns of shownItemColumns start at 5,
    // where shownItemAt reads them; a column added before %1 must move that 5.
    QSqlQuery q = db.query(QStringLiteral("SELECT VAC_DATA, VAC_DESCRICAO, VAC_QTD, VAC_TOTAL, VAC_FATURADO_USUARIO, %1 "
                                          "FROM VACINAS WHERE IFNULL(CLIENTE_NOME, '') = ? AND IFNULL(CLIENTE_CPF, '') = ? "
                                          "AND VAC_PAGO = 0 ORDER BY VAC_DATA, VAC_HORA, CODIGO")
                               .arg(shownItemColumns().join(QLatin1Char(','))),
                           {nome, cpf});
    QList<CobrancaAReceber> cobrancas;
    while (q.next())
        cobrancas << CobrancaAReceber{shownItemAt(q, 5),     q.value(0).toString(), q.value(1).toString(),
                                      q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toString(),
                                      q.value(4).isNull()};
    return cobrancas;
}

QString notaDoRecebimento(const QList<CobrancaAReceber>& cobrancas)
{
    QString nota;
    for (const CobrancaAReceber& c : cobrancas)
        nota += QString::number(c.linha.key) + QStringLiteral(", ");
    return nota;
}

double valorDoRecebimento(const QList<CobrancaAReceber>& cobrancas)
{
    double soma = 0;
    for (const CobrancaAReceber& c : cobrancas)
        soma += c.total;
    // Adding doubles leaves binary residue: 0.1 + 0.2 gives 0.30000000000000004, rounded here to
    // 0.3.
    return std::round(soma * 100) / 100;
}

QString tipoDoRecebimento(const QList<CobrancaAReceber>& cobrancas)
{
    // The first row alone decides: a vaccine followed by a package bill gives "VET".
    const bool pacote = !cobrancas.isEmpty() && cobrancas.first().descricao.contains(QStringLiteral("PACOTE"));
    return pacote ? QStringLiteral("TOSA PACOTE") : QStringLiteral("VET");
}

bool ehFaturaDePacote(const CobrancaAReceber& c) { return c.descricao.contains(QStringLiteral("PACOTE")) && !c.chaveNula; }

namespace {

// Writes `sets` (with `valores`) on each row listed while it is still the row listed and `estado`
// (with `valoresDoEstado`) holds, in one transaction that is kept only when every row was written.
bool escreveEmCada(const QList<CobrancaAReceber>& cobrancas, const QString& sets, const QVariantList& valores,
                   const QString& estado, const QVariantList& valoresDoEstado = {})
{
    LocalDb db(kLivro);
    Transaction t(db);
    const QString sql = QStringLiteral("UPDATE VACINAS SET %1 WHERE %2 AND %3").arg(sets, shownItemCondition(), estado);
    for (const CobrancaAReceber& c : cobrancas) {
        // The values follow the placeholders: the SET part, the row's identity, then the state. A
        // count other than 1 means the row is no longer as listed; returning without commit drops
        // the rows already written.
        if (db.execute(sql, valores + shownItemValues(c.linha) + valoresDoEstado) != 1)
            return false;
    }
    t.commit();
    return true;
}

// Rows taken by this run under `marca`, their money not yet recorded.
const QString kTomadas = QStringLiteral("VAC_PAGO = 1 AND IFNULL(VAC_RECEBENDO, '') = ?");

} // namespace

std::optional<QStringList> recebeCobrancas(const QList<CobrancaAReceber>& cobrancas, const QString& marca)
{
    // The UPDATE itself tests VAC_PAGO = 0, so of two counters taking the same row the second
    // matches nothing and its whole receipt is undone.
    if (!escreveEmCada(cobrancas, QStringLiteral("VAC_PAGO = 1, VAC_RECEBENDO = ?"), {textOrNull(marca)},
                       QStringLiteral("VAC_PAGO = 0")))
        return std::nullopt;
    QStringList chaves;
    for (const CobrancaAReceber& c : cobrancas) {
        if (ehFaturaDePacote(c))
            chaves << c.chave;
    }
    // An empty list still means the rows were taken, only without package bills; callers must test
    // the optional, not the list.
    return chaves;
}

bool remarcaCobrancas(const QList<CobrancaAReceber>& cobrancas, const QString& de, const QString& para)
{
    // `para` is bound before `de`, since the SET placeholder comes before the one in kTomadas.
    return escreveEmCada(cobrancas, QStringLiteral("VAC_RECEBENDO = ?"), {textOrNull(para)}, kTomadas, {de});
}

void registraLojaDoRecebimento(const QList<CobrancaAReceber>& cobrancas, int loja, const QString& marca)
{
    // A row already settled (by this receipt's earlier try) is written the same again.
    escreveEmCada(cobrancas, QStringLiteral("VAC_LOJA = ?, VAC_RECEBENDO = NULL"), {QString::number(loja)},
                  QStringLiteral("VAC_PAGO = 1 AND IFNULL(VAC_RECEBENDO, '') IN (?, '')"), {marca});
}

void devolveCobrancas(const QList<CobrancaAReceber>& cobrancas, const QString& marca)
{
    // The mark keeps this from unpaying rows already settled, whose mark is NULL, or taken by
    // another receipt. After remarcaCobrancas it must be given the new mark.
    escreveEmCada(cobrancas, QStringLiteral("VAC_PAGO = 0, VAC_RECEBENDO = NULL"), {}, kTomadas, {marca});
}

} // namespace faunora
