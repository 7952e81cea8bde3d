// The legacy product upload over the real catalogue: the ERP's product table (a FoxPro table made by
// the test) into `produtos` and the local product table into `prcadast`, every value bound as read.
#include "batch/SobeProdutos.h"
#include "platform/LocalDb.h"
#include "platform/Settings.h"
#include "support/CoreDbTest.h"
#include "support/DbfFile.h"
#include "support/ProgramFolder.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QWidget>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Both the table's columns and the cells of each row are built by walking this list, so its order
// keeps value and column paired; a field added or moved here changes both at once.
const char* const kCamposDoProdutoDoErp[] = {
    "CODIGO",     "DESCR",      "GRUPO",      "FIGURA",     "PRECO",      "MENSAGEM",   "TRIBUT",     "MUDOU",
    "DESCMAX",    "COMPLEMENT", "ESTMIN",     "PRCOMPRA",   "FORNECEDOR", "CONFIG1",    "CONFIG2",    "ETIQUETADO",
    "COD_ALT",    "UNIDADE",    "CL_FISCAL",  "CONSIGNADO", "COMISSAO",   "UNID_CAIXA", "INATIVO",    "PROMOCAO",
    "KIT",        "INTERESSE",  "SIT_TRIBUT", "LOTEENVIO",  "ESPECLOJA",  "BICO",       "ACEITA_PED", "OBJECTID",
    "DOMAINID",   "OWNERID",    "CLASSID",    "SENDID",     "ATUALIZAR",  "PRECONOVO",  "CODUSUARIO", "DTATUAL",
    "CONFIG3",    "CONFIG4",    "FATOR",      "PRECPOND",   "SINCPNET",   "RECEIVEID",  "DATACAD",    "PREFEREN",
    "DATA_ALT",   "OPER_ALT",   "QTDMULTCPR", "ALIQPIS",    "ALIQCOFINS", "TRIBPIS",    "TRIBCOFINS", "TPPROD",
    "COMBUST",    "TANQUE",     "CODTANQUE",  "DESCRRESUM", "IAT",        "IPPT",       "IDMODELO",   "IDCLASSX",
    "IDCLASSY",   "REVISTARIA", "CODIGONCM",  "GUIDPAFECF", "SIT_PISCOF", "PESADO",     "CONDPROMOC", "RESTRPEDID",
    "TAMANHO",    "GRADE",      "COD_ANT",    "ORIGEM"};

// The ERP's 76 fields: numbers, logicals and dates where the ERP keeps them, the price as the
// regional text some tables hold, every other field a text.
QList<DbfColumn> colunasDoProdutoDoErp()
{
    // The key selects the column and the entry inside it names the field written, so the two
    // spellings must agree. PRECO is text so that a test can store "12,5", "9.90" or the malformed
    // "12,5,0".
    const QHash<QString, DbfColumn> especiais{
        {"CODIGO", {"CODIGO", 'N', 8}},          {"DESCR", {"DESCR", 'C', 40}},          {"PRECO", {"PRECO", 'C', 12}},
        {"PRCOMPRA", {"PRCOMPRA", 'N', 10, 2}}, {"ESTMIN", {"ESTMIN", 'N', 10, 3}},    {"COMISSAO", {"COMISSAO", 'N', 6, 2}},
        {"DESCMAX", {"DESCMAX", 'N', 6, 2}},    {"INATIVO", {"INATIVO", 'L', 1}},      {"KIT", {"KIT", 'L', 1}},
        {"DTATUAL", {"DTATUAL", 'D', 8}},       {"DATACAD", {"DATACAD", 'D', 8}},      {"DATA_ALT", {"DATA_ALT", 'D', 8}},
        {"COD_ALT", {"COD_ALT", 'C', 13}}};
    QList<DbfColumn> colunas;
    // A name without an entry above falls back to a ten-character text, so GRUPO becomes a 'C'
    // column of width 10.
    for (const char* nome : kCamposDoProdutoDoErp)
        colunas << especiais.value(nome, DbfColumn{nome, 'C', 10});
    return colunas;
}

