#pragma once
// The column model of the order preview's four grids: headers and widths in twips (a width of 5 or
// 1 hides a column), and the main grid's column numbers that the order's routines use.
#include "purchasing/OrderRows.h"

#include <QDate>
#include <QList>
#include <QString>

namespace faunora {

// Main grid `Flex1`.
enum Flex1Column : int {
    kCodBarra = 0,
    kDescricao = 1,
    kModelo = 2,
    kCD = 3,
    kEstoq = 4,
    kGiro1Mes = 5,
    kPedido = 6,
    kCodFornecedor = 7,
    kJustificativa = 8,
    kSugestaoOriginal = 9,
    kCodLive = 10,
    kDepartamento = 11,
    kGrupo = 12,
    kModeloProduto = 13,
    kCusto = 14,
    kPeso = 15,
    kCX = 16,
    kUN = 17,
};
// The columns a whole-line mark paints (columns 14 to 17 keep their look), and those the
// distribution centre's marks paint.
constexpr int kUltimaColunaMarcada = 13;
constexpr int kUltimaColunaCD = 8;

// Price grid `FLEX2`.
enum Flex2Column : int { kVenda = 0, kMkup, kCFin, kCBas, kDesc, kIpi, kMva, kFrete };

// Classifier grid `Flex_Classificadores`.
enum ClassifierColumn : int { kFot = 0, kEco, kBlE, kRap, kRapCor1, kRapCor2, kFidelidade, kGrupoLive, kAltu, kLarg, kComp, kPesoBruto, kPesoLiquido };

struct GridColumnSpec {
    QString header;
    int width; // twips
};

// Headers and widths of a grid; the history grid's headers are the months before `today`
// ("yyyy-mm", 30 blanks, "mm"), column c being c months back.
QList<GridColumnSpec> gridColumns(Grid grid, const QDate& today);
// The first day of the month a history header names.
QDate historyHeaderMonth(const QString& header);

// Width of the main grid, and of its barcode and model columns, alone and beside a side panel.
constexpr int kLarguraGradeCheia = 14775;
constexpr int kLarguraGradeEstreita = 9285;

} // namespace faunora
