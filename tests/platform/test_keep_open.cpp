// A run that goes on is never ended unseen: while it goes on, Esc and the close box leave its window
// open and the window says so; the window's own code still closes it; once the run is over both close
// the window as before.
#include "platform/FormHelpers.h"
#include "platform/KeepOpen.h"
#include "support/RealEvents.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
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

} // namespace
