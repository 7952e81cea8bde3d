// The price display: the layout by promotion type, the loyalty band, the list of a description
// look-up, its keys and five-second close, and the photo box with its download and wrong-photo notice.
#include "core/gallery/ScreenGallery.h"
#include "core/routines/LoyaltyFactors.h"
#include "fuzz/repeats/PictureRepeats.h"
#include "imaging/PictureBox.h"
#include "kiosk/PriceLayout.h"
#include "kiosk/TOTEM_PRECO.h"
#include "kiosk_fixture.h"
#include "platform/FormHelpers.h"
#include "platform/VbFormat.h"
#include "support/HttpStub.h"
#include "support/Pictures.h"
#include "support/SmtpPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace faunora {
// Declared by hand here, inside the namespace of its definition, for the wrong-photo test, which
// needs the mail window registered before it can open for real.
void registerMessagingScreens();
}

using namespace faunora;
using namespace faunora::test;

namespace {

// Suites here use the central database.
static_assert(std::is_base_of_v<CoreDbTest, KioskTest>);

// One row of the layout table: the promotion type and its three arguments as handed to ExibePreco,
// then what the returned layout must hold. Tops are in twips and sizes in points; a top of -1 goes
// with a label that stays hidden.
struct Expected {
    const char* tipo;
    const char* arg1;
    const char* arg2;
    const char* arg3;
    const char* preco;
    // 72 for a price standing alone; 48 once a promotion shares the window with it.
    double precoSize;
    bool line;
    bool tipoShown;
    const char* tipoText;
    int tipoTop;
    bool promoShown;
    const char* promoText;
    int promoTop;
    // Checked even when the promotion label is hidden, where it keeps 72.
    double promoSize;
};

// The rows also fix the edge cases. Arguments take a comma or a point: "89,9" gives R$ 89,90 and
// "79.5" gives R$ 79,50. FIDELIDADE takes its price from the second argument when there is one,
// otherwise from the first. A type that is not known (BRINDE), or is known but in lower case
// (de_por), gives the plain layout, with the price at 72 and both labels hidden.
const Expected kTypes[] = {
    {"", "", "", "", "R$ 100,00", 72, false, false, "", -1, false, "", -1, 72},
    {"DE_POR", "89,9", "79,9", "", "R$ 89,90", 48, true, false, "", 4050, true, "R$ 79,90", 4230, 72},
    {"PARTIR_P", "3", "8,9", "", "R$ 100,00", 48, false, true, "A partir de 3 un, pague apenas:", 4050, true,
     "R$ 8,90", 4230, 72},
    {"PARTIR_D", "2", "10%", "", "R$ 100,00", 48, false, true, "A partir de 2 un:", 4050, true, "10% desconto", 4230,
     72},
    {"FIDELIDADE", "79.5", "", "", "R$ 100,00", 48, false, true, "Preço exclusivo para clientes FIDELIDADE", 4050,
     true, "R$ 79,50", 4230, 72},
    {"FIDELIDADE", "100,00", "79.5", "", "R$ 100,00", 48, false, true, "Preço exclusivo para clientes FIDELIDADE", 4050,
     true, "R$ 79,50", 4230, 72},
    {"OUTRA_D", "50%", "", "2ª", "R$ 100,00", 48, false, true, "NA 2ª UNIDADE", 5310, true, "50% DESC.", 3780, 72},
    {"OUTRA_P", "9,9", "", "2ª", "R$ 100,00", 48, false, true, "NA 2ª UNIDADE", 5310, true, "PAGUE R$ 9,90", 4280, 50},
    {"PAGLEV", "3", "2", "", "R$ 100,00", 48, false, false, "", 4050, true, "Pague 3  Leve 2", 4230, 72},
    {"BRINDE", "x", "y", "", "R$ 100,00", 72, false, false, "", -1, false, "", -1, 72},
    {"de_por", "1", "2", "", "R$ 100,00", 72, false, false, "", -1, false, "", -1, 72},
};

// Works on the pure layout function, with no window or database: each row goes through ExibePreco
// and the result is compared field by field.
TEST(PriceLayout_, EachPromotionTypeHasItsLayoutAndHidesTheLoyaltyBand)
{
    for (const Expected& e : kTypes) {
        // The nine slots in the order the display receives them: code, description, barcode,
        // price, promotion type, its three arguments and the loyalty price.
        const QVariant handed[9] = {123, "RACAO", "789", 100.0, e.tipo, e.arg1, e.arg2, e.arg3, 97.0};
        const PriceLayout l = ExibePreco(handed);
        SCOPED_TRACE(e.tipo);
        // The space after the code and the one before the barcode belong to the texts; the window
        // tests expect them in the labels too.
        EXPECT_EQ(l.codigo, "123 ");
        EXPECT_EQ(l.codAlt, " 789");
        EXPECT_EQ(l.preco, e.preco);
        EXPECT_EQ(l.precoSize, e.precoSize);
        EXPECT_EQ(l.line, e.line);
        EXPECT_EQ(l.tipo.visible, e.tipoShown);
        EXPECT_EQ(l.tipo.text, e.tipoText);
        EXPECT_EQ(l.tipo.top, e.tipoTop);
        EXPECT_EQ(l.promo.visible, e.promoShown);
        EXPECT_EQ(l.promo.text, e.promoText);
        EXPECT_EQ(l.promo.top, e.promoTop);
        EXPECT_EQ(l.promo.size, e.promoSize);
        // The band only without any promotion type.
        EXPECT_EQ(l.fidelidade.visible, QString(e.tipo).isEmpty());
    }
    // With no promotion type, an empty loyalty price is still enough to hide the band.
    const QVariant plain[9] = {123, "RACAO", "789", 100.0, "", "", "", "", ""};
    EXPECT_FALSE(ExibePreco(plain).fidelidade.visible);
    // Three decimals show the rounding: 97.456 is written as 97,46.
    const QVariant band[9] = {123, "RACAO", "789", 100.0, "", "", "", "", 97.456};
    EXPECT_EQ(ExibePreco(band).fidelidade.text, "Cliente Fidelidade paga mais barato: R$ 97,46");
}

// Seeds the products, hands values to the display through the shared Parametro slots and owns the
// window under test. The display also writes to those slots, so a test can read its choices there,
// and must set them again before reopening with the same input.
class PriceDisplay_ : public KioskTest {
protected:
    void SetUp() override
    {
        KioskTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked about
        // here before the database is touched.
        if (IsSkipped())
            return;
        // Product 123 is the one found by code. The 20x products share the word PETISCO for the
        // look-up; 202 has no loyalty class, 204 has the unit "IN" and 205 is inactive.
        product(123, "b", "RACAO CAES 15KG", 100.00, "FID-03", "MARCA1");
        product(201, "7890000000201", "PETISCO A", 10.00, "FID-05", "M1");
        product(202, "7890000000202", "PETISCO B", 20.00, "", "M2");
        product(203, "7890000000203", "PETISCO C", 30.00, "FID-10", "M3");
        product(204, "7890000000204", "PETISCO IN", 5.00, "", "", 0, "IN");
        product(205, "7890000000205", "PETISCO INATIVO", 5.00, "", "", 1);
        // The loyalty rule of model M3 for every store beats the class's 0,90.
        execProdutos("INSERT INTO tabelaFidelidade (classificador, numLoja, fatorDesconto, Layout, FORCA_FATOR)"
                     " VALUES ('M3', 99, 0.85, 'SIMPLES', 1)");
    }
    void TearDown() override
    {
        // The window is destroyed while the base fixture it works on is still up.
        display.reset();
        KioskTest::TearDown();
    }
    // Fills slots 0 to 10 and blanks those not given with an empty string, so nothing is left over
    // from an earlier hand-over. A value in slot 10, the description searched for, is what asks
    // for the list.
    void handOver(const QVariantList& values)
    {
        for (int i = 0; i <= 10; ++i)
            Parametro[i] = i < values.size() ? values[i] : QVariant(QString());
    }
    // Shows the window without blocking, so the test can go on working with it. The fixture keeps
    // ownership: the pointer returned is good only until the next open() or reset.
    TOTEM_PRECO* open()
    {
        display = std::make_unique<TOTEM_PRECO>();
        display->show();
        return display.get();
    }
    QString text(const char* name) { return child<QLabel>(display.get(), name)->text(); }
    // Asks whether the widget would show within the display, so the answer doesn't depend on the
    // window itself being visible.
    bool visible(const char* name) { return child<QWidget>(display.get(), name)->isVisibleTo(display.get()); }
    QTimer* timer() { return child<QTimer>(display.get(), "Timer1"); }

