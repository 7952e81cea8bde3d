// The kiosk's main screen (its window, touch quadrants, look-up box and operator keys), the price-check
// window, the promotions carousel and the store pictures.
#include "core/gallery/ScreenGallery.h"
#include "core/startup/EndRun.h"
#include "fuzz/repeats/PictureRepeats.h"
#include "kiosk/ConsultaPreco.h"
#include "kiosk/TOTEM.h"
#include "kiosk/TOTEM_LOJAS.h"
#include "kiosk/TOTEM_PROMOS.h"
#include "kiosk_fixture.h"
#include "platform/FormHelpers.h"
#include "support/Pictures.h"
#include "support/ReadBudget.h"
#include "support/RealEvents.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QImage>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSaveFile>
#include <QtEndian>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

// Suites here use the central database.
static_assert(std::is_base_of_v<CoreDbTest, KioskTest>);

class KioskScreens_ : public KioskTest {
protected:
    void SetUp() override
    {
        KioskTest::SetUp();
        if (IsSkipped())
            return;
        setEndRunHookForTests([] {});
        whenShown = [this](QWidget* w, bool modal) {
            EXPECT_TRUE(modal) << w->objectName().toStdString();
            if (w->objectName() == "Senha") {
                prompts.push_back(Acesso[0].toInt());
                Acesso[1] = grant;
                Acesso[2] = grant ? "ACESSO LIBERADO" : "SENHA INCORRETA";
                Acesso[3] = "005 - MARIA";
            }
            return true;
        };
    }
    void TearDown() override
    {
        setEndRunHookForTests({});
        KioskTest::TearDown();
    }
    void picture(const QString& relative, QColor colour)
    {
        const QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path, "JPG"));
    }
    static QRgb colourOf(QLabel* label)
    {
        return label->pixmap().isNull() ? 0 : label->pixmap().toImage().pixel(20, 20) | 0xFF000000u;
    }
    void typeKeys(QWidget* target, const QString& keys)
    {
        for (QChar c : keys)
            key(target, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - 'A'), c);
    }

    std::vector<int> prompts;
    bool grant = true;
};

// Close in colour: a JPEG keeps colours only roughly.
bool near(QRgb a, QColor b)
{
    return std::abs(qRed(a) - b.red()) < 24 && std::abs(qGreen(a) - b.green()) < 24 && std::abs(qBlue(a) - b.blue()) < 24;
}

