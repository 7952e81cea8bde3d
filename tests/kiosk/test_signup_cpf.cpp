// The CPF entry of the loyalty sign-up: the keypad touched and typed, the punctuation and erase rules,
// the check of a complete CPF (new, already a customer, wrong check digits) and the advance.
#include "kiosk/TOTEM.h"
#include "kiosk/TOTEM_CADASTRO_PRE.h"
#include "platform/SqlSession.h"
#include "signup_fixture.h"

#include <QLabel>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kNewCpf = QStringLiteral("52998224725");     // valid, not a customer
const QString kKnownCpf = QStringLiteral("12345678909");   // valid, a customer
const QString kWrongDigits = QStringLiteral("12345678900"); // check digits wrong

class CpfEntry_ : public SignUpTest {
protected:
    void SetUp() override
    {
        SignUpTest::SetUp();
        if (IsSkipped())
            return;
        // CPFs are stored as digits alone, though the screen shows them punctuated. The second row
        // holds the CPF with wrong check digits, so that a test can tell whether it was looked up.
        execClientes("INSERT INTO clientes (nome, cpf, DataSincronia) VALUES ('MARIA SILVA', ?, '2026-03-01 08:00:00'),"
                     " ('ERRADO', ?, '2026-03-01 08:00:00')",
                     {kKnownCpf, kWrongDigits});
        // Slot 14 carries the CPF to the sign-up; it is read at the moment that screen is shown.
        whenShown = [this](QWidget*, bool) {
            handedOver << Parametro[14].toString();
            return true;
        };
        screen = std::make_unique<TOTEM_CADASTRO_PRE>();
        showActive(screen.get());
    }
    // Digits type, < erases, A is the advance and E is ENTRA.
    void touch(const QString& keys) { keypad(screen.get(), keys); }
    // A physical Enter, and what the screen does once the key has been handled.
    void enter(bool keypad = false)
    {
        pressEnter(screen.get(), keypad);
        // The advance waits in the event queue until the key has been handled; without this the
        // checks would run before it.
        QCoreApplication::processEvents();
    }
    QString display() const { return child<QLabel>(screen.get(), "LBL_CELULAR")->text(); }
    QLabel* mark() const { return child<QLabel>(screen.get(), "lbl_check(0)"); }
    QLabel* message() const { return child<QLabel>(screen.get(), "lbl_jaCadastrado"); }
    static QString sincronia(const QString& cpf)
    {
        return dbClientes()
            .scalar("SELECT DATE_FORMAT(DataSincronia, '%Y-%m-%d %H:%i:%s') FROM clientes WHERE cpf = ?", {cpf})
            .toString();
    }

    std::unique_ptr<TOTEM_CADASTRO_PRE> screen;
    QStringList handedOver;
};

TEST_F(CpfEntry_, TheKeypadPunctuatesAndErasesAsTheCpfIsTyped)
{
    struct Case {
        const char* keys;
        const char* display;
    };
    // The point or hyphen appears with the digit before it, not with the next one: the third digit
    // already gives "123.". With no digit left the mask comes back, and erasing an empty entry
    // does nothing.
    const Case cases[] = {
        {"", "___.___.___-__"},
        {"123", "123."},
        {"1234567", "123.456.7"},
        {"123<", "12"},          // the point goes with the digit before it
        {"123456<", "123.45"},
        {"123456789<", "123.456.78"}, // and the hyphen too
        {"1<", "___.___.___-__"},
        {"<<1", "1"},
        {"1234567890", "123.456.789-0"},
        {"12345678900", "123.456.789-00"},
        {"123456789005", "123.456.789-00"}, // a twelfth digit is ignored
        {"12345678900<", "123.456.789-0"},
        {"12E", "12"},                       // ENTRA types nothing and, on a partial CPF, does nothing
        {"12A", "12"},
    };
    for (const Case& c : cases) {
        screen = std::make_unique<TOTEM_CADASTRO_PRE>();
        showActive(screen.get());
        touch(QString::fromLatin1(c.keys));
        EXPECT_EQ(display(), QString::fromLatin1(c.display)) << c.keys;
    }
    // Completing a CPF does not open the sign-up by itself, and A and E were pressed only on the
    // partial "12".
    EXPECT_TRUE(handedOver.isEmpty());
}

TEST_F(CpfEntry_, ANewValidCpfShowsTheCheckAndEachAdvanceOpensTheSignUpWithIt)
{
    // The eleventh digit starts the check by itself; no ENTRA is needed.
    touch(kNewCpf);
    EXPECT_FALSE(mark()->isHidden());
    EXPECT_EQ(mark()->text(), TOTEM_CADASTRO_PRE::kMarcaNovo);
    EXPECT_TRUE(mark()->styleSheet().contains("rgb(0,255,0)"));
    EXPECT_TRUE(message()->isHidden());
    touch("A");
    touch("E");
    enter();
    enter(true);
    // Four ways to advance, one screen each: the keypad's A and E, and the physical Enter of the
    // main keys and of the number pad.
    EXPECT_EQ(shown, QStringList(4, "TOTEM_CADASTRO"));
    EXPECT_EQ(handedOver, QStringList(4, "529.982.247-25"));
    EXPECT_EQ(display(), "529.982.247-25"); // back from the sign-up, the screen is as it was
}

