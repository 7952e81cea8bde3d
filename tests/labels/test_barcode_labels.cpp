// EAN-13 barcode labels: the check digit, the symbol, the label queue with its quantity and copies,
// the label strip and its pages, and the internal-code series.
#include "LabelTestSupport.h"
#include "core/gallery/ScreenGallery.h"
#include "labels/BarcodeSheet.h"
#include "labels/codbar1.h"
#include "labels/codbar2.h"
#include "labels/digito.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "support/PdfPages.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

// EAN-13 as the standard writes it: the L codes; G is R read backwards, R is L inverted.
QString independentModules(const QString& code13)
{
    // Indexed by the digit, seven modules each, 1 for a bar and 0 for a space. The table is kept
    // apart from the code under test, so that an error there cannot hide in the expected value.
    const char* const l[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                             "0110001", "0101111", "0111011", "0110111", "0001011"};
    // Indexed by the first digit, which has no bars of its own and is told by the pattern of the
    // left half: 5 gives LGGLLG, so the second, third and sixth digits after it take the G code.
    const char* const parity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                  "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    // Turns the L code over module by module: 0 is 0001101 in L and 1110010 in R.
    const auto r = [&](int d) {
        QString s = l[d];
        for (QChar& c : s)
            c = c == u'0' ? u'1' : u'0';
        return s;
    };
    QString modules = "101";
    // Needs thirteen digits: digitValue() gives -1 for a letter, which would index before the
    // start of the tables.
    for (int i = 1; i <= 6; ++i) {
        const int d = code13.at(i).digitValue();
        QString g = r(d);
        std::reverse(g.begin(), g.end());
        modules += parity[code13.at(0).digitValue()][i - 1] == 'L' ? QString(l[d]) : g;
    }
    // The middle guard. With the two outer guards the symbol has 3 + 42 + 5 + 42 + 3 = 95 modules.
    modules += "01010";
    for (int i = 7; i <= 12; ++i)
        modules += r(code13.at(i).digitValue());
    return modules + "101";
}

// ean13Modules() puts the characters 2 and 3 among its modules; with them out, the rest compares
// as plain bars and spaces.
QString withoutMarks(QString modules) { return modules.remove('2').remove('3'); }

// Builds a row in the column order of the label queue: product, description, check digit, first
// digit, the twelve after it, the full code and the price. For 560987654321 the middle cells are
// 2, 5, 609876543212 and 5609876543212.
QStringList queueRow(const QString& code12, const QString& product, const QString& price)
{
    // Leaves its results in the shared sheet state, so they must be copied into the row before
    // another code is worked out.
    CalculaDigito(code12);
    const BarcodeSheetState& s = barcodeSheet();
    return {product, "RACAO " + product, QString::number(s.digitoVerificador), s.primeiroDigito, s.codigoSemPrimeiro,
            s.codigoCompleto, price};
}

// One row stands for one label, so the default of three fills one strip.
QList<QStringList> queue(const QStringList& row, int times = 3) { return QList<QStringList>(times, row); }

// Sets the range of positions that barcodeStrips() and codbar2 work from. It is shared state that
// outlives a test, so each test sets it before building strips; 65 is the last position of a
// sheet.
void handOver(int first, int last)
{
    BarcodeSheetState& s = barcodeSheet();
    s.posicaoInicial = first;
    s.posicaoFinal = last;
    s.posicaoLimite = 65;
    s.corBarra = Qt::black;
}

} // namespace