TEST_F(KioskScreens_, TheMainScreenIsABorderlessKioskWindowWithItsQuadrants)
{
    TOTEM totem;
    EXPECT_EQ(totem.windowTitle(), "Form5");
    EXPECT_EQ(totem.size(), QSize(1024, 768));
    EXPECT_TRUE(totem.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(totem.windowFlags().testFlag(Qt::Tool)); // not in the task bar
    auto* version = child<QLabel>(&totem, "Versao");
    EXPECT_TRUE(version->text().startsWith("V. "));
    // The version keeps clear of the window's left edge: its first columns are only its green.
    totem.show();
    const QImage versionPixels = version->grab().toImage();
    for (int y = 0; y < versionPixels.height(); ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(versionPixels.pixelColor(x, y), QColor(0, 192, 0)) << x << "," << y;
    EXPECT_EQ(child<QWidget>(&totem, "Image2")->geometry(), QRect(516, 0, 508, 382));
    EXPECT_EQ(child<QWidget>(&totem, "Text1")->geometry(), QRect(768, 732, 205, 19));
    EXPECT_EQ(child<QWidget>(&totem, "Image1")->focusPolicy(), Qt::NoFocus);
    Acesso[4] = "5";
    const char* const screens[] = {"TOTEM_CADASTRO_PRE", "TOTEM_PROMOS", "TOTEM_LOJAS", "TOTEM_CELULAR"};
    for (int i = 0; i < 4; ++i)
        touch(child<QWidget>(&totem, QStringLiteral("Image%1").arg(i + 1)));
    EXPECT_EQ(shown, QStringList(std::begin(screens), std::end(screens)));
    EXPECT_EQ(Acesso[3].toString(), "000 - TOTEM");
    EXPECT_EQ(Acesso[4].toString(), "");
}

TEST_F(KioskScreens_, OperatorKeysNeedThreePressesInARow)
{
    struct Case {
        const char* keys;
        bool ended;
        QStringList opened;
        std::vector<int> prompts;
    };
    const Case cases[] = {
        {"SSS", true, {}, {}},
        {"SS7S", false, {}, {}},
        {"SS7SSS", true, {}, {}},
        {"TTGT", false, {}, {}},
        {"TTT", false, {"frm_AgendaLoja"}, {0}},
        {"GGG", false, {"GONDOLA1"}, {0}},
        {"TTTT", false, {"frm_AgendaLoja"}, {0}},
    };
    for (const Case& c : cases) {
        setEndRunHookForTests([] {});
        TOTEM totem;
        shown.clear();
        prompts.clear();
        auto* box = child<QLineEdit>(&totem, "Text1");
        box->setText("123");
        typeKeys(box, c.keys);
        EXPECT_EQ(runEndRequested(), c.ended) << c.keys;
        EXPECT_EQ(shown.filter(QRegularExpression("^(?!Senha$)")), c.opened) << c.keys;
        EXPECT_EQ(prompts, c.prompts) << c.keys;
    }
}

TEST_F(KioskScreens_, ARefusedPasswordShowsTheRefusalAndAFourthKeyAsksNothing)
{
    grant = false;
    TOTEM totem;
    auto* box = child<QLineEdit>(&totem, "Text1");
    typeKeys(box, "TTTT");
    EXPECT_EQ(prompts, std::vector<int>{0});
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes().at(0).prompt, "SENHA INCORRETA");
    EXPECT_EQ(ui.msgBoxes().at(0).title, "CONTROLE DE ACESSO");
    EXPECT_FALSE(shown.contains("frm_AgendaLoja"));
}

// The kiosk is a touch screen: the boxes it shows have large text and buttons a finger can hit; the
// store menu that opened it has its own boxes back once it closes.
TEST_F(KioskScreens_, TheKiosksBoxesHaveLargeTextAndFingerSizeButtons)
{
    grant = false;
    double points = 0;
    QSize button;
    {
        TOTEM totem;
        totem.show();
        setUiResponder(nullptr); // the box itself, as the customer sees it
        whenModalShows([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            points = box->font().pointSizeF();
            button = box->buttons().value(0)->size();
            box->buttons().value(0)->click();
        });
        typeKeys(child<QLineEdit>(&totem, "Text1"), "TTT"); // the refusal of a wrong password
        setUiResponder(&ui);
    }
    EXPECT_GE(points, 16);
    EXPECT_GE(button.width(), 120);
    EXPECT_GE(button.height(), 56);
    const auto afterwards = makeMessageBox({"OK?", vbOKOnly, "Loja", false});
    EXPECT_LT(afterwards->font().pointSizeF(), 16);
}

TEST_F(KioskScreens_, TheMainBoxLooksUpBarcodesAndThePriceCheckCodesToo)
{
    product(123, "7890000000123", "RACAO CAES 15KG", 100.0);
    TOTEM totem;
    auto* box = child<QLineEdit>(&totem, "Text1");
    for (const char* typed : {"123", "7890000000123"}) {
        box->setText(typed);
        key(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), "");
    }
    EXPECT_EQ(shown, QStringList{"TOTEM_PRECO"});

    ConsultaPreco check;
    EXPECT_EQ(check.windowTitle(), "Consulta de Preço");
    EXPECT_EQ(check.size(), QSize(twips(8295), twips(855)));
    box = child<QLineEdit>(&check, "Text1");
    box->setText("123");
    key(box, Qt::Key_Return);
    EXPECT_EQ(shown, (QStringList{"TOTEM_PRECO", "TOTEM_PRECO"}));
    check.show();
    key(box, Qt::Key_Escape);
    EXPECT_FALSE(check.isVisible());
}

