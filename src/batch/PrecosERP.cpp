/*
 * Compares the ERP's prices and tax codes with the central catalogue, writes the differences in
 * batches, and applies the loyalty-class changes that have come due. precosDoErp turns table
 * records into checked values, gravaPrecosDoErp compares them with a snapshot of the catalogue and
 * gathers one final write per product, and gravaPrecosNoCatalogo sends those writes.
 * AplicaPrecosLog works from its own query and connection. AtualizaPrecosERP runs the steps in
 * sequence, and an error raised in one keeps the later ones from starting.
 */
#include "batch/PrecosERP.h"

#include "batch/LegendaDoProgresso.h"
#include "batch/OperadoresPDV.h"
#include "core/ProcessContext.h"
#include "core/routines/ErpTables.h"
#include "core/routines/FieldCheck.h"
#include "platform/ChunkedStatements.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace faunora {

namespace {

// Products per UPDATE statement: 1,200 writes go out as 500, 500 and 200. Each price row binds
// three values and each class row two.
constexpr qsizetype kPrecosPorEscrita = 500;
constexpr int kPrecosPorProgresso = 1000;

// What the catalogue holds for a product, changed in memory as writes are queued so that later
// records compare with the pending state.
struct ProdutoCentral {
    double preco = 0;
    QString tribut;
    // Kept as variants because a NULL factor must give a NULL price, while a factor of 0 gives 0.
    QVariant fatorEcommerce, fatorApp;
};

QHash<qint64, ProdutoCentral> produtosCentrais(SqlSession& db, const QList<PrecoErp>& precos)
{
    // Each code is asked for once, however many records repeat it.
    QSet<qint64> vistos;
    QVariantList codigos;
    for (const PrecoErp& p : precos)
        if (!vistos.contains(p.codigo)) {
            vistos.insert(p.codigo);
            codigos << p.codigo;
        }
    QHash<qint64, ProdutoCentral> centrais;
    centrais.reserve(codigos.size());
    // A code the catalogue does not have simply gets no entry, which is how gravaPrecosDoErp
    // recognises an unknown product.
    queryInChunks(db, QStringLiteral("SELECT codigo, preco, TRIBUT, PRECO_ECOMMERCE_FATOR, PRECO_APP_FATOR FROM produtos"
                                     " WHERE codigo IN (%1)"),
                  {}, codigos, [&](const QSqlQuery& q) {
                      // DECIMAL columns come as texts with a decimal point: toDouble reads them so.
                      centrais.insert(q.value(0).toLongLong(),
                                      {q.value(1).toDouble(), q.value(2).toString(), q.value(3), q.value(4)});
                  });
    return centrais;
}

// A factor times the price, NULL when the product has no factor.
QVariant precoDerivado(const QVariant& fator, double preco)
{
    return fator.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(fator.toDouble() * preco);
}

// Why the record's values would not fit the product's columns; empty when they do.
QString precoNaoCabe(SqlSession& db, const PrecoErp& p, const ProdutoCentral& c)
{
    // The derived prices are computed here as doubles only to test that they fit; the values
    // stored are computed by the server from the decimal text.
    return fieldMisfit(db, QStringLiteral("produtos"),
                       {{QStringLiteral("preco"), p.preco.text, QStringLiteral("PRECO")},
                        {QStringLiteral("TRIBUT"), p.tribut, QStringLiteral("TRIBUT")},
                        {QStringLiteral("PRECO_ECOMMERCE"), precoDerivado(c.fatorEcommerce, p.preco.value),
                         QStringLiteral("PRECO x PRECO_ECOMMERCE_FATOR")},
                        {QStringLiteral("PRECO_APP"), precoDerivado(c.fatorApp, p.preco.value),
                         QStringLiteral("PRECO x PRECO_APP_FATOR")}});
}

void gravaPrecosNoCatalogo(SqlSession& db, const QMap<qint64, QVariantList>& escritas)
{
    // The price is bound as its decimal text and read by the server as a decimal, so the derived
    // prices are the exact product rounded once, as the column keeps them.
    const QString preco = QStringLiteral("CAST(v.preco AS DECIMAL(40,20))");
    // These names label the values by position, so they must keep the order in which
    // gravaPrecosDoErp builds each write: code, price text, tax code.
    const QStringList colunas{QStringLiteral("codigo"), QStringLiteral("preco"), QStringLiteral("tribut")};
    inChunks(escritas.values(), kPrecosPorEscrita, [&](qsizetype quantas, const QVariantList& valores) {
        // A NULL tax code leaves the product's own in place through COALESCE. The derived prices
        // use the incoming price rather than p.preco, so they do not depend on the order of the
        // assignments: 20.00 with a factor of 1.10 gives 22.00. Setting DataModificacao to itself
        // holds it even where the column would renew itself on update.
        db.execute(QStringLiteral("UPDATE produtos p JOIN (%1) v ON p.codigo = v.codigo"
                                  " SET p.TRIBUT = COALESCE(v.tribut, p.TRIBUT), p.preco = %2,"
                                  " p.PRECO_ECOMMERCE = %2 * p.PRECO_ECOMMERCE_FATOR, p.PRECO_APP = %2 * p.PRECO_APP_FATOR,"
                                  " p.DataModificacao = p.DataModificacao")
                       .arg(valuesTable(colunas, quantas), preco),
                   valores);
    });
}

} // namespace

