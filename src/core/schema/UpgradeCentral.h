#pragma once
// faunora-admin upgrade-central: a chain's central schemas, made by any earlier version of the
// program, brought up to what this version needs, from the program's own scripts (CentralScript):
// faunoradb2 first, then faunoradb4, then the views the program reads. Only what is missing is
// added; nothing is dropped and no row is written over, so a second run adds nothing. MariaDB commits
// each DDL statement by itself, so there is no transaction over the whole: each step stands alone and
// is safe to repeat, and each key is made whole by one statement or not at all.
#include "core/schema/UpgradeLog.h"

namespace faunora {

// `tell` hears each step as it is done. Throws DbError when a server cannot be reached or drops the
// upgrade's connection, or when another upgrade is running (one at a time: a server lock on the first
// schema's server).
UpgradeSummary upgradeCentral(const QString& cnStringProdutos, const QString& cnStringClientes,
                              const UpgradeTeller& tell);

// How long a step waits for the tables it changes to be free (the server's lock_wait_timeout, in
// seconds): a change behind a long transaction fails and is said, instead of holding every store's
// statements on that table for as long as it waits.
constexpr int kUpgradeLockWaitS = 30;

} // namespace faunora
