#include "platform/ProgramPaths.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace faunora {

namespace {

// The entry of `dir` named `name` in any case (the exact spelling wins), or `name` when none.
QString matchEntry(const QDir& dir, const QString& name)
{
    if (dir.exists(name))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

// The part of `path` below the program folder: a path that starts with the folder loses it, and a
// leading "/" ("\banner1.jpg", App.Path & "\banner1.jpg" in the old code) means the folder itself.
QString relativeToProgramFolder(QString path, const QString& folder)
{
    if (path.compare(folder, Qt::CaseInsensitive) == 0)
        return QString();
    if (path.startsWith(folder + u'/', Qt::CaseInsensitive))
        path = path.mid(folder.size() + 1);
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    return path;
}

} // namespace

QString programPath(const QString& windowsRelative)
{
    const QString folder = QDir::cleanPath(programFolder());
    QString path = windowsRelative.trimmed();
    path.replace(u'\\', u'/');
    static const QRegularExpression driveOrComputer(R"(^([A-Za-z]:|//))");
    if (driveOrComputer.match(path).hasMatch())
        return QString(); // another drive or another computer
    path = relativeToProgramFolder(path, folder);

    QString resolved = folder;
    bool parentExists = QFileInfo(folder).isDir();
    for (const QString& component : path.split(u'/', Qt::SkipEmptyParts)) {
        if (component == u"..")
            return QString();
        if (component == u".")
            continue;
        const QString name = parentExists ? matchEntry(QDir(resolved), component) : component;
        resolved += u'/' + name;
        parentExists = parentExists && QFileInfo(resolved).isDir();
    }
    return resolved;
}

bool ensureProgramFolder(const QString& windowsRelative)
{
    const QString path = programPath(windowsRelative);
    return !path.isEmpty() && QDir().mkpath(path);
}

} // namespace faunora
