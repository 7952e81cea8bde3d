// The label layouts of the promotion types, the loyalty labels, the divider, the instalment notice, the
// partner, offer and plain labels: their texts, places and pixels from a set of slots, and their pages.
#include "LabelTestSupport.h"
#include "labels/LabelWindow.h"
#include "labels/ShelfLabelList.h"
#include "platform/FontFaces.h"
#include "support/PdfPages.h"
#include "support/ScriptedUi.h"

#include <QFontInfo>
#include <QImage>

using namespace faunora;
using namespace faunora::test;

namespace {

// A row as the list hands it over; each test changes what it looks at.
void defaultSlots()
{
    // Parametro is one global set of slots, so whatever an earlier label left in it would show up
    // in the next one. Clearing it first means a slot not listed here, such as 8 or 10, is truly
    // empty.
    Parametro.clear();
    setSlots({{0, "1001"}, {1, "7891?00100103"}, {2, "10,00"}, {3, "RACAO GATO 1KG"}, {4, "99,99"}, {5, "10,00"},
              {6, "01/03/2024"}, {7, "8,99"}, {9, "12"}, {16, "3"}, {17, "8,5"}, {18, "SEGUNDA"},
              {19, "31/03/2024"}, {20, "L5_GONDOLAS"}});
}

// Registers the screens itself, so a test can call it without any setup. It does not fill the
// label: the slots stay as the caller left them. The EXPECT does not stop the test, so a name that
// gives no LabelWindow comes back as a null pointer, and the caller must not use it.
std::unique_ptr<LabelWindow> window(const QString& name)
{
    registerLabelScreens();
    auto* w = qobject_cast<LabelWindow*>(createScreen(name));
    EXPECT_TRUE(w) << name.toStdString();
    return std::unique_ptr<LabelWindow>(w);
}

// The window filled from the default slots and the given changes.
std::unique_ptr<LabelWindow> filled(const QString& name, std::initializer_list<std::pair<int, QVariant>> changes = {})
{
    // The order matters: the defaults clear everything, the changes then win over them, and fill()
    // reads the slots last. A test that has put its own values into Parametro must call window()
    // instead, or they are lost here.
    defaultSlots();
    setSlots(changes);
    auto w = window(name);
    w->fill();
    return w;
}

QString text(const std::unique_ptr<LabelWindow>& w, const char* element) { return w->canvas().text(element); }

// Every text that prints on the label.
QStringList printedTexts(const LabelWindow& w)
{
    // Elements that are filled but hidden are left out, so a test can tell a text that is set from
    // one that reaches the paper.
    QStringList texts;
    for (const LabelElement& e : w.canvas().elements())
        if (e.kind == ElementKind::Text && w.canvas().prints(e.name))
            texts << e.text;
    return texts;
}

// The windows that share the barcode, code, product and asterisk lines checked further down. The
// divider and the instalment notice have other texts, so the page test adds them by name.
const QStringList kShelfLabels = {
    "GONDOLAS_ZEBRA_PARTIR_PRECO",       "GONDOLAS_ZEBRA_PARTIR_DESC",
    "GONDOLAS_ZEBRA_PARTIR_OUTRA",       "GONDOLAS_ZEBRA_PARTIR_OUTRA_PRECO",
    "GONDOLAS_ZEBRA_PAG_LEV",            "GONDOLAS_ZEBRA_DE_POR",
    "GONDOLAS_ZEBRA_FIDEL2",             "GONDOLAS_ZEBRA_PARTIR_PRECO_FIDELIDADE",
    "GONDOLAS_ZEBRA_PARTIR_OUTRA_FIDELIDADE", "GONDOLAS_ZEBRA_PAG_LEV_FIDELIDADE",
    "GONDOLAS_ZEBRA_FIDEL_INAUGURA",     "GONDOLAS_ZEBRA_FIDELIDADE",
    "GONDOLAS_ZEBRA_OFERTA",             "GONDOLAS_ZEBRA",
    "GONDOLAS_ZIDUVOR",
};

} // namespace

