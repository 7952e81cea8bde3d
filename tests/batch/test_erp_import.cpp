// Batch sub-task 0 over the real catalogue: the ERP's product table (a FoxPro table made by the test
// in superdb of a program folder of its own) brings prices and tax codes in, the due loyalty classes
// are applied, and the whole sub-task ends with the operators.
#include "batch/PrecosERP.h"
#include "core/ProcessContext.h"
#include "core/startup/BatchTasks.h"
#include "platform/Clock.h"
#include "platform/DbfTable.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "support/CoreDbTest.h"
#include "support/DbfFile.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerScreens_batch();
}

namespace {

// Tests of the single steps call importa() or AplicaPrecosLog() directly; the last two go through
// runBatchTask and AtualizaPrecosERP, which find the ERP's tables by the program folder set here.
class ErpPriceImport : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this return the
        // truncation below would still run against the database.
        if (IsSkipped())
            return;
        // The tests insert fixed codes and compare whole tables and row counts, so they need these
        // three empty at the start.
        truncateTables({"faunoradb2.produtos", "faunoradb2.PrecosLog", "faunoradb4.operadorPDV"});
        setProgramFolderForTests(home.path());
        QDir(home.path()).mkdir("SUPERDB"); // found in any case
        // The run log goes to the test's own folder, where the tests read back the messages about
        // skipped and refused rows.
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        // The fixed day decides which loyalty classes are due, and the fixed time is the stamp
        // expected on the applied rows.
        setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        registerScreens_batch();
    }
    // googletest calls this after a skipped SetUp as well. What it resets is global to the process
    // and would otherwise carry over into later tests.
    void TearDown() override
    {
        resetClockForTests();
        setProgramFolderForTests(QString());
        qunsetenv("FAUNORA_RUN_LOG");
    }
    // A product whose sync pair says it was last sent to the ERP on 2026-01-02.
    static void produto(int codigo, double preco, const QVariant& tribut, double fatorEc = 1.1, double fatorApp = 1.2)
    {
        // PRECO_ECOMMERCE and PRECO_APP are not given, so a "-" in their place in linha() means
        // that the import has not written the product. DataModificacao lies before DataSincronia,
        // which marks the product as having nothing left to send.
        execProdutos("INSERT INTO produtos (codigo, descr, preco, TRIBUT, PRECO_ECOMMERCE_FATOR, PRECO_APP_FATOR,"
                     " DataModificacao, DataSincronia) VALUES (?, 'P', ?, ?, ?, ?, '2026-01-01 08:00:00', '2026-01-02 08:00:00')",
                     {codigo, preco, tribut, fatorEc, fatorApp});
    }
    // The ERP's table: codes as text, prices in currency, tax codes in a wider field.
    void tabelaDoErp(const QList<QVariantList>& linhas) const
    {
        // A currency field keeps four decimals, so 12.504 and 12.505 reach the import unrounded.
        // TRIBUT is four characters wide, so "18" is padded with blanks in the file and must still
        // equal the central "18".
        writeDbf(home.filePath("SUPERDB/PRODUTO.DBF"), {{"CODIGO", 'C', 8}, {"DESCR", 'C', 20}, {"PRECO", 'Y'}, {"TRIBUT", 'C', 4}},
                 linhas);
    }
    // This takes the two halves of the price step one after the other: precosDoErp turns the
    // table's records into prices, logging what it cannot read, and gravaPrecosDoErp compares them
    // with the catalogue and writes the differences. The table has to be written before the call.
    ResultadoPrecosErp importa() const
    {
        DbfTable t;
        EXPECT_TRUE(t.read(home.filePath("SUPERDB/PRODUTO.DBF")));
        CentralDb db = dbProdutos();
        return gravaPrecosDoErp(db, precosDoErp(t));
    }
    static std::string linha(int codigo)
    {
        // CONCAT_WS leaves out NULL arguments, which would shift the later columns to the left;
        // IFNULL keeps each one in its place. For a code that does not exist, value(0) gives an
        // empty text, so the comparison fails without an index out of range.
        return rowsProdutos("SELECT CONCAT_WS('|', preco, IFNULL(TRIBUT, '-'), IFNULL(PRECO_ECOMMERCE, '-'), IFNULL(PRECO_APP, '-'),"
                            " DataModificacao) FROM produtos WHERE codigo = ?",
                            {codigo})
            .value(0)
            .toStdString();
    }

    TempProgramFolder home;
};

