// The divider card of long runs, the instalment notice, the partner label, the offer label and the
// narrow plain label (the last two shown by no code).
#include "core/ProcessContext.h"
#include "labels/HandOver.h"
#include "labels/LabelLayouts.h"
#include "labels/LabelRules.h"

namespace faunora {

namespace {

const char* const kPartnerPicture = ":/labels/partner.png";
const char* const kStarburstPicture = ":/labels/starburst.png";

// Label1 is the black box, from 120 down to 1515. Label3 (960) and Label2 (1200 to 1515) lie
// inside it, which is why both are white: moved outside the box, they would no longer stand on
// black. All three are empty until fillDivisor writes them.
LabelCanvas divisor()
{
    return LabelCanvas(QSize(kNarrowLabelWidth, kLabelHeight), {
        textBox("Label1", {60, 120, 3495, 1395}, QString(), {"Impact", 36, false}, Qt::AlignHCenter).onBlack(),
        textBox("Label3", {60, 960, 3495, 315}, QString(), arialBold(9.75), Qt::AlignHCenter).whiteText(),
        textBox("Label2", {60, 1200, 3495, 315}, QString(), arialBold(9.75), Qt::AlignHCenter).whiteText(),
    });
}

// One half of the instalment notice, `left` its offset: "TUDO EM ATÉ", "6x", "s/juros" and the cards.
QList<LabelElement> instalmentHalf(int left, const char* const names[4], int cardsLeft)
{
    const auto black = [](double points) { return LabelFont{"Arial Black", points, false}; };
    return {
        textBox(names[0], {left, 0, 2805, 465}, "TUDO EM ATÉ", black(18)),
        textBox(names[1], {left, 0, 1635, 1365}, "6x", black(56.25), Qt::AlignHCenter),
        textBox(names[2], {left + 1620, 900, 1455, 465}, "s/juros", black(15.75)),
        textBox(names[3], {cardsLeft, 1260, 2805, 375}, "cartões visa/master", black(12), Qt::AlignHCenter),
    };
}

// Two copies of the same half, one from 90 and one from 3060, with a one-wide line at 2970 between
// them. The right half's card line starts at 3150 rather than 3060, so that offset is passed
// separately.
LabelCanvas seisVezes()
{
    // The order is the one instalmentHalf reads: headline, "6x", "s/juros", cards. The names
    // differ between the halves because a canvas addresses its elements by name.
    static const char* const left[] = {"Label1", "LBL_PAGUE", "Label3", "Label4"};
    static const char* const right[] = {"Label5", "Label2", "Label6", "Label7"};
    return wideLabel(instalmentHalf(90, left, 90) + QList<LabelElement>{blackLine("Line1", {2970, 0, 2970, 1620}, 1)} +
                           instalmentHalf(3060, right, 3150));
}

// The partner and plain labels share their top lines and price.
QList<LabelElement> partnerTop(int codeLeft, bool codeHidden, double priceSize)
{
    // The callers pass what differs: the partner label shows the code and prints the price at 36
    // points, the plain label hides the code and prints it at 39.75. A change to any other box
    // here moves it on both labels.
    return {
        codeBox(codeLeft, codeHidden),
        barcodeBox(900),
        discountBox(2970),
        textBox("lbl_PRODUTO", {60, 300, 3510, 405}, QString(), arialBold(9)),
        textBox("lbl_REAL", {60, 840, 555, 585}, "R$", arialBold(21.75)),
        textBox("lbl_PRECO", {660, 600, 2880, 825}, QString(), arialBold(priceSize), Qt::AlignHCenter),
    };
}

// The box-price band lies over the date: while it shows, the date does not print.
LabelCanvas ziduvor()
{
    // The band covers 0 to 3705 across and 1350 to 1635 down, so the date box (3090 to 3555, 1380
    // to 1560) is wholly under it. fillZiduvor writes the date in either case and relies on this
    // overlap.
    return wideLabel(partnerTop(60, false, 36) +
                     QList<LabelElement>{
                         textBox("lbl_ULTIMA_ALTERACAO", {3090, 1380, 465, 180}, QString(), arial(6.75),
                                 Qt::AlignRight),
                         textBox("lbl_PRECO_KILO", {0, 1350, 3705, 285}, QString(), arialBold(9.75), Qt::AlignHCenter)
                             .onBlack(),
                         pictureBox("Image1", {3960, 90, 1755, 1455}, kPartnerPicture),
                     });
}

// The price box ends at 1350 (525 + 825), just where the loyalty band begins, so a taller price
// would run into the band. The date box starts hidden.
LabelCanvas oferta()
{
    return wideLabel({
        codeBox(60), barcodeBox(735), discountBox(2520),
        textBox("lbl_PRECO_KILO", {3240, 90, 2655, 180}, QString(), arialBold(9), Qt::AlignRight),
        textBox("lbl_PRODUTO", {60, 285, 3375, 405}, QString(), arialBold(8.25)),
        textBox("lbl_REAL", {60, 840, 555, 585}, "R$", arialBold(21.75)),
        textBox("lbl_PRECO", {600, 525, 2880, 825}, QString(), arialBold(39.75), Qt::AlignHCenter),
        textBox("LBL_FIDELIDADE", {0, 1350, 3450, 225}, QString(), {"MS Sans Serif", 8.25, true}, Qt::AlignHCenter)
            .onBlack(),
        textBox("lbl_ULTIMA_ALTERACAO", {90, 720, 345, 180}, QString(), arial(6.75), Qt::AlignRight).hidden(),
        pictureBox("Image1", {3600, 270, 2310, 1380}, kStarburstPicture),
    });
}

// The per-kilo line (120 to 1845) and the date (2280 to 3555) stand side by side at the same
// height, so both can print, unlike on the partner label.
LabelCanvas zebra()
{
    return LabelCanvas(QSize(kNarrowLabelWidth, kLabelHeight),
                       partnerTop(60, true, 39.75) +
                           QList<LabelElement>{
                               textBox("lbl_PRECO_KILO", {120, 1380, 1725, 180}, QString(), arial(6.75)),
                               textBox("lbl_ULTIMA_ALTERACAO", {2280, 1380, 1275, 180}, QString(), arial(6.75),
                                       Qt::AlignRight),
                           });
}

// Slot 0 holds the divider text that showDivider stores just before the window opens. handOverRow
// later uses the same slot for a product code, so the text has to be read while the card is being
// filled. For store 5 the large line reads "LOJA 5".
void fillDivisor(LabelCanvas& c)
{
    c.setText("Label2", slotText(0));
    c.setText("Label1", QStringLiteral("LOJA %1").arg(numLoja));
    c.setText("Label3", Acesso[3].toString());
}

// The instalment notice is built with its whole text, so its table row gets a filler that changes
// nothing.
void fillNothing(LabelCanvas&) {}

// The large price is slot 5, which handOverRow computes as the price divided by the weight cell;
// slot 4 is the undivided price and slot 9 the weight cell itself, used here as the units in a
// box. A row priced 24 with a count of 12 shows 2 as its price and 24 with "(12un)" in the band.
void fillZiduvor(LabelCanvas& c)
{
    fillTopLines(c, QStringLiteral("Cod: "), QStringLiteral("C.Barra: "));
    c.setText("lbl_PRECO", slotText(5));
    // A count that is no number is a single unit: no band.
    const bool box = slotNumber(9) > 1;
    // A count of 1 also hides the band, and the date under it becomes readable.
    c.setVisible("lbl_PRECO_KILO", box);
    if (box)
        c.setText("lbl_PRECO_KILO", "Preço Cx: R$ " + slotText(4) + " (" + slotText(9) + "un)");
    c.setText("lbl_ULTIMA_ALTERACAO", slotText(6));
    moveCurrencySign(c, slotText(4));
}

void fillOferta(LabelCanvas& c)
{
    fillTopLines(c);
    c.setText("lbl_PRECO", slotText(4));
    bool loyaltyRead = false, priceRead = false;
    const double loyalty = slotNumber(7, &loyaltyRead), price = slotNumber(4, &priceRead);
    // The two flags tell a slot that could not be read from a real number. A loyalty price of 8
    // against a price of 10 shows the band; 10 against 10 does not, nor does the 0 that
    // handOverRow stores for an empty loyalty cell.
    const bool band = loyaltyRead && priceRead && loyalty > 0 && loyalty < price;
    c.setVisible("LBL_FIDELIDADE", band);
    if (band)
        c.setText("LBL_FIDELIDADE", "CLIENTE FIDELIDADE R$ " + slotTwoDecimals(7));
    showPerKilo(c, QStringLiteral("Preço Kilo/Un: R$ "));
    moveCurrencySign(c, slotText(4));
}

// The main price is slot 4, the price as listed, where fillZiduvor takes the divided one from slot
// 5.
void fillZebra(LabelCanvas& c)
{
    fillTopLines(c, QStringLiteral("Cod: "), QStringLiteral("C.Barra: "));
    c.setText("lbl_PRECO", slotText(4));
    showPerKilo(c, QStringLiteral("Preço por Kilo: R$ "));
    c.setText("lbl_ULTIMA_ALTERACAO", "Ult.Alt:" + slotText(6));
    moveCurrencySign(c, slotText(4));
}

} // namespace

// Each row ties a window name to the function that builds the canvas and the one that fills it.
// The divider, 6X and ZIDUVOR names are also written in ShelfLabelList.cpp, which opens the
// windows by name, so a rename has to be made in both places. A row that names no printer rule
// takes the default of LabelLayout.
QList<LabelLayout> otherLabelLayouts()
{
    return {
        {"GONDOLAS_ZEBRA_DIVISOR", divisor, fillDivisor, LabelPrinterRule::CaseCounting},
        {"GONDOLAS_ZEBRA_6X", seisVezes, fillNothing},
        {"GONDOLAS_ZIDUVOR", ziduvor, fillZiduvor, LabelPrinterRule::StorePattern},
        {"GONDOLAS_ZEBRA_OFERTA", oferta, fillOferta},
        {"GONDOLAS_ZEBRA", zebra, fillZebra, LabelPrinterRule::StorePattern},
    };
}

} // namespace faunora
