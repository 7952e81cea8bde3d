/*
 * Does the arithmetic and the database work of a service payment. Typed amounts become whole
 * cents, RecalculaTotal works out the change, and paymentRows turns the split into rows for
 * GravaRecebimento to store. A coupon is first looked up without changing it, then claimed by an
 * update that lets one payment have it, and can be released again. The payment key ties these
 * steps together: the claim and the rows carry it, so repeating a step whose answer was lost is
 * recognised as the same payment.
 */
#include "packages/ServicePayment.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "packages/CardControlCode.h"
#include "packages/PaymentContingency.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>
#include <QUuid>
#include <cmath>

namespace faunora {

namespace {

// What recebimentoAntigo.valor holds (DECIMAL(12,2)).
constexpr double kLargestAmount = 9999999999.99;

bool isServiceKind(const QString& tipo)
{
    // A coupon without a kind is taken, as it always was; only another kind is refused.
    const QString upper = tipo.trimmed().toUpper();
    return upper.isEmpty() || upper == QLatin1String("SERVICO") || upper == QStringLiteral("SERVIÇO");
}

bool isExpired(const QVariant& validade, const QDate& today)
{
    // ISO texts compare as dates; the zero date sorts before any real day.
    return validade.isNull() || validade.toString() < today.toString(Qt::ISODate);
}

} // namespace


// Returns nothing for text that is not a number, for a negative one or for one too large for the
// column, so a caller can tell a bad entry from a zero.
std::optional<Cents> parseAmount(const QString& text)
{
    const std::optional<DecimalText> read = readNumberBR(text);
    if (!read || read->value < 0 || read->value > kLargestAmount)
        return std::nullopt;
    // Rounds because a product such as 0.29 * 100 comes out just below 29 in a double, and cutting
    // it off would lose a cent.
    return Cents(std::llround(read->value * 100));
}

QString formatAmount(Cents amount) { return Format(double(amount) / 100, QStringLiteral("0.00")); }

// Works in cents and takes change from cash only. With 5000 due, 3000 by card and 5000 in cash,
// paid is 8000, change 3000 and the total 5000.
PaymentTotals RecalculaTotal(const PaymentAmounts& a)
{
    PaymentTotals t;
    const Cents paid = a.credit + a.debit + a.cash + a.cheque + a.voucher;
    t.total = paid;
    // Without cash there is nothing to give change from: 6000 by card against 5000 due stays a
    // total of 6000.
    if (a.cash <= 0)
        return t;
    t.change = paid - a.due;
    // Paid less than due: the change is held at zero and the flag records that the sum fell short.
    if (t.change < 0) {
        t.change = 0;
        t.changeShownWhole = true;
    }
    // Change cannot exceed the cash handed over. With 5000 due, 6000 by card and 500 in cash, the
    // 1500 of excess is cut to 500 and the total is 6000.
    if (a.cash < t.change)
        t.change = a.cash;
    t.total = paid - t.change;
    return t;
}

// Only reads; the coupon stays unmarked until claimServiceCoupon. An unknown code returns the
// result with its default verdict.
CouponLookup lookUpServiceCoupon(const QString& typed, const QDate& today)
{
    CouponLookup result;
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT cupom, CAST(Validade AS CHAR), utilizado, TIPO, TEXTO, VALOR"
                                          " FROM cupons WHERE cupom = ? LIMIT 1"),
                           {typed.toUpper()});
    if (!q.next())
        return result;
    result.coupon = {q.value(0).toString(), q.value(4).toString(), q.value(5).toDouble()};
    // The first matching reason wins, so a coupon both expired and used is reported as expired.
    if (isExpired(q.value(1), today))
        result.verdict = CouponVerdict::Expired;
    else if (q.value(2).toInt() != 0)
        result.verdict = CouponVerdict::Used;
    else if (!isServiceKind(q.value(3).toString()))
        result.verdict = CouponVerdict::NotForServices;
    else
        result.verdict = CouponVerdict::Accepted;
    return result;
}

// A value of 1 or more is an amount and a smaller one a share of the amount due: 15 gives 1500
// cents, while 0.1 of 5000 due gives 500. The result is not limited to the amount due.
Cents voucherAmount(double valor, Cents due)
{
    if (valor >= 1)
        return Cents(std::llround(valor * 100));
    return Cents(std::llround(double(due) * valor));
}

// Checks and marks in a single UPDATE, so when two counters send the same coupon, the second finds
// it used and matches no row. AND binds tighter than OR, so a matching chaveUso is enough by
// itself, whatever the date.
CouponClaim claimServiceCoupon(const QString& storedCode, const QString& cpf, int loja, const QDate& today,
                               const QString& paymentKey)
{
    try {
        CentralDb db = dbClientes();
        const QVariant key = textOrNull(paymentKey);
        // Valid through its last day, checked again here: the code may have expired since it was typed.
        // A mark this payment made already (its answer lost) is taken as this payment's claim.
        const int rows = db.execute(QStringLiteral("UPDATE cupons SET utilizado = 1, cpf_utilizado = ?, lojautilizado = ?,"
                                                   " dataUtilizado = NOW(), chaveUso = ? WHERE cupom = ?"
                                                   " AND (utilizado = 0 AND Validade >= ? OR chaveUso = ?)"),
                                    {cpf.left(20), loja, key, storedCode, today.toString(Qt::ISODate), key});
        if (rows > 0)
            return CouponClaim::Claimed;
        // Only finds the reason for the refusal: a coupon still unused must have failed on its
        // date. One that no longer exists is reported as already used.
        const QVariant used = db.scalar(QStringLiteral("SELECT utilizado FROM cupons WHERE cupom = ?"), {storedCode});
        return used.isValid() && used.toInt() == 0 ? CouponClaim::Expired : CouponClaim::AlreadyUsed;
    } catch (const DbError& e) {
        // Unconfirmed means the mark may be in place, so the same payment key is needed to claim
        // it again or release it.
        return e.mayHaveRun() ? CouponClaim::Unconfirmed : CouponClaim::Unreachable;
    }
}

