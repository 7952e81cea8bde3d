#pragma once
// Screens by window name. Start-up, the store menus and the counter open the screens of other
// subsystems only through here, so they need none of them at build time: a screen that is not built
// (registered) yet simply opens nothing. Showing any screen, modal or modeless, also goes through
// here, so tests can see and drive what was shown.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace faunora {

using ScreenFactory = std::function<QWidget*(QWidget* parent)>;

void registerScreen(const QString& name, ScreenFactory factory);
// A screen class under its window name, made with its parent: `registerScreen<Form1>("Form1")`.
template <class Screen>
void registerScreen(const char* name)
{
    registerScreen(QString::fromLatin1(name), [](QWidget* parent) { return new Screen(parent); });
}
bool screenExists(const QString& name);

// What a screen's caller hands it, as the demo chain would: the hand-over slots it fills (before the
// screen is made) and the window it opens the screen from (nullptr for none; deleted after the
// screen). A screen that shows data only when a caller opens it registers one beside itself, so the
// screen gallery pictures it with that data.
using DemoHandOver = std::function<QWidget*()>;
void registerDemoHandOver(const QString& name, DemoHandOver handOver);
// The screen's demo hand-over; empty when it has none.
DemoHandOver demoHandOver(const QString& name);
// Every registered window name, as registered, in name order (the screen gallery).
QStringList registeredScreens();
// A new instance of the named screen, or nullptr when no such screen is registered.
QWidget* createScreen(const QString& name, QWidget* parent = nullptr);

// Shows the named screen modally and waits; returns its QDialog result (or 0 for a plain widget),
// or -1 when the screen does not exist. The screen is deleted when it closes.
int openScreenModal(const QString& name, QWidget* parent = nullptr);
// Shows the named screen modeless; returns it, or nullptr when the screen does not exist.
// The screen deletes itself when closed.
QWidget* openScreenModeless(const QString& name);

// The open window of that name (a visible one first), or nullptr: how a screen reads a control of
// another subsystem's window without knowing its class.
QWidget* findOpenScreen(const QString& name);
// Brings the named window to the front when it is open and shown (restored if minimized); false when
// it is not, so the caller opens it: a tool that must not run twice.
bool bringOpenScreenForward(const QString& name);

// Shows a screen modally and waits for it (QDialog::exec, or a local event loop for a plain widget)
// until it is hidden or deleted: a request to close that the window refuses (platform/KeepOpen.h)
// ends no wait.
int showModal(QWidget* screen);
void showModeless(QWidget* screen);

// Tests observe every show here. A hook that returns true has handled the show itself (for a modal
// screen: driven and closed it), and the screen is not shown for real; one that returns false only
// looked (or shortened the screen's waits), and the screen is shown as the program shows it.
using ScreenShowHook = std::function<bool(QWidget* screen, bool modal)>;
void setScreenShowHook(ScreenShowHook hook);

} // namespace faunora
