#pragma once
// A display server of the test's own (Xvfb), on which program instances (ProgramPeer.h) show their
// windows, and a person's mouse on it (xdotool through the server's test extension): what passes
// between two programs there (a drag, the clipboard) goes through the display server as it does on a
// store's computer.
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

namespace faunora::test {

class VirtualDisplay {
public:
    explicit VirtualDisplay(QSize size = QSize(2400, 1400));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N" once the server answers; empty (with `error()`) when it could not start.
    const QString& name() const { return m_name; }
    const QString& error() const { return m_error; }

    // A drag as a person makes it with the mouse: pressed at `from`, moved a little to start it, then
    // in steps to `to`, held there a moment and released.
    void drag(QPoint from, QPoint to) const;
    // Its steps, for a drag a program starts while the button is down or one released only once the
    // program under the pointer has answered: the button pressed at `at`; the pointer carried from
    // `from` to `to` (moved a little past the distance that starts a drag first); the button released.
    void press(QPoint at) const;
    void carry(QPoint from, QPoint to) const;
    void release() const;
    // The pointer moved straight to `to`, in one step (the server sends one motion there).
    void move(QPoint to) const;

private:
    void xdotool(const QStringList& arguments) const;

    QProcess m_server;
    QString m_name;
    QString m_error;
};

} // namespace faunora::test