QList<PrecoErp> precosDoErp(const DbfTable& tabela)
{
    const int codigo = tabela.field(QStringLiteral("CODIGO")), preco = tabela.field(QStringLiteral("PRECO")),
              tribut = tabela.field(QStringLiteral("TRIBUT"));
    QList<PrecoErp> precos;
    precos.reserve(tabela.records().size());
    for (const QVariantList& r : tabela.records()) {
        const std::optional<qint64> c = codigoDaTabela(r.value(codigo));
        const std::optional<DecimalText> p = readNumberBR(r.value(preco));
        if (!c || !p) {
            // The code is reported first: when both values are bad, the message shows the code and
            // says nothing of the price.
            const QString valor = textoDaTabela(r.value(c ? preco : codigo));
            writeRunLog(QStringLiteral("Preço do ERP ignorado: %1 %2")
                            .arg(c ? QStringLiteral("o preço do produto %1").arg(*c) : QStringLiteral("o código"),
                                 valor.isEmpty() ? QStringLiteral("está vazio")
                                                 : QStringLiteral("\"%1\" não é um número%2").arg(valor, c ? QString() : QStringLiteral(" inteiro"))));
            continue;
        }
        precos << PrecoErp{*c, *p, textoDaTabela(r.value(tribut))};
    }
    return precos;
}

ResultadoPrecosErp gravaPrecosDoErp(SqlSession& db, const QList<PrecoErp>& precos,
                                    const std::function<void(const QString&)>& progresso)
{
    // A modifiable copy, because the loop below records each accepted change in it.
    QHash<qint64, ProdutoCentral> centrais = produtosCentrais(db, precos);
    const QString duasCasas = QStringLiteral("0.00");
    ResultadoPrecosErp resultado;
    QMap<qint64, QVariantList> escritas; // the last write of each product
    for (qsizetype i = 0; i < precos.size(); ++i) {
        const PrecoErp& p = precos[i];
        if (progresso && (i % kPrecosPorProgresso == 0 || i + 1 == precos.size()))
            progresso(QString::number(p.codigo));
        const auto central = centrais.find(p.codigo);
        if (central == centrais.end()) {
            ++resultado.desconhecidos; // this sub-task never creates products
            continue;
        }
        // Prices are compared as formatted text, so 10.001 against a stored 10.00 is no change. An
        // empty ERP tax code against a filled one does count as a difference, and the product is
        // written with its tax code kept.
        if (p.tribut == central->tribut && Format(p.preco.value, duasCasas) == Format(central->preco, duasCasas))
            continue;
        // Checked before the snapshot changes, so a refused record leaves intact any write already
        // queued for the same product.
        if (const QString motivo = precoNaoCabe(db, p, *central); !motivo.isEmpty()) {
            writeRunLog(QStringLiteral("Preço do ERP do produto %1 não gravado: %2").arg(p.codigo).arg(motivo));
            ++resultado.recusados;
            continue;
        }
        // Needed for codes listed twice. With 10.00 in the catalogue and records of 12.00 and then
        // 10.00, the second must differ from the pending 12.00 to replace it; compared with the
        // old 10.00 it would be skipped and 12.00 would be stored.
        central->preco = p.preco.value;
        if (!p.tribut.isEmpty())
            central->tribut = p.tribut;
        // An empty tax code is bound as NULL, the only value that makes COALESCE keep the
        // catalogue's.
        const QVariant tribut = p.tribut.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(p.tribut);
        // Inserting under an existing code replaces the earlier write, so no batch holds a product
        // twice and the size of the map is the number of products written.
        escritas.insert(p.codigo, {p.codigo, p.preco.text, tribut});
    }
    gravaPrecosNoCatalogo(db, escritas);
    resultado.gravados = int(escritas.size());
    return resultado;
}

