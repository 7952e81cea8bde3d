// Sub-task 1, the daily upkeep of the central tables, over the real receipt and catalogue tables: the
// receipts that arrived twice, the month's sales per product and store, the product copy of
// faunoradb4 and the rankings of the last 90 days, in the batch window as a run shows it.
#include "batch/CuponsDuplicados.h"
#include "batch/Firebird.h"
#include "batch/RankingVendas.h"
#include "batch/RotinaDiariaCentral.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/startup/EndRun.h"
#include "platform/Clock.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace faunora {
// Runs the daily upkeep over receipts and products that each test inserts, then reads back the
// tables and the batch window. The fixture sets the command, the clock and the log path before a
// run, since the routine takes its options from the command and its periods from the date. A run
// removes repeated receipts, rebuilds the month's sales, copies the catalogue and, on the seventh
// or with "R", renumbers the rankings. With "R" the month is asked first, so the answer has to be
// queued before the run. Some tests call the helper functions directly for limits and number
// rules.
void registerScreens_batch();
}

using namespace faunora;
using namespace faunora::test;

namespace {

class DailyUpkeep : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // The base SetUp may have skipped the test; its return does not end this function, so the
        // check keeps the statements below from running.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.cupomFiscal", "faunoradb4.cupomFiscalItens", "faunoradb4.cupomFiscalDesconto",
                        "faunoradb4.cupomFiscalFormaPagamento", "faunoradb4.cupomFiscalItensCancelados",
                        "faunoradb4.cupomFiscalItensDesconto", "faunoradb4.cupomFiscalTributo",
                        "faunoradb4.relacaoLojaServico", "faunoradb4.produtos", "faunoradb2.produtos",
                        "faunoradb2.giroLoja"});
        // Receipts carry the IdLive (101, 102) in NumeroLoja, and the monthly sales come out under
        // NomeLive. A receipt of store 101 is therefore expected as "LJ01 CENTRO".
        execClientes("INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive) VALUES"
                     " (1, 'CENTRO', 'LJ01 CENTRO', 101), (2, 'PRAIA', 'LJ02 PRAIA', 102)");
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        setCommandForTests("A41");
        // The default day is the 20th, on which a run without "R" leaves the rankings alone. Tests
        // about other days set the clock again.
        diaDoTeste(QDate(2024, 5, 20));
    }
    // Command, clock and environment belong to the process, not to the fixture, and would
    // otherwise carry over into the next test.
    void TearDown() override
    {
        setCommandForTests(QString());
        resetClockForTests();
        qunsetenv("FAUNORA_RUN_LOG");
    }
    static void diaDoTeste(const QDate& dia) { setClockForTests(QDateTime(dia, QTime(6, 0))); }

    // A receipt with one line of each product given (code, units, net value) and one row in each of
    // its detail tables.
    static void cupom(qint64 id, const QString& dataHora, const QVariant& cnpj, const QVariant& chave, int loja,
                      const QList<QVariantList>& linhas, const QString& situacao = "A")
    {
        // The column names mislead: the store number goes into NumeroLoja, while CodigoLoja
        // receives the firm's CNPJ. Firm and key may each be passed as NULL.
        execClientes("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao, CodigoLoja, ChaveNFCe)"
                     " VALUES (?, ?, ?, ?, ?, ?)",
                     {id, loja, dataHora, situacao, cnpj, chave});
        // Items are numbered from 1 in the order given. A line with just code and units gets a net
        // value of 10.
        int item = 0;
        for (const QVariantList& l : linhas)
            execClientes("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, numeroItem, Quantidade,"
                         " ValorTotalLiquido) VALUES (?, ?, ?, ?, ?)",
                         {id, l.value(0), ++item, l.value(1), l.value(2, 10)});
        // These rows carry nothing but the receipt's id, enough to show whether a removal reaches
        // every detail table.
        for (const char* t : {"cupomFiscalDesconto", "cupomFiscalFormaPagamento", "cupomFiscalItensCancelados",
                              "cupomFiscalItensDesconto", "cupomFiscalTributo"})
            execClientes(QStringLiteral("INSERT INTO %1 (idcupomFiscal) VALUES (?)").arg(QLatin1String(t)), {id});
    }
    static void venda(qint64 id, const QString& dataHora, int loja, const QList<QVariantList>& linhas,
                      const QString& situacao = "A")
    {
        // The key is "3524" plus the id padded to 40 digits, 44 characters in total. Each id thus
        // has a key of its own, and sales made here are never taken for copies of each other.
        cupom(id, dataHora, "11222333000181", QStringLiteral("3524%1").arg(id, 40, 10, QLatin1Char('0')), loja, linhas,
              situacao);
    }
    // The ids of a receipt's rows in each of its seven tables ("5/1/1/1/1/1/1" for a whole receipt 5).
    static QString linhasDoCupom(qint64 id)
    {
        // Gives row counts, not ids: the receipt itself first, its items second, then the other
        // five tables. A receipt with two lines would read "1/2/1/1/1/1/1".
        QStringList n;
        for (const char* t : {"cupomFiscal", "cupomFiscalItens", "cupomFiscalDesconto", "cupomFiscalFormaPagamento",
                              "cupomFiscalItensCancelados", "cupomFiscalItensDesconto", "cupomFiscalTributo"})
            n << rowsProdutos(QStringLiteral("SELECT COUNT(*) FROM faunoradb4.%1 WHERE idcupomFiscal = %2")
                                  .arg(QLatin1String(t))
                                  .arg(id))
                     .value(0);
        return n.join(u'/');
    }
    // Sorted by month, then store, then product; expected lists must follow that order.
    static QStringList giro() { return rowsProdutos("SELECT idProduto, mes, loja, quantidade FROM giroLoja ORDER BY mes, loja, idProduto"); }

    // Runs the sub-task in the batch window of a run with `command`, as the dispatcher does.
    void roda(const QString& command = "A41")
    {
        // The command is set before the call because the routine reads its options from it. The
        // same window serves each run of a test, so its list and title show the latest run.
        setCommandForTests(command);
        RotinaDiariaCentral(&janela);
    }
    QStringList listaDaJanela()
    {
        QStringList itens;
        for (int i = 0; i < child<QListWidget>(&janela, "List1")->count(); ++i)
            itens << child<QListWidget>(&janela, "List1")->item(i)->text();
        return itens;
    }
    static void produto(int codigo, int rankQtd = 99999, int rankValor = 99999)
    {
        // The rank 99999 is what a product without a position holds. The fixed dates let a test
        // see whether renumbering touches DataModificacao.
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, rankQTD, rankVALOR, DataModificacao, DataSincronia)"
                     " VALUES (?, ?, ?, ?, ?, '2024-01-02 03:04:05', '2024-01-02 03:04:05')",
                     {codigo, QStringLiteral("789%1").arg(codigo), QStringLiteral("PRODUTO %1").arg(codigo), rankQtd,
                      rankValor});
    }

    TempProgramFolder home;
    Firebird janela;
    ScriptedUi ui;
};

