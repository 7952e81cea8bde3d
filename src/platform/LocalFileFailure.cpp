#include "platform/LocalFileFailure.h"

#include "platform/FailureCauses.h"
#include "platform/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace faunora {

namespace {

QString stepInWords(LocalFileStep step)
{
    switch (step) {
    case LocalFileStep::Open: return QStringLiteral("abrir o arquivo local");
    case LocalFileStep::Read: return QStringLiteral("ler o arquivo local");
    default: return QStringLiteral("gravar no arquivo local");
    }
}

// A journal beside the file that a run cut off in the middle of a write left, which this account may
// not take back or remove (another account's, in a folder where only a file's owner removes it; or
// its own read-only one): SQLite then tells only of a disk that failed or of a file it could not
// open. Empty when there is none such.
QString leftJournalCause(const QString& path)
{
    const QString journal = path + QStringLiteral("-journal");
    const QByteArray name = QFile::encodeName(journal);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return QString();
    const bool others = info.st_uid != ::geteuid();
    if (!others && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0)
        return QString();
    return QStringLiteral("ao lado dele ficou o diário %1 de uma gravação interrompida, e ele %2")
        .arg(QFileInfo(journal).fileName(), others ? QStringLiteral("pertence a outra conta") : QStringLiteral("é somente leitura"));
}

} // namespace

// SQLite's codes and words, each to the system's refusal of the same meaning (whose words are the
// cause) or to words of its own. A failed COMMIT carries SQLite's words but not its code, which are
// told apart by the words.
QString sqliteCause(const QString& path, const QSqlError& error)
{
    static const struct {
        int code;
        const char* words;
        int errnoValue; // 0: `cause` says it, of the file
        const char* cause;
        bool journal; // may be a journal left beside the file that SQLite could not take back
    } causes[] = {
        {13, "database or disk is full", ENOSPC, nullptr, false},
        {3, "access permission denied", EACCES, nullptr, true},
        {8, "attempt to write a readonly database", EACCES, nullptr, true},
        {14, "unable to open database file", EACCES, nullptr, true},
        {10, "disk I/O error", 0, "o disco falhou ao ler ou gravar o arquivo %1", true},
        {5, "database is locked", 0, "o arquivo %1 está em uso em outro computador ou programa", false},
        {11, "database disk image is malformed", 0, "o arquivo %1 está danificado", false},
        {26, "file is not a database", 0, "o arquivo %1 não é um banco de dados do programa", false},
    };
    const int code = error.nativeErrorCode().toInt() & 0xff;
    for (const auto& cause : causes) {
        if (code != cause.code && !error.databaseText().contains(QLatin1String(cause.words)))
            continue;
        if (const QString journal = cause.journal ? leftJournalCause(path) : QString(); !journal.isEmpty())
            return journal;
        if (cause.errnoValue == 0)
            return QString::fromUtf8(cause.cause).arg(QFileInfo(path).fileName());
        return fileCause(path, cause.errnoValue);
    }
    return QString();
}

DbError localFileFailure(LocalFileStep step, const QString& path, const QSqlError& error)
{
    writeRunLog(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error.text()));
    const QString heading = QStringLiteral("Não foi possível %1 %2").arg(stepInWords(step), QFileInfo(path).fileName());
    const QString cause = sqliteCause(path, error);
    return DbError::ofLocalFile(cause.isEmpty() ? QStringLiteral("%1.\n%2").arg(heading, error.text())
                                                : QStringLiteral("%1: %2.").arg(heading, cause));
}

} // namespace faunora