class Carousel_ : public KioskScreens_ {
protected:
    void addPromotions(int count, const QString& tipo = "PAGLEV")
    {
        for (int i = 1; i <= count; ++i) {
            product(300 + i, QStringLiteral("78900003%1").arg(i, 2, 10, QChar('0')), QStringLiteral("PRODUTO %1").arg(i),
                    10.0);
            promotion(300 + i, tipo, "2", "3", {}, "05,", QStringLiteral("PROMO %1").arg(i, 2, 10, QChar('0')));
        }
    }
    TOTEM_PROMOS* open()
    {
        promos = std::make_unique<TOTEM_PROMOS>();
        promos->show();
        return promos.get();
    }
    int tilesShown()
    {
        int n = 0;
        for (int i = 1; i <= 6; ++i)
            n += child<QLabel>(promos.get(), QStringLiteral("LBL_PRODUTO(%1)").arg(i))->isVisible();
        return n;
    }
    bool arrowShown() { return child<QWidget>(promos.get(), "img_AVANCA")->isVisible(); }
    QLabel* label(const char* name, int tile)
    {
        return child<QLabel>(promos.get(), QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(tile));
    }
    // Showing the screen again loads its first page again, on the same tiles.
    void reopen()
    {
        promos->hide();
        promos->show();
    }
    void next() { touch(child<QWidget>(promos.get(), "img_AVANCA")); }
    void previous() { touch(child<QWidget>(promos.get(), "img_VOLTA")); }

    std::unique_ptr<TOTEM_PROMOS> promos;
};

TEST_F(Carousel_, PagesOfSixWithTheNextArrowFromFivePromotionsOn)
{
    struct Case {
        int promotions;
        int firstPage;
        bool arrow;
        int secondPage;
        int pageAfterNext;
    } const cases[] = {{0, 0, true, 0, -1}, {5, 5, true, 0, 0}, {6, 6, true, 0, 0}, {7, 6, true, 1, 1}};
    for (const Case& c : cases) {
        truncateTables({"faunoradb2.produtos", "faunoradb2.promocoes"});
        addPromotions(c.promotions);
        open();
        SCOPED_TRACE(c.promotions);
        EXPECT_EQ(tilesShown(), c.firstPage);
        EXPECT_EQ(arrowShown(), c.arrow);
        EXPECT_EQ(promos->page(), c.promotions == 0 ? -1 : 0);
        next();
        EXPECT_EQ(tilesShown(), c.secondPage);
        EXPECT_EQ(promos->page(), c.pageAfterNext);
        if (c.promotions == 7) {
            EXPECT_FALSE(arrowShown());
            EXPECT_EQ(label("LBL_PRODUTO", 1)->text(), "PROMO 07");
            previous();
            EXPECT_EQ(promos->page(), 0);
            EXPECT_EQ(tilesShown(), 6);
        }
        previous();
        EXPECT_EQ(promos->page(), c.promotions == 0 ? -1 : 0);
    }
}

TEST_F(Carousel_, EachTypeHasItsTwoLinesAndOtherTypesShowNone)
{
    struct Case {
        const char* tipo;
        const char* arg1;
        const char* arg2;
        int arg1Points;
    } const cases[] = {{"PAGLEV", "PAGUE 2", "LEVE 3", 22},
                       {"DE_POR", "DE R$ 2,00", "POR R$ 3,00", 22}, // prices in the price display's form
                       {"PARTIR_P", "A PARTIR DE 2", "APENAS R$ 3,00", 22},
                       {"PARTIR_D", "A PARTIR DE 2", "3% DE DESC.", 22},
                       {"OUTRA_P", "A PARTIR DE 2", "3% DE DESC.", 22},
                       {"OUTRA_D", "A PARTIR DE 2", "3% DE DESC.", 22},
                       {"FIDELIDADE", "EXCLUSIVO FIDELIDADE", "R$ 3,00", 14}};
    addPromotions(1, "DE_POR");
    open();
    for (const Case& c : cases) {
        execProdutos("UPDATE promocoes SET Tipo = ?", {c.tipo});
        reopen();
        EXPECT_EQ(label("LBL_ARG1", 1)->text(), c.arg1) << c.tipo;
        EXPECT_EQ(label("LBL_ARG2", 1)->text(), c.arg2) << c.tipo;
        EXPECT_EQ(label("LBL_ARG1", 1)->font().pointSizeF(), c.arg1Points) << c.tipo;
        EXPECT_TRUE(label("LBL_ARG1", 1)->alignment().testFlag(Qt::AlignLeft)) << c.tipo;
        EXPECT_TRUE(label("LBL_ARG2", 1)->alignment().testFlag(Qt::AlignRight)) << c.tipo;
    }
    // A gift shows no stale text of the tile's last promotion.
    execProdutos("UPDATE promocoes SET Tipo = 'BRINDE'");
    reopen();
    EXPECT_TRUE(label("LBL_PRODUTO", 1)->isVisible());
    EXPECT_FALSE(label("LBL_ARG1", 1)->isVisible());
    EXPECT_FALSE(label("LBL_ARG2", 1)->isVisible());
}

