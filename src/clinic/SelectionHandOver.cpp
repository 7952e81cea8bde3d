#include "clinic/SelectionHandOver.h"

#include "platform/FormHelpers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QHash>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace faunora {

namespace {

const QByteArray kNoteHead = QByteArrayLiteral("FAUNORA-SELECTION-FILE 2\n");
const QByteArray kRefusalHead = QByteArrayLiteral("FAUNORA-SELECTION-REFUSED 1\n");
// A file's name: the giving program's process and a random part.
const QRegularExpression kFileName(QStringLiteral("^([0-9]{1,10})-[0-9a-f]{16}\\.rtf$"));
// Beside the file while it is written, and in its place when it could not be.
const QString kBeingWritten = QStringLiteral(".part");
const QString kNotWritten = QStringLiteral(".failed");
// How long a program waits for the file of a selection it asked for: a report of fifty photos is
// written out in seconds.
constexpr int kWaitMs = 120000;

// The folder of the user's own under the system's temporary folder, made on first use. One that is
// not a folder of the user's, or that others may enter, is not used: what lies in it could be
// anybody's.
QString handOverFolder(QString* error)
{
    const QString path = QDir::tempPath() + QStringLiteral("/faunora-selections-%1").arg(getuid());
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("a pasta %1 não pôde ser criada").arg(path);
        return QString();
    }
    struct stat info {};
    if (lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()
        || (info.st_mode & 077) != 0) {
        *error = QStringLiteral("a pasta %1 não é só deste usuário").arg(path);
        return QString();
    }
    return path;
}

bool processRuns(pid_t process) { return kill(process, 0) == 0 || errno != ESRCH; }

// Files left by programs that ended without taking theirs away.
void removeLeftOvers(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = kFileName.match(name.section(u'.', 0, 1));
        const pid_t giver = m.hasMatch() ? pid_t(m.captured(1).toLongLong()) : 0;
        if (giver > 0 && giver != getpid() && !processRuns(giver))
            QFile::remove(folder + u'/' + name);
    }
}

// Opens a file of the folder that is the user's plain file (no link followed) and no larger than
// `maxBytes`, and reads it whole.
std::optional<QByteArray> readOwnFile(const QString& path, qint64 maxBytes)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid() || info.st_size > maxBytes
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.read(info.st_size);
    if (bytes.size() != info.st_size)
        return std::nullopt;
    return bytes;
}

// The file a note names, once its giver has written it whole (or said why it could not). A giver
// makes the file's place (beside it) before it gives the note: a note that names no such place, or one
// whose giver has ended, is waited for no longer.
QByteArray awaitFile(const QString& path, pid_t giver, qint64 maxBytes, QString* error)
{
    const WaitCursor waiting;
    const QDeadlineTimer deadline(kWaitMs);
    for (;;) {
        const bool beingWritten = QFile::exists(path + kBeingWritten);
        if (QFile::exists(path)) {
            std::optional<QByteArray> bytes = readOwnFile(path, maxBytes);
            if (!bytes)
                *error = QStringLiteral("o arquivo de passagem %1 não é um arquivo deste usuário que o documento comporte").arg(path);
            return bytes.value_or(QByteArray());
        }
        if (const std::optional<QByteArray> why = readOwnFile(path + kNotWritten, 4096)) {
            *error = QStringLiteral("o programa de onde veio não conseguiu passá-lo: ") + QString::fromUtf8(*why);
            return QByteArray();
        }
        if (!beingWritten || !processRuns(giver) || deadline.hasExpired()) {
            *error = QStringLiteral("o programa de onde veio não o entregou");
            return QByteArray();
        }
        QThread::msleep(20);
    }
}

// The files of this program not written yet, by path: one this program asks for itself is written
// at once, since it would otherwise wait for its own event loop.
QHash<QString, std::weak_ptr<HandedOverFile>>& pendingFiles()
{
    static QHash<QString, std::weak_ptr<HandedOverFile>> files;
    return files;
}

// Writes `bytes` to `path`, a file this program made (`made`: opened as it is, no link followed) or
// makes now with nothing else able to open it first.
bool writeOwn(const QString& path, const QByteArray& bytes, QString* why, bool made = false)
{
    const int flags = made ? O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC : O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const int fd = open(QFile::encodeName(path).constData(), flags, 0600);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            close(fd);
        *why = QStringLiteral("o arquivo de passagem %1 não pôde ser criado").arg(path);
        return false;
    }
    if (file.write(bytes) == bytes.size() && file.flush())
        return true;
    *why = QStringLiteral("o arquivo de passagem %1 não pôde ser gravado (%2)").arg(path, file.errorString());
    return false;
}

} // namespace

std::shared_ptr<HandedOverFile> HandedOverFile::reserve(QString* error)
{
    const QString folder = handOverFolder(error);
    if (folder.isEmpty())
        return nullptr;
    removeLeftOvers(folder);
    const QString name = QStringLiteral("%1-%2.rtf").arg(getpid()).arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'));
    const QString path = folder + u'/' + name;
    if (!writeOwn(path + kBeingWritten, QByteArray(), error))
        return nullptr;
    return std::shared_ptr<HandedOverFile>(new HandedOverFile(path, kNoteHead + name.toLatin1() + '\n'));
}

void HandedOverFile::writeSoon(std::function<QByteArray()> make)
{
    m_make = std::move(make);
    pendingFiles().insert(m_path, weak_from_this());
    QTimer::singleShot(0, qApp, [file = weak_from_this()] {
        if (const std::shared_ptr<HandedOverFile> kept = file.lock())
            kept->writeNow();
    });
}

void HandedOverFile::writeNow()
{
    if (!m_make)
        return;
    pendingFiles().remove(m_path);
    const QByteArray bytes = std::exchange(m_make, nullptr)();
    QString why;
    const QString aside = m_path + kBeingWritten;
    if (writeOwn(aside, bytes, &why, true) && QFile::rename(aside, m_path))
        return;
    writeOwn(m_path + kNotWritten, why.toUtf8(), &why);
    QFile::remove(aside);
}

HandedOverFile::~HandedOverFile()
{
    pendingFiles().remove(m_path);
    for (const QString& suffix : {QString(), kBeingWritten, kNotWritten})
        QFile::remove(m_path + suffix);
}

QByteArray handOverRefusalNote(const QString& why) { return kRefusalHead + why.toUtf8(); }

QByteArray receivedSelection(const QByteArray& payload, qint64 maxBytes, QString* error)
{
    if (payload.isEmpty()) {
        *error = QStringLiteral("não chegou do programa de onde veio");
        return QByteArray();
    }
    if (payload.startsWith(kRefusalHead)) {
        *error = QStringLiteral("é grande demais para passar de um programa a outro: ")
                 + QString::fromUtf8(payload.mid(kRefusalHead.size(), 1024));
        return QByteArray();
    }
    if (!payload.startsWith(kNoteHead))
        return payload;
    const QString name = QString::fromLatin1(payload.mid(kNoteHead.size(), 64)).trimmed();
    const QRegularExpressionMatch m = kFileName.match(name);
    if (!m.hasMatch()) {
        *error = QStringLiteral("não chegou como o programa de onde veio o deixou");
        return QByteArray();
    }
    const QString folder = handOverFolder(error);
    if (folder.isEmpty())
        return QByteArray();
    const QString path = folder + u'/' + name;
    if (const std::shared_ptr<HandedOverFile> own = pendingFiles().value(path).lock())
        own->writeNow();
    return awaitFile(path, pid_t(m.captured(1).toLongLong()), maxBytes, error);
}

} // namespace faunora
