#pragma once
// A MariaDB server of the test's own (a data folder, a unix socket, no port), started and stopped
// through scripts/lib/mariadb-ctl as scripts/test starts the shared one: a test that loads an older
// chain's schemas works there and leaves the shared server's schemas as they are.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace faunora::test {

class ThrowAwayServer {
public:
    ThrowAwayServer() : m_folder(QDir::tempPath() + QStringLiteral("/faunora-upgrade-XXXXXX"))
    {
        m_started = m_folder.isValid() && control(QStringLiteral("start"));
    }
    ~ThrowAwayServer()
    {
        if (m_started)
            control(QStringLiteral("stop"));
    }
    ThrowAwayServer(const ThrowAwayServer&) = delete;
    ThrowAwayServer& operator=(const ThrowAwayServer&) = delete;

    // Whether this machine has a MariaDB server to start (scripts/setup installs it).
    static bool installed()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
                    .isEmpty();
    }
    bool started() const { return m_started; }

    // The program's connection text for a schema of this server.
    QString connectionText(const QString& schema) const
    {
        return QStringLiteral("Driver={MySQL ODBC 5.2a Driver};Server=localhost;Socket=%1;Database=%2;User=root;Password=;Option=3;")
            .arg(socket(), schema);
    }

    // Runs a script through the server's own client, as scripts/lib/mariadb.sh loads db/central: the
    // client's complaint, empty when every statement ran.
    QString run(const QByteArray& script) const
    {
        QProcess client;
        client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=socket"),
                                                 QStringLiteral("--socket=") + socket(), QStringLiteral("-uroot")});
        if (!client.waitForStarted(10000))
            return QStringLiteral("mariadb did not start");
        client.write(script);
        client.closeWriteChannel();
        if (!client.waitForFinished(120000))
            return QStringLiteral("mariadb did not end");
        const QString complaint = QString::fromUtf8(client.readAllStandardError());
        return client.exitCode() == 0 ? QString() : complaint + QStringLiteral(" (exit %1)").arg(client.exitCode());
    }
    QString runFile(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? run(file.readAll()) : QStringLiteral("cannot read ") + path;
    }

private:
    QString socket() const { return m_folder.filePath(QStringLiteral("mysqld.sock")); }
    bool control(const QString& action) const
    {
        QProcess script;
        script.start(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/scripts/lib/mariadb-ctl"), {action, m_folder.path()});
        return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    QTemporaryDir m_folder;
    bool m_started = false;
};

} // namespace faunora::test