TEST_F(ErpPriceImport, PricesAtTwoDecimalsAndExactTaxCodesDecideWhatIsWritten)
{
    produto(1, 12.50, "18");
    produto(2, 12.50, "18");
    produto(3, 10.00, "18");
    produto(4, 12.50, "ff");
    produto(5, 12.50, QVariant());
    produto(6, 12.50, "18 ");
    produto(7, 12.50, "18");
    produto(107, 20.00, "18");
    tabelaDoErp({{"1", "A", 12.504, "18"},   // the same at two decimals: not written
                 {"2", "B", 12.50, "FF"},    // tax code only: the prices are written again with the factors
                 {"3", "C", 12.49, ""},      // no tax code: prices only, the central code kept
                 {"4", "D", 12.50, "FF"},    // "ff" and "FF" differ
                 {"5", "E", 12.50, "18"},    // a NULL central code differs from "18"
                 {"6", "F", 12.50, "18"},    // so does "18 "
                 {"7", "G", 12.505, "18"},   // 12.505 is 12.51 at two decimals
                 {"000107", "H", 21.00, "18"}, // the code as the till writes it
                 {"999", "I", 5.00, "18"},   // not in the catalogue: skipped, never created
                 {"12A", "J", 5.00, "18"}}); // no code: skipped and logged
    const ResultadoPrecosErp r = importa();
    // The seven are 2 to 7 and 107. Product 1 is unchanged at two decimals, 999 is the one counted
    // as unknown, and "12A" is in neither count, only in the log.
    EXPECT_EQ(r.gravados, 7);
    EXPECT_EQ(r.desconhecidos, 1);
    // The import leaves DataModificacao alone, so a price that came from the ERP does not mark the
    // product as changed.
    const std::string mantido = "|2026-01-01 08:00:00";
    EXPECT_EQ(linha(1), "12.50|18|-|-" + mantido);
    EXPECT_EQ(linha(2), "12.50|FF|13.75|15.00" + mantido);
    // The shop prices follow the new price even where no tax code came: 12.49 x 1.1 = 13.739 gives
    // 13.74, and 12.49 x 1.2 = 14.988 gives 14.99.
    EXPECT_EQ(linha(3), "12.49|18|13.74|14.99" + mantido);
    EXPECT_EQ(linha(4), "12.50|FF|13.75|15.00" + mantido);
    EXPECT_EQ(linha(5), "12.50|18|13.75|15.00" + mantido);
    EXPECT_EQ(linha(6), "12.50|18|13.75|15.00" + mantido);
    EXPECT_EQ(linha(7), "12.51|18|13.76|15.01" + mantido) << "12.505 x 1.1 = 13.7555; x 1.2 = 15.006";
    EXPECT_EQ(linha(107), "21.00|18|23.10|25.20" + mantido);
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM produtos"), QStringList({"8"}));
    // The literal is split after \xb3 because a hex escape takes in every hex digit that follows,
    // and the d of "digo" is one.
    EXPECT_TRUE(fileContents(home.filePath("run.log")).contains("o c\xc3\xb3" "digo \"12A\" n\xc3\xa3o \xc3\xa9 um n\xc3\xba" "mero inteiro"));

    // A second run finds only the product whose ERP record has no tax code while the central one has.
    const ResultadoPrecosErp outra = importa();
    // Product 3 still differs, as its empty ERP code is not "18", so it is written and counted
    // again with the same values.
    EXPECT_EQ(outra.gravados, 1);
    EXPECT_EQ(linha(3), "12.49|18|13.74|14.99" + mantido);
}

