// After start-up, a failure ends the action, not the run: an action shows its message and the screen
// stays open; a periodic tick is logged, noticed without holding up the timers and tried again;
// start-up and unattended runs keep ending the run.
#include "platform/DbError.h"
#include "platform/Failure.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kOutageText = QStringLiteral(
    "Não foi possível conectar ao banco faunoradb2: Can't connect to local server through socket "
    "'/tmp/faunora-testdb.x/mysqld.sock' (2)");

[[noreturn]] void throwOutage() { throw DbError(kOutageText, true); }

// A click as the mouse gives it: press and release through the application object.
void clickDuringOutage(QWidget* w) { pressAndReleaseOn(w, QPointF(2, 2)); }

struct OutagePrinter : UiResponder {
    int msgBox(const MsgBoxCall& c) override
    {
        std::fprintf(stderr, "box[%s]\n", qPrintable(c.title));
        return vbOK;
    }
    QString inputBox(const InputBoxCall&) override { return {}; }
};

} // namespace

TEST(Outage, AClickThatMeetsTheServerOutShowsItsMessageAndTheRunGoesOn)
{
    ScriptedUi ui;
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (++clicks == 1)
            throwOutage();
    });
    button.show();
    clickDuringOutage(&button);
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    // The cause in words, the server's text after it, and nothing of the computer's own paths.
    EXPECT_TRUE(ui.lastPrompt().startsWith("O servidor central não respondeu.\nNão foi possível conectar ao banco "
                                           "faunoradb2: Can't connect to local server (2)"))
        << ui.lastPrompt().toStdString();
    EXPECT_FALSE(ui.lastPrompt().contains("sock")) << ui.lastPrompt().toStdString();
    EXPECT_TRUE(ui.lastPrompt().contains("A tela continua aberta")) << ui.lastPrompt().toStdString();
    // The screen is as it was: the next click works.
    clickDuringOutage(&button);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ui.msgBoxes().size(), 1);
}

TEST(Outage, FailedTicksAreNoticedOncePerOutageAndTheTimerKeepsGoing)
{
    ScriptedUi ui;
    QTimer timer;
    timer.setInterval(60000);
    bool serverUp = false;
    int done = 0;
    onTick(&timer, &timer, QStringLiteral("Atualização"), [&] {
        timer.stop(); // work that stops its timer while it runs
        if (!serverUp)
            throwOutage();
        ++done;
        timer.start();
    });
    timer.start();
    noteCentralServerReached();
    for (int i = 0; i < 3; ++i)
        deliverTick(&timer);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().contains("Can't connect to local server")) << ui.lastPrompt().toStdString();

    serverUp = true;
    noteCentralServerReached();
    deliverTick(&timer);
    EXPECT_EQ(done, 1);
    // A new outage shows its notice again, once; a timer that is not wired through onTick is
    // treated as periodic work as well.
    serverUp = false;
    QTimer plain;
    plain.setObjectName("Timer8");
    plain.setInterval(60000);
    QObject::connect(&plain, &QTimer::timeout, [] { throwOutage(); });
    plain.start();
    deliverTick(&plain);
    deliverTick(&timer);
    EXPECT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_TRUE(plain.isActive());
}

