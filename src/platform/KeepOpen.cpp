#include "platform/KeepOpen.h"

#include "platform/FormHelpers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace faunora {

namespace {

// The words over the foot of the window while a held-back Esc or close is fresh. A tool-tip window
// of its own: it takes neither the focus nor the activation from the run's window, waits for nobody,
// and stays out of the window's picture of itself (a report mails that picture).
class KeptOpenNotice : public QLabel {
public:
    KeptOpenNotice(QWidget* window, const QString& text)
        : QLabel(text, window, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_window(window)
    {
        setObjectName(QLatin1String(kKeptOpenNoticeName));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWordWrap(true);
        setMargin(6);
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(255, 255, 200));
        colours.setColor(QPalette::WindowText, Qt::black);
        setPalette(colours);
        m_hide.setSingleShot(true);
        m_hide.setInterval(kKeptOpenNoticeMs);
        connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
    }
    // Shown (again) along the foot of the window, for its few seconds from now.
    void showOverWindow()
    {
        const int width = std::max(m_window->width(), 240);
        const int height = heightForWidth(width);
        resize(width, height);
        move(m_window->mapToGlobal(QPoint(0, std::max(0, m_window->height() - height))));
        show();
        raise();
        m_hide.start();
    }

private:
    QWidget* m_window;
    QTimer m_hide;
};

// Refuses the window's close while its run goes on, and says so. A dialog's done() (accept, reject)
// closes it all the same: Qt hands that close past the window's filters.
class RunKeepsWindowOpen : public QObject {
public:
    RunKeepsWindowOpen(QWidget* window, std::function<bool()> running, KeptOpenNotice* notice)
        : QObject(window), m_running(std::move(running)), m_notice(notice)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !static_cast<QWidget*>(watched)->isVisible())
            m_notice->hide(); // the window's own end: nothing is held back any more
        if (event->type() != QEvent::Close || !m_running())
            return false;
        event->ignore();
        m_notice->showOverWindow();
        return true;
    }

private:
    std::function<bool()> m_running;
    KeptOpenNotice* m_notice;
};

} // namespace

void keepOpenWhile(QWidget* window, const std::function<bool()>& running, const QString& whatRuns, const QString& howItEnds)
{
    auto* notice = new KeptOpenNotice(window, QStringLiteral("%1 em andamento: %2.").arg(whatRuns, howItEnds));
    new RunKeepsWindowOpen(window, running, notice);
    // Esc is taken before the window's own handling sees it (a dialog's reject, a preview that closes).
    installKeyPreview(window, [running, notice](QKeyEvent* key) {
        if (key->key() != Qt::Key_Escape || !running())
            return false;
        notice->showOverWindow();
        return true;
    });
}

void keepOpen(QWidget* window, const QString& whatRuns)
{
    keepOpenWhile(window, [] { return true; }, whatRuns);
}

} // namespace faunora
