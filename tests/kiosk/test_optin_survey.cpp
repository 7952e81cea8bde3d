// The mobile-number opt-in and the interest survey as a customer uses them: the keypad's display and
// erase rules, the check mark and the advance, the survey's tiles and pictures, VOLTAR, the answers
// stored, the campaign text message and the opt-in's thank-you screen.
#include "core/gallery/ScreenGallery.h"
#include "core/messaging/CampaignCoupons.h"
#include "customer_flow_fixture.h"
#include "kiosk/SurveyAnswers.h"
#include "kiosk/SurveyScreen.h"
#include "kiosk/TOTEM.h"
#include "kiosk/TOTEM_CELULAR.h"

#include <QDir>
#include <QImage>
#include <QLabel>

using namespace faunora;
using namespace faunora::test;

namespace {

class OptIn_ : public CustomerFlowTest {
protected:
    void SetUp() override
    {
        CustomerFlowTest::SetUp();
        if (IsSkipped())
            return;
        whenShown = [this](QWidget*, bool) {
            handedOver << Parametro[15].toString() + "|" + Parametro[12].toString();
            return true;
        };
        screen = std::make_unique<TOTEM_CELULAR>();
        showActive(screen.get());
    }
    void touch(const QString& keys) { keypad(screen.get(), keys); }
    void reopen()
    {
        screen = std::make_unique<TOTEM_CELULAR>();
        showActive(screen.get());
    }
    QString display() const { return child<QLabel>(screen.get(), "LBL_CELULAR")->text(); }
    bool marked() const { return child<QLabel>(screen.get(), "lbl_check(0)")->isVisible(); }

