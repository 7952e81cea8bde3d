// The customer upkeep of the batch robot (sub-task 4) over the real customer table and the database's
// relation of customers waiting for the ERP connector (defined from the demo's file): one row per
// repair, checked after one run, and a second run that changes nothing.
#include "batch/SaneiaClientes.h"
#include "core/startup/BatchTasks.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "support/CoreDbTest.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace faunora {
// Exercises the customer repairs against real tables. The fixture empties clientes, defines the
// view of waiting customers, sets the four town codes in the environment and stops the clock. Each
// test then inserts rows that differ from a clean customer in the columns under test, runs the
// upkeep and compares whole rows as text. The upkeep is reached once by its batch digit and
// otherwise by calling SaneiaClientes, whose list gives one count per statement. Clock,
// environment and log path are process-wide, so they are set before the run and undone after each
// test.
void registerScreens_batch();
}

using namespace faunora;
using namespace faunora::test;

namespace {

// Environment variable and seven-digit town code, in pairs. SetUp and TearDown walk this same
// table, so a town added here is both set and removed again.
const char* const kCidadesDasLojas[][2] = {
    {"FAUNORA_IBGE_POMARINA", "3500101"}, {"FAUNORA_IBGE_CERRADO", "3500202"},
    {"FAUNORA_IBGE_CAMPESTRE", "3500303"}, {"FAUNORA_IBGE_RIBEIRINHA", "3500404"},
};

// What the upkeep reads and writes of a row, in one text.
const QString kColunasSaneadas = QStringLiteral(
    "SELECT CONCAT_WS('|', idcliente, celular, ddd_celular, tipoclassificador, classificador, IFNULL(telefone, 'NULL'),"
    " cep, IFNULL(ddd, 'NULL'), cidade_ibge, datanascimento, IFNULL(email, 'NULL'), DataModificacao, DataSincronia)"
    " FROM faunoradb4.clientes ORDER BY idcliente");

class CustomerHygiene : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this check the
        // statements below would still go to the database.
        if (IsSkipped())
            return;
        // The tests compare the whole table ordered by idcliente, so a row left by an earlier test
        // would shift every expected line.
        truncateTables({"faunoradb4.clientes"});
        QFile view(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/db/demo/81_customer_sync_view.sql"));
        ASSERT_TRUE(view.open(QIODevice::ReadOnly));
        // The script is cut into single statements and each is executed on its own, in file order.
        for (const QString& statement : splitSqlScript(QString::fromUtf8(view.readAll())))
            execClientes(statement);
        for (const auto& cidade : kCidadesDasLojas)
            qputenv(cidade[0], cidade[1]);
        // The log goes into the temporary folder, so each test reads a log of its own. The folder
        // is a member and therefore exists before SetUp runs.
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        // This instant is expected as DataModificacao in repaired rows, and its date is the
        // "today" that birth dates are measured against.
        setClockForTests(QDateTime(QDate(2025, 3, 10), QTime(14, 30, 5)));
    }
    // GoogleTest calls this even after a skipped SetUp; unsetting a variable that was not set does
    // no harm.
    void TearDown() override
    {
        for (const auto& cidade : kCidadesDasLojas)
            qunsetenv(cidade[0]);
        qunsetenv("FAUNORA_RUN_LOG");
        resetClockForTests();
    }
    // A clean customer waiting for the connector (changed after its last synchronisation), with the
    // columns given changed.
    static void cliente(int id, const QList<QPair<QString, QVariant>>& mudancas = {})
    {
        // The dates make the row wait for the connector: modified in 2024, synchronised in 2001.
        // The id also serves as cpf, which keeps that column distinct per row.
        QList<QPair<QString, QVariant>> colunas = {
            {"idcliente", id}, {"cpf", QString::number(id)}, {"celular", "911112222"}, {"ddd_celular", "11"},
            {"tipoclassificador", "CLIENTE FIDELIDADE"}, {"classificador", "UPA"}, {"telefone", "33334444"},
            {"cep", "13000000"}, {"ddd", "11"}, {"cidade", "VALINHOS"}, {"cidade_ibge", "3556206"},
            {"datanascimento", "1980-05-05"}, {"email", "cliente@faunora.com.br"},
            {"DataModificacao", "2024-01-01 10:00:00"}, {"DataSincronia", "2001-01-01 00:00:00"}};
        // Each change replaces the default of the same name, so {"cep", "13015-001"} takes the
        // place of 13000000. A column missing from the defaults is ignored without an error, so a
        // new column must be added to the list above before a test can change it.
        for (const auto& [coluna, valor] : mudancas)
            for (auto& c : colunas)
                if (c.first == coluna)
                    c.second = valor;
        // Names and values are collected in the same order, because the placeholders are bound by
        // position.
        QStringList nomes;
        QVariantList valores;
        for (const auto& [coluna, valor] : colunas) {
            nomes << coluna;
            valores << valor;
        }
        execClientes(QStringLiteral("INSERT INTO clientes (%1) VALUES (%2)").arg(nomes.join(u','), placeholders(nomes.size())),
                     valores);
    }
    // Reads the file anew at each call, so a check sees what has been logged up to that moment.
    QString log() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }

    TempProgramFolder home;
};