// For 560987654321 the digits of weight one add up to 25 and those of weight three to 31, so 25 +
// 93 = 118 and 2 more make 120. A sum already on a ten gives 0 and not 10, as 000000000055 shows
// with 5 + 15 = 20.
TEST(CheckDigit, WeightsOneAndThreeOverTwelveCharacters)
{
    const struct {
        const char* code;
        int digit;
        const char* completo;
        const char* primeiro;
        // The last twelve characters of the full code, filled with zeros on the left. With eleven
        // digits given, the full code has just twelve characters and the first digit stays in.
        const char* semPrimeiro;
    } cases[] = {
        {"560987654321", 2, "5609876543212", "5", "609876543212"},
        {"000000000055", 0, "0000000000550", "0", "000000000550"},
        {"000000000001", 7, "0000000000017", "0", "000000000017"},
        {"000000000000", 0, "0000000000000", "0", "000000000000"},
        {"56098765432", 5, "560987654325", "5", "560987654325"}, // the twelfth counts 0
        {"12345678901A", 4, "12345678901A4", "1", "2345678901A4"}, // so does the letter
        {"", 0, "0", "0", "000000000000"},
    };
    for (const auto& c : cases) {
        // Has to run before the checks below, which read what it left in the shared state.
        EXPECT_EQ(CalculaDigito(c.code), c.digit) << c.code;
        const BarcodeSheetState& s = barcodeSheet();
        EXPECT_EQ(s.digitoVerificador, c.digit) << c.code;
        EXPECT_EQ(s.codigoCompleto, c.completo) << c.code;
        EXPECT_EQ(s.primeiroDigito, c.primeiro) << c.code;
        EXPECT_EQ(s.codigoSemPrimeiro, c.semPrimeiro) << c.code;
    }
    // Three labels to a strip, rounded up: 4 labels need 2 copies and 7 need 3.
    for (const auto& [quantity, copies] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}})
        EXPECT_EQ(copiesForQuantity(quantity), copies) << quantity;
}

TEST(Ean13Symbol, ModulesByParityAndTheirBarsOnTheStrip)
{
    const QString modules = ean13Modules("609876543212", "5");
    // The added 0 is a blank module after the end guard, which brings the 95 modules to 96.
    EXPECT_EQ(withoutMarks(modules), independentModules("5609876543212") + "0");
    EXPECT_EQ(withoutMarks(modules).size(), 96) << "96 modules of 15 twips: one inch";
    EXPECT_EQ(withoutMarks(ean13Modules("123456789012", "0")), independentModules("0123456789012") + "0");
    EXPECT_EQ(ean13Modules("12345678901A", "1"), "") << "no bars for a code with a non-digit";
    // X selects no parity pattern, so the six left digits are left out: 6 x 7 = 42 modules.
    EXPECT_EQ(withoutMarks(ean13Modules("609876543212", "X")).size(), 96 - 42) << "no left half";

    handOver(1, 3);
    const QList<QStringList> rows = queue(queueRow("560987654321", "1001", "12,50"));
    const QList<LabelCanvas> strips = barcodeStrips(rows, PriceLine::None, "");
    ASSERT_EQ(strips.size(), 1);
    // In twips, 1440 to the inch: 5775 x 1320 is about 101.9 x 23.3 mm, the page size checked in
    // the print test below.
    EXPECT_EQ(strips[0].size(), QSize(5775, 1320));
    EXPECT_EQ(strips[0].text("LinhaDigitos"), "5   609876    543212");
    // 300 and 550 are the left edge and the foot of the bars at position 1; the digits start 160
    // twips to the left and 50 below.
    EXPECT_EQ(strips[0].placeOnLabel("LinhaDigitos").topLeft(), QPoint(300 - 160, 550 + 50));

    // At 96 dpi a module is one pixel: the rows of the three symbols read back as their modules.
    const QImage image = renderLabelImage(strips[0], 96);
    const QString expected = independentModules("5609876543212") + "0";
    // The left edges of positions 1, 2 and 3 in twips; dividing by 15 gives the pixel column.
    for (const int x0 : {300, 2300, 4200}) {
        QString dataRow, guardRow;
        // Row 20 is 300 twips down, inside the data bars, which end at 550. Row 44 is below that
        // end.
        for (int m = 0; m < 96; ++m) {
            dataRow += image.pixel(x0 / 15 + m, 20) == qRgb(0, 0, 0) ? '1' : '0';
            guardRow += image.pixel(x0 / 15 + m, 44) == qRgb(0, 0, 0) ? '1' : '0'; // 660 twips: guards only
        }
        EXPECT_EQ(dataRow, expected) << x0;
        QString guards(96, '0');
        // The start guard has its bars at 0 and 2. The middle guard begins at 45 with a space, so
        // its bars are at 46 and 48, and the end guard begins at 92.
        for (int m : {0, 2, 46, 48, 92, 94})
            guards[m] = '1';
        EXPECT_EQ(guardRow, guards) << "guard bars reach 200 twips lower";
        // Row 50 is 750 twips down, which is 550 + 200, the first row past the guards.
        EXPECT_EQ(image.pixel(x0 / 15, 50), qRgb(255, 255, 255)) << "not lower than that";
    }
}

