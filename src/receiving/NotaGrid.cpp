/*
 * Keeps the invoice grid as two parallel lists, texts and looks, addressed by the same row and
 * column. limpa starts both with the header row and acrescenta extends both together, so the two
 * must not differ in length. Rows and columns are not checked here, so callers stay within rows()
 * and the 44 columns.
 */
#include "receiving/NotaGrid.h"

namespace faunora {

const QList<FlexColumn>& notaColunas()
{
    // The order is that of NotaColuna, since a caption's place is its column number: "Pedido" is
    // entry 33, kPedido.
    static const QList<FlexColumn> columns = {
        {"CodLive", 600}, {"Descricao Live", 2000}, {"Descricao Nota", 2000}, {"CustoLive", 800},
        {"CustoNota", 800}, {"%IPI Live", 800}, {"%IPI Nota", 800}, {"ST Live", 800}, {"ST Nota", 800},
        {"MVA Nota", 750}, {"Qtd Nota", 500}, {"Un.Conv", 700}, {"Fator.C", 600}, {"Tot.Live", 1},
        {"Tot.Nota", 1}, {"Trib", 400}, {"NCM Live", 800}, {"NCM Nota", 800}, {"EAN Live", 1300},
        {"EAN Nota", 1300}, {"CEST", 800}, {"CFOP", 800}, {"CodNota", 800}, {"Frete Live", 800},
        {"Frete Nota", 800}, {"CST Nota", 800}, {"Un.Nota", 800}, {"Origem", 800}, {"OrigemCNPJ", 800},
        {"Destino", 800}, {"DestinoCNPJ", 800}, {"NumeroNota", 800}, {"Chave", 800}, {"Pedido", 800},
        {"Desconto", 1}, {"IdPedido", 1000}, {"pCredSN", kLarguraPadrao}, {"vCredICMSSN", kLarguraPadrao}, {"IPI_P", kLarguraPadrao},
        {"IPI_CST", kLarguraPadrao}, {"PIS_P", kLarguraPadrao}, {"PIS_CST", kLarguraPadrao}, {"COFINS_P", kLarguraPadrao}, {"COFINS_CST", kLarguraPadrao},
    };
    return columns;
}

QStringList linhaNotaInicial()
{
    QStringList cells;
    cells.reserve(kNotaColunas);
    for (int c = 0; c < kNotaColunas; ++c)
        cells << (c <= kPedido ? kCelulaSemValor : c == kDesconto ? QString() : QStringLiteral("0"));
    return cells;
}

NotaGrid::NotaGrid()
{
    limpa();
}

void NotaGrid::pinta(int row, int column, const QColor& fundo, bool destaque)
{
    NotaCelulaLook& l = m_look[row][column];
    l.fundo = fundo;
    // Only set here, not cleared: painting the cell again without it changes the colour and keeps
    // the bold.
    if (destaque)
        l.destaque = true;
}

void NotaGrid::alinhaEsquerdaTopo(int row, int column)
{
    m_look[row][column].esquerdaTopo = true;
}

void NotaGrid::acrescenta(const QList<QStringList>& linhas)
{
    for (QStringList l : linhas) {
        while (l.size() < kNotaColunas)
            l << QString();
        // Cuts a longer row: 50 texts become 44, while a row of 40 got 4 empty ones above.
        l.resize(kNotaColunas);
        m_texto << l;
        m_look << QList<NotaCelulaLook>(kNotaColunas);
    }
}

void NotaGrid::limpa()
{
    QStringList headers;
    for (const FlexColumn& c : notaColunas())
        headers << QString::fromUtf8(c.header);
    m_texto = {headers};
    m_look = {QList<NotaCelulaLook>(kNotaColunas)};
}

} // namespace faunora
