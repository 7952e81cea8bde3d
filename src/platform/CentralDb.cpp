#include "platform/CentralDb.h"

#include "platform/ConnectionText.h"
#include "platform/DbError.h"
#include "platform/Outage.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

namespace faunora {

namespace {

struct Pooled {
    QString name;
    qint64 lastUsedMs = 0;
};

// Free connections by pool key (connection text + thread). Guarded for the odd worker thread.
QMutex poolMutex;
QHash<QString, QList<Pooled>> freeConnections;
QStringList allConnections;
int connectionCounter = 0;

constexpr qint64 kRevalidateAfterMs = 30000;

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

QString poolKey(const QString& text)
{
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("central-%1-%2").arg(QString::fromLatin1(hash)).arg(sessionThreadToken());
}

// One statement, one round trip: every new connection (and every one replaced) pays it.
void configureSession(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4, SESSION sql_mode = 'STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION',"
                               " SESSION lc_time_names = 'en_US'")))
        throw DbError(q.lastError().text(), lostConnectionCode(q.lastError().nativeErrorCode()));
}

bool stillAlive(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    QSqlQuery q(db);
    return db.isOpen() && q.exec(QStringLiteral("SELECT 1"));
}

void dropConnection(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QMutexLocker lock(&poolMutex);
    allConnections.removeAll(name);
}

QString openNew(const QString& key, const QString& text)
{
    const ConnectionText c = ConnectionText::parse(text);
    QString name;
    {
        QMutexLocker lock(&poolMutex);
        name = QStringLiteral("%1-%2").arg(key).arg(++connectionCounter);
        allConnections << name;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
    db.setHostName(c.server);
    if (c.port)
        db.setPort(c.port);
    db.setDatabaseName(c.database);
    db.setUserName(c.user);
    db.setPassword(c.password);
    QStringList options{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10")};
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
        configureSession(db);
    } catch (...) {
        db = QSqlDatabase();
        dropConnection(name);
        throw;
    }
    noteCentralServerReached();
    return name;
}

QString takeFromPool(const QString& key)
{
    for (;;) {
        Pooled p;
        {
            QMutexLocker lock(&poolMutex);
            QList<Pooled>& list = freeConnections[key];
            if (list.isEmpty())
                return QString();
            p = list.takeLast();
        }
        // A connection left idle for a while may have been dropped by the server: check it once.
        if (QDateTime::currentMSecsSinceEpoch() - p.lastUsedMs < kRevalidateAfterMs || stillAlive(p.name))
            return p.name;
        dropConnection(p.name);
    }
}

} // namespace

CentralDb::CentralDb(const QString& connectionText)
    : m_connectionText(connectionText), m_poolKey(poolKey(connectionText))
{
    QString name = takeFromPool(m_poolKey);
    if (name.isEmpty())
        name = openNew(m_poolKey, m_connectionText);
    attach(name);
}

bool CentralDb::connectionLost(const QSqlError& error) const { return lostConnectionCode(error.nativeErrorCode()); }

bool CentralDb::replaceLostConnection()
{
    const QString lost = connectionName();
    attach(QString());
    dropConnection(lost);
    attach(openNew(m_poolKey, m_connectionText));
    return true;
}

CentralDb::~CentralDb()
{
    if (connectionName().isEmpty())
        return;
    if (inTransaction())
        rollback();
    // A failure may have been the connection's own (server restarted, connection killed): such a
    // connection must not be handed to the next operation.
    if (hadFailure() && !stillAlive(connectionName())) {
        dropConnection(connectionName());
        return;
    }
    QMutexLocker lock(&poolMutex);
    freeConnections[m_poolKey].append({connectionName(), QDateTime::currentMSecsSinceEpoch()});
}

void CentralDb::closeAll()
{
    QStringList names;
    {
        QMutexLocker lock(&poolMutex);
        names = allConnections;
        freeConnections.clear();
    }
    for (const QString& n : names)
        dropConnection(n);
}

} // namespace faunora