TEST(BarcodeStrip, CaptionsPriceLinesAndOneStripPerProduct)
{
    // The expiry is counted from today at 30 days a month: 24 months are 720 days, and 01/03/2024
    // plus 720 days is 19/02/2026. An empty box counts as no months and gives today.
    setClockForTests(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    handOver(1, 3);
    const QList<QStringList> one = queue(queueRow("560987654321", "1001", "12,50"));
    const struct {
        // The months matter to Expiry alone: None with 24 still prints a single blank. Price drops
        // the closing zero, so 12,50 comes out as 12,5.
        PriceLine line;
        const char* months;
        const char* text;
    } lines[] = {{PriceLine::Price, "", "R$12,5"},
                 {PriceLine::Expiry, "24", "Val:19/02/26"},
                 {PriceLine::Expiry, "", "Val:01/03/24"},
                 {PriceLine::None, "24", " "}};
    for (const auto& l : lines) {
        const LabelCanvas strip = barcodeStrips(one, l.line, l.months).first();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(strip.text(QString("LBL_PRECO(%1)").arg(i)), l.text) << l.text;
            EXPECT_EQ(strip.text(QString("LBL_CODIGO(%1)").arg(i)), "Cod 1001");
            EXPECT_EQ(strip.text(QString("LBL_PRODUTO(%1)").arg(i)), "RACAO 1001");
        }
    }
    // The strips from here on carry no date, so the clock can go back before the remaining checks.
    resetClockForTests();
    EXPECT_EQ(barcodeStrips(queue(queueRow("560987654321", "1001", "abc")), PriceLine::Price, "")
                  .first()
                  .text("LBL_PRECO(0)"),
              "R$") << "a price that is no number";

    handOver(1, 6);
    // Three rows of each product fill positions 1 to 6, so each product gets a strip of its own
    // with its own digits.
    QList<QStringList> two = one + queue(queueRow("789100010010", "1002", "9,90"));
    const QList<LabelCanvas> strips = barcodeStrips(two, PriceLine::Price, "");
    ASSERT_EQ(strips.size(), 2);
    EXPECT_EQ(strips[0].text("LinhaDigitos"), "5   609876    543212");
    EXPECT_EQ(strips[0].text("LBL_CODIGO(2)"), "Cod 1001");
    EXPECT_EQ(strips[1].text("LinhaDigitos"), "7   891000    100103");
    EXPECT_EQ(strips[1].text("LBL_CODIGO(0)"), "Cod 1002");
    EXPECT_EQ(strips[1].text("LBL_PRECO(1)"), "R$9,9");

    handOver(60, 69); // only up to the last position of a sheet
    // Twelve rows are offered, but positions 60 to 65 hold six labels, which make two strips;
    // running on to 69 would have needed more.
    EXPECT_EQ(barcodeStrips(two + two, PriceLine::None, "").size(), 2);
}

