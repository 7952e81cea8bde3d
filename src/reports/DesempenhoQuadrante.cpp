/*
 * Colours a filled performance grid from the texts it already shows, so the figures and the
 * reference row must be written before ColoreDesempenho runs. Each cell from the first period
 * block on passes through coloreCelula, which picks its rule by the column's title, and a second
 * pass then bolds the top values. The grid holds all the state; nothing is kept here between
 * calls.
 */
#include "reports/DesempenhoQuadrante.h"

#include "platform/VbFormat.h"
#include "reports/GradeQuadrante.h"

namespace faunora {

namespace {

const QColor kTextoAcima(0, 0, 255);
const QColor kTextoAbaixo(255, 0, 0);
const QColor kFundoAcima(200, 200, 255);
const QColor kFundoAbaixo(255, 200, 200);
const QColor kFundoNovato(192, 255, 192);

// A cell's figure as the grid shows it (pt-BR); an empty or unreadable cell counts as 0.
double figura(const GradeQuadrante& grade, int linha, int coluna)
{
    double valor = 0;
    return parseNumberBR(grade.texto(linha, coluna), &valor) ? valor : 0;
}

// Whether a red cell is a newcomer's: the ticket or items of a period whose newcomer flag is "SIM".
bool deNovato(const GradeQuadrante& grade, int linha, int coluna)
{
    // With the first block at column 11, column 17 gives period (17 - 11) / 5 + 1 = 2 and measure
    // 6 % 5 = 1, the items per customer.
    const int periodo = (coluna - GradeQuadrante::bloco(1)) / 5 + 1;
    const int medida = (coluna - GradeQuadrante::bloco(1)) % 5;
    return medida <= 1 && grade.texto(linha, GradeQuadrante::colunaNovato(periodo)) == QStringLiteral("SIM");
}

void coloreCelula(GradeQuadrante& grade, int linha, int coluna)
{
    const QString titulo = grade.texto(GradeQuadrante::kLinhaTitulos, coluna);
    if (titulo == QStringLiteral("Fat") || titulo == QStringLiteral("Cli"))
        return;
    // The cut-off column is judged by its own mark, not against the reference row.
    if (titulo == QStringLiteral("A")) {
        grade.setFrente(linha, coluna, grade.texto(linha, coluna) == QStringLiteral("+") ? kTextoAcima : kTextoAbaixo);
        return;
    }
    // A blank on either side leaves the cell uncoloured; figura would turn it into 0 and make it
    // look like a real result.
    if (grade.texto(GradeQuadrante::kLinhaReferencia, coluna).isEmpty() || grade.texto(linha, coluna).isEmpty())
        return;
    if (figura(grade, linha, coluna) >= figura(grade, GradeQuadrante::kLinhaReferencia, coluna)) {
        grade.setFrente(linha, coluna, kTextoAcima);
        grade.setFundo(linha, coluna, kFundoAcima);
        return;
    }
    grade.setFrente(linha, coluna, kTextoAbaixo);
    grade.setFundo(linha, coluna, deNovato(grade, linha, coluna) ? kFundoNovato : kFundoAbaixo);
}

} // namespace

void ColoreDesempenho(GradeQuadrante& grade)
{
    for (int linha = GradeQuadrante::kPrimeiraLinha; linha < grade.linhas(); ++linha)
        for (int coluna = GradeQuadrante::bloco(1); coluna < GradeQuadrante::kColunas; ++coluna)
            coloreCelula(grade, linha, coluna);
    // Four measures only: the fifth column of a block holds a mark, not a figure.
    for (int medida = GradeQuadrante::bloco(1); medida <= GradeQuadrante::bloco(1) + 3; ++medida)
        DestacaMaiores(grade, medida);
}

void DestacaMaiores(GradeQuadrante& grade, int colunaDaMedida)
{
    for (int periodo = 0; periodo < GradeQuadrante::kPeriodos; ++periodo) {
        const int coluna = colunaDaMedida + 5 * periodo;
        double maior = 0;
        int linhaDoMaior = GradeQuadrante::kLinhaTitulos;
        // The comparison is strict and starts from 0, so 10, 25, 25 bolds the row of the first 25.
        for (int linha = GradeQuadrante::kPrimeiraLinha; linha < grade.linhas(); ++linha)
            if (const double valor = figura(grade, linha, coluna); valor > maior) {
                maior = valor;
                linhaDoMaior = linha;
            }
        grade.setNegrito(linhaDoMaior, coluna);
    }
}

} // namespace faunora
