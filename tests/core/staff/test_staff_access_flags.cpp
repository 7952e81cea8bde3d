/*
 * Tests the window that edits a member's 45 access flags, and what it leaves in the ACESSOS and
 * LOG tables. Opening it for a member without a row creates one with every flag off; the ticks are
 * written when the window closes, by Esc or by its close box. Master flags stay locked until F9 is
 * answered by someone holding flag 34, and that person is then named in the log. Other tests
 * remove the row, hold the file or open one member twice at once, and check that flags and log
 * still agree.
 */
#include "StaffTestSupport.h"

#include "core/staff/Func_Acessos.h"
#include "core/staff/StaffAccessFlags.h"
#include "core/staff/VerificaAcesso.h"
#include "support/LocalFileLock.h"
#include "support/RealEvents.h"
#include "support/TwoComputers.h"

#include <QCheckBox>
#include <QWindow>

using namespace faunora;
using namespace faunora::test;

namespace {

// Numbers of the flags whose boxes stay disabled until the F9 prompt is passed.
const int kMasters[] = {22, 25, 28, 29, 32, 33, 34, 35, 41, 42};

class AccessFlagsTest : public StaffFileTest {
protected:
    void SetUp() override
    {
        StaffFileTest::SetUp();
        std::set<int> master{30, 34};
        // GERENTE holds 34 and can unlock the master flags. AUXILIAR lacks it and is refused, and
        // CAIXA, the member mostly edited, has one ordinary flag and one master flag, 7 and 28.
        addMember(1, "GERENTE", "ger1", "T", &master);
        std::set<int> plain{30};
        addMember(2, "AUXILIAR", "aux1", "T", &plain);
        std::set<int> withSalary{7, 28};
        addMember(3, "CAIXA", "cai1", "T", &withSalary);
        // A null set leaves the member without an ACESSOS row, which is different from a row with
        // every flag off.
        addMember(4, "NOVATO", "nov1", "T", nullptr);
    }
    QCheckBox* box(int n) { return child<QCheckBox>(screen.get(), QString("chkFields(%1)").arg(n)); }
    // Gives the flags as 45 characters of 0 or 1, or "none" without a row. Flag n is read from
    // column n, so this relies on the order of the table's columns, and it stands at index n - 1:
    // flag 28 is character 27.
    QString storedFlags(int cod)
    {
        LocalDb db("PONTO_2008");
        QSqlQuery q = db.query("SELECT * FROM ACESSOS WHERE COD_FUNC = ?", {cod});
        if (!q.next())
            return "none";
        QString out;
        for (int n = 1; n <= 45; ++n)
            out += q.value(n).toInt() ? '1' : '0';
        return out;
    }
    QStringList logMemos()
    {
        LocalDb db("PONTO_2008");
        QSqlQuery q = db.query("SELECT USUARIO || ' | ' || MEMO FROM LOG ORDER BY ID");
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    std::unique_ptr<Func_Acessos> screen;
};

} // namespace

TEST_F(AccessFlagsTest, FirstOpeningMakesTheRowAllOffAndEscSavesIt)
{
    screen = std::make_unique<Func_Acessos>(4, "NOVATO");
    EXPECT_EQ(screen->windowTitle(), "Controle de Acesso");
    EXPECT_EQ(child<QLineEdit>(screen.get(), "txtFields(0)")->text(), "4");
    EXPECT_EQ(child<QLineEdit>(screen.get(), "txtFields(1)")->text(), "NOVATO");
    // Checked before any key is sent, so it is the opening itself that made the row, not the save.
    EXPECT_EQ(storedFlags(4), QString(45, '0'));
    EXPECT_EQ(box(19)->text(), "INCLUIR \"CONSULTA\"");
    sendKey(box(1), Qt::Key_Escape);
    EXPECT_EQ(ui.lastPrompt(), "Alterações Salvas com Sucesso");
    EXPECT_EQ(ui.msgBoxes().last().title, "Acessos");
    EXPECT_EQ(storedFlags(4), QString(45, '0'));
    // The new member can now identify himself.
    PromptScript prompt({"nov1"});
    EXPECT_TRUE(VerificaAcesso(0));
    const QStringList log = logMemos();
    ASSERT_EQ(log.size(), 1); // the row made; saving nothing changed logs nothing
    EXPECT_TRUE(log[0].contains("ACESSOS CRIADOS PARA 004 - NOVATO")) << qPrintable(log[0]);
}

TEST_F(AccessFlagsTest, MasterFlagsStayLockedUntilCode34IsGranted)
{
    screen = std::make_unique<Func_Acessos>(3, "CAIXA");
    // Goes through all 45 boxes, so an ordinary flag locked by mistake fails as well as an open
    // master flag.
    for (int n = 1; n <= 45; ++n)
        EXPECT_EQ(box(n)->isEnabled(), std::find(std::begin(kMasters), std::end(kMasters), n) == std::end(kMasters)) << n;
    EXPECT_TRUE(box(28)->isChecked());
    EXPECT_TRUE(box(7)->isChecked());
    {
        PromptScript prompt({"aux1"}); // no flag 34
        sendKey(box(1), Qt::Key_F9);
        EXPECT_EQ(prompt.captions, QStringList{"EDITAR PERMISSÕES MASTER"});
        EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO - RESTR.34");
        EXPECT_EQ(ui.msgBoxes().last().title, "CONTROLE DE ACESSO");
        EXPECT_FALSE(box(28)->isEnabled());
    }
    box(9)->setChecked(true);
    sendKey(box(1), Qt::Key_Escape);
    QString expected(45, '0');
    // Indexes 6, 8 and 27 are flags 7, 9 and 28.
    expected[6] = expected[8] = expected[27] = '1';
    EXPECT_EQ(storedFlags(3), expected); // the disabled master flag kept on

    // Closed by its close box, the window saves as Esc does.
    screen = std::make_unique<Func_Acessos>(3, "CAIXA");
    screen->show();
    box(9)->setChecked(false);
    screen->close();
    expected[8] = '0';
    EXPECT_EQ(storedFlags(3), expected);
}

// The close box saves the ticks. While another program instance holds the staff file past its wait,
// the save fails: the window stays with both ticks; once the file is free, the close box saves them once.
TEST_F(AccessFlagsTest, TheCloseBoxWhileTheFileIsHeldKeepsTheTicksAndSavesThemOnceLater)
{
    screen = std::make_unique<Func_Acessos>(3, "CAIXA");
    screen->show();
    QApplication::setActiveWindow(screen.get());
    const QString before = storedFlags(3);
    clickAt(box(9));
    clickAt(box(10));
    {
        // Holds the file until the end of this block, so the first close fails and the one after
        // the block finds the file free.
        LocalFileLock otherSave("PONTO_2008");
        // Closing through the QWindow reaches the widget as a close event, the way a close from
        // the window system does.
        screen->windowHandle()->close();
        EXPECT_TRUE(screen->isVisible());
        EXPECT_TRUE(ui.lastPrompt().contains("A tela continua aberta")) << ui.lastPrompt().toStdString();
    }
    EXPECT_TRUE(box(9)->isChecked());
    EXPECT_TRUE(box(10)->isChecked());
    EXPECT_EQ(storedFlags(3), before);
    // The failed save left no log line either, so the log does not claim a change that was not
    // stored.
    EXPECT_TRUE(logMemos().isEmpty());

    screen->windowHandle()->close();
    EXPECT_FALSE(screen->isVisible());
    QString after = before;
    after[8] = after[9] = '1';
    EXPECT_EQ(storedFlags(3), after);
    // One line after two attempts: only the save that succeeded was logged.
    ASSERT_EQ(logMemos().size(), 1);
    EXPECT_TRUE(logMemos()[0].contains("LIBERADOS: 9, 10.")) << qPrintable(logMemos()[0]);
}

TEST_F(AccessFlagsTest, ChangesAfterF9AreLoggedWithWhoBeforeAndAfter)
{
    screen = std::make_unique<Func_Acessos>(3, "CAIXA");
    PromptScript prompt({"ger1"});
    sendKey(box(1), Qt::Key_F9);
    for (int n : kMasters)
        EXPECT_TRUE(box(n)->isEnabled()) << n;
    box(28)->setChecked(false);
    box(34)->setChecked(true);
    sendKey(box(1), Qt::Key_Escape);
    QString after(45, '0');
    // Flag 7 was not touched and stays on, 28 is gone and 34 is new, at index 33.
    after[6] = after[33] = '1';
    EXPECT_EQ(storedFlags(3), after);
    const QStringList log = logMemos();
    ASSERT_EQ(log.size(), 1);
    // The line opens with GERENTE, who answered the F9 prompt, and not with CAIXA, whose flags
    // were changed.
    EXPECT_TRUE(log[0].startsWith("001 - GERENTE | ACESSOS DE 003 - CAIXA ALTERADOS. LIBERADOS: 34. RETIRADOS: 28."))
        << qPrintable(log[0]);
    QString before(45, '0');
    before[6] = before[27] = '1';
    EXPECT_TRUE(log[0].contains("ANTES: " + before)) << qPrintable(log[0]);
    EXPECT_TRUE(log[0].contains("DEPOIS: " + after)) << qPrintable(log[0]);
}

TEST_F(AccessFlagsTest, AMemberRemovedMeanwhileIsToldNothingWasSaved)
{
    screen = std::make_unique<Func_Acessos>(3, "CAIXA");
    // Takes the row away while the window is open, so the save finds nothing to update.
    LocalDb("PONTO_2008").execute("DELETE FROM ACESSOS WHERE COD_FUNC = 3");
    box(9)->setChecked(true);
    sendKey(box(1), Qt::Key_Escape);
    EXPECT_EQ(ui.lastPrompt(), "Os acessos não foram gravados: o funcionário não tem mais registro de acessos.");
    // The save must not create the row again, since that would give access back to a removed
    // member.
    EXPECT_EQ(storedFlags(3), "none");
    EXPECT_TRUE(logMemos().isEmpty());
}

TEST_F(AccessFlagsTest, GroupsHoldTheirFlagsAndFocusTurnsLightCyan)
{
    screen = std::make_unique<Func_Acessos>(1, "GERENTE");
    // Reads the title as a property of the parent widget, so the test needs no cast to the group's
    // type.
    EXPECT_EQ(box(43)->parentWidget()->property("title").toString(), "ACESSOS DELIVERY");
    EXPECT_EQ(box(38)->parentWidget()->property("title").toString(), "ACESSOS CADAST. FUNCIONARIO");
    EXPECT_EQ(box(40)->parentWidget()->property("title").toString(), "ACESSOS AGENDA BANHO e TOSA");
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(box(5), &in);
    EXPECT_EQ(box(5)->palette().color(QPalette::Window), QColor(192, 255, 255));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box(5), &out);
    EXPECT_NE(box(5)->palette().color(QPalette::Window), QColor(192, 255, 255));
}

TEST_F(AccessFlagsTest, TwoComputersOpeningANewMemberAtOnceMakeOneRowAndNoError)
{
    // How far the two openings overlap varies from run to run, so ten rounds with a fresh member
    // each give the clash more chances to appear.
    for (int round = 0; round < 10; ++round) {
        const int cod = 100 + round;
        addMember(cod, QStringLiteral("NOVO %1").arg(round), QStringLiteral("n%1").arg(round), "T", nullptr);
        atTheSameMoment([&](int) {
            // Both sides must get a full set of flags that are off, whichever of them made the
            // row.
            const AccessFlags flags = openAccessFlags(cod, QStringLiteral("NOVO %1").arg(round));
            for (int n = 1; n <= kAccessFlagCount; ++n)
                EXPECT_FALSE(flags[n]);
        });
        EXPECT_EQ(storedFlags(cod), QString(45, '0'));
        // The log grows with each round, so the lines are filtered by this round's name; a single
        // match means just one side logged the creation.
        EXPECT_EQ(logMemos().filter(QStringLiteral("ACESSOS CRIADOS PARA NOVO %1:").arg(round)).size(), 1) << round;
    }
}
