#pragma once
// The audit log: one line appended to LOG of the staff file per call, with the state of the access
// record at that moment (who answered the last prompt, the code asked and the answer's message).
#include <QString>

namespace faunora {

// `memo`: what was done and on which data; `form`: the calling window's name, " - ", its caption.
// Both are stored unchanged. Returns true once the line is written; failures rise.
bool GravaLog(const QString& memo, const QString& form);

} // namespace faunora
