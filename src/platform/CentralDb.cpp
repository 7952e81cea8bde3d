#include "platform/CentralDb.h"

#include "platform/ConnectionText.h"
#include "platform/DbError.h"
#include "platform/KeptStatements.h"
#include "platform/Outage.h"
#include "platform/Settings.h"
#include "platform/StatementBounds.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <limits>

namespace faunora {

namespace {

// A connection the pool holds while no session uses it.
struct Pooled {
    QString name;
    int thread = 0;
    qint64 idleSinceMs = 0;
};

// Free connections by pool key (connection text + thread), and the statements each open connection
// keeps (null where the driver's own statements serve). Guarded for the odd worker thread.
QMutex poolMutex;
QHash<QString, QList<Pooled>> freeConnections;
QHash<QString, std::shared_ptr<KeptStatements>> openConnections;
int connectionCounter = 0;

constexpr qint64 kDefaultIdleCloseS = 600;
// How much earlier than its bound a wait may end by the clocks of the client library and the program.
constexpr qint64 kTimerSlackMs = 250;
std::atomic<qint64> idleCloseForTestsMs{-1};

qint64 monotonicMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

// How long the pool keeps a connection no session uses: a chain's computers must not hold a server
// thread each all day.
qint64 idleCloseMs()
{
    if (const qint64 forTests = idleCloseForTestsMs.load(); forTests >= 0)
        return forTests;
    bool ok = false;
    const qint64 seconds = setting(QStringLiteral("DB_IDLE_CLOSE_S")).toLongLong(&ok);
    return (ok && seconds > 0 ? seconds : kDefaultIdleCloseS) * 1000;
}

// The client's codes for a connection the server closed or that broke (gone away, lost, lost with a
// system error), and the server's for a connection it killed or timed out.
bool lostConnectionCode(const QString& code)
{
    static const QStringList codes = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                      QStringLiteral("1927"), QStringLiteral("4031")};
    return codes.contains(code);
}

// A connection that could not be made because the server is out of reach (nothing listening, the
// host down or unknown) or that broke while it was being made; a refused login or an unknown schema
// is an answer of the server, not an outage.
bool unreachableCode(const QString& code)
{
    static const QStringList codes = {QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2005")};
    return codes.contains(code) || lostConnectionCode(code);
}

// The server's refusals of a statement that names what the schema lacks, with the words that name it
// (from the server's English text; a text in another language is named by its kind alone).
struct MissingObject {
    int code;
    const char* pattern;
    const char* named;   // %1 (and %2) from the pattern
    const char* unnamed;
};

const MissingObject kMissingObjects[] = {
    {1146, "Table '([^']+)' doesn't exist", "O banco central não tem a tabela %1, que esta versão do programa usa",
     "O banco central não tem uma tabela que esta versão do programa usa"},
    {1054, "Unknown column '([^']+)'", "O banco central não tem a coluna %1, que esta versão do programa usa",
     "O banco central não tem uma coluna que esta versão do programa usa"},
    {1356, "View '([^']+)'", "A visão %1 do banco central se refere a tabelas ou colunas que ele não tem",
     "Uma visão do banco central se refere a tabelas ou colunas que ele não tem"},
    {1176, "Key '([^']+)' doesn't exist in table '([^']+)'",
     "O banco central não tem o índice %1 da tabela %2, que esta versão do programa usa",
     "O banco central não tem um índice que esta versão do programa usa"},
};

QString missingObjectText(const MissingObject& missing, const QString& serverText)
{
    const QRegularExpressionMatch m = QRegularExpression(QLatin1String(missing.pattern)).match(serverText);
    QString what = QString::fromUtf8(m.hasMatch() ? missing.named : missing.unnamed);
    if (m.hasMatch())
        what = m.lastCapturedIndex() >= 2 ? what.arg(m.captured(1), m.captured(2)) : what.arg(m.captured(1));
    return QStringLiteral("%1: rode faunora-admin upgrade-central para atualizá-lo. Resposta do servidor: %2")
        .arg(what, serverText);
}

// A connection keeps the bounds it was opened with (the client library takes its time-outs at the
// connect only): the pool keeps connections of other bounds apart.
QString poolKey(const QString& text, const StatementBounds& bounds)
{
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("central-%1-%2-%3-%4")
        .arg(QString::fromLatin1(hash))
        .arg(sessionThreadToken())
        .arg(bounds.lockWaitS)
        .arg(bounds.answerWaitS);
}

// One statement, one round trip: every new connection (and every one replaced) pays it. The
// isolation is the server's default, set all the same: a write that finds its row by a locking read
// (a customer by CPF where the unique key waits) relies on the gap locks of REPEATABLE READ. The lock
// waits are whole numbers the program itself checked (StatementBounds), written in to keep the one
// round trip.
void configureSession(QSqlDatabase& db, const StatementBounds& bounds)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4, SESSION sql_mode = 'STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION',"
                               " SESSION lc_time_names = 'en_US', SESSION tx_isolation = 'REPEATABLE-READ',"
                               " SESSION lock_wait_timeout = %1, SESSION innodb_lock_wait_timeout = %1")
                    .arg(bounds.lockWaitS)))
        throw DbError(q.lastError().text(), lostConnectionCode(q.lastError().nativeErrorCode()));
}

