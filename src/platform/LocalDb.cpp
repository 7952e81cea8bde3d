#include "platform/LocalDb.h"

#include "platform/DbError.h"
#include "platform/FailureCauses.h"
#include "platform/FileWrite.h"
#include "platform/LocalFileFailure.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace faunora {

namespace {

// The original files and the canonical names they are kept under.
const char* const kLocalFiles[] = {
    "PONTO_2008", "AGENDA_TOSA", "CADASTRO_97", "HISTORICO_CLINICO", "HIST_VET",
    "PEDIDOS",    "CodBar",      "etiqueta01",  "produtos",
};

QString baseName(const QString& file)
{
    QString name = QFileInfo(file).fileName();
    const int dot = name.lastIndexOf('.');
    if (dot > 0)
        name = name.left(dot);
    for (const char* known : kLocalFiles)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QLatin1String(known);
    return QString();
}

QString readScript(const QString& base)
{
    QFile f(QStringLiteral(":/db/local/%1.sql").arg(base));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The script of a file that is to be made or completed; refused when the program has none.
QString scriptOf(const QString& base)
{
    const QString script = readScript(base);
    if (script.isEmpty())
        throw DbError(QStringLiteral("Estrutura do banco local %1 não encontrada.").arg(base));
    return script;
}

// Closes a connection of this thread and forgets it.
void dropConnection(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The script's statements in turn; the first one's failure, or no error.
QSqlError scriptFailure(QSqlDatabase& db, const QString& script)
{
    QSqlQuery q(db);
    for (const QString& statement : splitSqlScript(script))
        if (!q.exec(statement))
            return q.lastError();
    return QSqlError();
}

void runScript(QSqlDatabase& db, const QString& script, const QString& base)
{
    if (const QSqlError failure = scriptFailure(db, script); failure.type() != QSqlError::NoError)
        throw DbError(QStringLiteral("Erro ao criar %1: %2").arg(base, failure.text()));
}

QSqlDatabase openFile(const QString& name, const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw localFileFailure(LocalFileStep::Open, path, error);
    }
    return db;
}

[[noreturn]] void creationFailed(const QString& path, const QString& cause)
{
    throw DbError::ofLocalFile(QStringLiteral("Não foi possível criar o arquivo local %1 na pasta %2: %3.")
                                   .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absolutePath()), cause));
}

// Runs the script on the new file in one transaction whose every step is checked: a COMMIT a full
// folder refused leaves the file as empty as it began.
void buildFromScript(const QString& base, const QString& script, const QString& path, const QString& target)
{
    const QString name = QStringLiteral("create-%1-%2").arg(base).arg(sessionThreadToken());
    QSqlError failure;
    {
        QSqlDatabase db = openFile(name, path);
        const bool begun = db.transaction();
        failure = begun ? scriptFailure(db, script) : db.lastError();
        if (begun && failure.type() == QSqlError::NoError && !db.commit())
            failure = db.lastError();
        if (failure.type() != QSqlError::NoError && begun)
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (failure.type() != QSqlError::NoError) {
        writeRunLog(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), failure.text()));
        const QString cause = sqliteCause(target, failure);
        creationFailed(target, cause.isEmpty() ? failure.text() : cause);
    }
}

// Builds the file beside its place under a name of its own and gives it its name only once it is
// whole: a creation that fails (a nearly full folder) leaves no file behind for the next open to
// trust, and of two programs making the file at once, the first one's stays. Whether the file under
// the name is the one it made (false: another's there, kept).
bool createFile(const QString& base, const QString& path)
{
    const QString script = scriptOf(base);
    FileAside aside(path, ExistingFile::Keep);
    QString why;
    // SQLite names its journal after the file it writes.
    if (!aside.create(&why, FileAside::Naming::Named))
        creationFailed(path, why);
    // Named before the file aside takes its place, which leaves it without a name of its own.
    const QString journal = aside.path() + QStringLiteral("-journal");
    const auto dropJournal = qScopeGuard([&] { QFile::remove(journal); });
    buildFromScript(base, script, aside.path(), path);
    if (!aside.putInPlace(&why))
        creationFailed(path, why);
    return !aside.nameTaken();
}

