/*
 * Sorts the statements of an SQL script into tables, indexes, inserted rows and views, and
 * rewrites a table's or an index's statement to work on a temporary table. The text comes from the
 * caller or from the resources built into the program; either way readCentralScript splits it and
 * tries four patterns on each statement. The rewriting functions match again with the same
 * patterns, so they take statements that reading has recognised.
 */
#include "core/schema/CentralScript.h"

#include "platform/DbError.h"
#include "platform/LocalDb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Outside the namespace, as Qt's resource initialisation asks: the scripts live in a static library.
static void initCentralScripts() { Q_INIT_RESOURCE(central_scripts); }

namespace faunora {

namespace {

constexpr auto kOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// A name as a statement writes it, plain or between backquotes: group `group`.
const QRegularExpression& tablePattern()
{
    // The match takes in the opening parenthesis, so it ends where the column list starts;
    // createTableAs relies on that.
    static const QRegularExpression re(QStringLiteral("^CREATE\\s+TABLE\\s+`?([^\\s`(]+)`?\\s*\\("), kOptions);
    return re;
}

const QRegularExpression& indexPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^(CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+\\S+\\s+ON\\s+)`?([^\\s`(]+)`?\\s*\\("), kOptions);
    return re;
}

const QRegularExpression& insertPattern()
{
    static const QRegularExpression re(QStringLiteral("^INSERT\\s+INTO\\s+`?([^\\s`(]+)`?"), kOptions);
    return re;
}

const QRegularExpression& viewPattern()
{
    // The dot matches line breaks too, so group 2 holds a SELECT of several lines to its end.
    static const QRegularExpression re(QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?VIEW\\s+(\\S+)\\s+AS\\s+(.*)$"),
                                       kOptions);
    return re;
}

void attachIndex(CentralScript& script, const ScriptIndex& index)
{
    // Only the tables read so far are searched, so a CREATE INDEX must come after its CREATE TABLE
    // in the script.
    for (ScriptTable& table : script.tables) {
        if (table.name.compare(index.table, Qt::CaseInsensitive) == 0) {
            table.indexSql << index.sql;
            return;
        }
    }
    throw DbError(QStringLiteral("O script do banco central cria o índice de uma tabela que não define: %1").arg(index.sql));
}

QString builtInText(const QString& path)
{
    initCentralScripts();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("O script %1 do banco central não está no programa.").arg(path));
    return QString::fromUtf8(file.readAll());
}

} // namespace

CentralScript readCentralScript(const QString& text)
{
    CentralScript script;
    for (const QString& statement : splitSqlScript(text)) {
        if (const auto m = tablePattern().match(statement); m.hasMatch())
            script.tables.append({m.captured(1), statement, {}});
        else if (const auto i = indexPattern().match(statement); i.hasMatch())
            attachIndex(script, {i.captured(2), statement});
        else if (const auto r = insertPattern().match(statement); r.hasMatch())
            script.rows.append({r.captured(1), statement});
        else if (const auto v = viewPattern().match(statement); v.hasMatch())
            script.views.append({v.captured(1), statement, v.captured(2).trimmed()});
    }
    return script;
}

CentralScript builtInCentralScript(const QString& schema)
{
    return readCentralScript(builtInText(QStringLiteral(":/db/central/%1.sql").arg(schema)));
}

CentralScript builtInViews()
{
    // Needed before the folder is listed: builtInText registers the resources too, but runs only
    // for a file already found.
    initCentralScripts();
    QString text;
    const QDir folder(QStringLiteral(":/db/views"));
    for (const QString& file : folder.entryList(QDir::Files, QDir::Name))
        text += builtInText(folder.filePath(file)) + QLatin1Char('\n');
    return readCentralScript(text);
}

QString createTableAs(const QString& createSql, const QString& probe)
{
    // With probe "p", "CREATE TABLE t (id INT)" gives "CREATE TEMPORARY TABLE `p` (id INT)".
    const auto m = tablePattern().match(createSql);
    return QStringLiteral("CREATE TEMPORARY TABLE `%1` (").arg(probe) + createSql.mid(m.capturedEnd(0));
}

QString createIndexOn(const QString& indexSql, const QString& probe)
{
    // Group 1 runs through ON and its blank, so "CREATE INDEX ix ON t (a)" gives "CREATE INDEX ix
    // ON `p` (a)": the index keeps its name.
    const auto m = indexPattern().match(indexSql);
    return m.captured(1) + QStringLiteral("`%1` (").arg(probe) + indexSql.mid(m.capturedEnd(0));
}

} // namespace faunora
