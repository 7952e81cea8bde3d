#pragma once
// The marks of the runs that share the program folder (platform/LiveRun.h): what a run takes until
// its work is known (a bill taken for payment, a package still on its form) carries this run's mark,
// and another run tells a claim whose run has ended from one whose run lives.
#include <QString>

namespace faunora {

// This run's mark in the program folder; empty where the folder holds no marks.
QString marcaDestaExecucao();

// Whether the run of `marca` has ended (a kill, a power cut, its end): what it took is the next
// reader's to settle. An empty mark, or one that cannot be looked at, is never ended.
bool execucaoEncerrada(const QString& marca);

} // namespace faunora
