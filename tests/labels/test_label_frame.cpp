// The label frame: the canvas and its renderer, the standard shelf label, the label-printer search
// with its variants and fall-backs, the label paper and the Code 39 drawer of the label windows.
#include "LabelTestSupport.h"
#include "labels/GONDOLAS_ZEBRA_4200.h"
#include "labels/LabelCanvas.h"
#include "platform/FontFaces.h"
#include "support/ScriptedUi.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

using namespace faunora;
using namespace faunora::test;

namespace {

// The standard label filled from these slots (the rest as the list hands a plain row over).
std::unique_ptr<GONDOLAS_ZEBRA_4200> standardLabel(const QString& price, const QVariant& loyalty = 0,
                                                   const QVariant& perKilo = 0)
{
    // Slot 1 is the barcode, 3 the description, 4 the price, 5 the price per kilo and 7 the
    // loyalty price.
    setSlots({{1, "7899?76501983"}, {3, "RACAO GATO 1KG"}, {4, price}, {5, perKilo}, {7, loyalty}});
    auto label = std::make_unique<GONDOLAS_ZEBRA_4200>();
    // Only the texts and visibility are set here; printing waits for activate(), so the canvas can
    // be examined without a printer.
    label->fill();
    return label;
}

bool black(const QImage& image, int xTwips, int yTwips)
{
    return image.pixel(xTwips / 10, yTwips / 10) == qRgb(0, 0, 0); // 144 dpi: 10 twips a pixel
}

} // namespace

TEST(StandardLabel, WritesTheHandOverAndItsRules)
{
    auto label = standardLabel("10,00", "9,50", "20,00");
    const LabelCanvas& c = label->canvas();
    EXPECT_EQ(c.text("lbl_BARRA"), "7899?76501983");
    EXPECT_EQ(c.text("lbl_PRODUTO"), "RACAO GATO 1KG");
    EXPECT_EQ(c.text("lbl_PRECO"), "10,00");
    EXPECT_EQ(c.text("lbl_PRECO_KILO"), "R$ 20,00/Kilo");
    EXPECT_TRUE(c.prints("lbl_PRECO_KILO"));
    EXPECT_EQ(c.text("LBL_FIDELIDADE"), "  CLIENTE FIDELIDADE R$ 9,50");
    EXPECT_TRUE(c.prints("LBL_FIDELIDADE"));

    const struct {
        const char* price;
        QVariant loyalty;
        // The band needs two numbers and a loyalty price above zero and below the normal one: 9,50
        // against 10,00 shows it, while an equal or higher price, zero or text on either side
        // hides it.
        bool band;
    } bands[] = {{"10,00", "9,50", true}, {"10,00", "10,00", false}, {"10,00", "12,00", false},
                 {"10,00", 0, false},     {"10,00", "abc", false},   {"abc", "9,50", false}};
    for (const auto& b : bands) {
        auto l = standardLabel(b.price, b.loyalty);
        EXPECT_EQ(l->canvas().prints("LBL_FIDELIDADE"), b.band) << b.price << " " << b.loyalty.toString().toStdString();
        if (!b.band) {
            EXPECT_EQ(l->canvas().text("LBL_FIDELIDADE"), "");
        }
    }
    EXPECT_FALSE(standardLabel("10,00", 0, 0)->canvas().prints("lbl_PRECO_KILO"));
    EXPECT_FALSE(standardLabel("10,00", 0, "x")->canvas().prints("lbl_PRECO_KILO")) << "no number: no kilo line";
}

