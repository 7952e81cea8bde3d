#include "clinic/SelectionHandOver.h"

#include "platform/FileWrite.h"
#include "platform/FormHelpers.h"
#include "platform/RunFiles.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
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
// While it waits, how often its windows are drawn whole (what another window uncovered included).
constexpr int kRedrawMs = 250;
// The most a reason left for the program that waits takes.
constexpr qint64 kReasonRoom = 4096;

// The folder of the user's own under the system's temporary folder, made on first use. One that is
// not a folder of the user's, or that others may enter, is not used: what lies in it could be
// anybody's. A temporary folder that does not exist is no folder to make it in (the path would start
// at the file system's root).
QString handOverFolder(QString* error)
{
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty()) {
        *error = QStringLiteral("a pasta temporária %1 não existe").arg(qEnvironmentVariable("TMPDIR"));
        return QString();
    }
    const QString path = temporary + QStringLiteral("/faunora-selections-%1").arg(getuid());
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

// Whether the process runs: one that ended and waits for its parent to take note of it runs no more.
bool processRuns(pid_t process)
{
    if (kill(process, 0) != 0 && errno == ESRCH)
        return false;
    char line[512];
    const int fd = open(QByteArray("/proc/" + QByteArray::number(process) + "/stat").constData(), O_RDONLY | O_CLOEXEC);
    const ssize_t size = fd < 0 ? -1 : read(fd, line, sizeof line);
    if (fd >= 0)
        close(fd);
    if (size <= 0)
        return kill(process, 0) == 0 || errno != ESRCH;
    // The state follows the program's name, in brackets.
    const QByteArrayView status(line, size);
    const qsizetype name = status.lastIndexOf(')');
    const char state = name >= 0 && name + 2 < status.size() ? status.at(name + 2) : 'R';
    return state != 'Z' && state != 'X';
}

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

// While the program waits for another's file, its windows stay drawn (the repaints asked, and all of
// them every so often, for what another window uncovered) and the calls queued in it are made; nothing
// of the window system's is taken meanwhile, so no key, click, close or drop acts in the middle of a
// paste or of the answer to a drag: those come once the wait is over.
void keepWindowsDrawn(QElapsedTimer& sinceDrawn)
{
    QCoreApplication::sendPostedEvents();
    if (sinceDrawn.elapsed() < kRedrawMs)
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
    sinceDrawn.restart();
}

// The file a note names, once its giver has written it whole (or said why it could not). A giver
// makes the file's place (beside it) before it gives the note: a note that names no such place, or one
// whose giver has ended, is waited for no longer.
QByteArray awaitFile(const QString& path, pid_t giver, qint64 maxBytes, QString* error, bool* giverKeepsIt)
{
    const WaitCursor waiting;
    const QDeadlineTimer deadline(kWaitMs);
    QElapsedTimer sinceDrawn;
    sinceDrawn.start();
    for (;;) {
        const bool beingWritten = QFile::exists(path + kBeingWritten);
        if (QFile::exists(path)) {
            std::optional<QByteArray> bytes = readOwnFile(path, maxBytes);
            if (!bytes) {
                *error = QStringLiteral("o arquivo de passagem %1 não é um arquivo deste usuário que o documento comporte").arg(path);
                *giverKeepsIt = processRuns(giver);
            }
            return bytes.value_or(QByteArray());
        }
        if (const std::optional<QByteArray> why = readOwnFile(path + kNotWritten, kReasonRoom)) {
            *error = QStringLiteral("o programa de onde veio não conseguiu passá-lo: ")
                     + (why->isEmpty() ? QStringLiteral("o arquivo de passagem %1 não pôde ser gravado").arg(path)
                                       : QString::fromUtf8(*why));
            *giverKeepsIt = processRuns(giver);
            return QByteArray();
        }
        if (!processRuns(giver)) {
            *error = QStringLiteral("o programa de onde veio terminou antes de passá-lo");
            return QByteArray();
        }
        if (!beingWritten || deadline.hasExpired()) {
            *error = QStringLiteral("o programa de onde veio não o entregou");
            *giverKeepsIt = true;
            return QByteArray();
        }
        keepWindowsDrawn(sinceDrawn);
        QThread::msleep(20);
    }
}

