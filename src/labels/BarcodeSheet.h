#pragma once
// EAN-13 barcode labels: the check digit, the symbol's module string and the barcode-sheet state that
// the label queue, the internal-code screen and the label strip share (one set per process, kept
// between printouts).
#include <QColor>
#include <QString>
#include <array>

namespace faunora {

struct BarcodeSheetState {
    // Left by CalculaDigito.
    QString codigoSemPrimeiro; // the 12 characters after the first
    QString codigoCompleto;    // the code and its check digit; the digit line while a label is drawn
    QString primeiroDigito;
    int digitoVerificador = 0;
    // The label being drawn, its place on the sheet (twips) and its queue row.
    QString descricaoEtiqueta;
    int barraTopo = 0;
    int barraBase = 0;
    int barraX = 0;
    int posicaoAtual = 0;
    int linhaFila = 0;
    // What the queue hands over: first and last position, the last position of a sheet, bar colour.
    int posicaoInicial = 0;
    int posicaoFinal = 0;
    int posicaoLimite = 0;
    QColor corBarra = Qt::black;
    // Position numbers by column 0 to 5 and row 0 to 13; column 0 and row 0 stay 0.
    std::array<std::array<int, 14>, 6> tabelaPosicoes{};
};

BarcodeSheetState& barcodeSheet();

// The EAN-13 check digit of the first 12 characters (weights 1 and 3; a missing or non-digit
// character counts 0). Leaves the code and its digit in the barcode-sheet state.
int CalculaDigito(const QString& codigo);

// Fills the position table: column c, row r holds (r - 1) x 5 + c.
void MontaPosicoes();

// Copies of the strip of three for a quantity of labels: the quantity divided by 3, raised.
int copiesForQuantity(int quantity);

// The module string of a symbol: "0" white and "1" dark modules, "2" where the guard bars begin
// (200 twips longer) and "3" where they end. The left six digits follow the parity of the first digit;
// a first digit outside 0 to 9 leaves them out. Empty when the twelve digits hold anything else.
QString ean13Modules(const QString& codigoSemPrimeiro, const QString& primeiroDigito);

} // namespace faunora