TEST_F(ErpPriceImport, AnEmptyPriceOrAValueThatDoesNotFitIsLoggedAndTheOthersAreWritten)
{
    produto(1, 10.00, "18", 99999999.0); // the online-shop price would pass its column
    produto(2, 10.00, "18");
    produto(3, 10.00, "18");
    produto(4, 10.00, "18");
    produto(5, 10.00, "18");
    // Here the codes are numeric, where tabelaDoErp() writes them as text; both forms are
    // accepted. Product 3 comes twice, and its second record, with an empty price, must not undo
    // the 20.00 of the first. The texts in the price column of 4 and 5 stand for what a numeric
    // field can hold as raw characters.
    writeDbf(home.filePath("SUPERDB/PRODUTO.DBF"), {{"CODIGO", 'N', 6}, {"PRECO", 'N', 10, 2}, {"TRIBUT", 'C', 12}},
             {{1, 200.00, "18"}, {2, 20.00, "TRIBUTO-LONGO"}, {3, 20.00, "18"}, {3, QVariant(), "18"},
              {4, "159,5", "18"}, {5, "R$ 12", "18"}});
    const ResultadoPrecosErp r = importa();
    // Written are 3 and 4. Refused are 1, where 200 x 99999999 is too large for the shop price,
    // and 2, whose tax code is too long. The empty price and "R$ 12" are logged but are in neither
    // count.
    EXPECT_EQ(r.gravados, 2);
    EXPECT_EQ(linha(4).substr(0, 9), "159.50|18") << "a decimal comma is read as the ERP wrote it";
    EXPECT_EQ(r.recusados, 2);
    // The refusal covers the whole product: the plain price of 200.00 would fit, yet it is not
    // written without its shop price. The prefix compared is just the price and the tax code.
    EXPECT_EQ(linha(1).substr(0, 8), "10.00|18") << "a price past its column is not written";
    EXPECT_EQ(linha(2).substr(0, 8), "10.00|18");
    EXPECT_EQ(linha(3).substr(0, 8), "20.00|18");
    const QByteArray log = fileContents(home.filePath("run.log"));
    EXPECT_TRUE(log.contains("Pre\xc3\xa7o do ERP do produto 1 n\xc3\xa3o gravado: PRECO x PRECO_ECOMMERCE_FATOR")) << log.toStdString();
    EXPECT_TRUE(log.contains("Pre\xc3\xa7o do ERP do produto 2 n\xc3\xa3o gravado: TRIBUT")) << log.toStdString();
    EXPECT_TRUE(log.contains("Pre\xc3\xa7o do ERP ignorado: o pre\xc3\xa7o do produto 3 est\xc3\xa1 vazio")) << log.toStdString();
    EXPECT_TRUE(log.contains("o pre\xc3\xa7o do produto 5 \"R$ 12\" n\xc3\xa3o \xc3\xa9 um n\xc3\xbamero")) << log.toStdString();
    EXPECT_FALSE(log.contains("produto 4")) << log.toStdString();
}

TEST_F(ErpPriceImport, DueLoyaltyClassesAreAppliedOnceAndTheProductWaitsForTheConnector)
{
    produto(1, 10.00, "18");
    produto(2, 10.00, "18");
    produto(3, 10.00, "18");
    // A row is pending while its DataSincronia is older than its DataModificacao, and due once
    // DataVigencia is not after today. Row 5 is past its day but already stamped, so its FID-02
    // must not come back.
    execProdutos("INSERT INTO PrecosLog (idPrecosLog, idProduto, Config4Novo, DataVigencia, DataModificacao, DataSincronia) VALUES"
                 " (1, '1', 'FID-07', '2026-03-15', '2026-03-14 08:00:00', '2000-01-01'),"  // due today
                 " (2, '2', 'FID-09', '2026-03-16', '2026-03-14 08:00:00', '2000-01-01'),"  // tomorrow
                 " (3, '999', 'FID-01', '2026-03-01', '2026-03-14 08:00:00', '2000-01-01')," // no such product
                 " (4, '3', 'CLASSE-LONGA-DEMAIS', '2026-03-01', '2026-03-14 08:00:00', '2000-01-01')," // too long
                 " (5, '2', 'FID-02', '2026-03-10', '2026-03-01 08:00:00', '2026-03-02 08:00:00')"); // applied before
    // Counted are rows 1 and 3: a class for a product that does not exist is closed as well, so it
    // does not come up again on each run. Row 4 is refused and keeps its old stamp, which leaves
    // it pending.
    EXPECT_EQ(AplicaPrecosLog(), 2);
    // The 1 for product 1 says that its DataModificacao has moved past DataSincronia, so it now
    // waits to be sent; products 2 and 3 are untouched.
    EXPECT_EQ(rowsProdutos("SELECT codigo, CONFIG4, DataModificacao >= DataSincronia FROM produtos ORDER BY codigo"),
              QStringList({"1|FID-07|1", "2||0", "3||0"}));
    EXPECT_EQ(rowsProdutos("SELECT idPrecosLog, CAST(DataSincronia AS CHAR) FROM PrecosLog ORDER BY idPrecosLog"),
              QStringList({"1|2026-03-15 10:00:00", "2|2000-01-01 00:00:00", "3|2026-03-15 10:00:00",
                           "4|2000-01-01 00:00:00", "5|2026-03-02 08:00:00"}));
    EXPECT_TRUE(fileContents(home.filePath("run.log")).contains("Classe agendada 4 do produto 3 n\xc3\xa3o aplicada: Config4Novo"));

    // Row 4 is still pending at this point, but a refused row does not add to the count.
    EXPECT_EQ(AplicaPrecosLog(), 0) << "applied once";
    setClockForTests(QDateTime(QDate(2026, 3, 16), QTime(6, 0)));
    EXPECT_EQ(AplicaPrecosLog(), 1) << "tomorrow's row on its day";
    EXPECT_EQ(rowsProdutos("SELECT CONFIG4 FROM produtos WHERE codigo = 2"), QStringList({"FID-09"}));
}