TEST(PromotionLayouts, FromAQuantityAtAPrice)
{
    // 100,00 is the last price without the instalment frame, and one cent more, 100,01, brings it
    // in. The frame needs room, so the validity line then moves from (4140, 1350) to (2340, 630)
    // in twips, which is 1800 to the left and 720 up.
    auto w = filled("GONDOLAS_ZEBRA_PARTIR_PRECO", {{17, "100,00"}});
    EXPECT_EQ(text(w, "LBL_ARG1"), "A partir de 3un");
    EXPECT_EQ(text(w, "LBL_PRECO_PROMO"), "100,00");
    EXPECT_EQ(text(w, "lbl_PRECO"), "99,99");
    EXPECT_EQ(text(w, "LBL_VALIDADE"), "Válido 31/03/2024");
    EXPECT_FALSE(w->canvas().prints("Frame_6X"));
    EXPECT_EQ(w->canvas().placeOnLabel("LBL_VALIDADE").topLeft(), QPoint(4140, 1350));

    w = filled("GONDOLAS_ZEBRA_PARTIR_PRECO", {{17, "100,01"}});
    EXPECT_TRUE(w->canvas().prints("Frame_6X"));
    EXPECT_TRUE(w->canvas().prints("Label4"));
    EXPECT_EQ(w->canvas().placeOnLabel("LBL_VALIDADE").topLeft(), QPoint(2340, 630));

    EXPECT_EQ(text(filled("GONDOLAS_ZEBRA_PARTIR_PRECO", {{17, "9,9"}}), "LBL_PRECO_PROMO"), "9,90");
    // Text that is not a number is printed as it stands rather than as 0,00, and it must not count
    // as a price above 100.
    w = filled("GONDOLAS_ZEBRA_PARTIR_PRECO", {{17, "abc"}});
    EXPECT_EQ(text(w, "LBL_PRECO_PROMO"), "abc");
    EXPECT_FALSE(w->canvas().prints("Frame_6X")) << "no number is not above 100";
}

TEST(PromotionLayouts, DiscountUnitPayAndTakeAndFormerPrice)
{
    auto w = filled("GONDOLAS_ZEBRA_PARTIR_DESC", {{17, "15"}});
    EXPECT_EQ(text(w, "lbl_ARG1"), "A partir de 3un");
    EXPECT_EQ(text(w, "lbl_DESCONTO"), "15");
    EXPECT_EQ(text(w, "LBL_VALIDADE"), "Válido até: 31/03/2024");

    // The ordinal from slot 18 is put between "na " and " unidade", so an empty slot leaves both
    // spaces standing. The doubled space in the expected text is deliberate.
    w = filled("GONDOLAS_ZEBRA_PARTIR_OUTRA", {{16, "50"}, {18, ""}});
    EXPECT_EQ(text(w, "LBL_PRECO_PROMO"), "50");
    EXPECT_EQ(text(w, "LBL_ARG1"), "na  unidade");
    EXPECT_EQ(text(w, "LBL_VALIDADE"), "Válido 31/03/2024");
    w = filled("GONDOLAS_ZEBRA_PARTIR_OUTRA_PRECO", {{16, "9,9"}});
    EXPECT_EQ(text(w, "LBL_PRECO_PROMO"), "9,9") << "not formatted";
    EXPECT_EQ(text(w, "LBL_ARG1"), "na SEGUNDA unidade");

    w = filled("GONDOLAS_ZEBRA_PAG_LEV", {{16, "2"}, {17, "3"}});
    EXPECT_EQ(text(w, "LBL_PAGUE"), "2");
    EXPECT_EQ(text(w, "LBL_LEVE"), "3");
    EXPECT_EQ(text(w, "LBL_VALIDADE"), "Válido até: 31/03/2024");

    // Slot 16 is the former price and slot 17 the new one, both brought to two decimals: 20 gives
    // 20,00 and 15,9 gives 15,90. Slot 2 goes between two pairs of asterisks, so an empty one
    // leaves four.
    w = filled("GONDOLAS_ZEBRA_DE_POR", {{16, "20"}, {17, "15,9"}, {2, ""}});
    EXPECT_EQ(text(w, "LBL_ARG1"), "20,00");
    EXPECT_EQ(text(w, "lbl_PRECO"), "15,90");
    EXPECT_EQ(text(w, "lbl_REAL"), "por");
    EXPECT_EQ(text(w, "lbl_DESC"), "****");
    // The texts are joined with a bar so that the end of one and the start of the next cannot
    // together look like the price sought. Slot 4 still holds 99,99 from the defaults, which makes
    // the check meaningful.
    EXPECT_FALSE(printedTexts(*w).join('|').contains("99,99")) << "the regular price shows nowhere";
    EXPECT_EQ(text(w, "LBL_VALIDADE"), "Válido até: 31/03/2024");
}

