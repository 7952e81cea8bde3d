/*
 * Rebuilds the local promotion rules from two ERP tables and derives two promotional prices from
 * them. In REGRAS_PROMOCAO a promotion is the row with idfilho 0, which carries the discount, and
 * its conditions are further rows whose values name product codes, models or lists.
 * ImportaRegrasPromocao replaces all the rules. The two price routines share calculaPromocao and
 * differ in the target column and in the function that picks the discount. They read the rules and
 * products stored in the local file, so imports must come first for their data to count.
 */
#include "batch/PromocoesLegadas.h"

#include "batch/ProdutosLocais.h"
#include "core/routines/ErpTables.h"
#include "platform/MsgBox.h"
#include "platform/ProgramPaths.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace faunora {

namespace {

// List names are looked up among values that Regras has put in upper case, so these two must be
// written in upper case to match.
const QString kPetShop = QStringLiteral("PET SHOP");
const QString kDuvOzuz = QStringLiteral("DUV OZUZ");
// Stored as both start and end of each condition, since no dates are read from the item table.
const QString kDataDasCondicoes = QStringLiteral("1900-01-01");

// An empty setting gives the default inside the program's folder; a relative path is also taken
// from there, and an absolute one is used as given, tidied.
QString caminhoDoAjuste(const QString& ajuste, const QString& padrao)
{
    const QString caminho = setting(ajuste).trimmed();
    if (caminho.isEmpty())
        return programPath(padrao);
    return QDir::isAbsolutePath(caminho) ? QDir::cleanPath(caminho) : programPath(caminho);
}

QVariant dataDaRegra(const QVariant& valor, bool* invalido)
{
    const std::optional<QDate> data = dataLida(valor, invalido);
    return data ? QVariant(data->toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
}

// Writes the rule (idpai, idfilho); a key already written keeps its place and takes the new values.
void gravaRegra(LocalDb& db, const QVariantList& valores)
{
    // The conflict clause needs a unique key on (idpai, idfilho). Keeping the old row matters
    // because Regras reads in rowid order and lets the first rule for a model win.
    db.execute(QStringLiteral("INSERT INTO REGRAS_PROMOCAO (idpai, idfilho, campo, valor, dtinivig, dtfimvg, desconto)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (idpai, idfilho) DO UPDATE SET campo = excluded.campo,"
                              " valor = excluded.valor, dtinivig = excluded.dtinivig, dtfimvg = excluded.dtfimvg,"
                              " desconto = excluded.desconto"),
               valores);
}

void recusaRegra(const QString& tabela, const QString& motivo, ResultadoRegras& resultado)
{
    writeRunLog(QStringLiteral("Regra de promoção de %1 não importada: %2").arg(tabela, motivo));
    ++resultado.recusadas;
}

void importaPromocoes(LocalDb& db, const DbfTable& mestre, const QString& caminho, ResultadoRegras& resultado)
{
    const auto campo = [&](const QVariantList& r, const char* nome) { return r.value(mestre.field(QLatin1String(nome))); };
    for (const QVariantList& r : mestre.records()) {
        const std::optional<qint64> idpai = codigoDaTabela(campo(r, "idpai"));
        bool descontoInvalido = false, inicioInvalido = false, fimInvalido = false;
        // An empty discount is taken as 0 and accepted; only a text that is no number refuses the
        // promotion.
        const double desconto = numeroLido(campo(r, "desconto"), &descontoInvalido).value_or(0);
        const QVariant inicio = dataDaRegra(campo(r, "dtinivig"), &inicioInvalido);
        const QVariant fim = dataDaRegra(campo(r, "dtfimvIg"), &fimInvalido);
        if (!idpai || descontoInvalido || inicioInvalido || fimInvalido) {
            // Only the first problem is reported, in the order code, discount, dates.
            recusaRegra(caminho,
                        !idpai ? QStringLiteral("a promoção \"%1\" não é um número inteiro").arg(textoLido(campo(r, "idpai")))
                               : QStringLiteral("a promoção %1 tem %2").arg(*idpai).arg(descontoInvalido ? QStringLiteral("um desconto que não é um número")
                                                                                                        : QStringLiteral("uma data inválida")),
                        resultado);
            continue;
        }
        // A cancelled promotion is stored with a discount of 0 rather than left out, so its
        // conditions still belong to a promotion with a row of its own.
        const bool cancelada = numeroLido(campo(r, "CANCELADO")).value_or(0) != 0;
        gravaRegra(db, {*idpai, 0, QStringLiteral("DESCONTO"), textoLido(campo(r, "descricao")), inicio, fim,
                        cancelada ? 0.0 : desconto});
        ++resultado.promocoes;
    }
}

void importaCondicoes(LocalDb& db, const DbfTable& itens, const QString& caminho, ResultadoRegras& resultado)
{
    const auto campo = [&](const QVariantList& r, const char* nome) { return r.value(itens.field(QLatin1String(nome))); };
    for (const QVariantList& r : itens.records()) {
        const std::optional<qint64> idpai = codigoDaTabela(campo(r, "idpai")), idfilho = codigoDaTabela(campo(r, "idfilho"));
        if (!idpai || !idfilho) {
            recusaRegra(caminho,
                        QStringLiteral("a condição \"%1\" da promoção \"%2\" não tem números inteiros")
                            .arg(textoLido(campo(r, "idfilho")), textoLido(campo(r, "idpai"))),
                        resultado);
            continue;
        }
        // The discount of a condition is always 0; the one that counts is on the promotion's row,
        // where Regras reads it.
        gravaRegra(db, {*idpai, *idfilho, textoLido(campo(r, "CAMPO")), textoLido(campo(r, "VALOR")), kDataDasCondicoes,
                        kDataDasCondicoes, 0.0});
        ++resultado.condicoes;
    }
}

// The rule table as the price routines search it, in the table's order.
class Regras {
public:
    // Reads the rules once into four lookups, so pricing a product needs no query. Values are put
    // in upper case here, and every search must do the same.
    explicit Regras(LocalDb& db)
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT idpai, idfilho, campo, valor, desconto FROM REGRAS_PROMOCAO ORDER BY rowid"));
        while (q.next()) {
            const qint64 idpai = q.value(0).toLongLong();
            const QString valor = q.value(3).toString().toUpper();
            // Only the promotion's own row supplies a discount, so a promotion known just by its
            // conditions has none.
            if (q.value(1).toLongLong() == 0)
                m_desconto.insert(idpai, q.value(4).toDouble());
            // This takes in the promotion's own row too, so its description is indexed just like
            // the values of its conditions.
            m_valores[idpai].insert(valor);
            m_nomeiam[valor] << idpai;
            // Only the first CONFIG3 rule for a model is kept, so the order of the table decides
            // between promotions that share one.
            if (q.value(2).toString().compare(QLatin1String("CONFIG3"), Qt::CaseInsensitive) == 0 && !m_modelo.contains(valor))
                m_modelo.insert(valor, idpai);
        }
    }

    // The promotions of the rules that name the product's code, in the table's order.
    QList<qint64> doCodigo(const std::optional<qint64>& codigo) const
    {
        // Rules hold product codes as 13 digits filled with zeros, so 789 is searched as
        // "0000000000789". A product without a readable code matches nothing.
        return codigo ? m_nomeiam.value(QStringLiteral("%1").arg(*codigo, 13, 10, QLatin1Char('0'))) : QList<qint64>();
    }
    // The promotion of the first rule that names the model.
    std::optional<qint64> doModelo(const QString& modelo) const
    {
        const auto p = m_modelo.constFind(modelo.toUpper());
        return p == m_modelo.constEnd() ? std::nullopt : std::optional<qint64>(*p);
    }
    // The promotion's discount, nothing when it has no row of its own.
    std::optional<double> desconto(const std::optional<qint64>& idpai) const
    {
        // Accepts a missing promotion, so the result of doModelo can be passed straight in.
        const auto d = idpai ? m_desconto.constFind(*idpai) : m_desconto.constEnd();
        return d == m_desconto.constEnd() ? std::nullopt : std::optional<double>(*d);
    }
    bool daLista(qint64 idpai, const QString& lista) const { return m_valores.value(idpai).contains(lista); }

private:
    QHash<qint64, double> m_desconto;
    QHash<qint64, QSet<QString>> m_valores;
    QHash<QString, QList<qint64>> m_nomeiam;
    QHash<QString, qint64> m_modelo;
};

// Takes the smaller of two discounts: the one found by code, which counts only if the first
// promotion naming the code is on the PET SHOP list, and the one found by model. With 10 by code
// and 5 by model the result is 5; with nothing by code and 15 by model it is 15.
double descontoDoPreco2(const Regras& regras, const std::optional<qint64>& codigo, const QString& modelo)
{
    double d = 0;
    const QList<qint64> promocoes = regras.doCodigo(codigo);
    if (!promocoes.isEmpty() && regras.daLista(promocoes.first(), kPetShop))
        d = regras.desconto(promocoes.first()).value_or(0);
    if (const std::optional<double> m = regras.desconto(regras.doModelo(modelo)); m && (d == 0 || d > *m))
        d = *m;
    return d;
}

// Takes the greatest discount: the model's, or that of any promotion naming the code that is on
// the DUV OZUZ list. With 5 by model and 8 and 12 by code the result is 12.
double descontoDoPreco3(const Regras& regras, const std::optional<qint64>& codigo, const QString& modelo)
{
    double d = regras.desconto(regras.doModelo(modelo)).value_or(0);
    for (qint64 p : regras.doCodigo(codigo))
        if (const std::optional<double> desconto = regras.desconto(p); desconto && regras.daLista(p, kDuvOzuz) && *desconto > d)
            d = *desconto;
    return d;
}

using Desconto = double (*)(const Regras&, const std::optional<qint64>&, const QString&);

struct ProdutoComPreco {
    QVariant rowid;
    // May be empty: such a product can still get a discount through its model.
    std::optional<qint64> codigo;
    QString modelo;
    double preco = 0;
};

// The products of PRCADAST that have a base price, in the table's order.
QList<ProdutoComPreco> produtosComPreco(LocalDb& db, const QString& coluna)
{
    // The whole list is read before any update, so no query is still walking PRCADAST while its
    // rows are being changed.
    QList<ProdutoComPreco> produtos;
    QSqlQuery q = db.query(QStringLiteral("SELECT rowid, PR_COD, PR_MODELO, PR_PRECO FROM PRCADAST ORDER BY rowid"));
    while (q.next()) {
        bool invalido = false;
        const std::optional<double> preco = numeroLido(q.value(3), &invalido);
        if (invalido)
            writeRunLog(QStringLiteral("Produto local %1 sem %2: PR_PRECO \"%3\" não é um número")
                            .arg(q.value(1).toString(), coluna, q.value(3).toString()));
        // A product with an empty or unreadable base price is left out, so its promotional price
        // column keeps the value it had.
        if (preco)
            produtos.append({q.value(0), codigoDaTabela(q.value(1)), q.value(2).toString(), *preco});
    }
    return produtos;
}

// The column name is placed in the SQL text, since a name cannot be bound, so callers must pass a
// fixed name of a PRCADAST column.
int calculaPromocao(const QString& coluna, Desconto desconto)
{
    ProdutosLocais db;
    const Regras regras(db);
    const QList<ProdutoComPreco> produtos = produtosComPreco(db, coluna);
    Transaction t(db);
    for (const ProdutoComPreco& p : produtos) {
        const double d = desconto(regras, p.codigo, p.modelo);
        // A price of 50 with a discount of 10 gives 45. Without a discount the base price itself
        // is written, so a product that leaves a promotion loses its old promotional price on the
        // next run.
        const double novo = d > 0 ? p.preco * (100 - d) / 100 : p.preco;
        db.execute(QStringLiteral("UPDATE PRCADAST SET %1 = ? WHERE rowid = ?").arg(coluna), {sqlNumber(novo, 2).toDouble(), p.rowid});
    }
    t.commit();
    // Counts every product that has a base price, discounted or not.
    return int(produtos.size());
}

} // namespace

