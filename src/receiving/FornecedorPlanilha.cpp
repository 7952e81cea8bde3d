/*
 * Reads supplier data from a worksheet and stores it in the product catalogue, in two separate
 * steps. lePlanilhaFornecedores uses the database only to check values against their columns, and
 * sorts rows into accepted ones and worded refusals. gravaFornecedores later takes the accepted
 * rows and updates the products in one go. What joins the two is a list of values whose order both
 * sides must share, starting with the product's code.
 */
#include "receiving/FornecedorPlanilha.h"

#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"
#include "platform/Workbook.h"
#include "receiving/AtualizaCadastroLinhas.h"

namespace faunora {

namespace {

// Columns by position (from 0): code, progress, supplier's code, unit, factor.
constexpr int kCodigoPlanilha = 0, kProgresso = 2, kCodigoFornecedor = 16, kUnidadeFornecedor = 17, kFator = 18;
// The order matters: the positions found for these names are read back as porNome[0], [1] and [2].
const QStringList kColunasPorNome = {QStringLiteral("CPF/CNPJ"), QStringLiteral("Fornecedor"), QStringLiteral("Peso Líquido")};

// The factor as the catalogue keeps it: 1 when its leading number is 0, else the number it reads as.
std::optional<QString> fatorDaPlanilha(const QString& texto)
{
    // Val reads only the leading number, so an empty cell counts as 0 and gives factor 1 before
    // the stricter reading below can refuse it.
    if (Val(texto) == 0)
        return QStringLiteral("1");
    const auto fator = readNumberBR(texto);
    return fator ? std::optional<QString>(fator->text) : std::nullopt;
}

struct CabecalhoFornecedor {
    QList<int> porNome; // CPF/CNPJ, Fornecedor, Peso Líquido
    QString nome(const WorkbookSheet& folha, int coluna) const
    {
        // value() gives an empty string past the last header, so an unnamed column is called by
        // its position from 1: index 18 becomes "coluna 19".
        const QString n = folha.columnNames().value(coluna);
        return n.isEmpty() ? QStringLiteral("coluna %1").arg(coluna + 1) : n;
    }
};

// One row's values checked against their columns; the reason when it is left out.
QString leFornecedor(SqlSession& db, const WorkbookSheet& f, const CabecalhoFornecedor& c, int r, QVariantList* valores)
{
    const QString fatorTexto = f.text(r, kFator).trimmed();
    const std::optional<QString> fator = fatorDaPlanilha(fatorTexto);
    if (!fator)
        return c.nome(f, kFator) + QStringLiteral(": não é um número");
    const QString pesoTexto = f.text(r, c.porNome[2]).trimmed();
    const auto peso = readNumberBR(pesoTexto);
    // An empty weight is accepted and travels as NULL; only a text that is present but unreadable
    // refuses the row.
    if (!pesoTexto.isEmpty() && !peso)
        return c.nome(f, c.porNome[2]) + QStringLiteral(": não é um número");
    // After the code, these follow the order of the column names in gravaFornecedores; a field
    // moved here must move there too.
    const QList<FieldValue> campos = {
        {QStringLiteral("cnpj_fornecedor"), f.text(r, c.porNome[0]), c.nome(f, c.porNome[0])},
        {QStringLiteral("nome_fornecedor"), f.text(r, c.porNome[1]), c.nome(f, c.porNome[1])},
        {QStringLiteral("codigo_fornecedor"), f.text(r, kCodigoFornecedor), c.nome(f, kCodigoFornecedor)},
        {QStringLiteral("unidade_fornecedor"), f.text(r, kUnidadeFornecedor), c.nome(f, kUnidadeFornecedor)},
        {QStringLiteral("fator_conversao"), *fator, c.nome(f, kFator)},
        {QStringLiteral("peso"), peso ? QVariant(peso->text) : QVariant(), c.nome(f, c.porNome[2])},
    };
    // Values are appended only when every field fits, so a refused row adds nothing and an
    // accepted one ends with seven values, code included.
    const QString porque = fieldMisfit(db, QStringLiteral("produtos"), campos);
    if (porque.isEmpty())
        for (const FieldValue& v : campos)
            *valores << v.value;
    return porque;
}

} // namespace

PlanilhaFornecedores lePlanilhaFornecedores(SqlSession& db, const WorkbookSheet& folha,
                                            const std::function<void(const QString&)>& progresso)
{
    CabecalhoFornecedor cabecalho{folha.requireColumns(kColunasPorNome)};
    // Either the header row or the data may be the wider one, so the larger count decides: 18
    // columns are refused, 19 pass.
    if (std::max<qsizetype>(folha.columnNames().size(), folha.columnCount()) <= kFator)
        throw WorkbookError(QStringLiteral("A planilha \"%1\" deve ter ao menos %2 colunas.").arg(folha.name()).arg(kFator + 1));
    PlanilhaFornecedores lida;
    for (int r = 0; r < folha.rowCount(); ++r) {
        if (progresso)
            progresso(folha.text(r, kProgresso));
        const QString codigo = folha.text(r, kCodigoPlanilha).trimmed();
        if (codigo.isEmpty())
            continue;
        const QVariant numero = digitsOrNull(codigo);
        QVariantList valores{numero};
        const QString porque = numero.isNull() ? QStringLiteral("código do produto inválido")
                                               : leFornecedor(db, folha, cabecalho, r, &valores);
        if (!porque.isEmpty()) {
            // Row 0 is the sheet's second line, below the names, so r = 3 is reported as "Linha
            // 5". Code and reason go in through one arg call, so a "%3" inside the code's text is
            // not taken for a placeholder.
            lida.recusadas << QStringLiteral("Linha %1 (produto %2): %3").arg(r + 2).arg(codigo, porque);
            continue;
        }
        lida.linhas << FornecedorDaPlanilha{numero.toLongLong(), valores};
    }
    return lida;
}

void gravaFornecedores(SqlSession& db, const QList<FornecedorDaPlanilha>& linhas)
{
    QList<QVariantList> valores;
    for (const FornecedorDaPlanilha& l : ultimaDeCadaProduto(linhas))
        valores << l.valores;
    emTransacao(db, [&] {
        // The names label the values by position. Only the weight falls back to the stored one
        // when NULL; the other columns are overwritten.
        gravaPorCodigo(db,
                       {QStringLiteral("codigo"), QStringLiteral("cnpj"), QStringLiteral("nome"), QStringLiteral("codfor"),
                        QStringLiteral("unidade"), QStringLiteral("fator"), QStringLiteral("peso")},
                       QStringLiteral("p.cnpj_fornecedor = v.cnpj, p.nome_fornecedor = v.nome, p.codigo_fornecedor = v.codfor,"
                                      " p.unidade_fornecedor = v.unidade, p.fator_conversao = v.fator,"
                                      " p.peso = COALESCE(v.peso, p.peso)"),
                       valores);
        return true;
    });
}

} // namespace faunora
