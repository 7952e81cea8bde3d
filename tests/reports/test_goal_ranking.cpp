// The goal campaign ranking: the campaigns that cover yesterday, each store's items, takings and share
// over real receipts, the ranking text of every campaign, and its mails (the stores with an address,
// then the management recipients in their order) through a real SMTP server on loopback.
#include "ReportFixture.h"
#include "platform/CentralDb.h"
#include "platform/VbFormat.h"
#include "reports/Metas.h"
#include "reports/MetasCampanhas.h"
#include "support/Controls.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

const QDate kOntem(2026, 12, 11);
// Commas, semicolons and stray blanks are mixed on purpose. The mail tests expect six plain
// addresses from this list, in this order, so the reader has to split at both separators and trim.
const QString kGerencia = "reserva@correio.test; diretoria@faunora.test,um@correio.test;dois@correio.test;"
                          " tres@correio.test;quatro@correio.test";

// Building a Metas does the whole job: it ranks, fills the grid and sends the mails. So the tests
// insert campaigns and sales first, construct the screen, and read text, grid, log and server
// straight after. Anything set up after the construction would come too late.
class GoalRanking : public MailedReportFixture {
protected:
    void SetUp() override
    {
        MailedReportFixture::SetUp();
        // A skip in the base class only returns from the base's own SetUp, so it has to be asked
        // for here before stores are inserted.
        if (IsSkipped())
            return;
        // The environment belongs to the whole process, which is why TearDown takes the variable
        // out again.
        qputenv("FAUNORA_REPORTS_MANAGEMENT_MAIL", kGerencia.toUtf8());
        // Stores 1 to 4 own tills 11 to 14, and sales are booked by till. VILA NOVA has no
        // address, so it is ranked but not mailed. SHOPPING has an address but is inactive, so it
        // must appear in neither the ranking nor the mails.
        loja(1, "CENTRO", 11, "centro@lojas.test");
        loja(2, "JARDIM", 12, "jardim@lojas.test");
        loja(3, "VILA NOVA", 13, "");
        loja(4, "SHOPPING", 14, "shopping@lojas.test", 0);
        setScreenShowHook([](QWidget* w, bool) { return sendsMailAtOnce(w); });
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_REPORTS_MANAGEMENT_MAIL");
        MailedReportFixture::TearDown();
    }
    static void campanha(int id, const QString& nome, const QDateTime& inicio, const QDateTime& fim, QList<int> produtos)
    {
        // An empty product list leaves a campaign without items, which is enough where just its
        // dates matter.
        execClientes("INSERT INTO metas (idMeta, NomeCampanha, dataInicio, DataFinal) VALUES (?, ?, ?, ?)", {id, nome, inicio, fim});
        for (int p : produtos)
            execClientes("INSERT INTO metasItens (idMeta, codigo) VALUES (?, ?)", {id, p});
    }
    // Two campaigns covering yesterday and the sales of four stores and an unknown till.
    void doisCampanhas()
    {
        // RACOES runs from the 1st and PETISCOS from the 10th, so sales of the 5th count for the
        // first and not for the second. That is how the same store gets a share in one ranking and
        // a blank in the other.
        campanha(1, "RACOES", QDateTime(QDate(2026, 12, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), {1001, 1002});
        campanha(2, "PETISCOS", QDateTime(QDate(2026, 12, 10), QTime(0, 0)), QDateTime(QDate(2026, 12, 20), QTime(23, 59, 59)), {1003});
        // After the till, date and seller come the number of receipts, the lines on each and the
        // price. A receipt of several lines takes consecutive product codes, as in VILA NOVA's two
        // lines of 30,00 from 1002 on: 60,00 of takings, half of it for either campaign.
        vendas(11, QDate(2026, 12, 5), QVariant(), 2, 1, 50, 2);                                // 1001
        vendas(11, QDate(2026, 12, 5), QVariant(), 1, 1, 1000, 1, "C");                         // cancelled
        vendas(11, QDate(2026, 12, 10), QVariant(), 1, 1, 200, 1, "A", "9 - VALE TROCA", 1003); // no takings
        vendas(12, QDate(2026, 12, 5), QVariant(), 4, 1, 100, 1, "A", "2 - CARTAO", 1050);      // takings only
        vendas(13, QDate(2026, 12, 10), QVariant(), 1, 2, 30, 1, "A", "1 - DINHEIRO", 1002);    // 1002 and 1003
        vendas(14, QDate(2026, 12, 10), QVariant(), 5, 1, 90);                                  // inactive store
        vendas(77, QDate(2026, 12, 10), QVariant(), 5, 1, 90);                                  // unknown till
    }
    QStringList enviados() const
    {
        peer.waitForMessages(int(peer.messages().size()), 100); // what was taken is in
        QStringList lista;
        // A mail's recipients are joined into one entry, so a single mail to two addresses would
        // read "a,b" and fail the comparison. The tests thereby also prove one mail per address.
        for (const ReceivedMail& m : peer.messages())
            lista << m.rcptTos.join(u',');
        return lista;
    }

    ScriptedUi ui;
};

// Both campaigns stand in one text, each closed by its last store's line end and four more. JARDIM
// has takings but no campaign item in RACOES, which gives 0,00%. In PETISCOS it has no sales at
// all, which gives a bare "%".
const QString kTextoDasDuas = QStringLiteral(
    "Classificação da Campanha de Metas - 11/12/2026\r\nCampanha: RACOES\r\n\r\n"
    "01 - LJ01 CENTRO - 100,00%\r\n02 - LJ03 VILA NOVA - 50,00%\r\n03 - LJ02 JARDIM - 0,00%\r\n\r\n\r\n\r\n\r\n"
    "Classificação da Campanha de Metas - 11/12/2026\r\nCampanha: PETISCOS\r\n\r\n"
    "01 - LJ03 VILA NOVA - 50,00%\r\n02 - LJ01 CENTRO - %\r\n03 - LJ02 JARDIM - %\r\n\r\n\r\n\r\n\r\n");

} // namespace