// Whether the file stands under `path`. On a stick or a share another program's first start may have
// claimed the name with an empty file, which its whole file is about to replace: that claim is waited
// for, never opened (what was built into it would be lost). An empty file no run holds (left by a
// run ended at its claim) is no file.
bool fileStands(const QString& path)
{
    // One look at the file on every open; only an empty one is looked at as a claim.
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile() || file.size() > 0)
        return file.exists();
    switch (claimOnName(path, kClaimWaitMs)) {
    case ClaimOnName::Held:
        creationFailed(path, fileCause(path, EWOULDBLOCK));
    case ClaimOnName::Left:
        return false;
    case ClaimOnName::None:
        break;
    }
    return QFileInfo::exists(path);
}

// Makes the file missing under `path`: false once this open made it, true where another's stands
// there, kept. Another program's first start may have claimed the name meanwhile (a stick or a share),
// its whole file about to replace the claim: that claim is waited for as an open waits, never built
// into (what was written into it would be lost).
bool foundWhenMaking(const QString& base, const QString& path)
{
    if (createFile(base, path))
        return false;
    if (claimOnName(path, kClaimWaitMs) == ClaimOnName::Held)
        creationFailed(path, fileCause(path, EWOULDBLOCK));
    return true;
}

// What a script makes: its tables and indexes (CREATE statements as the script wrote them), and each
// table's column definitions by lower-cased name.
struct ScriptSchema {
    struct Object {
        QString type, name, sql;
    };
    QList<Object> objects; // tables before their indexes
    QHash<QString, QList<std::pair<QString, QString>>> columns; // table -> (name, definition) in order
    QHash<QString, QStringList> rows; // table -> the script's INSERT statements that ship its rows
};

// The table an INSERT of the script fills (lower case), or empty for any other statement.
QString insertedTable(const QString& statement)
{
    static const QRegularExpression insert(QStringLiteral("^INSERT\\s+INTO\\s+[`\"\\[]?(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return insert.match(statement).captured(1).toLower();
}

// The column definitions of a CREATE TABLE text: its parts between the outer parentheses, split at the
// commas outside quotes and inner parentheses, without the table's own constraints.
QList<std::pair<QString, QString>> columnDefinitions(const QString& createTable)
{
    const qsizetype open = createTable.indexOf(u'('), close = createTable.lastIndexOf(u')');
    QList<std::pair<QString, QString>> columns;
    if (open < 0 || close <= open)
        return columns;
    QStringList parts;
    QString part;
    int depth = 0;
    QChar quote;
    for (const QChar c : QStringView(createTable).mid(open + 1, close - open - 1)) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << part.simplified();
            part.clear();
            continue;
        }
        part += c;
    }
    parts << part.simplified();
    static const QStringList constraints{QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                         QStringLiteral("CHECK"), QStringLiteral("FOREIGN")};
    for (const QString& definition : parts) {
        const QString name = definition.section(u' ', 0, 0);
        if (!name.isEmpty() && !constraints.contains(name.toUpper()))
            columns.append({name.toLower(), definition});
    }
    return columns;
}

ScriptSchema readSchemaOfScript(const QString& base)
{
    const QString script = scriptOf(base);
    ScriptSchema schema;
    const QString name = QStringLiteral("schema-%1-%2").arg(base).arg(sessionThreadToken());
    const auto readSchema = [&] {
        QSqlDatabase db = openFile(name, QStringLiteral(":memory:"));
        runScript(db, script, base);
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index') AND sql IS NOT NULL"
                              " ORDER BY type = 'index', rowid"));
        while (q.next()) {
            schema.objects.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
            if (schema.objects.last().type == QLatin1String("table"))
                schema.columns.insert(q.value(1).toString().toLower(), columnDefinitions(q.value(2).toString()));
        }
        for (const QString& statement : splitSqlScript(script))
            if (const QString table = insertedTable(statement); !table.isEmpty())
                schema.rows[table] << statement;
    };
    try {
        readSchema();
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    QSqlDatabase::removeDatabase(name);
    return schema;
}

