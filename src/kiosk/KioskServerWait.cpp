/*
 * Runs a screen's periodic work and turns a server outage into a visible wait. Each call of
 * attempt() runs the work, sorts what it throws and moves m_waiting between two states.
 * startWaiting() and stopWaiting() run just when that state changes, so a long outage keeps to one
 * label and one saved interval however many tries fail.
 */
#include "kiosk/KioskServerWait.h"

#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <exception>

namespace faunora {

namespace {

constexpr int kRetryMs = 1000;
constexpr QRect kMessageBox(112, 300, 800, 140);

} // namespace

KioskServerWait::KioskServerWait(QWidget* screen, QTimer* timer, const QString& what, const QString& message)
    : QObject(screen), m_timer(timer), m_what(what)
{
    m_message = new QLabel(message, screen);
    m_message->setObjectName(QStringLiteral("lbl_AGUARDE"));
    m_message->setGeometry(kMessageBox);
    m_message->setFont(boldCourier(20));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: rgb(60,60,60); background: white; border: 4px solid rgb(244,127,47);"
                                            " border-radius: 12px;"));
    m_message->hide();
}

bool KioskServerWait::attempt(const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The bare throw passes the original exception on. A wait already begun stays as it is,
        // its label and retry pace included.
        if (!isServerOutage(failure))
            throw;
        if (!m_waiting)
            startWaiting(failureTextForStaff(failure));
        // start() with an argument also changes the interval, so startWaiting() has to read the
        // timer's own value first; otherwise 1000 would be restored later.
        m_timer->start(kRetryMs);
        return false;
    }
    if (m_waiting)
        stopWaiting();
    return true;
}

void KioskServerWait::startWaiting(const QString& serverText)
{
    m_waiting = true;
    m_interval = m_timer->interval();
    writeRunLog(QStringLiteral("%1: servidor central fora do ar (%2); o totem aguarda e tenta de novo a cada segundo")
                    .arg(m_what, serverText));
    m_message->raise();
    m_message->show();
}

void KioskServerWait::stopWaiting()
{
    m_waiting = false;
    m_timer->setInterval(m_interval);
    writeRunLog(QStringLiteral("%1: o servidor central respondeu de novo; o totem seguiu sozinho").arg(m_what));
    m_message->hide();
}

} // namespace faunora
