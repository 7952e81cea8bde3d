/*
 * Picks the grid rows a catalogue update works on, writes their values to `produtos` and words the
 * rows left out. An update starts from linhasComProduto, tests values with naoCabe and writes with
 * gravaPorCodigo inside emTransacao. The cost and IPI updates then call recalculaCusto in the same
 * transaction, after the write, because it works from the stored components. Refusals come from
 * several stages, so emOrdemDeLinha sorts them last.
 */
#include "receiving/AtualizaCadastroLinhas.h"

#include "core/routines/FieldCheck.h"
#include "core/routines/PurchaseCost.h"
#include "platform/SqlSession.h"
#include "receiving/NotaGrid.h"
#include "receiving/ReceivingQueries.h"

#include <QMultiHash>

namespace faunora {

QString LinhaRecusada::texto() const
{
    // Code and reason go in through one two-argument arg(), so a "%3" inside the code is not taken
    // for a marker.
    return codigo.isEmpty() ? QStringLiteral("Linha %1: %2").arg(linha).arg(motivo)
                            : QStringLiteral("Linha %1 (produto %2): %3").arg(linha).arg(codigo, motivo);
}

QList<LinhaRecusada> emOrdemDeLinha(QList<LinhaRecusada> recusadas)
{
    std::stable_sort(recusadas.begin(), recusadas.end(),
                     [](const LinhaRecusada& a, const LinhaRecusada& b) { return a.linha < b.linha; });
    return recusadas;
}

QString mensagemComRecusas(const QString& mensagem, const QList<LinhaRecusada>& recusadas)
{
    if (recusadas.isEmpty())
        return mensagem;
    QStringList linhas{mensagem, QString(), QStringLiteral("Não atualizados:")};
    for (const LinhaRecusada& r : recusadas)
        linhas << r.texto();
    return linhas.join(QStringLiteral("\r\n"));
}

QList<LinhaProduto> linhasComProduto(const NotaGrid& g, QList<LinhaRecusada>& recusadas, int coluna, int outra)
{
    QList<LinhaProduto> linhas;
    for (int r = 1; r <= g.lastRow(); ++r) {
        const QString codigo = g.text(r, kCodLive).trimmed();
        if (codigo == kCelulaSemValor || codigo.isEmpty())
            continue;
        // Compares the texts as shown, so "5,0" and "5,00" count as different. It runs before the
        // code is checked: a row with equal texts is passed over without a refusal even when its
        // code is invalid.
        if (coluna >= 0 && g.text(r, coluna) == g.text(r, outra))
            continue;
        const QVariant numero = digitsOrNull(codigo);
        // Codes run from 1 to 2147483647; 0 or 2147483648 is refused.
        if (numero.isNull() || numero.toLongLong() <= 0 || numero.toLongLong() > std::numeric_limits<int>::max()) {
            recusadas << LinhaRecusada{r, codigo, QStringLiteral("código do produto inválido")};
            continue;
        }
        linhas << LinhaProduto{r, numero.toLongLong(), codigo};
    }
    return linhas;
}

std::optional<DecimalText> numeroDaCelula(const NotaGrid& g, int linha, int coluna, std::optional<DecimalText> vazia)
{
    const QString texto = g.text(linha, coluna);
    if (vazia && texto.trimmed().isEmpty())
        return vazia;
    return readNumberBR(texto);
}

QString naoCabe(SqlSession& db, const QList<FieldValue>& campos)
{
    return fieldMisfit(db, QStringLiteral("produtos"), campos);
}

void gravaPorCodigo(SqlSession& db, const QStringList& colunas, const QString& atribuicoes,
                    const QList<QVariantList>& linhas)
{
    // Joined by + rather than arg(), so "%1" stays in the text for executaPorLinhas. A product
    // should come once in `linhas`: with two rows for one code, nothing here decides which value
    // lands.
    executaPorLinhas(db, QStringLiteral("UPDATE produtos p JOIN (%1) v ON p.codigo = v.") + colunas.first()
                             + QStringLiteral(" SET ") + atribuicoes,
                     colunas, linhas);
}

QList<LinhaRecusada> recalculaCusto(SqlSession& db, const QList<LinhaProduto>& linhas)
{
    QList<qint64> codigos;
    QMultiHash<qint64, const LinhaProduto*> porCodigo;
    for (const LinhaProduto& l : linhas) {
        // Each product is recomputed once, but every row that carries it is named if its cost is
        // refused.
        if (!porCodigo.contains(l.codigo))
            codigos << l.codigo;
        porCodigo.insert(l.codigo, &l);
    }
    QList<LinhaRecusada> recusadas;
    for (qint64 codigo : RecalculaCustoDosProdutos(db, codigos))
        for (const LinhaProduto* l : porCodigo.values(codigo))
            recusadas << l->recusa(QStringLiteral("custo final: valor acima do limite"));
    return recusadas;
}

void emTransacao(SqlSession& db, const std::function<bool()>& grava)
{
    Transaction tx(db);
    if (grava())
        tx.commit();
}

} // namespace faunora
