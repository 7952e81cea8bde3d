#pragma once
// The scheduler's commands: a slot's text run as a program (typically the outside ERP connector,
// which carries the central rows waiting for it to the ERP), and the connector started again and
// again while product or price rows still wait, within a bound (settings FAUNORA_CONNECTOR_MAX_PASSES
// and FAUNORA_CONNECTOR_MAX_MINUTES). Everything is logged in the run log.
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

// The command text as a program and its arguments: split at blanks, a part in double quotes kept
// together ("C:\Program Files\x" or "/opt/my tools/x"); never handed to a shell.
QStringList partesDoComando(const QString& comando);

// Runs the command and waits for it to end. Its start, its exit status or the failure to start it
// go to the run log. A program named without a folder is looked for in the program folder first,
// then in the PATH; one with a relative folder lies under the program folder. It runs in the program
// folder. False when it could not be started.
bool ExecCmd(const QString& comando);

// Product rows waiting for the connector ("DataModificacao >= DataSincronia"); nothing (logged) when
// the count fails.
std::optional<qint64> ProdutosPendentes();
// Price rows waiting for the connector, after the waiting rows whose start date has passed are moved
// to today; nothing (logged) when either statement fails.
std::optional<qint64> PrecosPendentes();

// The product connector: the command runs while ProdutosPendentes() answers more than 0, counted
// before each run. Returns the number of runs.
int executaConectorProdutos(const QString& comando);
// The price connector: nothing while product rows wait (or their count fails); else the command runs
// while PrecosPendentes() answers more than 0. Returns the number of runs.
int executaConectorPrecos(const QString& comando);

} // namespace faunora
