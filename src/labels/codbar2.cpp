/*
 * Turns queued barcode rows into drawn label strips and prints them. The window's constructor has
 * the strips built at once: each row is loaded into the shared barcode sheet state, the position
 * there is turned into coordinates, and the bars and captions are drawn from that same state. So
 * the state's first, last and limit positions must be set before the window is created, and a row
 * must be loaded and positioned before it is drawn. The first strip becomes the window's face,
 * while printing uses the whole list.
 */
#include "labels/codbar2.h"

#include "core/ProcessContext.h"
#include "labels/BarcodeSheet.h"
#include "labels/HandOver.h"
#include "platform/Clock.h"
#include "platform/VbFormat.h"

namespace faunora {

namespace {

constexpr int kModule = 15;    // twips
constexpr int kGuardDrop = 200; // guard bars reach this much lower
const int kCaptionLefts[] = {120, 2040, 3960};
const int kPriceLefts[] = {960, 2880, 4800};
const int kStripX[] = {300, 2300, 4200};

LabelFont smallFonts(double points) { return {"Small Fonts", points, true}; }

// Builds the name by which the drawing later finds a caption again, such as LBL_PRECO(1), so the
// design and the drawing must both use it.
QString setName(const char* base, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index); }

LabelCanvas stripDesign()
{
    QList<LabelElement> elements;
    for (int i = 0; i < 3; ++i) {
        elements << textBox(setName("LBL_PRODUTO", i), {kCaptionLefts[i], 840, 1695, 250},
                            QString::fromUtf8("DESCRIÇÃO   DO   PRODUTO"), smallFonts(5.25))
                 << textBox(setName("LBL_CODIGO", i), {kCaptionLefts[i], 1080, 855, 255}, "Cod AAAA", smallFonts(6.75))
                 << textBox(setName("LBL_PRECO", i), {kPriceLefts[i], 1080, 855, 255}, "------", smallFonts(6.75),
                            Qt::AlignRight);
    }
    return LabelCanvas(QSize(5775, 1320), elements);
}

LabelElement module(int x, int top, int bottom, const QColor& colour)
{
    LabelElement bar = blackRectangle(QStringLiteral("Barra"), {x, top, kModule, bottom - top});
    bar.colour = colour;
    return bar;
}

QString priceLineText(PriceLine line, double price, bool priced, const QString& months)
{
    switch (line) {
    case PriceLine::None:
        return QStringLiteral(" ");
    case PriceLine::Price:
        return priced ? QStringLiteral("R$") + CStr(price) : QStringLiteral("R$");
    case PriceLine::Expiry:
        // A month counts as 30 days and a fraction is cut off before multiplying: 6 gives today
        // plus 180 days, 1.5 gives 30.
        return QStringLiteral("Val:") + Hoje().addDays(qint64(Val(months)) * 30).toString(QStringLiteral("dd/MM/yy"));
    }
    return QString();
}

// The queued row into the state the drawing reads; the code and price of the label are returned.
void readRow(const QStringList& row, QString* codigoInterno, double* price, bool* priced)
{
    BarcodeSheetState& s = barcodeSheet();
    *codigoInterno = row.value(0);
    // Column 2, the check digit, is not read here. A column the row lacks comes back as an empty
    // string.
    s.descricaoEtiqueta = row.value(1);
    s.primeiroDigito = row.value(3);
    s.codigoSemPrimeiro = row.value(4);
    s.codigoCompleto = row.value(5);
    *price = numberOf(row.value(6), priced);
}

} // namespace

// Positions 1 to 3 use the strip, 4 to 65 the grid of five columns. Position 6 gives row (6 + 4) /
// 5 = 2 and column 6 - 5 = 1, so top 1700 and x 520. Any other position leaves the previous
// geometry in place.
void PosicionaEtiqueta()
{
    BarcodeSheetState& s = barcodeSheet();
    const int p = s.posicaoAtual;
    if (p >= 1 && p <= 3) {
        s.barraTopo = 0;
        s.barraBase = 550;
        s.barraX = kStripX[p - 1];
    } else if (p >= 4 && p <= 65) {
        const int r = (p + 4) / 5, c = p - 5 * (r - 1);
        s.barraTopo = 500 + 1200 * (r - 1);
        s.barraBase = s.barraTopo + 500;
        s.barraX = 520 + 2280 * (c - 1);
    }
}

