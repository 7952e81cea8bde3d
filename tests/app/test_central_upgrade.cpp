// A chain's central database made by an older program, brought up to this version by
// `faunora-admin upgrade-central`: the schemas of the tree before the invoice check's turn table
// (with its demo chain) stop the invoice check, the automatic campaigns and the loyalty messages, each
// naming the missing object and the command; after the command (run twice, the second adding nothing)
// they record, schedule and send again. Older schemas still come out with today's tables, columns and
// keys, the columns defined otherwise named; rows that share a CPF hold back its unique key alone.
// Everything runs on a MariaDB server of the test's own, so the shared one keeps today's schemas.
#include "ThrowAwayServer.h"
#include "batch/ControleConector.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/schema/TableShape.h"
#include "core/schema/UpgradeCentral.h"
#include "platform/CentralDb.h"
#include "platform/DbError.h"
#include "receiving/ValidaXML.h"
#include "support/Controls.h"
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "support/SessionRows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace faunora {
void registerAllScreens();
}

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kHistory = QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/tests/fixtures/central-history/");
const QString kBeforeTheTurnTable = QStringLiteral("60c88ab-before-the-turn-table");
const QString kFirst = QStringLiteral("2885f0c-first");
const QString kCodesAsText = QStringLiteral("93c9fcc-promotion-codes-as-text");

// The settings a run of the invoice check reads, set for a test and cleared after it.
const char* const kUpgradeRunSettings[] = {"FAUNORA_NFE_BUYER_PHONE_1", "FAUNORA_NFE_BUYER_PHONE_2", "FAUNORA_RUN_LOG"};

