/*
 * Corrects a product from its line in the order, both in the grid cell and in the produtos table.
 * The corrections that ask for a value check the answer first, then write the cell, then update
 * the product by the line's barcode; they return false when nothing was changed. Inactivating a
 * line asks nothing here: it paints the line and updates the product at once.
 */
#include "purchasing/ProductCorrections.h"

#include "core/ProcessContext.h"
#include "core/routines/TextUtilities.h"
#include "platform/MsgBox.h"
#include "purchasing/GridEditing.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderPreview.h"

#include <QRegularExpression>

namespace faunora {

namespace {

// One statement on the product of a barcode, bound as text so that "07891" never matches "7891".
void atualizaProduto(const QString& sets, const QString& codBarra, QVariantList valores)
{
    // A blank barcode identifies no product, and the update would reach whichever rows have a
    // blank cod_alt.
    if (codBarra.trimmed().isEmpty())
        return;
    // The barcode goes last because its placeholder is the last one in the statement; the callers
    // give their values in the order of the SET list.
    valores << codBarra;
    dbProdutos().execute(QStringLiteral("UPDATE produtos SET ") + sets + QStringLiteral(" WHERE cod_alt = ?"), valores);
}

// The prompt of a correction with the cell's text as its default; empty on Cancel.
QString pergunta(const OrderRows& rows, int row, int column, const char* prompt, const char* titulo)
{
    return InputBox(QString::fromUtf8(prompt), QString::fromUtf8(titulo), rows.text(Grid::Flex1, row, column)).trimmed();
}

// The description column of the product and of the saved order line.
constexpr int kMaxDescricaoCorrigida = 120;

void recusa(const char* mensagem, const char* titulo)
{
    MsgBox(QString::fromUtf8(mensagem), vbExclamation, QString::fromUtf8(titulo));
}

} // namespace

void AtualizaDescricaoProduto(const QString& codBarra, const QString& descricao)
{
    atualizaProduto(QStringLiteral("DESCR = ?"), codBarra, {descricao});
}

void AtualizaQtdCaixaProduto(const QString& codBarra, int porCaixa)
{
    atualizaProduto(QStringLiteral("QTDMULTCPR = ?"), codBarra, {porCaixa});
}

void AtualizaPesoProduto(const QString& codBarra, const QString& pesoComPonto)
{
    // Gross and net weight get the same value.
    atualizaProduto(QStringLiteral("PESO = ?, PESO_LIQUIDO = ?"), codBarra, {pesoComPonto, pesoComPonto});
}

void InativaProduto(const QString& codBarra)
{
    atualizaProduto(QStringLiteral("UNIDADE = 'IN', bloqueadoEcommerce = 1, rappi = 0, CODIGO_FORNECEDOR = CONCAT(CODIGO_FORNECEDOR, '_')"),
                    codBarra, {});
}

bool corrigeDescricao(OrderRows& rows, int row)
{
    const QString resposta = pergunta(rows, row, kDescricao, "Digite a descrição", "Alterar Descrição");
    if (resposta.isEmpty())
        return false;
    // The limit applies to the answer as typed, before NomeProprio changes it.
    if (resposta.size() > kMaxDescricaoCorrigida) {
        recusa("Descrição longa demais: use no máximo 120 caracteres.", "Alterar Descrição");
        return false;
    }
    const QString descricao = NomeProprio(resposta.toUpper());
    rows.setText(Grid::Flex1, row, kDescricao, descricao);
    AtualizaDescricaoProduto(rows.text(Grid::Flex1, row, kCodBarra), descricao);
    return true;
}

bool corrigeQtdCaixa(OrderRows& rows, int row)
{
    const QString resposta = pergunta(rows, row, kCX, "Digite a Quantidade por Caixa", "Alterar Qtd Caixa");
    if (resposta.isEmpty())
        return false;
    static const QRegularExpression inteiro(QStringLiteral("^\\d{1,7}$"));
    // At most seven digits keep toInt far from overflow. An answer such as "12,5" does not match
    // and becomes 0, which the next test refuses together with a typed 0.
    const int porCaixa = inteiro.match(resposta).hasMatch() ? resposta.toInt() : 0;
    if (porCaixa <= 0) {
        recusa("Quantidade por caixa inválida: digite um número inteiro maior que zero.", "Alterar Qtd Caixa");
        return false;
    }
    rows.setText(Grid::Flex1, row, kCX, QString::number(porCaixa));
    AtualizaQtdCaixaProduto(rows.text(Grid::Flex1, row, kCodBarra), porCaixa);
    return true;
}

bool corrigePeso(OrderRows& rows, int row)
{
    const QString resposta = pergunta(rows, row, kPeso, "Digite o Peso do Produto", "Alterar Peso");
    if (resposta.isEmpty())
        return false;
    // Comma and point both count as the decimal mark: "1,25" becomes "1.25" and passes, while
    // "1.234,5" becomes "1.234.5" and is refused. At most three decimals are accepted.
    const QString peso = QString(resposta).replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression numero(QStringLiteral("^\\d{1,7}(\\.\\d{0,3})?$"));
    if (!numero.match(peso).hasMatch()) {
        recusa("Peso inválido: digite um número, como 1,25 ou 1.25.", "Alterar Peso");
        return false;
    }
    // The cell keeps the decimal comma the weight total reads: "1.25" typed would count as 125.
    rows.setText(Grid::Flex1, row, kPeso, orderCellText(peso.toDouble()));
    // The database gets the text with the point, unlike the cell.
    AtualizaPesoProduto(rows.text(Grid::Flex1, row, kCodBarra), peso);
    return true;
}

void inativaLinha(OrderRows& rows, int row)
{
    pintaLinhaInativa(rows, row);
    InativaProduto(rows.text(Grid::Flex1, row, kCodBarra));
}

} // namespace faunora