TEST(LoyaltyLayouts, EachShowsItsOwnLoyaltyFigure)
{
    // Slots 17 and 7 get different figures on purpose. With equal ones, a layout reading the wrong
    // slot would still pass.
    auto w = filled("GONDOLAS_ZEBRA_FIDEL2", {{17, "8,5"}, {7, "7,77"}});
    EXPECT_EQ(text(w, "LBL_ARG1"), "8,50") << "the promotion's price, not slot 7";
    EXPECT_EQ(text(w, "LBL_PRECO"), "99,99");
    EXPECT_FALSE(printedTexts(*w).join('|').contains("7,77"));
    EXPECT_EQ(text(w, "LBL_VALIDADE"), "Válido até: 31/03/2024");

    // Above 100 the validity stays in its place: moved up as the plain layout does for its instalment
    // notice, it would fall under the black box ("Válido 2").
    for (const auto& [price, place] : {std::pair{"100", QPoint(1260, 1350)}, std::pair{"100,01", QPoint(1260, 1350)},
                                        std::pair{"x", QPoint(1260, 1350)}}) {
        // The three prices are the limit itself, one cent over it and a text that is no number. In
        // the plain layout the second would move the validity line; here all three must leave it
        // at the same place.
        w = filled("GONDOLAS_ZEBRA_PARTIR_PRECO_FIDELIDADE", {{17, price}});
        EXPECT_EQ(w->canvas().placeOnLabel("LBL_VALIDADE").topLeft(), place) << price;
        EXPECT_EQ(text(w, "LBL_ARG1"), "A partir de 3un");
        EXPECT_EQ(text(w, "LBL_VALIDADE"), "Válido 31/03/2024");
    }

    w = filled("GONDOLAS_ZEBRA_PARTIR_OUTRA_FIDELIDADE", {{16, "50%"}, {17, "2"}});
    EXPECT_EQ(text(w, "LBL_PRECO_PROMO"), "50%");
    EXPECT_EQ(text(w, "LBL_ARG1"), "na SEGUNDA unidade");
    EXPECT_EQ(text(w, "LBL_VALIDADE"), "Válido 31/03/2024");

    w = filled("GONDOLAS_ZEBRA_PAG_LEV_FIDELIDADE", {{16, "2"}, {17, "3"}});
    EXPECT_EQ(text(w, "LBL_PAGUE"), "2");
    EXPECT_EQ(text(w, "LBL_LEVE"), "3");
    EXPECT_EQ(text(w, "LBL_VALIDADE"), "Válido até: 31/03/2024");

    // This layout takes its figure from slot 7, unlike GONDOLAS_ZEBRA_FIDEL2. Slot 17 still holds
    // the default 8,5, so a mix-up would show as 8,50 instead of 8,90.
    w = filled("GONDOLAS_ZEBRA_FIDEL_INAUGURA", {{7, "8,9"}});
    EXPECT_EQ(text(w, "LBL_ARG1"), "8,90");
    EXPECT_FALSE(w->canvas().prints("LBL_VALIDADE")) << "no validity line";
    EXPECT_TRUE(w->canvas().prints("Image1"));

    // The currency sign moves left as the price gets longer: four characters put it at 710, five
    // at 460 and six at 60. The steps are 250 and then 400, so the places cannot be worked out
    // from one fixed width per character.
    for (const auto& [price, left] : {std::pair{"9,99", 710}, std::pair{"19,99", 460}, std::pair{"199,99", 60}}) {
        w = filled("GONDOLAS_ZEBRA_FIDELIDADE", {{4, price}});
        EXPECT_EQ(w->canvas().placeOnLabel("lbl_REAL").left(), left) << price;
    }
    w = filled("GONDOLAS_ZEBRA_FIDELIDADE");
    EXPECT_EQ(text(w, "lbl_PRECO_KILO"), "Preço Kilo/Un: R$ 10,00");
    EXPECT_FALSE(w->canvas().prints("LBL_FIDELIDADE"));
    // The number 0 in slot 5 means there is no price per kilo, and the whole line is then hidden
    // instead of showing a zero price.
    EXPECT_FALSE(filled("GONDOLAS_ZEBRA_FIDELIDADE", {{5, 0}})->canvas().prints("lbl_PRECO_KILO"));
}

