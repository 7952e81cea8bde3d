// The central server out of reach for a while after start-up: an action shows its message and the
// screen stays open; a periodic tick is logged, noticed once per outage and tried again; start-up,
// unattended runs and every other failure keep ending the run.
#include "platform/DbError.h"
#include "platform/Failure.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kOutageText = QStringLiteral("Não foi possível conectar ao banco faunoradb2: Can't connect");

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
    EXPECT_TRUE(ui.lastPrompt().startsWith(kOutageText)) << ui.lastPrompt().toStdString();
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
    EXPECT_TRUE(ui.lastPrompt().contains(kOutageText)) << ui.lastPrompt().toStdString();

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

TEST(Outage, OtherFailuresOfATickStillRise)
{
    EXPECT_THROW(runTick("x", [] { throw DbError("Table 'faunoradb2.x' doesn't exist"); }), DbError);
    EXPECT_THROW(runTick("x", [] { throw std::runtime_error("x"); }), std::runtime_error);
}

// Start-up, an unattended run and any failure that is not an outage end the run as before.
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
        {"not an outage", [] {
             QPushButton button;
             button.show();
             QObject::connect(&button, &QPushButton::clicked, [] { throw DbError("Unknown column 'x'"); });
             clickDuringOutage(&button);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                OutagePrinter boxes;
                setUiResponder(&boxes);
                c.run();
                _exit(0);
            },
            ::testing::ExitedWithCode(1), "")
            << c.what;
    }
}
