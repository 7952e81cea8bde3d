#pragma once
// How a kiosk screen's periodic work rides out an outage of the central server with nobody from the
// staff at hand: the customer reads a plain wait message (no server text), the work is tried again at
// most once a second, the run log gets one line when the outage starts and one when it ends, and once
// the server answers the work goes on by itself. No box waits for an OK on the customer's screen.
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QTimer;
class QWidget;

namespace faunora {

class KioskServerWait : public QObject {
public:
    // `screen` shows `message` while it waits; `timer` is the one whose ticks run the work, and `what`
    // names the work in the run log.
    KioskServerWait(QWidget* screen, QTimer* timer, const QString& what, const QString& message);

    // Runs `work`. An outage of the central server is ridden out as above and answers false; any other
    // failure rises. True once the work ran whole.
    bool attempt(const std::function<void()>& work);

private:
    void startWaiting(const QString& serverText);
    void stopWaiting();

    QTimer* m_timer;
    QString m_what;
    QLabel* m_message;
    int m_interval = 0; // the timer's own interval, back once the server answers
    bool m_waiting = false;
};

} // namespace faunora
