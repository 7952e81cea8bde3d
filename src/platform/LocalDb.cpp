#include "platform/LocalDb.h"

#include "platform/DbError.h"
#include "platform/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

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

void runScript(QSqlDatabase& db, const QString& script, const QString& base)
{
    QSqlQuery q(db);
    for (const QString& statement : splitSqlScript(script))
        if (!q.exec(statement))
            throw DbError(QStringLiteral("Erro ao criar %1: %2").arg(base, q.lastError().text()));
}

QSqlDatabase openFile(const QString& name, const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError(QStringLiteral("Não foi possível abrir %1: %2").arg(QFileInfo(path).fileName(), error));
    }
    return db;
}

// Builds the file under a temporary name and moves it into place, so that a failed creation never
// leaves a half-made file behind for the next run to trust.
void createFile(const QString& base, const QString& path)
{
    const QString script = readScript(base);
    if (script.isEmpty())
        throw DbError(QStringLiteral("Estrutura do banco local %1 não encontrada.").arg(base));
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    const QString name = QStringLiteral("create-%1").arg(base);
    {
        QSqlDatabase db = openFile(name, temp);
        try {
            db.transaction();
            runScript(db, script, base);
            db.commit();
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            QFile::remove(temp);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw DbError(QStringLiteral("Não foi possível criar %1.").arg(QFileInfo(path).fileName()));
    }
}

QString connectionNameFor(const QString& path)
{
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("local-%1-%2").arg(QString::fromLatin1(hash)).arg(sessionThreadToken());
}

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

LocalDb::LocalDb(const QString& file)
{
    const QString path = pathOf(file);
    const QString name = connectionNameFor(path);
    const bool fileExists = QFileInfo::exists(path);
    if (QSqlDatabase::contains(name)) {
        if (fileExists && QSqlDatabase::database(name, false).isOpen()) {
            attach(name);
            return;
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (!fileExists)
        createFile(baseName(file), path);
    openFile(name, path);
    attach(name);
}

LocalDb::~LocalDb() = default;

void LocalDb::closeAll()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!name.startsWith(QLatin1String("local-")))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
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