// Fixture that stages the three sides of an upload: erp() writes the ERP table in a temporary
// program folder, local() fills the local PRCADAST, and central() seeds `produtos`. After the run,
// codigos() and log() read back what arrived and what was reported.
class ProductUpload : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the truncation
        // below would still run.
        if (IsSkipped())
            return;
        // The tests compare complete lists of codes, so a row left by an earlier test would fail
        // them.
        truncateTables({"faunoradb2.produtos", "faunoradb2.prcadast"});
        QDir(home.path()).mkdir("superdb");
        // The variable belongs to the whole process, hence its removal in TearDown; log() reads
        // this same path.
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
    }
    void TearDown() override { qunsetenv("FAUNORA_RUN_LOG"); }

    // An ERP product: its code and the fields given, every other field blank.
    static QVariantList produto(int codigo, const QHash<QString, QVariant>& campos = {})
    {
        QVariantList linha;
        // CODIGO comes from the argument even if `campos` names it. A field absent from the hash
        // yields an invalid QVariant, and a key that is not in the list is silently ignored.
        for (const char* nome : kCamposDoProdutoDoErp)
            linha << (QLatin1String(nome) == QLatin1String("CODIGO") ? QVariant(codigo) : campos.value(nome));
        return linha;
    }
    void erp(const QList<QVariantList>& linhas) const
    {
        writeDbf(home.filePath("superdb/produto.dbf"), colunasDoProdutoDoErp(), linhas);
    }
    static void central(int codigo, const char* descr, const char* codAlt = "")
    {
        // Price 1, ORIGEM 'X' and the two fixed dates are markers: a test can tell whether an
        // upload replaced them or left them alone.
        execProdutos("INSERT INTO produtos (codigo, descr, cod_alt, preco, ORIGEM, DataModificacao, DataSincronia)"
                     " VALUES (?, ?, ?, 1, 'X', '2026-01-01 08:00:00', '2026-01-02 08:00:00')",
                     {codigo, descr, codAlt});
    }
    static void local(const QString& colunas, const QVariantList& valores)
    {
        // Only the values are bound; the column names go into the statement as text, so `colunas`
        // must list as many names as there are values.
        LocalDb("PRODUTOS").execute(QString("INSERT INTO PRCADAST (%1) VALUES (%2)").arg(colunas, placeholders(valores.size())), valores);
    }
    QString log() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }
    static std::string codigos(const char* tabela = "produtos", const char* chave = "codigo")
    {
        return rowsProdutos(QString("SELECT %1 FROM %2 ORDER BY %1").arg(chave, tabela)).join(',').toStdString();
    }

    TempProgramFolder home;
};

TEST_F(ProductUpload, FullUploadBindsEveryValueAsReadAndLeavesOutWhatTheCatalogueRefuses)
{
    central(700, "VELHO");
    // The ERP table has no product 500, but its product 702 carries this barcode, which makes the
    // clash one with a row the upload does not otherwise touch.
    central(500, "DONO DA BARRA", "7891000100103");
    erp({produto(0, {{"DESCR", "ZERO"}}), produto(1, {{"DESCR", "UM"}}),
         produto(700, {{"DESCR", "RACAO 1,5KG"}, {"PRECO", "12,5"}, {"INATIVO", true}, {"KIT", false},
                       {"DTATUAL", QDate(2024, 5, 2)}, {"CL_FISCAL", "23091000"}, {"MUDOU", "S"}}),
         produto(701, {{"DESCR", "OSSO Falso"}, {"PRECO", "9.90"}, {"INATIVO", false}, {"KIT", true}}),
         produto(702, {{"DESCR", "BARRA DE OUTRO"}, {"PRECO", "1"}, {"COD_ALT", "7891000100103"}}),
         produto(703, {{"DESCR", "PATE D'OURO A+B\\C"}, {"PRECO", "3"}}),
         produto(704, {{"DESCR", "PRECO RUIM"}, {"PRECO", "12,5,0"}})});
    QWidget janela;

    const ResultadoSobeProdutos r = SobeProdutosDBF(&janela);

    // Of the seven ERP rows, 700, 701 and 703 are written and 702 and 704 refused; 0 and 1 appear
    // in neither count.
    EXPECT_EQ(r.produtos.gravados, 3);
    EXPECT_EQ(r.produtos.recusados, 2);
    EXPECT_EQ(codigos(), "500,700,701,703");
    EXPECT_TRUE(janela.windowTitle().startsWith("DBF ")) << janela.windowTitle().toStdString();
    // Texts exactly as read, the regional price read as a number, logicals 1 and 0, the date a date;
    // the row kept its ORIGEM and its sync pair.
    EXPECT_EQ(rowsProdutos("SELECT CONCAT_WS('|', descr, preco, inativo, KIT, MUDOU, CL_FISCAL, DTATUAL, ORIGEM, DataModificacao)"
                           " FROM produtos WHERE codigo = 700"),
              QStringList{"RACAO 1,5KG|12.50|1|0|S|23091000|2024-05-02 00:00:00|X|2026-01-01 08:00:00"});
    // Empty numbers (two of them side by side, ESTMIN and PRCOMPRA) and the last value are 0; empty
    // dates NULL.
    EXPECT_EQ(rowsProdutos("SELECT CONCAT_WS('|', descr, preco, KIT, ESTMIN, PRCOMPRA, COMISSAO, ORIGEM, IFNULL(DATACAD, '-'))"
                           " FROM produtos WHERE codigo = 701"),
              QStringList{"OSSO Falso|9.90|1|0.000|0.0000|0.00|0|-"});
    // The apostrophe, plus sign and backslash must arrive unchanged, which they would not if the
    // text were pasted into the SQL.
    EXPECT_EQ(rowsProdutos("SELECT descr FROM produtos WHERE codigo = 703"), QStringList{"PATE D'OURO A+B\\C"});
    EXPECT_TRUE(log().contains("Produto 702 não enviado a produtos: o código de barras já é de outro produto")) << log().toStdString();
    EXPECT_EQ(rowsProdutos("SELECT descr FROM produtos WHERE codigo = 500"), QStringList{"DONO DA BARRA"});
    EXPECT_TRUE(log().contains("Produto 704 não enviado a produtos: PRECO: \"12,5,0\" não é um número")) << log().toStdString();
}