class CentralUpgrade : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (ThrowAwayServer::installed())
            s_server = new ThrowAwayServer;
    }
    static void TearDownTestSuite()
    {
        CentralDb::closeAll();
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        if (!s_server)
            GTEST_SKIP() << "no MariaDB server on this machine";
        ASSERT_TRUE(s_server->started());
        resetProcessContext();
        CnStringProdutos = s_server->connectionText(QStringLiteral("faunoradb2"));
        CnStringClientes = s_server->connectionText(QStringLiteral("faunoradb4"));
        qputenv("FAUNORA_NFE_BUYER_PHONE_1", "11911110001");
        qputenv("FAUNORA_NFE_BUYER_PHONE_2", "11922220002");
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
    }
    void TearDown() override
    {
        for (const char* s : kUpgradeRunSettings)
            qunsetenv(s);
        setCommandForTests(QString());
        CentralDb::closeAll();
        resetProcessContext();
    }

    // Both schemas as a version's scripts made them, with its demo chain when the version keeps one.
    static void loadVersion(const QString& version)
    {
        CentralDb::closeAll(); // dropping a schema waits for the sessions that use it
        for (const QString& folder : {QStringLiteral("central"), QStringLiteral("demo")}) {
            const QDir dir(kHistory + version + u'/' + folder);
            for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
                ASSERT_EQ(s_server->runFile(dir.filePath(file)), QString()) << qPrintable(file);
        }
    }
    // Today's db/central as schemas referencia2 and referencia4, beside the chain's, to compare with.
    static void loadToday()
    {
        for (const char* schema : {"faunoradb2", "faunoradb4"}) {
            QFile file(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/db/central/%1.sql").arg(QLatin1String(schema)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray script = file.readAll();
            script.replace("faunoradb2", "referencia2").replace("faunoradb4", "referencia4");
            ASSERT_EQ(s_server->run(script), QString()) << schema;
        }
    }
    static QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        CentralDb db(CnStringProdutos);
        return joinedRows(db, sql, params);
    }

    // The environment of a program of the build run against the test's server, in the test's folder.
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAUNORA_HOME", home.path());
        env.insert("FAUNORA_CNSTRING_PRODUTOS", CnStringProdutos);
        env.insert("FAUNORA_CNSTRING_CLIENTES", CnStringClientes);
        env.insert("FAUNORA_REMOTE_CONFIG_URL", "");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    // A run of a program of the build; its status, what it wrote in `out`.
    int runProgram(const QString& program, const QStringList& arguments, QByteArray& out) const
    {
        QProcess run;
        run.setProcessEnvironment(programEnvironment());
        run.start(program, arguments);
        if (!run.waitForFinished(120000)) {
            run.kill();
            run.waitForFinished();
            return -1;
        }
        out = run.readAllStandardOutput() + run.readAllStandardError();
        return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -2;
    }
    int upgrade(QByteArray& out) const
    {
        return runProgram(QStringLiteral(FAUNORA_ADMIN_EXECUTABLE), {QStringLiteral("upgrade-central")}, out);
    }
    static QStringList linesOf(const QByteArray& out) { return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts); }

    // The demo's supplier invoices of the version, in the program folder's incoming folder.
    void copyInvoices() const
    {
        const QDir from(kHistory + kBeforeTheTurnTable + QStringLiteral("/nfe"));
        QDir().mkpath(home.filePath("nfe"));
        for (const QString& file : from.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from.filePath(file), home.filePath("nfe/" + file))) << qPrintable(file);
    }
    QString runLog() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }

    // What today's schemas hold that the chain's lack after the upgrade ("tabela T", "coluna T.C",
    // "chave T.K"), and the columns the chain defines otherwise ("T.C"), for both schemas.
    struct Comparison {
        QStringList missing;
        QStringList otherwise;
    };
    static Comparison compareWithToday()
    {
        Comparison found;
        for (const char* n : {"2", "4"}) {
            const QVariantList schemas{QStringLiteral("referencia") + n, QStringLiteral("faunoradb") + n};
            for (const QString& table : rows(kMissingTables, schemas))
                found.missing << QStringLiteral("tabela ") + table;
            for (const QString& column : rows(kColumnsOtherwise, schemas)) {
                const QStringList parts = column.split(u'|');
                (parts[2] == QLatin1String("1") ? found.missing : found.otherwise)
                    << (parts[2] == QLatin1String("1") ? QStringLiteral("coluna ") : QString()) + parts[0] + u'.' + parts[1];
            }
            for (const QString& key : rows(kMissingKeys, schemas))
                found.missing << QStringLiteral("chave ") + QString(key).replace(u'|', u'.');
        }
        found.otherwise.sort();
        return found;
    }
    // The columns the upgrade's lines name as left as they are ("T.C"), in order.
    static QStringList namedAsKept(const QByteArray& out)
    {
        static const QRegularExpression kept(QStringLiteral("coluna (\\S+) mantida como está"));
        QStringList columns;
        for (auto it = kept.globalMatch(QString::fromUtf8(out)); it.hasNext();)
            columns << it.next().captured(1);
        columns.sort();
        return columns;
    }
    static inline const QString kMissingTables = QStringLiteral(
        "SELECT r.TABLE_NAME FROM information_schema.TABLES r WHERE r.TABLE_SCHEMA = ? AND r.TABLE_TYPE = 'BASE TABLE'"
        " AND NOT EXISTS (SELECT 1 FROM information_schema.TABLES u WHERE u.TABLE_SCHEMA = ? AND u.TABLE_NAME = r.TABLE_NAME)");
    static inline const QString kColumnsOtherwise = QStringLiteral(
        "SELECT r.TABLE_NAME, r.COLUMN_NAME, u.COLUMN_NAME IS NULL FROM information_schema.COLUMNS r"
        " JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = ? AND r.TABLE_SCHEMA = t.TABLE_SCHEMA AND t.TABLE_NAME = r.TABLE_NAME"
        " AND t.TABLE_TYPE = 'BASE TABLE'"
        " LEFT JOIN information_schema.COLUMNS u ON u.TABLE_SCHEMA = ? AND u.TABLE_NAME = r.TABLE_NAME AND u.COLUMN_NAME = r.COLUMN_NAME"
        " WHERE (u.COLUMN_NAME IS NULL OR NOT (u.COLUMN_TYPE <=> r.COLUMN_TYPE AND u.IS_NULLABLE <=> r.IS_NULLABLE"
        " AND u.COLUMN_DEFAULT <=> r.COLUMN_DEFAULT AND u.EXTRA <=> r.EXTRA AND u.GENERATION_EXPRESSION <=> r.GENERATION_EXPRESSION))"
        " ORDER BY r.TABLE_NAME, r.COLUMN_NAME");
    static inline const QString kMissingKeys = QStringLiteral(
        "SELECT r.TABLE_NAME, r.INDEX_NAME FROM (SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, GROUP_CONCAT(LOWER(COLUMN_NAME)"
        " ORDER BY SEQ_IN_INDEX) AS colunas FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ?"
        " GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE) r LEFT JOIN (SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE,"
        " GROUP_CONCAT(LOWER(COLUMN_NAME) ORDER BY SEQ_IN_INDEX) AS colunas FROM information_schema.STATISTICS"
        " WHERE TABLE_SCHEMA = ? GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE) u ON u.TABLE_NAME = r.TABLE_NAME"
        " AND u.INDEX_NAME = r.INDEX_NAME AND u.NON_UNIQUE = r.NON_UNIQUE AND u.colunas = r.colunas"
        " WHERE u.INDEX_NAME IS NULL ORDER BY r.TABLE_NAME, r.INDEX_NAME");

    static inline ThrowAwayServer* s_server = nullptr;
    TempProgramFolder home;
};

} // namespace