TEST_F(CustomerHygiene, EachStatementRepairsItsRowsOnceAndMarksThemForTheConnector)
{
    // The number after each row names the statement expected to repair it; statement n is entry
    // n-1 of the list SaneiaClientes returns.
    cliente(1);                                                   // clean: nothing
    cliente(2, {{"celular", ""}});                                // 1: placeholder mobile
    cliente(3, {{"classificador", QVariant()}});                  // 2: both class columns
    cliente(4, {{"cep", "13015-001"}, {"telefone", "3333-4444"}, {"celular", "9876-5432"}}); // 3
    cliente(5, {{"DataModificacao", "0000-00-00 00:00:00"}, {"DataSincronia", "0000-00-00 00:00:00"}}); // 4
    cliente(6, {{"cidade", "Campinas"}, {"cidade_ibge", "0"}});   // 6
    cliente(7, {{"cidade", "CAMPINAS"}, {"cidade_ibge", "3509999"}}); // a code of its own stays
    cliente(8, {{"cidade", "SAO PAULO"}, {"cidade_ibge", "0"}});  // 10: "S_O PAULO" without the accent
    cliente(9, {{"cidade", "Jundiai"}, {"cidade_ibge", "0"}});    // 8
    cliente(10, {{"cidade", "POMARINA"}, {"cidade_ibge", "0"}});  // 5
    cliente(11, {{"cidade", "CERRADO"}, {"cidade_ibge", "0"}});   // 7
    cliente(12, {{"cidade", "Campestre do Sul"}, {"cidade_ibge", "0"}}); // 9
    cliente(13, {{"cidade", "RIBEIRIÑHA"}, {"cidade_ibge", "0"}}); // 11: a one-letter variant
    cliente(14, {{"datanascimento", "1899-05-01"}});              // 12
    cliente(15, {{"datanascimento", "2025-03-10"}});              // today stays
    cliente(16, {{"datanascimento", "2025-03-11"}});              // 13: tomorrow
    cliente(17, {{"email", "ana@faunora"}});                      // 14: no dot after the at sign
    cliente(18, {{"email", "ana.faunora.com.br"}});               // 14: no at sign
    cliente(19, {{"email", QVariant()}, {"DataSincronia", "2002-02-02 00:00:00"}}); // NULL stays, unmarked
    cliente(20, {{"ddd", "0"}});                                  // 15: both phone columns cleared
    cliente(21, {{"telefone", "99876-5432"}, {"celular", "99876-5432"}}); // 3: the shop import's dashed mobile

    // Registration comes before the dispatch by digit. The later call of SaneiaClientes goes
    // straight to the function.
    registerScreens_batch();
    ASSERT_TRUE(runBatchTask(QStringLiteral("4"))); // the batch robot's digit 4

    // The columns from tipoclassificador to email of an untouched customer, with a bar at both
    // ends so that it fits between the mobile columns and the dates. Rows with a change inside
    // this stretch are written out in full.
    const QString limpo = "|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3556206|1980-05-05|cliente@faunora.com.br|";
    // The repairs of statements 1 to 4 also stamp the modification time. The synchronisation date
    // falls back to 2000-01-01, earlier than the 2001-01-01 a row starts with, so a marked row can
    // be told from an untouched one.
    const QString agora = "2025-03-10 14:30:05|2000-01-01 00:00:00";
    const QString marcado = "2024-01-01 10:00:00|2000-01-01 00:00:00"; // only marked for the connector
    EXPECT_EQ(rowsProdutos(kColunasSaneadas), QStringList({
        "1|911112222|11" + limpo + "2024-01-01 10:00:00|2001-01-01 00:00:00",
        "2|900000000|00" + limpo + agora,
        "3|911112222|11" + limpo + agora,
        "4|98765432|11|CLIENTE FIDELIDADE|UPA|33334444|13015001|11|3556206|1980-05-05|cliente@faunora.com.br|" + agora,
        "5|911112222|11" + limpo + agora,
        "6|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3509502|1980-05-05|cliente@faunora.com.br|" + marcado,
        "7|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3509999|1980-05-05|cliente@faunora.com.br|2024-01-01 10:00:00|2001-01-01 00:00:00",
        "8|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3550308|1980-05-05|cliente@faunora.com.br|" + marcado,
        "9|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3525904|1980-05-05|cliente@faunora.com.br|" + marcado,
        "10|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3500101|1980-05-05|cliente@faunora.com.br|" + marcado,
        "11|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3500202|1980-05-05|cliente@faunora.com.br|" + marcado,
        "12|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3500303|1980-05-05|cliente@faunora.com.br|" + marcado,
        "13|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3500404|1980-05-05|cliente@faunora.com.br|" + marcado,
        "14|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3556206|2000-01-01|cliente@faunora.com.br|" + marcado,
        "15|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3556206|2025-03-10|cliente@faunora.com.br|2024-01-01 10:00:00|2001-01-01 00:00:00",
        "16|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3556206|2000-01-01|cliente@faunora.com.br|" + marcado,
        "17|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3556206|1980-05-05|NULL|" + marcado,
        "18|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3556206|1980-05-05|NULL|" + marcado,
        "19|911112222|11|CLIENTE FIDELIDADE|UPA|33334444|13000000|11|3556206|1980-05-05|NULL|2024-01-01 10:00:00|2002-02-02 00:00:00",
        "20|911112222|11|CLIENTE FIDELIDADE|UPA|NULL|13000000|NULL|3556206|1980-05-05|cliente@faunora.com.br|" + marcado,
        "21|998765432|11|CLIENTE FIDELIDADE|UPA|998765432|13000000|11|3556206|1980-05-05|cliente@faunora.com.br|" + agora,
    }));
    // (The mobile column holds no NULL: the table keeps an empty text for a customer without one.)

    const QStringList depoisDaPrimeira = rowsProdutos(kColunasSaneadas);
    // The clock moves on so that a needless second repair would show: a row stamped again would
    // read 15:00:00 instead of 14:30:05.
    setClockForTests(QDateTime(QDate(2025, 3, 10), QTime(15, 0, 0)));
    // Parentheses matter here: they build fifteen zeros, one per statement, while braces would
    // build the two-element list 15 and 0.
    EXPECT_EQ(SaneiaClientes(), QList<int>(15, 0));
    EXPECT_EQ(rowsProdutos(kColunasSaneadas), depoisDaPrimeira);
    EXPECT_TRUE(log().contains(QString::fromUtf8("Saneamento de clientes: linhas corrigidas: 0"))) << log().toStdString();
}