TEST_F(Carousel_, ALineWiderThanItsTileIsShownSmallerAndWholeAndTheNextTakesTheDesignedSize)
{
    addPromotions(1, "PARTIR_P");
    execProdutos("UPDATE promocoes SET ARG2 = '1.216,90'");
    open();
    QLabel* line = label("LBL_ARG2", 1);
    EXPECT_EQ(line->text(), "APENAS R$ 1216,90");
    EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->width());
    EXPECT_LT(line->font().pointSizeF(), 21.75);
    execProdutos("UPDATE promocoes SET ARG2 = '3'");
    reopen();
    EXPECT_DOUBLE_EQ(label("LBL_ARG2", 1)->font().pointSizeF(), 21.75);
}

TEST_F(Carousel_, TilePhotosFallBackToTheNoPhotoPicture)
{
    addPromotions(3);
    execProdutos("UPDATE promocoes SET imagem = 1 WHERE CodigoProduto IN ('301', '302')");
    picture("FOTOS_PRODUTOS/7890000301.jpg", Qt::red);
    picture("FOTOS_PRODUTOS/7890000303.jpg", Qt::green); // imagem 0: not used
    open();
    EXPECT_EQ(label("PROMO1", 1)->pixmap().isNull(), false);
    EXPECT_TRUE(near(colourOf(label("PROMO1", 1)), Qt::red));
    // Without semfoto.jpg the tiles stay empty.
    EXPECT_TRUE(label("PROMO1", 2)->pixmap().isNull());
    EXPECT_TRUE(label("PROMO1", 3)->pixmap().isNull());
    picture("FOTOS_PRODUTOS/semfoto.jpg", Qt::blue);
    reopen();
    EXPECT_TRUE(near(colourOf(label("PROMO1", 2)), Qt::blue));
    EXPECT_TRUE(near(colourOf(label("PROMO1", 3)), Qt::blue));
}

// A photo file whose frame claims 8000 x 8000 pixels over the data of 16 x 16, which a decoder that
// makes up missing data would fill: it keeps no picture rule, and the tile shows the no-photo picture.
TEST_F(Carousel_, ATilePhotoOverThePictureRuleShowsTheNoPhotoPictureWithoutMemoryGrowing)
{
    addPromotions(1);
    execProdutos("UPDATE promocoes SET imagem = 1");
    QByteArray hollow = imageBytes(solid(16, 16, Qt::red), "JPEG");
    const qsizetype frame = hollow.indexOf("\xff\xc0");
    ASSERT_GT(frame, 0);
    qToBigEndian(quint16(8000), hollow.data() + frame + 5);
    qToBigEndian(quint16(8000), hollow.data() + frame + 7);
    QSaveFile file(folder.filePath("FOTOS_PRODUTOS/7890000301.jpg"));
    QDir().mkpath(QFileInfo(file.fileName()).path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(hollow) == hollow.size() && file.commit());
    picture("FOTOS_PRODUTOS/semfoto.jpg", Qt::blue);
    const ReadCost cost = measureRead([&] { open(); });
    EXPECT_TRUE(near(colourOf(label("PROMO1", 1)), Qt::blue));
    EXPECT_LT(cost.peakGrowthMiB, 128); // its pixels alone would take 244 MiB
}

