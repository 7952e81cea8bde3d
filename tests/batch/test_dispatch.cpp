// One batch run: the shop mails first, then the selected sub-tasks through the task registry, each
// once and in the order 0 to 9, in the batch window that closes under the scheduler and ends the run
// otherwise.
#include "batch/BatchDispatch.h"
#include "batch/ControleConector.h"
#include "batch/Firebird.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/Version.h"
#include "core/startup/BatchTasks.h"
#include "core/startup/EndRun.h"
#include "core/startup/ModeTable.h"
#include "platform/DbError.h"
#include "platform/KeepOpen.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace faunora {
void registerScreens_batch();
}

using namespace faunora;
using namespace faunora::test;

namespace {

class ReportStub : public QDialog {
public:
    ReportStub(QWidget* parent, const QString& name) : QDialog(parent) { setObjectName(name); }
};

class BatchRun : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.eCommerceOpa"});
        registerScreens_batch();
        for (const char* digit : {"0", "1", "2", "5", "6"})
            registerBatchTask(digit, [this, digit](QWidget* window) {
                ran << QString::fromLatin1(digit);
                windows << window;
            });
        registerBatchTask("4", {}); // a digit without a task
        for (const char* name : {"Metas", "MetaAcompanhamento"})
            registerScreen(name, [name](QWidget* p) { return new ReportStub(p, name); });
        setScreenShowHook([this](QWidget* w, bool modal) {
            if (dynamic_cast<ReportStub*>(w) == nullptr)
                return false;
            shown << w->objectName() + (modal ? ":modal" : ":modeless") + ':' + Parametro[20].toString();
            return true;
        });
        setEndRunHookForTests([] {});
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        execClientes("INSERT INTO eCommerceOpa (idOpa, assunto) VALUES (1, 'Pedido 512 - Pagamento Confirmado')");
    }
    void TearDown() override
    {
        for (const char* digit : {"0", "1", "2", "5", "6"})
            registerBatchTask(digit, {}); // the recorders go with the test
        setScreenShowHook(nullptr);
        setEndRunHookForTests({});
        setCommandForTests(QString());
        qunsetenv("FAUNORA_RUN_LOG");
    }
    bool mailTreated() const
    {
        return rowsProdutos("SELECT tratado FROM faunoradb4.eCommerceOpa WHERE idOpa = 1") == QStringList{"1"};
    }
    QString log() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }
    // Esc on the batch window, then its close box, as a person would try to drop the run: the window
    // stays open after each, and says that it closes by itself.
    static void triesToDrop(QWidget* window)
    {
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible()) << "Esc";
        window->windowHandle()->close(); // what the close box asks of the window
        EXPECT_TRUE(window->isVisible()) << "close box";
        auto* notice = window->findChild<QLabel*>(QLatin1String(kKeptOpenNoticeName));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), "Lote em andamento: a janela fecha sozinha ao final.");
    }

    TempProgramFolder home;
    QStringList ran;
    QList<QWidget*> windows;
    QStringList shown;
};

} // namespace

TEST_F(BatchRun, TheThirdCharacterAndTheSlotCountOnceEachInAscendingOrder)
{
    const struct { const char* command; QVariant slot; QStringList ran; } cases[] = {
        {"A41", "0", {"0", "1"}},
        {"AC0", "1", {"0", "1"}},
        {"A41", "1", {"1"}},
        {"A40", QVariant(), {"0"}},
        {"A4", "x", {}},
        {"A4", "2", {"2"}},
        {"A4", "4", {}},  // no task for the digit: nothing
        {"A4", 0, {"0"}}, // the number the scheduler leaves reads as "0"
        {"A4z", "10", {}},
    };
    for (const auto& c : cases) {
        ran.clear();
        Parametro[0] = c.slot;
        despachaLote(c.command, nullptr);
        EXPECT_EQ(ran, c.ran) << c.command << ' ' << c.slot.toString().toStdString();
    }
    EXPECT_TRUE(mailTreated()) << "the shop mails come first in every run";
    EXPECT_TRUE(log().contains("Lote: a tarefa 4 não existe nesta instalação; nada feito.")) << log().toStdString();
}

TEST_F(BatchRun, ASubTaskSeesTheSlotAsTheTasksBeforeItLeftIt)
{
    registerBatchTask("0", [this](QWidget*) {
        ran << "0";
        Parametro[0] = "5"; // a hand-over of its own
    });
    Parametro[0] = "0";
    despachaLote("A4", nullptr);
    EXPECT_EQ(ran, QStringList({"0", "5"}));
}

TEST_F(BatchRun, TheReportTasksShowTheirScreensModallyAndAutoStays)
{
    for (const char* digit : {"8", "9"}) {
        Parametro[0] = digit;
        despachaLote("AC", nullptr);
    }
    EXPECT_EQ(shown, QStringList({"Metas:modal:", "MetaAcompanhamento:modal:AUTO"}));
    EXPECT_EQ(Parametro[20].toString(), "AUTO") << "nothing clears it";
}

