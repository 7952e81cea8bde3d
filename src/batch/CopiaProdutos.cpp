#include "batch/CopiaProdutos.h"

#include "core/ProcessContext.h"

#include <limits>

namespace faunora {

namespace {

// Products read and written per statement (22 values each).
constexpr int kProdutosPorBloco = 1000;
constexpr int kColunasDaCopia = 22;
constexpr int kColunaDataModificacao = 13;

// The copy's columns, each with its source column of the catalogue, in the order of both lists.
const char* const kColunasCopia = "CODIGO, COD_ALT, DESCR, PRECO, PRCOMPRA, PRCOMPRA_BASE, PRCOMPRA_DESCONTO,"
                                  " TRIBUTO, CONFIG1, CONFIG2, CONFIG3, CONFIG4, PESO_LIQUIDO, dataModificacao,"
                                  " pCredSN, vCredICMSSN, IPI_P, IPI_CST, PIS_P, PIS_CST, COFINS_P, COFINS_CST";
const char* const kColunasCatalogo = "codigo, cod_alt, descr, preco, prcompra, prcompra_base, prcompra_desconto,"
                                     " tribut, config1, config2, config3, config4, peso_liquido, DataModificacao,"
                                     " pCredSN, vCredICMSSN, IPI_P, IPI_CST, PIS_P, PIS_CST, COFINS_P, COFINS_CST";
// A product already in the copy keeps its base cost and discount.
const char* const kAtualizacao = "DESCR = VALUES(DESCR), COD_ALT = VALUES(COD_ALT), PRECO = VALUES(PRECO),"
                                 " PRCOMPRA = VALUES(PRCOMPRA), TRIBUTO = VALUES(TRIBUTO), CONFIG1 = VALUES(CONFIG1),"
                                 " CONFIG2 = VALUES(CONFIG2), CONFIG3 = VALUES(CONFIG3), CONFIG4 = VALUES(CONFIG4),"
                                 " PESO_LIQUIDO = VALUES(PESO_LIQUIDO), dataModificacao = VALUES(dataModificacao),"
                                 " pCredSN = VALUES(pCredSN), vCredICMSSN = VALUES(vCredICMSSN), IPI_P = VALUES(IPI_P),"
                                 " IPI_CST = VALUES(IPI_CST), PIS_P = VALUES(PIS_P), PIS_CST = VALUES(PIS_CST),"
                                 " COFINS_P = VALUES(COFINS_P), COFINS_CST = VALUES(COFINS_CST)";

// Every product whose change date is set (any date after the earliest the system writes).
const QDate kPrimeiraData(1899, 12, 27);

// The next block of the catalogue after `ultimo` in code order, as the copy's values; `ultimo` moves
// to the last code read. Empty at the end.
QVariantList proximoBloco(QVariant& ultimo)
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM produtos WHERE DataModificacao > ? AND codigo > ?"
                                          " ORDER BY codigo LIMIT %2")
                               .arg(QLatin1String(kColunasCatalogo))
                               .arg(kProdutosPorBloco),
                           {kPrimeiraData, ultimo});
    QVariantList valores;
    while (q.next()) {
        for (int c = 0; c < kColunasDaCopia; ++c) {
            const QVariant v = q.value(c);
            valores << (c == kColunaDataModificacao ? QVariant(v.toDateTime().date()) : v);
        }
        ultimo = q.value(0);
    }
    return valores;
}

void gravaBlocoDaCopia(SqlSession& db, const QVariantList& valores)
{
    const QString linha = u'(' + placeholders(kColunasDaCopia) + u')';
    db.execute(QStringLiteral("INSERT INTO produtos (%1) VALUES %2 ON DUPLICATE KEY UPDATE %3")
                   .arg(QLatin1String(kColunasCopia), placeholders(valores.size() / kColunasDaCopia, linha),
                        QLatin1String(kAtualizacao)),
               valores);
}

} // namespace

int copiaProdutos()
{
    CentralDb copia = dbClientes();
    Transaction transacao(copia);
    int copiados = 0;
    QVariant ultimo = std::numeric_limits<int>::min();
    for (QVariantList bloco = proximoBloco(ultimo); !bloco.isEmpty(); bloco = proximoBloco(ultimo)) {
        gravaBlocoDaCopia(copia, bloco);
        copiados += int(bloco.size() / kColunasDaCopia);
    }
    transacao.commit();
    return copiados;
}

} // namespace faunora
