#pragma once
// Runs of the real executable against the test database, with a program folder of its own: one
// store (letter "A", store 1) and the current version, so a run reaches its mode's screen.
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"
#include "support/SmtpPeer.h"
#include "support/TestDatabase.h"

#include <QMap>
#include <QProcess>

namespace faunora::test {

// The environment of a run of the real executable in the program folder `folder`: this process's
// own, then `extra`, the test database (unless `extra` names the connection texts) and the offscreen
// platform. Also for a test that runs the
// executable beside a screen of its own.
inline QProcessEnvironment programRunEnvironment(const QString& folder, const QMap<QString, QString>& extra = {},
                                                 const QString& remoteConfigUrl = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        env.insert(it.key(), it.value());
    env.insert("FAUNORA_HOME", folder);
    // A test may send the run's statements another way (a link to the server that falls silent).
    if (!extra.contains("FAUNORA_CNSTRING_PRODUTOS"))
        env.insert("FAUNORA_CNSTRING_PRODUTOS", testCnStringProdutos());
    if (!extra.contains("FAUNORA_CNSTRING_CLIENTES"))
        env.insert("FAUNORA_CNSTRING_CLIENTES", testCnStringClientes());
    env.insert("FAUNORA_REMOTE_CONFIG_URL", remoteConfigUrl);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

class ProgramRunTest : public CentralDbTest {
protected:
    void SetUp() override
    {
        CentralDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.nomeLoja", "faunoradb2.versao", "faunoradb2.urlSMS", "faunoradb2.apiGoogleKey"});
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja) "
                     "VALUES (1, 1, 'CENTRO', 'LJ01 CENTRO', 'A')");
        execProdutos("INSERT INTO versao (Major, Minor, Revision) VALUES (5, 1, 971)");
    }

    // Runs the executable with the command line (and `extraEnvironment`); its exit status, -1 when
    // it did not end within a minute, -2 when it crashed. What it wrote is left in `output` (standard
    // error) and `standardOutput`.
    int run(const QString& executable, const QString& command, const QString& remoteConfigUrl = QString())
    {
        QProcess program;
        program.setProcessEnvironment(environment(home.path(), remoteConfigUrl));
        program.start(executable, {command});
        return finish(program, output, standardOutput);
    }

    // Waits for a started run to end, as `run` does, and leaves what it wrote in the two texts.
    static int finish(QProcess& program, QByteArray& standardError, QByteArray& standardOut)
    {
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        standardError = program.readAllStandardError();
        standardOut = program.readAllStandardOutput();
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    }

    // The environment of a run in the program folder `folder`: the test database, the offscreen
    // platform and `extraEnvironment`.
    QProcessEnvironment environment(const QString& folder, const QString& remoteConfigUrl = QString()) const
    {
        return programRunEnvironment(folder, extraEnvironment, remoteConfigUrl);
    }

    TempProgramFolder home;
    QMap<QString, QString> extraEnvironment;
    QByteArray output;
    QByteArray standardOutput;
};

// Runs that mail: the store mail account of the run points at a real SMTP peer on loopback.
class MailingProgramRunTest : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(peer.isRunning()) << peer.startError().toStdString();
        for (const auto& [name, value] : mailAccountSettings(peer))
            extraEnvironment.insert(name, value);
    }

    SmtpPeer peer;
};

} // namespace faunora::test