TEST(BarcodeStrip, PositionsOfTheStripAndOfTheSheet)
{
    // Positions 1 to 3 follow the strip's own layout, from 4 on the sheet's. There a row has five
    // labels, 2280 twips apart from 520 and 1200 down from 500: position 65 is column 5 of row 13,
    // at 520 + 4 x 2280 = 9640 and 500 + 12 x 1200 = 14900.
    const struct {
        int position, top, bottom, x;
    } cases[] = {{1, 0, 550, 300}, {2, 0, 550, 2300}, {3, 0, 550, 4200}, {4, 500, 1000, 7360},
                 {5, 500, 1000, 9640}, {6, 1700, 2200, 520}, {65, 14900, 15400, 9640}};
    for (const auto& c : cases) {
        // PosicionaEtiqueta() takes its input from the shared state and writes the three results
        // back there.
        barcodeSheet().posicaoAtual = c.position;
        PosicionaEtiqueta();
        EXPECT_EQ(barcodeSheet().barraTopo, c.top) << c.position;
        EXPECT_EQ(barcodeSheet().barraBase, c.bottom) << c.position;
        EXPECT_EQ(barcodeSheet().barraX, c.x) << c.position;
    }
    // The table is indexed by column and then row, both from 1, so 5 columns of 13 rows end at 65
    // and column 0 stays at 0.
    MontaPosicoes();
    EXPECT_EQ(barcodeSheet().tabelaPosicoes[1][1], 1);
    EXPECT_EQ(barcodeSheet().tabelaPosicoes[5][13], 65);
    EXPECT_EQ(barcodeSheet().tabelaPosicoes[0][3], 0);
}

TEST(BarcodeStrip, EveryStripIsAPageOfTheStripsSizeWithTheCopies)
{
    // Must stand before the sheet prints: it points FAUNORA_PRINT_DIR at a folder of its own, and
    // takes the setting and the printers back at the end.
    PrintedLabels printed;
    setInstalledPrintersForTests(QStringList{"L5_TOSA", "L5_GONDOLAS"});
    // Slot 19 hands over the copies and slot 20 the printer. The name is in small letters on
    // purpose: it has to find the installed L5_GONDOLAS, whose spelling the file name then
    // carries.
    Parametro[19] = 2;
    Parametro[20] = "l5_gondolas";
    handOver(1, 6);
    codbar2 sheet(nullptr, queue(queueRow("560987654321", "1001", "1")) + queue(queueRow("789100010010", "1002", "2")),
                  PriceLine::Price, "");
    sheet.activate();
    QDir dir(qEnvironmentVariable("FAUNORA_PRINT_DIR"));
    const QStringList files = dir.entryList({"*.pdf"});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("L5_GONDOLAS_")) << files[0].toStdString();
    EXPECT_TRUE(files[0].endsWith("_2copias.pdf")) << files[0].toStdString();
    QFile pdf(dir.filePath(files[0]));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // The character after "/Type /Page" is part of the pattern so that the "/Type /Pages" node of
    // the page tree is not counted.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2)
        << "one page per strip";
    // Each strip scans as its product's code at a label printer's resolution.
    const QString file = dir.filePath(files[0]);
    EXPECT_EQ(decodeBarcodes(file, 203, 3), QStringList(3, "EAN-13:5609876543212") + QStringList(3, "EAN-13:7891000100103"));
    EXPECT_PDF_LAYOUT_CLEAN(file);
    // pages() gives one entry per file with the size of its first page, so this list has one entry
    // although the file has two pages.
    const QList<PrintedPage> pages = printed.pages();
    EXPECT_NEAR(pages[0].sizeMm.width(), 101.9, 0.1);
    EXPECT_NEAR(pages[0].sizeMm.height(), 23.3, 0.1);
}

