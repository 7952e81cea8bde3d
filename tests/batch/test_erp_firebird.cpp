// The ERP's Firebird file (made by the test with the engine's own isql) read into the local product
// file: products with their three prices and the names of their department, group and model, the
// three name tables replaced whole, and the sales since the cut-off handed back.
#include "batch/ErpFirebird.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "support/FirebirdFiles.h"
#include "support/ProgramFolder.h"
#include "LocalRows.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// These are the tables that both test files share. MODPROD is not among them: SetUpTestSuite adds
// it to ERP.FDB alone, which is what makes a load of the name tables from INCOMPLETO.FDB fail.
const QStringList kTabelasDoErp{
    "CREATE TABLE APROD (COD VARCHAR(14), DESCRICAO VARCHAR(60), PESO NUMERIC(15,3), COMPROD NUMERIC(9,2),"
    " RESPONSAVEL VARCHAR(10), DEPTO CHAR(3), GRUPO CHAR(3), MODPROD VARCHAR(10), CODINT VARCHAR(14), CUSTO NUMERIC(15,4),"
    " DATAPRE DATE, INATIVO_GERAL CHAR(1))",
    "CREATE TABLE PRECOS (PRODUTO VARCHAR(14), TIPO CHAR(2), VALOR NUMERIC(15,2))",
    "CREATE TABLE CADDEP (NUMERO CHAR(3), NOME VARCHAR(40))",
    "CREATE TABLE CADGRU (NUMERO CHAR(3), NOME VARCHAR(40))",
    "CREATE TABLE CADINT (COD VARCHAR(14), QTDADE NUMERIC(15,3), LOJA VARCHAR(4), DATA DATE)"};

// The Firebird files are made once for the suite and a test chooses between them through the
// global caminhoBancoERP, while the local product file lives in a program folder made anew for
// each test.
class ErpFirebirdLoaders : public ::testing::Test {
protected:
    // Each product stands for one price case: 1 has the three types 01, 02 and M5, 2 has a base
    // price of 0, 3 lacks type 02, 4 has an extra type 99 beside a NULL model and a group 099 that
    // CADGRU does not hold, and 5 has no price at all. The expected rows in the tests are worked
    // out from these values, so a change here changes them too.
    static void SetUpTestSuite()
    {
        s_pasta = new QTemporaryDir;
        makeFirebirdFile(
            s_pasta->filePath("ERP.FDB"), {},
            kTabelasDoErp + QStringList{
                "CREATE TABLE MODPROD (MODPROD VARCHAR(10), DESCRICAO VARCHAR(40))",
                "INSERT INTO APROD VALUES ('1', 'RACAO A', 15, 2.5, 'R1', '001', '010', 'M1', '789', 6.5, '2024-02-20', 'N')",
                "INSERT INTO APROD VALUES ('2', 'SEM PRECO BASE', 1, 0, 'R1', '001', '010', 'M1', '', 1, NULL, 'N')",
                "INSERT INTO APROD VALUES ('3', 'SEM SEGUNDO', 2, 0, 'R2', '002', '010', 'M1', 'X3', 2, NULL, 'S')",
                "INSERT INTO APROD VALUES ('4', 'DEPTO 000', 3, 0, NULL, '000', '099', NULL, '', 3, NULL, 'N')",
                "INSERT INTO APROD VALUES ('5', 'SEM PRECOS', 4, 0, 'R1', '001', '010', 'M1', '', 4, NULL, 'N')",
                "INSERT INTO PRECOS VALUES ('1', '01', 10.00)", "INSERT INTO PRECOS VALUES ('1', '02', 9.00)",
                "INSERT INTO PRECOS VALUES ('1', 'M5', 8.50)", "INSERT INTO PRECOS VALUES ('2', '01', 0)",
                "INSERT INTO PRECOS VALUES ('2', '02', 5)", "INSERT INTO PRECOS VALUES ('2', 'M5', 4)",
                "INSERT INTO PRECOS VALUES ('3', '01', 20)", "INSERT INTO PRECOS VALUES ('3', 'M5', 18)",
                "INSERT INTO PRECOS VALUES ('4', '01', 50)", "INSERT INTO PRECOS VALUES ('4', '02', 45)",
                "INSERT INTO PRECOS VALUES ('4', 'M5', 40)", "INSERT INTO PRECOS VALUES ('4', '99', 1)",
                "INSERT INTO CADDEP VALUES ('001', 'CAES')", "INSERT INTO CADDEP VALUES ('000', 'PROPRIOS')",
                "INSERT INTO CADGRU VALUES ('010', 'RACAO')", "INSERT INTO MODPROD VALUES ('M1', 'PREMIER')",
                "INSERT INTO CADINT VALUES ('1', 2, '01', '2024-01-30')", "INSERT INTO CADINT VALUES ('1', 3, '01', '2024-01-31')",
                "INSERT INTO CADINT VALUES ('1', 4, '01', '2024-02-20')", "INSERT INTO CADINT VALUES ('1', 1, '02', '2024-02-01')",
                "INSERT INTO CADINT VALUES ('2', 5, '01', '2024-02-29')"});
        // The same tables but the models', which the ERP has lost.
        makeFirebirdFile(s_pasta->filePath("INCOMPLETO.FDB"), {}, kTabelasDoErp + QStringList{"INSERT INTO CADDEP VALUES ('777', 'OUTRO')"});
    }
    // Deleting the QTemporaryDir also removes the folder with both Firebird files, so this has to
    // wait until the last test has run.
    static void TearDownTestSuite()
    {
        delete s_pasta;
        s_pasta = nullptr;
    }
    void SetUp() override { caminhoBancoERP = s_pasta->filePath("ERP.FDB"); }
    // The path and the clock are global to the process; left set, they would reach the tests that
    // run afterwards.
    void TearDown() override
    {
        caminhoBancoERP.clear();
        resetClockForTests();
    }
    // A NULL shows as "-".
    static LocalRows linhas(const QString& sql)
    {
        // The local file is opened again for each query, so the rows come from what the loader
        // stored and not from a connection of the test's own kept open across the load.
        LocalDb db("PRODUTOS");
        return localRows(db, sql, QStringLiteral("-"));
    }