TEST_F(DailyUpkeep, OneCopyOfEachRepeatedReceiptGoesPerRunNewestFirstWithItsDetails)
{
    // Three receipts equal in time, firm and key: the highest id goes first, then the next, and
    // the lowest stays.
    for (qint64 id : {10, 11, 12})
        cupom(id, "2024-05-18 10:00:00", "11222333000181", "35240511222333000181650010000000011000000011", 101, {{5, 1}});
    // Online receipts have no electronic key: they are copies of nothing, nor is a receipt without a firm.
    for (qint64 id : {20, 21})
        cupom(id, "2024-05-18 11:00:00", "11222333000951", QVariant(), 101, {{6, 1}});
    // An empty key counts as no key, just like the NULL above.
    for (qint64 id : {22, 23})
        cupom(id, "2024-05-18 11:30:00", "11222333000951", "", 101, {{6, 1}});
    for (qint64 id : {24, 25})
        cupom(id, "2024-05-18 12:00:00", QVariant(), "35240511222333000181650010000000099000000099", 101, {{6, 1}});
    // Copies dated more than ten days ago stay.
    for (qint64 id : {30, 31})
        cupom(id, "2024-05-09 10:00:00", "11222333000181", "35240511222333000181650010000000022000000022", 101, {{7, 1}});

    // One copy per run: 12 goes now although 11 is a copy as well, and 11 goes in the next run.
    roda();
    EXPECT_EQ(listaDaJanela(), QStringList{"12"});
    EXPECT_EQ(linhasDoCupom(12), "0/0/0/0/0/0/0");
    EXPECT_EQ(linhasDoCupom(11), "1/1/1/1/1/1/1");
    // The list now holds 11 alone, so the entry of the previous run is gone from it.
    roda();
    EXPECT_EQ(listaDaJanela(), QStringList{"11"});
    roda();
    EXPECT_EQ(listaDaJanela(), QStringList{}) << "one copy is left";
    // Receipt 10 survives as the last of its group; the others were never candidates.
    for (qint64 id : {10, 20, 21, 22, 23, 24, 25, 30, 31})
        EXPECT_EQ(linhasDoCupom(id), "1/1/1/1/1/1/1") << id;
}

