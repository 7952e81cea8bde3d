#pragma once
// The top-level failure rule: during start-up and in unattended runs, a failure that no operation
// handled is shown (or logged) with its text, and the run ends with a non-zero status. Nothing is
// hidden, and no exception escapes a Qt event handler silently. After start-up in an attended run, a
// failure ends the action it interrupted, not the run: see platform/Outage.h.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace faunora {

// The text of a failure caught as an exception_ptr ("Erro desconhecido." for one that is no exception).
QString failureText(const std::exception_ptr& failure);

// Shows the text (or logs it in an unattended run) and ends the process with status 1.
[[noreturn]] void endRunWithFailure(const QString& text);

// A tool that must go on past a failure (the screen gallery) takes failures itself: while a handler
// is set, a failure of an event handler is passed to it instead of ending the run, and
// endRunWithFailure raises the failure for the tool to catch. An empty handler restores the rule.
using FailureHandler = std::function<void(const QString& text)>;
void setFailureHandler(FailureHandler handler);

// Whether a failure nobody handled ends the run: during start-up and in unattended runs.
bool failuresEndRun();

// A scheduler's task (runScheduledTask, platform/Outage.h) answers for the windows it opens: while the
// scope lives, a failure of an event handler is kept for the task instead of ending the run, and the
// modal windows shown since the scope began are closed, so the calls that showed them return. The
// first failure kept is the task's.
class TaskFailureScope {
public:
    TaskFailureScope();
    ~TaskFailureScope();
    TaskFailureScope(const TaskFailureScope&) = delete;
    TaskFailureScope& operator=(const TaskFailureScope&) = delete;
    // The failure kept, taken (null when none).
    std::exception_ptr take();
};

// Raises the failure kept for the running task, if any: a caller that showed a modal window of the
// task calls it when the window has returned, so the failure goes on from there.
void rethrowTaskFailure();

// Runs the start-up work `work`; any exception ends the run through endRunWithFailure, and while it
// runs, so does any failure of an event handler, a server outage too.
void runGuarded(const std::function<void()>& work);

// The application object of the program: every event handler runs under the failure rule (a close whose
// handler failed is refused, so the window stays as the failure's message says), every key
// press under the rules of forms (platform/FormKeys.h), every drop into a text box under the rule of
// whole moves (platform/WholeMoves.h), every drag from a text box ends at its drop
// (platform/DragEnds.h); the Windows faces have their free stand-ins
// and Qt's own texts are in Brazilian Portuguese.
class FaunoraApplication : public QApplication {
public:
    FaunoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace faunora