// A campaign must start no later than 00:00:00 of yesterday and end no earlier than 23:59:59. SO
// ONTEM fits exactly, while ACABA ANTES ends one second short and COMECA TARDE starts one second
// late.
TEST_F(GoalRanking, OnlyCampaignsCoveringAllOfYesterdayAreReported)
{
    const QDate hoje(2026, 12, 12);
    campanha(1, "DEZEMBRO", QDateTime(QDate(2026, 12, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), {});
    campanha(2, "SO ONTEM", QDateTime(kOntem, QTime(0, 0)), QDateTime(kOntem, QTime(23, 59, 59)), {});
    campanha(3, "COMECA HOJE", QDateTime(hoje, QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(0, 0)), {});
    campanha(4, "ACABA ANTES", QDateTime(QDate(2026, 12, 1), QTime(0, 0)), QDateTime(kOntem, QTime(23, 59, 58)), {});
    campanha(5, "COMECA TARDE", QDateTime(kOntem, QTime(0, 0, 1)), QDateTime(QDate(2026, 12, 31), QTime(0, 0)), {});
    CentralDb db = dbClientes();
    QStringList nomes;
    for (const CampanhaDeMetas& c : campanhasDeOntem(db, kOntem))
        nomes << c.nome;
    EXPECT_EQ(nomes, QStringList({"DEZEMBRO", "SO ONTEM"}));
}

TEST_F(GoalRanking, TwoCampaignsMakeOneTextMailedToTheStoresThenToManagement)
{
    doisCampanhas();
    Metas tela;
    EXPECT_EQ(tela.textoDasMetas(), kTextoDasDuas);

    // The grid is filled anew for each campaign, so after the run it holds PETISCOS. Titles are
    // not among its rows.
    const auto* grade = child<QTableWidget>(&tela, "Flex1");
    ASSERT_EQ(grade->rowCount(), 3) << "the active stores of the last campaign";
    const auto linha = [&](int r) {
        QStringList celulas;
        // A cell without an item reads as empty text, so a blank column still shows between its
        // bars.
        for (int c = 0; c < 5; ++c)
            celulas << (grade->item(r, c) ? grade->item(r, c)->text() : QString());
        return celulas.join(u'|');
    };
    // The columns are store, campaign items, their value, the store's takings and the share: 30,00
    // of 60,00 is 50,00.
    EXPECT_EQ(linha(0), "LJ03 VILA NOVA|1|30,00|60,00|50,00");
    // CENTRO sold 200,00 of the campaign, but with no takings there is nothing to divide by, so
    // the share stays blank and ranks below VILA NOVA's.
    EXPECT_EQ(linha(1), "LJ01 CENTRO|1|200,00||") << "an exchange voucher is no takings";
    EXPECT_EQ(linha(2), "LJ02 JARDIM||||");

    // Two campaigns still mean one mail per address: two stores and six management recipients make
    // eight, not sixteen.
    EXPECT_EQ(enviados(), QStringList({"centro@lojas.test", "jardim@lojas.test", "reserva@correio.test", "diretoria@faunora.test",
                                       "um@correio.test", "dois@correio.test", "tres@correio.test", "quatro@correio.test"}));
    for (const ReceivedMail& m : peer.messages()) {
        EXPECT_TRUE(m.content.contains("Subject: Campanha de Metas - 11/12/2026")) << m.content.left(500).toStdString();
        EXPECT_FALSE(m.content.contains("filename=")) << "no attachment";
    }
    // The timer is checked as running, without waiting for it to fire.
    const QTimer* fecha = child<QTimer>(&tela, "Timer1");
    EXPECT_TRUE(fecha->isActive() && fecha->isSingleShot() && fecha->interval() == 5000);
}

TEST_F(GoalRanking, TakingsWithoutCampaignItemsRankAtZero)
{
    campanha(1, "RACOES", QDateTime(QDate(2026, 12, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), {1001});
    // Four receipts of 100,00 on product 1050, which is not in the campaign: 0 of 400,00 is a real
    // share of 0,00. It ranks above the two stores without sales, whose share is blank.
    vendas(12, QDate(2026, 12, 5), QVariant(), 4, 1, 100, 1, "A", "2 - CARTAO", 1050);
    Metas tela;
    const auto* grade = child<QTableWidget>(&tela, "Flex1");
    ASSERT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(grade->item(0, 0)->text(), "LJ02 JARDIM");
    // No item sold leaves the count blank, while the value beside it is a plain "0" without
    // decimals.
    EXPECT_EQ(grade->item(0, 1)->text(), "");
    EXPECT_EQ(grade->item(0, 2)->text(), "0");
    EXPECT_EQ(grade->item(0, 4)->text(), "0,00");
}

TEST_F(GoalRanking, WithoutStoreAddressesManagementStillGetsItsMails)
{
    // The addresses are emptied before the screen is built, so no store mail is tried. The log
    // says so, and the management list does not depend on it.
    execClientes("UPDATE relacaoLojaServico SET email = ''");
    doisCampanhas();
    Metas tela;
    EXPECT_EQ(enviados(), QStringList({"reserva@correio.test", "diretoria@faunora.test", "um@correio.test", "dois@correio.test",
                                       "tres@correio.test", "quatro@correio.test"}));
    EXPECT_TRUE(runLog().contains("nenhuma loja ativa tem email")) << runLog().toStdString();
}

TEST_F(GoalRanking, AMailThatDoesNotGoIsLoggedAndTheNextOneGoes)
{
    // Nothing listens on this port, so each connection is refused. The count of 8 is two stores
    // plus six management addresses: one failure must not end the loop, nor keep the timer from
    // starting.
    qputenv("FAUNORA_SMTP_PORT", QByteArray::number(closedLoopbackPort()));
    doisCampanhas();
    Metas tela;
    EXPECT_EQ(runLog().count("Email \"Campanha de Metas - 11/12/2026\" não enviado"), 8) << runLog().toStdString();
    EXPECT_TRUE(child<QTimer>(&tela, "Timer1")->isActive());
}

TEST_F(GoalRanking, WithoutACampaignNothingIsMailed)
{
    // The campaign has a product and a sale within its own dates, so its end on 30/11 is what
    // keeps it out.
    campanha(1, "PASSADA", QDateTime(QDate(2026, 11, 1), QTime(0, 0)), QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)), {1001});
    vendas(11, QDate(2026, 11, 5), QVariant(), 2, 1, 50);
    Metas tela;
    EXPECT_TRUE(tela.textoDasMetas().isEmpty());
    EXPECT_TRUE(peer.messages().isEmpty());
    EXPECT_TRUE(runLog().contains("nenhuma campanha cobre o dia 11/12/2026")) << runLog().toStdString();
}

