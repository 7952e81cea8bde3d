// The time limits of unattended work: the setting as an installation writes it, and the watchdog that,
// past a limit, writes one line naming the steps the run was in and ends the run (here a test's
// stand-in for the end of the process, so the run goes on to be looked at).
#include "platform/MsgBox.h"
#include "platform/RunTimeLimit.h"
#include "support/ProgramFolder.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

class RunTimeLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        setTimeLimitEndForTests([this] { ++ends; });
    }
    void TearDown() override
    {
        setTimeLimitEndForTests({});
        qunsetenv("FAUNORA_RUN_LOG");
        qunsetenv("FAUNORA_LIMITE_DE_TESTE");
    }
    QString log() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }
    // Waits up to `ms` for the run to be ended; whether it was.
    bool endedWithin(int ms) const
    {
        QElapsedTimer waited;
        waited.start();
        while (ends.load() == 0 && waited.elapsed() < ms)
            QThread::msleep(10);
        return ends.load() > 0;
    }
    static TimeLimitLength milliseconds(int ms) { return {std::chrono::milliseconds(ms), QStringLiteral("%1 ms").arg(ms)}; }

    TempProgramFolder home;
    std::atomic<int> ends{0};
};

} // namespace

TEST_F(RunTimeLimits, TheSettingTakesAPositiveNumberOfItsUnitAndLogsAnyOtherText)
{
    const struct { const char* typed; qint64 ms; const char* text; bool logged; } cases[] = {
        {nullptr, 360 * 60000, "360 min", false},
        {"", 360 * 60000, "360 min", false},
        {" 90 ", 90 * 60000, "90 min", false},
        {"0.05", 3000, "0.05 min", false},
        {"0,5", 30000, "0.5 min", false}, // a decimal comma, as typed here
        {"0", 360 * 60000, "360 min", true},
        {"-5", 360 * 60000, "360 min", true},
        {"seis horas", 360 * 60000, "360 min", true},
        {"inf", 360 * 60000, "360 min", true},
        {"20000", 360 * 60000, "360 min", true}, // past a week
    };
    for (const auto& c : cases) {
        if (c.typed)
            qputenv("FAUNORA_LIMITE_DE_TESTE", c.typed);
        else
            qunsetenv("FAUNORA_LIMITE_DE_TESTE");
        const qsizetype before = log().size();
        const TimeLimitLength length = minutesSetting(QStringLiteral("LIMITE_DE_TESTE"), 360);
        EXPECT_EQ(length.length.count(), c.ms) << (c.typed ? c.typed : "(unset)");
        EXPECT_EQ(length.text, c.text) << (c.typed ? c.typed : "(unset)");
        EXPECT_EQ(log().size() > before, c.logged) << (c.typed ? c.typed : "(unset)");
    }
    EXPECT_TRUE(log().contains("FAUNORA_LIMITE_DE_TESTE: \"seis horas\" não é um tempo válido; vale o padrão de 360 min."))
        << log().toStdString();
    qputenv("FAUNORA_LIMITE_DE_TESTE", "2.5");
    EXPECT_EQ(secondsSetting(QStringLiteral("LIMITE_DE_TESTE"), 120).length.count(), 2500);
    qunsetenv("FAUNORA_LIMITE_DE_TESTE");
    EXPECT_EQ(secondsSetting(QStringLiteral("LIMITE_DE_TESTE"), 120).text, "120 s");
}

// The line names every step the run was in, outermost first, with the innermost step's progress, and
// the limit that ran out; the run is ended once.
TEST_F(RunTimeLimits, PastItsLimitTheRunLogsItsStepsAndEnds)
{
    {
        const TimeLimit run(QStringLiteral("Execução AG"), milliseconds(60000));
        const StepName step(QStringLiteral("Parceiro, clientes"));
        noteStepProgress(QStringLiteral("PET D'OURO")); // an outer step's progress: not where the run is now
        const TimeLimit open(QStringLiteral("abertura do banco do parceiro /dados/GESTAO.FDB"), milliseconds(300));
        {
            const StepName finished(QStringLiteral("leitura que acabou"));
        }
        ASSERT_TRUE(endedWithin(10000));
    }
    EXPECT_EQ(ends.load(), 1);
    EXPECT_TRUE(log().contains("[Erro] Execução AG: Parceiro, clientes: abertura do banco do parceiro /dados/GESTAO.FDB: "
                               "tempo limite de 300 ms esgotado; a execução termina (status 124)."))
        << log().toStdString();

    // A step's progress is named with it.
    ends = 0;
    {
        const TimeLimit task(QStringLiteral("Agendador, slot 3"), milliseconds(200));
        const StepName step(QStringLiteral("Lote, tarefa 1 (rotina diária central)"));
        noteStepProgress(QStringLiteral("2024-5   -   7891000100103"));
        ASSERT_TRUE(endedWithin(10000));
    }
    EXPECT_TRUE(log().contains("[Erro] Agendador, slot 3: Lote, tarefa 1 (rotina diária central) (em \"2024-5   -   "
                               "7891000100103\"): tempo limite de 200 ms esgotado"))
        << log().toStdString();
}

// Work done within its limit ends nothing, nor does the limit once its work is over; while a person is
// asked the clocks stand still, and go on after the answer.
TEST_F(RunTimeLimits, WorkWithinItsLimitOrWaitingForAPersonEndsNothing)
{
    {
        const TimeLimit quick(QStringLiteral("tarefa rápida"), milliseconds(150));
    }
    QThread::msleep(400);
    EXPECT_EQ(ends.load(), 0);

    const TimeLimit task(QStringLiteral("Lote, tarefa 2 (tabelas do PDV)"), milliseconds(600));
    {
        const AskPersonScope person; // "Numero PDV", answered after a while
        QThread::msleep(800);
        EXPECT_EQ(ends.load(), 0) << "the wait for the answer does not count";
    }
    EXPECT_FALSE(endedWithin(100)) << "the time before the question still leaves some";
    EXPECT_TRUE(endedWithin(10000));
    EXPECT_TRUE(log().contains("[Erro] Lote, tarefa 2 (tabelas do PDV): tempo limite de 600 ms esgotado")) << log().toStdString();
}