TEST_F(ErpPriceImport, SubTaskZeroRunsThePricesTheClassesAndTheOperators)
{
    produto(1, 10.00, "18");
    tabelaDoErp({{"1", "A", 11.00, "18"}});
    execProdutos("INSERT INTO PrecosLog (idProduto, Config4Novo, DataVigencia, DataModificacao, DataSincronia)"
                 " VALUES ('1', 'FID-07', '2026-03-15', '2026-03-14 08:00:00', '2000-01-01')");
    // The operators are read from a second table in the same folder, which the third step of the
    // sub-task needs.
    writeDbf(home.filePath("SUPERDB/oper.dbf"),
             {{"CODIGO", 'C', 4}, {"NOME", 'C', 20}, {"SENHA", 'C', 6}, {"CPF", 'C', 14}, {"ACESSO", 'C', 4},
              {"GERENTE", 'L', 1}, {"ENDERECO", 'C', 20}, {"NUM_ENDERE", 'C', 6}, {"BAIRRO", 'C', 10}, {"CIDADE", 'C', 10},
              {"UF", 'C', 2}, {"CEP", 'C', 9}, {"DDD", 'C', 3}, {"FONE", 'C', 10}, {"DATANASC", 'D', 8},
              {"DATAADMIS", 'D', 8}, {"INATIVO", 'L', 1}},
             {{"7", "ANA CAIXA", "1234", "11122233344", "1", false, "RUA A", "1", "CENTRO", "CAMPINAS", "SP", "13000-000",
               "19", "32320000", QDate(1990, 1, 2), QDate(2020, 5, 6), false}});
    QWidget janela;

    // The result says whether a task is registered for the digit. Without one the checks below
    // would mean nothing, hence ASSERT.
    ASSERT_TRUE(runBatchTask(QStringLiteral("0"), &janela));

    // One row shows both steps: 11.00 from the price table and FID-07 from the scheduled class, so
    // neither step overwrites what the other wrote.
    EXPECT_EQ(rowsProdutos("SELECT CONCAT(preco, '|', CONFIG4) FROM produtos"), QStringList({"11.00|FID-07"}));
    EXPECT_EQ(rowsProdutos("SELECT IDOPERADORPDV, NOME FROM faunoradb4.operadorPDV"), QStringList({"7|ANA CAIXA"}));
    EXPECT_EQ(janela.windowTitle(), "ANA CAIXA") << "the caption shows the last step's progress";
    const QByteArray log = fileContents(home.filePath("run.log"));
    EXPECT_TRUE(log.contains("1 registros, 1 produtos gravados")) << log.toStdString();
}

TEST_F(ErpPriceImport, AMissingTableOrFieldStopsTheSubTaskWithItsName)
{
    // The folder SUPERDB exists but is still empty, so this is the case of the missing table.
    EXPECT_THROW(AtualizaPrecosERP(nullptr), std::runtime_error);
    // The file name is in lower case here and in upper case in tabelaDoErp(); either is found. The
    // message must name the file as it is on disk, together with the missing field.
    writeDbf(home.filePath("SUPERDB/produto.dbf"), {{"CODIGO", 'C', 8}, {"PRECO", 'N', 10, 2}}, {{"1", 1.0}});
    try {
        AtualizaPrecosERP(nullptr);
        ADD_FAILURE() << "a table without TRIBUT must stop the run";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith("produto.dbf n\xc3\xa3o tem o campo TRIBUT")) << e.what();
    }
}

} // namespace
