/*
 * Keeps one routine per digit in a process-wide table; registering a digit again replaces its
 * routine.
 */
#include "core/startup/BatchTasks.h"

#include <QHash>

namespace faunora {

namespace {
QHash<QString, BatchTask>& tasks()
{
    static QHash<QString, BatchTask> registered;
    return registered;
}
} // namespace

void registerBatchTask(const QString& digit, BatchTask task) { tasks().insert(digit, std::move(task)); }

bool runBatchTask(const QString& digit, QWidget* batchWindow)
{
    // An unregistered digit yields an empty function, which the test below catches.
    const BatchTask task = tasks().value(digit);
    if (!task)
        return false;
    task(batchWindow);
    return true;
}

} // namespace faunora