TEST(StandardLabel, InstalmentBoxAbove150AndTheCurrencySignByPriceLength)
{
    // The limit is exclusive: 150,00 keeps the picture Image1, and one cent more swaps it for the
    // box Frame_6X.
    auto at150 = standardLabel("150,00");
    EXPECT_FALSE(at150->canvas().prints("Frame_6X"));
    EXPECT_TRUE(at150->canvas().prints("Image1"));
    auto above = standardLabel("150,01");
    EXPECT_TRUE(above->canvas().prints("Frame_6X"));
    EXPECT_TRUE(above->canvas().prints("Label4"));
    EXPECT_EQ(above->canvas().text("Label4"), "6x");
    // Label4 is positioned relative to its box, so its place on the label is the box's left of
    // 4140 plus its own 90.
    EXPECT_EQ(above->canvas().placeOnLabel("Label4").topLeft(), QPoint(4140 + 90, 360)) << "placed in the box";
    EXPECT_FALSE(above->canvas().prints("Image1"));

    const struct {
        const char* price;
        int left;
    } signs[] = {{"9,90", 710}, {"99,90", 460}, {"199,90", 60}, {"1.999,90", 60}};
    // The sign moves left as the price text grows: four characters give 710, five give 460, and
    // both six and eight give 60.
    for (const auto& s : signs)
        EXPECT_EQ(standardLabel(s.price)->canvas().placeOnLabel("lbl_REAL").left(), s.left) << s.price;
}

// The renderer draws what the twips say: the loyalty band along the bottom, the logo or the box.
TEST(StandardLabel, BandAndPictureLieWhereTheTwipsSay)
{
    const QImage banded = renderLabelImage(standardLabel("10,00", "9,50")->canvas(), 144);
    // At ten twips a pixel this is a label of 5960 by 1590 twips, so the lowest probe, at 1570,
    // falls in row 157 of 159.
    ASSERT_EQ(banded.size(), QSize(596, 159));
    EXPECT_TRUE(black(banded, 100, 1400)) << "band from 90, 1365";
    EXPECT_TRUE(black(banded, 3600, 1570));
    EXPECT_FALSE(black(banded, 50, 1400));
    EXPECT_FALSE(black(banded, 3700, 1400)) << "band ends at 3630";
    EXPECT_TRUE(black(banded, 3750, 724)) << "the logo's frame";

    const QImage plain = renderLabelImage(standardLabel("10,00", 0)->canvas(), 144);
    EXPECT_FALSE(black(plain, 100, 1400));
    const QImage boxed = renderLabelImage(standardLabel("150,01", 0)->canvas(), 144);
    // The point at 4150 lies just inside the box, whose left edge is 4140.
    EXPECT_FALSE(black(boxed, 4150, 724)) << "the white box covers the logo";

    // A long price per kilo ends before the logo: its corner is as it was without one.
    const QRect logoCorner(369, 8, 50, 17);
    // The area is compared pixel by pixel with the plain label, so even one stroke of the long
    // text reaching the logo would show.
    const QImage kilo = renderLabelImage(standardLabel("9,90", 0, "625,00")->canvas(), 144);
    EXPECT_EQ(kilo.copy(logoCorner), plain.copy(logoCorner)) << "\"R$ 625,00/Kilo\" stays off the logo";
}

TEST(LabelFonts, WindowsFacesResolveToTheirFreeStandIns)
{
    const struct {
        const char* face;
        bool bold;
        const char* family;
    } faces[] = {{"Arial", true, "Liberation Sans"},
                 {"Arial Black", false, "DejaVu Sans"},
                 {"Impact", false, "Liberation Sans Narrow"}, // a condensed face by a narrow one
                 {"Courier New", true, "Liberation Mono"}};
    for (const auto& f : faces) {
        // QFontInfo reports the font actually used, not the one requested, so the substitution
        // itself is tested.
        const QFontInfo info(windowsFont(f.face, 12, f.bold));
        EXPECT_EQ(info.family(), f.family) << f.face;
        // Arial Black and Impact are requested without bold but must still come out at least bold;
        // weight 0 would accept anything and applies only to a plain Arial row.
        EXPECT_GE(info.weight(), f.bold || QString(f.face) != "Arial" ? int(QFont::Bold) : 0) << f.face;
    }
}