void dropConnection(const QString& name)
{
    std::shared_ptr<KeptStatements> statements;
    {
        QMutexLocker lock(&poolMutex);
        statements = openConnections.take(name);
    }
    // Closed before the connection, whose handle they use; a session still holding them sees a
    // closed connection.
    if (statements)
        statements->release();
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString openNew(const QString& key, const QString& text, const StatementBounds& bounds)
{
    const ConnectionText c = ConnectionText::parse(text);
    QString name;
    {
        QMutexLocker lock(&poolMutex);
        name = QStringLiteral("%1-%2").arg(key).arg(++connectionCounter);
        openConnections.insert(name, nullptr);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
    db.setHostName(c.server);
    if (c.port)
        db.setPort(c.port);
    db.setDatabaseName(c.database);
    db.setUserName(c.user);
    db.setPassword(c.password);
    QStringList options{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"),
                        QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(bounds.answerWaitS),
                        QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(bounds.answerWaitS)};
    if (!c.socket.isEmpty())
        options << QStringLiteral("UNIX_SOCKET=%1").arg(c.socket);
    if (c.foundRows())
        options << QStringLiteral("CLIENT_FOUND_ROWS");
    db.setConnectOptions(options.join(';'));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        dropConnection(name);
        throw DbError(QStringLiteral("Não foi possível conectar ao banco %1: %2").arg(c.database, error.text()),
                      unreachableCode(error.nativeErrorCode()));
    }
    try {
        configureSession(db, bounds);
    } catch (...) {
        db = QSqlDatabase();
        dropConnection(name);
        throw;
    }
    noteCentralServerReached();
    std::shared_ptr<KeptStatements> statements = KeptStatements::of(db);
    QMutexLocker lock(&poolMutex);
    openConnections.insert(name, std::move(statements));
    return name;
}

std::shared_ptr<KeptStatements> statementsOf(const QString& name)
{
    QMutexLocker lock(&poolMutex);
    return openConnections.value(name);
}

void scheduleIdleClose(qint64 inMs);

// Closes this thread's free connections that have been idle for `limit` (the setting's time unless
// given; connections belong to the thread that opened them), and has the main thread's timer come back
// for the rest.
void closeIdleConnections(qint64 limit = idleCloseMs())
{
    const int thread = sessionThreadToken();
    const qint64 now = monotonicMs();
    QStringList expired;
    qint64 nextExpiry = -1;
    {
        QMutexLocker lock(&poolMutex);
        for (QList<Pooled>& list : freeConnections) {
            for (auto it = list.begin(); it != list.end();) {
                if (it->thread != thread) {
                    ++it;
                } else if (now - it->idleSinceMs >= limit) {
                    expired << it->name;
                    it = list.erase(it);
                } else {
                    nextExpiry = nextExpiry < 0 ? it->idleSinceMs + limit : qMin(nextExpiry, it->idleSinceMs + limit);
                    ++it;
                }
            }
        }
    }
    for (const QString& name : std::as_const(expired))
        dropConnection(name);
    if (nextExpiry >= 0)
        scheduleIdleClose(nextExpiry - now);
}

// The main thread closes its idle connections when their time comes, so that a counter left alone
// for the night gives its server thread back; other threads close theirs at their next session.
void scheduleIdleClose(qint64 inMs)
{
    static QPointer<QTimer> timer;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, app, [] { closeIdleConnections(); });
    }
    const int ms = int(qBound(qint64(0), inMs, qint64(std::numeric_limits<int>::max())));
    if (!timer->isActive() || timer->remainingTime() > ms)
        timer->start(ms);
}

