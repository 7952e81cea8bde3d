// A step of the grooming book that fails because another program instance holds the grooming or the
// staff file past its 5 s wait (its save of a large photo report holds it 4-10 s): the window stays
// as it was, with what was typed, and once the file is free the same step works and writes once.
#include "grooming/AgendaRepository.h"
#include "grooming/Form1.h"
#include "grooming/Form3.h"
#include "grooming/Form4.h"
#include "grooming/Form7.h"
#include "GroomingServiceTest.h"
#include "support/LocalFileLock.h"
#include "support/RealEvents.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <optional>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kDay = "05/03/2024";

bool toldTheWindowStays(const ScriptedUi& ui)
{
    return !ui.msgBoxes().isEmpty() && ui.lastPrompt().contains("A tela continua aberta");
}

using FailedSteps_ = GroomingServiceTest;

} // namespace

// An empty slot double-clicked makes its booking row at once; the pet form's close box drops it. Closed
// while the grooming file is locked, the form stays with the name typed and the row stays behind it;
// once the file is free, the close box drops the row, or a service pressed saves the booking (the
// failed close chose nothing).
TEST_F(FailedSteps_, ThePetFormClosedWhileTheBookIsLockedStaysUntilItsRowCanGo)
{
    const struct {
        const char* then;
        std::function<void(QWidget*)> act;
        qint64 rowsAfter;
    } cases[] = {
        {"the close box again", [](QWidget* form) { form->windowHandle()->close(); }, 0},
        {"a service pressed",
         [](QWidget* form) {
             typeInto(form, "Text4", "987654321");
             child<QComboBox>(form, "Text2")->setEditText("POODLE");
             typeInto(form, "Text6", "ANA");
             clickAt(child(form, "Command8")); // CORTE UNHA
         },
         1},
    };
    for (const auto& c : cases) {
        LocalDb("AGENDA_TOSA").execute("DELETE FROM AGENDA");
        Form1 grid;
        grid.show();
        ui.clear();
        bool stayed = false, closedAfter = false;
        qint64 rowsWhileOpen = 0;
        onShow["Form2"] = [&](QWidget* form) {
            showActive(form);
            typeInto(form, "Text1", "REX");
            {
                LocalFileLock otherSave("AGENDA_TOSA");
                form->windowHandle()->close();
                stayed = form->isVisible() && text(form, "Text1") == "REX" && toldTheWindowStays(ui);
            }
            rowsWhileOpen = rowsInSlot(6, 101, kDay);
            c.act(form);
            closedAfter = !form->isVisible();
        };
        doubleClickAt(child(&grid, "Label1(101)"));
        ASSERT_EQ(shown.value(0), "Form2");
        EXPECT_TRUE(stayed) << c.then << ": " << ui.lastPrompt().toStdString();
        EXPECT_EQ(rowsWhileOpen, 1) << c.then;
        EXPECT_TRUE(closedAfter) << c.then;
        EXPECT_EQ(rowsInSlot(6, 101, kDay), c.rowsAfter) << c.then;
        EXPECT_EQ(child<QLabel>(&grid, "Label1(101)")->text().isEmpty(), c.rowsAfter == 0) << c.then;
        EXPECT_TRUE(child<QTimer>(&grid, "Timer2")->isActive()) << c.then << ": the book repaints again";
    }
    EXPECT_EQ(lerColunaAgendamento(linhaAgendamento, "NOME").toString(), "REX");
}