TEST(DrawCODIGO, BarsFromTheStartPointDownTheBarHeight)
{
    QImage image(400, 80, QImage::Format_RGB32);
    // The background is neither black nor white, so a painted gap can be told from a pixel never
    // drawn on.
    image.fill(qRgb(0, 128, 255));
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        // Rounding a half upwards would give a narrow width of 3 and move every position checked
        // below.
        DrawCODIGO("ab-1", 5, 30, 20, 2.5, p); // narrow width 2 (half to even)
    }
    // The drawing opens with one white narrow unit, columns 30 and 31, so the first bar starts at
    // 32.
    const QRgb gap = image.pixel(30, 5), bar = image.pixel(32, 5);
    EXPECT_EQ(gap, qRgb(255, 255, 255));
    EXPECT_EQ(bar, qRgb(0, 0, 0));
    // Both ends count: from row 5 a height of 20 still paints row 25.
    EXPECT_EQ(image.pixel(32, 25), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(32, 26), qRgb(0, 128, 255)) << "rows 5 to 25";
    EXPECT_EQ(image.pixel(29, 10), qRgb(0, 128, 255));
    int end = 30;
    while (image.pixel(end, 10) != qRgb(0, 128, 255))
        ++end;
    // Six characters of 13 narrow units plus one closing unit make 79 units, or 158 pixels at
    // width 2.
    EXPECT_EQ(end - 30, (6 * 13 + 1) * 2) << "start, A, B, -, 1, stop and the closing gap";
}

class LabelPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lojaSelecionada = 5;
        // The slots are global and outlive a test, so a printer name left by an earlier one would
        // steer the search.
        Parametro.clear();
    }
    void install(const QStringList& printers) { setInstalledPrintersForTests(printers); }
    void printStandard(const QString& slot20)
    {
        // Slot 20 is set before the label is activated because that is where the printer search
        // reads the wanted name.
        Parametro[20] = slot20;
        standardLabel("10,00")->activate();
    }

    PrintedLabels printed;
    ScriptedUi ui;
};

TEST_F(LabelPrinterTest, ChosenNameFoundCaseAsideAndLabelPaperOnlyForTheUpperCaseSlot)
{
    install({"L5_CUPOM", "l5_gondolas"});
    printStandard("L5_GONDOLAS");
    // Both spellings find the same printer, but only the upper-case one brings the label paper:
    // the name search ignores case and the paper rule does not.
    printStandard("l5_gondolas");
    const QList<PrintedPage> pages = printed.pages();
    ASSERT_EQ(pages.size(), 2);
    for (const PrintedPage& page : pages)
        EXPECT_PDF_LAYOUT_CLEAN(page.file);
    EXPECT_EQ(pages[0].printer, "l5_gondolas");
    EXPECT_TRUE(isLabelPage(pages[0])) << pages[0].sizeMm.width() << " x " << pages[0].sizeMm.height();
    EXPECT_EQ(pages[1].printer, "l5_gondolas");
    EXPECT_FALSE(isLabelPage(pages[1])) << "the printer's own paper";
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(LabelPrinterTest, ANameWithPatternCharactersFindsItself)
{
    install({"L5_TOSA", "L5[1]"});
    // Read as a pattern, [1] stands for the single character 1 and would miss this printer's own
    // name. The recorded name has underscores in place of the brackets.
    printStandard("L5[1]");
    EXPECT_EQ(printed.printers(), QStringList{"L5_1_"});
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(LabelPrinterTest, MissingPrinterYesFallsBackToGroomingThenReceiptForTheRestOfTheRun)
{
    // L4_TOSA is listed first but carries another store's number, so it must be passed over while
    // store 5 is selected.
    install({"L4_TOSA", "L5_TOSA", "L5_CUPOM"});
    ui.answerMsgBox(vbYes);
    printStandard("L5_GONDOLAS");
    // The fallback is written back to slot 20 as a pattern, which the next label matches at once;
    // that is why two labels cause only one question.
    EXPECT_EQ(Parametro[20].toString(), "*L5_TOSA*");
    standardLabel("12,00")->activate(); // the next label of the run
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Impressora de Gondola não encontrada. Procura outra?");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Impressão");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbYesNo | vbCritical);
    const QList<PrintedPage> pages = printed.pages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].printer, "L5_TOSA");
    EXPECT_EQ(pages[1].printer, "L5_TOSA");
    EXPECT_FALSE(isLabelPage(pages[0])) << "printed without the label paper";

    install({"L5_CUPOM"});
    ui.clear();
    ui.answerMsgBox(vbYes);
    printStandard("L5_GONDOLAS");
    EXPECT_EQ(Parametro[20].toString(), "*L5_CUPOM*");
    EXPECT_EQ(printed.printers().last(), "L5_CUPOM");
}

