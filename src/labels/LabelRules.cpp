/*
 * Builds the boxes that several label designs share and writes the hand-over slots into them. The
 * builders return elements that a design places in its list; the fills find those elements again
 * by name, so the names tie a design to its fill. The promotion fills start with
 * fillTopLinesAndPrice, which itself starts with fillTopLines, and add their own texts after it.
 * The slots must hold the product's values before a fill runs.
 */
#include "labels/LabelRules.h"

#include "labels/HandOver.h"

namespace faunora {

void moveCurrencySign(LabelCanvas& canvas, const QString& priceText)
{
    // "5,90" moves the sign 650 twips, "12,50" moves it 400, and "123,45" leaves it in place. The
    // move is relative, so running this twice on one canvas would shift the sign twice.
    if (priceText.size() == 5)
        canvas.moveRight(QStringLiteral("lbl_REAL"), 400);
    else if (priceText.size() == 4)
        canvas.moveRight(QStringLiteral("lbl_REAL"), 650);
}

LabelCanvas wideLabel(QList<LabelElement> elements)
{
    return LabelCanvas(QSize(kWideLabelWidth, kLabelHeight), std::move(elements));
}

LabelElement whiteBold(const QString& name, const QRect& twips, const QString& design, double points,
                       Qt::Alignment align)
{
    return textBox(name, twips, design, arialBold(points), align).whiteText();
}

LabelElement codeBox(int left, bool hidden)
{
    // A hidden box is still part of the design, and fillTopLines writes its text whether or not it
    // shows.
    const LabelElement box = textBox("lbl_COD", {left, 120, 840, 180}, QString(), arial(6.75));
    return hidden ? box.hidden() : box;
}

LabelElement barcodeBox(int left, int width)
{
    return textBox("lbl_BARRA", {left, 120, width, 180}, QString(), arial(6.75));
}

LabelElement discountBox(int left, int top)
{
    return textBox("lbl_DESC", {left, top, 645, 180}, QString(), arial(6.75), Qt::AlignRight);
}

LabelElement logoBox(const QRect& twips) { return pictureBox("Image1", twips, kLogoPicture); }

QList<LabelElement> instalmentPanel()
{
    const QString panel = QStringLiteral("Frame_6X");
    // Only the panel is marked hidden. The three texts name it as their container, and
    // fillFromQuantity makes just Frame_6X visible to bring up the notice.
    return {
        whitePanel(panel, {4140, 0, 1815, 1545}).hidden(),
        textBox("Label1", {90, 160, 1530, 285}, "EM ATÉ", arialBold(14.25), Qt::AlignHCenter).in(panel),
        textBox("Label4", {90, 360, 1530, 825}, "6x", arialBold(36), Qt::AlignHCenter).in(panel),
        textBox("Label3", {128, 1080, 1455, 465}, "S/juros no Visa/Master", arialBold(9.75), Qt::AlignHCenter)
            .in(panel),
    };
}

void fillTopLines(LabelCanvas& canvas, const QString& codePrefix, const QString& barcodePrefix)
{
    canvas.setText("lbl_COD", codePrefix + slotText(0));
    canvas.setText("lbl_BARRA", barcodePrefix + slotText(1));
    // "10" gives "**10**"; an empty slot 2 still leaves the four stars.
    canvas.setText("lbl_DESC", "**" + slotText(2) + "**");
    canvas.setText("lbl_PRODUTO", slotText(3));
}

void fillTopLinesAndPrice(LabelCanvas& canvas, const QString& priceBox)
{
    fillTopLines(canvas);
    // The box name is a parameter because some designs spell it LBL_PRECO.
    canvas.setText(priceBox, slotText(4));
}

void fillFromQuantity(LabelCanvas& canvas)
{
    fillTopLinesAndPrice(canvas);
    canvas.setText("LBL_ARG1", "A partir de " + slotText(16) + "un");
    canvas.setText("LBL_PRECO_PROMO", slotTwoDecimals(17));
    // A price that is no number is not above 100.
    // The instalment notice covers the logo and the validity's place; the validity moves up beside
    // it. A layout without the notice keeps its validity where it is (elsewhere it would fall under
    // the layout's black box).
    if (slotNumber(17) > 100 && canvas.contains("Frame_6X")) {
        // A price of exactly 100 does not bring up the notice; 100.01 does.
        canvas.setVisible("Frame_6X", true);
        if (canvas.contains("Image1"))
            canvas.setVisible("Image1", false);
        // An absolute place, so a repeated fill would not push the validity further.
        canvas.moveTo("LBL_VALIDADE", 2340, 630);
    }
    canvas.setText("LBL_VALIDADE", "Válido " + slotText(19));
}

void fillNthUnit(LabelCanvas& canvas)
{
    fillTopLinesAndPrice(canvas);
    // Written as it stands, with no two-decimal form: the design may print "DESC" beside it, which
    // makes it a discount and not a price.
    canvas.setText("LBL_PRECO_PROMO", slotText(16));
    canvas.setText("LBL_ARG1", "na " + slotText(18) + " unidade");
    canvas.setText("LBL_VALIDADE", "Válido " + slotText(19));
}

void fillPayAndTake(LabelCanvas& canvas)
{
    fillTopLinesAndPrice(canvas);
    canvas.setText("LBL_PAGUE", slotText(16));
    canvas.setText("LBL_LEVE", slotText(17));
    canvas.setText("LBL_VALIDADE", "Válido até: " + slotText(19));
}

void showPerKilo(LabelCanvas& canvas, const QString& prefix, const QString& suffix)
{
    // Visibility is set both ways, so the outcome does not depend on how the design drew the box.
    // The text is written only when the line shows.
    const bool shown = slotNumber(5) != 0;
    canvas.setVisible("lbl_PRECO_KILO", shown);
    if (shown)
        canvas.setText("lbl_PRECO_KILO", prefix + slotText(5) + suffix);
}

} // namespace faunora
