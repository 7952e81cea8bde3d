#include "platform/FirebirdFile.h"

#include "platform/DbError.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

// The engine maps its lock and monitoring files (a megabyte each for every database open, made sparse)
// into memory from its folder, and a page it touches that the file system cannot give ends the process
// by a bus error, with nothing said. The folder must have room for them before a file is opened.
constexpr qint64 kEngineRoom = 8 * 1024 * 1024;

QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024 * 1024), 'f', 1).replace(u'.', u','); }

[[noreturn]] void refuseForRoom(const QString& path, const QString& folder, qint64 free)
{
    throw DbError(QStringLiteral("Não foi possível abrir o banco Firebird %1: a pasta temporária %2 está sem espaço (%3 MB "
                                 "livres; o banco precisa de %4 MB). Libere espaço nela e tente de novo.")
                      .arg(path, folder, megabytes(free), megabytes(kEngineRoom)));
}

qint64 freeBytes(const QString& folder)
{
    struct statvfs fs {};
    if (statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

void requireEngineRoom(const QString& path, const QString& folder)
{
    const qint64 free = freeBytes(folder);
    if (free >= 0 && free < kEngineRoom)
        refuseForRoom(path, folder, free);
}

// Once the engine made its files, each gets its pages now, so that a folder filling later cannot take
// them from under the mapping. False when the room is gone.
bool reserveEngineFiles(const QString& folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        if (file.size() <= 0 || file.ownerId() != getuid())
            continue;
        const int fd = ::open(QFile::encodeName(file.filePath()).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Mode 0 only gives pages where there are none: what the engine wrote stays as it is.
        const bool reserved = ::fallocate(fd, 0, 0, off_t(file.size())) == 0 || errno == EOPNOTSUPP;
        ::close(fd);
        if (!reserved)
            return false;
    }
    return true;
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
    const QString engineFolder = qEnvironmentVariable("FIREBIRD_LOCK");
    const bool embedded = !namesAServer(path);
    if (embedded)
        requireEngineRoom(path, engineFolder);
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
        if (embedded && !reserveEngineFiles(engineFolder)) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            refuseForRoom(path, engineFolder, qMax<qint64>(freeBytes(engineFolder), 0));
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