// Product photos that declare far more decoding than a picture of their pixels takes from any encoder,
// each of which held "VEJA AS PROMOÇÕES" for seconds: a DC of 27 bits a block then 430 refinements of
// single coefficients (3.9 MB), 500 empty scans each padded with 8 kB of zeros, 250,000 empty comments;
// and photos of a few hundred kB each costing many times the ordinary picture of their pixels: 250
// empty AC first scans a component, 62 refinements of single coefficients a component, 23 full
// refinements. Their tiles show the no-photo picture, and the screen opens in a moment.
TEST_F(Carousel_, TilePhotosThatDeclareTooMuchDecodingShowTheNoPhotoPictureInAMoment)
{
    QList<repeats::PictureFile> files;
    for (const repeats::PictureFile& file : repeats::jpegScanFiles())
        if (QByteArray("refinamentos.jpg enchimento.jpg comentarios250mil.jpg varredurasac.jpg coeficientes.jpg refinamentos23.jpg")
                .split(' ')
                .contains(file.fileName))
            files << file;
    ASSERT_EQ(files.size(), 6);
    addPromotions(6);
    execProdutos("UPDATE promocoes SET imagem = 1");
    for (int i = 0; i < 6; ++i) {
        QSaveFile file(folder.filePath(QStringLiteral("FOTOS_PRODUTOS/78900003%1.jpg").arg(i + 1, 2, 10, QChar('0'))));
        QDir().mkpath(QFileInfo(file.fileName()).path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(files[i].bytes) == files[i].bytes.size() && file.commit());
    }
    picture("FOTOS_PRODUTOS/semfoto.jpg", Qt::blue);
    const ReadCost cost = measureRead([&] { open(); });
    std::printf("[ figures  ] six tiles of costly photos: %.2f s, %lld MiB\n", cost.seconds,
                static_cast<long long>(cost.peakGrowthMiB));
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(near(colourOf(label("PROMO1", i)), Qt::blue)) << files[i - 1].name;
    EXPECT_LT(cost.seconds, 3); // each took seconds, in an optimised build too
}

// Six camera photos of 8000 x 6000 open on their tiles decoded at the tile's size (Qt's JPEG decoder
// reads an eighth of their scale), not at theirs: 1.1 GiB of pixels never made, each tile its photo.
TEST_F(Carousel_, SixCameraPhotosOpenAtTheSizeOfTheirTiles)
{
    addPromotions(6);
    execProdutos("UPDATE promocoes SET imagem = 1");
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};
    for (int i = 1; i <= 6; ++i) {
        QSaveFile file(folder.filePath(QStringLiteral("FOTOS_PRODUTOS/78900003%1.jpg").arg(i, 2, 10, QChar('0'))));
        QDir().mkpath(QFileInfo(file.fileName()).path());
        const QByteArray photo = photoJpeg(8000, 6000, colours[i - 1]);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(photo) == photo.size() && file.commit());
    }
    const ReadCost cost = measureRead([&] { open(); });
    std::printf("[ figures  ] six tiles of 8000 x 6000 photos: %.2f s, %lld MiB\n", cost.seconds,
                static_cast<long long>(cost.peakGrowthMiB));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(near(colourOf(label("PROMO1", i)), colours[i - 1])) << i;
        EXPECT_LE(label("PROMO1", i)->pixmap().width(), 2 * label("PROMO1", i)->width()) << i;
    }
    EXPECT_LT(cost.peakGrowthMiB, 64);
}

