#include "core/schema/UpgradeCentral.h"

#include "core/schema/CentralScript.h"
#include "core/schema/TableUpgrade.h"
#include "core/schema/ViewUpgrade.h"
#include "platform/CentralDb.h"
#include "platform/DbError.h"
#include "platform/NamedLock.h"
#include "platform/StatementBounds.h"

namespace faunora {

namespace {

// The upgrade's sessions give the server's own words: each line of the upgrade says what it was doing
// (the program's sessions name the command instead, which here is the one running).
class UpgradeSession : public CentralDb {
public:
    explicit UpgradeSession(const QString& connectionText) : CentralDb(connectionText)
    {
        execute(QStringLiteral("SET SESSION lock_wait_timeout = ?"), {kUpgradeLockWaitS});
        m_waitBounded = true;
    }

protected:
    QString failureText(const QSqlError& error) const override { return SqlSession::failureText(error); }
    // The bound on waiting lives with the connection, and a new one would wait as long as the server
    // lets it: a connection lost once the bound is set ends the upgrade (safe to run again).
    bool replaceLostConnection() override { return !m_waitBounded && CentralDb::replaceLostConnection(); }

private:
    bool m_waitBounded = false;
};

void upgradeSchema(SqlSession& db, const QString& script, UpgradeLog& log)
{
    log.setSchema(db.scalar(QStringLiteral("SELECT DATABASE()")).toString());
    upgradeTables(db, builtInCentralScript(script), log);
}

} // namespace

UpgradeSummary upgradeCentral(const QString& cnStringProdutos, const QString& cnStringClientes, const UpgradeTeller& tell)
{
    // A table rebuilt by a step takes as long as its rows need; the step's own lock wait stands.
    const BatchStatementBounds longSteps;
    UpgradeSession produtos(cnStringProdutos);
    const auto turn = NamedLock::tryTake(produtos, QStringLiteral("faunora.upgradeCentral"),
                                         QStringLiteral("Atualização do banco central"));
    if (!turn)
        throw DbError(QStringLiteral("Outra atualização do banco central está em andamento; nada foi feito. Rode o comando "
                                     "de novo quando ela terminar."));
    UpgradeLog log(tell);
    upgradeSchema(produtos, QStringLiteral("faunoradb2"), log);
    UpgradeSession clientes(cnStringClientes);
    upgradeSchema(clientes, QStringLiteral("faunoradb4"), log);
    upgradeViews(clientes, builtInViews(), log);
    return log.summary();
}

} // namespace faunora