// The code line is hidden on every shelf label but the partner's; the prefixes differ by window.
TEST(LabelLayouts, TopLinesAndTheHiddenCode)
{
    for (const QString& name : kShelfLabels) {
        auto w = filled(name);
        const bool partner = name == "GONDOLAS_ZIDUVOR", plain = name == "GONDOLAS_ZEBRA";
        const QString barcode = partner || plain ? "C.Barra: 7891?00100103"
                                : name == "GONDOLAS_ZEBRA_FIDELIDADE" ? "7891?00100103"
                                                                      : "C.Bar:7891?00100103";
        EXPECT_EQ(text(w, "lbl_BARRA"), barcode) << name.toStdString();
        // The code is filled in on every one of these windows and merely hidden on all but the
        // partner's. That is why its text is checked for each name while prints() must be true for
        // only one.
        EXPECT_EQ(w->canvas().prints("lbl_COD"), partner) << name.toStdString();
        EXPECT_EQ(text(w, "lbl_COD"), (partner || plain ? "Cod: " : "C:") + QString("1001")) << name.toStdString();
        EXPECT_EQ(text(w, "lbl_PRODUTO"), "RACAO GATO 1KG") << name.toStdString();
        if (name != "GONDOLAS_ZEBRA_FIDELIDADE") {
            EXPECT_EQ(text(w, "lbl_DESC"), "**10,00**") << name.toStdString();
        }
        // Sizes are in twips, 1440 to the inch. The plain label is narrower than the others, 3645
        // against 5955, but has the same height.
        EXPECT_EQ(w->canvas().size(), QSize(plain ? 3645 : 5955, 1590)) << name.toStdString();
    }
}

TEST(OtherLayouts, DividerInstalmentNoticeAndPlainLabel)
{
    // The store number and the user's name come from globals, not from slots, so filled() does not
    // set them. They have to be in place before the divider is filled.
    numLoja = 12;
    Acesso[3] = "MARIA - 007";
    // On the divider slot 0 carries the caption, where on a product label it carries the product
    // code.
    auto w = filled("GONDOLAS_ZEBRA_DIVISOR", {{0, "<<<< INICIO >>>>"}});
    EXPECT_EQ(text(w, "Label1"), "LOJA 12");
    EXPECT_EQ(text(w, "Label3"), "MARIA - 007");
    EXPECT_EQ(text(w, "Label2"), "<<<< INICIO >>>>");
    EXPECT_EQ(w->canvas().size(), QSize(3645, 1590));

    // The notice is fixed text, printed twice on the label. Comparing the complete list also
    // proves that the product name put into slot 3 appears nowhere.
    w = filled("GONDOLAS_ZEBRA_6X", {{3, "nada"}});
    EXPECT_EQ(printedTexts(*w), (QStringList{"TUDO EM ATÉ", "6x", "s/juros", "cartões visa/master", "TUDO EM ATÉ", "6x",
                                             "s/juros", "cartões visa/master"}));
    const LabelFont black = w->canvas().element("LBL_PAGUE").font;
    // QFontInfo tells which font was really found, while a QFont only repeats what was asked for.
    // The weight is compared with "at least bold", since a heavier face is also acceptable.
    const QFontInfo face(windowsFont(black.face, black.points, black.bold));
    EXPECT_EQ(face.family(), "DejaVu Sans");
    EXPECT_GE(face.weight(), int(QFont::Bold));

    w = filled("GONDOLAS_ZEBRA");
    EXPECT_EQ(text(w, "lbl_PRECO_KILO"), "Preço por Kilo: R$ 10,00");
    EXPECT_EQ(text(w, "lbl_ULTIMA_ALTERACAO"), "Ult.Alt:01/03/2024");
    EXPECT_EQ(w->canvas().placeOnLabel("lbl_REAL").left(), 460);
    EXPECT_FALSE(filled("GONDOLAS_ZEBRA", {{5, 0}})->canvas().prints("lbl_PRECO_KILO")) << "weight 0";
}