// A booking's detail, notes typed in OBS, closed while the grooming file is held: the detail stays
// with its notes, as the message says, and nothing is stored; once the file is free, the same close
// stores the notes, once, and the detail goes. A delete refused so keeps the pet's pick-up, which a
// later VOLTAR stores as it was. The other save holds the file until the first close was answered,
// wherever that answer comes.
TEST_F(FailedSteps_, TheDetailClosedWhileTheBookIsLockedKeepsItsNotesAndStoresThemOnceLater)
{
    const auto voltar = [](QWidget* detail) { clickAt(child(detail, "Command5")); };
    const auto closeBox = [](QWidget* detail) { detail->windowHandle()->close(); };
    const auto esc = [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
    const struct {
        const char* close;
        std::function<void(QWidget*)> whileHeld, onceFree;
    } cases[] = {
        {"VOLTAR", voltar, voltar},
        {"the close box", closeBox, closeBox},
        {"Esc", esc, esc},
        {"APAGAR, then VOLTAR", [](QWidget* detail) { clickAt(child(detail, "Command4")); }, voltar},
    };
    for (const auto& c : cases) {
        LocalDb("AGENDA_TOSA").execute("DELETE FROM AGENDA");
        const qint64 id = detailAppointment({{"LOJA", 6}, {"INDICE", 101}, {"MEMO", "BANHO<>REX-SRD"}, {"BUSCAR", "S"}});
        Form1 grid;
        showActive(&grid);
        ui.clear();
        shown.clear();
        std::optional<LocalFileLock> otherSave;
        bool stayed = false, closedAfter = false;
        QString storedWhileOpen;
        onShow["Form3"] = [&](QWidget* detail) {
            showActive(detail);
            auto* obs = child<QPlainTextEdit>(detail, "Text1");
            clickAt(obs);
            QTest::keyClick(obs, Qt::Key_End, Qt::ControlModifier);
            typeKeys(obs, " MORDE");
            otherSave.emplace("AGENDA_TOSA");
            c.whileHeld(detail);
            stayed = detail->isVisible() && obs->toPlainText() == "CALMO MORDE" && toldTheWindowStays(ui);
            if (!stayed)
                return;
            otherSave.reset();
            storedWhileOpen = storedColumn(id, "OBS").toString();
            ui.clear();
            c.onceFree(detail);
            closedAfter = !detail->isVisible();
        };
        doubleClickAt(child(&grid, "Label1(101)"));
        otherSave.reset();
        ASSERT_EQ(shown, QStringList{"Form3"}) << c.close;
        EXPECT_TRUE(stayed) << c.close << ": " << ui.lastPrompt().toStdString();
        EXPECT_EQ(storedWhileOpen.toStdString(), "CALMO") << c.close;
        EXPECT_TRUE(closedAfter) << c.close;
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << c.close << ": " << ui.lastPrompt().toStdString();
        const QVariantMap row = storedRow(id, {"OBS", "STATUS", "BUSCAR", "BUSCAR_VALOR", "MEMO"});
        EXPECT_EQ(row.value("OBS").toString().toStdString(), "CALMO MORDE") << c.close;
        EXPECT_EQ(row.value("STATUS").toInt(), 0) << c.close;
        EXPECT_EQ(row.value("BUSCAR").toString().toStdString(), "S") << c.close;
        EXPECT_EQ(row.value("BUSCAR_VALOR").toInt(), 10) << c.close;
        EXPECT_EQ(row.value("MEMO").toString().toStdString(), "BANHO<>REX-SRD") << c.close;
    }
}

// A slot double-clicked while the book is locked makes no booking: the book stays as it was and goes
// on repainting itself; once the file is free the same double-click opens the pet form.
TEST_F(FailedSteps_, ASlotDoubleClickedWhileTheBookIsLockedLeavesTheBookRepaintingItself)
{
    Form1 grid;
    showActive(&grid); // active before the lock: its activation repaints from the file
    auto* repaint = child<QTimer>(&grid, "Timer2");
    ASSERT_TRUE(repaint->isActive());
    {
        LocalFileLock otherSave("AGENDA_TOSA");
        doubleClickAt(child(&grid, "Label1(101)"));
        EXPECT_TRUE(toldTheWindowStays(ui)) << ui.lastPrompt().toStdString();
    }
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(repaint->isActive());
    EXPECT_EQ(rowsInSlot(6, 101, kDay), 0);

    onShow["Form2"] = [](QWidget* form) { static_cast<QDialog*>(form)->reject(); };
    doubleClickAt(child(&grid, "Label1(101)"));
    EXPECT_EQ(shown, QStringList{"Form2"});
    EXPECT_EQ(rowsInSlot(6, 101, kDay), 0);
    EXPECT_TRUE(repaint->isActive());
}

// PRONTO -> FUNCIONARIO: a groomer's identification left by Tab while the grooming file is locked is
// told and keeps the focus; once the file is free, leaving it checks it again.
TEST_F(FailedSteps_, AGroomerIdCheckedWhileTheBookIsLockedIsCheckedAgainOnceItIsFree)
{
    Form4 report;
    showActive(&report);
    auto* id = child<QLineEdit>(&report, "Text1");
    typeInto(&report, "Text1", "Y");
    {
        LocalFileLock otherSave("AGENDA_TOSA");
        QTest::keyClick(id, Qt::Key_Tab);
        QApplication::processEvents(); // the check runs once the focus has moved
        EXPECT_TRUE(toldTheWindowStays(ui)) << ui.lastPrompt().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), id);
        EXPECT_EQ(id->text(), "Y");
    }
    ui.clear();
    QTest::keyClick(id, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(ui.lastPrompt().toStdString(), "IDENTIFICAÇÃO INVALIDA - DIGITE A IDENT. DO TOSADOR RESPONAVEL");
    EXPECT_EQ(QApplication::focusWidget(), id);
    ui.clear();
    id->selectAll();
    typeKeys(id, "A");
    QTest::keyClick(id, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_NE(QApplication::focusWidget(), id);
}

// A move whose log the staff file refuses has moved the appointment already: confirmed again once the
// file is free, it writes the log and moves nothing more (not on to the next slot, as a taken slot).
TEST_F(FailedSteps_, ADateTransferWhoseLogIsRefusedMovesOnceWhenConfirmedAgain)
{
    lojaSelecionada = 3;
    linhaAgendamento = openedRow(detailAppointment());
    indiceAgendamento = 205;
    dataAgendamento = kDay;
    Form3 detail;
    Form7 transfer;
    showActive(&transfer);
    child<QScrollBar>(&transfer, "VScroll1")->setValue(10);
    const int lines = logLines();
    {
        LocalFileLock otherSave("PONTO_2008");
        clickAt(child(&transfer, "Command1")); // &CONFIRMA
        EXPECT_TRUE(toldTheWindowStays(ui)) << ui.lastPrompt().toStdString();
        EXPECT_TRUE(transfer.isVisible());
    }
    EXPECT_EQ(lerColunaAgendamento(linhaAgendamento, "INDICE").toInt(), 210);
    ui.clear();
    clickAt(child(&transfer, "Command1"));
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    EXPECT_EQ(transfer.result(), QDialog::Accepted);
    EXPECT_EQ(lerColunaAgendamento(linhaAgendamento, "INDICE").toInt(), 210);
    EXPECT_EQ(logLines(), lines + 1);
    EXPECT_TRUE(lastMemo().contains("Para INDICE:210")) << lastMemo().toStdString();
}
