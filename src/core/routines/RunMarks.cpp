/*
 * Puts both questions about marks to the one program folder, whose runs share their marks.
 */
#include "core/routines/RunMarks.h"

#include "platform/LiveRun.h"
#include "platform/Settings.h"

namespace faunora {

QString marcaDestaExecucao() { return liveRunMark(programFolder()); }

bool execucaoEncerrada(const QString& marca) { return runHasEnded(programFolder(), marca); }

} // namespace faunora