// A column the database defines otherwise takes this version's definition only where nothing stored
// changes; anything else is left as it is (and named).
TEST(CentralUpgradeRules, AColumnIsRedefinedOnlyWhereNothingStoredChanges)
{
    const struct { const char* current; const char* wanted; bool takes; } cases[] = {
        {"varchar(20) NOT NULL DEFAULT ''", "varchar(40) NOT NULL DEFAULT ''", true},
        {"varchar(40) NOT NULL DEFAULT ''", "varchar(20) NOT NULL DEFAULT ''", false},
        {"int(11) NOT NULL DEFAULT 0", "int(11) DEFAULT 0", true},
        {"int(11) DEFAULT NULL", "int(11) NOT NULL DEFAULT 0", false},
        {"varchar(9) NOT NULL DEFAULT ''", "varchar(10) DEFAULT NULL", true},
        {"datetime DEFAULT NULL", "datetime DEFAULT current_timestamp() ON UPDATE current_timestamp()", true},
        {"datetime DEFAULT NULL", "datetime DEFAULT '2000-01-01 00:00:00'", true},
        {"varchar(20) NOT NULL DEFAULT ''", "int(11) NOT NULL DEFAULT 0", false},
        {"int(11) DEFAULT NULL", "varchar(40) DEFAULT NULL", false},
        {"decimal(15,4) DEFAULT NULL", "decimal(18,6) DEFAULT NULL", false},
        {"varchar(20) GENERATED ALWAYS AS (`a`) STORED", "varchar(20) GENERATED ALWAYS AS (nullif(`a`,'')) STORED", false},
        {"varchar(20) NOT NULL DEFAULT ''", "varchar(20) NOT NULL DEFAULT ''", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(columnMayTake(QLatin1String(c.current), QLatin1String(c.wanted)), c.takes) << c.current << " -> " << c.wanted;
}

// Each statement the server refuses for want of a table, a column, a view's tables or an index names
// the object and the command that adds it, the server's text after it; any other refusal keeps the
// server's text alone.
TEST_F(CentralUpgrade, AStatementOnAMissingObjectNamesItAndTheCommand)
{
    loadVersion(kBeforeTheTurnTable);
    ASSERT_EQ(s_server->run("CREATE TABLE faunoradb4.sai_logo (a INT); CREATE VIEW faunoradb4.vw_sem_tabela AS"
                            " SELECT a FROM faunoradb4.sai_logo; DROP TABLE faunoradb4.sai_logo;"),
              QString());
    const struct { const char* schema; const char* sql; const char* named; const char* server; } cases[] = {
        {"faunoradb2", "SELECT gravacoes FROM nfeRecebidaVez WHERE id = 1",
         "O banco central não tem a tabela faunoradb2.nfeRecebidaVez, que esta versão do programa usa",
         "Table 'faunoradb2.nfeRecebidaVez' doesn't exist"},
        {"faunoradb4", "SELECT idCupomFiscalItens FROM fidelidadeCompras",
         "O banco central não tem a coluna idCupomFiscalItens, que esta versão do programa usa", "Unknown column"},
        {"faunoradb4", "SELECT a FROM vw_sem_tabela",
         "A visão faunoradb4.vw_sem_tabela do banco central se refere a tabelas ou colunas que ele não tem",
         "references invalid table(s)"},
        {"faunoradb2", "SELECT codigo FROM produtos FORCE INDEX (ix_que_falta)",
         "O banco central não tem o índice ix_que_falta da tabela produtos, que esta versão do programa usa",
         "doesn't exist in table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            CentralDb db(s_server->connectionText(QLatin1String(c.schema)));
            db.query(QLatin1String(c.sql));
            ADD_FAILURE() << "the statement ran";
        } catch (const DbError& e) {
            const QString text = e.text();
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.named) + ": rode faunora-admin upgrade-central")) << e.what();
            const qsizetype server = text.indexOf(QStringLiteral("Resposta do servidor: "));
            EXPECT_GT(server, 0) << e.what();
            EXPECT_TRUE(text.mid(server).contains(QLatin1String(c.server))) << e.what();
        }
    }
    try {
        CentralDb db(s_server->connectionText(QStringLiteral("faunoradb4")));
        db.execute(QStringLiteral("INSERT INTO clientes (nome, cpf) VALUES ('A', '1'), ('B', '1')"));
        ADD_FAILURE() << "two customers of one CPF";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.duplicateKey());
        EXPECT_FALSE(e.text().contains(QStringLiteral("upgrade-central"))) << e.what();
    }
}

