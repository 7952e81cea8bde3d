/*
 * Tests two screens that handle price changes, against the central test database: PrecoSNC uploads
 * rows of a DBF table into precosnc, and AlteracaoPreco lists the prices that start within a
 * period and exports them, and the running promotions, as CSV. The fixture fixes the clock at
 * kHoje, writes the DBF into a temporary program folder and answers the file chooser from
 * m_escolha. The date limits checked here are counted from that clock, so a screen has to be built
 * after SetUp has set it.
 */
#include "catalogue/AlteracaoPreco.h"
#include "catalogue/PrecoSNC.h"
#include "catalogue/PriceChanges.h"
#include "core/CommandLine.h"
#include "core/startup/EndRun.h"
#include "platform/FileDialog.h"
#include "support/DbfFile.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "CatalogueTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

const QDate kHoje(2026, 3, 15);

class ErpPricesTest : public CatalogueTest {
protected:
    // The base class does not empty precosnc, and the tests compare its whole content.
    QStringList extraTables() const override { return {"faunoradb2.precosnc"}; }
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it is asked about
        // again before more is prepared.
        if (IsSkipped())
            return;
        // Comes after the base SetUp, which sets a day in 2024 and would otherwise overwrite this
        // one.
        setClockForTests(QDateTime(kHoje, QTime(9, 0)));
        setFileChooser([this](const FileDialogCall& c) {
            // An empty m_escolha plays the cancelled dialog; a name becomes a file in the
            // temporary folder. The proposed name is kept in both cases.
            m_propostos << c.proposedName;
            return m_escolha.isEmpty() ? QString() : m_pasta.filePath(m_escolha);
        });
    }
    void TearDown() override
    {
        // The chooser captures this and an end-run hook may capture a local of the test body, so
        // both are dropped before the base teardown.
        setFileChooser({});
        setCommandForTests(QString());
        setEndRunHookForTests({});
        CatalogueTest::TearDown();
    }
    // The numbers in apagadas are zero-based positions in linhas of the records flagged as
    // deleted: {4} marks the fifth one.
    void dbf(const QList<QVariantList>& linhas, const QList<int>& apagadas = {})
    {
        QDir(m_pasta.path()).mkpath("SUPERDB");
        writeDbf(m_pasta.filePath("SUPERDB/PRECOSNC.DBF"),
                 {{"CODIGO", 'N', 8}, {"DATAINICIO", 'D', 8}, {"LOJA", 'C', 4}, {"PRVENDA", 'N', 10, 2},
                  {"PRCOMPRA", 'N', 10, 2}, {"ATUALIZADO", 'C', 1}, {"ESPECIFICO", 'C', 1}, {"EXCLUIR", 'C', 1}},
                 linhas, apagadas);
    }

    TempProgramFolder m_pasta;
    ScriptedUi m_ui;
    QString m_escolha;
    QStringList m_propostos;
};

TEST_F(ErpPricesTest, UploadFromTodayPrunesBeyondFifteenDaysAndEndsTheRun)
{
    // Product 1 lies before today and product 5 is flagged deleted, so 2, 3 and 4 are sent and the
    // title counts 3.
    dbf({{1.0, kHoje.addDays(-1), "X", 9.9, 5.0, "S", "N", "N"},
         {2.0, kHoje, "X", 12.5, QVariant(), "S", "N", "N"},
         {3.0, kHoje.addDays(20), "X", 1.0, 1.0, "S", "N", "N"},
         {4.0, kHoje.addDays(15), "X", 2.0, 1.0, "", "", ""},
         {5.0, kHoje.addDays(3), "X", 2.0, 1.0, "S", "N", "N"}},
        {4});
    // Stored beforehand, 16 days ahead: the pruning also reaches rows that this upload did not
    // send. Day 15 is the last one kept, so product 4 stays at 30 March, while product 3, at 20
    // days, is counted as sent and then removed.
    execProdutos("INSERT INTO precosnc (PRODUTO, DATAINICIO) VALUES (9, ?)", {kHoje.addDays(16)});
    bool terminou = false;
    setEndRunHookForTests([&] { terminou = true; });
    PrecoSNC tela;
    tela.ativa();
    EXPECT_EQ(tela.windowTitle(), "3Registros");
    // The missing purchase price arrives as 0, and the empty flags of product 4 stay empty.
    EXPECT_EQ(linhas("SELECT PRODUTO, DATAINICIO, PRVENDA, PRCOMPRA, ATUALIZADO, ESPECIFICO, EXCLUIR FROM precosnc"
                     " ORDER BY PRODUTO"),
              (QStringList{"2|2026-03-15|12.5|0|S|N|N", "4|2026-03-30|2|1|||"}));
    auto* timer = tela.findChild<QTimer*>("Timer1");
    ASSERT_TRUE(timer && timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);
    // Restarted at 1 ms to spare the ten seconds; the loop below gives up after 2 seconds, so an
    // end that does not come fails the test instead of hanging it.
    timer->start(1);
    QElapsedTimer espera;
    espera.start();
    while (!terminou && espera.elapsed() < 2000)
        QApplication::processEvents();
    EXPECT_TRUE(terminou);

    // Activated again: the selection is spent, nothing sent, the pruning runs again.
    tela.ativa();
    EXPECT_EQ(tela.windowTitle(), "0Registros");
    PrecoSNC segunda;
    segunda.ativa();
    EXPECT_EQ(segunda.windowTitle(), "3Registros"); // sent again, skipped by the server, still counted
    EXPECT_EQ(contagem("precosnc"), 2);

    QFile::remove(m_pasta.filePath("SUPERDB/PRECOSNC.DBF"));
    // The missing table is reported by the constructor, before any activation.
    EXPECT_THROW(PrecoSNC semTabela, std::runtime_error);
}