// A refused statement or any other failure of an action ends the action: its message, the cause in
// words first, and the screen goes on. A statement whose lock wait ran out met a busy server: it asks
// only to try again; one whose answer never came may have run, and what it did is looked at first.
TEST(Outage, AnyOtherFailureOfAnActionShowsItsMessageAndTheScreenGoesOn)
{
    struct Case {
        std::function<void()> fail;
        const char* cause;
        const char* after;
    };
    const Case cases[] = {
        {[] { throw DbError("Pedido bloqueado pelo servidor"); }, "O banco de dados recusou a operação.\nPedido bloqueado",
         "corrija o que for preciso e tente de novo."},
        {[] { throw std::runtime_error("arquivo ilegível"); }, "A operação não pôde ser concluída.\narquivo ilegível",
         "corrija o que for preciso e tente de novo."},
        // A local file's failure names the file and the cause itself: no server's heading before it.
        {[] { throw DbError::ofLocalFile("Não foi possível gravar no arquivo local AGENDA_TOSA.db: sem espaço em disco."); },
         "Não foi possível gravar no arquivo local AGENDA_TOSA.db: sem espaço em disco.\n\nA tela",
         "corrija o que for preciso e tente de novo."},
        {[] { throw DbError("Uma tabela ou um registro que a operação usa está bloqueado por outra tarefa", false, 1205); },
         "O servidor central está ocupado.\nUma tabela ou um registro", "A tela continua aberta: tente de novo em instantes."},
        {[] { throw DbError("A conexão com o banco faunoradb4 foi perdida: o servidor não respondeu em 30 s.", true, 2013, true); },
         "O servidor central não respondeu.\nA conexão com o banco faunoradb4 foi perdida",
         "A tela continua aberta: antes de tentar de novo, confira se o que foi feito ficou gravado."},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        QPushButton button;
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            if (++clicks == 1)
                c.fail();
        });
        button.show();
        clickDuringOutage(&button);
        ASSERT_EQ(ui.msgBoxes().size(), 1);
        EXPECT_TRUE(ui.lastPrompt().startsWith(QString::fromUtf8(c.cause))) << ui.lastPrompt().toStdString();
        EXPECT_TRUE(ui.lastPrompt().endsWith(QString::fromUtf8(c.after))) << ui.lastPrompt().toStdString();
        clickDuringOutage(&button);
        EXPECT_EQ(clicks, 2);
    }
}

// A close whose handler fails leaves the window open with what was typed in it, as the message says:
// a plain window's close handler, and a dialog's reject that its close box or Esc calls. Once the
// cause is gone the same close closes it.
TEST(Outage, ACloseWhoseHandlerFailsLeavesTheWindowOpen)
{
    struct FailingClose : QWidget {
        bool fail = true;
        void closeEvent(QCloseEvent*) override
        {
            if (fail)
                throw DbError("database is locked");
        }
    };
    struct FailingReject : QDialog {
        bool fail = true;
        void reject() override
        {
            if (fail)
                throw DbError("database is locked");
            QDialog::reject();
        }
    };
    const std::function<void(QWidget*)> closes[] = {
        [](QWidget* w) { w->windowHandle()->close(); }, // the close box
        [](QWidget* w) { w->close(); },
        [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
    };
    for (int how = 0; how < 3; ++how) {
        FailingClose plain;
        FailingReject dialog;
        for (auto* w : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&dialog)}) {
            if (how == 2 && w == &plain)
                continue; // Esc closes only a dialog by itself
            ScriptedUi ui;
            auto* typed = new QLineEdit(w);
            w->show();
            QTest::keyClicks(typed, "REX");
            closes[how](w);
            ASSERT_EQ(ui.msgBoxes().size(), 1) << how;
            EXPECT_TRUE(ui.lastPrompt().contains("A tela continua aberta")) << ui.lastPrompt().toStdString();
            EXPECT_TRUE(w->isVisible()) << how;
            EXPECT_EQ(typed->text(), "REX");
            plain.fail = dialog.fail = false;
            closes[how](w);
            EXPECT_FALSE(w->isVisible()) << how;
            plain.fail = dialog.fail = true;
        }
    }
}

// At a touch screen a customer reads what to do, never the server's text.
TEST(Outage, ACustomerAtATouchScreenReadsNoTechnicalText)
{
    ScriptedUi ui;
    setTouchScreenBoxes(true);
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] { throwOutage(); });
    button.show();
    clickDuringOutage(&button);
    // A background refresh that fails there is only logged.
    noteCentralServerReached();
    runTick("Carrossel", [] { throwOutage(); });
    setTouchScreenBoxes(false);
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), "Não foi possível concluir agora. Por favor, tente de novo em instantes.");
}