// The invoice check's screen on that database: "Processa Lista", recording, over the demo's two
// invoices says that the turn table is missing and which command adds it, and records nothing.
TEST_F(CentralUpgrade, TheInvoiceScreenSaysForEachInvoiceWhichTableIsMissingAndTheCommand)
{
    loadVersion(kBeforeTheTurnTable);
    copyInvoices();
    ScriptedUi ui;
    ui.answerMsgBox(vbYes); // "Processar todas as notas?"
    ValidaXML screen;
    screen.show();
    QApplication::processEvents();
    auto* record = child<QCheckBox>(&screen, "CHK_NOTIFICA"); // record and tell the buyers
    clickAt(record, QPoint(6, record->height() / 2));
    ASSERT_TRUE(record->isChecked());
    clickAt(child<QPushButton>(&screen, "cmdLista"));

    const QStringList said = ui.prompts().filter(QStringLiteral("a tabela faunoradb2.nfeRecebidaVez"));
    EXPECT_FALSE(said.isEmpty()) << ui.prompts().join("\n---\n").toStdString();
    for (const QString& prompt : said)
        EXPECT_TRUE(prompt.contains(QStringLiteral("rode faunora-admin upgrade-central"))) << prompt.toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM nfeRecebida"), QStringList{"0"});
}