    // Static because the suite functions run without a fixture object; it is valid from
    // SetUpTestSuite to TearDownTestSuite.
    static inline QTemporaryDir* s_pasta = nullptr;
    TempProgramFolder home;
};

TEST_F(ErpFirebirdLoaders, ProductsTakeTheirOwnPricesAndNamesAndKeepWhatTheErpDoesNotGive)
{
    ImportaTabelasERP(nullptr); // PRCADAST's other tables come with the file
    // Rows already in the file show what a load leaves alone: 3 and 5 exist in the ERP but lack
    // some prices there, and X9 is unknown to it.
    LocalDb("PRODUTOS").execute("INSERT INTO PRCADAST (PR_COD, PR_NOME, PR_PRECO, PR_PERC2, PR_PREC2) VALUES"
                                " ('3', 'ANTES', 1, 77, 7.7), ('5', 'ANTES', 3, 60, 1.8), ('X9', 'SO NO ARQUIVO', 1, 1, 1)");
    QWidget* semJanela = nullptr;

    const ResultadoProdutosErp r = ImportaProdutosERP(semJanela);

    // Five is the number of APROD rows; X9 stays in the file but is not counted.
    EXPECT_EQ(r.gravados, 5);
    // A percentage is the price over the base price: for product 1, 9 / 10 gives 90 and 8.5 / 10
    // gives 85. With a base of 0, product 2 gets 0 for the second and third prices and their
    // percentages, although the ERP has 5 and 4. Product 3 has no type 02, so its old 7.7 and 77
    // stay while 18 / 20 gives 90. Product 5 keeps its 3, 60 and 1.8 and gains only the fixed 100.
    // Type 99 of product 4 is ignored.
    EXPECT_EQ(linhas("SELECT PR_COD, PR_PRECO, PR_PREC1, PR_PERC1, PR_PREC2, PR_PERC2, PR_PREC3, PR_PERC3 FROM PRCADAST ORDER BY PR_COD"),
              (LocalRows{"1|10|10|100|9|90|8.5|85", "2|0|0|100|0|0|0|0", "3|20|20|100|7.7|77|18|90", "4|50|50|100|45|90|40|80",
                         "5|3|-|100|1.8|60|-|-", "X9|1|-|-|1|1|-|-"}));
    // Product 4 shows the fallbacks: a NULL RESPONSAVEL becomes 0, a group or model without a name
    // becomes an empty text, and an empty CODINT is stored as NULL. Its department 000 gives P in
    // PR_LOCAL, where product 1 with department 001 gets F.
    EXPECT_EQ(linhas("SELECT PR_COD, PR_NOME, PR_PESO, PR_COMISSAO, PR_UNID, PR_APLIC, PR_PRMARCA, PR_MODELO, PR_LOCAL, PR_CODFABR,"
                     " PR_CUSTO, PR_ULTATU, PR_INATIVO_GERAL FROM PRCADAST WHERE PR_COD IN ('1', '4') ORDER BY PR_COD"),
              (LocalRows{"1|RACAO A|15|2.5|R1|CAES|RACAO|PREMIER|F|789|6.5|2024-02-20|N",
                         "4|DEPTO 000|3|0|0|PROPRIOS|||P|-|3|-|N"}));
}