// What a file's script makes, read from it once per process: a file opened is checked against its
// tables with one look at its own list.
ScriptSchema schemaOfScript(const QString& base)
{
    static QMutex mutex;
    static QHash<QString, ScriptSchema> known;
    const QMutexLocker lock(&mutex);
    if (const auto it = known.constFind(base); it != known.constEnd())
        return *it;
    return *known.insert(base, readSchemaOfScript(base));
}

QString connectionNameFor(const QString& path)
{
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("local-%1-%2").arg(QString::fromLatin1(hash)).arg(sessionThreadToken());
}

// The connections of this thread that LocalDb objects use now, each with how many use it.
thread_local QHash<QString, int> t_connectionUsers;
// Connections of this thread that could not write: SQLite opens a file it may not write read-only
// and never looks again, so one is opened anew at the next use, once no work still runs on it.
thread_local QSet<QString> t_couldNotWrite;

// Whether the open connection `name` may serve the next use.
bool keptConnection(const QString& name)
{
    if (!QSqlDatabase::database(name, false).isOpen())
        return false;
    return !t_couldNotWrite.contains(name) || t_connectionUsers.value(name) > 0;
}

// Whether this account may write the file (its effective ids, so ACLs count).
bool mayWrite(const QString& path) { return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0; }

} // namespace

QString LocalDb::canonicalFileName(const QString& file)
{
    const QString base = baseName(file);
    return base.isEmpty() ? QString() : base + QStringLiteral(".db");
}

QString LocalDb::pathOf(const QString& file)
{
    const QString canonical = canonicalFileName(file);
    if (canonical.isEmpty())
        throw DbError(QStringLiteral("Banco local desconhecido: %1").arg(file));
    return QDir(programFolder()).filePath(canonical);
}

LocalDb::LocalDb(const QString& file) : m_base(baseName(file))
{
    const QString path = pathOf(file);
    const QString name = connectionNameFor(path);
    bool fileExists = fileStands(path);
    if (QSqlDatabase::contains(name)) {
        if (fileExists && keptConnection(name)) {
            attach(name);
            ++t_connectionUsers[name];
            return;
        }
        dropConnection(name);
    }
    t_couldNotWrite.remove(name);
    if (!fileExists)
        fileExists = foundWhenMaking(baseName(file), path);
    openFile(name, path);
    attach(name);
    if (!mayWrite(path))
        t_couldNotWrite.insert(name); // opened for reading only
    // A file that lacks tables of its script (one an earlier version of the program left empty, or an
    // older file) is completed before anything uses it; one that cannot be is not kept open, so the
    // next open tries again. One that lacks only columns or indexes (a store's file of an earlier
    // version) is completed too, but where it cannot be (a file this account may only read) it is
    // used as it is, as before, and completed at a later open.
    try {
        const Lacks lacks = fileExists ? whatItLacks() : Lacks::Nothing;
        if (lacks == Lacks::Tables)
            completeFromScript();
        else if (lacks == Lacks::Parts)
            completeOrUseAsItIs();
    } catch (...) {
        dropConnection(name);
        throw;
    }
    ++t_connectionUsers[name];
}

LocalDb::Lacks LocalDb::whatItLacks()
{
    QSet<QString> present; // tables and indexes, and each table's "table.column", in lower case
    QSqlQuery q = query(QStringLiteral("SELECT lower(m.name), lower(p.name) FROM sqlite_master m "
                                       "LEFT JOIN pragma_table_info(m.name) p WHERE m.type IN ('table', 'index')"));
    while (q.next()) {
        present.insert(q.value(0).toString());
        if (!q.value(1).isNull())
            present.insert(q.value(0).toString() + u'.' + q.value(1).toString());
    }
    const ScriptSchema schema = schemaOfScript(m_base);
    Lacks lacks = Lacks::Nothing;
    for (const ScriptSchema::Object& object : schema.objects) {
        const QString table = object.name.toLower();
        if (!present.contains(table)) {
            if (object.type == QLatin1String("table"))
                return Lacks::Tables;
            lacks = Lacks::Parts;
        }
        for (const auto& column : schema.columns.value(table))
            if (!present.contains(table + u'.' + column.first))
                lacks = Lacks::Parts;
    }
    return lacks;
}