// The run has no cancel: the close box before the upload leaves the window open, and once activated it
// uploads.
TEST_F(ErpPricesTest, TheCloseBoxBeforeTheUploadLeavesTheRunToIt)
{
    dbf({{2.0, kHoje, "X", 12.5, QVariant(), "S", "N", "N"}});
    PrecoSNC tela;
    tela.show();
    // The window handle exists once the widget has been shown, hence the show() before it.
    tela.windowHandle()->close(); // what the close box asks of the window
    EXPECT_TRUE(tela.isVisible());
    // Nothing here calls ativa(): the event loop has to bring the activation, so the title is
    // polled for up to 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&tela] { return tela.windowTitle() == "1Registros"; }, 5000)) << tela.windowTitle().toStdString();
}

// Prices kept as text in the ERP's table are read as every imported number is; one that is no number
// is logged and not sent, never stored as 0.
TEST_F(ErpPricesTest, TextPricesAreReadOneWayAndARowThatDoesNotFitIsLeftOut)
{
    QDir(m_pasta.path()).mkpath("SUPERDB");
    // The price columns are of type C here. "1.234,50" is stored as 1234.5 and an empty cost as 0;
    // "doze" is no number and 99999999999 is one too large, so neither row is counted or stored.
    writeDbf(m_pasta.filePath("SUPERDB/PRECOSNC.DBF"),
             {{"CODIGO", 'N', 8}, {"DATAINICIO", 'D', 8}, {"LOJA", 'C', 4}, {"PRVENDA", 'C', 12},
              {"PRCOMPRA", 'C', 12}, {"ATUALIZADO", 'C', 1}, {"ESPECIFICO", 'C', 1}, {"EXCLUIR", 'C', 1}},
             {{1.0, kHoje, "X", "1.234,50", "", "S", "N", "N"},
              {2.0, kHoje, "X", "doze", "1", "S", "N", "N"},
              {3.0, kHoje, "X", "99999999999", "1", "S", "N", "N"}});
    PrecoSNC tela;
    tela.ativa();
    EXPECT_EQ(tela.windowTitle(), "1Registros");
    EXPECT_EQ(linhas("SELECT PRODUTO, PRVENDA, PRCOMPRA FROM precosnc"), QStringList{"1|1234.5|0"});
}

