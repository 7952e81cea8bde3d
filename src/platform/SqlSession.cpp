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

std::optional<QSqlQuery> SqlSession::runOnce(const QString& sql, const QVariantList& params, QSqlError& error,
                                             bool& prepared)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    prepared = q.prepare(sql);
    if (prepared) {
        for (const QVariant& v : params)
            q.addBindValue(v);
        if (q.exec())
            return q;
    }
    error = q.lastError();
    return std::nullopt;
}

QString SqlSession::failureText(const QSqlError& error) const { return error.text(); }

DbError SqlSession::refusal(const QSqlError& error, bool) const
{
    return DbError(failureText(error), false, error.nativeErrorCode().toInt());
}

// A statement is run again on a new connection only when it surely did not run on the lost one (the
// server never got it: it failed to prepare, or could not be sent), and only where the connection may
// be replaced at all. One whose answer did not come in time is not: whatever it was, its wait is over.
bool SqlSession::mayRetry(const QSqlError& error, bool prepared) const
{
    if (!mayReplaceConnection() || !connectionLost(error) || answerTimedOut())
        return false;
    return !prepared || error.nativeErrorCode() == QLatin1String("2006");
}

QVariant boundValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString && !value.isNull() && value.toString().isNull())
        return QStringLiteral("");
    return value;
}

QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

namespace {
// The drivers bind a null QString as NULL: the rule of the binding layer is applied before they see it.
QVariantList boundValues(const QVariantList& params)
{
    QVariantList values = params;
    for (QVariant& v : values)
        v = boundValue(v);
    return values;
}
} // namespace

namespace {
// A statement that only reads changes nothing wherever its answer went.
bool onlyReads(const QString& sql)
{
    static const QLatin1String reads[] = {QLatin1String("SELECT"), QLatin1String("SHOW"), QLatin1String("DESCRIBE"),
                                          QLatin1String("EXPLAIN"), QLatin1String("WITH")};
    const QStringView text = QStringView(sql).trimmed();
    for (const QLatin1String& word : reads) {
        if (text.startsWith(word, Qt::CaseInsensitive)
            && (text.size() == word.size() || !text.at(word.size()).isLetterOrNumber()))
            return true;
    }
    return false;
}
} // namespace

// A statement sent whose answer never came may have run on the server, unless it only reads, or runs
// inside a transaction, which the server rolls back when the connection goes (only its COMMIT can land).
bool SqlSession::sentWithoutAnswer(const QSqlError& error, bool prepared) const
{
    return prepared && connectionLost(error) && error.nativeErrorCode() != QLatin1String("2006");
}

QSqlQuery SqlSession::run(const QString& sql, const QVariantList& rawParams)
{
    const QVariantList params = boundValues(rawParams);
    QSqlError error;
    bool prepared = false;
    if (auto q = runOnce(sql, params, error, prepared))
        return std::move(*q);
    if (mayRetry(error, prepared) && replaceLostConnection()) {
        if (auto q = runOnce(sql, params, error, prepared))
            return std::move(*q);
    }
    const bool reads = onlyReads(sql);
    fail(error, !m_inTransaction && !reads && sentWithoutAnswer(error, prepared), reads);
}

// A lost connection says so in the user's words, with the server's text after it, and whether what was
// sent may have been written all the same.
void SqlSession::fail(const QSqlError& error, bool mayHaveRun, bool reads)
{
    m_failed = true;
    if (!connectionLost(error))
        throw refusal(error, reads);
    const DbError lost(QStringLiteral("A conexão com o banco %1 foi perdida: %2.")
                           .arg(database().databaseName(), error.text().trimmed()),
                       true, error.nativeErrorCode().toInt(), mayHaveRun);
    if (mayHaveRun)
        throw lost.advising(QStringLiteral(" O servidor pode ter gravado o que recebeu antes de a conexão cair: confira "
                                           "antes de repetir."));
    if (m_inTransaction)
        throw lost.advising(QStringLiteral(" Nada desta operação foi gravado."));
    throw lost;
}

QSqlQuery SqlSession::query(const QString& sql, const QVariantList& params) { return run(sql, params); }

QVariant SqlSession::scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(sql, params);
    if (!q.next())
        return QVariant();
    return q.value(0);
}

QStringList SqlSession::column(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(sql, params);
    QStringList texts;
    while (q.next())
        texts << q.value(0).toString();
    return texts;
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
    // Nothing has run yet: a connection the server dropped meanwhile is replaced first, where it may be.
    if (!database().transaction()
        && !(mayReplaceConnection() && connectionLost(database().lastError()) && replaceLostConnection()
             && database().transaction()))
        fail(database().lastError(), false);
    m_inTransaction = true;
}

void SqlSession::commit()
{
    // Cleared first: a COMMIT whose answer the connection lost may have been made, and the message must
    // not say that nothing was written.
    m_inTransaction = false;
    if (!database().commit()) {
        // Nothing of a transaction that could not be committed may stay open on the connection.
        const QSqlError error = database().lastError();
        database().rollback();
        fail(error, sentWithoutAnswer(error, true));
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

QString placeholders(qsizetype n, const QString& each) { return QStringList(n, each).join(QStringLiteral(", ")); }

} // namespace faunora