// Drives codbar1 without a search or a printer: found() fills the result grid, pick() answers the
// quantity and clicks, and the show hook answers the printer chooser and records what each codbar2
// would have printed.
class BarcodeQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerLabelScreens();
        Parametro.clear();
        screen = std::make_unique<codbar1>();
        // Returning true keeps the windows from really being shown. The hook reads chooser when it
        // is called, so a test may change the answer after SetUp.
        setScreenShowHook([this](QWidget* shown, bool) {
            if (shown->objectName() == "Impressora") {
                Parametro[19] = chooser;
                Parametro[20] = QStringLiteral("L5_GONDOLAS");
            } else if (auto* sheet = qobject_cast<codbar2*>(shown)) {
                // Slot 19 serves twice: the chooser's answer goes in first, and by the time the
                // sheet is shown it holds the number of copies.
                copies << Parametro[19].toInt();
                firstLast << qMakePair(barcodeSheet().posicaoInicial, barcodeSheet().posicaoFinal);
                strips << sheet->strips();
            }
            return true;
        });
    }
    // The hook holds a pointer to this fixture, so it must be gone before the fixture is.
    void TearDown() override { setScreenShowHook(nullptr); }

    // Puts one product in the result grid as code, description, barcode and price; a second call
    // replaces the first.
    void found(const QString& barcode, const QString& code = "1001", const QString& price = "12,50")
    {
        auto* grid = screen->findChild<QTableWidget*>("Flex_Mysql");
        grid->setRowCount(1);
        const QString cells[] = {code, "RACAO " + code, barcode, price};
        for (int c = 0; c < 4; ++c)
            grid->setItem(0, c, new QTableWidgetItem(cells[c]));
    }
    void pick(const QString& quantity)
    {
        // The answer has to be waiting before the click, because the click runs the whole pick
        // before it returns.
        ui.answerInputBox(quantity);
        screen->findChild<QPushButton*>("Command1")->click();
    }
    QString field(const char* name) { return screen->findChild<QLineEdit*>(name)->text(); }
    QTableWidget* queueGrid() { return screen->findChild<QTableWidget*>("MSFlexGrid1"); }

    ScriptedUi ui;
    QString chooser = QStringLiteral("OK");
    std::unique_ptr<codbar1> screen;
    // copies and firstLast gain one entry for each sheet shown, while strips gathers the strips of
    // all of them. ui.clear() does not empty these.
    QList<int> copies;
    QList<QPair<int, int>> firstLast;
    QList<LabelCanvas> strips;
};

TEST_F(BarcodeQueueTest, AQuantityPrintsItsCopiesOfThreeLabels)
{
    // After each print the queue has to be empty, or the next quantity would go out with the
    // labels of the last one.
    for (const auto& [quantity, expected] : {std::pair{"1", 1}, {"2", 1}, {"3", 1}, {"4", 2}, {"6", 2}, {"7", 3}}) {
        found("5609876543212");
        pick(quantity);
        EXPECT_EQ(copies.last(), expected) << quantity;
        EXPECT_EQ(screen->queuedLabels(), 0) << "emptied after the print";
    }
    // Even seven labels are handed over as positions 1 to 3; the quantity travels in the copies.
    EXPECT_EQ(firstLast.last(), qMakePair(1, 3)) << "one pick hands positions 1 to 3";
    ASSERT_FALSE(strips.isEmpty());
    EXPECT_EQ(strips.last().text("LinhaDigitos"), "5   609876    543212");
    EXPECT_EQ(ui.inputBoxes().last().prompt, "Digite a quantidade de etiquetas:");
    EXPECT_EQ(ui.inputBoxes().last().title, "Imprimir");
    EXPECT_EQ(ui.inputBoxes().last().defaultText, "3");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_EQ(field("Text1"), "");
}

TEST_F(BarcodeQueueTest, NoQuantityKeepsTheQueueAndBadOnesAreRefused)
{
    found("5609876543212");
    // A dismissed box and a zero are both taken as no quantity: no message, and the three labels
    // that the pick queued are kept.
    for (const char* quantity : {"", "0"}) {
        pick(quantity);
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << quantity;
    }
    EXPECT_EQ(screen->queuedLabels(), 6) << "both picks stay queued";
    EXPECT_EQ(queueGrid()->item(0, 2)->text(), "2");
    EXPECT_EQ(queueGrid()->item(0, 5)->text(), "5609876543212");
    for (const char* quantity : {"2,5", "-1", "tres"}) {
        pick(quantity);
        EXPECT_TRUE(ui.lastPrompt().startsWith(QString::fromUtf8("Quantidade inválida"))) << quantity;
    }
    // The refused quantities keep their labels too: 6 from the first two picks and 3 from each of
    // the three refusals make 15.
    EXPECT_EQ(screen->queuedLabels(), 15);
    EXPECT_TRUE(copies.isEmpty()) << "nothing printed";
}

