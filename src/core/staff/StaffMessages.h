#pragma once
// Staff messages (MENSAGENS of the staff file): written from outside; the password prompt offers a
// member's unread messages that are due today or earlier.
#include <QString>

namespace faunora {

// Unread messages of the member due today or earlier.
int pendingMessageCount(int codFunc);

// When the member has pending messages, asks whether to read them now; Yes shows them and marks them
// read.
void offerPendingMessages(int codFunc);

} // namespace faunora