TEST_F(CustomerHygiene, ATownWithoutItsCodeIsLeftOutAndLogged)
{
    // One code is absent and the other has five digits, which covers both reasons for leaving a
    // town out. SetUp restores the four codes for the next test.
    qunsetenv("FAUNORA_IBGE_CERRADO");
    qputenv("FAUNORA_IBGE_RIBEIRINHA", "35004");
    cliente(1, {{"cidade", "CERRADO"}, {"cidade_ibge", "0"}});
    cliente(2, {{"cidade", "RIBEIRINHA"}, {"cidade_ibge", "0"}});
    cliente(3, {{"cidade", "POMARINA"}, {"cidade_ibge", "0"}});

    const QList<int> linhas = SaneiaClientes();
    // A 0 means the statement ran and found nothing, -1 that it was left out. Entry 5 repaired
    // POMARINA; entries 7 and 11 are CERRADO and RIBEIRINHA. The other statements still run.
    EXPECT_EQ(linhas, QList<int>({0, 0, 0, 0, 1, 0, -1, 0, 0, 0, -1, 0, 0, 0, 0}));
    // The towns left out keep their "0", so a later run with the code defined can still find them.
    EXPECT_EQ(rowsProdutos("SELECT cidade_ibge FROM faunoradb4.clientes ORDER BY idcliente"),
              QStringList({"0", "0", "3500101"}));
    EXPECT_TRUE(log().contains(QString::fromUtf8("FAUNORA_IBGE_CERRADO não definido"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QString::fromUtf8("FAUNORA_IBGE_RIBEIRINHA não tem sete dígitos"))) << log().toStdString();
}

} // namespace