void DesenhaEtiqueta(LabelCanvas& strip, const QString& codigoInterno, double precoEtiqueta, bool priced,
                     PriceLine line, const QString& months)
{
    BarcodeSheetState& s = barcodeSheet();
    // A whole code of "0" draws nothing, and the strip keeps the captions it had.
    if (s.codigoCompleto == QLatin1String("0"))
        return;
    // Kept because the loop below moves barraX to the right with each module, while the digit line
    // is placed from the symbol's left edge and the plain bars' foot.
    const int bottom = s.barraBase, left = s.barraX;
    s.codigoCompleto = Format(s.codigoCompleto, QStringLiteral("0   000000    000000"));

    QList<LabelElement> elements = strip.elements();
    // A code that holds anything but digits draws no bars.
    for (const QChar m : ean13Modules(s.codigoSemPrimeiro, s.primeiroDigito)) {
        // Marks 2 and 3 take no width: 2 lengthens the bars that follow by kGuardDrop, 3 ends that
        // stretch, and barraX advances only for real modules. An unpaired mark would leave
        // barraBase wrong for the rest of the label.
        if (m == u'2') {
            s.barraBase += kGuardDrop;
        } else if (m == u'3') {
            elements << module(s.barraX, s.barraTopo, s.barraBase, Qt::white);
            s.barraBase -= kGuardDrop;
        } else {
            elements << module(s.barraX, s.barraTopo, s.barraBase, m == u'1' ? s.corBarra : QColor(Qt::white));
            s.barraX += kModule;
        }
    }
    LabelElement digits = textBox(QStringLiteral("LinhaDigitos"), {left - 160, bottom + 50, 1800, 240},
                                  s.codigoCompleto, {"MS Sans Serif", 8, false});
    digits.colour = s.corBarra;
    elements << digits;
    // The bars were added to a copy of the list, so the strip is rebuilt here. The captions must
    // be set after this, or the copy would overwrite them.
    strip = LabelCanvas(strip.size(), elements);

    const QString price = priceLineText(line, precoEtiqueta, priced, months);
    // Each label writes the three sets, not just the one at its own place, so the label drawn last
    // decides the text across the strip.
    for (int i = 0; i < 3 && strip.contains(setName("LBL_PRECO", i)); ++i) {
        strip.setText(setName("LBL_PRECO", i), price);
        strip.setText(setName("LBL_CODIGO", i), QStringLiteral("Cod ") + codigoInterno);
        strip.setText(setName("LBL_PRODUTO", i), s.descricaoEtiqueta);
    }
}

QList<LabelCanvas> barcodeStrips(const QList<QStringList>& rows, PriceLine line, const QString& months)
{
    BarcodeSheetState& s = barcodeSheet();
    const int last = qMin(s.posicaoFinal, s.posicaoLimite);
    // Rows are taken from the start of the list, whatever the first position is. Positions 4 to 9
    // with 5 rows give min(6, 5) = 5 labels; a last position before the first gives none.
    const int count = qMin(qMax(0, last - s.posicaoInicial + 1), int(rows.size()));
    QList<LabelCanvas> strips;
    // The outer loop has no step of its own because the inner one advances linhaFila. With 5 rows
    // the first strip takes 1 to 3 and the second 4 and 5.
    for (s.linhaFila = 1; s.linhaFila <= count;) {
        LabelCanvas strip = stripDesign();
        for (s.posicaoAtual = 1; s.posicaoAtual <= 3 && s.linhaFila <= count; ++s.posicaoAtual, ++s.linhaFila) {
            QString codigoInterno;
            double price = 0;
            bool priced = false;
            readRow(rows.at(s.linhaFila - 1), &codigoInterno, &price, &priced);
            PosicionaEtiqueta();
            DesenhaEtiqueta(strip, codigoInterno, price, priced, line, months);
        }
        strips << strip;
    }
    return strips;
}

codbar2::codbar2(QWidget* parent, const QList<QStringList>& rows, PriceLine line, const QString& months)
    : LabelWindow(parent, QStringLiteral("codbar2"), stripDesign()), m_strips(barcodeStrips(rows, line, months))
{
    setWindowTitle(QStringLiteral("Impressão de Codigos da Barras"));
    // Runs after m_strips is built, which it reads. Without strips the face stays the blank
    // design.
    fillFromSlots();
}

void codbar2::fillFromSlots()
{
    if (!m_strips.isEmpty())
        face() = m_strips.first();
}

// The printer slot 20 names, else the current one; label paper always; the copies of slot 19.
void codbar2::printOnce()
{
    findLabelPrinter(LabelPrinterRule::Standard, slotText(20));
    setLabelPaper();
    bool read = false;
    const double copies = slotNumber(19, &read);
    // A count that cannot be read or is below 1 prints one copy, and a fraction is cut off, so 2.7
    // prints 2.
    printLabelPages(m_strips, read && copies >= 1 ? int(copies) : 1);
}

} // namespace faunora