TEST(OtherLayouts, PartnerAndOfferLabels)
{
    // The row goes through handOverRow because the unit price is worked out there and not in the
    // window: 120,00 for a box of 12 gives 10,00 in slot 5.
    ListaEtiquetas list;
    QStringList row(kShelfLabelColumns, QString());
    row[colBarra] = "7890000000001";
    row[colPreco] = "120,00";
    row[colPeso] = "12";
    row[colTipo] = "ZIDUVOR";
    row[colUltimaAtu] = "01/03/2024";
    list.add(row);
    handOverRow(list, 0);
    // window() and not filled(), which would replace the slots just handed over with the defaults.
    auto w = window("GONDOLAS_ZIDUVOR");
    w->fill();
    EXPECT_EQ(text(w, "lbl_PRECO"), "10,00") << "the unit price";
    EXPECT_EQ(text(w, "lbl_PRECO_KILO"), "Preço Cx: R$ 120,00 (12un)");
    EXPECT_TRUE(w->canvas().prints("lbl_PRECO_KILO"));
    // The box price 120,00 has six characters and puts the sign at 60. Had the layout measured the
    // unit price it shows, 10,00 with five characters, the sign would be at 460, as in the cases
    // below.
    EXPECT_EQ(w->canvas().placeOnLabel("lbl_REAL").left(), 60) << "by the box price's length";

    // A box of one, or a count that is no number, has no separate box price to tell, so that line
    // is hidden.
    for (const QVariant& units : {QVariant("1"), QVariant("abc")}) {
        w = filled("GONDOLAS_ZIDUVOR", {{9, units}, {4, "10,00"}});
        EXPECT_FALSE(w->canvas().prints("lbl_PRECO_KILO")) << units.toString().toStdString();
        EXPECT_EQ(text(w, "lbl_ULTIMA_ALTERACAO"), "01/03/2024");
        EXPECT_EQ(w->canvas().placeOnLabel("lbl_REAL").left(), 400 + 60);
    }

    // The band appears for 89,9, a number above zero and below the price of 99,90. A loyalty price
    // equal to the normal one offers nothing, and 0 or a text that is no number means there is
    // none, so the band stays off.
    const struct {
        const char* loyalty;
        bool band;
    } offers[] = {{"89,9", true}, {"0", false}, {"99,90", false}, {"abc", false}};
    for (const auto& o : offers) {
        w = filled("GONDOLAS_ZEBRA_OFERTA", {{4, "99,90"}, {7, o.loyalty}});
        EXPECT_EQ(w->canvas().prints("LBL_FIDELIDADE"), o.band) << o.loyalty;
    }
    EXPECT_EQ(text(filled("GONDOLAS_ZEBRA_OFERTA", {{4, "99,90"}, {7, "89,9"}}), "LBL_FIDELIDADE"),
              "CLIENTE FIDELIDADE R$ 89,90");
    EXPECT_EQ(text(filled("GONDOLAS_ZEBRA_OFERTA"), "lbl_PRECO_KILO"), "Preço Kilo/Un: R$ 10,00");
}

// One pixel inside each window's black band or box and one outside it, at 144 dpi (10 twips a pixel).
TEST(LabelLayouts, BlackBandsAndBoxesLieWhereTheTwipsSay)
{
    const struct {
        const char* window;
        QPoint black, white;
    } cases[] = {
        {"GONDOLAS_ZEBRA_PARTIR_PRECO", {20, 1575}, {4100, 1575}},
        {"GONDOLAS_ZEBRA_PARTIR_DESC", {3440, 1530}, {3300, 400}},
        {"GONDOLAS_ZEBRA_PARTIR_OUTRA", {20, 1575}, {4100, 1575}},
        {"GONDOLAS_ZEBRA_PARTIR_OUTRA_PRECO", {20, 1575}, {4100, 1575}},
        {"GONDOLAS_ZEBRA_PAG_LEV", {20, 1575}, {4100, 1575}},
        {"GONDOLAS_ZEBRA_DE_POR", {110, 1575}, {60, 1575}},
        {"GONDOLAS_ZEBRA_FIDEL2", {110, 1575}, {60, 1575}},
        {"GONDOLAS_ZEBRA_PARTIR_PRECO_FIDELIDADE", {3170, 1575}, {3100, 1575}},
        {"GONDOLAS_ZEBRA_PARTIR_OUTRA_FIDELIDADE", {3260, 1575}, {3220, 1575}},
        {"GONDOLAS_ZEBRA_PAG_LEV_FIDELIDADE", {3440, 1575}, {3400, 1575}},
        {"GONDOLAS_ZEBRA_FIDEL_INAUGURA", {110, 1575}, {60, 1575}},
        {"GONDOLAS_ZEBRA_FIDELIDADE", {5700, 700}, {5900, 700}},
        {"GONDOLAS_ZEBRA_DIVISOR", {100, 1490}, {30, 800}},
        {"GONDOLAS_ZEBRA_6X", {2970, 800}, {2900, 800}},
        {"GONDOLAS_ZIDUVOR", {20, 1575}, {3750, 1575}},
        {"GONDOLAS_ZEBRA_OFERTA", {20, 1560}, {3500, 1560}},
    };
    for (const auto& c : cases) {
        // The points are in twips and divided by 10 to get pixels. QPoint rounds the result, so y
        // = 1575 becomes 158, the last pixel row of a label 1590 twips high. The colours must
        // match exactly, so a point added here has to lie clear of smoothed edges and of texts.
        const QImage image = renderLabelImage(filled(c.window)->canvas(), 144);
        EXPECT_EQ(image.pixel(c.black / 10), qRgb(0, 0, 0)) << c.window;
        EXPECT_EQ(image.pixel(c.white / 10), qRgb(255, 255, 255)) << c.window;
    }
}

class LayoutPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lojaSelecionada = 7;
        numLoja = 7;
    }
    PrintedLabels printed;
    ScriptedUi ui;
};

TEST_F(LayoutPrintingTest, PartnerAndPlainLabelsFindTheStoresPrinterSilently)
{
    // The lower-case name comes first but does not match, so L7_GONDOLAS_2 is taken. Both labels
    // go there even though slot 20 names the installed L7_TOSA: they look for the store's
    // shelf-label printer by name.
    setInstalledPrintersForTests(QStringList{"l7_gondolas", "L7_TOSA", "L7_GONDOLAS_2"});
    defaultSlots();
    setSlots({{20, "L7_TOSA"}});
    window("GONDOLAS_ZIDUVOR")->activate();
    window("GONDOLAS_ZEBRA")->activate();
    // With no matching shelf-label printer left, the partner label goes to L7_TOSA, the current
    // printer, without a message.
    setInstalledPrintersForTests(QStringList{"l7_gondolas", "L7_TOSA"});
    setCurrentPrinterName("L7_TOSA");
    window("GONDOLAS_ZIDUVOR")->activate();
    window("GONDOLAS_ZEBRA_DIVISOR")->activate();
    EXPECT_EQ(printed.printers(), (QStringList{"L7_GONDOLAS_2", "L7_GONDOLAS_2", "L7_TOSA", "L7_TOSA"}));
    EXPECT_TRUE(ui.msgBoxes().isEmpty());

    window("GONDOLAS_ZEBRA_OFERTA")->activate(); // L7_TOSA is matched by slot 20 itself
    // The instalment notice needs the printer named in slot 20. L9_GONDOLAS is not installed, so a
    // message comes up and no page is printed: the count stays at the four pages above plus the
    // offer label.
    setSlots({{20, "L9_GONDOLAS"}});
    window("GONDOLAS_ZEBRA_6X")->activate();
    EXPECT_EQ(printed.pages().size(), 5);
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].title, "Erro de impressora");
}

