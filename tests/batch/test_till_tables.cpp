// Batch sub-task 2 on a till computer: the till's Produto and clientes (FoxPro tables made by the test
// in the till's folder) copied into produtosPDV and clientesPDV for this store and till.
#include "batch/BatchDispatch.h"
#include "batch/TabelasPDV.h"
#include "core/ProcessContext.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"
#include "support/CoreDbTest.h"
#include "support/DbfFile.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QWidget>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerScreens_batch();
}

namespace {

// The rows of a statement, one per line.
std::string linhasDoPdv(const QString& sql) { return rowsProdutos(sql).join(u'\n').toStdString(); }

// Each test uploads for one till and uses the other till's seeded row as a witness: a delete or
// insert that ignored numeroPDV would change it.
class TillTablesUpload : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtosPDV", "faunoradb4.clientesPDV"});
        // The store number comes from this global, while the till number is asked for on each
        // upload; together they select the rows to replace.
        numLoja = 3;
        QDir(home.path()).mkdir("caixa");
        qputenv("FAUNORA_PDV_DIR", home.filePath("caixa").toUtf8());
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        // Till 1 of store 3 and till 2 of store 3 hold rows of an earlier upload.
        execProdutos("INSERT INTO produtosPDV (numeroLoja, numeroPDV, codigo, preco) VALUES (3, 1, 50, 1), (3, 2, 60, 2)");
        execClientes("INSERT INTO clientesPDV (numeroLoja, numeroPDV, CPF) VALUES (3, 1, 'velho'), (3, 2, 'outro')");
    }
    // The batch parameter, the unattended flag and the environment are shared by the whole
    // process. Resetting them here also covers a test that an ASSERT ended early.
    void TearDown() override
    {
        Parametro[0] = QVariant();
        setUnattended(false);
        for (const char* n : {"FAUNORA_PDV_DIR", "FAUNORA_RUN_LOG", "FAUNORA_NUMERO_PDV"})
            qunsetenv(n);
    }
    // Prices typed as the till keeps them, in a text field; the maximum discount a number.
    void produtos(const QList<QVariantList>& linhas) const
    {
        // Type 'B' is FoxPro's binary double, so DESCMAX arrives as a number, whereas PRECO is
        // text that the copy has to parse.
        writeDbf(home.filePath("caixa/PRODUTO.DBF"),
                 {{"CODIGO", 'C', 8}, {"DESCR", 'C', 20}, {"PRECO", 'C', 12}, {"TRIBUT", 'C', 4}, {"COD_ALT", 'C', 13},
                  {"CONFIG3", 'C', 10}, {"CONFIG4", 'C', 6}, {"DESCMAX", 'B', 8, 4}},
                 linhas);
    }
    // An empty list still writes a table, one without records. That differs from not calling this
    // at all, which leaves the till without a customer file and makes the upload throw.
    void clientes(const QList<QVariantList>& linhas) const
    {
        writeDbf(home.filePath("caixa/Clientes.dbf"), {{"CPF", 'C', 14}, {"ATIVIDADE", 'C', 20}}, linhas);
    }
    static std::string produtosDoBanco()
    {
        // CONCAT_WS leaves out NULL arguments, so preco and descmax need IFNULL to keep their
        // place. The four text columns have none: NULL in all of them makes a seeded row read
        // "3|1|50|1.000000|NULL", while copied empty texts show as "||||". The id puts the rows of
        // a till in insertion order.
        return linhasDoPdv("SELECT CONCAT_WS('|', numeroLoja, numeroPDV, codigo, IFNULL(preco, 'NULL'), tribut, cod_alt,"
                            " config3, config4, IFNULL(descmax, 'NULL')) FROM produtosPDV ORDER BY numeroPDV, idprodutosPDV");
    }
    static std::string clientesDoBanco()
    {
        return linhasDoPdv("SELECT CONCAT_WS('|', numeroLoja, numeroPDV, CPF, Atividade) FROM faunoradb4.clientesPDV"
                            " ORDER BY numeroPDV, idclientesPDV");
    }

    TempProgramFolder home;
};