// Another failure of a tick is logged and noticed once while its notice is open; the timer goes on.
TEST(Outage, AnotherFailureOfATickIsNoticedAndTheTimerGoesOn)
{
    ScriptedUi ui;
    QTimer timer;
    timer.setInterval(60000);
    int ticks = 0;
    onTick(&timer, &timer, QStringLiteral("Relógio"), [&] {
        ++ticks;
        timer.stop();
        throw DbError("Table 'faunoradb2.x' doesn't exist");
    });
    timer.start();
    deliverTick(&timer);
    deliverTick(&timer);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(timer.isActive());
    ASSERT_EQ(ui.msgBoxes().size(), 2); // a responder closes each notice at once
    EXPECT_TRUE(ui.lastPrompt().startsWith("O banco de dados recusou a operação.")) << ui.lastPrompt().toStdString();
}

// A tick's notice is shown without waiting for its OK: the tick returns at once and the screen's
// other timers (a counter's clock) keep running while the notice is open.
TEST(Outage, ATicksNoticeDoesNotHoldUpTheScreensTimers)
{
    ASSERT_EQ(uiResponder(), nullptr);
    noteCentralServerReached();
    QTimer refresh;
    refresh.setInterval(600000);
    onTick(&refresh, &refresh, QStringLiteral("Timer10"), [] { throwOutage(); });
    refresh.start();
    int clockTicks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++clockTicks; });
    clock.start(20);

    deliverTick(&refresh);
    QMessageBox* notice = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            notice = box;
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().startsWith("O servidor central não respondeu.")) << notice->text().toStdString();
    QTest::qWait(300);
    EXPECT_GE(clockTicks, 2);
    EXPECT_TRUE(refresh.isActive());
    notice->close();
    noteCentralServerReached();
}

// A scheduler's task that fails ends the task, not the scheduler, unattended as it is: the failure is
// logged after the task's name and the next task runs; an outage keeps its one notice.
TEST(Outage, AScheduledTaskThatFailsIsLoggedAndTheSchedulerGoesOn)
{
    const TempProgramFolder home;
    qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
    setUnattended(true);
    ScriptedUi ui;
    noteCentralServerReached();
    QStringList ran;
    runScheduledTask("Agendador, slot 0", [] { throw DbError("Lote, emails do e-commerce: Table 'faunoradb4.eCommerceOpa' doesn't exist"); });
    runScheduledTask("Agendador, slot 1", [] { throw std::runtime_error("Lote, tarefa 2 (tabelas do PDV): arquivo\nilegível"); });
    runScheduledTask("Agendador, slot 2", [] { throwOutage(); });
    runScheduledTask("Agendador, slot 3", [] { throwOutage(); });
    runScheduledTask("Agendador, slot 4", [&] { ran << "4"; });
    setUnattended(false);
    qunsetenv("FAUNORA_RUN_LOG");

    EXPECT_EQ(ran, QStringList{"4"});
    const QString log = QString::fromUtf8(fileContents(home.filePath("run.log")));
    EXPECT_TRUE(log.contains("[Erro] Agendador, slot 0: Lote, emails do e-commerce: Table 'faunoradb4.eCommerceOpa' doesn't exist\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("[Erro] Agendador, slot 1: Lote, tarefa 2 (tabelas do PDV): arquivo ilegível\n")) << log.toStdString();
    EXPECT_EQ(log.count("tentativa sem resposta do servidor central"), 2) << log.toStdString();
    EXPECT_EQ(ui.msgBoxes().size(), 1) << "one notice for the outage, none for the failed tasks";
}

// Start-up and an unattended run end the run as before, an outage too.
TEST(Outage, StartUpAndUnattendedRunsStillEnd)
{
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"start-up", [] { runGuarded([] { throwOutage(); }); }},
        {"unattended", [] {
             setUnattended(true);
             QPushButton button;
             button.show();
             QObject::connect(&button, &QPushButton::clicked, [] { throwOutage(); });
             clickDuringOutage(&button);
         }},
        {"unattended tick", [] {
             setUnattended(true);
             runTick("x", [] { throw DbError("Unknown column 'x'"); });
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                OutagePrinter boxes;
                setUiResponder(&boxes);
                try {
                    c.run();
                } catch (...) {
                    endRunWithFailure("rose");
                }
                _exit(0);
            },
            ::testing::ExitedWithCode(1), "")
            << c.what;
    }
}
