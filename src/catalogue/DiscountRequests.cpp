#include "catalogue/DiscountRequests.h"

#include "catalogue/ProductRecord.h"
#include "core/ProcessContext.h"
#include "core/routines/CouponClaim.h"
#include "core/routines/DecimalText.h"
#include "platform/Clock.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

QStringList tiposDesconto()
{
    return dbClientes().column(QStringLiteral("SELECT DISTINCT tipo FROM descontoTipo"));
}

std::optional<OpcoesDesconto> opcoesDoTipo(const QString& tipo)
{
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT PORCENTAGEM, JUSTIFICATIVA FROM descontoTipo WHERE tipo = ?"), {tipo});
    if (!q.next())
        return std::nullopt;
    OpcoesDesconto o;
    o.justificativa = q.value(1).toString().replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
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
    if (!codigo.isValid() || codigo.isNull())
        return std::nullopt;
    return db.scalar(QStringLiteral("SELECT descr FROM produtos WHERE codigo = ?"), {codigo}).toString();
}

std::optional<QString> solicitaDesconto(const PedidoDesconto& p, QString* motivo)
{
    const QDateTime vencimento = parseDateBR(p.vencimento.trimmed());
    if (!vencimento.isValid() || p.vencimento.trimmed().size() < 8) {
        *motivo = QStringLiteral("Data de vencimento inválida: \"%1\"").arg(p.vencimento);
        return std::nullopt;
    }
    CentralDb db = dbClientes();
    const QVariant campanha = db.scalar(QStringLiteral("SELECT idcampanha FROM descontoTipo WHERE tipo = ? AND PORCENTAGEM = ?"),
                                        {p.tipo, p.desconto});
    if (!campanha.isValid()) {
        *motivo = QStringLiteral("O tipo \"%1\" não oferece %2% de desconto.").arg(p.tipo, p.desconto);
        return std::nullopt;
    }
    Transaction t(db);
    const std::optional<ClaimedCoupon> cupom = claimCoupon(db, campanha);
    if (!cupom) {
        *motivo = QStringLiteral("Não há cupom disponível para este desconto. Avise o escritório.");
        return std::nullopt;
    }
    db.execute(QStringLiteral("INSERT INTO descontoLog (idDesconto, tipo, desconto, justificativa, codigo, lote, vencimento,"
                              " loja, funcionario, data, descricao, cupom, CPF)"
                              " VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {p.tipo, p.desconto, p.justificativa, p.codigo, p.lote, vencimento.date().toString(Qt::ISODate), p.loja,
                p.funcionario, Agora().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), p.descricao, cupom->cupom, p.cpf});
    t.commit();
    return cupom->cupom;
}

bool registraCupomFiscal(const QString& cupom, const QString& cupomFiscal)
{
    const QVariant numero = digitsOrNull(cupomFiscal.trimmed());
    if (numero.isNull())
        return false;
    CentralDb db = dbClientes();
    db.execute(QStringLiteral("UPDATE descontoLog SET cupomFiscal = ? WHERE cupom = ?"), {cupomFiscal.trimmed(), cupom});
    return true;
}

} // namespace faunora