TEST_F(LabelPrinterTest, MissingPrinterNoShowsTheErrorAndTheNextLabelAsksAgain)
{
    install({"L5_TOSA"});
    ui.answerMsgBox(vbNo);
    ui.answerMsgBox(vbOK);
    ui.answerMsgBox(vbNo);
    printStandard("L5_GONDOLAS");
    // Refusing leaves slot 20 unchanged, so the second label starts the same search again: two
    // labels give question, error, question, error.
    standardLabel("12,00")->activate();
    EXPECT_TRUE(printed.pages().isEmpty());
    ASSERT_EQ(ui.msgBoxes().size(), 4);
    EXPECT_EQ(ui.msgBoxes()[1].title, "Erro de impressora");
    EXPECT_EQ(ui.msgBoxes()[1].prompt,
              QString::fromUtf8("     NÃO FOI POSSIVEL ENCONTRAR A IMPRESSORA.\r\n\r\n"
                                "Verifique se o computador que possui a impressora instalada\r\n"
                                "está conectado ao Servidor BICHO MUNDO."));
    EXPECT_EQ(ui.msgBoxes()[1].buttons, vbOKOnly | vbExclamation);
    EXPECT_EQ(ui.msgBoxes()[2].prompt, "Impressora de Gondola não encontrada. Procura outra?");
    EXPECT_EQ(Parametro[20].toString(), "L5_GONDOLAS");
}

// The divider searches slot 20 as it stands and the partner and plain labels the store's own
// pattern; neither shows a message, and both print on the current printer when nothing matches.
TEST_F(LabelPrinterTest, CaseCountingAndStorePatternSearchesAreSilent)
{
    install({"l5_gondolas", "L5_TOSA"});
    setCurrentPrinterName("L5_TOSA");
    // The installed name differs in case, so nothing matches; the call still returns true and the
    // current printer stays selected.
    EXPECT_TRUE(prepareLabelPrinter(LabelPrinterRule::CaseCounting, "L5_GONDOLAS"));
    EXPECT_EQ(currentPrinterName(), "L5_TOSA");
    EXPECT_FALSE(currentPrinterHasLabelPaper());
    // Now the spelling matches and the printer is chosen, but the lower-case slot does not bring
    // the label paper.
    EXPECT_TRUE(prepareLabelPrinter(LabelPrinterRule::CaseCounting, "l5_gondolas"));
    EXPECT_EQ(currentPrinterName(), "l5_gondolas");
    EXPECT_FALSE(currentPrinterHasLabelPaper()) << "\"GONDOL\" counts its case";

    lojaSelecionada = 7;
    install({"l7_gondolas", "L7_GONDOLAS_2"});
    // The lower-case l7_gondolas is installed first and still not taken, so this search counts
    // case as well.
    EXPECT_TRUE(prepareLabelPrinter(LabelPrinterRule::StorePattern, "L7_GONDOLAS_2"));
    EXPECT_EQ(currentPrinterName(), "L7_GONDOLAS_2");
    EXPECT_TRUE(currentPrinterHasLabelPaper()) << "the paper still follows slot 20";
    // With slot 20 empty the store's pattern still finds a printer, and the label paper set by the
    // previous call must not linger.
    EXPECT_TRUE(prepareLabelPrinter(LabelPrinterRule::StorePattern, ""));
    EXPECT_FALSE(currentPrinterHasLabelPaper()) << "found again: its own paper";
    EXPECT_TRUE(ui.msgBoxes().isEmpty());

    // An empty name under the standard rule fails with the error message alone; the offer to look
    // for another printer does not come first.
    EXPECT_FALSE(prepareLabelPrinter(LabelPrinterRule::Standard, ""));
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].title, "Erro de impressora");
}
