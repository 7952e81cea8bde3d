// The loyalty labels: an exclusive loyalty price, a loyalty unit price from a number of units, a loyalty
// discount on the n-th unit and a loyalty pay-and-take, each on a black "exclusivo FIDELIDADE" box; the
// highlighted loyalty price beside the app-download picture; and a standard price label with its
// loyalty elements switched off, which nothing shows.
#include "labels/HandOver.h"
#include "labels/LabelLayouts.h"
#include "labels/LabelRules.h"

namespace faunora {

namespace {

const char* const kAppPicture = ":/labels/app.png";

// "exclusivo" and "FIDELIDADE" across the top of the black box on the right.
QList<LabelElement> exclusiveHeading(int left, const QString& first = "Label1", const QString& second = "Label3")
{
    // The second line starts 180 twips down, inside the 375 of the first, which keeps the two
    // close together. The names are parameters because pagLevFidelidade uses Label1 and Label3 for
    // its own captions.
    return {whiteBold(first, {left, 0, 2625, 375}, "exclusivo", 12),
            whiteBold(second, {left, 180, 2625, 375}, "FIDELIDADE", 14.25)};
}

// The left half of the exclusive-price and highlight labels: regular price above, the loyalty price
// in the black box below.
QList<LabelElement> exclusivePrice(int productLeft, int boxWidth)
{
    // The names mislead here: lbl_REAL is the caption in the black box and Label1 is the "R$"
    // sign, so moveCurrencySign would move the wrong element on these designs. The regular price
    // is LBL_PRECO in capitals, which the fills must pass on by name. Shape1 stands before the two
    // white texts because they lie on top of it.
    return {
        codeBox(90), barcodeBox(825), discountBox(2610),
        textBox("lbl_PRODUTO", {productLeft, 270, 5805, 225}, QString(), arialBold(8.25)),
        textBox("Label1", {180, 540, 375, 315}, "R$", arialBold(14.25)),
        textBox("LBL_PRECO", {630, 450, 1995, 465}, QString(), arialBold(20.25)),
        blackRectangle("Shape1", {90, 900, boxWidth, 735}),
        whiteBold("lbl_REAL", {90, 900, 1545, 675}, "exclusivo fidelidade", 14.25),
        whiteBold("LBL_ARG1", {1620, 900, 1815, 645}, QString(), 27.75, Qt::AlignLeft),
    };
}

LabelCanvas fidel2()
{
    // The black box ends at 90 + 3345 = 3435, left of the validity at 3600 and the logo at 3690. A
    // wider box would run under both.
    return wideLabel(exclusivePrice(60, 3345) + QList<LabelElement>{
                        textBox("LBL_VALIDADE", {3600, 1350, 2115, 225}, QString(), arialBold(8.25), Qt::AlignHCenter),
                        logoBox({3690, 270, 2070, 1095}),
                    });
}

LabelCanvas fidelInaugura()
{
    // The box may be wider than in fidel2, as 90 + 3435 = 3525 still ends before the picture at
    // 3870. The validity stays hidden and fillFidelInaugura does not write it, so the text drawn
    // here does not reach the label.
    return wideLabel(exclusivePrice(90, 3435) + QList<LabelElement>{
                                           textBox("LBL_VALIDADE", {4140, 1350, 2115, 225}, "Válido até 31/08/17",
                                                   arialBold(8.25), Qt::AlignHCenter)
                                               .hidden(),
                                           pictureBox("Image1", {3870, 0, 1845, 1620}, kAppPicture),
                                       });
}

LabelCanvas partirPrecoFidelidade()
{
    // The discount ends at 2490 + 645 = 3135, just before the black box at 3150, which itself runs
    // to 5955, the full width of the label. The promotion price is right-aligned and ends at 5415,
    // so its last digit sits against the "un" at 5400 however long the price is. The design has no
    // Frame_6X, so fillFromQuantity leaves the validity in its place even for a price above 100.
    return wideLabel(QList<LabelElement>{
                    codeBox(60), barcodeBox(735), discountBox(2490, 90), // ends before the black box
                    textBox("lbl_PRODUTO", {60, 285, 3015, 495}, QString(), arialBold(8.25)),
                    textBox("lbl_REAL", {180, 900, 375, 405}, "R$", arialBold(14.25)),
                    textBox("lbl_PRECO", {630, 720, 2175, 645}, QString(), arialBold(27.75)),
                    textBox("LBL_VALIDADE", {1260, 1350, 1755, 225}, QString(), arialBold(8.25), Qt::AlignHCenter),
                    blackRectangle("Shape2", {3150, 0, 2805, 1635}),
                } +
                exclusiveHeading(3330) +
                QList<LabelElement>{
                    whiteBold("LBL_ARG1", {3240, 630, 2625, 375}, QString(), 14.25),
                    whiteBold("LBL_PRECO_PROMO", {3420, 900, 1995, 645}, QString(), 32.25, Qt::AlignRight),
                    whiteBold("Label2", {5400, 1260, 375, 315}, "un", 12, Qt::AlignLeft),
                });
}

LabelCanvas partirOutraFidelidade()
{
    // Here the black box starts at 3240, so the discount can begin at 2520 and end at 3165. The
    // box reaches 6045, past the label's 5955, and so covers its right edge. LBL_PRECO_PROMO takes
    // the discount from slot 16, right-aligned against "DESC", and LBL_ARG1 below takes the unit
    // it applies to: "2a" in slot 18 gives "na 2a unidade".
    return wideLabel(QList<LabelElement>{
                    codeBox(60), barcodeBox(735), discountBox(2520),
                    textBox("lbl_PRODUTO", {90, 270, 3015, 495}, QString(), arialBold(8.25)),
                    textBox("lbl_REAL", {180, 900, 375, 585}, "R$", arialBold(14.25)),
                    textBox("lbl_PRECO", {660, 705, 2175, 645}, QString(), arialBold(27.75)),
                    textBox("LBL_VALIDADE", {1440, 1350, 1755, 225}, QString(), arialBold(8.25), Qt::AlignHCenter),
                    blackRectangle("Shape1", {3240, 0, 2805, 1635}),
                } +
                exclusiveHeading(3330) +
                QList<LabelElement>{
                    whiteBold("LBL_PRECO_PROMO", {3330, 540, 1545, 645}, QString(), 32.25, Qt::AlignRight),
                    whiteBold("Label2", {4860, 900, 825, 285}, "DESC", 12),
                    whiteBold("LBL_ARG1", {3240, 1260, 2715, 375}, QString(), 12),
                });
}

LabelCanvas pagLevFidelidade()
{
    // The regular price has room for 36 points because its box ends at 630 + 2610 = 3240, before
    // the black box at 3420. The heading takes the names Label1_ and Label3_, which leaves Label3
    // for "PAGUE" and Label1 for "LEVE". Under them, LBL_PAGUE and LBL_LEVE receive slots 16 and
    // 17 from fillPayAndTake.
    return wideLabel(QList<LabelElement>{
                    codeBox(60), barcodeBox(735), discountBox(2520),
                    textBox("lbl_PRODUTO", {60, 285, 3105, 405}, QString(), arialBold(8.25)),
                    textBox("lbl_REAL", {180, 810, 375, 585}, "R$", arialBold(14.25)),
                    textBox("lbl_PRECO", {630, 630, 2610, 825}, QString(), arialBold(36)),
                    textBox("LBL_VALIDADE", {90, 1350, 3105, 225}, QString(), arialBold(8.25)),
                    blackRectangle("Shape2", {3420, 0, 2535, 1635}),
                } +
                exclusiveHeading(3420, "Label1_", "Label3_") +
                QList<LabelElement>{
                    whiteBold("Label3", {3600, 630, 1095, 285}, "PAGUE", 14.25),
                    whiteBold("LBL_PAGUE", {3690, 900, 915, 645}, QString(), 27.75),
                    whiteBold("Label1", {4950, 630, 915, 285}, "LEVE", 14.25),
                    whiteBold("LBL_LEVE", {4950, 900, 915, 825}, QString(), 27.75),
                });
}

// The logo lies under the one black bar that shows, along its right edge.
LabelCanvas fidelidade()
{
    // The loyalty texts and their bars are kept but hidden, and fillFidelidade switches none of
    // them on, so the right side shows the logo and Shape2. That bar spans 5670 to 5865 and covers
    // the logo's last 180 twips, which end at 5850. The barcode box is narrower than the usual
    // 2085, ending at 810 + 1545 = 2355.
    return wideLabel({
        codeBox(60),
        barcodeBox(810, 1545),
        discountBox(2610, 90).hidden(),
        textBox("lbl_PRODUTO", {60, 285, 3375, 405}, QString(), arialBold(8.25)),
        textBox("lbl_ULTIMA_ALTERACAO", {90, 720, 345, 180}, QString(), arial(6.75), Qt::AlignRight).hidden(),
        textBox("lbl_REAL", {60, 840, 555, 585}, "R$", arialBold(21.75)),
        textBox("lbl_PRECO", {630, 525, 2880, 825}, QString(), arialBold(39.75), Qt::AlignHCenter),
        textBox("lbl_PRECO_KILO", {90, 1350, 3375, 180}, QString(), arialBold(9), Qt::AlignHCenter),
        logoBox({3600, 180, 2250, 1275}),
        blackRectangle("Shape1", {3690, 180, 195, 1185}).hidden(),
        blackRectangle("Shape2", {5670, 180, 195, 1185}),
        blackRectangle("Shape4", {3780, 270, 1995, 465}).hidden(),
        blackRectangle("Shape3", {3690, 1260, 2175, 285}).hidden(),
        textBox("Label1", {3780, 180, 2025, 405}, "CLIENTE FIDELIDADE PAGA MAIS BARATO", arialBold(9), Qt::AlignHCenter)
            .onBlack()
            .hidden(),
        textBox("LBL_FIDELIDADE", {3870, 720, 1860, 675}, QString(), arialBold(24), Qt::AlignHCenter).hidden(),
        textBox("Label2", {3780, 1260, 2025, 225}, "CADASTRE-SE", arialBold(9), Qt::AlignHCenter).onBlack().hidden(),
    });
}

void fillFidel2(LabelCanvas& c)
{
    // The box name must be given: the default lbl_PRECO is not the name these designs use. The
    // same holds for fillFidelInaugura.
    fillTopLinesAndPrice(c, "LBL_PRECO");
    c.setText("LBL_ARG1", slotTwoDecimals(17)); // the promotion's own loyalty price, not the list's
    c.setText("LBL_VALIDADE", "Válido até: " + slotText(19));
}

void fillFidelInaugura(LabelCanvas& c)
{
    fillTopLinesAndPrice(c, "LBL_PRECO");
    // The loyalty price comes from slot 7 here, while fillFidel2 takes the promotion's from slot
    // 17. Both are written with two decimals.
    c.setText("LBL_ARG1", slotTwoDecimals(7));
}

void fillFidelidade(LabelCanvas& c)
{
    // Writes its lines itself instead of calling fillTopLines, because the barcode goes without
    // the "C.Bar:" prefix and the hidden discount box gets no text.
    c.setText("lbl_COD", "C:" + slotText(0));
    c.setText("lbl_BARRA", slotText(1));
    c.setText("lbl_PRODUTO", slotText(3));
    c.setText("lbl_PRECO", slotText(4));
    showPerKilo(c, QStringLiteral("Preço Kilo/Un: R$ "));
    // The price is centred in its box, so a short one leaves a gap after the "R$". For "5,90" the
    // sign goes from 60 to 710, closer to the digits.
    moveCurrencySign(c, slotText(4));
}

} // namespace

QList<LabelLayout> loyaltyLabelLayouts()
{
    // Each row ties a window name to the function that builds its design and the one that fills
    // it. The three middle rows use fills from LabelRules, so their designs must keep the element
    // names those write: LBL_ARG1 and LBL_PRECO_PROMO for the first two, LBL_PAGUE and LBL_LEVE
    // for the third, and LBL_VALIDADE for each. Renaming an element in a design means checking its
    // fill as well.
    return {
        {"GONDOLAS_ZEBRA_FIDEL2", fidel2, fillFidel2},
        {"GONDOLAS_ZEBRA_PARTIR_PRECO_FIDELIDADE", partirPrecoFidelidade, fillFromQuantity},
        {"GONDOLAS_ZEBRA_PARTIR_OUTRA_FIDELIDADE", partirOutraFidelidade, fillNthUnit},
        {"GONDOLAS_ZEBRA_PAG_LEV_FIDELIDADE", pagLevFidelidade, fillPayAndTake},
        {"GONDOLAS_ZEBRA_FIDEL_INAUGURA", fidelInaugura, fillFidelInaugura},
        {"GONDOLAS_ZEBRA_FIDELIDADE", fidelidade, fillFidelidade},
    };
}

} // namespace faunora