TEST_F(BatchRun, TheWindowCarriesTheVersionAndHandsItselfToTheTasks)
{
    setCommandForTests("A42");
    Firebird window;
    EXPECT_EQ(window.windowTitle(), legendaDoLote(kProgramVersion));
    EXPECT_EQ(legendaDoLote(ProgramVersion{6, 0, 5}), "605");
    QTimer* timer = child<QTimer>(&window, "Timer1");
    EXPECT_TRUE(timer->isActive() && timer->isSingleShot() && timer->interval() == 1000);
    EXPECT_NE(child<QListWidget>(&window, "List1"), nullptr);
    EXPECT_EQ(child<QPushButton>(&window, "Atualiza_PRODUTOS_MDB")->text(), "Atualiza MDB");

    Parametro[0] = "2";
    window.Timer1_Timer();
    EXPECT_EQ(ran, QStringList({"2"}));
    EXPECT_EQ(windows.value(0), &window);
    EXPECT_TRUE(runEndRequested()) << "a stand-alone run ends the process";
    EXPECT_FALSE(timer->isActive());
}

// Under the scheduler the window is shown modally and closes itself after its run, one second after
// it loads, so the scheduler's call returns; the run does not end.
TEST_F(BatchRun, UnderTheSchedulerTheWindowClosesAndTheRunGoesOn)
{
    setCommandForTests("AC");
    Parametro[0] = "5";
    EXPECT_EQ(openScreenModal("Firebird"), int(QDialog::Accepted));
    EXPECT_EQ(ran, QStringList({"5"}));
    EXPECT_FALSE(runEndRequested());
    EXPECT_TRUE(mailTreated());
}

TEST_F(BatchRun, ABoxOfAnUnattendedRunIsLoggedWithItsDefault)
{
    for (const char* command : {"A4", "AC", "AXA"}) {
        setUnattended(isUnattendedCommand(command));
        EXPECT_EQ(MsgBox(QStringLiteral("Continuar %1?").arg(command), vbYesNo + vbDefaultButton2, "Lote"), vbNo);
        EXPECT_TRUE(log().contains(QStringLiteral("[Lote] Continuar %1?").arg(command))) << command;
    }
    setUnattended(false);
}

// A batch run has no cancel: Esc and the close box within its first second leave the window open,
// and the run is made as if nobody had touched it.
TEST_F(BatchRun, EscAndTheCloseBoxDoNotDropAStandAloneRun)
{
    setCommandForTests("A40");
    Parametro[0] = QVariant();
    const QPointer<QWidget> window = openScreenModeless("Firebird");
    ASSERT_NE(window, nullptr);
    triesToDrop(window);
    EXPECT_TRUE(QTest::qWaitFor([] { return runEndRequested(); }, 5000)) << "the run ends by itself";
    EXPECT_EQ(ran, QStringList({"0"}));
    EXPECT_TRUE(mailTreated());
    EXPECT_TRUE(log().contains("Lote terminado")) << log().toStdString();
    delete window.data();
}

TEST_F(BatchRun, EscAndTheCloseBoxDoNotDropASchedulerSlot)
{
    truncateTables({"faunoradb2.agendadorTarefa"});
    execProdutos("INSERT INTO agendadorTarefa (idAgendadorTarefa, URL, Horarios) VALUES (2, '6', NULL)");
    setCommandForTests("AC");
    ControleConector scheduler;
    scheduler.show();
    bool stayedOpen = false;
    whenModalShows([&stayedOpen](QWidget* window) {
        triesToDrop(window);
        stayedOpen = window->isVisible();
    });
    clickAt(child<QPushButton>(&scheduler, "cmd_Executa(2)")); // returns when the slot's window closes
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ran, QStringList({"6"}));
    EXPECT_TRUE(mailTreated());
    EXPECT_TRUE(log().contains("Lote: tarefa 6 concluída")) << log().toStdString();
    EXPECT_FALSE(runEndRequested()) << "the scheduler goes on";
}

// Sub-task 9 shows the salesperson report as the registry shows a screen modally: a report whose
// automatic run goes on over ticks keeps its window against the close box, and the batch goes on only
// once the run has ended and closed it.
TEST_F(BatchRun, TheReportTaskWaitsForTheReportsRunWhateverItsCloseBox)
{
    int ticks = 0;
    registerScreen("MetaAcompanhamento", [&ticks](QWidget*) {
        auto* report = new QWidget;
        report->setObjectName("MetaAcompanhamento");
        auto* run = new QTimer(report);
        run->setInterval(20);
        QObject::connect(run, &QTimer::timeout, report, [&ticks, run, report] {
            if (++ticks == 1)
                report->windowHandle()->close(); // the close box at the run's first tick
            if (ticks == 5) {
                run->stop();
                report->close();
            }
        });
        keepOpenWhile(report, [run] { return run->isActive(); }, QStringLiteral("Envio automático do relatório"));
        run->start();
        return report;
    });
    Parametro[0] = "9";
    despachaLote("A4", nullptr);
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(log().contains("Lote: tarefa 9 concluída")) << log().toStdString();
}

// A failure rises named by what the run was doing, a refusal of the real server still a database
// failure, so the run log says which step met it.
TEST_F(BatchRun, AFailureRisesNamedByTheStepItStopped)
{
    registerBatchTask("5", [](QWidget*) {
        CentralDb db = dbProdutos();
        db.execute(QStringLiteral("UPDATE tabelaQueNaoExiste SET x = 1"));
    });
    Parametro[0] = "5";
    try {
        despachaLote("A4", nullptr);
        ADD_FAILURE() << "the run goes on";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith("Lote, tarefa 5 (mensagens de fidelidade): ")) << e.what();
        EXPECT_TRUE(e.text().contains("tabelaQueNaoExiste")) << e.what();
        EXPECT_FALSE(e.serverUnreachable());
    }
    EXPECT_TRUE(mailTreated()) << "the mails before it stay treated";
}
