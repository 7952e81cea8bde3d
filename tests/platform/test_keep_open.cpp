// A run that goes on is never ended unseen: while it goes on, Esc and the close box leave its window
// open; the window's own code still closes it; once the run is over both close the window as before.
#include "platform/FormHelpers.h"
#include "platform/KeepOpen.h"
#include "support/RealEvents.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

// The two kinds of window a run goes on in: a dialog, which Esc rejects, and a plain window that its
// own key preview closes on Esc.
std::unique_ptr<QWidget> runWindow(bool dialog)
{
    std::unique_ptr<QWidget> window = dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    if (!dialog) {
        QWidget* plain = window.get();
        onEscape(plain, [plain] { plain->close(); });
    }
    window->show();
    return window;
}

TEST(KeepOpen, EscAndTheCloseBoxLeaveTheWindowOpenWhileItsRunGoesOn)
{
    for (const bool dialog : {true, false}) {
        const std::unique_ptr<QWidget> window = runWindow(dialog);
        bool running = true;
        keepOpenWhile(window.get(), [&running] { return running; });
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible()) << "Esc, dialog " << dialog;
        window->windowHandle()->close(); // what the close box asks of the window
        EXPECT_TRUE(window->isVisible()) << "close box, dialog " << dialog;

        running = false;
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << "Esc after the run, dialog " << dialog;
        window->show();
        window->windowHandle()->close();
        EXPECT_FALSE(window->isVisible()) << "close box after the run, dialog " << dialog;
    }
}

// A run without cancel ends its window itself: a dialog's accept closes it.
TEST(KeepOpen, TheWindowsOwnEndStillClosesIt)
{
    QDialog dialog;
    keepOpen(&dialog);
    dialog.show();
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