// The chain of the tree before the turn table updates its program. Its automatic campaigns stop on
// the missing purchase table, its loyalty messages on a column their tables and view lack, the run
// log naming each and the command. The command adds what this
// version needs and says so; run again it adds nothing. Then the unattended invoice check records both
// demo invoices, and the loyalty messages and the automatic campaigns, run from the scheduler's
// buttons, count, schedule and send what the demo's receipts give them.
TEST_F(CentralUpgrade, AChainFromBeforeTheTurnTableGetsItsInvoiceCheckCampaignsAndLoyaltyMessagesBack)
{
    loadVersion(kBeforeTheTurnTable);
    HttpStub gateway;
    const QString template_ = gateway.url("/envio?fone=<CELULAR>&texto=<MSG>");
    ASSERT_EQ(s_server->run(QStringLiteral("UPDATE faunoradb2.urlSMS SET url = '%1' WHERE ativo = 1").arg(template_).toUtf8()),
              QString());
    urlSMS = template_;
    registerAllScreens();
    setCommandForTests("AC");
    ControleConector scheduler;
    scheduler.show();
    QApplication::processEvents();
    clickAt(child<QPushButton>(&scheduler, "cmd_Executa(0)")); // task 3, the automatic campaigns
    clickAt(child<QPushButton>(&scheduler, "cmd_Executa(1)")); // task 5, the loyalty messages
    const struct { const char* slot; const char* named; } stopped[] = {
        {"[Erro] Agendador, slot 0: ", "a tabela faunoradb4.campanhaAutomaticaCompra"},
        {"[Erro] Agendador, slot 1: ", "O banco central não tem a coluna "},
    };
    for (const auto& s : stopped) {
        const QStringList failed = runLog().split(u'\n').filter(QLatin1String(s.slot));
        ASSERT_EQ(failed.size(), 1) << runLog().toStdString();
        EXPECT_TRUE(failed[0].contains(QString::fromUtf8(s.named))) << failed[0].toStdString();
        EXPECT_TRUE(failed[0].contains(QStringLiteral("rode faunora-admin upgrade-central"))) << failed[0].toStdString();
    }
    EXPECT_EQ(gateway.requestCount(), 0);

    QByteArray first, second;
    ASSERT_EQ(upgrade(first), 0) << first.toStdString();
    const QStringList added = linesOf(first);
    for (const char* change : {"faunoradb2: tabela nfeRecebidaVez criada.", "faunoradb2: linha incluída em nfeRecebidaVez: ",
                               "faunoradb4: tabela campanhaAutomaticaCompra criada.",
                               "faunoradb4: coluna fidelidadeCompras.idCupomFiscalItens incluída: ",
                               "faunoradb4: coluna fidelidadeCompras.idFidelidadeAdesao incluída: ",
                               "faunoradb4: chave única ux_fidelidadeCompras_linha incluída em fidelidadeCompras: ",
                               "faunoradb4: visão faunoradb4.vw_ultimasComprasCPF refeita pela definição do programa, pois lhe "
                               "faltava: idcupomFiscalItens. Definição anterior, para comparar: CREATE "})
        EXPECT_EQ(added.filter(QString::fromUtf8(change)).size(), 1) << change << "\n" << first.toStdString();
    EXPECT_TRUE(added.last().endsWith(QString::fromUtf8(" feita(s): o banco central tem o que esta versão do programa usa.")))
        << first.toStdString();
    EXPECT_EQ(added.filter(QStringLiteral("mantida como está")), QStringList()) << "nothing defined otherwise since then";
    ASSERT_EQ(upgrade(second), 0) << second.toStdString();
    EXPECT_EQ(linesOf(second).mid(1),
              QStringList{QString::fromUtf8("Nada foi incluído: o banco central tem o que esta versão do programa usa.")});

    // The invoice check, unattended: both demo invoices recorded, each in its own recording.
    copyInvoices();
    QByteArray checked;
    ASSERT_EQ(runProgram(QStringLiteral(FAUNORA_EXECUTABLE), {QStringLiteral("AXA")}, checked), 0) << checked.toStdString();
    EXPECT_EQ(rows("SELECT numeroNota, COUNT(*), COUNT(DISTINCT idNFE) FROM nfeRecebida GROUP BY numeroNota ORDER BY numeroNota"),
              QStringList({"7001|2|1", "7002|2|1"}));
    EXPECT_EQ(rows("SELECT gravacoes > 0 FROM nfeRecebidaVez"), QStringList{"1"}) << "the recordings took their turn";
    EXPECT_EQ(QDir(home.filePath("nfe/Processado")).entryList(QDir::Files).size(), 2);

    EXPECT_EQ(gateway.requestCount(), 2) << "the invoice with differences told to both buyers";

    // The loyalty messages (slot 1): each of the twelve enrolled lines of the six receipts after the
    // watermark counted once by its own key, and told.
    clickAt(child<QPushButton>(&scheduler, "cmd_Executa(1)"));
    EXPECT_EQ(rows("SELECT idCupomFiscal, COUNT(DISTINCT idCupomFiscalItens), SUM(SMS_ENVIADO = 1) FROM faunoradb4.fidelidadeCompras"
                   " GROUP BY idCupomFiscal ORDER BY idCupomFiscal"),
              QStringList({"2310|2|2", "2325|2|2", "2340|2|2", "2355|2|2", "2370|2|2", "2385|2|2"}));
    EXPECT_EQ(rows("SELECT comprasRealizadas FROM faunoradb4.fidelidadeAdesao"), QStringList{"15"});
    EXPECT_EQ(gateway.requestCount(), 2 + 12);

    // The automatic campaigns (slot 0): each of the six purchases handled once; the campaign's three
    // coupons go out in the messages already due, the other purchases find none left.
    clickAt(child<QPushButton>(&scheduler, "cmd_Executa(0)"));
    EXPECT_EQ(rows("SELECT idCupomFiscal, idcampanhaAutomatica FROM faunoradb4.campanhaAutomaticaCompra ORDER BY idCupomFiscal"),
              QStringList({"2382|1", "2385|1", "2388|1", "2391|1", "2394|1", "2397|1"}));
    EXPECT_EQ(rows("SELECT enviado, COUNT(*) FROM faunoradb4.agendaSMS GROUP BY enviado"), QStringList{"1|3"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM faunoradb4.cupons WHERE idcampanha = 903 AND enviado = 1"), QStringList{"3"});
    EXPECT_EQ(gateway.requestCount(), 2 + 12 + 3);
    EXPECT_EQ(runLog().count(QStringLiteral("[Erro]")), 2) << "only the runs before the command" << runLog().toStdString();
}

// Databases made by older scripts, upgraded, hold every table, column and key of today's (compared
// with today's scripts loaded beside them); a column that a version defined otherwise and that cannot
// be widened without changing what it holds is named in the output, and nothing else differs. A
// second run adds nothing.
TEST_F(CentralUpgrade, OlderDatabasesComeOutWithTodaysTablesColumnsAndKeys)
{
    const struct { QString version; QStringList otherwise; } cases[] = {
        {kFirst, {}},
        {kCodesAsText, {"promocoes.CodigoProduto"}},
        {kBeforeTheTurnTable, {}},
    };
    loadToday();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        loadVersion(c.version);
        QByteArray first, second;
        ASSERT_EQ(upgrade(first), 0) << first.toStdString();
        EXPECT_FALSE(first.contains("não foi possível")) << first.toStdString();
        const Comparison found = compareWithToday();
        EXPECT_EQ(found.missing, QStringList()) << first.toStdString();
        EXPECT_EQ(found.otherwise, c.otherwise) << first.toStdString();
        EXPECT_EQ(namedAsKept(first), c.otherwise) << first.toStdString();
        ASSERT_EQ(upgrade(second), 0) << second.toStdString();
        EXPECT_TRUE(linesOf(second).last().startsWith(QString::fromUtf8("Nada foi incluído: "))) << second.toStdString();
        EXPECT_EQ(namedAsKept(second), c.otherwise) << "said again on each run";
    }
}

// An older database whose customers share a CPF: the customers' unique key waits, naming the rows
// by their values and keys, and everything else is done; a later run says the same and adds nothing
// until the rows are mended, and then makes the key.
TEST_F(CentralUpgrade, RowsThatShareACpfHoldBackItsKeyAloneUntilTheyAreMended)
{
    loadVersion(kCodesAsText);
    loadToday();
    ASSERT_EQ(s_server->run("INSERT INTO faunoradb4.clientes (idcliente, nome, cpf) VALUES (1, 'ANA', '11122233344'),"
                            " (2, 'BIA', '55566677788'), (3, 'ANA PAULA', '11122233344'), (4, 'CAIO', '99988877766'),"
                            " (5, 'ANA P.', '11122233344')"),
              QString());
    const QString heldBack = QString::fromUtf8(
        "faunoradb4: chave única ix_clientes_cpf de clientes deixada para depois: linhas de clientes repetem os seus valores"
        " (cpf = '11122233344' (idcliente 1, 3, 5)). Corrija essas linhas e rode o comando de novo; o resto foi feito.");
    QByteArray first, second, third;
    EXPECT_EQ(upgrade(first), 1) << first.toStdString();
    EXPECT_EQ(linesOf(first).filter(heldBack).size(), 1) << first.toStdString();
    EXPECT_EQ(compareWithToday().missing, QStringList{"chave clientes.ix_clientes_cpf"}) << first.toStdString();
    EXPECT_EQ(rows("SELECT idcliente, cpf FROM faunoradb4.clientes ORDER BY idcliente"),
              QStringList({"1|11122233344", "2|55566677788", "3|11122233344", "4|99988877766", "5|11122233344"}));

    EXPECT_EQ(upgrade(second), 1) << second.toStdString();
    EXPECT_EQ(linesOf(second).filter(heldBack).size(), 1) << second.toStdString();
    EXPECT_TRUE(linesOf(second).last().startsWith(QString::fromUtf8("Nada foi incluído; ficou para depois"))) << second.toStdString();

    ASSERT_EQ(s_server->run("UPDATE faunoradb4.clientes SET cpf = '12312312312' WHERE idcliente = 3;"
                            " UPDATE faunoradb4.clientes SET cpf = '45645645645' WHERE idcliente = 5"),
              QString());
    EXPECT_EQ(upgrade(third), 0) << third.toStdString();
    EXPECT_EQ(linesOf(third).filter(QStringLiteral("ix_clientes_cpf")),
              QStringList{QString::fromUtf8("faunoradb4: chave única ix_clientes_cpf de clientes refeita: era KEY `ix_clientes_cpf` "
                                            "(`cpf`); agora UNIQUE KEY `ix_clientes_cpf` (`cpf`).")});
    EXPECT_EQ(compareWithToday().missing, QStringList());
}

// Two administrators upgrade the first schemas at the same moment: one run makes the changes while
// the other is told that an upgrade is running (or, started after it ended, finds nothing to add);
// no change is tried twice, and the schemas come out whole.
TEST_F(CentralUpgrade, TwoUpgradesAtOnceMakeEachChangeOnce)
{
    loadVersion(kFirst);
    loadToday();
    QProcess runs[2];
    for (QProcess& run : runs) {
        run.setProcessEnvironment(programEnvironment());
        run.start(QStringLiteral(FAUNORA_ADMIN_EXECUTABLE), {QStringLiteral("upgrade-central")});
    }
    QString said;
    int made = 0;
    for (QProcess& run : runs) {
        ASSERT_TRUE(run.waitForFinished(120000));
        const QString out = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
        said += out + QStringLiteral("\n---\n");
        made += out.contains(QStringLiteral("tabela produtos criada"));
        const bool told = out.contains(QStringLiteral("Outra atualização do banco central está em andamento"));
        EXPECT_EQ(run.exitCode(), told ? 1 : 0) << out.toStdString();
    }
    EXPECT_EQ(made, 1) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("não foi possível"))) << said.toStdString();
    EXPECT_EQ(compareWithToday().missing, QStringList());
}

