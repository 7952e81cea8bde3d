// The local product file from the ERP's product table: products added and updated by code with the
// weight their stored name gives, a store's older file completed on first use, and the order rows'
// units copied from it.
#include "batch/Prcadast.h"
#include "batch/ProdutosLocais.h"
#include "platform/LocalDb.h"
#include "platform/Settings.h"
#include "support/DbfFile.h"
#include "support/ProgramFolder.h"
#include "LocalRows.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWidget>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// PRECO is a text column while PRCOMPRA is numeric, so only the selling price can arrive with a
// comma, with a point or as something that is no number.
const QList<DbfColumn> kProdutoDoErpLocal{{"CODIGO", 'C', 8},  {"DESCR", 'C', 30},   {"PRECO", 'C', 10},
                                          {"PRCOMPRA", 'N', 10, 2}, {"COD_ALT", 'C', 13}, {"CONFIG1", 'C', 10},
                                          {"CONFIG2", 'C', 10}, {"CONFIG3", 'C', 10}, {"CONFIG4", 'C', 6},
                                          {"INATIVO", 'L', 1},  {"UNIDADE", 'C', 3}};

class LocalProductFile : public ::testing::Test {
protected:
    void SetUp() override { QDir(home.path()).mkdir("superdb"); }
    void erp(const QList<QVariantList>& linhas) const { writeDbf(home.filePath("superdb/produto.dbf"), kProdutoDoErpLocal, linhas); }
    // Opens the PRODUTOS database anew for each query, so the rows read are those the code under
    // test has stored, not the state of a connection it still holds.
    static LocalRows linhas(const QString& sql)
    {
        LocalDb db("PRODUTOS");
        return localRows(db, sql);
    }
    static void exec(const QString& sql) { LocalDb("PRODUTOS").execute(sql); }

    TempProgramFolder home;
};

TEST(ExtrairPeso, ReadsTheNumberAfterTheLastBackslashWithThePointAsTheDecimalComma)
{
    // The point is turned into a comma before the number is read: 2.5 and 2,5 both give 2.5, and
    // 1.000 is one, not a thousand. With 1.234,5 that leaves two commas, which is no number and
    // gives 0, as do a missing backslash and an empty tail.
    const std::pair<const char*, double> casos[] = {
        {"RACAO 15KG\\15", 15}, {"AREIA\\2.5", 2.5}, {"AREIA\\2,5", 2.5}, {"A\\B\\3", 3}, {"X\\1.000", 1},
        {"X\\KG", 0},           {"RACAO 15KG", 0},   {"RACAO\\", 0},      {"", 0},       {"X\\1.234,5", 0}};
    for (const auto& [nome, peso] : casos)
        EXPECT_DOUBLE_EQ(Extrair_Peso(QString::fromLatin1(nome)), peso) << nome;
}

TEST_F(LocalProductFile, AddsNewCodesUpdatesKnownOnesAndTakesEachProductsOwnWeight)
{
    // '0123' must be found by the ERP's 123, which only a comparison by number does. '900' is
    // unknown to the ERP and has to come out unchanged.
    exec("INSERT INTO PRCADAST (PR_COD, PR_NOME, PR_PRECO, PR_PREC2) VALUES ('0123', 'RACAO\\15', 5, 4),"
         " ('300', '', 1, 1), ('900', 'FORA DO ERP', 2, 2)");
    // The first three rows are good and the last two refused, 12A for its code and 400 for its
    // price. The prices 10,5 and 89.90 show that both decimal signs are accepted.
    erp({{"123", "RACAO", "10,5", 7.25, "7891000100103", "CAES", "RACAO", "PREMIER", "FID-05", false, "UN"},
         {"200", "VT VAC NOVA", "89.90", 60.0, "", "CLINICA", "VACINA", "VETLAB", "", true, "DS"},
         {"300", "SEM NOME ANTES\\9", "", QVariant(), "", "", "", "", "", QVariant(), ""},
         {"12A", "CODIGO RUIM", "1", 1.0, "", "", "", "", "", false, ""},
         {"400", "PRECO RUIM", "abc", 1.0, "", "", "", "", "", false, ""}});
    QWidget janela;

    const ResultadoPrcadast r = AtualizaPrcadast(&janela);

    EXPECT_EQ(r.incluidos, 1);
    EXPECT_EQ(r.atualizados, 2);
    EXPECT_EQ(r.recusados, 2);
    // The window's title follows the code being processed, and a refused row still shows there, so
    // it ends on the last one.
    EXPECT_EQ(janela.windowTitle(), "400");
    const char* colunas = "SELECT PR_COD, PR_NOME, PR_PRECO, PR_CUSTO, PR_CODFABR, PR_APLIC, PR_PRMARCA, PR_MODELO, PR_PROMO,"
                          " PR_INATIVO_GERAL, PR_PESO, PR_UNID, PR_PREC2 FROM PRCADAST ORDER BY rowid";
    // The known code keeps its row and its code as written, and takes the weight of the name it had; a
    // new product and a product whose stored name was empty take no weight of another's.
    EXPECT_EQ(linhas(colunas), (LocalRows{"0123|RACAO|10.5|7.25|7891000100103|CAES|RACAO|PREMIER|FID-05|N|15|UN|4",
                                          "300|SEM NOME ANTES\\9||||||||N|0||1",
                                          "900|FORA DO ERP|2||||||||||2",
                                          "200|VT VAC NOVA|89.9|60||CLINICA|VACINA|VETLAB||S|0|DS|"}));

    // A second run reads the weight of the names the first one wrote, and adds nothing.
    AtualizaPrcadast(nullptr);
    // The first run replaced RACAO\15 by RACAO, so the weight of 0123 drops from 15 to 0, while
    // 300 now has a stored name ending in \9 and gets 9. Product 900 is still not touched and
    // keeps an empty weight.
    EXPECT_EQ(linhas("SELECT PR_COD, PR_PESO FROM PRCADAST ORDER BY rowid"), (LocalRows{"0123|0", "300|9", "900|", "200|0"}));

    // An ERP table without products leaves the file as it was.
    erp({});
    // No product is removed for being absent from the ERP table, so an empty table changes nothing
    // and the four rows remain.
    const ResultadoPrcadast vazio = AtualizaPrcadast(nullptr);
    EXPECT_EQ(vazio.incluidos + vazio.atualizados, 0);
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM PRCADAST"), LocalRows{"4"});
}

