#include "platform/Failure.h"

#include "platform/FontFaces.h"
#include "platform/FormHelpers.h"
#include "platform/FormKeys.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"

#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <unistd.h>

namespace faunora {

namespace {
FailureHandler g_handler;
// Start-up work under runGuarded is running: every failure, an outage too, ends the run.
int g_startupDepth = 0;

QString textOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}
} // namespace

void setFailureHandler(FailureHandler handler) { g_handler = std::move(handler); }

void endRunWithFailure(const QString& text)
{
    if (g_handler)
        throw std::runtime_error(text.toStdString());
    std::fprintf(stderr, "faunora: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    MsgBox(text, vbCritical, QStringLiteral("Erro"));
    std::fflush(stdout);
    // The run's state is unknown after an unhandled failure: leave at once, without running
    // destructors that could touch it.
    _exit(1);
}

void runGuarded(const std::function<void()>& work)
{
    ++g_startupDepth;
    try {
        work();
    } catch (...) {
        endRunWithFailure(textOf(std::current_exception()));
    }
    --g_startupDepth;
}

namespace {

// An outage of the central server that rose from an event handler after start-up ends nothing: a
// timer's event counts as periodic work, any other as an action staff started. Unattended runs have
// no one to try again, so a failure of their job still ends them.
bool outageHandled(QObject* receiver, QEvent* event, const std::exception_ptr& failure)
{
    if (g_startupDepth > 0 || isUnattended() || !isServerOutage(failure))
        return false;
    if (event->type() == QEvent::Timer)
        reportFailedTick(receiver->objectName().isEmpty() ? QStringLiteral("Timer") : receiver->objectName(),
                         textOf(failure));
    else
        reportFailedAction(textOf(failure));
    return true;
}

} // namespace

FaunoraApplication::FaunoraApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    installFormKeys();
    installWrappingCaptions();
    installFontFaces();
    installPortugueseTexts();
}

bool FaunoraApplication::notify(QObject* receiver, QEvent* event)
{
    std::exception_ptr failure;
    try {
        if (event->type() == QEvent::KeyPress)
            return deliverKeyPress(receiver, static_cast<QKeyEvent*>(event),
                                   [this, receiver](QEvent* e) { return QApplication::notify(receiver, e); });
        return QApplication::notify(receiver, event);
    } catch (...) {
        failure = std::current_exception();
    }
    // Handled outside the catch: the message boxes below run event loops of their own.
    if (g_handler)
        g_handler(textOf(failure));
    else if (!outageHandled(receiver, event, failure))
        endRunWithFailure(textOf(failure));
    return false;
}

} // namespace faunora