TEST_F(ErpPricesTest, PriceListAndItsExports)
{
    produto(10, "7890010", "Racao B", {{"config3", "M1"}});
    produto(11, "7890011", "Racao A", {{"config3", "M1"}});
    // The list opens on 15 to 17 March: the rows of the 14th and the 18th fall outside it, and the
    // 'C' row is not listed. Code 77 has no product, yet its price is shown.
    execProdutos("INSERT INTO Precos (tabela, tipopreco, CodigoProduto, InicioVigencia, Preco) VALUES"
                 " ('V', 1, 10, '2026-03-17', 12.5), ('C', 0, 10, '2026-03-17', 8), ('V', 1, 11, '2026-03-15', 9),"
                 " ('V', 1, 77, '2026-03-16', 3), ('V', 1, 11, '2026-03-18', 7), ('V', 1, 11, '2026-03-14', 7)");
    for (const char* comando : {"A3", ""}) {
        setCommandForTests(comando);
        AlteracaoPreco tela;
        // The screen is not shown in this test, so isVisibleTo asks whether the control would
        // appear along with it.
        EXPECT_FALSE(tela.findChild<QPushButton*>("CMD_EXPORTA")->isVisibleTo(&tela)) << comando;
        EXPECT_TRUE(tela.findChild<QLabel*>("LBL_AVISO")->isVisibleTo(&tela)) << comando;
    }
    setCommandForTests("A7");
    AlteracaoPreco tela;
    EXPECT_TRUE(tela.findChild<QPushButton*>("CMD_EXPORTA")->isVisibleTo(&tela));
    EXPECT_FALSE(tela.findChild<QLabel*>("LBL_AVISO")->isVisibleTo(&tela));
    // The heading row and three prices.
    ASSERT_EQ(tela.grade()->rowCount(), 4);
    // The period follows the keys as it follows clicks: one day back on the end drops the 17th.
    auto* fim = tela.findChild<QCalendarWidget*>("Calendar2")->findChild<QAbstractItemView*>();
    // The key goes to the view inside the calendar, which is the widget that moves the selected
    // day.
    QKeyEvent esquerda(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(fim, &esquerda);
    EXPECT_EQ(tela.grade()->rowCount(), 3);
    QKeyEvent direita(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(fim, &direita);
    ASSERT_EQ(tela.grade()->rowCount(), 4);
    m_escolha = "lista.csv";
    tela.exportaAlteracoes();
    EXPECT_EQ(m_propostos.last(), "ALTERACOES.CSV");
    // The rows follow the description, so 77, which has none, comes first.
    EXPECT_EQ(fileContents(m_pasta.filePath("lista.csv")),
              QString::fromUtf8("'Codigo;Produto;Modelo;Preço;Data;\r\n'77;;;3,00;16/03/2026;\r\n"
                                "'11;Racao A;M1;9,00;15/03/2026;\r\n'10;Racao B;M1;12,50;17/03/2026;\r\n")
                  .toLatin1());
    // A start after the end: the header alone.
    EXPECT_EQ(alteracoesDoPeriodo(kHoje.addDays(2), kHoje).size(), 0);

    numLoja = 1;
    // Product 10 ends today and is still exported, so the last day counts. The others each miss
    // one condition: 11 starts tomorrow, 12 has Exibe 0 and 13 belongs to store 02.
    execProdutos("INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal,"
                 " Exibe, loja) VALUES ('10', 'RACAO B', 'DE_POR', '12,50', '9,90', NULL, '2026-03-01', '2026-03-15', 1, '00,01,02'),"
                 " ('11', 'RACAO A', 'PAGLEV', '3', '2', NULL, '2026-03-16', '2026-03-20', 1, '01'),"
                 " ('12', 'AREIA', 'PAGLEV', '3', '2', NULL, '2026-03-01', '2026-03-20', 0, '01'),"
                 " ('13', 'BOLA', 'PAGLEV', '3', '2', NULL, '2026-03-01', '2026-03-20', 1, '02')");
    m_escolha.clear();
    tela.exportaPromocoes(); // cancelled: nothing written, no message
    EXPECT_TRUE(m_ui.msgBoxes().isEmpty());
    m_escolha = "promo.csv";
    tela.exportaPromocoes();
    EXPECT_EQ(m_ui.lastPrompt(), "PROMOCOES EXPORTADAS COM SUCESSO!");
    EXPECT_EQ(fileContents(m_pasta.filePath("promo.csv")),
              QByteArray("Codigo;Descricao;Tipo;Arg1;Arg2;Arg3;DataInicio;DataFinal\r\n"
                         "10;RACAO B;DE_POR;12,50;9,90;;01/03/2026;15/03/2026;\r\n"));
    // Store 5 is in none of the lists, which leaves the heading alone.
    numLoja = 5;
    EXPECT_EQ(linhasPromocoes(kHoje, numLoja), QStringList{"Codigo;Descricao;Tipo;Arg1;Arg2;Arg3;DataInicio;DataFinal"});
}

} // namespace
