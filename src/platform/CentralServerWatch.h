#pragma once
// Whether a central server that stopped answering answers again, found out off the window's thread.
// Work that remembers a silence of the server, so as not to wait for it again (core/routines/
// BillsInPayment.h), has one helper thread at a time try a connection of its own to it every few
// seconds, each bounded by the connection wait, until the server answers: a connection made (or a
// refusal, which is an answer too) counts the server reached (platform/Outage.h), and the silence is
// forgotten. The helper also stops once other work reached the server, and when the run ends.
#include <QString>

namespace faunora {

// Starts watching the server of `connectionText` unless a watch runs already.
void watchForCentralServer(const QString& connectionText);

} // namespace faunora