TEST(TillNumber, AWholeNumberOfSixteenBitsOrNothing)
{
    // 32767 is the largest value a short holds, so 40000 is refused instead of wrapping round.
    // Spaces around the digits are tolerated, but "2.0" is not, although its value is whole.
    const struct {
        const char* resposta;
        std::optional<short> numero;
    } casos[] = {{"2", 2}, {" 12 ", 12}, {"32767", 32767}, {"", std::nullopt}, {"abc", std::nullopt},
                 {"2,5", std::nullopt}, {"2.0", std::nullopt}, {"40000", std::nullopt}};
    for (const auto& c : casos)
        EXPECT_EQ(numeroDoPdv(QString::fromLatin1(c.resposta)), c.numero) << c.resposta;
}

TEST_F(TillTablesUpload, TheTillsRowsAreReplacedAndOtherTillsKeepTheirs)
{
    // One row for each conversion rule. "000123" becomes 123 and "1.234,5678" becomes 1234.5678.
    // The code "12A" drops its row, and so does the price "doze", but an empty price keeps the row
    // with NULL. A missing DESCMAX is stored as 0.
    produtos({{"000123", "RACAO", "12,5", "18", "7891000100103", "PREMIER", "FID-05", 10.125},
              {"124", "AREIA", "1.234,5678", "FF", "", "", "", QVariant()},
              {"12A", "SEM CODIGO", "1,00", "18", "", "", "", 0.0},
              {"125", "SEM PRECO", "", "II", "", "", "", 0.0},
              {"126", "PRECO RUIM", "doze", "II", "", "", "", 0.0}});
    // The second customer is blank and is copied all the same, which gives the row "3|1||".
    clientes({{"11122233344", "VETERINARIO"}, {"", ""}});
    ScriptedUi ui;
    // Answers are queued before the call because the upload asks while it runs.
    ui.answerInputBox("1");
    QWidget janela;

    SobeTabelasPDV(&janela);

    // One question serves both tables, so products and customers cannot land under different till
    // numbers.
    ASSERT_EQ(ui.inputBoxes().size(), 1);
    EXPECT_EQ(ui.inputBoxes()[0].title, "Numero PDV");
    EXPECT_EQ(ui.inputBoxes()[0].prompt, "Digite o Numero desse PDV");
    EXPECT_EQ(produtosDoBanco(), "3|1|123|12.500000|18|7891000100103|PREMIER|FID-05|10.125000\n3|1|124|1234.567800|FF||||0.000000\n3|1|125|NULL|II||||0.000000\n3|2|60|2.000000|NULL");
    EXPECT_EQ(clientesDoBanco(), "3|1|11122233344|VETERINARIO\n3|1||\n3|2|outro");
    // Customers are copied after the products, so the title ends on one of them; it still names
    // the first, although the blank one was inserted after it.
    EXPECT_EQ(janela.windowTitle(), "Cliente 11122233344");

    // A rerun replaces the till's rows whole.
    produtos({{"200", "NOVO", "3,00", "18", "", "", "", 1.0}});
    // An empty customer table is a valid state of the till: its old rows go and nothing replaces
    // them.
    clientes({});
    ui.answerInputBox("1");
    SobeTabelasPDV(nullptr);
    EXPECT_EQ(produtosDoBanco(), "3|1|200|3.000000|18||||1.000000\n3|2|60|2.000000|NULL");
    EXPECT_EQ(clientesDoBanco(), "3|2|outro");
}

