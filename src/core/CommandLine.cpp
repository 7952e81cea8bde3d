/*
 * Gives the process's argument text, rebuilt from the application object on each call unless an
 * override is held in the one function-local static.
 */
#include "core/CommandLine.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>

namespace faunora {

namespace {
std::optional<QString>& commandOverride()
{
    static std::optional<QString> command;
    return command;
}
} // namespace

QString Command()
{
    if (commandOverride())
        return *commandOverride();
    // Before the application object exists there are no arguments to read, so the result is null.
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void setCommandForTests(const QString& command)
{
    if (command.isNull())
        commandOverride().reset();
    else
        commandOverride() = command;
}

} // namespace faunora