// A phone photo taken upright is stored on its side, its orientation saying so: its tile shows it
// upright, the stored left half (red) on top and the right half (blue) below, as the customer took it.
TEST_F(Carousel_, APhotoTakenUprightShowsUprightOnItsTile)
{
    addPromotions(1);
    execProdutos("UPDATE promocoes SET imagem = 1");
    QImage stored(400, 300, QImage::Format_RGB32);
    stored.fill(Qt::red);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x)
            stored.setPixel(x, y, qRgb(0, 0, 255));
    QSaveFile file(folder.filePath(QStringLiteral("FOTOS_PRODUTOS/78900003%1.jpg").arg(1, 2, 10, QChar('0'))));
    QDir().mkpath(QFileInfo(file.fileName()).path());
    const QByteArray photo = withOrientation(imageBytes(stored, "JPEG"), 6);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(photo) == photo.size() && file.commit());
    open();
    QLabel* tile = label("PROMO1", 1);
    EXPECT_GT(tile->pixmap().height(), tile->pixmap().width());
    const QImage seen = tile->grab().toImage();
    EXPECT_TRUE(near(seen.pixel(seen.width() / 2, seen.height() / 5), Qt::red));
    EXPECT_TRUE(near(seen.pixel(seen.width() / 2, seen.height() * 4 / 5), Qt::blue));
}

// Descriptions of two lines stand above the photos ("SEM FOTO" where a product has none), not over them.
TEST_F(Carousel_, TheDescriptionsStandClearOfThePhotos)
{
    picture("FOTOS_PRODUTOS/semfoto.jpg", Qt::gray);
    addPromotions(6);
    execProdutos("UPDATE promocoes SET DescricaoProduto = CONCAT('RACAO PREMIUM CAES ', DescricaoProduto)");
    open();
    ASSERT_EQ(tilesShown(), 6);
    EXPECT_EQ(geometryFaults(promos.get()), QStringList());
}

TEST_F(Carousel_, OnlyTheBackgroundAndTheArrowsProlongTheThirtySeconds)
{
    addPromotions(2);
    open();
    auto* timer = child<QTimer>(promos.get(), "Timer1");
    EXPECT_EQ(timer->interval(), 30000);
    EXPECT_TRUE(timer->isActive());
    timer->stop();
    touch(label("PROMO1", 1));
    touch(label("LBL_ARG1", 2));
    EXPECT_FALSE(timer->isActive());
    touch(promos.get(), QPoint(500, 750));
    EXPECT_TRUE(timer->isActive());
    timer->stop();
    previous();
    EXPECT_TRUE(timer->isActive());
    touch(child<QWidget>(promos.get(), "IMG_SAIR"));
    EXPECT_FALSE(promos->isVisible());
    EXPECT_FALSE(timer->isActive());
}

TEST_F(Carousel_, AnUnreachableDatabaseLeavesTheTilesEmpty)
{
    addPromotions(2);
    CnStringProdutos = testCnStringProdutos().replace("faunoradb2", "sem_esquema");
    open();
    EXPECT_EQ(tilesShown(), 0);
    next();
    EXPECT_EQ(tilesShown(), 0);
}

TEST_F(KioskScreens_, StorePicturesShowOnTouchAndMissingOnesAreIgnored)
{
    picture("TOTEM/LOJAS/5.JPG", Qt::red);
    picture("TOTEM/LOJAS/0.JPG", Qt::blue);
    TOTEM_LOJAS lojas;
    lojas.show();
    auto* panel = child<QLabel>(&lojas, "IMG_LOJA");
    EXPECT_TRUE(panel->pixmap().isNull());
    EXPECT_EQ(child<QWidget>(&lojas, "IMG_ICONE(5)")->geometry(), QRect(21, 168, 190, 136));
    EXPECT_EQ(child<QWidget>(&lojas, "IMG_ICONE(0)")->geometry(), QRect(813, 315, 190, 136));
    touch(child<QWidget>(&lojas, "IMG_ICONE(5)"));
    EXPECT_TRUE(near(colourOf(panel), Qt::red));
    touch(child<QWidget>(&lojas, "IMG_ICONE(3)"));
    EXPECT_TRUE(near(colourOf(panel), Qt::red));
    touch(child<QWidget>(&lojas, "IMG_ICONE(0)"));
    EXPECT_TRUE(near(colourOf(panel), Qt::blue));
    touch(child<QWidget>(&lojas, "IMG_SAIR"));
    EXPECT_FALSE(lojas.isVisible());
}

} // namespace