int AplicaPrecosLog()
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT idPrecosLog, idProduto, Config4Novo FROM PrecosLog"
                                          " WHERE DataVigencia <= ? AND DataModificacao > DataSincronia ORDER BY idPrecosLog"),
                           {Hoje()});
    // Filled in idPrecosLog order, so when several changes of a product are due, the one with the
    // highest id wins, though all of their rows are stamped.
    QMap<qint64, QVariantList> classes; // the last due change of each product
    QList<QVariantList> aplicados;
    while (q.next()) {
        const QVariant id = q.value(0);
        const std::optional<qint64> codigo = codigoDaTabela(q.value(1).toString());
        const QString classe = q.value(2).toString();
        // Such a row can never be applied. It is logged and still goes on to be stamped, or every
        // run would find it again.
        if (!codigo) {
            writeRunLog(QStringLiteral("Classe agendada %1: o produto \"%2\" não é um código; marcada como aplicada")
                            .arg(id.toString(), q.value(1).toString()));
        } else if (const QString motivo = fieldMisfit(db, QStringLiteral("produtos"),
                                                      {{QStringLiteral("CONFIG4"), classe, QStringLiteral("Config4Novo")}});
                   !motivo.isEmpty()) {
            writeRunLog(QStringLiteral("Classe agendada %1 do produto %2 não aplicada: %3").arg(id.toString()).arg(*codigo).arg(motivo));
            // Skips the stamping below, so the row stays due and is tried again on the next run.
            continue;
        } else {
            classes.insert(*codigo, {*codigo, classe});
        }
        aplicados << QVariantList{id};
    }
    const QString agora = Agora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Classes and stamps must be stored together: a stamp without its class would lose the change,
    // and a class without its stamp would be applied again.
    Transaction t(db);
    inChunks(classes.values(), kPrecosPorEscrita, [&](qsizetype quantas, const QVariantList& valores) {
        // Unlike the price update, this one renews DataModificacao, which is what leaves the
        // product waiting for the ERP connector.
        db.execute(QStringLiteral("UPDATE produtos p JOIN (%1) v ON p.codigo = v.codigo"
                                  " SET p.CONFIG4 = v.classe, p.DataModificacao = CURRENT_TIMESTAMP")
                       .arg(valuesTable({QStringLiteral("codigo"), QStringLiteral("classe")}, quantas)),
                   valores);
    });
    inChunks(aplicados, 1000, [&](qsizetype quantas, const QVariantList& ids) {
        // The time is bound ahead of the ids because its placeholder comes first in the statement.
        db.execute(QStringLiteral("UPDATE PrecosLog SET DataSincronia = ? WHERE idPrecosLog IN (%1)").arg(placeholders(quantas)),
                   QVariantList{agora} + ids);
    });
    t.commit();
    return int(aplicados.size());
}

void AtualizaPrecosERP(QWidget* janelaDoLote)
{
    const QString caminho = tabelaDoErp(QStringLiteral("produto"));
    // The ERP's table is read in full before the central connection is opened, so a missing or
    // damaged file stops the sub-task with nothing written.
    const QList<PrecoErp> precos =
        precosDoErp(leTabelaDbf(caminho, {QStringLiteral("CODIGO"), QStringLiteral("PRECO"), QStringLiteral("TRIBUT")}));
    CentralDb db = dbProdutos();
    const ResultadoPrecosErp r = gravaPrecosDoErp(db, precos, progressoNaLegenda(janelaDoLote));
    writeRunLog(QStringLiteral("Preços do ERP (%1): %2 registros, %3 produtos gravados, %4 códigos desconhecidos, %5 recusados")
                    .arg(caminho).arg(precos.size()).arg(r.gravados).arg(r.desconhecidos).arg(r.recusados));
    // The scheduled changes are applied while this message is being built, so removing the log
    // line would remove the step as well.
    writeRunLog(QStringLiteral("Classes agendadas aplicadas: %1").arg(AplicaPrecosLog()));
    SobeOperadoresPDV(janelaDoLote);
}

} // namespace faunora
