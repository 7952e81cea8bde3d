/*
 * Finds the factor a campaign applies to a product, along with its description and price. It stops
 * early with a situacao when the campaign has no rows or the product is not found; otherwise a
 * single query picks the factor. The price is returned as stored, without the factor applied.
 */
#include "catalogue/SpecialPrices.h"

#include "core/ProcessContext.h"

#include <QSqlQuery>

namespace faunora {

PrecoEspecial calculaPrecoEspecial(const QString& prefixo, const QVariant& codigo)
{
    PrecoEspecial r;
    CentralDb db = dbProdutos();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tabelaAtacado WHERE idCampanha = ?"), {prefixo}).toInt() == 0) {
        r.situacao = PrecoEspecial::Situacao::SemTabela;
        return r;
    }
    QSqlQuery p = db.query(QStringLiteral("SELECT descr, preco, LEFT(config3, 3), LEFT(CONFIG4, 3) FROM produtos WHERE codigo = ?"),
                           {codigo});
    // A null code counts as no product, and p.next() must succeed before any value is read.
    if (codigo.isNull() || !p.next()) {
        r.situacao = PrecoEspecial::Situacao::SemProduto;
        return r;
    }
    r.descr = p.value(0).toString();
    r.preco = p.value(1);
    const QString produto = codigo.toString(), modelo = p.value(2).toString(), classe = p.value(3).toString();
    // The most particular rule wins: product, model, class, the whole campaign.
    QSqlQuery f = db.query(QStringLiteral("SELECT fator FROM tabelaAtacado WHERE idCampanha = ?"
                                          " AND codigoClassificador IN (?, ?, ?, 'TODOS')"
                                          " ORDER BY FIELD(codigoClassificador, ?, ?, ?, 'TODOS'), idtabelaAtacado LIMIT 1"),
                           {prefixo, produto, modelo, classe, produto, modelo, classe});
    // When no rule of the campaign covers the product, fator keeps its default.
    if (f.next())
        r.fator = f.value(0).toDouble();
    return r;
}

} // namespace faunora
