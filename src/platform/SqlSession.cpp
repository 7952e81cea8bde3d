#include "platform/SqlSession.h"

#include "platform/DbError.h"

#include <QAtomicInt>
#include <QSqlError>

namespace faunora {

SqlSession::~SqlSession()
{
    if (m_inTransaction && !m_connectionName.isEmpty())
        database().rollback();
}

QSqlDatabase SqlSession::database() const { return QSqlDatabase::database(m_connectionName, false); }

QSqlQuery SqlSession::run(const QString& sql, const QVariantList& params)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q.lastError().text());
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError().text());
    return q;
}

void SqlSession::fail(const QString& text)
{
    m_failed = true;
    throw DbError(text);
}

QSqlQuery SqlSession::query(const QString& sql, const QVariantList& params) { return run(sql, params); }

QVariant SqlSession::scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(sql, params);
    if (!q.next())
        return QVariant();
    return q.value(0);
}

int SqlSession::execute(const QString& sql, const QVariantList& params)
{
    return run(sql, params).numRowsAffected();
}

QVariant SqlSession::lastInsertId(const QString& sql, const QVariantList& params)
{
    return run(sql, params).lastInsertId();
}

void SqlSession::begin()
{
    if (!database().transaction())
        fail(database().lastError().text());
    m_inTransaction = true;
}

void SqlSession::commit()
{
    m_inTransaction = false;
    if (!database().commit()) {
        // Nothing of a transaction that could not be committed may stay open on the connection.
        const QString error = database().lastError().text();
        database().rollback();
        fail(error);
    }
}

void SqlSession::rollback()
{
    m_inTransaction = false;
    database().rollback();
}

Transaction::Transaction(SqlSession& session) : m_session(session) { m_session.begin(); }

Transaction::~Transaction()
{
    if (!m_done)
        m_session.rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_session.commit();
}

int sessionThreadToken()
{
    static QAtomicInt counter;
    thread_local const int token = ++counter;
    return token;
}

QString likeEscape(const QString& typed)
{
    QString out;
    out.reserve(typed.size() + 4);
    for (const QChar c : typed) {
        if (c == '\\' || c == '%' || c == '_')
            out += '\\';
        out += c;
    }
    return out;
}

QString likeContains(const QString& typed) { return '%' + likeEscape(typed) + '%'; }
QString likeStartsWith(const QString& typed) { return likeEscape(typed) + '%'; }

} // namespace faunora