TEST_F(ErpFirebirdLoaders, NameTablesAreReplacedWholeAndKeptWhenTheErpCannotBeRead)
{
    const ResultadoTabelasErp r = ImportaTabelasERP(nullptr);
    // The second load must replace the rows of the first; if it appended, the lists below would
    // show each name twice.
    ImportaTabelasERP(nullptr);

    EXPECT_EQ(r.departamentos, 2);
    // Ordering by rowid shows the order of insertion: 001 comes before 000, as in CADDEP, so the
    // names are not sorted on the way.
    EXPECT_EQ(linhas("SELECT NUMERO, NOME FROM PRDEPARTAMENTO ORDER BY rowid"), (LocalRows{"001|CAES", "000|PROPRIOS"}));
    EXPECT_EQ(linhas("SELECT NUMERO, NOME FROM PRGRUPO"), LocalRows{"010|RACAO"});
    EXPECT_EQ(linhas("SELECT MODPROD, DESCRICAO FROM PRMODELO"), LocalRows{"M1|PREMIER"});

    // This file does have a department, 777, but no MODPROD. Finding 001 and 000 afterwards shows
    // that a load which fails on one table leaves the others as they were too.
    caminhoBancoERP = s_pasta->filePath("INCOMPLETO.FDB");
    EXPECT_ANY_THROW(ImportaTabelasERP(nullptr));
    EXPECT_EQ(linhas("SELECT NUMERO FROM PRDEPARTAMENTO ORDER BY rowid"), (LocalRows{"001", "000"}));
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM PRMODELO"), LocalRows{"1"});
}

TEST_F(ErpFirebirdLoaders, SalesSinceTheCutOffThirtyDaysBack)
{
    // Thirty days before 2024-03-01 is 2024-01-31, since February has 29 days that year.
    setClockForTests(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    QWidget janela;

    const QList<VendaErp> vendas = BuscaVendasERP(&janela);

    std::vector<std::string> lidas;
    for (const VendaErp& v : vendas)
        lidas.push_back(QString("%1|%2|%3").arg(v.produto).arg(v.venda).arg(v.loja).toStdString());
    // The cut-off day itself counts and sales are summed by product and store: product 1 in store
    // 01 gives 3 + 4 = 7, without the 2 sold on 30 January, and its single sale in store 02 stays
    // a line of its own.
    EXPECT_EQ(lidas, (LocalRows{"1|7|01", "1|1|02", "2|5|01"}));
    EXPECT_EQ(janela.windowTitle(), "Vendas do ERP desde 31.01.2024");
}

TEST_F(ErpFirebirdLoaders, WithoutTheErpsFileNothingIsReadOrWritten)
{
    caminhoBancoERP.clear();
    // The three entry points must refuse with the same text, so they run through one loop.
    for (const auto& carga : {std::function<void()>([] { ImportaProdutosERP(nullptr); }),
                              std::function<void()>([] { ImportaTabelasERP(nullptr); }),
                              std::function<void()>([] { BuscaVendasERP(nullptr); })}) {
        try {
            carga();
            // ADD_FAILURE records the failure without throwing, so a loader that returns normally
            // is reported here and the loop goes on to the next one.
            ADD_FAILURE() << "no refusal";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "O banco Firebird do ERP não está configurado (FAUNORA_ERP_FDB): nada foi lido do ERP.");
        }
    }
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM PRCADAST"), LocalRows{"0"});
}

} // namespace
