#include "platform/FirebirdFile.h"

#include "platform/DbError.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace faunora {

namespace {

const QString kFirebirdDriver = QStringLiteral("QIBASE");

// A folder of this user alone: made here, or left by an earlier run of the same user with nobody
// else able to write into it (the engine's lock files decide who may touch a database).
bool privateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
           && (info.st_mode & 077) == 0;
}

QString makeEmbeddedFolder()
{
    QString folder = QDir::temp().filePath(QStringLiteral("faunora-firebird-%1").arg(getuid()));
    if (!privateFolder(folder)) {
        QByteArray pattern = QFile::encodeName(QDir::temp().filePath(QStringLiteral("faunora-firebird-XXXXXX")));
        folder = mkdtemp(pattern.data()) ? QFile::decodeName(pattern) : QDir::tempPath();
    }
    for (const char* variable : {"FIREBIRD_LOCK", "FIREBIRD_TMP"})
        if (qEnvironmentVariableIsEmpty(variable))
            qputenv(variable, QFile::encodeName(folder));
    return folder;
}

// "host:path" names a database on a Firebird server; anything else is a file of this computer.
bool namesAServer(const QString& path)
{
    const int colon = int(path.indexOf(u':'));
    return colon > 0 && !path.left(colon).contains(u'/');
}

QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("firebird-%1-%2").arg(counter.fetchAndAddRelaxed(1)).arg(sessionThreadToken());
}

} // namespace

QString embeddedFirebirdFolder()
{
    static const QString folder = makeEmbeddedFolder();
    return folder;
}

FirebirdFile::FirebirdFile(const QString& path, const QString& user, const QString& password)
{
    if (!QSqlDatabase::isDriverAvailable(kFirebirdDriver))
        throw DbError(QStringLiteral("O acesso a bancos Firebird (driver QIBASE) não está instalado."));
    if (path.trimmed().isEmpty())
        throw DbError(QStringLiteral("Nenhum banco Firebird foi indicado."));
    if (!namesAServer(path) && !QFileInfo::exists(path))
        throw DbError(QStringLiteral("O banco Firebird %1 não existe.").arg(path));
    embeddedFirebirdFolder();
    const QString name = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kFirebirdDriver, name);
        db.setDatabaseName(path);
        db.setUserName(user);
        db.setPassword(password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            const QString reason = db.lastError().text().trimmed();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(QStringLiteral("Não foi possível abrir o banco Firebird %1: %2").arg(path, reason));
        }
    }
    attach(name);
}

FirebirdFile::~FirebirdFile()
{
    if (inTransaction())
        rollback();
    database().close();
    QSqlDatabase::removeDatabase(connectionName());
}

} // namespace faunora