// A file this account may not write is used as it is without a try, and one whose completion fails
// as well; what keeps it so is logged once a run for each file and cause, not at every open.
void LocalDb::completeOrUseAsItIs()
{
    const QString path = database().databaseName();
    QString cause;
    if (mayWrite(path)) {
        try {
            completeFromScript();
            return;
        } catch (const DbError& e) {
            cause = QString::fromUtf8(e.what());
        }
    }
    t_couldNotWrite.insert(connectionName());
    static QMutex mutex;
    static QSet<QString> told;
    const QMutexLocker lock(&mutex);
    if (told.contains(path + u'\n' + cause))
        return;
    told.insert(path + u'\n' + cause);
    writeRunLog(QStringLiteral("%1: usado como está, sem o que esta versão acrescenta: %2")
                    .arg(m_base, cause.isEmpty() ? fileCause(path, EACCES) : cause));
}

void LocalDb::completeFromScript()
{
    const ScriptSchema schema = schemaOfScript(m_base);
    // The file's write lock first: of two programs completing one file at once, the second finds it
    // done.
    WriteLockedTransaction t(*this);
    QSet<QString> present;
    for (const QString& object : column(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type IN ('table', 'index')")))
        present.insert(object);
    for (const ScriptSchema::Object& object : schema.objects) {
        if (!present.contains(object.name.toLower())) {
            execute(object.sql);
            for (const QString& row : schema.rows.value(object.name.toLower()))
                execute(row);
            continue;
        }
        if (object.type != QLatin1String("table"))
            continue;
        QSet<QString> columns;
        for (const QString& c : column(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?)"), {object.name}))
            columns.insert(c);
        for (const auto& [columnName, definition] : schema.columns.value(object.name.toLower()))
            if (!columns.contains(columnName))
                execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(object.name, definition));
    }
    t.commit();
}

LocalDb::~LocalDb()
{
    if (--t_connectionUsers[connectionName()] <= 0)
        t_connectionUsers.remove(connectionName());
}

DbError LocalDb::refusal(const QSqlError& error, bool reads) const
{
    constexpr int kSqliteReadOnly = 8; // the file was opened for reading only: its cause is the file's
    const QString path = database().databaseName();
    if (reads)
        return localFileFailure(LocalFileStep::Read, path, error);
    // A write on a file this account may not write fails for that, whatever SQLite met first (an
    // older file lacks a column the write names): the file's cause is told.
    if ((error.nativeErrorCode().toInt() & 0xff) == kSqliteReadOnly || !mayWrite(path)) {
        t_couldNotWrite.insert(connectionName());
        const QString readOnly = QStringLiteral("attempt to write a readonly database");
        return localFileFailure(LocalFileStep::Write, path,
                                QSqlError(error.driverText(),
                                          error.databaseText().contains(readOnly)
                                              ? error.databaseText()
                                              : QStringLiteral("%1 (%2)").arg(readOnly, error.databaseText()),
                                          error.type(), QString::number(kSqliteReadOnly)));
    }
    return localFileFailure(LocalFileStep::Write, path, error);
}

bool LocalDb::hasColumn(const QString& table, const QString& column)
{
    return scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {table, column}).isValid();
}

void LocalDb::closeAll()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(QLatin1String("local-")))
            dropConnection(name);
    }
}

StatementBlock::StatementBlock(SqlSession& db, const QString& open, QStringList keep, QStringList undo)
    : m_db(db), m_keep(std::move(keep)), m_undo(std::move(undo))
{
    m_db.execute(open);
}

StatementBlock::~StatementBlock()
{
    if (m_kept)
        return;
    try {
        for (const QString& statement : std::as_const(m_undo))
            m_db.execute(statement);
    } catch (const DbError&) {
        // The failure that brought us here is the one that rises.
    }
}

void StatementBlock::keepIt()
{
    for (const QString& statement : std::as_const(m_keep))
        m_db.execute(statement);
    m_kept = true;
}

QStringList splitSqlScript(const QString& script)
{
    QStringList statements;
    QString current;
    bool inQuote = false;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!inQuote && c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            while (i < script.size() && script[i] != '\n')
                ++i;
            current += '\n';
            continue;
        }
        if (c == '\'')
            inQuote = !inQuote;
        if (!inQuote && c == ';') {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

} // namespace faunora