QString tabelaMestreDePromocoes() { return caminhoDoAjuste(QStringLiteral("PROMOCAO_MST"), QStringLiteral("superdb\\mst.dbf")); }

QString tabelaDeItensDePromocoes() { return caminhoDoAjuste(QStringLiteral("PROMOCAO_ITM"), QStringLiteral("superdb\\itm.dbf")); }

ResultadoRegras ImportaRegrasPromocao()
{
    const QString caminhoMestre = tabelaMestreDePromocoes(), caminhoItens = tabelaDeItensDePromocoes();
    const DbfTable mestre = leTabelaDbf(caminhoMestre, {QStringLiteral("idpai"), QStringLiteral("descricao"), QStringLiteral("dtinivig"),
                                                        QStringLiteral("dtfimvIg"), QStringLiteral("CANCELADO"), QStringLiteral("desconto")});
    // Both tables are read before the local rules are touched, so a failure in either leaves the
    // stored rules as they were.
    const DbfTable itens =
        leTabelaDbf(caminhoItens, {QStringLiteral("idpai"), QStringLiteral("idfilho"), QStringLiteral("CAMPO"), QStringLiteral("VALOR")});
    ProdutosLocais db;
    ResultadoRegras resultado;
    Transaction t(db);
    // Emptying and refilling share one transaction, so the old rules are given up only when the
    // new set is committed.
    db.execute(QStringLiteral("DELETE FROM REGRAS_PROMOCAO"));
    importaPromocoes(db, mestre, caminhoMestre, resultado);
    importaCondicoes(db, itens, caminhoItens, resultado);
    t.commit();
    writeRunLog(QStringLiteral("Regras de promoção importadas: %1 promoções, %2 condições, %3 recusadas")
                    .arg(resultado.promocoes)
                    .arg(resultado.condicoes)
                    .arg(resultado.recusadas));
    return resultado;
}

// Each column is tied to its own choice of discount here; swapping the functions would compile
// just as well, as both have the same signature.
int CalculaPromocaoPreco2() { return calculaPromocao(QStringLiteral("PR_PREC2"), descontoDoPreco2); }

int CalculaPromocaoPreco3() { return calculaPromocao(QStringLiteral("PR_PREC3"), descontoDoPreco3); }

} // namespace faunora
