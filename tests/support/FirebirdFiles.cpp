/*
 * Builds one SQL script in memory, from a CREATE DATABASE line, the script files and the single
 * statements, and pipes it to an isql process that creates the file. A script that cannot be read,
 * an isql that does not start and a run that fails all surface as std::runtime_error. Partner
 * files take the same path, with the partner tables as their only script.
 */
#include "support/FirebirdFiles.h"

#include "platform/FirebirdFile.h"

#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace faunora::test {

namespace {

QString firebirdScriptText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return QString::fromUtf8(f.readAll());
}

// Doubles each quote, so a path such as /tmp/d'agua stays one SQL literal: '/tmp/d''agua'.
QString quotedFirebirdText(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

} // namespace

void makeFirebirdFile(const QString& path, const QStringList& scriptFiles, const QStringList& statements)
{
    // CREATE DATABASE refuses a file that exists, so an earlier one goes first.
    QFile::remove(path);
    QString script = QStringLiteral("CREATE DATABASE %1 USER 'SYSDBA' PASSWORD 'masterkey' DEFAULT CHARACTER SET WIN1252;\n")
                         .arg(quotedFirebirdText(path));
    for (const QString& file : scriptFiles)
        script += firebirdScriptText(file) + u'\n';
    for (const QString& statement : statements)
        script += statement + QStringLiteral(";\n");
    script += QStringLiteral("COMMIT;\n");
    embeddedFirebirdFolder(); // the engine's lock folder, inherited by isql
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                                           QStringLiteral("UTF8")});
    if (!isql.waitForStarted(10000))
        throw std::runtime_error("isql-fb (firebird3.0-utils) could not be started");
    isql.write(script.toUtf8());
    // isql ends at the end of its input; left open, the wait below would run out.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        throw std::runtime_error(("isql-fb failed: " + isql.readAllStandardError() + isql.readAllStandardOutput()).toStdString());
}

void makePartnerFile(const QString& path, const QStringList& statements)
{
    makeFirebirdFile(path, {QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/db/demo/partner/tables.sql")}, statements);
}

} // namespace faunora::test
