#pragma once
// What a person reads when the mouse rests on a point of a list or grid: the help event the
// windowing system sends there, and the hint Qt then shows (empty when it shows none).
#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest/QTest>

namespace faunora::test {

inline QString textoAoPassarOMouse(QAbstractItemView* vista, QPoint ponto)
{
    QToolTip::hideText(); // the hint of an earlier point goes first (Qt lets it fade)
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("(a hint stayed shown)");
    QWidget* area = vista->viewport();
    QHelpEvent dica(QEvent::ToolTip, ponto, area->mapToGlobal(ponto));
    QApplication::sendEvent(area, &dica);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace faunora::test