// Why a file of the folder could not be made or written, as the system told it.
QString writeFailure(const QString& path, int error, bool creating)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("não há espaço na pasta %1 para o arquivo de passagem").arg(QFileInfo(path).path());
    return QStringLiteral("o arquivo de passagem %1 não pôde ser %2 (%3)")
        .arg(path, creating ? QStringLiteral("criado") : QStringLiteral("gravado"), QString::fromLocal8Bit(strerror(error)));
}

// Writes `bytes` to `path`, a file this program made (`made`: opened as it is, no link followed) or
// makes now with nothing else able to open it first.
bool writeOwn(const QString& path, const QByteArray& bytes, QString* why, bool made = false)
{
    const int flags = made ? O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC : O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const int fd = open(QFile::encodeName(path).constData(), flags, 0600);
    if (fd < 0) {
        *why = writeFailure(path, errno, true);
        return false;
    }
    int error = writeAll(fd, bytes.constData(), bytes.size());
    if (close(fd) != 0 && !error && errno != EINTR)
        error = errno;
    if (error)
        *why = writeFailure(path, error, false);
    return !error;
}

// Holds `bytes` of room in the file just made at `path`, kept until it is written.
bool holdRoom(const QString& path, qint64 bytes, QString* why)
{
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    const int error = fd < 0 ? errno : posix_fallocate(fd, 0, bytes);
    if (fd >= 0)
        close(fd);
    if (error)
        *why = writeFailure(path, error, false);
    return !error;
}

} // namespace

HandedOverFile::HandedOverFile(QString path, QByteArray note) : m_path(std::move(path)), m_note(std::move(note))
{
    for (const QString& suffix : {QString(), kBeingWritten, kNotWritten})
        removeWhenRunEnds(m_path + suffix);
}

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
    // The room the reason takes should the file not be written (what was written of it goes first),
    // so that a full folder is told: a folder without it refuses the selection now, with that reason.
    if (!holdRoom(path + kBeingWritten, kReasonRoom, error)) {
        QFile::remove(path + kBeingWritten);
        return nullptr;
    }
    return std::shared_ptr<HandedOverFile>(new HandedOverFile(path, kNoteHead + name.toLatin1() + '\n'));
}

void HandedOverFile::writeSoon(std::function<QByteArray()> make)
{
    m_make = std::move(make);
    QTimer::singleShot(0, qApp, [file = weak_from_this()] {
        if (const std::shared_ptr<HandedOverFile> kept = file.lock())
            kept->writeNow();
    });
}

void HandedOverFile::writeNow()
{
    if (!m_make)
        return;
    const QByteArray bytes = std::exchange(m_make, nullptr)();
    QString why;
    const QString aside = m_path + kBeingWritten;
    if (writeOwn(aside, bytes, &why, true)) {
        if (rename(QFile::encodeName(aside).constData(), QFile::encodeName(m_path).constData()) == 0)
            return;
        why = writeFailure(m_path, errno, true);
    }
    // What was written of it goes first: in a full folder, the reason needs the room it took.
    truncate(QFile::encodeName(aside).constData(), 0);
    m_failed = true;
    writeOwn(m_path + kNotWritten, why.toUtf8().left(kReasonRoom), &why);
    QFile::remove(aside);
}

HandedOverFile::~HandedOverFile()
{
    for (const QString& suffix : {QString(), kBeingWritten, kNotWritten}) {
        QFile::remove(m_path + suffix);
        forgetWhenRunEnds(m_path + suffix);
    }
}

QByteArray handOverRefusalNote(const QString& why) { return kRefusalHead + why.toUtf8(); }

QByteArray receivedSelection(const QByteArray& payload, qint64 maxBytes, QString* error, bool* giverKeepsIt)
{
    bool keeps = false;
    if (!giverKeepsIt)
        giverKeepsIt = &keeps;
    if (payload.isEmpty()) {
        *error = QStringLiteral("não chegou do programa de onde veio");
        return QByteArray();
    }
    if (payload.startsWith(kRefusalHead)) {
        *error = QStringLiteral("é grande demais para passar de um programa a outro: ")
                 + QString::fromUtf8(payload.mid(kRefusalHead.size(), 1024));
        *giverKeepsIt = true;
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
    const pid_t giver = pid_t(m.captured(1).toLongLong());
    const QString folder = handOverFolder(error);
    if (folder.isEmpty()) {
        *giverKeepsIt = processRuns(giver);
        return QByteArray();
    }
    return awaitFile(folder + u'/' + name, giver, maxBytes, error, giverKeepsIt);
}

} // namespace faunora
