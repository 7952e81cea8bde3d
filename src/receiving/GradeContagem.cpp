/*
 * Defines the count grid's columns, flattens a loaded grid into rows of text, and converts
 * quantities to and from cell text.
 */
#include "receiving/GradeContagem.h"

#include "core/routines/DecimalText.h"
#include "platform/VbFormat.h"

namespace faunora {

const QList<FlexColumn>& contagemColunas()
{
    // Listed in the order of ContagemColuna, whose numbers address the cells.
    static const QList<FlexColumn> colunas = {
        {"Qtdade", 800}, {"Qtd NF", 800}, {"Código", 2000}, {"Produto", 5600}, {"Preço", 1000},
        {"TR", 350},     {"Custo", 1000}, {"NCM", 1200},    {"Pedido", 800},   {"Baixa", 800},
    };
    return colunas;
}

QList<QStringList> GradeContagem::textos() const
{
    QStringList titulos;
    for (const FlexColumn& c : contagemColunas())
        titulos << QString::fromUtf8(c.header);
    // A grid without lines still yields the header row.
    QList<QStringList> todas{titulos};
    for (const LinhaContagem& l : linhas)
        todas << QStringList(l.texto.begin(), l.texto.end());
    return todas;
}

QString quantidadeNaContagem(double valor)
{
    return CStr(valor);
}

std::optional<double> numeroNaContagem(const QString& texto)
{
    // Unreadable text stays distinct from a real 0.
    const std::optional<DecimalText> lido = readNumberBR(texto);
    return lido ? std::optional<double>(lido->value) : std::nullopt;
}

} // namespace faunora