// A till connector that sent ten days again leaves tens of thousands of copies: one run removes them
// all, past what one statement can bind.
TEST_F(DailyUpkeep, ARunRemovesMoreCopiesThanOneStatementCanName)
{
    for (qint64 id : {10, 11})
        cupom(id, "2024-05-18 10:00:00", "11222333000181", "35240511222333000181650010000000011000000011", 101, {{5, 1}});
    // The 70,000 ids match no receipt and serve only to exceed the 65,535 placeholders a MySQL
    // prepared statement accepts.
    QStringList ids;
    for (qint64 id = 1000; id < 1000 + 70000; ++id)
        ids << QString::number(id);
    // The one real id stands last, so it is removed only if the work goes through to the end of
    // the list.
    ids << "11";
    removeCupons(ids);
    EXPECT_EQ(linhasDoCupom(11), "0/0/0/0/0/0/0");
    // Receipt 10 is a copy of 11 but was not named; the function removes the ids it is given and
    // does not look for copies itself.
    EXPECT_EQ(linhasDoCupom(10), "1/1/1/1/1/1/1");
}

TEST_F(DailyUpkeep, TheMonthIsRebuiltPerProductAndStoreWithItsDecimalsAndReplacedOnARerun)
{
    // Product 5 adds up to 1.5 + 2.25 = 3.75 in store 101, which would show any rounding to whole
    // units.
    venda(1, "2024-05-02 09:00:00", 101, {{5, 1.5}, {6, 2}});
    venda(2, "2024-05-19 18:30:00", 101, {{5, 2.25}});
    venda(3, "2024-05-03 10:00:00", 102, {{5, 4}});
    venda(4, "2024-05-04 10:00:00", 102, {{5, 100}}, "C");   // cancelled: not a sale
    venda(5, "2024-04-30 23:59:59", 101, {{5, 50}});         // last month: not rebuilt
    venda(6, "2024-06-01 00:00:00", 101, {{5, 3}});          // a later month counts in its own
    venda(7, "2024-05-10 10:00:00", 999, {{5, 8}});          // a store the list does not know
    // The 99 in May must be replaced, not added to. The 7 in April must stay, and the April sale
    // of 50 must not reach it.
    execProdutos("INSERT INTO giroLoja VALUES (5, '2024-05-01', 'LJ01 CENTRO', 99), (5, '2024-04-01', 'LJ01 CENTRO', 7)");

    roda();
    // Store 999 has no row here, because a sale needs a store from the list to get its name.
    const QStringList esperado = {"5|2024-04-01|LJ01 CENTRO|7", "5|2024-05-01|LJ01 CENTRO|3.75",
                                  "6|2024-05-01|LJ01 CENTRO|2", "5|2024-05-01|LJ02 PRAIA|4",
                                  "5|2024-06-01|LJ01 CENTRO|3"};
    EXPECT_EQ(giro(), esperado);
    // Only the beginning is compared, as the title goes on after the dash.
    EXPECT_TRUE(janela.windowTitle().startsWith("Atualizando GiroLoja - ")) << janela.windowTitle().toStdString();
    roda();
    EXPECT_EQ(giro(), esperado) << "a rerun replaces the figures";
}

