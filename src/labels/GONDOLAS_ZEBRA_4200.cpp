/*
 * Builds the label's table of elements once, at construction, and then rewrites the texts and
 * visibility in it from the Parametro slots. The element names link design() to fillFromSlots(): a
 * name the table lacks raises an error in LabelCanvas. printOnce() sends the face as it stands to
 * a printer matched by the pattern in slot 20, so the filling has to come first.
 */
#include "labels/GONDOLAS_ZEBRA_4200.h"

#include "core/ProcessContext.h"
#include "labels/HandOver.h"
#include "labels/LabelRules.h"
#include "platform/MsgBox.h"

namespace faunora {

namespace {

LabelCanvas design()
{
    // The price per kilo lies between the barcode and the logo; a long one is drawn smaller to stay
    // off both.
    return wideLabel(QList<LabelElement>{
                           logoBox({3690, 90, 2250, 1275}),
                           textBox("lbl_PRODUTO", {60, 280, 3510, 405}, QString(), arialBold(8.25)),
                           textBox("lbl_BARRA", {1005, 75, 1815, 180}, QString(), arial(6.75)),
                           textBox("lbl_PRECO_KILO", {2520, 75, 1155, 180}, QString(), arialBold(9), Qt::AlignHCenter),
                           textBox("lbl_REAL", {60, 840, 555, 585}, "R$", arialBold(21.75)),
                           textBox("lbl_PRECO", {600, 525, 2880, 825}, QString(), arialBold(39.75), Qt::AlignHCenter),
                           textBox("LBL_FIDELIDADE", {90, 1365, 3540, 225}, QString(), arialBold(9), Qt::AlignHCenter)
                               .onBlack(),
                       } +
                           instalmentPanel());
}

} // namespace

GONDOLAS_ZEBRA_4200::GONDOLAS_ZEBRA_4200(QWidget* parent)
    : LabelWindow(parent, QStringLiteral("GONDOLAS_ZEBRA_4200"), design())
{
}

void GONDOLAS_ZEBRA_4200::fillFromSlots()
{
    LabelCanvas& c = face();
    c.setText("lbl_BARRA", slotText(1));
    c.setText("lbl_PRODUTO", slotText(3));
    c.setText("lbl_PRECO", slotText(4));

    const double loyalty = slotNumber(7);
    const double price = slotNumber(4);
    // The limit is exclusive: 150 keeps Image1, 150,01 swaps it for Frame_6X. A slot that holds no
    // number counts as 0 and keeps Image1.
    const bool instalments = price > 150;
    c.setVisible("Frame_6X", instalments);
    c.setVisible("Image1", !instalments);

    // A price of 189,90 with loyalty 179,90 shows the band; an empty loyalty slot (0) or one equal
    // to the price does not.
    const bool band = loyalty > 0 && loyalty < price;
    c.setText("LBL_FIDELIDADE", band ? "  CLIENTE FIDELIDADE R$ " + slotTwoDecimals(7) : QString());
    // Emptying the text is not enough, since the renderer paints the black background even without
    // text.
    c.setVisible("LBL_FIDELIDADE", band);

    showPerKilo(c, QStringLiteral("R$ "), QStringLiteral("/Kilo"));

    moveCurrencySign(c, slotText(4));
}

void GONDOLAS_ZEBRA_4200::printOnce()
{
    const QString slot20 = slotText(20);
    if (findLabelPrinter(LabelPrinterRule::Standard, slot20)) {
        setLabelPaper(slot20, true);
        printLabel(face());
        return;
    }
    // The store's other printers; the pattern found stays in slot 20, so the next labels of the run
    // print there at once.
    if (MsgBox(QStringLiteral("Impressora de Gondola não encontrada. Procura outra?"), vbYesNo | vbCritical,
               QStringLiteral("Impressão")) == vbYes) {
        // With lojaSelecionada 7 the patterns tried are *L7_TOSA*, then *L7_CUPOM*.
        for (const char* use : {"_TOSA", "_CUPOM"}) {
            Parametro[20] = QStringLiteral("*L%1%2*").arg(lojaSelecionada).arg(QLatin1String(use));
            if (findLabelPrinter(LabelPrinterRule::Standard, slotText(20))) {
                printLabel(face());
                return;
            }
        }
    }
    // Reached when the user declines or neither pattern finds a printer.
    showPrinterError();
}

} // namespace faunora
