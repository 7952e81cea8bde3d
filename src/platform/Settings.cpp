/*
 * Reads settings from the environment afresh at each call, and finds the program folder by trying
 * the test override, the HOME setting, the executable's folder and the working directory in turn.
 */
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>

namespace faunora {

namespace {
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}
QByteArray variableName(const QString& name) { return "FAUNORA_" + name.toUpper().toUtf8(); }
} // namespace

QString setting(const QString& name, const QString& defaultValue)
{
    const QByteArray var = variableName(name);
    // A variable set to an empty value still counts as set: the result is then an empty text, not
    // defaultValue.
    if (!qEnvironmentVariableIsSet(var.constData()))
        return defaultValue;
    return qEnvironmentVariable(var.constData());
}

bool settingIsSet(const QString& name) { return qEnvironmentVariableIsSet(variableName(name).constData()); }

QString programFolder()
{
    // An empty override counts as none, so setting an empty folder brings the normal lookup back.
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    const QString home = setting("HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    // applicationDirPath needs the application object; before it exists the working directory
    // stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolderForTests(const QString& folder) { programFolderOverride() = folder; }

} // namespace faunora
