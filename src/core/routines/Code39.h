#pragma once
// Draws a text as a Code 39 barcode, with the text printed under the bars, on a painter of any
// surface (widget, image, printer page).
#include <QString>

class QPainter;

namespace faunora {

// Bars from x = 10, from `topo` to topo + 35; the narrow element is `estreita` pixels rounded half to
// even (at least 1); each symbol character takes 13 narrow widths, start and stop marks included,
// and one narrow white box closes the symbol. The upper-cased text is printed at (25, topo + 36).
// Characters outside Code 39 (and any code above "Z") draw nothing but are still printed.
// The painter is left in device pixels with the "Courier New" 12 font.
void DesenhaCodigo39(const QString& texto, short topo, double estreita, QPainter& superficie);

// The same symbol with its start point and bar height given: bars from x = `esquerda`, rows `topo`
// to topo + altura (inclusive), in device pixels; the text is left out. Returns the first x after
// the closing gap.
int DesenhaBarrasCodigo39(const QString& texto, int esquerda, int topo, int altura, double estreita,
                          QPainter& superficie);

// The bar-and-space pattern of one character: nine elements (bar, space, ... bar), 'n' narrow or
// 'w' wide; empty for a character that draws nothing. Codes 1 and 2 give the start/stop pattern.
QString PadraoCodigo39(QChar caractere);

} // namespace faunora