TEST_F(GoalRanking, TheGridTakesTypedCharactersAndMovesWithEnterAndTab)
{
    doisCampanhas();
    Metas tela;
    tela.show();
    // Cell rectangles and real clicks need a window that is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    auto* grade = child<QTableWidget>(&tela, "Flex1");
    // Row 2, column 4 is the last cell of the grid and is blank (JARDIM has no share), so the
    // typed text starts from nothing and Tab has to wrap.
    const QRect ultimaDaLinha = grade->visualItemRect(grade->item(2, 4));
    clickAt(grade->viewport(), ultimaDaLinha.center());
    ASSERT_EQ(grade->currentRow(), 2);
    // Characters are appended to the cell and Backspace takes the last one off: "7a" becomes "7".
    typeKeys(grade, "7a");
    QTest::keyClick(grade, Qt::Key_Backspace);
    EXPECT_EQ(grade->item(2, 4)->text(), "7");
    QTest::keyClick(grade, Qt::Key_Tab);
    EXPECT_EQ(std::pair(grade->currentRow(), grade->currentColumn()), std::pair(0, 0)) << "past the last store: the first";
    // Enter goes to the next cell on the right, not to the row below.
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(std::pair(grade->currentRow(), grade->currentColumn()), std::pair(0, 1));

    doubleClickAt(grade->viewport(), grade->visualItemRect(grade->item(1, 2)).center());
    EXPECT_EQ(ui.lastPrompt(), "2,2") << "column, then the row as the grid counts it (the titles are row 0)";
}