TEST_F(ProductUpload, NewProductsUploadInsertsAboveTheHighestCodeAndUpdatesTheRest)
{
    central(700, "VELHO");
    const auto comOrigem = [](int codigo, const char* descr) {
        return produto(codigo, {{"DESCR", descr}, {"PRECO", "2"}, {"ORIGEM", "N"}});
    };
    // 99999 stands first, so passing it over must not end the reading of the rows behind it.
    erp({comOrigem(99999, "FIM"), comOrigem(650, "ABAIXO"), comOrigem(701, "NOVO"), comOrigem(700, "ATUALIZADO"),
         comOrigem(23323, "ESPECIAL"), comOrigem(100000, "ALEM"), comOrigem(1, "UM")});

    SobeProdutosNovosDBF(nullptr);

    // The highest code is 700: 701 is inserted, 700 updated, and 650 is below the limit with no
    // row to update.
    EXPECT_EQ(codigos(), "700,701");
    EXPECT_EQ(rowsProdutos("SELECT CONCAT_WS('|', codigo, descr, ORIGEM) FROM produtos ORDER BY codigo"),
              (QStringList{"700|ATUALIZADO|N", "701|NOVO|N"}));

    // 23323 is updated whatever the highest code, never inserted.
    central(23323, "ANTES");
    SobeProdutosNovosDBF(nullptr);
    EXPECT_EQ(rowsProdutos("SELECT descr FROM produtos WHERE codigo = 23323"), QStringList{"ESPECIAL"});

    // An empty catalogue's highest code is 0.
    truncateTables({"faunoradb2.produtos"});
    SobeProdutosNovosDBF(nullptr);
    // 701 precedes 700 in the ERP table and both are inserted, so the limit must not rise with the
    // run's own inserts. 1, 23323, 99999 and 100000 stay out even with a limit of 0.
    EXPECT_EQ(codigos(), "650,700,701");
}

TEST_F(ProductUpload, LocalRowsGoToTheCentralCopyByTheirNumber)
{
    // An ERP table with columns but no rows leaves the product half nothing to send.
    erp({});
    execProdutos("INSERT INTO prcadast (pr_cod, pr_nome, pr_peso) VALUES (123, 'VELHO', 9)");
    // "000123" must find central row 123 by number. Weight, date and PR_LOCAL differ from the
    // central row's to show that an update leaves those three alone.
    local("PR_COD, PR_NOME, PR_PRECO, PR_PESO, PR_ULTATU, PR_LOCAL", {"000123", "RACAO", QVariant(), 2.5, "2024-05-02", "F"});
    // As a new row it takes every column given, with the cost text "7,25" read as 7.2500.
    local("PR_COD, PR_NOME, PR_PRECO, PR_CUSTO, PR_ULTATU, PR_LOCAL", {"200", "PATE D'OURO", 10.5, "7,25", "2024-05-03", "P"});
    local("PR_COD, PR_NOME", {"VT0101", "VT VAC"});
    local("PR_COD, PR_NOME", {"99999", "FIM"});
    local("PR_COD, PR_NOME", {"50", "ABAIXO"});

    const ResultadoSobeProdutos r = SobeProdutosNovosDBF(nullptr);

    // The highest central code is 123: 200 is new, 50 is not there to update, 99999 is never sent.
    EXPECT_EQ(r.prcadast.gravados, 2);
    // VT0101 is the refusal; 50 and 99999 are passed over without being counted.
    EXPECT_EQ(r.prcadast.recusados, 1);
    EXPECT_TRUE(log().contains("Produto local VT0101 não enviado a prcadast: o código \"VT0101\" não é um número inteiro"))
        << log().toStdString();
    // An existing row takes the listed columns (the price read as 0 when empty) and keeps the others.
    EXPECT_EQ(rowsProdutos("SELECT CONCAT_WS('|', pr_cod, pr_nome, pr_preco, pr_custo, pr_peso, IFNULL(pr_ultatu, '-'), pr_local)"
                           " FROM prcadast ORDER BY pr_cod"),
              (QStringList{"123|RACAO|0.00|0.0000|9.000|-|", "200|PATE D'OURO|10.50|7.2500|0.000|2024-05-03|P"}));

    // The full upload has no highest-code limit for local rows, so 50 and 99999 now go in, while
    // VT0101 still cannot.
    SobeProdutosDBF(nullptr);
    EXPECT_EQ(codigos("prcadast", "pr_cod"), "50,123,200,99999");
}

} // namespace