TEST_F(TillTablesUpload, UnderTheSchedulerTheTillNumberComesFromTheSettingOrNothingIsTouched)
{
    produtos({{"7", "RACAO", "1,00", "18", "", "", "", 0.0}});
    clientes({{"1", "A"}});
    setUnattended(true);
    SobeTabelasPDV(nullptr); // no setting: the box answers nothing
    EXPECT_EQ(produtosDoBanco(), "3|1|50|1.000000|NULL\n3|2|60|2.000000|NULL");
    EXPECT_EQ(clientesDoBanco(), "3|1|velho\n3|2|outro");

    // This time till 2 is uploaded and till 1 is the witness, which also shows that the number
    // comes from the setting and is not fixed at 1.
    qputenv("FAUNORA_NUMERO_PDV", "2");
    SobeTabelasPDV(nullptr);
    EXPECT_EQ(produtosDoBanco(), "3|1|50|1.000000|NULL\n3|2|7|1.000000|18||||0.000000");
    EXPECT_EQ(clientesDoBanco(), "3|1|velho\n3|2|1|A");

    QFile log(home.filePath("run.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is compared as raw bytes, so the accented letters below are written as their UTF-8
    // escapes. It covers both runs: the refusal with an empty number and the answer 2.
    const QByteArray texto = log.readAll();
    EXPECT_TRUE(texto.contains("[Numero PDV] Digite o Numero desse PDV -> 2")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Tabelas do PDV n\xc3\xa3o copiadas: o n\xc3\xba" "mero do PDV \"\" n\xc3\xa3o \xc3\xa9 um n\xc3\xba" "mero inteiro"))
        << texto.toStdString();
}

TEST_F(TillTablesUpload, AnAnswerThatIsNoNumberOrAMissingTableTouchesNothing)
{
    produtos({{"7", "RACAO", "1,00", "18", "", "", "", 0.0}});
    ScriptedUi ui;
    // A word instead of a number ends the upload quietly, without an exception.
    ui.answerInputBox("um");
    SobeTabelasPDV(nullptr);
    ui.answerInputBox("1");
    // The product table is there and readable, yet its rows must not be replaced either: the two
    // tables are uploaded together or not at all.
    EXPECT_THROW(SobeTabelasPDV(nullptr), std::runtime_error) << "the till has no customer table";
    EXPECT_EQ(produtosDoBanco(), "3|1|50|1.000000|NULL\n3|2|60|2.000000|NULL");
}

TEST_F(TillTablesUpload, AFailingInsertKeepsTheOldRows)
{
    produtos({{"7", "RACAO", "1,00", "18", "", "", "", 0.0}, {"666", "RECUSADO", "1,00", "18", "", "", "", 0.0}});
    clientes({{"1", "A"}});
    // The trigger lets code 7 in and refuses 666, so the failure comes when the upload has already
    // begun. Finding the old rows afterwards means that the deletes and inserts share one
    // transaction that is rolled back.
    execProdutos("CREATE TRIGGER recusa_produtosPDV BEFORE INSERT ON produtosPDV FOR EACH ROW"
                 " BEGIN IF NEW.codigo = 666 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF; END");
    ScriptedUi ui;
    ui.answerInputBox("1");
    EXPECT_THROW(SobeTabelasPDV(nullptr), DbError);
    // Dropped before the results are compared, and EXPECT_THROW does not leave the test on
    // failure, so the trigger cannot stay behind and refuse rows in later tests.
    execProdutos("DROP TRIGGER recusa_produtosPDV");
    EXPECT_EQ(produtosDoBanco(), "3|1|50|1.000000|NULL\n3|2|60|2.000000|NULL");
    EXPECT_EQ(clientesDoBanco(), "3|1|velho\n3|2|outro");
}

// The scheduler's task "2" over a till's Produto cut after its first record (a copy that stopped),
// whose header claims records of 65535 bytes, counts fewer records than it holds, or has fields of no
// length in records of one byte (forty thousand records of two thousand empty values each): the table
// is damaged, the task stops naming it, and the central copy keeps the till's 7 rows.
TEST_F(TillTablesUpload, ADamagedTillTableStopsTheTaskAndReplacesNothing)
{
    QList<QVariantList> sete;
    for (int i = 1; i <= 7; ++i)
        sete << QVariantList{QString::number(100 + i), "RACAO", "1,00", "18", "", "", "", 0.0};
    produtos(sete);
    clientes({{"1", "A"}});
    ScriptedUi ui;
    ui.answerInputBox("1");
    // A good upload comes first, so that the damaged files below have 7 rows to lose.
    SobeTabelasPDV(nullptr);
    const auto daLoja = [] {
        return rowsProdutos("SELECT COUNT(*) FROM produtosPDV WHERE numeroLoja = 3 AND numeroPDV = 1").join("");
    };
    ASSERT_EQ(daLoja(), "7");

    const QString arquivo = home.filePath("caixa/PRODUTO.DBF");
    const QByteArray inteiro = fileContents(arquivo);
    // In a DBF header, bytes 4 to 7 hold the record count, bytes 8 and 9 the header's length and
    // bytes 10 and 11 the length of a record, all little-endian.
    const int cabecalho = qFromLittleEndian<quint16>(inteiro.constData() + 8),
              registro = qFromLittleEndian<quint16>(inteiro.constData() + 10);
    QByteArray registro65535 = inteiro;
    registro65535[10] = registro65535[11] = char(0xFF);
    // A header that counts 0 or 1 of the 7 records that follow it (a writer that stopped before it
    // updated the header).
    const auto contando = [&inteiro](char registros) {
        QByteArray b = inteiro;
        // The count's low byte comes first: contando(1) writes 01 00 00 00. The 7 records
        // themselves stay in the file, so header and contents disagree.
        b.replace(4, 4, QByteArray(1, registros) + QByteArray(3, '\0'));
        return b;
    };
    const QString vazios = home.filePath("vazios.dbf");
    writeDbfOfEmptyFields(vazios, {"CODIGO", "DESCR", "PRECO", "TRIBUT", "COD_ALT", "CONFIG3", "CONFIG4", "DESCMAX"}, 40000);
    registerScreens_batch();
    // The task is started through the dispatcher rather than by calling SobeTabelasPDV, because
    // the expected message carries the prefix that names the task.
    Parametro[0] = QStringLiteral("2");
    for (const QByteArray& danificada :
         {inteiro.left(cabecalho + registro), registro65535, contando(0), contando(1), fileContents(vazios)}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(danificada);
        f.close();
        // A fresh log for each damaged file, so that the check at the end of the loop sees only
        // this run's lines.
        QFile::remove(home.filePath("run.log"));
        ui.answerInputBox("1");
        // Caught by hand because the text matters: it has to name the task and the full path of
        // the damaged table.
        try {
            despachaLote(QStringLiteral("A4"), nullptr);
            ADD_FAILURE() << "a damaged table must stop the task";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString("Lote, tarefa 2 (tabelas do PDV): Tabela %1 danificada").arg(arquivo));
        }
        // The count would be 0 if the old rows were deleted before the table was checked, and
        // below 7 if only the readable records were copied.
        EXPECT_EQ(daLoja(), "7");
        const QByteArray log = fileContents(home.filePath("run.log"));
        EXPECT_FALSE(log.contains("copiadas") || log.contains("tarefa 2 conclu")) << log.toStdString();
    }
}

