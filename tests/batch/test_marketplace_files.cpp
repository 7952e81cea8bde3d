// The marketplace catalogue files (sub-task 6): one file per store of a view over the real products
// table, written in the code page of the stores with CR LF, each mailed twice through a real SMTP
// peer on loopback.
#include "batch/ArquivosRappi.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "support/CoreDbTest.h"
#include "support/ProgramFolder.h"
#include "support/SmtpPeer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Day and month differ and are both below ten, so a swapped order or a lost leading zero shows in
// the file name 05032024 and in the subject 20240305.
const QDate kDiaDoArquivo(2024, 3, 5);

class MarketplaceFiles : public CoreDbTest {
protected:
    void SetUp() override
    {
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the database is touched.
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(peer.isRunning()) << peer.startError().toStdString();
        truncateTables({"faunoradb2.produtos"});
        // The view lies outside the program: here store 12 offers products 1 to 3, store 15 the rest.
        execProdutos("CREATE OR REPLACE VIEW viewRappi AS SELECT IF(codigo <= 3, '12', '15') AS store_id,"
                     " codigo AS id, cod_alt AS gtin, descr AS name, descr AS `Descrição`, config3 AS trademark,"
                     " config2 AS tipo, peso AS volume, unidade AS Unidade, peso_liquido AS `Peso médio`,"
                     " preco AS price, config1 AS `Tipo de produto*`, RappiCorredor AS category_first_level,"
                     " RappiSubCorredor AS category_second_level, urlFoto AS Imagem, 7 AS stock,"
                     " 1 AS is_available FROM produtos WHERE Rappi = 1");
        // The program folder decides where the Rappi folder is made, and the clock fixes the date
        // in names and subjects. Both are process-wide and are put back in TearDown.
        setProgramFolderForTests(home.path());
        setClockForTests(QDateTime(kDiaDoArquivo, QTime(6, 0)));
        pointMailAccountAt(peer);
        qputenv("FAUNORA_RAPPI_MAIL_CHAIN", "digital@faunora.test");
        qputenv("FAUNORA_RAPPI_MAIL_MARKETPLACE", "catalogo@marketplace.test");
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        setUnattended(true); // sub-task 6 runs only in batch runs
        // The mail window sends at once when shown (it would wait a second first).
        setScreenShowHook([this](QWidget* w, bool) {
            return sendsMailAtOnce(w, [this] { filesWhenMailed << QDir(home.filePath("Rappi")).entryList(QDir::Files).join(u','); });
        });
    }
    // GoogleTest runs this after a skipped or failed SetUp as well, so it relies on nothing SetUp
    // has made.
    void TearDown() override
    {
        // The hook captures this fixture and would be left with a dangling pointer once the test
        // object is destroyed.
        setScreenShowHook(nullptr);
        setUnattended(false);
        resetClockForTests();
        setProgramFolderForTests(QString());
        clearMailAccountSettings();
        for (const char* n : {"FAUNORA_RAPPI_MAIL_CHAIN", "FAUNORA_RAPPI_MAIL_MARKETPLACE", "FAUNORA_RUN_LOG"})
            qunsetenv(n);
    }
    // Code 1 gets the barcode 789100001. The second aisle and the picture are not filled in, which
    // is why the expected lines have empty fields after 001-RACOES.
    static void produto(int codigo, const QString& descr, const QVariant& pesoLiquido = 0.5)
    {
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, peso, peso_liquido, unidade, config1, config2,"
                     " config3, Rappi, RappiCorredor) VALUES (?, ?, ?, 12.5, 1, ?, 'UN', 'CAES', 'RACAO', 'MARCA', 1, '001-RACOES')",
                     {codigo, QStringLiteral("78910000%1").arg(codigo), descr, pesoLiquido});
    }
    // The file name writes the date as day, month, year, unlike the mail's subject, which starts
    // with the year.
    QString arquivo(const QString& loja) const { return home.filePath("Rappi/" + loja + "_05032024.CSV"); }

    SmtpPeer peer;
    TempProgramFolder home;
    QStringList filesWhenMailed;
};

} // namespace

