/*
 * Writes an embedded file into a per-run temporary folder and hands the copy's path to xdg-open,
 * or to a hook when one is set. openEmbeddedFile first turns away what isRunnableFile recognises,
 * so such bytes do not reach the disk here. The cause that writeCopy reports on failure ends up in
 * the message to the user. The folder and the hook are function-local statics, shared by all calls
 * until the program ends.
 */
#include "clinic/EmbeddedFiles.h"

#include "platform/FileWrite.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTemporaryDir>

namespace faunora {

namespace {

// Returned by reference so that setFileOpenerForTests assigns the same object openEmbeddedFile
// tests; an empty function reads as false there.
std::function<void(const QString&)>& opener()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// Readable by this user alone; removed when the program ends.
QTemporaryDir& privateFolder()
{
    // Built on first use, so a run that opens no file makes no folder.
    static QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("faunora-anexos-XXXXXX")));
    return folder;
}

// The name alone, never a path: a name taken from a document decides no folder.
QString safeName(const QString& name)
{
    // Backslashes become slashes first because QFileInfo on Linux splits at slashes alone:
    // "C:\docs\laudo.pdf" gives "laudo.pdf". A name ending in a separator leaves nothing and
    // becomes "anexo".
    QString base = QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    base.remove(QLatin1Char(':'));
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("anexo");
    return base;
}

// The copy handed to the viewer: whole, or none at all with the cause.
QString writeCopy(const QString& name, const QByteArray& bytes, QString* error)
{
    if (!privateFolder().isValid()) {
        writeRunLog(QStringLiteral("%1: %2").arg(privateFolder().path(), privateFolder().errorString()));
        *error = QStringLiteral("a pasta temporária não pôde ser criada");
        return QString();
    }
    const QDir folder(privateFolder().path());
    QString path = folder.filePath(safeName(name));
    // The number goes in front so that the suffix stays intact for choosing the program: a second
    // "laudo.pdf" is written as "2-laudo.pdf", a third as "3-laudo.pdf".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1-%2").arg(n).arg(safeName(name)));
    if (!writeWholeFile(path, bytes, error))
        return QString();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

} // namespace

bool isRunnableFile(const QString& name, const QByteArray& bytes)
{
    static const QStringList programs = {"exe", "com", "bat", "cmd", "pif", "scr", "msi", "vbs", "vbe", "js", "jse",
                                         "wsf", "wsh", "ps1", "psm1", "hta", "cpl", "jar", "sh", "bash", "py", "pl",
                                         "rb", "run", "bin", "appimage", "desktop", "lnk", "reg", "dll", "so"};
    // Only the last suffix counts, in any case: "foto.pdf.EXE" gives "exe".
    if (programs.contains(QFileInfo(name).suffix().toLower()))
        return true;
    // The ELF literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    if (bytes.startsWith("MZ") || bytes.startsWith("\x7f" "ELF") || bytes.startsWith("#!"))
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(name, bytes);
    for (const char* kind : {"application/x-executable", "application/x-sharedlib", "application/x-shellscript",
                             "application/x-ms-dos-executable", "application/x-desktop", "application/java-archive"})
        if (type.inherits(QString::fromLatin1(kind)))
            return true;
    return false;
}

bool openEmbeddedFile(const QString& name, const QByteArray& bytes)
{
    if (isRunnableFile(name, bytes)) {
        MsgBox(QStringLiteral("O arquivo \"%1\" é um programa ou script e não será aberto.").arg(safeName(name)),
               vbExclamation, QStringLiteral("Atenção"));
        return false;
    }
    QString cause;
    const QString path = writeCopy(name, bytes, &cause);
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2.").arg(safeName(name), cause), vbCritical,
               QStringLiteral("Atenção"));
        return false;
    }
    if (opener()) {
        opener()(path);
        return true;
    }
    if (!startDetached(QStringLiteral("xdg-open"), {path})) {
        MsgBox(QStringLiteral("Nenhum programa abre o arquivo \"%1\".").arg(safeName(name)), vbCritical, QStringLiteral("Atenção"));
        return false;
    }
    return true;
}

void setFileOpenerForTests(std::function<void(const QString& path)> hook) { opener() = std::move(hook); }

} // namespace faunora
