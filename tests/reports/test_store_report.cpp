// The store report over the test chain: which stores it lists, the chain's row, the connection texts it
// leaves for the rest of the run, and its automatic run mailing one picture to each store with an
// address, through a real SMTP server on loopback: shown as "Loja" shows it, kept open against Esc and
// the close box while it goes on, and ended by itself where it got to by a failure that stays.
#include "ReportFixture.h"
#include "platform/KeepOpen.h"
#include "reports/GradeQuadrante.h"
#include "reports/MetaAcompanhamentoLoja.h"
#include "support/Controls.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "support/SmtpPeer.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace faunora;
using namespace faunora::test;

namespace {

const QDate kUltimaSemana(2026, 12, 8);

class StoreReport : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (IsSkipped())
            return;
        loja(3, "VILA NOVA", 13, "vilanova@lojas.test");
        loja(1, "CENTRO", 11, "centro@lojas.test");
        loja(4, "SHOPPING", 14, "");
        loja(2, "JARDIM", 12, "jardim@lojas.test");
        vendedor("10000000001", "FABI", QDate(2018, 3, 1));
        vendedor("10000000002", "GUGA", QDate(2015, 1, 1), 1);
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_CNSTRING_PRODUTOS2");
        ReportFixture::TearDown();
    }
    // A week's sales of FABI at CENTRO for the automatic run ("Loja" after the salesperson report's
    // run), whose mails go to `peer`.
    void vendasParaOEnvioAutomatico(SmtpPeer& peer)
    {
        ASSERT_TRUE(peer.isRunning()) << peer.startError().toStdString();
        pointMailAccountAt(peer);
        vendas(11, kUltimaSemana, "10000000001", 11, 1, 100);
        Parametro[20] = QStringLiteral("AUTO");
    }
    MetaAcompanhamentoLoja* abre()
    {
        tela = new MetaAcompanhamentoLoja;
        tela->setAttribute(Qt::WA_DeleteOnClose);
        tela->show();
        return tela;
    }
    QStringList linhas() const
    {
        QStringList lista;
        for (int l = GradeQuadrante::kLinhaReferencia; l < tela->grade().linhas(); ++l) {
            QStringList celulas{tela->grade().texto(l, 0)};
            for (int c = GradeQuadrante::bloco(4); c < GradeQuadrante::bloco(4) + 5; ++c)
                celulas << tela->grade().texto(l, c);
            lista << celulas.join(u'|');
        }
        return lista;
    }

    QPointer<MetaAcompanhamentoLoja> tela;
    ScriptedUi ui;
};

// The mail window as EnviaEmail shows it, modally, its two seconds (the send, then the close) made
// instant: the hook only looks, and the window is shown for real.
bool mailWindowAtOnce(QWidget* w)
{
    if (w->objectName() == QLatin1String("EnviaEmailChamada"))
        for (const char* name : {"Timer1", "Timer2"})
            child<QTimer>(w, name)->setInterval(0);
    return false;
}

// A person at the store report while the registry shows it: once `ready` holds for the report on top,
// `act` gets the report, once. A report still open 10 s after that, or 30 s after the start, is hidden,
// so that a test whose acts did not close it fails instead of waiting for ever.
class PersonAtTheReport {
public:
    PersonAtTheReport(std::function<bool(QWidget*)> ready, std::function<void(QWidget*)> act)
    {
        m_started.start();
        QObject::connect(&m_look, &QTimer::timeout, [this, ready = std::move(ready), act = std::move(act)] {
            QWidget* report = QApplication::activeModalWidget();
            if (!report || report->objectName() != QLatin1String("MetaAcompanhamentoLoja"))
                return;
            if (m_started.hasExpired(30000)) {
                report->hide();
                return;
            }
            if (m_acted || !ready(report))
                return;
            m_acted = true;
            act(report);
            QTimer::singleShot(10000, report, [report] { report->hide(); });
        });
        m_look.start(20);
    }
    bool acted() const { return m_acted; }

private:
    QTimer m_look;
    QElapsedTimer m_started;
    bool m_acted = false;
};

} // namespace

TEST_F(StoreReport, StoresWithIdentifiedSalesAgainstTheWholeChain)
{
    vendas(11, kUltimaSemana, "10000000001", 11, 1, 100);
    vendas(12, kUltimaSemana, "10000000002", 30, 1, 100); // only an inactive salesperson: no row
    vendas(13, kUltimaSemana, QVariant(), 30, 1, 100);    // nobody known: no row
    vendas(13, kUltimaSemana, "10000000001", 6, 1, 100);
    vendas(13, QDate(2026, 11, 16), "10000000001", 5, 1, 100);
    vendas(77, kUltimaSemana, QVariant(), 4, 2, 50);      // a till number no store row describes
    abre();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
    EXPECT_FALSE(child<QComboBox>(tela, "Combo1")->isVisibleTo(tela));
    EXPECT_EQ(child<QComboBox>(tela, "Combo1")->count(), 3) << "the stores with an address";
    EXPECT_EQ(tela->findChild<QPushButton*>("Command1"), nullptr);
    EXPECT_EQ(tela->findChild<QPushButton*>("cmd_Auto"), nullptr);
    clickAt(child<QPushButton>(tela, "CMD_Processar"));

    EXPECT_EQ(linhas(), QStringList({"Faunora|100,00|1,0|81|8.100|",
                                     "LJ01 CENTRO|100,00|1,0|11|1.100|+",
                                     "LJ03 VILA NOVA|100,00|1,0|36|3.600|+"}))
        << "the chain counts every till number; a store's row all its receipts";
    EXPECT_EQ(tela->grade().frente(3, GradeQuadrante::bloco(4)), QColor(0, 0, 255));
}