// A list with a row of every kind, 15 rows: the divider, one page per row in its layout, the divider.
TEST_F(LayoutPrintingTest, AListOfEveryKindPrintsOnePagePerRowBetweenDividers)
{
    registerLabelScreens();
    lojaSelecionada = 5;
    setInstalledPrintersForTests(QStringList{"L5_GONDOLAS"});
    ListaEtiquetas list;
    // Fifteen rows are enough for the list to be framed by dividers. DESTAQUE is not a type but a
    // marker of this loop: its row gets an empty type and the loyalty mode DESTAQUE, while all the
    // others have the mode SIMPLES.
    for (const char* tipo : {"PAGLEV", "F_PAGLEV", "PARTIR_P", "F_PARTIR_P", "PARTIR_D", "OUTRA_D", "F_OUTRA_D",
                             "OUTRA_P", "DE_POR", "6X", "FIDELIDADE", "ZIDUVOR", "", "BRINDE", "DESTAQUE"}) {
        QStringList row(kShelfLabelColumns, QString());
        row[colCodigo] = "1001";
        row[colBarra] = "7891000100103";
        row[colPreco] = "19,90";
        row[colPeso] = "2";
        row[colTipo] = tipo == QLatin1String("DESTAQUE") ? "" : tipo;
        row[colFidelidade] = "17,90";
        row[colModoFidelidade] = tipo == QLatin1String("DESTAQUE") ? "DESTAQUE" : "SIMPLES";
        list.add(row);
    }
    Parametro[20] = "L5_GONDOLAS";
    ShownScreens screens(true);
    ImprimeGondolas(list, nullptr);
    EXPECT_EQ(screens.names().first(), "GONDOLAS_ZEBRA_DIVISOR");
    // Index 0 is the opening divider, so a row's number counted from one is its index here:
    // ZIDUVOR is the twelfth type and DESTAQUE the fifteenth. Adding a type in the middle of the
    // list shifts these.
    EXPECT_EQ(screens.names()[12], "GONDOLAS_ZIDUVOR");
    EXPECT_EQ(screens.names()[15], "GONDOLAS_ZEBRA_FIDEL_INAUGURA");
    const QList<PrintedPage> pages = printed.pages();
    ASSERT_EQ(pages.size(), 17);
    // The dividers are 3645 twips wide: 3645 / 1440 x 25.4 gives 64.3 mm.
    EXPECT_TRUE(isLabelPage(pages.first(), 64.3));
    EXPECT_TRUE(isLabelPage(pages.last(), 64.3));
    for (int i = 1; i < 16; ++i)
        EXPECT_TRUE(isLabelPage(pages[i])) << i;
    for (int i = 0; i < pages.size(); ++i) {
        // Pages and shown screens run in the same order, so the window's name can be added to a
        // failure. value() gives an empty name past the end of the list, where operator[] would
        // not allow the index.
        SCOPED_TRACE(screens.names().value(i).toStdString());
        EXPECT_PDF_LAYOUT_CLEAN(pages[i].file);
    }
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

// Every label kind, with short and long figures: each text lies inside the page, off the other texts,
// the pictures and the black boxes it does not sit in.
TEST_F(LayoutPrintingTest, EveryKindsTextsLieInsideThePageAndOffEachOther)
{
    setInstalledPrintersForTests(QStringList{"L5_GONDOLAS"});
    const QStringList kinds = kShelfLabels + QStringList{"GONDOLAS_ZEBRA_DIVISOR", "GONDOLAS_ZEBRA_6X", "GONDOLAS_ZEBRA_4200"};
    // Short, medium and long prices, the last with a thousands separator. The 112,90 in slot 17 is
    // above 100, so the layouts with an instalment frame are also checked with it showing and
    // their validity line moved.
    const QList<QList<std::pair<int, QVariant>>> figures = {
        {{4, "9,90"}, {5, "0"}, {17, "8,90"}, {7, "8,99"}},
        {{4, "99,90"}, {5, "625,00"}, {17, "112,90"}, {7, "89,90"}, {16, "12"}},
        {{4, "1.625,00"}, {5, "1.625,00"}, {17, "112,90"}, {7, "1.599,00"}, {16, "12"}},
    };
    for (const QString& kind : kinds)
        for (const auto& changes : figures) {
            // The folder is emptied before each label, so that the single page expected below is
            // the one just printed. Pages of earlier kinds would otherwise be counted too.
            QDir(qEnvironmentVariable("FAUNORA_PRINT_DIR")).removeRecursively();
            QDir().mkpath(qEnvironmentVariable("FAUNORA_PRINT_DIR"));
            defaultSlots();
            for (const auto& [slot, value] : changes)
                Parametro[slot] = value;
            auto w = window(kind);
            w->activate(); // fills the label from the slots and prints it
            const LabelCanvas& canvas = w->canvas();
            const QList<PrintedPage> pages = printed.pages();
            // Stops the test here when no page came out, because first() below must not be called
            // on an empty list.
            ASSERT_EQ(pages.size(), 1) << kind.toStdString();
            // The faults are joined into one text and compared with an empty one, so a failure
            // lists all of them for that label at once.
            EXPECT_EQ(labelPageFaults(canvas, pages.first().file).join('\n').toStdString(), std::string())
                << kind.toStdString() << " " << Parametro[4].toString().toStdString();
        }
}