TEST_F(BarcodeQueueTest, AShortBarcodeIsRefusedAfterTheQuantityAndLeavesTheQueue)
{
    // Eleven digits, one short of the minimum.
    found("78910001001", "1007");
    pick("3");
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("Código de Barras Incorreto. Deve conter minimo de 12 caracteres"));
    EXPECT_EQ(ui.inputBoxes().size(), 1) << "the quantity was asked first";
    EXPECT_EQ(screen->queuedLabels(), 0) << "the refused labels are not printed with the next pick";
    found("7891000100103");
    pick("3");
    // A single sheet with positions 1 to 3 shows that the three refused labels did not come along;
    // with them it would have run to 6.
    ASSERT_EQ(firstLast.size(), 1);
    EXPECT_EQ(firstLast[0], qMakePair(1, 3));
    ASSERT_EQ(strips.size(), 1);
    EXPECT_EQ(strips[0].text("LBL_CODIGO(0)"), "Cod 1001");
    EXPECT_EQ(strips[0].text("LinhaDigitos"), "7   891000    100103");

    // Kept by a dismissed quantity, a short code is still taken out when a good pick prints.
    ui.clear();
    found("78910001001", "1007");
    pick("");
    EXPECT_EQ(screen->queuedLabels(), 3);
    found("7891000100103");
    pick("3");
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("Código de Barras Incorreto. Deve conter minimo de 12 caracteres"));
    // The queue held three short and three good labels. The short ones are taken out and the good
    // ones wait, so the refusal stops this print for both.
    EXPECT_EQ(screen->queuedLabels(), 3);
    EXPECT_EQ(queueGrid()->item(0, 0)->text(), "1001");
    EXPECT_EQ(strips.size(), 1) << "nothing printed";
}

TEST_F(BarcodeQueueTest, AStoredCheckDigitThatIsWrongIsSaidBeforeAnythingPrints)
{
    // The first twelve digits give 16 + 3 x 15 = 61, so the check digit has to be 9, and the
    // stored one is 2.
    found("7892000000052", "2052"); // its first 12 digits with their own check digit belong to 2059
    pick("3");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(),
              QString::fromUtf8("O código de barras 7892000000052 do produto 2052 tem o dígito verificador errado: o certo é 9 "
                                "(7892000000059), que pode ser de outro produto. Corrija o cadastro do produto; nada foi impresso."));
    // Unlike a short code, a wrong check digit is told before the quantity is asked, so the answer
    // that pick() prepared is left unused.
    EXPECT_TRUE(ui.inputBoxes().isEmpty());
    EXPECT_EQ(screen->queuedLabels(), 0);
    EXPECT_TRUE(strips.isEmpty());
}

TEST_F(BarcodeQueueTest, ACancelledChooserEmptiesTheQueue)
{
    chooser = "CANCELAR";
    found("5609876543212");
    pick("3");
    EXPECT_EQ(screen->queuedLabels(), 0);
    EXPECT_EQ(field("Text8"), "");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Impressão Cancelada pelo Usuario");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbOKOnly | vbCritical);
    // The chooser comes before the quantity, so cancelling it means that no quantity is asked.
    EXPECT_TRUE(ui.inputBoxes().isEmpty());

    screen->findChild<QTableWidget*>("Flex_Mysql")->setRowCount(0);
    screen->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(ui.msgBoxes().size(), 1) << "no search result: nothing happens";
}