TEST_F(MarketplaceFiles, EachStoreGetsItsFileMailedToTheMailboxThenTheMarketplace)
{
    // Products 1 to 3 fall to store 12 and 4 and 5 to store 15, as the view divides them.
    produto(1, "RACAO; SACO 1KG", QVariant()); // a ";" and a NULL
    produto(2, "PETISCO\r\nBIFINHO");          // a line break
    produto(3, "SHAMPOO");
    produto(4, "BRINQUEDO");
    produto(5, "COLEIRA");

    // The result is the number of files, one for each store, not of products or mails.
    EXPECT_EQ(GeraArquivosRappi(), 2);

    const QByteArray doze = fileContents(arquivo("12"));
    const QList<QByteArray> linhas = doze.split('\n');
    ASSERT_EQ(linhas.size(), 5) << "header, three lines and the end of the last";
    // The accented letters are single bytes of the stores' code page, not UTF-8. The literal is
    // broken after \xe9 because the d of "dio" would otherwise be read as another hexadecimal
    // digit.
    EXPECT_EQ(linhas[0], QByteArray("store_id;id;gtin;name;Descri\xe7\xe3o;trademark;tipo;volume;Unidade;Peso m\xe9"
                                    "dio;price;Tipo de produto*;category_first_level;category_second_level;Imagem;"
                                    "stock;is_available\r"));
    // The semicolon becomes a space and the one after it stays, hence two spaces. The NULL net
    // weight is an empty field and 12.5 is written with a comma. The line is searched for
    // anywhere, so the order of products is not fixed here.
    EXPECT_TRUE(linhas.contains("12;1;789100001;RACAO  SACO 1KG;RACAO  SACO 1KG;MARCA;RACAO;1;UN;;12,5;CAES;001-RACOES;;;7;1\r"))
        << doze.toStdString();
    // The CR and the LF each turn into a space, so the record stays on one line.
    EXPECT_TRUE(linhas.contains("12;2;789100002;PETISCO  BIFINHO;PETISCO  BIFINHO;MARCA;RACAO;1;UN;0,5;12,5;CAES;001-RACOES;;;7;1\r"))
        << doze.toStdString();
    EXPECT_EQ(linhas[4], QByteArray());
    // A header and two products, each ended by CR LF.
    EXPECT_EQ(fileContents(arquivo("15")).count("\r\n"), 3);

    // Two stores with two recipients each make four messages. The wait is needed because the peer
    // may still be receiving when the generator returns.
    ASSERT_TRUE(peer.waitForMessages(4, 10000));
    QStringList enviados;
    for (const ReceivedMail& m : peer.messages())
        enviados << m.rcptTos.join(u',') + u' ' + QString::fromLatin1(m.content).section("Subject: ", 1).section(u'\r', 0, 0);
    // The order is by store first and recipient second: both mails of store 12 leave before store
    // 15 begins.
    EXPECT_EQ(enviados, QStringList({"digital@faunora.test 12_20240305.CSV", "catalogo@marketplace.test 12_20240305.CSV",
                                     "digital@faunora.test 15_20240305.CSV", "catalogo@marketplace.test 15_20240305.CSV"}));
    EXPECT_EQ(filesWhenMailed, QStringList({"12_05032024.CSV", "12_05032024.CSV", "12_05032024.CSV,15_05032024.CSV",
                                            "12_05032024.CSV,15_05032024.CSV"}))
        << "each file is written, then mailed, before the next";
    const QByteArray primeiro = peer.messages().value(0).content;
    EXPECT_TRUE(primeiro.contains("From: Gerador de Arquivos Faunora <")) << primeiro.toStdString();
    // The body is looked for in base64, as the mail encodes it.
    EXPECT_TRUE(primeiro.contains(QByteArray("Segue Arquivo Anexo").toBase64())) << primeiro.toStdString();
    // The attachment runs from the blank line after its file name header to the next MIME
    // boundary. Line breaks inside it do no harm, because fromBase64 skips characters outside its
    // alphabet by default.
    const QString anexo = QString::fromLatin1(primeiro).section("filename=\"12_05032024.CSV\"\r\n\r\n", 1).section("\r\n--", 0, 0);
    EXPECT_EQ(QByteArray::fromBase64(anexo.toLatin1()), doze) << "the whole file attached";
}

TEST_F(MarketplaceFiles, AMailNotSentIsLoggedAndTheRunGoesOn)
{
    // Replaces the port set in SetUp by one where nothing listens, so every connection is refused.
    qputenv("FAUNORA_SMTP_PORT", QByteArray::number(closedLoopbackPort())); // the mail server refuses
    produto(1, "RACAO");
    produto(4, "BRINQUEDO");
    // The count is still 2, as it reflects files written and not mails delivered.
    EXPECT_EQ(GeraArquivosRappi(), 2);
    EXPECT_TRUE(QFile::exists(arquivo("12")) && QFile::exists(arquivo("15")));
    // Four windows were shown, so a first failure stopped neither the other recipient nor the next
    // store.
    EXPECT_EQ(filesWhenMailed.size(), 4);
    const QByteArray log = fileContents(home.filePath("run.log"));
    // Each file fails once for each of its two recipients. The log is searched in UTF-8, unlike
    // the catalogue files.
    EXPECT_EQ(log.count("Email 12_20240305.CSV n\xc3\xa3o enviado"), 2) << log.toStdString();
    EXPECT_EQ(log.count("Email 15_20240305.CSV n\xc3\xa3o enviado"), 2) << log.toStdString();
}