TEST_F(LocalProductFile, AStoresOlderFileGainsItsColumnsAndTablesAndKeepsItsRows)
{
    {
        // A named connection keeps this setup apart from the default connection. The handle and
        // the query live in an inner block because Qt wants no object using a connection when
        // removeDatabase is called.
        QSqlDatabase antigo = QSqlDatabase::addDatabase("QSQLITE", "arquivo-antigo");
        antigo.setDatabaseName(home.filePath("produtos.db"));
        ASSERT_TRUE(antigo.open());
        QSqlQuery q(antigo);
        // Only four columns exist here, and the text ones are NOCASE, which the columns added
        // later have to match.
        ASSERT_TRUE(q.exec("CREATE TABLE PRCADAST (PR_COD TEXT COLLATE NOCASE PRIMARY KEY, PR_NOME TEXT COLLATE NOCASE,"
                           " PR_PRECO REAL, PR_PREC2 REAL)"));
        ASSERT_TRUE(q.exec("INSERT INTO PRCADAST VALUES ('VT0101', 'VT VAC V10 CANINA', 89.9, 75)"));
        antigo.close();
    }
    // Has to stay after the block above, once the query and the database handle are destroyed.
    QSqlDatabase::removeDatabase("arquivo-antigo");
    erp({{"123", "RACAO", "10", 7.0, "", "", "", "Premier", "", false, "UN"}});

    AtualizaPrcadast(nullptr);

    // The four original columns have grown to thirty, with the old row's values still in place.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM pragma_table_info('PRCADAST')"), LocalRows{"30"});
    EXPECT_EQ(linhas("SELECT PR_COD, PR_NOME, PR_PRECO, PR_PREC2 FROM PRCADAST WHERE PR_COD = 'vt0101'"),
              LocalRows{"VT0101|VT VAC V10 CANINA|89.9|75"});
    // The added columns compare without regard to case, as the file's own do.
    EXPECT_EQ(linhas("SELECT PR_COD FROM PRCADAST WHERE PR_MODELO = 'PREMIER'"), LocalRows{"123"});
    // Names starting with sqlite are left out because SQLite makes an index of its own for the
    // text primary key. Capitals sort before the lower-case ix_ names.
    EXPECT_EQ(linhas("SELECT name FROM sqlite_master WHERE type IN ('table', 'index') AND name NOT LIKE 'sqlite%' ORDER BY name"),
              (LocalRows{"PEDIDO_RESPONSAVEL", "PRCADAST", "PRDEPARTAMENTO", "PRGRUPO", "PRMODELO", "REGRAS_PROMOCAO",
                         "ix_PRCADAST_NOME", "ix_REGRAS_PROMOCAO_valor"}));
    // Opening the file completes it, so a second opening must cope with columns and tables that
    // already exist. The two rows are the old VT0101 and the imported 123.
    ProdutosLocais deNovo; // a file already complete is left as it is
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM PRCADAST"), LocalRows{"2"});
}

TEST_F(LocalProductFile, MissingOrIncompleteErpTableIsRefusedByName)
{
    // FAIL returns from the test instead of throwing, so the catch below sees only what the update
    // itself throws.
    try {
        AtualizaPrcadast(nullptr);
        FAIL() << "no table";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("produto.dbf")) << e.what();
    }
    // This table has a code and a description but no PRECO, so the refusal has to name the missing
    // field and not just the file.
    writeDbf(home.filePath("superdb/produto.dbf"), {{"CODIGO", 'N', 8}, {"DESCR", 'C', 30}}, {{1, "X"}});
    try {
        AtualizaPrcadast(nullptr);
        FAIL() << "no PRECO";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith("não tem o campo PRECO")) << e.what();
    }
}

TEST_F(LocalProductFile, OrderRowsTakeTheUnitOfTheirProductAndUnknownCodesKeepTheirs)
{
    // The order row 'vt9' is matched to product 'VT9' in spite of its case, and both an empty and
    // a NULL RESPONSAVEL are filled.
    exec("INSERT INTO PRCADAST (PR_COD, PR_NOME, PR_UNID) VALUES ('123', 'RACAO', 'UN'), ('VT9', 'VT CONSULTA', 'SV')");
    exec("INSERT INTO PEDIDO_RESPONSAVEL (CODIGO, RESPONSAVEL) VALUES ('123', ''), ('vt9', NULL), ('999', 'ANTIGO')");

    // The result counts the order rows changed: 999 has no product and is not among them.
    EXPECT_EQ(BuscaProdutoPrcadast(), 2);

    EXPECT_EQ(linhas("SELECT CODIGO, RESPONSAVEL FROM PEDIDO_RESPONSAVEL ORDER BY ID"),
              (LocalRows{"123|UN", "vt9|SV", "999|ANTIGO"}));
}

} // namespace