QString takeFromPool(const QString& key)
{
    closeIdleConnections();
    QMutexLocker lock(&poolMutex);
    QList<Pooled>& list = freeConnections[key];
    return list.isEmpty() ? QString() : list.takeLast().name;
}

void giveBackToPool(const QString& key, const QString& name)
{
    {
        QMutexLocker lock(&poolMutex);
        freeConnections[key].append({name, sessionThreadToken(), monotonicMs()});
    }
    scheduleIdleClose(idleCloseMs());
}

} // namespace

CentralDb::CentralDb(const QString& connectionText)
    : m_connectionText(connectionText), m_bounds(currentStatementBounds()), m_poolKey(poolKey(connectionText, m_bounds))
{
    QString name = takeFromPool(m_poolKey);
    if (name.isEmpty())
        name = openNew(m_poolKey, m_connectionText, m_bounds);
    attachConnection(name);
}

void CentralDb::attachConnection(const QString& name)
{
    attach(name);
    m_statements = name.isEmpty() ? nullptr : statementsOf(name);
}

bool CentralDb::connectionLost(const QSqlError& error) const { return lostConnectionCode(error.nativeErrorCode()); }

QString CentralDb::failureText(const QSqlError& error) const
{
    const int code = error.nativeErrorCode().toInt();
    if (code == kLockWaitRanOut)
        return QStringLiteral("Uma tabela ou um registro que a operação usa está bloqueado por outra tarefa (uma cópia "
                              "de segurança, outro computador) há mais de %1 s. Resposta do servidor: %2")
            .arg(m_bounds.lockWaitS)
            .arg(error.text().trimmed());
    for (const MissingObject& missing : kMissingObjects)
        if (missing.code == code)
            return m_outsideObjectAdvice.isEmpty()
                       ? missingObjectText(missing, error.text().trimmed())
                       : QStringLiteral("%1 Resposta do servidor: %2").arg(m_outsideObjectAdvice, error.text().trimmed());
    return SqlSession::failureText(error);
}

void CentralDb::setOutsideObjectAdvice(const QString& advice) { m_outsideObjectAdvice = advice; }

bool CentralDb::replaceLostConnection()
{
    const QString lost = connectionName();
    attachConnection(QString());
    dropConnection(lost);
    attachConnection(openNew(m_poolKey, m_connectionText, m_bounds));
    return true;
}

// A connection the server dropped while the pool held it is replaced before anything is sent: a kept
// statement's execute would be the first to find out, and whether it ran could then not be told.
// Where it may not be replaced (a transaction, a server lock), the statement fails on it.
std::optional<QSqlQuery> CentralDb::runOnce(const QString& sql, const QVariantList& params, QSqlError& error,
                                            bool& prepared)
{
    if (mayReplaceConnection() && m_statements && m_statements->droppedByServer())
        replaceLostConnection();
    QElapsedTimer waited;
    waited.start();
    std::optional<QSqlQuery> q = m_statements ? m_statements->run(sql, params, error, prepared)
                                              : SqlSession::runOnce(sql, params, error, prepared);
    // The client library gives a connection whose answer did not come in time up as lost, in the words
    // of a dropped one: told apart by the time it waited.
    m_answerTimedOut = !q && connectionLost(error) && waited.elapsed() >= m_bounds.answerWaitS * 1000 - kTimerSlackMs;
    if (m_answerTimedOut)
        error = QSqlError(QString(), QStringLiteral("o servidor não respondeu em %1 s").arg(m_bounds.answerWaitS),
                          QSqlError::ConnectionError, error.nativeErrorCode());
    return q;
}

CentralDb::~CentralDb()
{
    if (connectionName().isEmpty())
        return;
    if (inTransaction())
        rollback();
    // A failure may have been the connection's own (server restarted, connection killed, an answer
    // that never came): such a connection must not be handed to the next operation.
    if (hadFailure() && (m_answerTimedOut || !m_statements || m_statements->droppedByServer())) {
        dropConnection(connectionName());
        return;
    }
    giveBackToPool(m_poolKey, connectionName());
}

void CentralDb::closeAll()
{
    QStringList names;
    {
        QMutexLocker lock(&poolMutex);
        names = openConnections.keys();
        freeConnections.clear();
    }
    for (const QString& n : names)
        dropConnection(n);
}

void CentralDb::closeThisThreadsConnections() { closeIdleConnections(0); }

void CentralDb::setIdleCloseForTests(qint64 ms) { idleCloseForTestsMs = ms; }


} // namespace faunora
