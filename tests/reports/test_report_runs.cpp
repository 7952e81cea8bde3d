// The reports with nobody at the screen: "KA" run by the real executable mails the salesperson report
// of its store and ends by itself; the batch robot's digits 8 and 9 show the goal ranking and the
// salesperson report, which do their jobs and close, so the run goes on, and a report whose run meets
// a failure that stays says how far it got and closes.
#include "ReportFixture.h"
#include "core/startup/BatchTasks.h"
#include "platform/Outage.h"
#include "support/ProgramRun.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace faunora {
void registerScreens_batch();
}

using namespace faunora;
using namespace faunora::test;

namespace {

void lojaComVendas(const QDate& ontem)
{
    execClientes("INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive, email) VALUES"
                 " (1, 'CENTRO', 'LJ01 CENTRO', 11, 'centro@lojas.test'), (2, 'JARDIM', 'LJ02 JARDIM', 12, 'jardim@lojas.test')");
    execClientes("INSERT INTO operadorPDV (IDOPERADORPDV, NOME, CPF, DATAADMIS) VALUES ('1', 'FABI', '10000000001', '2018-03-01')");
    for (int i = 1; i <= 12; ++i) {
        execClientes("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora) VALUES (?, 11, ?)", {i, QDateTime(ontem, QTime(10, i))});
        execClientes("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, IdentificacaoVendedor, Quantidade, ValorTotalLiquido)"
                     " VALUES (?, 1001, '10000000001', 1, 80)", {i});
        execClientes("INSERT INTO cupomFiscalFormaPagamento (idcupomFiscal, DescricaoFormaPagamento, ValorPagamento)"
                     " VALUES (?, '1 - DINHEIRO', 80)", {i});
    }
}

class UnattendedReportRun : public MailingProgramRunTest {
protected:
    void SetUp() override
    {
        MailingProgramRunTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.relacaoLojaServico", "faunoradb4.operadorPDV", "faunoradb4.cupomFiscal",
                        "faunoradb4.cupomFiscalItens", "faunoradb4.cupomFiscalFormaPagamento"});
        lojaComVendas(QDate::currentDate().addDays(-1));
    }
};

class BatchReportTasks : public MailedReportFixture {
protected:
    void SetUp() override
    {
        MailedReportFixture::SetUp();
        if (IsSkipped())
            return;
        registerScreens_batch();
        setUnattended(true); // as the scheduler's run is
        lojaComVendas(QDate(2026, 12, 11));
        execClientes("INSERT INTO metas (idMeta, NomeCampanha, dataInicio, DataFinal) VALUES (1, 'RACOES', '2026-12-01', '2026-12-31 23:59:59')");
        execClientes("INSERT INTO metasItens (idMeta, codigo) VALUES (1, 1001)");
        setScreenShowHook([this](QWidget* w, bool modal) {
            shown << w->objectName() + (modal ? ":modal" : ":modeless");
            return sendsMailAtOnce(w);
        });
    }
    QStringList shown;
};

} // namespace

TEST_F(UnattendedReportRun, KaMailsTheStoresReportAndEndsByItself)
{
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(run(FAUNORA_EXECUTABLE, "AKA"), 0) << output.toStdString();
    EXPECT_GE(relogio.elapsed(), 4000) << "three seconds before the picture, one before the mail";
    ASSERT_TRUE(peer.waitForMessages(1, 5000));
    ASSERT_EQ(peer.messages().size(), 1);
    EXPECT_EQ(peer.messages()[0].rcptTos, QStringList({"centro@lojas.test"}));
    EXPECT_TRUE(peer.messages()[0].content.contains("filename=\"AnaliseQuadrante.BMP\""));
    EXPECT_TRUE(QFile::exists(home.filePath("AnaliseQuadrante.BMP")));
}

TEST_F(BatchReportTasks, DigitsEightAndNineRunBothReportsToTheirEnd)
{
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(runBatchTask("8"));
    EXPECT_GE(relogio.elapsed(), 4500) << "the ranking stays about five seconds";
    ASSERT_TRUE(runBatchTask("9"));
    EXPECT_EQ(Parametro[20].toString(), "AUTO");
    EXPECT_TRUE(shown.contains("Metas:modal") && shown.contains("MetaAcompanhamento:modal")) << shown.join(' ').toStdString();
    ASSERT_TRUE(peer.waitForMessages(3, 5000));
    QStringList para;
    for (const ReceivedMail& m : peer.messages())
        para << m.rcptTos.join(u',') + ' ' + QString::fromLatin1(m.content).section("Subject: ", 1).section('\r', 0, 0);
    EXPECT_EQ(para, QStringList({"centro@lojas.test Campanha de Metas - 11/12/2026", "jardim@lojas.test Campanha de Metas - 11/12/2026",
                                 "centro@lojas.test Acompanhamento Quadrante - 11/12/2026"}));
}

// Under the scheduler nobody is at the screen to see a second try: a failure that stays ends the
// salesperson report's run at once, the run log says after how many entries and why, the report's
// window closes and the slot fails with the cause, so the scheduler goes on.
TEST_F(BatchReportTasks, UnderTheSchedulerAFailureEndsTheReportsRunSayingHowFarItGot)
{
    execClientes("RENAME TABLE cupomFiscalItens TO cupomFiscalItensFora");
    const auto restore = qScopeGuard([] { execClientes("RENAME TABLE cupomFiscalItensFora TO cupomFiscalItens"); });
    runScheduledTask(QStringLiteral("Agendador, slot 9"), [] { runBatchTask(QStringLiteral("9")); });
    const QString log = runLog();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Relatório Quadrante: envio automático interrompido após 0 de 1 entradas:"
                                               " 0 de 0 e-mails enviados, 0 não enviados; causa: O banco central não tem"
                                               " a tabela faunoradb4.cupomFiscalItens")))
        << log.toStdString();
    EXPECT_TRUE(log.contains("[Erro] Agendador, slot 9: ")) << log.toStdString();
    EXPECT_TRUE(shown.contains("MetaAcompanhamento:modal")) << shown.join(' ').toStdString();
    EXPECT_TRUE(peer.messages().isEmpty());
}
