/*
 * Starts an Xvfb server, reads the display number it prints, and works its pointer by running
 * xdotool once for each action. After construction either the name, such as ":1", or the error
 * text is set; nothing is thrown. Each xdotool run is waited for before the next begins, and the
 * pauses between them give the programs on the display time to react. A drag is press, carry and
 * release in that order, all on this one server.
 */
#include "support/VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

namespace faunora::test {

VirtualDisplay::VirtualDisplay(QSize size)
{
    // The server picks a free display itself and writes its number on the descriptor given.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    // Reading goes on until the newline, since output can arrive in pieces: "1" followed by "2\n"
    // must give ":12", not ":1". The loop also ends when the server exits or 20 seconds pass.
    const QDeadlineTimer deadline(20000);
    QByteArray number;
    while (!number.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        number += m_server.readAllStandardOutput();
    }
    const QString display = QString::fromLatin1(number.trimmed());
    if (display.isEmpty()) {
        m_error = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_name = u':' + display;
}

// The server is asked to end first, which lets it remove its own lock and socket; it is killed
// only after five seconds.
VirtualDisplay::~VirtualDisplay()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

void VirtualDisplay::xdotool(const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
}

void VirtualDisplay::press(QPoint at) const
{
    move(at);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QThread::msleep(100);
}

void VirtualDisplay::move(QPoint to) const
{
    xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
    QThread::msleep(60);
}

void VirtualDisplay::carry(QPoint from, QPoint to) const
{
    // Past the distance that starts a drag, then on its way, slowly enough for each program to answer.
    for (int step = 1; step <= 3; ++step)
        move(from + QPoint(8 * step, 4 * step));
    // These steps count from `from` again, and the eighth lands exactly on `to`.
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        move(from + (to - from) * step / kSteps);
    // A step aside and back makes the server send fresh motion at the drop point, where the
    // pointer already stands.
    move(to + QPoint(1, 0));
    move(to);
}

void VirtualDisplay::release() const
{
    QThread::msleep(300);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

void VirtualDisplay::drag(QPoint from, QPoint to) const
{
    press(from);
    carry(from, to);
    release();
}

} // namespace faunora::test