TEST_F(DailyUpkeep, OptionRRebuildsTheMonthAPersonNamesUnderItsFirstDay)
{
    // Today lies in June and the person names May, so the result shows which of the two months the
    // run followed.
    diaDoTeste(QDate(2024, 6, 10));
    venda(1, "2024-05-15 09:00:00", 101, {{5, 2}});
    venda(2, "2024-06-05 09:00:00", 101, {{5, 9}});
    // Queued before the run, which asks while it is working.
    ui.answerInputBox("2024-05-15");
    roda("A41R");
    // An ASSERT, because the next line reads the first element and must not be reached with an
    // empty list.
    ASSERT_EQ(ui.inputBoxes().size(), 1);
    const InputBoxCall& pergunta = ui.inputBoxes()[0];
    EXPECT_EQ(pergunta.title, "Data Giro");
    EXPECT_EQ(pergunta.prompt, "Digite o mes do giro para atualizar, com formato YYYY-MM-DD");
    EXPECT_EQ(pergunta.defaultText, "yyyy-mm-dd");
    EXPECT_TRUE(pergunta.toPerson) << "asked of a person in an unattended run too";
    EXPECT_EQ(giro(), QStringList{"5|2024-05-01|LJ01 CENTRO|2"}) << "that month alone, under its first day";

    // A lower-case "r" is no reprocessing run: the current month, nothing asked.
    ui.clear();
    // Without the option the run works on June, adding its 9 units, and the May figure rebuilt
    // before stays as it was.
    roda("A41r");
    EXPECT_TRUE(ui.inputBoxes().isEmpty());
    EXPECT_EQ(giro(), QStringList({"5|2024-05-01|LJ01 CENTRO|2", "5|2024-06-01|LJ01 CENTRO|9"}));
}

TEST_F(DailyUpkeep, AnAnswerThatIsNoDateEndsTheRunBeforeAnythingChanges)
{
    // A pair of copies is laid out so that a run which went ahead in spite of the answer would
    // remove receipt 11.
    for (qint64 id : {10, 11})
        cupom(id, "2024-05-18 10:00:00", "11222333000181", "35240511222333000181650010000000011000000011", 101, {{5, 1}});
    // The untouched default text, an empty answer, a month 13 and a time without a date.
    for (const char* resposta : {"yyyy-mm-dd", "", "2024-13-01", "10:30"}) {
        ui.answerInputBox(resposta);
        try {
            roda("A41R");
            // Reached only when the run did not throw; without it a wrongly accepted answer would
            // pass unnoticed.
            ADD_FAILURE() << resposta;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Data Giro: \"%1\" não é uma data no formato AAAA-MM-DD. Nada foi atualizado.")
                          .arg(resposta));
        }
    }
    // Still whole after four runs, which shows that the answer is checked before the removal of
    // copies.
    EXPECT_EQ(linhasDoCupom(11), "1/1/1/1/1/1/1");
    // A date written day first is accepted too, and whatever the day, the result is the first of
    // the month.
    EXPECT_EQ(mesDaResposta("31/05/2024"), QDate(2024, 5, 1));
}