// Each step waits for a table in use no longer than the bound its session sets, which lives with the
// connection: the upgrade's connection killed in the middle ends the upgrade, saying so, rather than
// going on without the bound on a new one; the next run does the rest.
TEST_F(CentralUpgrade, AConnectionLostMidwayEndsTheUpgradeAndTheNextRunDoesTheRest)
{
    loadVersion(kBeforeTheTurnTable);
    loadToday();
    QStringList killed;
    const auto killAtFirstClientesLine = [&](const QString& line) {
        if (!killed.isEmpty() || !line.startsWith(QStringLiteral("faunoradb4: ")))
            return;
        killed = rows("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = 'faunoradb4'");
        for (const QString& id : std::as_const(killed))
            ASSERT_EQ(s_server->run("KILL CONNECTION " + id.toLatin1()), QString());
    };
    try {
        upgradeCentral(CnStringProdutos, CnStringClientes, killAtFirstClientesLine);
        ADD_FAILURE() << "the upgrade went on after its connection was killed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.serverUnreachable()) << e.what();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("A conexão com o banco faunoradb4 foi perdida"))) << e.what();
    }
    EXPECT_EQ(killed.size(), 1) << "the upgrade's one session on faunoradb4";
    EXPECT_FALSE(compareWithToday().missing.isEmpty()) << "the upgrade stopped midway";

    QByteArray rest;
    ASSERT_EQ(upgrade(rest), 0) << rest.toStdString();
    EXPECT_EQ(compareWithToday().missing, QStringList()) << rest.toStdString();
}
