#include "platform/Failure.h"

#include "platform/DragEnds.h"
#include "platform/FontFaces.h"
#include "platform/FormHelpers.h"
#include "platform/FormKeys.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "platform/RunFiles.h"
#include "platform/WholeMoves.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QPointer>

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
} // namespace

QString failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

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
    // destructors that could touch it; only the files it made for other programs are unlinked.
    removeRunFiles();
    _exit(1);
}

void runGuarded(const std::function<void()>& work)
{
    ++g_startupDepth;
    try {
        work();
    } catch (...) {
        endRunWithFailure(failureText(std::current_exception()));
    }
    --g_startupDepth;
}

bool failuresEndRun() { return g_startupDepth > 0 || isUnattended(); }

namespace {

struct KeptTaskFailure {
    QPointer<QWidget> modalBefore; // the modal window on top when the task began
    std::exception_ptr failure;
    KeptTaskFailure* outer;
};
KeptTaskFailure* g_task = nullptr;

// Closes the modal windows the task showed, the last shown first; each call that showed one returns
// as the stack unwinds.
void closeTaskModals(const KeptTaskFailure& task)
{
    for (int left = 64; left > 0; --left) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == task.modalBefore)
            return;
        modal->hide();
    }
}

bool keptForTask(const std::exception_ptr& failure)
{
    if (!g_task)
        return false;
    if (!g_task->failure)
        g_task->failure = failure;
    closeTaskModals(*g_task);
    return true;
}

} // namespace

TaskFailureScope::TaskFailureScope()
{
    g_task = new KeptTaskFailure{QApplication::activeModalWidget(), nullptr, g_task};
}

TaskFailureScope::~TaskFailureScope()
{
    KeptTaskFailure* outer = g_task->outer;
    delete g_task;
    g_task = outer;
}

std::exception_ptr TaskFailureScope::take() { return g_task ? std::exchange(g_task->failure, nullptr) : nullptr; }

void rethrowTaskFailure()
{
    if (g_task && g_task->failure)
        std::rethrow_exception(std::exchange(g_task->failure, nullptr));
}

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
        const auto deliver = [this, receiver](QEvent* e) { return QApplication::notify(receiver, e); };
        if (event->type() == QEvent::KeyPress)
            return deliverKeyPress(receiver, static_cast<QKeyEvent*>(event), deliver);
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
            return deliverDragMove(receiver, static_cast<QDragMoveEvent*>(event), deliver);
        if (event->type() == QEvent::Drop)
            return deliverDrop(receiver, static_cast<QDropEvent*>(event), deliver);
        if (mayEndDrag(event))
            return deliverEndingDrags(receiver, event, deliver);
        return QApplication::notify(receiver, event);
    } catch (...) {
        failure = std::current_exception();
    }
    // A close whose handler failed is refused: the window stays with everything typed in it, as the
    // message says, and the clerk tries again. (A close event starts out accepted.)
    if (event->type() == QEvent::Close)
        event->ignore();
    // Handled outside the catch: the message boxes below run event loops of their own.
    if (g_handler)
        g_handler(failureText(failure));
    else if (keptForTask(failure))
        return false; // the task reports it
    else if (failuresEndRun())
        endRunWithFailure(failureText(failure));
    else if (event->type() == QEvent::Timer)
        reportFailedTick(receiver->objectName().isEmpty() ? QStringLiteral("Timer") : receiver->objectName(), failure);
    else
        reportFailedAction(failure);
    return false;
}

} // namespace faunora
