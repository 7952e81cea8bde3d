// The loyalty sign-up screen as a customer uses it: its steps and pictures, the on-screen keyboard,
// and the personal-data fields with their focus, Enter and postal-code rules.
#include "kiosk/KioskKit.h"
#include "signup_fixture.h"
#include "support/Pictures.h"
#include "support/ReadBudget.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

using namespace faunora;
using namespace faunora::test;

namespace {

class SignUpScreen_ : public SignUpTest {
protected:
    void SetUp() override
    {
        SignUpTest::SetUp();
        if (IsSkipped())
            return;
        background("TELA-11.JPG", Qt::red);
        background("TELA-12.JPG", Qt::blue);
        answerCep(cepAnswer());
    }
    void background(const QString& file, QColor colour)
    {
        const QString path = folder.filePath("TOTEM/TELAS/" + file);
        QDir().mkpath(QFileInfo(path).path());
        QImage picture(1024, 768, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(path, "JPG"));
    }
    // The colour the screen's background shows beside the banner's back picture.
    static QColor backgroundShown(QWidget* screen) { return screen->grab().toImage().pixelColor(4, 140); }
    static bool near(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30 && std::abs(a.blue() - b.blue()) < 30;
    }
    // Every field of step 1 typed on the on-screen keyboard, as a customer fills it.
    void typeEverything(TOTEM_CADASTRO* s)
    {
        onScreen(s, "MARIA DA SILVA\n");
        onScreen(s, "15031990\n");
        tap(s->passo1(), "OPT_FEMININO");
        onScreen(s, "\n01001000\n"); // the address comes from the postal code
        onScreen(s, "100\nAP 3\n");
        onScreen(s, "11987654321\n\nMARIA@EXEMPLO.COM");
    }
};

TEST_F(SignUpScreen_, ItOpensOnStepOneWithTheCpfHandedOverAndTheKeyboard)
{
    auto s = openSignUp();
    EXPECT_EQ(s->size(), QSize(1024, 768));
    EXPECT_TRUE(s->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(s->passo1()->cpf()->displayText(), "529.982.247-25");
    EXPECT_TRUE(s->passo1()->cpf()->isHidden());
    EXPECT_TRUE(s->passo1()->isVisible());
    EXPECT_EQ(s->passo1()->geometry(), QRect(15, 150, 991, 345));
    EXPECT_TRUE(s->passo2()->isHidden());
    EXPECT_FALSE(s->passo2()->isEnabled());
    EXPECT_TRUE(child<QWidget>(s.get(), "Image_TECLADO")->isVisible());
    EXPECT_EQ(child<QWidget>(s.get(), "Image_TECLADO")->geometry(), QRect(12, 504, 998, 264));
    EXPECT_EQ(focusedName(s.get()), "TXT_NOME");
    EXPECT_EQ(s->CodigoONG(), "UPA");
    EXPECT_TRUE(near(backgroundShown(s.get()), Qt::red));
    for (auto [c, untouched] : {std::pair{Dados::Nasc, "__/__/____"}, {Dados::Cep, "_____-___"},
                                {Dados::Celular, "(__)_________"}, {Dados::Telefone, "(__)_________"},
                                {Dados::Uf, "SP"}, {Dados::Nome, ""}})
        EXPECT_EQ(text(s.get(), c), untouched);
}

TEST_F(SignUpScreen_, AMissingBackgroundLeavesTheScreenWhite)
{
    QFile::remove(folder.filePath("TOTEM/TELAS/TELA-11.JPG"));
    auto s = openSignUp();
    EXPECT_EQ(backgroundShown(s.get()), QColor(Qt::white));
    onScreen(s.get(), "ANA");
    EXPECT_EQ(text(s.get(), Dados::Nome), "ANA");
}

// A camera's photo of 8000 x 6000 as the background is decoded at the screen's size, not at its own
// (its 183 MiB of pixels never made).
TEST_F(SignUpScreen_, ACameraPhotoAsTheBackgroundIsReadAtTheScreensSize)
{
    QFile file(folder.filePath("TOTEM/TELAS/TELA-11.JPG"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_GT(file.write(photoJpeg(8000, 6000, Qt::darkGreen)), 0);
    file.close();
    std::unique_ptr<TOTEM_CADASTRO> s;
    const ReadCost cost = measureRead([&] { s = openSignUp(); });
    EXPECT_TRUE(near(backgroundShown(s.get()), Qt::darkGreen));
    EXPECT_LT(cost.peakGrowthMiB, 64); // its pixels alone would take 183 MiB
}

TEST_F(SignUpScreen_, EveryKeyTypesItsCharacterIntoTheFocusedField)
{
    // The keyboard's index map: rows 2 and 3 do not run in screen order.
    const std::pair<int, const char*> characters[] = {
        {0, "Q"},   {1, "W"},   {2, "E"},   {3, "R"},   {4, "T"},   {5, "Y"},   {6, "U"},   {7, "I"},   {8, "O"},
        {9, "P"},   {107, "7"}, {108, "8"}, {109, "9"}, {17, "A"},  {16, "S"},  {15, "D"},  {14, "F"},  {12, "G"},
        {13, "H"},  {11, "J"},  {10, "K"},  {18, "L"},  {104, "4"}, {105, "5"}, {106, "6"}, {42, ","},  {27, "Z"},
        {26, "X"},  {25, "C"},  {24, "V"},  {23, "B"},  {22, "N"},  {21, "M"},  {20, "Ç"},  {101, "1"}, {102, "2"},
        {103, "3"}, {43, "."},  {29, "@"},  {30, " "},  {100, "0"},
    };
    auto s = openSignUp();
    QString expected;
    for (auto [index, character] : characters) {
        tap(s.get(), QStringLiteral("TECLADO(%1)").arg(index));
        expected += QString::fromUtf8(character);
    }
    EXPECT_EQ(text(s.get(), Dados::Nome), expected);
    tap(s.get(), "TECLADO(31)"); // Backspace
    expected.chop(1);
    EXPECT_EQ(text(s.get(), Dados::Nome), expected);
    EXPECT_EQ(s->findChildren<TouchZone*>(QRegularExpression("^TECLADO\\(\\d+\\)$")).size(), 44);
    // Both parts of the tall Enter key are Enter in the field: the name moves on, the date then too.
    tap(s.get(), "TECLADO(28)");
    EXPECT_EQ(focusedName(s.get()), "TXT_NASC");
    tap(s.get(), "TECLADO(19)");
    EXPECT_EQ(focusedName(s.get()), "OPT_MASCULINO");
    EXPECT_EQ(text(s.get(), Dados::Nome), expected);
}

TEST_F(SignUpScreen_, TheMarkerFlashesOnTheKeyAndAHiddenKeyboardTypesNothing)
{
    auto s = openSignUp();
    auto* marker = child<QWidget>(s.get(), "TECLADO_RETORNO");
    auto* timer = child<QTimer>(s.get(), "Timer_TECLADO");
    EXPECT_TRUE(marker->isHidden());
    EXPECT_FALSE(timer->isActive());
    tap(s.get(), "TECLADO(0)");
    EXPECT_EQ(marker->geometry(), QRect(22, 504, 60, 60));
    tap(s.get(), "TECLADO(19)");
    EXPECT_EQ(marker->geometry(), QRect(706, 670, 60, 60));
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return marker->isHidden(); }, 2000));
    EXPECT_TRUE(timer->isActive()); // it keeps ticking

    s->fimDoPassoDosPets();
    EXPECT_TRUE(s->findChild<QTimer*>("Timer1")->isActive());
    EXPECT_EQ(s->CodigoONG(), "UPA");
    const QString before = text(s.get(), Dados::Nome);
    s->passo1()->campo(Dados::Nome)->setFocus();
    tap(s.get(), "TECLADO(0)");
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(text(s.get(), Dados::Nome), before);
}

TEST_F(SignUpScreen_, ThePicturesDrawAKeyUnderEveryZone)
{
    const QImage keyboard(":/kiosk/TECLADO.png");
    ASSERT_EQ(keyboard.size(), QSize(998, 264));
    const QColor plate = keyboard.pixelColor(2, 262);
    for (const TeclaTotem& t : teclasTotem()) {
        const QPoint inside = t.zone.topLeft() + QPoint(10, 10) - QPoint(12, 504); // beside the key's letter
        EXPECT_FALSE(near(keyboard.pixelColor(inside), plate)) << t.index;
    }
    // The keypad (its first and last key) and the two buttons of the CPF entry, the back button of the sign-up's backgrounds.
    const QImage cpf(":/kiosk/TOTEM_CADASTRO_PRE.jpg");
    const QColor paper = cpf.pixelColor(600, 700);
    for (QPoint inside : {QPoint(726, 308), QPoint(894, 518), QPoint(770, 650), QPoint(900, 30)})
        EXPECT_FALSE(near(cpf.pixelColor(inside), paper)) << inside.x() << "," << inside.y();
    for (const char* file : {"TELA-11.JPG", "TELA-12.JPG"}) {
        const QImage tela(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/db/demo/files/TOTEM/TELAS/") + file);
        ASSERT_EQ(tela.size(), QSize(1024, 768)) << file;
        EXPECT_TRUE(near(tela.pixelColor(760, 40), QColor(244, 127, 47))) << file;
    }
}

TEST_F(SignUpScreen_, ACustomerTypesEverythingOnTheKeyboardAndGoesOnToThePets)
{
    auto s = openSignUp();
    typeEverything(s.get());
    EXPECT_EQ(text(s.get(), Dados::Nome), "MARIA DA SILVA");
    EXPECT_EQ(text(s.get(), Dados::Nasc), "15/03/1990");
    EXPECT_TRUE(s->passo1()->feminino()->isChecked());
    EXPECT_EQ(text(s.get(), Dados::Cep), "01001-000");
    EXPECT_EQ(text(s.get(), Dados::Endereco), "Praça da Sé");
    EXPECT_EQ(text(s.get(), Dados::Numero), "100");
    EXPECT_EQ(text(s.get(), Dados::Complemento), "AP 3");
    EXPECT_EQ(text(s.get(), Dados::Celular), "(11)987654321");
    EXPECT_EQ(text(s.get(), Dados::Telefone), "(__)_________");
    EXPECT_EQ(cep.requestCount(), 1);
    EXPECT_EQ(cep.requests().at(0).target, "/ws/01001000/xml/");

    Parametro[15] = "antes";
    onScreen(s.get(), "\n"); // Enter in the e-mail leaves the step as AVANÇAR does
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    EXPECT_TRUE(s->passo1()->isHidden());
    EXPECT_TRUE(s->passo2()->isVisible());
    EXPECT_TRUE(s->passo2()->isEnabled());
    EXPECT_TRUE(near(backgroundShown(s.get()), Qt::blue));
    EXPECT_EQ(Parametro[15].toString(), "(11)987654321");
    EXPECT_EQ(s->passo1()->lblIbge()->text(), "3550308");

    tap(s.get(), "Image9"); // back to step 1 with everything kept, the pets' background staying
    EXPECT_TRUE(s->passo1()->isVisible());
    EXPECT_TRUE(s->passo2()->isHidden());
    EXPECT_EQ(text(s.get(), Dados::Email), "MARIA@EXEMPLO.COM");
    EXPECT_TRUE(near(backgroundShown(s.get()), Qt::blue));
    tap(s->passo1(), "Image1");
    EXPECT_TRUE(s->passo2()->isVisible());
}

TEST_F(SignUpScreen_, AFailedCheckKeepsTheStepAndTheBackPictureClosesStepOne)
{
    auto s = openSignUp();
    Parametro[15] = "antes";
    tap(s->passo1(), "Image1");
    EXPECT_EQ(ui.lastPrompt(), "NECESSÁRIO NOME COMPLETO");
    EXPECT_TRUE(s->passo1()->isVisible());
    EXPECT_TRUE(near(backgroundShown(s.get()), Qt::red));
    EXPECT_EQ(Parametro[15].toString(), "antes");
    tap(s.get(), "Image9");
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->result(), QDialog::Rejected);
}

TEST_F(SignUpScreen_, FieldsSelectOnFocusTheHintFollowsAndOptionsChooseThemselves)
{
    auto s = openSignUp();
    auto* hint = child<QLabel>(s->passo1(), "lbl_ENTER(0)");
    EXPECT_EQ(hint->pos(), QPoint(14, 72)); // under the name, which has the focus
    onScreen(s.get(), "MARIA");
    tap(s->passo1(), "TXT_CIDADE");
    EXPECT_EQ(hint->pos(), QPoint(576, 242));
    tap(s->passo1(), "TXT_NOME");
    EXPECT_EQ(hint->pos(), QPoint(14, 72));
    onScreen(s.get(), "J");
    EXPECT_EQ(text(s.get(), Dados::Nome), "J"); // the whole text was selected
    tap(s->passo1(), "TXT_UF");
    EXPECT_EQ(hint->pos(), QPoint(699, 242));
    onScreen(s.get(), "RJX");
    EXPECT_EQ(text(s.get(), Dados::Uf), "RJ");
    tap(s->passo1(), "OPT_FEMININO");
    EXPECT_TRUE(s->passo1()->feminino()->isChecked());
    EXPECT_EQ(hint->pos(), QPoint(201, 168));
    onScreen(s.get(), "\n");
    EXPECT_EQ(focusedName(s.get()), "TXT_CEP");
    // Enter from the name down to the options leaves MASCULINO chosen.
    auto again = openSignUp();
    onScreen(again.get(), "\n\n");
    EXPECT_EQ(focusedName(again.get()), "OPT_MASCULINO");
    EXPECT_TRUE(again->passo1()->masculino()->isChecked());
    EXPECT_EQ(child<QLabel>(again->passo1(), "lbl_ENTER(0)")->pos(), QPoint(201, 168));
}

TEST_F(SignUpScreen_, EnterWalksTheFieldsAndSkipsAnAddressAlreadyFilled)
{
    answerCep("<xmlcep><erro>true</erro></xmlcep>");
    auto s = openSignUp();
    tap(s->passo1(), "TXT_CEP");
    onScreen(s.get(), "\n");
    EXPECT_EQ(focusedName(s.get()), "TXT_CEP"); // an empty postal code stays
    EXPECT_EQ(cep.requestCount(), 0);
    QStringList walk;
    onScreen(s.get(), "99999999\n");
    for (const char* typed : {"RUA A\n", "1\n", "\n", "CENTRO\n", "CAMPINAS\n", "\n", "\n", "\n"}) {
        walk << focusedName(s.get());
        onScreen(s.get(), typed);
    }
    walk << focusedName(s.get());
    EXPECT_EQ(walk, QStringList({"TXT_ENDERECO", "TXT_NUMERO", "TXT_COMPLEMENTO", "TXT_BAIRRO", "TXT_CIDADE",
                                 "TXT_UF", "TXT_CELULAR", "TXT_TELEFONE", "TXT_EMAIL"}));
    EXPECT_EQ(s->passo1()->lblIbge()->text(), "3509502"); // leaving the city looked its code up
    EXPECT_EQ(cep.requestCount(), 1);

    // A district of one blank counts as filled: the complement jumps to the mobile number.
    tap(s->passo1(), "TXT_BAIRRO");
    onScreen(s.get(), " ");
    tap(s->passo1(), "TXT_COMPLEMENTO");
    onScreen(s.get(), "\n");
    EXPECT_EQ(focusedName(s.get()), "TXT_CELULAR");
}

TEST_F(SignUpScreen_, ThePostalCodeIsLookedUpOncePerNewCodeAndLeadsTheFocus)
{
    auto s = openSignUp();
    // Digits missing: to the street, the code cleared, nothing asked.
    tap(s->passo1(), "TXT_CEP");
    onScreen(s.get(), "12345\n");
    EXPECT_EQ(focusedName(s.get()), "TXT_ENDERECO");
    EXPECT_EQ(text(s.get(), Dados::Cep), "_____-___");
    EXPECT_EQ(cep.requestCount(), 0);

    // A new complete code, left by a touch on the name: looked up, and the focus goes to the number.
    tap(s->passo1(), "TXT_CEP");
    onScreen(s.get(), "01001000");
    tap(s->passo1(), "TXT_NOME");
    EXPECT_EQ(cep.requestCount(), 1);
    EXPECT_EQ(focusedName(s.get()), "TXT_NUMERO");
    EXPECT_EQ(s->passo1()->lblCep()->text(), "01001-000");
    // The code the service returned is not asked again.
    tap(s->passo1(), "TXT_CEP");
    tap(s->passo1(), "TXT_NOME");
    EXPECT_EQ(cep.requestCount(), 1);
    EXPECT_EQ(focusedName(s.get()), "TXT_NOME");

    // A code the service does not know: one request for the Enter, one more at each later departure.
    answerCep("<xmlcep><erro>true</erro></xmlcep>");
    tap(s->passo1(), "TXT_CEP");
    onScreen(s.get(), "99999999\n");
    EXPECT_EQ(cep.requestCount(), 2);
    EXPECT_EQ(focusedName(s.get()), "TXT_ENDERECO");
    EXPECT_EQ(text(s.get(), Dados::Endereco), "Praça da Sé"); // the fields stay as they were
    tap(s->passo1(), "TXT_CEP");
    tap(s->passo1(), "TXT_NOME");
    EXPECT_EQ(cep.requestCount(), 3);
    EXPECT_EQ(focusedName(s.get()), "TXT_ENDERECO");
}

TEST_F(SignUpScreen_, PuttingStepOneAwayLooksNothingUp)
{
    answerCep("<xmlcep><erro>true</erro></xmlcep>");
    auto s = openSignUp();
    fillStepOne(s.get(), "99999999");
    field(s.get(), Dados::Cep)->setFocus(); // a code the service does not know, the address typed by hand
    QCoreApplication::processEvents();
    tap(s->passo1(), "Image1");
    EXPECT_TRUE(s->passo2()->isVisible()) << ui.lastPrompt().toStdString();
    EXPECT_EQ(cep.requestCount(), 0);
    EXPECT_EQ(text(s.get(), Dados::Endereco), "RUA B");
    onScreen(s.get(), "1"); // nothing of step 1 takes keys while it is away
    EXPECT_EQ(text(s.get(), Dados::Cep), "99999-999");
    tap(s.get(), "Image9");
    EXPECT_EQ(focusedName(s.get()), "TXT_CEP"); // back where the customer left it
}

// A masked box keeps what it holds when a key its mask refuses comes, on the screen's keyboard or a
// physical one: the text and its selection stay, so the next digit still replaces the whole text.
TEST_F(SignUpScreen_, AKeyTheMaskRefusesLeavesTheBoxAsItWas)
{
    const struct {
        Dados::Campo campo;
        const char* holds;
        const char* screenKeys;   // refused keys of the on-screen keyboard
        const char* physicalKeys; // refused keys of a physical keyboard
        const char* afterADigit;
    } boxes[] = {
        {Dados::Cep, "01310-100", "A,.@ Ç", "a-/(x", "7____-___"},
        {Dados::Nasc, "15/03/1990", "AZ .@", "/-x", "7_/__/____"},
        {Dados::Celular, "(11)987654321", "M,@ ", "()-+", "(7_)_________"},
        {Dados::Telefone, "(19)32321234_", "T. Ç", ")(- ", "(7_)_________"},
    };
    auto s = openSignUp();
    for (const auto& b : boxes) {
        QLineEdit* box = field(s.get(), b.campo);
        box->setText(QString::fromLatin1(b.holds));
        tap(s->passo1(), box->objectName()); // the whole text selected
        const QString holds = box->displayText();
        for (QChar key : QString::fromUtf8(b.screenKeys)) {
            onScreen(s.get(), QString(key));
            EXPECT_EQ(box->displayText(), holds) << "screen key " << QString(key).toStdString();
        }
        for (char key : std::string(b.physicalKeys)) {
            QTest::keyClick(box, key);
            EXPECT_EQ(box->displayText(), holds) << "physical key " << key;
        }
        EXPECT_EQ(box->selectedText(), holds) << b.holds;
        onScreen(s.get(), "7");
        EXPECT_EQ(box->displayText(), b.afterADigit); // an incomplete postal code is looked nothing up
    }
}

} // namespace
