#include "platform/KeepOpen.h"

#include "platform/FormHelpers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace faunora {

namespace {

// Refuses the window's close while its run goes on. A dialog's done() (accept, reject) closes it all
// the same: Qt hands that close past the window's filters.
class RunKeepsWindowOpen : public QObject {
public:
    RunKeepsWindowOpen(QWidget* window, std::function<bool()> running) : QObject(window), m_running(std::move(running))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !m_running())
            return false;
        event->ignore();
        return true;
    }

private:
    std::function<bool()> m_running;
};

} // namespace

void keepOpenWhile(QWidget* window, const std::function<bool()>& running)
{
    new RunKeepsWindowOpen(window, running);
    // Esc is taken before the window's own handling sees it (a dialog's reject, a preview that closes).
    installKeyPreview(window, [running](QKeyEvent* key) { return key->key() == Qt::Key_Escape && running(); });
}

void keepOpen(QWidget* window)
{
    keepOpenWhile(window, [] { return true; });
}

} // namespace faunora