    std::unique_ptr<TOTEM_PRECO> display;
};

TEST_F(PriceDisplay_, AProductFoundByCodeWithoutPromotionShowsItsPriceAndLoyaltyBand)
{
    handOver({123, "RACAO CAES 15KG", "b", 100.0, "", "", "", "", 97.0});
    open();
    EXPECT_EQ(display->windowTitle(), "Preco");
    EXPECT_TRUE(display->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(display->size(), QSize(twips(14835), twips(5850)));
    EXPECT_EQ(text("LBL_CODIGO"), "123 ");
    EXPECT_EQ(text("LBL_COD_ALT"), " b");
    EXPECT_EQ(text("LBL_DESCR"), "RACAO CAES 15KG");
    EXPECT_EQ(text("LBL_PRECO"), "R$ 100,00");
    EXPECT_EQ(child<QLabel>(display.get(), "LBL_PRECO")->font().pointSizeF(), 72);
    EXPECT_TRUE(visible("LBL_FIDELIDADE"));
    EXPECT_EQ(text("LBL_FIDELIDADE"), "Cliente Fidelidade paga mais barato: R$ 97,00");
    for (const char* hidden : {"LBL_TIPO", "LBL_PROMO", "Line1", "Flex1"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 5000);
}

TEST_F(PriceDisplay_, TheDisplaysOwnPromotionQueryLaysOutDePorStruckThrough)
{
    // The promotion is stored only in the database; the slots handed over leave its type empty.
    // The display must find it and write the type back to slot 4.
    promotion(123, "DE_POR", "89,9", "79,9");
    // The caller's slots say nothing of the promotion, and its loyalty price is hidden by it.
    handOver({123, "RACAO CAES 15KG", "b", 100.0, "", "", "", "", 97.0});
    open();
    EXPECT_EQ(Parametro[4].toString(), "DE_POR");
    EXPECT_EQ(text("LBL_PRECO"), "R$ 89,90");
    EXPECT_EQ(child<QLabel>(display.get(), "LBL_PRECO")->font().pointSizeF(), 48);
    EXPECT_TRUE(visible("Line1"));
    EXPECT_EQ(text("LBL_PROMO"), "R$ 79,90");
    // An upper bound rather than an exact place, because the label may be moved up to fit the
    // window.
    EXPECT_LE(child<QLabel>(display.get(), "LBL_PROMO")->y(), twips(4230));
    EXPECT_FALSE(visible("LBL_FIDELIDADE"));
}

// "Pague 3  Leve 4" at its size stands whole above the window's bottom.
TEST_F(PriceDisplay_, APayAndTakeOfferIsNotCutByTheWindowsBottom)
{
    promotion(123, "PAGLEV", "3", "4");
    handOver({123, "RACAO CAES 15KG", "b", 100.0, "", "", "", "", ""});
    open();
    auto* promo = child<QLabel>(display.get(), "LBL_PROMO");
    EXPECT_EQ(promo->text(), "Pague 3  Leve 4");
    // Measured by the height of the font, since it is the text that must not be cut, with two
    // pixels to spare.
    EXPECT_LT(promo->y() + promo->fontMetrics().height(), display->height() - 2);
    EXPECT_GE(promo->y(), twips(4230) - 10) << "close to its place";
    const QStringList faults = geometryFaults(display.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(PriceDisplay_, OutraPKeepsItsArgumentAsEnteredAtItsOwnPlaceAndSize)
{
    // No promotion is stored for this product, so the type and arguments handed over by the caller
    // are the ones laid out.
    handOver({123, "RACAO CAES 15KG", "b", 100.0, "OUTRA_P", "9,90", "", "2ª", ""});
    open();
    EXPECT_EQ(text("LBL_TIPO"), "NA 2ª UNIDADE");
    EXPECT_EQ(child<QLabel>(display.get(), "LBL_TIPO")->y(), twips(5310));
    EXPECT_EQ(text("LBL_PROMO"), "PAGUE R$ 9,90");
    EXPECT_EQ(child<QLabel>(display.get(), "LBL_PROMO")->y(), twips(4280));
    EXPECT_EQ(child<QLabel>(display.get(), "LBL_PROMO")->font().pointSizeF(), 50);
}

TEST_F(PriceDisplay_, ADescriptionLookUpListsTheMatchesAndAClickShowsAnother)
{
    promotion(203, "PAGLEV", "3", "2");
    // Slot 10 holds the searched text, so the display opens with the list below the price and
    // grows from 5850 to 9390 twips.
    handOver({201, "PETISCO A", "7890000000201", 10.0, "", "", "", "", "", "", "PETISCO"});
    open();
    auto* list = child<QTableWidget>(display.get(), "Flex1");
    EXPECT_TRUE(visible("Flex1"));
    EXPECT_EQ(display->height(), twips(9390));
    ASSERT_EQ(list->rowCount(), 3); // unit "IN" and inactive products are left out
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "Descrição");
    // Barcode, description, price, brand, code and loyalty price; class FID-05 takes 10,00 down to
    // 9,50.
    const QStringList first{"7890000000201", "PETISCO A", "10,00", "M1", "201", "9,50"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(list->item(0, c)->text(), first[c]);
    // Product 202 has no loyalty class, so its cell stays empty instead of repeating the full
    // price.
    EXPECT_EQ(list->item(1, 5)->text(), "");
    EXPECT_EQ(text("LBL_DESCR"), "PETISCO A");
    EXPECT_EQ(text("LBL_FIDELIDADE"), "Cliente Fidelidade paga mais barato: R$ 9,50");
    const QStringList faults = geometryFaults(display.get());
    EXPECT_TRUE(faults.isEmpty()) << "the list's titles and values are read whole:\n" << faults.join('\n').toStdString();

    // Stopped by hand, so that finding it active afterwards proves that choosing a row started it.
    timer()->stop();
    // Changing the current cell stands in for the customer's touch on the third row.
    list->setCurrentCell(2, 1);
    EXPECT_TRUE(timer()->isActive()); // the five seconds count again from the click
    EXPECT_EQ(text("LBL_CODIGO"), "203 ");
    EXPECT_EQ(text("LBL_COD_ALT"), " 7890000000203");
    EXPECT_EQ(text("LBL_PRECO"), "R$ 30,00");
    EXPECT_EQ(text("LBL_PROMO"), "Pague 3  Leve 2");
    EXPECT_FALSE(visible("LBL_FIDELIDADE"));
    // The list's loyalty price is the loyalty routine's, rules of the store included.
    EXPECT_EQ(Parametro[8].toString(), Format(fatorDaFidelidade(BuscaFidelidade(203, "FID-10", "M3")) * 30, "0.00"));
    // Product 202 has no promotion, so slot 4, filled by the row before, has to be emptied.
    list->setCurrentCell(1, 1);
    EXPECT_EQ(Parametro[4].toString(), ""); // the promotion of the third does not stay with the second
    EXPECT_FALSE(visible("LBL_PROMO"));
}

TEST_F(PriceDisplay_, AnEmptyListShowsTheProductHandedOver)
{
    // The text matches only product 204, which the list leaves out for its unit. With no rows, the
    // display falls back on the slots and keeps its low height.
    handOver({204, "PETISCO IN", "7890000000204", 5.0, "", "", "", "", "", "", "PETISCO IN"});
    open();
    EXPECT_FALSE(visible("Flex1"));
    EXPECT_EQ(display->height(), twips(5850));
    EXPECT_EQ(text("LBL_DESCR"), "PETISCO IN");
    EXPECT_EQ(text("LBL_PRECO"), "R$ 5,00");
}

// Each key gets a newly opened display. A null screen marks a key that opens nothing and just
// closes the window.
TEST_F(PriceDisplay_, KeysOpenTheCatalogueViewsWithTheFiveSecondsStoppedThenClose)
{
    handOver({123, "RACAO CAES 15KG", "b", 100.0, "", "", "", "", ""});
    struct Case {
        int key;
        const char* screen;
        const char* slot1;
    } const cases[] = {{Qt::Key_F2, "PrecosEspeciais", "RACAO CAES 15KG"},
                       {Qt::Key_F3, "EstoqueRapido", "RACAO CAES 15KG"},
                       {Qt::Key_F4, "GiroRapido", "RACAO CAES 15KG"},
                       {Qt::Key_Down, nullptr, nullptr},
                       {Qt::Key_A, nullptr, nullptr}};
    for (const Case& c : cases) {
        open();
        shown.clear();
        // Starts as true, so the check below fails if the hook never ran.
        bool timerDuring = true;
        QString slot0;
        // Runs at the moment the view is opened, the only point where the stopped timer can be
        // seen. Returning true keeps the view from running for real.
        whenShown = [&](QWidget*, bool modal) {
            EXPECT_TRUE(modal);
            timerDuring = timer()->isActive();
            slot0 = Parametro[0].toString();
            return true;
        };
        key(display.get(), c.key);
        EXPECT_FALSE(display->isVisible()) << c.key;
        EXPECT_EQ(shown, c.screen ? QStringList{c.screen} : QStringList()) << c.key;
        if (c.screen) {
            EXPECT_FALSE(timerDuring);
            // The view receives the code as the label shows it, with its trailing space.
            EXPECT_EQ(slot0, "123 ");
        }
        // Puts the plain code back, as the display has overwritten the slot that the next turn
        // opens from.
        Parametro[0] = 123;
    }
    // The hook refers to variables of the loop body, which no longer exist here.
    whenShown = nullptr;
    // The button keeps the display open and counts the five seconds again.
    open();
    shown.clear();
    child<QPushButton>(display.get(), "CMD_PrecoEspecial")->click();
    EXPECT_EQ(shown, QStringList{"PrecosEspeciais"});
    EXPECT_TRUE(display->isVisible());
    EXPECT_TRUE(timer()->isActive());
}

TEST_F(PriceDisplay_, FiveSecondsWithoutActionCloseTheDisplay)
{
    handOver({123, "RACAO CAES 15KG", "b", 100.0, "", "", "", "", ""});
    open();
    // Shortened to 20 ms to spare the real wait; the 5000 ms interval is checked in the first
    // display test. The loop below runs the events the timer needs to fire and gives up after two
    // seconds.
    timer()->setInterval(20);
    timer()->start();
    QElapsedTimer waited;
    waited.start();
    while (display->isVisible() && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(display->isVisible());
}

// Adds a local HTTP stub in place of the photo host and a photo folder inside the test's own
// folder.
class DisplayPhoto_ : public PriceDisplay_ {
protected:
    void SetUp() override
    {
        PriceDisplay_::SetUp();
        qputenv("FAUNORA_PHOTO_HOST", QStringLiteral("127.0.0.1:%1").arg(stub.port()).toLatin1());
        QDir(folder.path()).mkpath("FOTOS_PRODUTOS");
    }
    void TearDown() override
    {
        // The variable belongs to the whole process and would otherwise reach later tests.
        qunsetenv("FAUNORA_PHOTO_HOST");
        PriceDisplay_::TearDown();
    }
    // The photo is found by barcode, so the name always ends in .png whatever the bytes are; the
    // scan test writes JPEG data through here.
    void writePhoto(const QString& barcode, const QByteArray& bytes)
    {
        QFile file(folder.filePath("FOTOS_PRODUTOS/" + barcode + ".png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // At 15 twips a pixel the box is 295 pixels wide, so 147 is its middle. The alpha bits are
    // forced on because QColor::rgb() is opaque, leaving only the colour to compare.
    QRgb centre() { return child<PictureBox>(display.get(), "Picture1")->image().pixel(147, 147) | 0xFF000000u; }
    HttpStub stub;
};

TEST_F(DisplayPhoto_, ThePhotoFileOfTheBarcodeIsShownOrTheCheckerboard)
{
    writePhoto("b", png(50, 100, Qt::red));
    handOver({123, "RACAO CAES 15KG", "b", 100.0, "", "", "", "", ""});
    open();
    auto* box = child<PictureBox>(display.get(), "Picture1");
    EXPECT_EQ(box->size(), QSize(twips(4425), twips(4425)));
    EXPECT_EQ(centre(), QColor(Qt::red).rgb());
    // Kept in proportion, a 50 x 100 photo filling the 295 pixels of height covers about x 74 to
    // 221, so x 10 lies outside it.
    EXPECT_NE(box->image().pixel(10, 147) | 0xFF000000u, QColor(Qt::red).rgb()); // narrow photo: sides free
    display.reset();
    handOver({202, "PETISCO B", "7890000000202", 20.0, "", "", "", "", ""});
    open();
    box = child<PictureBox>(display.get(), "Picture1");
    // Product 202 has no photo file. The two points fall in squares of different colours, white
    // and the box's background.
    EXPECT_EQ(box->image().pixel(5, 5), QColor(Qt::white).rgb());
    EXPECT_EQ(box->image().pixel(40, 5), box->backColor().rgb());
}

// A product photo of a few hundred kB whose scans cost many times the ordinary picture of its pixels
// (250 empty AC first scans a component, 62 refinements of single coefficients a component, 23 full
// refinements: each held the price window seconds after Enter) shows the checkerboard, and the
// window opens in a moment.
TEST_F(DisplayPhoto_, APhotoThatDeclaresTooMuchDecodingShowsTheCheckerboardInAMoment)
{
    for (const repeats::PictureFile& file : repeats::jpegScanFiles()) {
        // Split into whole names, so a file is taken on an exact match and not on part of a name.
        if (!QByteArray("varredurasac.jpg coeficientes.jpg refinamentos23.jpg").split(' ').contains(file.fileName))
            continue;
        SCOPED_TRACE(file.name);
        writePhoto("b", file.bytes);
        handOver({123, "RACAO CAES 15KG", "b", 100.0, "", "", "", "", ""});
        QElapsedTimer clock;
        // Started before the window is built, so that loading the photo counts in the time; read
        // again before the checks, which do not.
        clock.start();
        open();
        const qint64 opened = clock.elapsed();
        std::printf("[ figures  ] the price window with %s: %lld ms\n", file.fileName, static_cast<long long>(opened));
        const auto* box = child<PictureBox>(display.get(), "Picture1");
        EXPECT_EQ(box->image().pixel(5, 5), QColor(Qt::white).rgb());
        EXPECT_EQ(box->image().pixel(40, 5), box->backColor().rgb());
        EXPECT_LT(opened, 1000);
        display.reset();
    }
}

TEST_F(DisplayPhoto_, ADoubleClickFetchesThePhotoAndOpensThePhotoScreen)
{
    writePhoto("b", png(20, 20, Qt::blue));
    handOver({123, "RACAO CAES 15KG", "b", 100.0, "", "", "", "", ""});
    open();
    auto* box = child<PictureBox>(display.get(), "Picture1");
    // sendEvent delivers the event before returning, so each check after the call sees its
    // outcome.
    const auto doubleClick = [&] {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    };
    // An error page keeps the old photo and says so; the photo screen still opens on it.
    stub.respond(200, "<html>erro</html>", "text/html");
    doubleClick();
    EXPECT_EQ(centre(), QColor(Qt::blue).rgb());
    EXPECT_TRUE(ui.lastPrompt().contains("A foto anterior foi mantida")) << ui.lastPrompt().toStdString();
    // Both ways of failing keep the blue photo: a 200 whose body is no picture, and an error
    // status.
    stub.respond(404, "", "text/plain");
    doubleClick();
    EXPECT_EQ(centre(), QColor(Qt::blue).rgb());
    // A good answer replaces the photo at once.
    shown.clear();
    // Drops the messages of the failed downloads, so the last check speaks only for the good
    // answer.
    ui.clear();
    QRgb atPhotoScreen = 0;
    bool timerDuring = true;
    whenShown = [&](QWidget*, bool) {
        // Taken as the photo screen opens: the new picture must already be in the box by then, not
        // just after the screen closes.
        atPhotoScreen = centre();
        timerDuring = timer()->isActive();
        return true;
    };
    stub.respond(200, png(30, 30, Qt::green), "image/png");
    doubleClick();
    // The barcode names the file asked of the host, and slot 20 hands the same barcode to the
    // photo screen.
    EXPECT_EQ(stub.requests().last().target, "/500x500/b.png");
    EXPECT_EQ(shown, QStringList{"CadastroProdutoFoto"});
    EXPECT_EQ(Parametro[20].toString(), "b");
    EXPECT_EQ(atPhotoScreen, QColor(Qt::green).rgb());
    EXPECT_FALSE(timerDuring);
    EXPECT_TRUE(timer()->isActive());
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(DisplayPhoto_, TheWrongPhotoNoticeNamesTheProductAndTheStore)
{
    SmtpPeer peer;
    ASSERT_TRUE(peer.isRunning()) << peer.startError().toStdString();
    registerMessagingScreens();
    // Sends the mail account to the local peer, so the notice is delivered inside the test.
    pointMailAccountAt(peer);
    // The mail window runs for real: it sends by itself and closes.
    whenShown = [](QWidget*, bool) { return false; };
    handOver({123, "RACAO CAES 15KG", "b", 100.0, "", "", "", "", ""});
    open();
    child<QPushButton>(display.get(), "cmd_FotoErrada")->click();
    // Cleared before the ASSERT below, which would leave the test at once on failure and keep the
    // settings in place.
    clearMailAccountSettings();
    EXPECT_TRUE(timer()->isActive());
    ASSERT_TRUE(peer.waitForMessages(1, 5000));
    const ReceivedMail mail = peer.messages().value(0);
    EXPECT_EQ(mail.rcptTos, QStringList{"fotos@faunora.com.br"});
    const QByteArray content = mail.content;
    // The headers end at the first blank line; the four characters of that separator are skipped
    // and the rest is decoded from base64.
    const qsizetype bodyStart = content.indexOf("\r\n\r\n");
    const QString body = QString::fromUtf8(QByteArray::fromBase64(content.mid(bodyStart + 4)));
    // The double spaces round the hyphen agree with the labels' own: "123 ", then " - ", then "
    // b".
    EXPECT_EQ(body, "O produto RACAO CAES 15KG pode star com uma foto errada.\r\nCodigo: 123  -  b\r\n"
                    "Origem Notificação: 5LOJA5");
}

} // namespace