TEST_F(StoreReport, OpeningItLeavesBothConnectionTextsForTheRestOfTheRun)
{
    CnStringClientes = "Server=servidor-antigo;Database=faunoradb4;";
    qputenv("FAUNORA_CNSTRING_PRODUTOS2", "Server=segundo;Database=faunoradb2;User=faunoradb2;Password=p2;");
    abre();
    EXPECT_EQ(CnStringClientes, testCnStringClientes());
    EXPECT_EQ(CnStringProdutos, "Server=segundo;Database=faunoradb2;User=faunoradb2;Password=p2;");
    tela->close();

    qunsetenv("FAUNORA_CNSTRING_PRODUTOS2");
    CnStringProdutos = testCnStringProdutos();
    abre();
    EXPECT_EQ(CnStringProdutos, testCnStringProdutos()) << "unset: start-up's text stays";
    tela->close();
}

TEST_F(StoreReport, TheAutomaticRunMailsThePictureToEachStoreInNumberOrderAndCloses)
{
    SmtpPeer peer;
    vendasParaOEnvioAutomatico(peer);
    QStringList entradasNoEnvio;
    setScreenShowHook([&](QWidget* w, bool) { return sendsMailAtOnce(w, [&] { entradasNoEnvio << tela->grade().texto(2, 0); }); });
    abre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.isNull(); }, 10000));
    clearMailAccountSettings();

    ASSERT_EQ(peer.messages().size(), 3);
    QStringList para;
    for (const ReceivedMail& m : peer.messages()) {
        para << m.rcptTos.join(u',');
        EXPECT_TRUE(m.content.contains("Subject: Acompanhamento Quadrante - 11/12/2026")) << m.content.left(400).toStdString();
        EXPECT_TRUE(m.content.contains("filename=\"AnaliseQuadrante.BMP\""));
    }
    EXPECT_EQ(para, QStringList({"centro@lojas.test", "jardim@lojas.test", "vilanova@lojas.test"}));
    EXPECT_EQ(entradasNoEnvio, QStringList(3, "LJ01 CENTRO")) << "every entry processed before its mail";
    EXPECT_FALSE(QImage(home.filePath("AnaliseQuadrante.BMP")).isNull()) << "the mail file stays, overwritten";
}

// Shown as "Loja" and the batch show it (modally, through the registry), with its mail windows shown
// too: Esc and the close box while the next store waits for its mail leave the window open, and the
// window says so; the automatic run mails every store, says so in the run log and closes the window
// itself.
TEST_F(StoreReport, EscAndTheCloseBoxLeaveTheAutomaticRunToMailEveryStore)
{
    SmtpPeer peer;
    vendasParaOEnvioAutomatico(peer);
    TelaQuadrante::setEsperasParaTestes({0, 300, 0});
    setScreenShowHook([](QWidget* w, bool) { return mailWindowAtOnce(w); });
    bool stayedOpen = false;
    QString notice;
    PersonAtTheReport person([&](QWidget*) { return peer.messages().size() == 1; }, [&](QWidget* report) {
        QTest::keyClick(report->windowHandle(), Qt::Key_Escape);
        report->windowHandle()->close(); // what the close box asks of the window
        stayedOpen = report->isVisible();
        if (auto* label = report->findChild<QLabel*>(QLatin1String(kKeptOpenNoticeName)); label && label->isVisible())
            notice = label->text();
    });
    EXPECT_EQ(openScreenModal("MetaAcompanhamentoLoja"), 0);
    clearMailAccountSettings();
    EXPECT_TRUE(person.acted());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(notice, QString::fromUtf8("Envio automático do relatório em andamento: a janela fecha sozinha ao final."));
    EXPECT_EQ(peer.messages().size(), 3);
    EXPECT_TRUE(runLog().contains(QString::fromUtf8("Relatório Quadrante Loja: envio automático concluído: 3 de 3"
                                                    " e-mails enviados, 0 não enviados.")))
        << runLog().toStdString();
}

