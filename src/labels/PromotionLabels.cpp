// The store-wide promotion labels: from a number of units, a discount or a price on a given unit, pay
// and take, and the former and new price. The code line is hidden in all of them.
#include "labels/HandOver.h"
#include "labels/LabelLayouts.h"
#include "labels/LabelRules.h"

namespace faunora {

namespace {

// The black band runs from 900 to 1635 and is listed before the white texts that stand on it. They
// read from left to right as quantity (from 0), promotion price (from 1350) and "cada" (from
// 3420), so a wider box would run into its neighbour.
LabelCanvas partirPreco()
{
    return wideLabel(QList<LabelElement>{
                    codeBox(60), barcodeBox(735), discountBox(2520),
                    textBox("lbl_PRODUTO", {60, 285, 4005, 225}, QString(), arialBold(8.25)),
                    textBox("lbl_REAL", {90, 540, 375, 405}, "R$", arialBold(14.25)),
                    textBox("lbl_PRECO", {540, 480, 2610, 465}, QString(), arialBold(20.25)),
                    blackRectangle("Shape2", {0, 900, 4065, 735}),
                    whiteBold("LBL_ARG1", {0, 900, 1365, 645}, QString(), 14.25),
                    whiteBold("LBL_PRECO_PROMO", {1350, 900, 2085, 645}, QString(), 32.25),
                    whiteBold("Label2", {3420, 1260, 555, 315}, "cada", 12, Qt::AlignLeft),
                    logoBox({4140, 180, 1710, 1005}),
                    textBox("LBL_VALIDADE", {4140, 1350, 1755, 225}, QString(), arialBold(8.25), Qt::AlignHCenter),
                } +
                instalmentPanel());
}

// The right side is a frame closed by four pieces: Line3 on top, Line1 on the left, Line2 on the
// right and the black rectangle below, which is why there is no bottom line. The quantity stands
// in the white upper part, the discount and "de desconto" on the black.
LabelCanvas partirDesc()
{
    return wideLabel({
        codeBox(60), barcodeBox(735), discountBox(2520),
        textBox("lbl_PRODUTO", {60, 285, 3375, 405}, QString(), arialBold(8.25)),
        textBox("lbl_REAL", {360, 810, 375, 585}, "R$", arialBold(14.25)),
        textBox("lbl_PRECO", {720, 630, 2610, 825}, QString(), arialBold(36)),
        textBox("LBL_VALIDADE", {90, 1350, 3105, 225}, QString(), arialBold(8.25)),
        textBox("lbl_ARG1", {3510, 90, 2355, 375}, QString(), arialBold(14.25), Qt::AlignHCenter),
        blackLine("Line3", {5850, 90, 3420, 90}, 5),
        blackLine("Line1", {3420, 1440, 3420, 90}, 5),
        blackLine("Line2", {5850, 1440, 5850, 90}, 5),
        blackRectangle("Shape1", {3420, 450, 2445, 1095}),
        whiteBold("lbl_DESCONTO", {3510, 450, 2265, 1005}, QString(), 38.25),
        whiteBold("Label3", {3510, 1170, 2265, 375}, "de desconto", 14.25),
    });
}

// The two "n-th unit" labels share all but their band.
QList<LabelElement> nthUnitTop()
{
    // The black band is the last element here, so the white texts that the two callers append come
    // after it in the list.
    return {
        codeBox(60), barcodeBox(735), discountBox(2520),
        textBox("lbl_PRODUTO", {90, 270, 4095, 225}, QString(), arialBold(8.25)),
        textBox("lbl_REAL", {90, 540, 375, 585}, "R$", arialBold(14.25)),
        textBox("lbl_PRECO", {540, 450, 2610, 465}, QString(), arialBold(20.25)),
        blackRectangle("Shape2", {0, 900, 4065, 735}),
    };
}

// The band reads price first, then the text of LBL_ARG1. The logo and the validity start at 4230,
// to the right of the band's edge at 4065.
LabelCanvas partirOutra()
{
    return wideLabel(nthUnitTop() + QList<LabelElement>{
                                   whiteBold("LBL_PRECO_PROMO", {90, 900, 1635, 645}, QString(), 32.25),
                                   whiteBold("LBL_ARG1", {1620, 900, 2355, 645}, QString(), 14.25),
                                   logoBox({4230, 270, 1710, 1005}),
                                   textBox("LBL_VALIDADE", {4230, 1350, 1755, 225}, QString(), arialBold(8.25),
                                           Qt::AlignHCenter),
                               });
}

// fillNthUnit fills this label as well as partirOutra, so both must keep the names
// LBL_PRECO_PROMO, LBL_ARG1 and LBL_VALIDADE. Here LBL_ARG1 has a line of its own across the whole
// band, below "pague apenas" and the price.
LabelCanvas partirOutraPreco()
{
    return wideLabel(nthUnitTop() + QList<LabelElement>{
                                   whiteBold("Label1", {0, 990, 1905, 375}, "pague apenas", 12),
                                   whiteBold("LBL_PRECO_PROMO", {1890, 810, 1815, 645}, QString(), 24, Qt::AlignLeft),
                                   whiteBold("LBL_ARG1", {0, 1305, 4065, 285}, QString(), 12),
                                   logoBox({4230, 270, 1710, 1005}),
                                   textBox("LBL_VALIDADE", {4140, 1350, 1755, 225}, QString(), arialBold(8.25),
                                           Qt::AlignHCenter),
                               });
}

// The band is one sentence in four boxes: "PAGUE", a number, "LEVE", a number. Neighbouring boxes
// overlap by 105 (the first ends at 1095, the second starts at 990), so long numbers have little
// room before they touch the next word.
LabelCanvas pagLev()
{
    return wideLabel({
        codeBox(60), barcodeBox(735), discountBox(2520),
        textBox("lbl_PRODUTO", {60, 285, 4005, 225}, QString(), arialBold(8.25)),
        textBox("lbl_REAL", {0, 540, 375, 585}, "R$", arialBold(14.25)),
        textBox("lbl_PRECO", {360, 480, 2610, 465}, QString(), arialBold(20.25)),
        blackRectangle("Shape2", {0, 900, 4065, 735}),
        whiteBold("Label3", {0, 1080, 1095, 285}, "PAGUE", 14.25),
        whiteBold("LBL_PAGUE", {990, 900, 915, 645}, QString(), 27.75),
        whiteBold("Label1", {1800, 1080, 915, 285}, "LEVE", 14.25),
        whiteBold("LBL_LEVE", {2610, 900, 915, 825}, QString(), 27.75),
        logoBox({4140, 180, 1710, 1005}),
        textBox("LBL_VALIDADE", {4140, 1170, 1665, 405}, QString(), arialBold(8.25), Qt::AlignHCenter),
    });
}

// The former price stands on white in LBL_ARG1 and the new one on black in lbl_PRECO. On this
// label lbl_REAL holds the word "por" instead of the currency sign.
LabelCanvas dePor()
{
    return wideLabel({
        codeBox(90), barcodeBox(825), discountBox(2610),
        textBox("lbl_PRODUTO", {60, 270, 5805, 225}, QString(), arialBold(8.25)),
        textBox("Label1", {180, 540, 375, 315}, "de", arialBold(14.25)),
        textBox("LBL_ARG1", {630, 450, 1995, 465}, QString(), arialBold(20.25)),
        blackRectangle("Shape1", {90, 900, 3255, 735}),
        whiteBold("lbl_REAL", {270, 1080, 555, 405}, "por", 14.25, Qt::AlignLeft),
        whiteBold("lbl_PRECO", {900, 850, 2445, 645}, QString(), 32.25, Qt::AlignLeft),
        textBox("LBL_VALIDADE", {3600, 1350, 2115, 225}, QString(), arialBold(8.25), Qt::AlignHCenter),
    });
}

// Slots 16, 17 and 19 are the ARG1, ARG2 and VALIDADE cells that handOverRow copied from the list
// row. A 3 in slot 16 gives "A partir de 3un". The discount prints exactly as handed over, so a
// percent sign has to be in the cell already.
void fillPartirDesc(LabelCanvas& c)
{
    fillTopLinesAndPrice(c);
    c.setText("lbl_ARG1", "A partir de " + slotText(16) + "un");
    c.setText("lbl_DESCONTO", slotText(17));
    c.setText("LBL_VALIDADE", "Válido até: " + slotText(19));
}

// The lbl_PRECO box takes the promotion's new price from slot 17, not the list price in slot 4,
// which is why fillTopLines is called here and not fillTopLinesAndPrice. With 12 in slot 16 and 9
// in slot 17 the label reads "de" 12 "por" 9, both with two decimals.
void fillDePor(LabelCanvas& c)
{
    fillTopLines(c);
    c.setText("lbl_PRECO", slotTwoDecimals(17));
    c.setText("LBL_ARG1", slotTwoDecimals(16));
    c.setText("LBL_VALIDADE", "Válido até: " + slotText(19));
}

} // namespace

// labelWindowFor returns these names for the promotion types, so they must stay the same as in its
// table. The two n-th unit labels differ in layout and share one filler. No row names a printer
// rule, so all take the default of LabelLayout.
QList<LabelLayout> promotionLabelLayouts()
{
    return {
        {"GONDOLAS_ZEBRA_PARTIR_PRECO", partirPreco, fillFromQuantity},
        {"GONDOLAS_ZEBRA_PARTIR_DESC", partirDesc, fillPartirDesc},
        {"GONDOLAS_ZEBRA_PARTIR_OUTRA", partirOutra, fillNthUnit},
        {"GONDOLAS_ZEBRA_PARTIR_OUTRA_PRECO", partirOutraPreco, fillNthUnit},
        {"GONDOLAS_ZEBRA_PAG_LEV", pagLev, fillPayAndTake},
        {"GONDOLAS_ZEBRA_DE_POR", dePor, fillDePor},
    };
}

} // namespace faunora
