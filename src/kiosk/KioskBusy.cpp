#include "kiosk/KioskBusy.h"

#include "platform/FormHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>

namespace faunora {

namespace {

// Drops a person's input for as long as it lives: new touches and keys. The release of a touch that
// began before the wait still reaches its control, so no control is left pressed.
class InputPutAside : public QObject {
public:
    InputPutAside() { qApp->installEventFilter(this); }
    ~InputPutAside() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            ++m_pressesDropped;
            return true;
        case QEvent::MouseButtonRelease:
            if (m_pressesDropped == 0)
                return false;
            --m_pressesDropped;
            return true;
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    int m_pressesDropped = 0;
};

} // namespace

void workWithoutFreezing(const std::function<void()>& work)
{
    const WaitCursor waitCursor;
    const InputPutAside putAside;
    std::exception_ptr failure;
    QEventLoop loop;
    std::unique_ptr<QThread> helper(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QObject::connect(helper.get(), &QThread::finished, &loop, &QEventLoop::quit);
    helper->start();
    loop.exec();
    helper->wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace faunora
