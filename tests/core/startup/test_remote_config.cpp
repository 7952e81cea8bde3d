// The remote configuration file against an HTTP peer on loopback.
#include "core/ProcessContext.h"
#include "core/startup/RemoteConfiguration.h"
#include "support/HttpStub.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Checks what the remote configuration step does to the two process-wide connection texts. The
// fixture fills CnStringProdutos and CnStringClientes with recognisable built-in texts and points
// the address variable at a loopback HTTP stub; serve() queues an answer and runs
// LeConfiguracaoRemota(), after which a test compares the globals. The table test leaves HTTP out
// and hands its texts straight to applyRemoteConfiguration(). Globals and environment variables
// outlive a single test, so SetUp sets the texts afresh and TearDown removes the variables.
const QString kBuiltInProdutos = "Driver={x};Server=builtin-p;Database=faunoradb2;";
const QString kBuiltInClientes = "Driver={x};Server=builtin-c;Database=faunoradb4;";

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, so that the two texts assigned next are what each test starts
        // from.
        resetProcessContext();
        CnStringProdutos = kBuiltInProdutos;
        CnStringClientes = kBuiltInClientes;
        qputenv("FAUNORA_REMOTE_CONFIG_URL", stub.url("/bichomundo.txt").toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_REMOTE_CONFIG_URL");
        // Set by the slow-host test alone; left in place, its 300 ms limit would also bind later
        // tests in the same process.
        qunsetenv("FAUNORA_REMOTE_CONFIG_TIMEOUT_MS");
    }

    void serve(const QByteArray& file)
    {
        // The answer has to be in place before the call, which fetches within itself: the globals
        // are compared as soon as it returns.
        stub.respond(200, file);
        LeConfiguracaoRemota();
    }

    HttpStub stub;
};

} // namespace

TEST_F(RemoteConfigTest, FetchesTheFileAndTakesBothEntries)
{
    // One value stands in double quotes and the other in single ones; both kinds are stripped, and
    // the two lines without a key are skipped.
    serve("# lojas\r\nCnStringProdutos = \"Driver={MySQL};Server=10.1.1.1;Database=faunoradb2;\"|\r\n"
          "texto qualquer\r\nCnStringClientes = 'Driver={MySQL};Server=10.1.1.2;Database=faunoradb4;'|\r\n");
    // Stops the test here on a missing request, since the next lines index requests()[0].
    ASSERT_EQ(stub.requestCount(), 1);
    EXPECT_EQ(stub.requests()[0].method, "GET");
    EXPECT_EQ(stub.requests()[0].path(), "/bichomundo.txt");
    EXPECT_EQ(CnStringProdutos, "Driver={MySQL};Server=10.1.1.1;Database=faunoradb2;");
    EXPECT_EQ(CnStringClientes, "Driver={MySQL};Server=10.1.1.2;Database=faunoradb4;");
}

TEST_F(RemoteConfigTest, AWindowsFileKeepsItsAccentedCharacters)
{
    // The bytes e7 and e3 are ç and ã in the Windows code page but no valid UTF-8. When changing
    // the word, mind that a hex escape swallows any hex digits after it; here the "o" ends it.
    serve("CnStringClientes = \"Server=x;Database=faunoradb4;Password=cora\xe7\xe3o;\"|");
    EXPECT_EQ(CnStringClientes, QString::fromUtf8("Server=x;Database=faunoradb4;Password=coração;"));
}

TEST_F(RemoteConfigTest, OnlyOneKeyLeavesTheOtherBuiltIn)
{
    serve("CnStringClientes = \"Server=10.9.9.9;Database=faunoradb4;\"|");
    EXPECT_EQ(CnStringProdutos, kBuiltInProdutos);
    EXPECT_EQ(CnStringClientes, "Server=10.9.9.9;Database=faunoradb4;");
}

TEST_F(RemoteConfigTest, EntryWithoutClosingBarIsPassedOver)
{
    // The quotes are complete, but they do not end an entry: without a "|" nothing is taken.
    serve("CnStringProdutos = \"Server=sem-barra;Database=faunoradb2;\"\r\n");
    EXPECT_EQ(CnStringProdutos, kBuiltInProdutos);
    EXPECT_EQ(CnStringClientes, kBuiltInClientes);
}

TEST_F(RemoteConfigTest, FirstCompleteEntryOfEachKeyWins)
{
    // The second pair has no line break between its entries, so the bar alone separates them.
    serve("CnStringProdutos = \"Server=primeira;Database=d;\"|\nCnStringProdutos = \"Server=segunda;Database=d;\"|\n"
          "CnStringClientes = \"Server=c1;Database=d;\"|CnStringClientes = \"Server=c2;Database=d;\"|");
    EXPECT_EQ(CnStringProdutos, "Server=primeira;Database=d;");
    EXPECT_EQ(CnStringClientes, "Server=c1;Database=d;");
    EXPECT_EQ(iGlobal.toInt(), 99999);
}