// A contact that is not configured is said once for the run, not as a failed mail of each file; the
// mailbox still gets every file.
TEST_F(MarketplaceFiles, ARecipientNotConfiguredIsLoggedOnceAndTheOtherGetsEveryFile)
{
    qunsetenv("FAUNORA_RAPPI_MAIL_MARKETPLACE");
    produto(1, "RACAO");
    produto(4, "BRINQUEDO");
    EXPECT_EQ(GeraArquivosRappi(), 2);
    ASSERT_TRUE(peer.waitForMessages(2, 10000));
    // Only the configured mailbox gets a mail window, one for each file. The missing recipient is
    // dropped before any window opens.
    EXPECT_EQ(filesWhenMailed.size(), 2);
    const QByteArray log = fileContents(home.filePath("run.log"));
    // Two files are made, so a count of 1 shows that the notice belongs to the run and not to the
    // file.
    EXPECT_EQ(log.count("FAUNORA_RAPPI_MAIL_MARKETPLACE n\xc3\xa3o est\xc3\xa1 definido"), 1) << log.toStdString();
    EXPECT_FALSE(log.contains("n\xc3\xa3o enviado")) << log.toStdString();
}

TEST_F(MarketplaceFiles, AnEmptyViewWritesNoFileAndSendsNoMail)
{
    produto(1, "RACAO");
    // The view selects only rows with Rappi = 1, so this leaves it valid but without rows, a
    // different case from a view that cannot be read.
    execProdutos("UPDATE produtos SET Rappi = 0");
    EXPECT_EQ(GeraArquivosRappi(), 0);
    // Not even the folder is made when there is nothing to write.
    EXPECT_FALSE(QDir(home.filePath("Rappi")).exists());
    EXPECT_TRUE(filesWhenMailed.isEmpty());
}

// The view is the chain's own, kept with the marketplace partner, and the schema upgrade does not
// make it: where it is missing, refers to a table the database lacks or has no store column, the
// failure names the view and who makes it, never the upgrade's command, and no file is written.
TEST_F(MarketplaceFiles, AViewThatCannotBeReadIsNamedAsTheChainsOwnWithoutTheUpgradeCommand)
{
    produto(1, "RACAO");
    // The cases run in this order on the same database: the second makes the view the first
    // dropped, and the third replaces the broken one. SetUp recreates the proper view for the next
    // test. Each case ends with a piece of the database server's own message that must survive in
    // the error.
    const struct { const char* how; QStringList statements; const char* server; } cases[] = {
        {"missing", {"DROP VIEW viewRappi"}, "doesn't exist"},
        {"over a table gone",
         {"CREATE TABLE rappi_sai (store_id INT)", "CREATE OR REPLACE VIEW viewRappi AS SELECT store_id FROM rappi_sai",
          "DROP TABLE rappi_sai"},
         "references invalid table(s)"},
        {"without store_id", {"CREATE OR REPLACE VIEW viewRappi AS SELECT codigo AS loja FROM produtos"}, "Unknown column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        for (const QString& statement : c.statements)
            execProdutos(statement);
        try {
            GeraArquivosRappi();
            // Does not end the test, so the remaining cases are still tried.
            ADD_FAILURE() << "the view was read";
        } catch (const DbError& e) {
            // Only DbError is caught, so a failure of another type escapes and fails the test.
            const QString text = e.text();
            EXPECT_TRUE(text.startsWith(QString::fromUtf8("A visão viewRappi do banco faunoradb2"))) << e.what();
            EXPECT_TRUE(text.contains(QString::fromUtf8("quem a mantém para a rede e o parceiro de entregas deve criá-la ou"
                                                        " corrigi-la")))
                << e.what();
            EXPECT_FALSE(text.contains("upgrade-central")) << e.what();
            EXPECT_TRUE(text.contains(QLatin1String(c.server))) << "the server's text after it: " << e.what();
        }
        // Checked after every case: the failure must come before the folder is created, not after
        // a partial file.
        EXPECT_FALSE(QDir(home.filePath("Rappi")).exists());
        EXPECT_TRUE(filesWhenMailed.isEmpty());
    }
}

TEST(MarketplaceFields, NamesAndValuesAsTheFileWritesThem)
{
    EXPECT_EQ(nomeArquivoRappi("12", QDate(2024, 3, 5)), "12_05032024.CSV");
    EXPECT_EQ(assuntoArquivoRappi("12", QDate(2024, 3, 5)), "12_20240305.CSV");
    // Each slash becomes an underscore while the dots stay. Without a separator the two dots are
    // just part of a name and cannot lead out of the folder.
    EXPECT_EQ(nomeArquivoRappi("../12/x", QDate(2024, 3, 5)), ".._12_x_05032024.CSV") << "never another folder";
    // The flag marks a decimal column: its text 12.50 is then read as a number, which drops the
    // last zero and writes the comma. Semicolon, LF and CR each become one space.
    const struct { QVariant valor; bool decimal; const char* texto; } cases[] = {
        {QVariant(), false, ""},
        {QVariant(QMetaType::fromType<QString>()), false, ""},
        {QVariant(12.5), false, "12,5"},
        {QVariant("12.50"), true, "12,5"},   // a decimal column as the driver may hand it over
        {QVariant(7), false, "7"},
        {QVariant(QDate(2024, 3, 5)), false, "05/03/2024"},
        {QVariant("A;B\nC\rD"), false, "A B C D"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(campoRappi(c.valor, c.decimal), QString::fromUtf8(c.texto)) << c.texto;
}