// The key in the condition keeps another payment's mark untouched, and a repeated release changes
// nothing.
void releaseServiceCoupon(const QString& storedCode, const QString& paymentKey)
{
    CentralDb db = dbClientes();
    db.execute(QStringLiteral("UPDATE cupons SET utilizado = 0, cpf_utilizado = NULL, lojautilizado = NULL,"
                              " dataUtilizado = NULL, chaveUso = NULL WHERE cupom = ? AND utilizado = 1 AND chaveUso = ?"),
               {storedCode, textOrNull(paymentKey)});
}

// Cheques count as card payments here, so they get a control code as well.
bool isCardPayment(const QString& tipo)
{
    return tipo == QLatin1String("CREDITO") || tipo == QLatin1String("DEBITO") || tipo == QLatin1String("CHEQUE");
}

QString newPaymentKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Builds the rows without storing them. Their values add up to split.totals.total, because the
// change is taken off the cash row. codigoFinal is left for GravaRecebimento to fill.
QList<PaymentRow> paymentRows(const PaymentSplit& split, int loja, const QString& funcionario, const QString& obs,
                              const QString& tipoServico, const QString& paymentKey)
{
    const PaymentAmounts& a = split.amounts;
    struct Part {
        const char* tipo;
        Cents valor;
        // Kept apart from valor because cash of 500 with change of 500 still writes a row, with
        // value 0.
        bool written;
        QString autorizacao;
    };
    const Part parts[] = {
        {"CREDITO", a.credit, a.credit > 0, split.creditAuthorization},
        {"DEBITO", a.debit, a.debit > 0, split.debitAuthorization},
        {"CHEQUE", a.cheque, a.cheque > 0, QStringLiteral(" ")},
        {"DINHEIRO", a.cash - split.totals.change, a.cash > 0, QStringLiteral(" ")},
        {"VALE", a.voucher, a.voucher > 0, QStringLiteral(" ")},
    };
    QList<PaymentRow> rows;
    for (const Part& p : parts) {
        if (!p.written)
            continue;
        PaymentRow row;
        row.loja = loja;
        row.funcionario = funcionario;
        row.valor = p.valor;
        row.tipo = QLatin1String(p.tipo);
        row.obs = obs;
        row.autorizacao = p.autorizacao;
        row.tipoServico = tipoServico;
        // A payment has at most one row of each type.
        if (!paymentKey.isEmpty())
            row.chave = paymentKey + QLatin1Char(':') + row.tipo;
        rows << row;
    }
    return rows;
}

namespace {

// A resent row that meets its stored key succeeds without a second row, since the update assigns
// the column to itself. baixado starts at 0, which leaves the row open for the cash closing.
void insertPaymentRow(const PaymentRow& row)
{
    CentralDb db = dbClientes();
    db.execute(QStringLiteral("INSERT INTO recebimentoAntigo (loja, funcionario, valor, tipo, baixado, responsavel, obs,"
                              " codigoFinal, Autorizacao, TIPOSERVICO, chaveRecebimento)"
                              " VALUES (?, ?, ?, ?, 0, '', ?, ?, ?, ?, ?)"
                              " ON DUPLICATE KEY UPDATE chaveRecebimento = chaveRecebimento"),
               {row.loja, row.funcionario, sqlNumber(double(row.valor) / 100), row.tipo, row.obs, row.codigoFinal,
                row.autorizacao, row.tipoServico, textOrNull(row.chave)});
}

// A row the server may hold that could not be kept locally either is no failure that left nothing:
// its failure says so, and nothing is given back for it.
QString keepInContingency(const PaymentRow& row, bool mayBeStored)
{
    try {
        return GravaContingencia(contingencyStatement(row), mayBeStored);
    } catch (const DbError& local) {
        // The row is surely not on the server, so the local error goes up unchanged and the caller
        // can treat it as nothing recorded.
        if (!mayBeStored)
            throw;
        throw DbError(QStringLiteral("O servidor não respondeu e pode ter gravado o pagamento de %1 em %2, que não pôde "
                                     "ser guardado em contingência: %3")
                          .arg(formatAmount(row.valor), row.tipo, local.text()),
                      local.serverUnreachable(), local.serverCode(), true);
    }
}

} // namespace

// Returns an empty text when the server took the row, otherwise what GravaContingencia returns. It
// throws when the row could be kept in neither place. The row is a copy, so the code set here does
// not reach the caller's own row.
QString GravaRecebimento(PaymentRow row)
{
    if (isCardPayment(row.tipo)) {
        // Made before the insert, so a contingency copy carries the same code the clerk is shown.
        row.codigoFinal = CodigoControleCartao(row.funcionario, Agora());
        // Each card row overwrites these entries and other rows leave them alone, so with credit
        // followed by debit the debit row's code remains.
        Parametro[8] = row.codigoFinal;
        Parametro[9] = formatAmount(row.valor) + QStringLiteral(" - ") + row.tipo;
    }
    // Once the insert ran, nothing after it can make a replay necessary. A row whose answer never
    // came may be there: its contingency copy carries its key, and its replay books nothing then.
    bool mayBeStored = false;
    try {
        insertPaymentRow(row);
        return QString();
    } catch (const DbError& e) {
        mayBeStored = e.mayHaveRun();
    }
    return keepInContingency(row, mayBeStored);
}

} // namespace faunora