TEST_F(CpfEntry_, AKnownCpfIsRefusedAndQueuedForTheErpAgainEachTimeItIsCompleted)
{
    touch(kKnownCpf);
    EXPECT_EQ(mark()->text(), TOTEM_CADASTRO_PRE::kMarcaRecusado);
    EXPECT_FALSE(message()->isHidden());
    EXPECT_EQ(message()->text(), "CPF Já Cadastrado");
    // The check rewrites the customer's sync date to this fixed past value, which is how the row
    // is queued for the ERP.
    EXPECT_EQ(sincronia(kKnownCpf), "2000-01-01 00:01:01");
    touch("A");
    enter();
    EXPECT_FALSE(message()->isHidden()); // the advance leaves the message alone; a keypad key hides it
    touch("E");
    EXPECT_TRUE(message()->isHidden());
    EXPECT_TRUE(shown.isEmpty());

    // A new date is needed because the first check already left the queued value, and the last
    // line would pass without a second one.
    execClientes("UPDATE clientes SET DataSincronia = '2026-03-02 09:00:00'");
    touch("<");
    EXPECT_TRUE(message()->isHidden());
    EXPECT_TRUE(mark()->isHidden());
    touch("9");
    EXPECT_EQ(message()->text(), "CPF Já Cadastrado");
    EXPECT_EQ(sincronia(kKnownCpf), "2000-01-01 00:01:01");
}

// The ERRADO row matches this CPF; had the look-up run, its date would have become 2000-01-01
// 00:01:01, as the known customer's does.
TEST_F(CpfEntry_, WrongCheckDigitsAreRefusedWithoutLookingTheCpfUp)
{
    touch(kWrongDigits);
    EXPECT_EQ(mark()->text(), TOTEM_CADASTRO_PRE::kMarcaRecusado);
    EXPECT_EQ(message()->text(), "CPF Invalído");
    EXPECT_EQ(sincronia(kWrongDigits), "2026-03-01 08:00:00"); // a row with that CPF is not touched
    touch("A");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(CpfEntry_, APhysicalKeypadWorksWithNumLockOffAndIsIgnoredWithNumLockOn)
{
    // Indexed by digit: the key a number pad sends for it with Num Lock off, so 0 is Insert and 5
    // is Clear.
    const Qt::Key padOff[10] = {Qt::Key_Insert, Qt::Key_End,   Qt::Key_Down,  Qt::Key_PageDown, Qt::Key_Left,
                                Qt::Key_Clear,  Qt::Key_Right, Qt::Key_Home,  Qt::Key_Up,       Qt::Key_PageUp};
    for (int d = 0; d < 10; ++d)
        QTest::keyClick(screen.get(), Qt::Key(Qt::Key_0 + d), Qt::KeypadModifier); // Num Lock on
    QTest::keyClick(screen.get(), Qt::Key_A);
    EXPECT_EQ(display(), "___.___.___-__");
    enter();
    EXPECT_TRUE(shown.isEmpty());

    // The first six digits, 529982, come from the number pad as Clear, Down, PageUp, PageUp, Up,
    // Down, and the other five from the main row; both build the same CPF.
    for (QChar c : kNewCpf.left(6))
        QTest::keyClick(screen.get(), padOff[c.digitValue()], Qt::KeypadModifier);
    for (QChar c : kNewCpf.mid(6))
        QTest::keyClick(screen.get(), Qt::Key(Qt::Key_0 + c.digitValue()));
    EXPECT_EQ(display(), "529.982.247-25");
    QTest::keyClick(screen.get(), Qt::Key_Backspace);
    EXPECT_EQ(display(), "529.982.247-2");
    // Ten digits are left, so Enter does nothing, although the CPF was complete a moment before.
    enter();
    EXPECT_TRUE(shown.isEmpty());
    QTest::keyClick(screen.get(), Qt::Key_5);
    enter(true);
    EXPECT_EQ(shown, QStringList{"TOTEM_CADASTRO"});
}

TEST_F(CpfEntry_, ACheckTheServerCannotAnswerLetsNobodyGoOn)
{
    touch(kNewCpf);
    touch("<");
    // The socket does not exist, so the next connection fails. The CPF has already passed once,
    // which shows that an earlier answer is not reused.
    CnStringClientes = "Server=localhost;Socket=/nonexistent/mysqld.sock;Database=faunoradb4;User=root;Password=;Option=3;";
    touch("5"); // the same CPF again, but its check fails
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().contains("O servidor central não respondeu")) << ui.lastPrompt().toStdString();
    touch("AE");
    enter();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(CpfEntry_, TheBackPictureClosesTheScreen)
{
    // Three digits are typed first: a partial CPF does not hold the customer on the screen.
    touch("123");
    tap(screen.get(), "IMG_SAIR");
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(screen->result(), QDialog::Rejected);
}

TEST_F(CpfEntry_, TheKiosksSignUpQuadrantOpensTheKeypadEmpty)
{
    // Replaces the hook of SetUp: handedOver now takes what the keypad displays as it opens,
    // before a key is touched.
    whenShown = [this](QWidget* w, bool modal) {
        EXPECT_TRUE(modal);
        if (w->objectName() == "TOTEM_CADASTRO_PRE")
            handedOver << child<QLabel>(w, "LBL_CELULAR")->text();
        return true;
    };
    TOTEM totem;
    showActive(&totem);
    tap(&totem, "Image1");
    EXPECT_EQ(shown, QStringList{"TOTEM_CADASTRO_PRE"});
    EXPECT_EQ(handedOver, QStringList{"___.___.___-__"});
}

} // namespace
