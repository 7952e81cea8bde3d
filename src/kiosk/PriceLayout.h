#pragma once
// How the price display lays out one product: the price label, the strike-through line, the
// promotion's condition and value by promotion type, and the loyalty band. Plain data from the
// hand-over slots, so it can be checked without a window.
#include <QString>
#include <QVariant>

namespace faunora {

// One label of the layout: shown or not, its text, its top (twips, -1 = as laid out) and its font
// size (points, 0 = as laid out).
struct LayoutLabel {
    bool visible = false;
    QString text;
    int top = -1;
    double size = 0;
};

struct PriceLayout {
    QString codigo;  // LBL_CODIGO: the code and a blank
    QString descr;   // LBL_DESCR
    QString codAlt;  // LBL_COD_ALT: a blank and the barcode
    QString preco;   // LBL_PRECO
    double precoSize = 72;
    bool line = false; // Line1: the "from" price struck through
    LayoutLabel tipo;  // LBL_TIPO
    LayoutLabel promo; // LBL_PROMO
    LayoutLabel fidelidade; // LBL_FIDELIDADE
};

// The layout of slots 0 to 8 (code, description, barcode, price, promotion type, ARG1 to ARG3,
// loyalty price). Amounts are written "0.00" with the decimal comma, the promotion's prices too.
PriceLayout ExibePreco(const QVariant (&handed)[9]);

// "R$ " and an amount in the form "0.00" (a text that is no number stays as it is).
QString reais(const QVariant& amount);

// The loyalty price of a "FIDELIDADE" promotion: the register, its workbook import and the scheduled
// price changes write the former price in ARG1 and the loyalty price in ARG2; a row with ARG2 empty
// (typed by hand with one value) has its price in ARG1.
QString precoFidelidade(const QString& arg1, const QString& arg2);

} // namespace faunora