// The queue's columns keep the widths of the form: a value one cuts ("2173" in "Cód") shows whole on hover.
TEST_F(BarcodeQueueTest, AQueuedValueItsColumnCutsShowsWholeOnHover)
{
    // The click below goes to a place on the window and the geometry check reads laid-out widgets,
    // so the screen has to be really shown.
    screen->show();
    found("7892000000059", "2173");
    ui.answerInputBox(""); // no quantity: the labels stay queued
    clickAt(screen->findChild<QPushButton*>("Command1"));
    ASSERT_EQ(screen->queuedLabels(), 3);
    EXPECT_EQ(queueGrid()->item(0, 0)->text(), "2173");
    EXPECT_EQ(queueGrid()->item(0, 0)->toolTip(), "2173");
    const QStringList faults = geometryFaults(screen.get());
    // Looks for faults of the queue grid alone; what the check reports about other widgets does
    // not fail this test.
    EXPECT_FALSE(faults.join('\n').contains("of MSFlexGrid1")) << faults.join('\n').toStdString();
}

TEST_F(BarcodeQueueTest, TheMonthsBoxShowsOnlyForTheExpiryLine)
{
    // isVisible() is false for a child of a window that is not shown, so without this the check
    // after Option8 could not pass.
    screen->show();
    auto* months = screen->findChild<QLineEdit*>("txt_val");
    EXPECT_FALSE(months->isVisible());
    screen->findChild<QRadioButton*>("Option8")->click();
    EXPECT_TRUE(months->isVisible());
    EXPECT_EQ(months->text(), "24");
    screen->findChild<QRadioButton*>("Option7")->click();
    EXPECT_FALSE(months->isVisible());
    EXPECT_TRUE(screen->windowTitle().startsWith(QString::fromUtf8("Impressão de Código de Barras  V. ")));
}

class InternalCodeTest : public ::testing::Test {
protected:
    QStringList rows()
    {
        LocalDb db("CodBar");
        // Sorted by rowid, which here is the order of insertion, so a new record is expected at
        // the end of the list.
        QSqlQuery q = db.query("SELECT Codigo, Digito, CodigoInterno FROM CODIGOS ORDER BY rowid");
        QStringList all;
        while (q.next())
            all << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
        return all;
    }
    // Declared before ui, and so destroyed after it; each test gets a folder of its own, which is
    // why the first code of the series can be expected.
    TempProgramFolder folder;
    ScriptedUi ui;
};

TEST_F(InternalCodeTest, TheNextCodeOfTheSeriesIsRecordedForAProduct)
{
    EXPECT_EQ(nextInternalCode(), "789362480005") << "a new file proposes the first code of the series";
    {
        // The inner scope closes this connection before the screen opens the same file.
        LocalDb db("CodBar");
        db.execute("INSERT INTO CODIGOS (Codigo, Digito, CodigoInterno) VALUES (789362480012, 4, '1013')");
    }
    digito screen;
    screen.show();
    auto* code = screen.findChild<QLineEdit*>("Text1");
    auto* digit = screen.findChild<QLineEdit*>("Text2");
    // One above the recorded 789362480012. Its check digit comes from 27 + 3 x 24 = 99, which
    // needs 1 to reach 100.
    EXPECT_EQ(code->text(), "789362480013");
    EXPECT_EQ(digit->text(), "1");
    EXPECT_TRUE(code->isReadOnly());

    // With Text3 empty the call ends silently: the one row counted below is the one inserted
    // above.
    screen.create();
    EXPECT_EQ(rows().size(), 1) << "no internal code: nothing written";
    EXPECT_TRUE(ui.msgBoxes().isEmpty());

    screen.findChild<QLineEdit*>("Text3")->setText("1014");
    screen.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(rows(), (QStringList{"789362480012|4|1013", "789362480013|1|1014"}));
    EXPECT_EQ(ui.lastPrompt(), "Registro Criado com Sucesso");
    // After recording, the screen moves on to the next code by itself and clears Text3, so a
    // second click would not record the same product again.
    EXPECT_EQ(code->text(), "789362480014");
    EXPECT_EQ(digit->text(), QString::number(CalculaDigito("789362480014")));
    EXPECT_EQ(screen.findChild<QLineEdit*>("Text3")->text(), "");
}
