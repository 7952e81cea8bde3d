// The NCM and tax updates from an invoice: the invoice's fiscal codes and rates into the products.
#include "core/ProcessContext.h"
#include "core/routines/FieldCheck.h"
#include "platform/CentralDb.h"
#include "receiving/AtualizaCadastroLinhas.h"
#include "receiving/NotaGrid.h"

namespace faunora {

namespace {

struct ValoresDaLinha : LinhaProduto {
    QVariantList valores; // the code first, then the row's values in the order of their columns
};

// The item's tax values by catalogue column, in the grid's order (columns 36 to 43).
struct ColunaTributo {
    const char* produto;
    int grade;
    bool codigo; // a situation code: stored as the number it reads as ("01" is 1)
};
constexpr ColunaTributo kTributos[] = {
    {"pCredSN", kPCredSN, false}, {"vCredICMSSN", kVCredICMSSN, false}, {"IPI_P", kIpiP, false},
    {"IPI_CST", kIpiCst, true},   {"PIS_P", kPisP, false},              {"PIS_CST", kPisCst, true},
    {"COFINS_P", kCofinsP, false}, {"COFINS_CST", kCofinsCst, true},
};

// The row's CEST (NULL keeps the catalogue's) and tax values, each checked against its column; the
// situation codes go in as the numbers they read as. Empty, with the reason, when one does not fit.
std::optional<QVariantList> tributosDaLinha(SqlSession& db, const NotaGrid& g, const LinhaProduto& l, QString* porque)
{
    const QString cest = g.text(l.linha, kCest).trimmed();
    QList<FieldValue> campos{{QStringLiteral("CEST"), cest == kCelulaSemValor ? QVariant() : QVariant(cest), QStringLiteral("CEST")}};
    for (const ColunaTributo& t : kTributos) {
        const QString nome = QString::fromLatin1(t.produto);
        const auto numero = numeroDaCelula(g, l.linha, t.grade, DecimalText{QStringLiteral("0"), 0});
        if (!numero) {
            *porque = nome + QStringLiteral(": não é um número");
            return std::nullopt;
        }
        campos << FieldValue{nome, t.codigo ? QString::number(numero->value, 'g', 15) : numero->text, nome};
    }
    *porque = naoCabe(db, campos);
    if (!porque->isEmpty())
        return std::nullopt;
    QVariantList valores{l.codigo};
    for (const FieldValue& f : campos)
        valores << f.value;
    return valores;
}

QList<ValoresDaLinha> comValores(const QList<LinhaProduto>& linhas,
                                 const std::function<std::optional<QVariantList>(const LinhaProduto&, QString*)>& le,
                                 QList<LinhaRecusada>& recusadas)
{
    return linhasLidas<ValoresDaLinha>(
        linhas,
        [&](const LinhaProduto& l, QString* porque) -> std::optional<ValoresDaLinha> {
            std::optional<QVariantList> valores = le(l, porque);
            return valores ? std::optional<ValoresDaLinha>(ValoresDaLinha{l, *valores}) : std::nullopt;
        },
        recusadas);
}

// The rows' values written in one transaction.
void gravaValores(SqlSession& db, const QStringList& colunas, const QString& atribuicoes, const QList<ValoresDaLinha>& linhas)
{
    if (linhas.isEmpty())
        return;
    QList<QVariantList> valores;
    for (const ValoresDaLinha& l : linhas)
        valores << l.valores;
    emTransacao(db, [&] {
        gravaPorCodigo(db, colunas, atribuicoes, valores);
        return true;
    });
}

} // namespace

QList<LinhaRecusada> atualizaNcm(const NotaGrid& g)
{
    QList<LinhaRecusada> recusadas;
    CentralDb db = dbProdutos();
    const QList<ValoresDaLinha> linhas = comValores(
        linhasComProduto(g, recusadas, kNcmLive, kNcmNota),
        [&](const LinhaProduto& l, QString* porque) -> std::optional<QVariantList> {
            const QString ncm = g.text(l.linha, kNcmNota).trimmed();
            *porque = ncm.isEmpty() || ncm == kCelulaSemValor
                ? QStringLiteral("a nota não traz o NCM")
                : naoCabe(db, {{QStringLiteral("CL_FISCAL"), ncm, QStringLiteral("NCM")},
                               {QStringLiteral("CODIGONCM"), ncm, QStringLiteral("NCM")}});
            return porque->isEmpty() ? std::optional<QVariantList>({l.codigo, ncm}) : std::nullopt;
        },
        recusadas);
    gravaValores(db, {QStringLiteral("codigo"), QStringLiteral("ncm")}, QStringLiteral("p.CL_FISCAL = v.ncm, p.CODIGONCM = v.ncm"),
          linhas);
    return emOrdemDeLinha(recusadas);
}

QList<LinhaRecusada> atualizaTributos(const NotaGrid& g)
{
    QList<LinhaRecusada> recusadas;
    CentralDb db = dbProdutos();
    const QList<ValoresDaLinha> linhas = comValores(
        linhasComProduto(g, recusadas),
        [&](const LinhaProduto& l, QString* porque) { return tributosDaLinha(db, g, l, porque); }, recusadas);
    QStringList colunas{QStringLiteral("codigo"), QStringLiteral("cest")};
    QStringList atribuicoes{QStringLiteral("p.CEST = COALESCE(v.cest, p.CEST)")};
    for (const ColunaTributo& t : kTributos) {
        const QString nome = QString::fromLatin1(t.produto);
        colunas << nome.toLower();
        atribuicoes << QStringLiteral("p.%1 = v.%2").arg(nome, nome.toLower());
    }
    // Setting the modification time to itself keeps it: the change is not sent to the ERP again.
    atribuicoes << QStringLiteral("p.DataModificacao = p.DataModificacao");
    gravaValores(db, colunas, atribuicoes.join(QStringLiteral(", ")), linhas);
    return emOrdemDeLinha(recusadas);
}

} // namespace faunora
