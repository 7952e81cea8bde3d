#pragma once
// The batch robot's tasks by their digit (the first character of a scheduled command): a subsystem
// registers the routine of its task, and the batch window runs it by the digit without knowing the
// subsystem, as start-up opens screens by name.
#include <QString>
#include <functional>

class QWidget;

namespace faunora {

// The routine of a task; `batchWindow` is the batch robot's window (a task may write its caption),
// or nullptr when there is none.
using BatchTask = std::function<void(QWidget* batchWindow)>;

void registerBatchTask(const QString& digit, BatchTask task);
// Runs the task; false when no task has that digit. Failures of the task rise to the caller.
bool runBatchTask(const QString& digit, QWidget* batchWindow = nullptr);

} // namespace faunora
