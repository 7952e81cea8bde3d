#include "platform/KeptStatements.h"

#include "platform/MariaDbStatement.h"
#include "platform/StatementResult.h"

#include <QSqlDriver>
#include <mysqld_error.h>
#include <errmsg.h>
#include <poll.h>

namespace faunora {

std::unique_ptr<KeptStatements> KeptStatements::of(const QSqlDatabase& db)
{
    const MariaDbLibrary* lib = mariaDbLibrary();
    // The driver's handle names the client library's connection type by its struct.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!lib || (qstrcmp(handle.typeName(), "st_mysql*") != 0 && qstrcmp(handle.typeName(), "MYSQL*") != 0))
        return nullptr;
    MYSQL* mysql = *static_cast<MYSQL* const*>(handle.constData());
    if (!mysql)
        return nullptr;
    return std::unique_ptr<KeptStatements>(new KeptStatements(*lib, mysql, db.driver()));
}

KeptStatements::KeptStatements(const MariaDbLibrary& lib, MYSQL* mysql, const QSqlDriver* driver)
    : m_lib(lib), m_mysql(mysql), m_driver(driver)
{
}

KeptStatements::~KeptStatements() { release(); }

void KeptStatements::release()
{
    closeKept();
    m_mysql = nullptr;
}

void KeptStatements::closeKept()
{
    for (const Kept& k : std::as_const(m_kept))
        m_lib.stmt_close(k.stmt);
    m_kept.clear();
}

std::optional<QSqlQuery> KeptStatements::run(const QString& sql, const QVariantList& params, QSqlError& error,
                                             bool& prepared)
{
    prepared = false;
    if (!m_mysql) {
        error = clientError("Unable to prepare statement", QStringLiteral("A conexão foi fechada."), CR_SERVER_GONE_ERROR);
        return std::nullopt;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        Kept* kept = take(sql, error);
        if (!kept)
            return std::nullopt;
        prepared = true;
        auto result = std::make_unique<StatementResult>(m_driver, sql);
        if (executeStatement(m_lib, kept->stmt, params, *kept->columns, *result, error))
            return QSqlQuery(result.release());
        forget(sql);
        // Its table changed since it was prepared and the rows came in a new shape, which the client
        // library refuses: prepared anew, it runs again. Only a statement that reads rows meets this.
        if (error.nativeErrorCode() != QString::number(CR_NEW_STMT_METADATA))
            break;
    }
    return std::nullopt;
}

KeptStatements::Kept* KeptStatements::take(const QString& sql, QSqlError& error)
{
    const auto kept = m_kept.find(sql);
    if (kept != m_kept.end()) {
        kept->lastUse = ++m_uses;
        return &*kept;
    }
    MYSQL_STMT* stmt = prepare(sql, error);
    // The server holds too many prepared statements for all its connections: this connection gives
    // back the slots of its own before it prepares the statement again.
    if (!stmt && error.nativeErrorCode() == QString::number(ER_MAX_PREPARED_STMT_COUNT_REACHED) && !m_kept.isEmpty()) {
        closeKept();
        stmt = prepare(sql, error);
    }
    if (!stmt)
        return nullptr;
    if (m_kept.size() >= kLimit)
        closeLeastRecentlyUsed();
    return &*m_kept.insert(sql, Kept{stmt, std::make_shared<ColumnCache>(), ++m_uses});
}

MYSQL_STMT* KeptStatements::prepare(const QString& sql, QSqlError& error)
{
    MYSQL_STMT* stmt = m_lib.stmt_init(m_mysql);
    if (!stmt) {
        error = clientError("Unable to prepare statement", QStringLiteral("Sem memória."), CR_OUT_OF_MEMORY);
        return nullptr;
    }
    // Text columns get buffers that fit their longest value.
    const my_bool measure = 1;
    m_lib.stmt_attr_set(stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &measure);
    const QByteArray text = sql.toUtf8();
    if (m_lib.stmt_prepare(stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        error = statementError(m_lib, stmt, "Unable to prepare statement");
        m_lib.stmt_close(stmt);
        return nullptr;
    }
    return stmt;
}

void KeptStatements::closeLeastRecentlyUsed()
{
    auto oldest = m_kept.begin();
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->lastUse < oldest->lastUse)
            oldest = it;
    }
    m_lib.stmt_close(oldest->stmt);
    m_kept.erase(oldest);
}

void KeptStatements::forget(const QString& sql)
{
    const auto kept = m_kept.find(sql);
    if (kept == m_kept.end())
        return;
    m_lib.stmt_close(kept->stmt);
    m_kept.erase(kept);
}

// An idle connection receives nothing unless the server is ending it: anything to read, a hang-up or
// a socket the client library has already closed means the connection is gone.
bool KeptStatements::droppedByServer() const
{
    if (!m_mysql)
        return true;
    const int socket = int(m_lib.get_socket(m_mysql));
    if (socket < 0)
        return true;
    pollfd p{socket, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

} // namespace faunora