TEST_F(DailyUpkeep, TheCopyKeepsEveryValueAsTheCatalogueHasItAndTheCostBaseOfItsFirstCopy)
{
    // Four backslashes here are two in the SQL and one in the table, and the doubled quote is one
    // apostrophe. Product 7 fills each field; product 8 leaves its tax fields and weight NULL.
    execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, PRCOMPRA, prcompra_base, prcompra_DESCONTO, TRIBUT,"
                 " config1, config2, config3, CONFIG4, peso_liquido, pCredSN, vCredICMSSN, IPI_P, IPI_CST, PIS_P, PIS_CST,"
                 " COFINS_P, COFINS_CST, DataModificacao) VALUES"
                 " (7, '7891000100707', 'RACAO 15KG\\\\15 D''OURO', 139.9, 80.1234, 90.5, 11.5, 'T18', 'CAES', 'RACAO',"
                 " 'PREMIERPET', 'A', 15.25, 1.5, 2.25, 3.5, '50', 1.65, '01', 7.6, '01', '2024-05-03 14:10:00'),"
                 " (8, '', 'SEM IMPOSTOS', 10, 5, 5, 0, NULL, '', '', '', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
                 " NULL, NULL, '2024-05-04 08:00:00')");
    // Product 9 has no modification date and is expected to be missing from the copy.
    execProdutos("INSERT INTO produtos (codigo, descr, DataModificacao) VALUES (9, 'NUNCA MODIFICADO', NULL)");
    roda();
    // The copy's own names: the catalogue's TRIBUT is TRIBUTO here. Its dataModificacao comes back
    // as a date without the time of day.
    const QString colunas = "CODIGO, COD_ALT, DESCR, PRECO, PRCOMPRA, PRCOMPRA_BASE, PRCOMPRA_DESCONTO, TRIBUTO, CONFIG1,"
                            " CONFIG2, CONFIG3, CONFIG4, PESO_LIQUIDO, dataModificacao, pCredSN, vCredICMSSN, IPI_P,"
                            " IPI_CST, PIS_P, PIS_CST, COFINS_P, COFINS_CST";
    const QString copia = "SELECT " + colunas + " FROM faunoradb4.produtos ORDER BY CODIGO";
    EXPECT_EQ(rowsProdutos(copia),
              QStringList({"7|7891000100707|RACAO 15KG\\15 D'OURO|139.9|80.1234|90.5|11.5|T18|CAES|RACAO|PREMIERPET|A|"
                           "15.25|2024-05-03|1.5|2.25|3.5|50|1.65|01|7.6|01",
                           "8||SEM IMPOSTOS|10|5|5|0||||||0|2024-05-04|0|0|0||0||0|"})); // a NULL number reads "0" here
    // The text of a row shows a NULL number as "0", so the database itself has to count the real
    // NULLs. The one match is product 8.
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM faunoradb4.produtos WHERE TRIBUTO IS NULL AND PESO_LIQUIDO IS NULL"
                           " AND vCredICMSSN IS NULL AND COFINS_CST IS NULL"),
              QStringList{"1"}) << "NULLs stay NULL";

    // Later runs follow the catalogue but keep the copy's base cost and discount.
    execProdutos("UPDATE produtos SET preco = 149.9, prcompra_base = 99, prcompra_DESCONTO = 2, descr = 'NOVA'"
                 " WHERE codigo = 7");
    // Name and price follow the catalogue (NOVA, 149.9), while the base stays 90.5 against the new
    // 99 and the discount 11.5 against 2.
    roda();
    EXPECT_EQ(rowsProdutos("SELECT DESCR, PRECO, PRCOMPRA_BASE, PRCOMPRA_DESCONTO FROM faunoradb4.produtos WHERE CODIGO = 7"),
              QStringList{"NOVA|149.9|90.5|11.5"});
}