// A failure that stays, met while the second store's mail goes (the receipt lines' table renamed away,
// or the server stopped), as "Loja" shows the report: the run tries the third store once more at its
// next tick and then ends where it got to. The run log says after how many entries, with the mails'
// count and the cause; one notice at most, however often the window is activated again (as closing the
// notice gives it back); the caption says it too; and the close box closes the window.
TEST_F(StoreReport, AFailureThatStaysEndsTheAutomaticRunWhereItGotTo)
{
    SmtpPeer peer;
    vendasParaOEnvioAutomatico(peer);
    TelaQuadrante::setEsperasParaTestes({0, 100, 0});
    const struct {
        const char* what;
        std::function<bool()> fail;
        std::function<void()> restore;
        const char* cause;
        int notices; // an outage already noticed since the server was last reached shows none
    } cases[] = {
        {"table renamed", [] { execClientes("RENAME TABLE cupomFiscalItens TO cupomFiscalItensFora"); return true; },
         [] { execClientes("RENAME TABLE cupomFiscalItensFora TO cupomFiscalItens"); },
         "causa: O banco central não tem a tabela faunoradb4.cupomFiscalItens", 1},
        {"server stopped", [] { return controlTestServer("stop"); }, [] { controlTestServer("start"); },
         "causa: Não foi possível conectar", -1},
    };
    for (const auto& c : cases) {
        QFile::remove(home.filePath("run.log"));
        ui.clear();
        const int mailsBefore = int(peer.messages().size());
        bool failing = false;
        const auto restore = qScopeGuard([&] {
            if (failing)
                c.restore();
        });
        int mailWindows = 0;
        setScreenShowHook([&](QWidget* w, bool) {
            if (w->objectName() == QLatin1String("EnviaEmailChamada") && ++mailWindows == 2)
                failing = c.fail();
            return mailWindowAtOnce(w);
        });
        QString caption;
        bool closedByTheCloseBox = false;
        // Once the run has ended (its caption says so).
        const auto ended = [](QWidget* report) {
            return report->windowTitle() != QString::fromUtf8("Relatório Quadrante Loja");
        };
        PersonAtTheReport person(ended, [&](QWidget* report) {
            for (int i = 0; i < 3; ++i) {
                QEvent activation(QEvent::WindowActivate);
                QApplication::sendEvent(report, &activation);
            }
            caption = report->windowTitle();
            report->windowHandle()->close();
            closedByTheCloseBox = !report->isVisible();
        });
        openScreenModal("MetaAcompanhamentoLoja");
        if (!failing)
            GTEST_SKIP() << c.what << ": no test server of this run to stop";
        EXPECT_TRUE(person.acted()) << c.what;
        EXPECT_TRUE(closedByTheCloseBox) << c.what;
        EXPECT_EQ(peer.messages().size(), mailsBefore + 2) << c.what;
        EXPECT_EQ(caption, QString::fromUtf8("Relatório Quadrante Loja - envio automático interrompido após 2 de 3 entradas"))
            << c.what;
        const QString log = runLog();
        EXPECT_TRUE(log.contains(QString::fromUtf8("Relatório Quadrante Loja: envio automático interrompido após 2 de 3"
                                                   " entradas: 2 de 2 e-mails enviados, 0 não enviados; ")
                                 + QString::fromUtf8(c.cause)))
            << c.what << '\n' << log.toStdString();
        EXPECT_FALSE(log.contains(QString::fromUtf8("envio automático concluído"))) << c.what;
        if (c.notices >= 0)
            EXPECT_EQ(ui.msgBoxes().size(), c.notices) << c.what << ": " << ui.prompts().join(" | ").toStdString();
        else
            EXPECT_LE(ui.msgBoxes().size(), 1) << c.what << ": " << ui.prompts().join(" | ").toStdString();
    }
}

// The end of the automatic run counts the mails the server took and those it did not: a server that
// refuses the store account's login takes none of the three.
TEST_F(StoreReport, TheAutomaticRunSaysHowManyMailsWentAndHowManyDidNot)
{
    SmtpPeer peer;
    ASSERT_TRUE(peer.isRunning()) << peer.startError().toStdString();
    vendas(11, kUltimaSemana, "10000000001", 11, 1, 100);
    setScreenShowHook([&](QWidget* w, bool) { return sendsMailAtOnce(w); });
    Parametro[20] = QStringLiteral("AUTO");
    const QString fim = QStringLiteral("Relatório Quadrante Loja: envio automático concluído: ");

    pointMailAccountAt(peer);
    qputenv("FAUNORA_SMTP_PASSWORD", "outra-senha");
    abre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.isNull(); }, 10000));
    EXPECT_TRUE(peer.messages().isEmpty());
    EXPECT_TRUE(runLog().contains(fim + QString::fromUtf8("0 de 3 e-mails enviados, 3 não enviados.")))
        << runLog().toStdString();

    pointMailAccountAt(peer); // the right password
    abre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.isNull(); }, 10000));
    clearMailAccountSettings();
    EXPECT_EQ(peer.messages().size(), 3);
    EXPECT_TRUE(runLog().contains(fim + QString::fromUtf8("3 de 3 e-mails enviados, 0 não enviados.")))
        << runLog().toStdString();
}