// A whole Produto (7 of 7 records) that the till's program left followed by padding, 200 end marks
// or 200 zeros: the padding is no record, and task "2" copies the 7 rows.
TEST_F(TillTablesUpload, PaddingAfterTheLastRecordIsNoRecord)
{
    QList<QVariantList> sete;
    for (int i = 1; i <= 7; ++i)
        sete << QVariantList{QString::number(100 + i), "RACAO", "1,00", "18", "", "", "", 0.0};
    produtos(sete);
    clientes({{"1", "A"}});
    const QString arquivo = home.filePath("caixa/PRODUTO.DBF");
    const QByteArray inteiro = fileContents(arquivo);
    ScriptedUi ui;
    // 0x1A is the end-of-file mark of the DBF format.
    for (const char padding : {'\x1A', '\0'}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A record here is 82 bytes: the deletion flag and 81 bytes of fields. The 200 bytes of
        // padding could therefore pass for two more records if the reader went by the size of the
        // file.
        f.write(inteiro + QByteArray(200, padding));
        f.close();
        // Removes the rows of the previous round, so that the 7 found below can only come from
        // this file.
        execProdutos("DELETE FROM produtosPDV WHERE numeroLoja = 3 AND numeroPDV = 1");
        ui.answerInputBox("1");
        SobeTabelasPDV(nullptr);
        // Listing the codes instead of counting them also exposes a duplicate or a blank extra
        // row.
        EXPECT_EQ(rowsProdutos("SELECT GROUP_CONCAT(codigo ORDER BY codigo) FROM produtosPDV WHERE numeroLoja = 3 AND numeroPDV = 1"),
                  QStringList{"101,102,103,104,105,106,107"})
            << int(padding);
    }
}

} // namespace