TEST(GoalRankingText, StoresAreNumberedFromOneAndSharesRankHighestFirst)
{
    QList<LinhaDeMetas> linhas;
    // The shares repeat 1 to 6 and 0, so the highest, 6,00, falls first on store 6 and then on 13.
    // Store 50 alone has a blank share and must land below those with 0,00.
    for (int i = 1; i <= 100; ++i)
        linhas << LinhaDeMetas{QStringLiteral("L%1").arg(i), {}, {}, {}, i == 50 ? QString() : Format(i % 7, "0.00")};
    ordenaPorPercentual(linhas);
    EXPECT_EQ(linhas.first().nomeLive, "L6") << "the first of the highest share";
    EXPECT_EQ(linhas[1].nomeLive, "L13") << "equal shares keep their order";
    EXPECT_EQ(linhas.last().nomeLive, "L50") << "no share: last";
    // Splitting at line ends puts title, campaign and an empty line at 0 to 2, so store n stands
    // at n + 2. Numbers are padded to two digits and grow to three at 100.
    const QStringList texto = ClassificaMetas("C", linhas, kOntem).split("\r\n");
    EXPECT_EQ(texto[3], "01 - L6 - 6,00%");
    EXPECT_EQ(texto[102], "100 - L50 - %");
    // Index 102 is the hundredth store, making 103 pieces. The five line ends after it add five
    // empty ones.
    EXPECT_EQ(texto.size(), 103 + 5) << "four line ends after the last store's own";
}
