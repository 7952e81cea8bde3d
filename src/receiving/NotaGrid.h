#pragma once
// The invoice grid of the invoice check (`Flex1` of ValidaXML): 44 columns of texts, row 0 the
// headers, one row per invoice item; amounts carry the decimal comma. Each cell also keeps the look
// the item check gave it (back colour, bold with the orange text, aligned left and top). The reading,
// the item check, the record and the buyer's actions all read and write it by these column numbers.
#include "core/screens/FlexGrid.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace faunora {

enum NotaColuna : int {
    kCodLive = 0, kDescricaoLive = 1, kDescricaoNota = 2, kCustoLive = 3, kCustoNota = 4, kIpiLive = 5,
    kIpiNota = 6, kStLive = 7, kStNota = 8, kMvaNota = 9, kQtdNota = 10, kUnConv = 11, kFatorC = 12,
    kTotLive = 13, kTotNota = 14, kTrib = 15, kNcmLive = 16, kNcmNota = 17, kEanLive = 18, kEanNota = 19,
    kCest = 20, kCfop = 21, kCodNota = 22, kFreteLive = 23, kFreteNota = 24, kCstNota = 25, kUnNota = 26,
    kOrigem = 27, kOrigemCnpj = 28, kDestino = 29, kDestinoCnpj = 30, kNumeroNota = 31, kChave = 32,
    kPedido = 33, kDesconto = 34, kIdPedido = 35, kPCredSN = 36, kVCredICMSSN = 37, kIpiP = 38,
    kIpiCst = 39, kPisP = 40, kPisCst = 41, kCofinsP = 42, kCofinsCst = 43,
    kNotaColunas = 44,
};

// Headers and widths in twips; 1 twip hides a column, kLarguraPadrao is the grid's standard width.
inline constexpr int kLarguraPadrao = -1;
const QList<FlexColumn>& notaColunas();

// How the item check marked a cell.
struct NotaCelulaLook {
    QColor fundo;          // invalid: the grid's own
    bool destaque = false; // bold, text in RGB(255, 128, 0)
    bool esquerdaTopo = false;

    bool operator==(const NotaCelulaLook&) const = default;
};

// What a cell of columns 0 to 33 holds until the file or the catalogue gives it a value.
inline const QString kCelulaSemValor = QStringLiteral("0,0");

// The texts a new item row starts with: kCelulaSemValor in columns 0 to 33, nothing in 34, "0" in 35 to 43.
QStringList linhaNotaInicial();

class NotaGrid {
public:
    NotaGrid(); // the header row alone

    int rows() const { return int(m_texto.size()); }
    int lastRow() const { return rows() - 1; }

    const QString& text(int row, int column) const { return m_texto[row][column]; }
    void setText(int row, int column, const QString& text) { m_texto[row][column] = text; }
    const NotaCelulaLook& look(int row, int column) const { return m_look[row][column]; }

    // The cell's back colour; `destaque` also makes it bold in orange.
    void pinta(int row, int column, const QColor& fundo, bool destaque = false);
    void alinhaEsquerdaTopo(int row, int column);

    // Adds the rows at the bottom (each of 44 texts; a shorter one is filled with empty texts).
    void acrescenta(const QList<QStringList>& linhas);
    // Cut back to the header row.
    void limpa();

private:
    QList<QStringList> m_texto;
    QList<QList<NotaCelulaLook>> m_look;
};

} // namespace faunora
