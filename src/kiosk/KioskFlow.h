#pragma once
// The kiosk's customer flows are stacks of modal screens over the screen that started them (the kiosk
// home, the counter, the store menu). When one part of a flow ends and the next begins (a saved
// sign-up goes on to the interest survey), the ending part's screens close first and their event loops
// end; the next part then opens over the screen the flow began on, at the depth the flow began, so the
// event loops of a flow never nest deeper than the screens a customer sees stacked. At the end of a
// flow the thank-you screen closes the flow's screens by name, in one place.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace faunora {

// Closes `telas` (topmost first) and, once every one of them has closed and been let go by the code
// that opened it, opens the screen named `proxima` modally over `base` (nullptr: over no window).
void continuaDepoisDeFechar(const QList<QWidget*>& telas, const QString& proxima, QWidget* base);

// Closes the open screens named, in this order; a name with no open screen is passed over.
void fechaTelas(const QStringList& nomes);

} // namespace faunora
