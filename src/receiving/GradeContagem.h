#pragma once
// The preview grid of a collector count (`Flex1` of Valida_Grid) as data: ten columns of texts, one
// line per counted code, each cell with the back colour the checks gave it, and what the loading
// leaves beside it (the destination store's number, the counters, the total, the invoice
// comparison's result). The loading, the invoice comparison, the ERP files and the write-off of
// store requests read and write it by these column numbers; the window only shows it.
#include "core/screens/FlexGrid.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace faunora {

enum ContagemColuna : int {
    kQtdade = 0, kQtdNF = 1, kCodigo = 2, kProduto = 3, kPreco = 4, kTR = 5, kCusto = 6, kNCM = 7,
    kPedidoLoja = 8, kBaixa = 9,
    kContagemColunas = 10,
};

// Headers and widths in twips.
const QList<FlexColumn>& contagemColunas();

// The texts and marks of the grid.
inline const QString kNaoEncontrado = QStringLiteral("         NÃO ENCONTRADO");
inline const QColor kCorSemCadastro{220, 0, 0};
inline const QColor kCorPrecoTribut{255, 200, 0};
inline const QColor kCorSemNcm{255, 0, 255};
inline const QColor kCorPedidoMenor{255, 255, 0};
inline const QColor kCorDifereNota{255, 0, 0};
inline const QColor kCorBaixaManual{0, 255, 0};     // nothing was pending: a manual write-off is due
inline const QColor kCorBaixaManualFeita{192, 255, 0};

struct LinhaContagem {
    std::array<QString, kContagemColunas> texto;
    std::array<QColor, kContagemColunas> fundo; // invalid: the grid's own

    void pinta(const QColor& cor) { fundo.fill(cor); }
};

struct GradeContagem {
    QList<LinhaContagem> linhas; // the grid's rows 1 and on

    QString origem, destino;            // the captions of lbl_Origem and lbl_Destino
    std::optional<int> numLojaDestino;  // the destination's store number; none for anyone outside the chain
    int semCadastro = 0, precoTribut = 0, semNcm = 0;
    double total = 0;

    // The invoice comparison: the invoice items nobody counted, and whether it found a difference
    // (which hides "Gerar Arquivos Nota Fiscal").
    bool listaVisivel = false;
    QStringList naoBipados;
    bool gerarOculto = false;

    // Every row with its texts, the header row first (as the ERP files take them).
    QList<QStringList> textos() const;
};

// A quantity as the grid writes it: up to 15 significant digits with the decimal comma ("24", "2,5").
QString quantidadeNaContagem(double valor);
// A cell's number ("24", "2,5", "13,00"); nothing for an empty text or one that is no number.
std::optional<double> numeroNaContagem(const QString& texto);

} // namespace faunora
