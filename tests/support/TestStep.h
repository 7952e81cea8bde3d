#pragma once
// Another process of the test program itself, for a test whose other side must be a program of its
// own (another computer's program instance, a run killed part-way): the steps it runs are tests
// disabled in an ordinary run, of one suite.
#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QStringList>

namespace faunora::test {

// Starts the steps of `suite` in `step`, with `settings` added to this process's environment and the
// variables `unset` taken out; what the step writes is kept merged in `step`.
inline void startTestStep(QProcess& step, const QString& suite, const QMap<QString, QString>& settings,
                          const QStringList& unset = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : unset)
        environment.remove(name);
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        environment.insert(it.key(), it.value());
    step.setProcessEnvironment(environment);
    step.setProcessChannelMode(QProcess::MergedChannels);
    step.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + suite + ".*", "--gtest_also_run_disabled_tests"});
}

} // namespace faunora::test