TEST_F(DailyUpkeep, RankingsOnTheSeventhOrWithRNumberTheLast90DaysByQuantityAndValue)
{
    // Codes 0 and 1 have no sales but must keep their ranks, unlike product 100 below, which falls
    // back to 99999.
    for (int c : {0, 1})
        produto(c, 12 + c, 22 + c);
    produto(100, 4, 4); // ranked before, no sale now
    for (int c : {101, 102, 103, 104})
        produto(c);
    // Totals 5, 9, 7 by units and by value; 104 ties with 103 on both and comes after it.
    venda(1, "2024-04-20 10:00:00", 101, {{101, 5, 50}, {102, 9, 90}});
    venda(2, "2024-05-06 10:00:00", 102, {{103, 7, 70}, {104, 7, 70}, {555, 99, 999}}); // 555 is not in the catalogue
    // Counted back from 7 May this is 91 days. Its 100 units would lift product 101 from last
    // place to first, as would the cancelled receipt below.
    venda(3, "2024-02-06 10:00:00", 101, {{101, 100, 1000}});                         // more than 90 days before
    venda(4, "2024-05-06 11:00:00", 101, {{101, 100, 1000}}, "C");
    const QString ranks = "SELECT codigo, rankQTD, rankVALOR, CAST(DataModificacao AS CHAR) FROM produtos ORDER BY codigo";
    // Taken before any run, so the run on the 6th can be compared with the untouched state.
    const QStringList antes = rowsProdutos(ranks);

    diaDoTeste(QDate(2024, 5, 6));
    roda();
    EXPECT_EQ(rowsProdutos(ranks), antes) << "not on the 6th";

    diaDoTeste(QDate(2024, 5, 7));
    roda();
    // By units 555 has 99, 102 has 9, 103 and 104 have 7 and 101 has 5, giving positions 1 to 5 in
    // that order; the values rank alike. DataModificacao keeps its old time, so a new rank does
    // not pass for a change to the product.
    EXPECT_EQ(rowsProdutos(ranks), QStringList({"0|12|22|2024-01-02 03:04:05", "1|13|23|2024-01-02 03:04:05",
                                                "100|99999|99999|2024-01-02 03:04:05", "101|5|5|2024-01-02 03:04:05",
                                                "102|2|2|2024-01-02 03:04:05", "103|3|3|2024-01-02 03:04:05",
                                                "104|4|4|2024-01-02 03:04:05"}))
        << "555 took position 1 but is not in the catalogue";

    // Any day with "R".
    execProdutos("UPDATE produtos SET rankQTD = 1, DataModificacao = DataModificacao WHERE codigo = 100");
    // The 8th would not rank by itself, so the hand-set rank 1 can return to 99999 only through
    // the option.
    diaDoTeste(QDate(2024, 5, 8));
    // "R" asks for the sales month in every run, even where just the rankings are of interest.
    ui.answerInputBox("2024-05-01");
    roda("A41R");
    EXPECT_EQ(rowsProdutos("SELECT rankQTD FROM produtos WHERE codigo = 100"), QStringList{"99999"});
}

TEST(DailyUpkeepNumbers, PositionsFollowTheTotalsDescendingWithTiesInCodeOrder)
{
    // Each entry is code, units, value. By units 102 leads with 9, then 99 and 103 tie at 7 and
    // the lower code goes first, then 101. By value 103 leads, then 101, and 99 goes before 102 at
    // 5. The result keeps the input order.
    const QList<PosicoesNoRanking> p = numeraRankings({{101, 5, 7}, {102, 9, 5}, {103, 7, 9}, {99, 7, 5}});
    QStringList texto;
    for (const PosicoesNoRanking& x : p)
        texto << QStringLiteral("%1:%2/%3").arg(x.codigo).arg(x.porQuantidade).arg(x.porValor);
    EXPECT_EQ(texto, QStringList({"101:4/2", "102:1/4", "103:3/1", "99:2/3"}));
    EXPECT_TRUE(numeraRankings({}).isEmpty());
    // The second argument stands for the "R" option: the 7th needs no option, the 8th does.
    EXPECT_TRUE(rankeiaHoje(QDate(2024, 5, 7), false));
    EXPECT_FALSE(rankeiaHoje(QDate(2024, 5, 8), false));
    EXPECT_TRUE(rankeiaHoje(QDate(2024, 5, 8), true));
}

// The batch window of a run "A41": its dispatcher runs the upkeep, which leaves the removed ids in
// List1, and the run ends.
TEST_F(DailyUpkeep, TheBatchWindowOfARunWithDigitOneRunsItAndEnds)
{
    registerScreens_batch();
    // An empty hook lets the test go on to its checks after the run has asked to end.
    setEndRunHookForTests([] {});
    for (qint64 id : {10, 11})
        cupom(id, "2024-05-18 10:00:00", "11222333000181", "35240511222333000181650010000000011000000011", 101, {{5, 1}});
    setCommandForTests("A41");
    Firebird lote;
    // The timer's handler is called directly, so the test needs no event loop and no waiting.
    lote.Timer1_Timer();
    EXPECT_EQ(child<QListWidget>(&lote, "List1")->item(0)->text(), "11");
    // One unit, not two: the copy is removed before the month is added up.
    EXPECT_EQ(giro(), QStringList{"5|2024-05-01|LJ01 CENTRO|1"});
    EXPECT_TRUE(runEndRequested());
    // TearDown does not clear the hook, so the test has to do it itself.
    setEndRunHookForTests({});
}

} // namespace
