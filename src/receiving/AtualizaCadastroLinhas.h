#pragma once
// What the catalogue updates from an invoice share: the item rows they pick, a cell read as a number,
// the write of values to products by code, and the transaction that is run again without the rows
// the database could not take, so that what lands is whole.
#include "core/routines/DecimalText.h"
#include "receiving/AtualizaCadastro.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace faunora {

class NotaGrid;
class SqlSession;
struct FieldValue;

// An item row with a product.
struct LinhaProduto {
    int linha = 0;
    qint64 codigo = 0;
    QString texto; // the code as the grid shows it

    LinhaRecusada recusa(const QString& motivo) const { return {linha, texto, motivo}; }
};

// The item rows with a product, in grid order; with two columns, only those whose texts differ. A row
// without a product ("0,0") is passed over; a code that is no whole number is left out and named.
QList<LinhaProduto> linhasComProduto(const NotaGrid& grade, QList<LinhaRecusada>& recusadas, int coluna = -1,
                                     int outra = -1);

// The cell as a number (the one number reader); an empty cell is `vazia` when given.
std::optional<DecimalText> numeroDaCelula(const NotaGrid& grade, int linha, int coluna,
                                          std::optional<DecimalText> vazia = std::nullopt);

// The rows left out in grid order.
QList<LinhaRecusada> emOrdemDeLinha(QList<LinhaRecusada> recusadas);

// Why these values would not fit their columns of `produtos`; empty when they fit.
QString naoCabe(SqlSession& db, const QList<FieldValue>& campos);

// Each product's last row only, in the order of those rows.
template <typename Linha>
QList<Linha> ultimaDeCadaProduto(const QList<Linha>& linhas)
{
    QHash<qint64, int> ultima;
    for (int i = 0; i < linhas.size(); ++i)
        ultima.insert(linhas[i].codigo, i);
    QList<Linha> ficam;
    for (int i = 0; i < linhas.size(); ++i)
        if (ultima.value(linhas[i].codigo) == i)
            ficam << linhas[i];
    return ficam;
}

// Each row read by `le`, which gives the row's values or names why it is left out; each product's
// last row only.
template <typename Linha>
QList<Linha> linhasLidas(const QList<LinhaProduto>& linhas,
                         const std::function<std::optional<Linha>(const LinhaProduto&, QString*)>& le,
                         QList<LinhaRecusada>& recusadas)
{
    QList<Linha> lidas;
    for (const LinhaProduto& l : linhas) {
        QString porque;
        std::optional<Linha> lida = le(l, &porque);
        if (lida)
            lidas << *lida;
        else
            recusadas << l.recusa(porque);
    }
    return ultimaDeCadaProduto(lidas);
}

// Writes values to the products by code in a few statements: `colunas` name the values of each row,
// the first one the product's code, and `atribuicoes` sets the product's columns from them
// ("p.CL_FISCAL = v.ncm").
void gravaPorCodigo(SqlSession& db, const QStringList& colunas, const QString& atribuicoes,
                    const QList<QVariantList>& linhas);

// The cost of these rows' products recomputed from their components; the rows whose cost does not fit.
QList<LinhaRecusada> recalculaCusto(SqlSession& db, const QList<LinhaProduto>& linhas);

// Runs `grava` in a transaction, committed when it returns true and undone otherwise.
void emTransacao(SqlSession& db, const std::function<bool()>& grava);

// Runs `grava` in one transaction; when it names rows it could not write, the transaction is undone
// and `grava` runs again without them. Returns the rows left out.
template <typename Linha>
QList<LinhaRecusada> gravaInteiro(SqlSession& db, QList<Linha> linhas,
                                  const std::function<QList<LinhaRecusada>(const QList<Linha>&)>& grava)
{
    QList<LinhaRecusada> fora;
    while (!linhas.isEmpty()) {
        QList<LinhaRecusada> recusadas;
        emTransacao(db, [&] {
            recusadas = grava(linhas);
            return recusadas.isEmpty();
        });
        if (recusadas.isEmpty())
            break;
        QSet<int> sai;
        for (const LinhaRecusada& r : recusadas)
            sai.insert(r.linha);
        const qsizetype antes = linhas.size();
        linhas.removeIf([&sai](const Linha& l) { return sai.contains(l.linha); });
        fora << recusadas;
        if (linhas.size() == antes)
            break; // nothing left out: nothing to try again

    }
    return fora;
}

} // namespace faunora
