#pragma once
// The statements one central connection keeps prepared, by text: a statement run again costs one
// round trip (its execute), nothing is sent to close a statement that is kept, and the least recently
// used one is closed when the connection keeps too many. They go with the connection.
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

// The client library's connection and statement (its header stays with the platform's sources).
struct st_mysql;
struct st_mysql_stmt;

namespace faunora {

struct MariaDbLibrary;
class ColumnCache;

class KeptStatements {
public:
    // Statements kept per connection. Each one holds a slot of the server's max_prepared_stmt_count.
    static constexpr int kLimit = 32;

    // The statements of the open connection `db`; null when the connection is not a MariaDB one or
    // the client library could not be loaded (the driver's own statements then serve).
    static std::unique_ptr<KeptStatements> of(const QSqlDatabase& db);
    ~KeptStatements();
    KeptStatements(const KeptStatements&) = delete;
    KeptStatements& operator=(const KeptStatements&) = delete;

    // Runs a statement, prepared at its first run on this connection. Its whole result is read, so it
    // belongs to the caller. On failure gives the error and whether the statement got as far as its
    // execute (`prepared`); a failed statement is prepared anew at its next run.
    std::optional<QSqlQuery> run(const QString& sql, const QVariantList& params, QSqlError& error, bool& prepared);

    // Whether the server has closed the connection (a restart, a kill, its idle time-out) while it sat
    // idle: the server then sent its goodbye or closed the socket, which is seen without a round trip.
    bool droppedByServer() const;

    // Closes the kept statements; the connection is about to close. Runs afterwards fail as on a
    // connection the server dropped.
    void release();

private:
    struct Kept {
        st_mysql_stmt* stmt = nullptr;
        std::shared_ptr<ColumnCache> columns;
        quint64 lastUse = 0;
    };
    KeptStatements(const MariaDbLibrary& lib, st_mysql* mysql, const QSqlDriver* driver);
    Kept* take(const QString& sql, QSqlError& error);
    st_mysql_stmt* prepare(const QString& sql, QSqlError& error);
    void closeLeastRecentlyUsed();
    void closeKept();
    void forget(const QString& sql);

    const MariaDbLibrary& m_lib;
    st_mysql* m_mysql;
    const QSqlDriver* m_driver;
    QHash<QString, Kept> m_kept;
    quint64 m_uses = 0;
};

} // namespace faunora