TEST(RemoteConfigText, EntriesAsTheFileMayHoldThem)
{
    const struct {
        const char* text;
        const char* produtos;
        const char* clientes;
    } cases[] = {
        // The first "|" after the key closes the entry, whatever lies between.
        {"CnStringProdutos = \"Database=d;Server=x\" CnStringProdutos = \"y\"|", "Database=d;Server=x\" CnStringProdutos = \"y",
         "Server=C;"},
        // A value that is no connection text (empty, no server, a brace left open) keeps the built-in
        // text; the other key is still read.
        {"CnStringProdutos = \"\"|CnStringClientes = \"Server=c;Database=d;\"|", "Server=P;", "Server=c;Database=d;"},
        {"CnStringProdutos = \"Server=x;\"|", "Server=P;", "Server=C;"},
        {"CnStringProdutos = \"Database=faunoradb2;\"|", "Server=P;", "Server=C;"},
        {"CnStringProdutos = \"Server=x;Driver={aberto;\"|CnStringClientes = \"x\"|", "Server=P;", "Server=C;"},
        // A value that cannot be cut out ends the routine: the customers key is not read.
        {"CnStringProdutos = \"|CnStringClientes = \"Server=c;\"|", "Server=P;", "Server=C;"},
        // Key with other spacing is no key.
        {"CnStringProdutos=\"Server=x;\"|CnStringClientes  = \"Server=c;\"|", "Server=P;", "Server=C;"},
        // Case counts.
        {"cnstringprodutos = \"Server=x;\"|", "Server=P;", "Server=C;"},
        {"", "Server=P;", "Server=C;"},
    };
    for (const auto& c : cases) {
        // Both texts are put back for each row, so that "Server=P;" or "Server=C;" in the expected
        // columns means the key was not taken, not that an earlier row left it.
        CnStringProdutos = "Server=P;";
        CnStringClientes = "Server=C;";
        applyRemoteConfiguration(QString::fromUtf8(c.text));
        EXPECT_EQ(CnStringProdutos, QString::fromUtf8(c.produtos)) << c.text;
        EXPECT_EQ(CnStringClientes, QString::fromUtf8(c.clientes)) << c.text;
    }
}

// A value such as "" would stop every store with "falta o servidor": the built-in text stays and the
// run log names the key, never the value.
TEST_F(RemoteConfigTest, AValueThatIsNoConnectionTextIsIgnoredAndLoggedByItsKey)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("run.log");
    qputenv("FAUNORA_RUN_LOG", log.toUtf8());
    serve("CnStringProdutos = \"\"|\r\nCnStringClientes = \"Database=faunoradb4;Password=segredo99;\"|");
    // Unset before the first assertion, because a failed ASSERT leaves the test at once and would
    // keep the variable pointing into a deleted folder.
    qunsetenv("FAUNORA_RUN_LOG");
    EXPECT_EQ(CnStringProdutos, kBuiltInProdutos);
    EXPECT_EQ(CnStringClientes, kBuiltInClientes);
    QFile file(log);
    // Without the file the text would be empty, and the two checks for absent words would pass for
    // nothing.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains("CnStringProdutos")) << written.toStdString();
    EXPECT_TRUE(written.contains("CnStringClientes")) << written.toStdString();
    EXPECT_FALSE(written.contains("segredo99")) << written.toStdString();
    EXPECT_FALSE(written.contains("faunoradb4")) << written.toStdString();
}

TEST_F(RemoteConfigTest, AnswersOtherThanTheFileKeepTheBuiltInValues)
{
    stub.respond(404, "CnStringProdutos = \"nao\"|");
    LeConfiguracaoRemota();
    EXPECT_EQ(CnStringProdutos, kBuiltInProdutos);

    HttpStubReply dropped;
    dropped.closeWithoutAnswer = true;
    stub.respond(dropped);
    LeConfiguracaoRemota();
    EXPECT_EQ(CnStringProdutos, kBuiltInProdutos);
}

TEST_F(RemoteConfigTest, HostDownKeepsTheBuiltInValues)
{
    // Replaces the stub's address from SetUp with one where nobody listens.
    qputenv("FAUNORA_REMOTE_CONFIG_URL", closedLoopbackUrl("/bichomundo.txt").toUtf8());
    LeConfiguracaoRemota();
    EXPECT_EQ(CnStringProdutos, kBuiltInProdutos);
    EXPECT_EQ(CnStringClientes, kBuiltInClientes);
}

TEST_F(RemoteConfigTest, ASlowHostIsGivenUpAfterTheTimeOut)
{
    HttpStubReply slow;
    slow.body = "CnStringProdutos = \"tarde\"|";
    slow.delayMs = 3000;
    stub.respond(slow);
    qputenv("FAUNORA_REMOTE_CONFIG_TIMEOUT_MS", "300");
    QElapsedTimer clock;
    clock.start();
    LeConfiguracaoRemota();
    // The limit lies between the 300 ms time-out and the 3000 ms delay: waiting for the answer
    // would take at least 3000 and fail, while a slow machine still has 2200 ms to spare.
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_EQ(CnStringProdutos, kBuiltInProdutos);
}

TEST_F(RemoteConfigTest, AnEmptyOrNonWebAddressFetchesNothing)
{
    for (const char* address : {"", "file:///etc/passwd", "ftp://127.0.0.1/bichomundo.txt"}) {
        qputenv("FAUNORA_REMOTE_CONFIG_URL", address);
        LeConfiguracaoRemota();
    }
    // Read once after the loop, so the count covers all three addresses.
    EXPECT_EQ(stub.requestCount(), 0);
    EXPECT_EQ(CnStringProdutos, kBuiltInProdutos);
}
