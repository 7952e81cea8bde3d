// A run that goes on is never ended unseen: while it goes on, Esc and the close box leave its window
// open and the window says so; the window's own code still closes it; once the run is over both close
// the window as before. However the window is shown, the run decides.
#include "platform/FormHelpers.h"
#include "platform/KeepOpen.h"
#include "platform/ScreenRegistry.h"
#include "support/RealEvents.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kNotice = QStringLiteral("Teste em andamento: a janela fecha sozinha ao final.");

// The two kinds of window a run goes on in: a dialog, which Esc rejects, and a plain window that its
// own key preview closes on Esc.
QWidget* makeRunWindow(bool dialog)
{
    QWidget* window = dialog ? new QDialog : new QWidget;
    if (!dialog)
        onEscape(window, [window] { window->close(); });
    window->resize(300, 200);
    return window;
}

QLabel* noticeOf(QWidget* window) { return window->findChild<QLabel*>(QLatin1String(kKeptOpenNoticeName)); }

// Esc, then the close box, as a person tries to close the window: it stays open after each, and says
// why.
void triesToClose(QWidget* window, const char* how)
{
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Esc, " << how;
    window->windowHandle()->close(); // what the close box asks of the window
    EXPECT_TRUE(window->isVisible()) << "close box, " << how;
    QLabel* notice = noticeOf(window);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible()) << how;
    EXPECT_EQ(notice->text(), kNotice);
}

TEST(KeepOpen, EscAndTheCloseBoxLeaveTheWindowOpenWhileItsRunGoesOnAndTheWindowSaysSo)
{
    for (const bool dialog : {true, false}) {
        const std::unique_ptr<QWidget> window(makeRunWindow(dialog));
        window->show();
        bool running = true;
        keepOpenWhile(window.get(), [&running] { return running; }, QStringLiteral("Teste"));
        const QImage before = window->grab().toImage();
        triesToClose(window.get(), dialog ? "dialog" : "plain");
        EXPECT_EQ(window->grab().toImage(), before) << "the notice stays out of the window's picture of itself";

        running = false;
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << "Esc after the run, dialog " << dialog;
        EXPECT_FALSE(noticeOf(window.get())->isVisible()) << "the notice goes with the window";
        window->show();
        window->windowHandle()->close();
        EXPECT_FALSE(window->isVisible()) << "close box after the run, dialog " << dialog;
    }
}

// A run without cancel ends its window itself: a dialog's accept closes it.
TEST(KeepOpen, TheWindowsOwnEndStillClosesIt)
{
    QDialog dialog;
    keepOpen(&dialog, QStringLiteral("Teste"));
    dialog.show();
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Shown as the program shows its screens (modally: a dialog's exec or a plain window's wait; or
// modeless, deleted once closed), a window whose run takes five ticks is asked to close at the first:
// the display neither returns nor deletes the window before the run has made its five ticks and
// closed the window itself.
TEST(KeepOpen, HoweverTheRegistryShowsTheWindowTheRunDecides)
{
    for (const bool dialog : {true, false}) {
        for (const bool modal : {true, false}) {
            int ticks = 0;
            QPointer<QWidget> shown;
            registerScreen("JanelaDeExecucao", [&](QWidget*) {
                QWidget* window = makeRunWindow(dialog);
                auto* timer = new QTimer(window);
                timer->setInterval(20);
                QObject::connect(timer, &QTimer::timeout, window, [&ticks, timer, window] {
                    if (++ticks == 1)
                        triesToClose(window, "first tick");
                    if (ticks == 5) {
                        timer->stop();
                        window->close();
                    }
                });
                keepOpenWhile(window, [timer] { return timer->isActive(); }, QStringLiteral("Teste"));
                timer->start();
                shown = window;
                return window;
            });
            const char* how = modal ? (dialog ? "exec" : "modal wait") : (dialog ? "modeless dialog" : "modeless");
            if (modal) {
                openScreenModal("JanelaDeExecucao");
                EXPECT_EQ(ticks, 5) << how;
            } else {
                ASSERT_NE(openScreenModeless("JanelaDeExecucao"), nullptr);
                EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 3000)) << how;
                EXPECT_EQ(ticks, 5) << how;
            }
        }
    }
}

} // namespace
