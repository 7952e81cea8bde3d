/*
 * Serves discount requests from the offer to the till receipt. solicitaDesconto turns down a bad
 * expiry or percentage before any transaction starts, then hands over to registraSolicitacao,
 * which looks up the request key, claims a coupon and logs the row under one commit. The key is
 * looked up again when the insert is refused because of it, so a repeated request ends with the
 * first coupon. registraCupomFiscal later finds the logged row by that coupon.
 */
#include "catalogue/DiscountRequests.h"

#include "catalogue/ProductRecord.h"
#include "core/ProcessContext.h"
#include "core/routines/CouponClaim.h"
#include "core/routines/DecimalText.h"
#include "core/routines/SaveKey.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

QStringList tiposDesconto()
{
    return dbClientes().column(QStringLiteral("SELECT DISTINCT tipo FROM descontoTipo"));
}

// The query gives one row per percentage. The reason is taken from the first row alone, and the
// percentages are gathered from all of them; a type without rows gives nothing.
std::optional<OpcoesDesconto> opcoesDoTipo(const QString& tipo)
{
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT PORCENTAGEM, JUSTIFICATIVA FROM descontoTipo WHERE tipo = ?"), {tipo});
    if (!q.next())
        return std::nullopt;
    OpcoesDesconto o;
    o.justificativa = q.value(1).toString().replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    // The check above has already stepped onto the first row, so the loop reads before it
    // advances; a plain while would lose the first percentage.
    do
        o.porcentagens << q.value(0).toString();
    while (q.next());
    return o;
}

std::optional<QString> descricaoDoProduto(const QString& texto, bool tambemCodigo)
{
    CentralDb db = dbProdutos();
    QVariant codigo;
    if (tambemCodigo) {
        QString motivo;
        codigo = produtoPorChave(db, texto.trimmed(), &motivo);
    } else {
        codigo = db.scalar(QStringLiteral("SELECT codigo FROM produtos WHERE cod_alt = ?"), {texto});
    }
    // Covers both ways of finding no product; the reason produtoPorChave may give is dropped, as
    // the caller learns only that there is no description.
    if (!codigo.isValid() || codigo.isNull())
        return std::nullopt;
    return db.scalar(QStringLiteral("SELECT descr FROM produtos WHERE codigo = ?"), {codigo}).toString();
}

namespace {

const QString kChaveDaSolicitacao = QStringLiteral("ux_descontoLog_chave");

// The code an earlier try of this request was given, once its row is in. Read locking, inside the
// request's transaction: an earlier try whose COMMIT is still on its way is waited for.
std::optional<QString> cupomDaSolicitacao(SqlSession& db, const QString& chave, bool travando)
{
    // Without a key no earlier try can be recognised, so each such call goes on to claim a coupon
    // of its own.
    if (chave.isEmpty())
        return std::nullopt;
    const QVariant cupom = db.scalar(QStringLiteral("SELECT cupom FROM descontoLog WHERE chaveSolicitacao = ?")
                                         + (travando ? QStringLiteral(" FOR UPDATE") : QString()),
                                     {chave});
    return cupom.isValid() ? std::optional<QString>(cupom.toString()) : std::nullopt;
}

std::optional<QString> registraSolicitacao(SqlSession& db, const PedidoDesconto& p, const QString& chave,
                                           const QVariant& campanha, const QDate& vencimento, QString* motivo)
{
    Transaction t(db);
    // Must come before the claim: a request already logged would otherwise use up a second coupon.
    if (const std::optional<QString> dada = cupomDaSolicitacao(db, chave, true))
        return dada;
    const std::optional<ClaimedCoupon> cupom = claimCoupon(db, campanha);
    if (!cupom) {
        *motivo = QStringLiteral("Não há cupom disponível para este desconto. Avise o escritório.");
        return std::nullopt;
    }
    // When another try has logged the same key meanwhile, this throws before the commit, so the
    // coupon claimed above is not kept either.
    db.execute(QStringLiteral("INSERT INTO descontoLog (idDesconto, tipo, desconto, justificativa, codigo, lote, vencimento,"
                              " loja, funcionario, data, descricao, cupom, CPF, chaveSolicitacao)"
                              " VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {p.tipo, p.desconto, p.justificativa, p.codigo, p.lote, vencimento.toString(Qt::ISODate), p.loja,
                p.funcionario, Agora().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), p.descricao, cupom->cupom, p.cpf,
                textOrNull(chave)});
    t.commit();
    return cupom->cupom;
}

} // namespace

std::optional<QString> solicitaDesconto(const PedidoDesconto& p, QString* motivo, const QString& chave)
{
    const QDateTime vencimento = parseDateBR(p.vencimento.trimmed());
    // The length is checked besides the date itself: "1/1/30" has 6 characters and is refused even
    // if it parses, while "01/01/30" has 8 and passes.
    if (!vencimento.isValid() || p.vencimento.trimmed().size() < 8) {
        *motivo = QStringLiteral("Data de vencimento inválida: \"%1\"").arg(p.vencimento);
        return std::nullopt;
    }
    CentralDb db = dbClientes();
    // Type and percentage are matched as a pair, since each pair carries its own campaign, from
    // which the coupon is then claimed.
    const QVariant campanha = db.scalar(QStringLiteral("SELECT idcampanha FROM descontoTipo WHERE tipo = ? AND PORCENTAGEM = ?"),
                                        {p.tipo, p.desconto});
    if (!campanha.isValid()) {
        *motivo = QStringLiteral("O tipo \"%1\" não oferece %2% de desconto.").arg(p.tipo, p.desconto);
        return std::nullopt;
    }
    try {
        return registraSolicitacao(db, p, chave, campanha, vencimento.date(), motivo);
    } catch (const DbError& e) {
        // An earlier try's row landed while this one ran: it holds the code.
        if (!refusedByKey(e, kChaveDaSolicitacao))
            throw;
        // The transaction ended when the exception left registraSolicitacao, so this is a plain
        // read without a lock.
        return cupomDaSolicitacao(db, chave, false);
    }
}

bool registraCupomFiscal(const QString& cupom, const QString& cupomFiscal)
{
    // Used only as a check: the trimmed text is what gets written, not this value.
    const QVariant numero = digitsOrNull(cupomFiscal.trimmed());
    if (numero.isNull())
        return false;
    CentralDb db = dbClientes();
    db.execute(QStringLiteral("UPDATE descontoLog SET cupomFiscal = ? WHERE cupom = ?"), {cupomFiscal.trimmed(), cupom});
    return true;
}

} // namespace faunora