    std::unique_ptr<TOTEM_CELULAR> screen;
    QStringList handedOver;
};

TEST_F(OptIn_, TheKeypadPunctuatesErasesAndMarksAsTheNumberIsTyped)
{
    struct Case {
        const char* keys;
        const char* display;
        bool mark;
    };
    const Case cases[] = {
        {"", "(__) _____-____", false},
        {"1", "(1", false},
        {"19", "(19) ", false},
        {"19<", "(1", false},           // ") " goes with the second digit of the area code
        {"19<<", "(__) _____-____", false},
        {"1<<", "(__) _____-____", false},
        {"1998765", "(19) 98765-", false},
        {"1998765<", "(19) 9876", false}, // the hyphen goes with the digit before it
        {"1998765432", "(19) 98765-432", false},
        {"19987654321", "(19) 98765-4321", true},
        {"199876543210", "(19) 98765-4321", true}, // a sixteenth character is never typed
        {"19787654321", "(19) 78765-4321", true},
        {"1978765432", "(19) 78765-432", true},   // 7: marked from the eighth digit
        {"1978765432<", "(19) 78765-43", false},  // only erasing hides the mark
        {"19387654321", "(19) 38765-4321", false}, // 3 never marks
        {"19E", "(19) ", false},                  // ENTRA types nothing
    };
    for (const Case& c : cases) {
        reopen();
        touch(QString::fromLatin1(c.keys));
        EXPECT_EQ(display(), c.display) << c.keys;
        EXPECT_EQ(marked(), c.mark) << c.keys;
    }
    // A physical keyboard: the digit row and the numeric pad with Num Lock off type, its digits with
    // Num Lock on do not; Backspace erases.
    reopen();
    for (int k : {Qt::Key_1, Qt::Key_PageUp, Qt::Key_Backspace, Qt::Key_Down})
        QTest::keyClick(screen.get(), Qt::Key(k));
    QTest::keyClick(screen.get(), Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(display(), "(12) ");
    EXPECT_TRUE(handedOver.isEmpty());
}

TEST_F(OptIn_, AVANCARAndEnterTakeAnyWholeNumberENTRAOnlyAMarkedOne)
{
    struct Case {
        const char* number;
        const char* how; // "A" AVANÇAR, "E" ENTRA, "\n" Enter
        bool opens;
    };
    const Case cases[] = {
        {"19987654321", "A", true}, {"19987654321", "E", true}, {"19987654321", "\n", true},
        {"19387654321", "E", false}, {"19387654321", "A", true}, {"19387654321", "\n", true},
        {"1978765432", "E", false}, {"1978765432", "A", false}, {"1978765432", "\n", false}, // marked, but short
        {"199876", "A", false},
    };
    for (const Case& c : cases) {
        reopen();
        handedOver.clear();
        shown.clear();
        Parametro[12] = QStringLiteral("FIDELIDADE"); // a sign-up earlier in the run
        touch(QString::fromLatin1(c.number));
        if (*c.how == '\n') {
            QTest::keyClick(screen.get(), Qt::Key_Return);
            QCoreApplication::processEvents(); // the advance comes once the key has been handled
        } else {
            touch(QString::fromLatin1(c.how));
        }
        EXPECT_EQ(shown.contains("TOTEM_CELULAR_AREA"), c.opens) << c.number << " " << c.how;
        if (c.opens) {
            EXPECT_EQ(handedOver, QStringList{display() + "|"}) << c.number << " " << c.how;
        }
    }
}

class Survey_ : public CustomerFlowTest {
protected:
    static QStringList marks(QWidget* s)
    {
        QStringList chosen;
        for (QLabel* l : s->findChildren<QLabel*>())
            if (l->objectName().startsWith("lbl_check(") && l->isVisible())
                chosen << l->objectName();
        chosen.sort();
        return chosen;
    }
};

TEST_F(Survey_, TilesToggleTheirMarksAndThePicturesAreFoundByTheirIndexAlone)
{
    const QString folder_ = folder.filePath("TOTEM/PRODUTOS");
    QDir().mkpath(folder_);
    QImage picture(240, 130, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder_ + "/3.jpg"));
    ASSERT_TRUE(picture.save(folder_ + "/04.jpg")); // a leading zero: not tile 4's
    SurveyScreen produtos("TOTEM_CELULAR_PRODUTOS");
    showActive(&produtos);
    for (int i : {3, 4})
        EXPECT_EQ(child<QWidget>(&produtos, QStringLiteral("img_AREA(%1)").arg(i))->findChildren<QLabel*>().size(), i == 3 ? 1 : 0);
    for (int i : {13, 3, 5, 3, 0})
        tap(&produtos, QStringLiteral("img_AREA(%1)").arg(i));
    EXPECT_EQ(produtos.lista(), "P00,P05,P13,");
    // A touch on a mark is one on its tile.
    clickAt(child<QWidget>(&produtos, "lbl_check(5)"));
    EXPECT_EQ(produtos.lista(), "P00,P13,");

    SurveyScreen areas("TOTEM_CELULAR_AREA");
    showActive(&areas);
    EXPECT_EQ(areas.lista(), "");
    for (int i = 0; i < 7; ++i)
        tap(&areas, QStringLiteral("img_AREA(%1)").arg(i));
    EXPECT_EQ(areas.lista(), "A00,A01,A02,A03,A04,A05,A06,");
    EXPECT_EQ(areas.lista().size(), 28);
    // The number as the opt-in shows it and as the sign-up's box gives it: the same eleven digits.
    EXPECT_EQ(numeroDoCelular("(19) 98765-4321"), "19987654321");
    EXPECT_EQ(numeroDoCelular("(19)987654321"), "19987654321");
}

// A chosen tile's mark stands in the tile's corner beside its picture, never over the brand it shows;
// the picture keeps its proportions.
TEST_F(Survey_, AChosenTilesMarkLeavesItsPictureWhole)
{
    const QString marcas = folder.filePath("TOTEM/MARCAS");
    QDir().mkpath(marcas);
    QImage picture(240, 130, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(picture.save(QStringLiteral("%1/%2.jpg").arg(marcas).arg(i)));
    SurveyScreen brands("TOTEM_CELULAR_MARCAS");
    showActive(&brands);
    for (int i = 0; i < 14; ++i)
        tap(&brands, QStringLiteral("img_AREA(%1)").arg(i));
    EXPECT_EQ(marks(&brands).size(), 14);
    EXPECT_EQ(geometryFaults(&brands), QStringList());
    const QLabel* shown = child<QWidget>(&brands, "img_AREA(0)")->findChild<QLabel*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(double(shown->width()) / shown->height(), 240.0 / 130.0, 0.05);
}

TEST_F(Survey_, VoltarClosesOnlyTheTopScreenAndTheAnswersAreThoseOfTheScreensConfirmed)
{
    coupon("CEL-9", campaign("CELULAR", "Oferta|Cupom XXX.XXX.XXX-X", ",5,"));
    showForReal();
    Parametro[15] = QStringLiteral("(19) 98765-4321");
    Parametro[12] = QString();
    QStringList productMarksBack;
    QStringList brandMarksAgain;
    walk({
        {"TOTEM_CELULAR_AREA",
         [](QWidget* s) {
             tap(s, "img_AREA(2)");
             tap(s, "img_AVANCA");
         }},
        {"TOTEM_CELULAR_PRODUTOS",
         [&](QWidget* s) {
             tap(s, "img_AREA(5)");
             tap(s, "img_AVANCA"); // on to the brands, which the customer leaves by VOLTAR
             productMarksBack = marks(s);
             tap(s, "img_AVANCA");
         }},
        {"TOTEM_CELULAR_MARCAS",
         [](QWidget* s) {
             tap(s, "img_AREA(1)");
             tap(s, "IMG_SAIR");
         }},
        {"TOTEM_CELULAR_MARCAS",
         [&](QWidget* s) {
             brandMarksAgain = marks(s);
             tap(s, "img_AVANCA");
         }},
        {"TOTEM_CELULAR_CONFIRMACAO", [this](QWidget* s) { endWaitOf(s); }},
    });
    openScreenModal("TOTEM_CELULAR_AREA");
    ASSERT_TRUE(flowEnds(5)) << stepsDone;
    EXPECT_EQ(productMarksBack, QStringList{"lbl_check(5)"});
    EXPECT_TRUE(brandMarksAgain.isEmpty());
    EXPECT_EQ(answers(), (QList<QStringList>{{"19987654321", "AREA", "A02,"},
                                             {"19987654321", "PRODUTOS", "P05,"},
                                             {"19987654321", "MARCAS", ""}}));
    // The campaign's text with its code, the code marked with a CPF of one blank.
    EXPECT_EQ(sentNumbers(), QStringList{"19987654321"});
    EXPECT_EQ(sentTexts(), QStringList{"Oferta\rCupom CEL-9"});
    EXPECT_EQ(couponRow("CEL-9"), (QVariantList{1, " "}));
}

TEST_F(Survey_, AnOptInFromTheKioskHomeEndsOnItsOwnThankYouAndTheHomeIsBack)
{
    Parametro[12] = QStringLiteral("FIDELIDADE"); // a loyalty sign-up earlier in the same run
    showForReal();
    TOTEM home;
    showActive(&home);
    QStringList atThankYou;
    walk({
        {"TOTEM_CELULAR",
         [](QWidget* s) { keypad(s, "19987654321E"); }}, // ENTRA, the number marked
        {"TOTEM_CELULAR_AREA", [](QWidget* s) { tap(s, "img_AVANCA"); }},
        {"TOTEM_CELULAR_PRODUTOS", [](QWidget* s) { tap(s, "img_AVANCA"); }},
        {"TOTEM_CELULAR_MARCAS", [](QWidget* s) { tap(s, "img_AVANCA"); }},
        {"TOTEM_CELULAR_CONFIRMACAO",
         [&](QWidget* s) {
             atThankYou = openScreens();
             endWaitOf(s);
         }},
    });
    tap(&home, "Image4");
    ASSERT_TRUE(flowEnds(5)) << stepsDone;
    EXPECT_EQ(atThankYou, QStringList({"TOTEM", "TOTEM_CELULAR", "TOTEM_CELULAR_AREA", "TOTEM_CELULAR_CONFIRMACAO",
                                       "TOTEM_CELULAR_MARCAS", "TOTEM_CELULAR_PRODUTOS"}));
    EXPECT_EQ(waits.value("TOTEM_CELULAR_CONFIRMACAO"), 5000);
    EXPECT_EQ(openScreens(), QStringList{"TOTEM"});
    // No campaign: the fixed confirmation of a registered number.
    EXPECT_EQ(sentTexts(), QStringList{QString::fromUtf16(kCelularCadastrado) + "\r\r" + QString::fromUtf16(kAssinatura)});
    EXPECT_EQ(answers().size(), 3);

    // The next customer finds the keypad empty.
    QString display;
    stepsDone = 0;
    walk({{"TOTEM_CELULAR", [&](QWidget* s) {
               display = child<QLabel>(s, "LBL_CELULAR")->text();
               tap(s, "IMG_SAIR");
           }}});
    tap(&home, "Image4");
    ASSERT_TRUE(flowEnds(1));
    EXPECT_EQ(display, "(__) _____-____");
}

} // namespace
