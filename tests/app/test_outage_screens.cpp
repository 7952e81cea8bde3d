// The central server stopped for a while under an open counter and grooming book: a scan and the
// periodic refreshes meet it, nothing ends, and both screens work again once the server is back. A
// statement the server refuses under an open screen ends that action only.
#include "core/CommandLine.h"
#include "counter/Pedido.h"
#include "counter/Pedido_Incluir.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/StorePricesTest.h"
#include "support/ProgramFolder.h"
#include "support/PromotionRows.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <memory>

namespace faunora {
void registerAllScreens();
}

using namespace faunora;
using namespace faunora::test;

namespace {

class OutageUnderOpenScreens_ : public StorePricesTest {
protected:
    // tenMinutesLater counts from this same time of day, so the two must be changed together.
    OutageUnderOpenScreens_() : StorePricesTest(3, QTime(14, 33, 20)) {}
    void SetUp() override
    {
        StorePricesTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // again here before the database is touched.
        if (IsSkipped())
            return;
        onlyStore("VILA", "LJ03 VILA NOVA", "C");
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, unidade) VALUES (7, '7891', 'RACAO GATOS', 9.9, 'UN')");
        setCommandForTests("C3");
        registerAllScreens();
        // The screens the two open in turn are only noted.
        setScreenShowHook([this](QWidget* w, bool) {
            // Calling show() directly on a widget does not come through here: the test shows both
            // screens itself and still expects this list to be empty.
            opened << w->objectName();
            return true;
        });
    }
    void TearDown() override
    {
        // The screens go first, while the hook and the command they ran under still stand. The
        // hook captures this fixture, so it must be cleared before the fixture is destroyed.
        book.reset();
        counter.reset();
        setScreenShowHook(nullptr);
        setCommandForTests(QString());
        // A test that ends early leaves the server down; it is started again before the base class
        // cleans up and before another test needs it.
        if (serverStopped)
            controlTestServer("start");
        StorePricesTest::TearDown();
    }

    void scan(const QString& code)
    {
        auto* box = child<QLineEdit>(counter.get(), "Text1");
        box->setFocus();
        box->setText(code);
        pressReturnIn(box);
    }
    // One tick of a screen's timer, delivered as the event loop delivers it.
    static void tick(QWidget* screen, const QString& timer)
    {
        // The assertion leaves only this function: with no such timer the test is marked failed,
        // but the caller runs on.
        auto* t = screen->findChild<QTimer*>(timer);
        ASSERT_NE(t, nullptr) << timer.toStdString();
        deliverTick(t);
    }
    void tenMinutesLater()
    {
        // The minutes add up over calls: the first sets the clock to 14:43:20, the second to
        // 14:53:20. The timer is then fired by hand, so no real time passes.
        minutes += 10;
        setClockForTests(QDateTime(QDate(2026, 3, 18), QTime(14, 33, 20)).addSecs(minutes * 60));
        tick(counter.get(), "Timer10");
    }
    static void book105(const QString& pet)
    {
        // The row matches the fixture's store 3 and the test clock's day, and its INDICE 105 is
        // the number in the label that slot105 reads.
        LocalDb("AGENDA_TOSA").execute("INSERT INTO AGENDA (LOJA, DATA, INDICE, TIPO, NOME, RACA, STATUS, MEMO) "
                                       "VALUES (3, '18/03/2026', 105, 'BANHO', ?, 'SRD', 0, 'MEMO')",
                                       {pet});
    }
    QString slot105() const { return child<QLabel>(book.get(), "Label1(105)")->text(); }
    // Row 0 holds the titles, so a grid with no promotions has one row and gives 0.
    int promotionsListed() const { return child<QTableWidget>(counter.get(), "Flex1")->rowCount() - 1; }

    TempProgramFolder folder;
    ScriptedUi ui;
    std::unique_ptr<QWidget> counter, book;
    QStringList opened;
    int minutes = 0;
    // True from a successful stop until a successful start; TearDown relies on it.
    bool serverStopped = false;
};

} // namespace

TEST_F(OutageUnderOpenScreens_, AScanAndTheRefreshesMeetTheServerDownAndEverythingWorksOnceItIsBack)
{
    counter.reset(createScreen("CONSULTA"));
    counter->show();
    book.reset(createScreen("Form1"));
    book->show();
    ASSERT_TRUE(counter && book);

    serverStopped = controlTestServer("stop");
    if (!serverStopped)
        GTEST_SKIP() << "no test server of this run to stop";
    scan("7891");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().startsWith("O servidor central não respondeu.\nNão foi possível conectar ao banco "
                                           "faunoradb2"))
        << ui.lastPrompt().toStdString();
    // The clerk's message must not carry the path of the server's socket.
    EXPECT_FALSE(ui.lastPrompt().contains(".sock")) << ui.lastPrompt().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // The refresh fails quietly after one notice; the grooming book, on its own file, goes on.
    tenMinutesLater();
    // Three refreshes meet the stopped server, two of Timer10 and one of Timer8, yet they add a
    // single notice: one message from the scan plus one makes two.
    tenMinutesLater();
    tick(counter.get(), "Timer8");
    ASSERT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_TRUE(ui.lastPrompt().contains("tentam de novo sozinhas")) << ui.lastPrompt().toStdString();
    book105("TOTO");
    tick(book.get(), "Timer2");
    EXPECT_TRUE(slot105().contains("TOTO")) << slot105().toStdString();

    // The result is negated so that a failed start keeps the flag true and TearDown tries again.
    serverStopped = !controlTestServer("start");
    ASSERT_FALSE(serverStopped);
    // The promotion is written only after the restart and covers the test's day, 18 March, so the
    // counter can list it only through a refresh that reached the server.
    insertPromotion({.codigo = "7", .descr = "RACAO GATOS", .tipo = "PAGLEV", .arg1 = "2", .arg3 = "9",
                     .inicio = QDate(2026, 3, 16), .fim = QDate(2026, 3, 31), .loja = "03,"});
    scan("7891");
    // Exactly one entry: the scan that failed earlier is not replayed.
    EXPECT_EQ(opened, QStringList{"TOTEM_PRECO"});
    tenMinutesLater();
    EXPECT_GE(promotionsListed(), 1);
    // Still the two messages of the outage: recovery raises none.
    EXPECT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_TRUE(counter->isVisible() && book->isVisible());
}

namespace {

class RefusedUnderAnOpenScreen_ : public StorePricesTest {
protected:
    RefusedUnderAnOpenScreen_() : StorePricesTest(3, QTime(10, 0)) {}
    void SetUp() override
    {
        StorePricesTest::SetUp();
        if (IsSkipped())
            return;
        onlyStore("VILA", "LJ03 VILA NOVA", "C");
        // Emptied so that lines() counts only what the test writes.
        truncateTables({"faunoradb2.pedidos"});
        execProdutos("INSERT INTO produtos (codigo, descr, cod_alt, preco, unidade, config3) "
                     "VALUES (10, 'RACAO PET 1KG', '7891000', 12.5, 'UN', 'MOD')");
        // SQLSTATE 45000 is the general code for an error raised by the user's own SQL. Raised
        // before the insert, it cancels the row and hands its text to the client, while the
        // connection stays up.
        execProdutos("CREATE TRIGGER recusa_pedido BEFORE INSERT ON pedidos FOR EACH ROW "
                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pedidos bloqueados para inventario'");
    }
    void TearDown() override
    {
        // The trigger lives on the server and would outlast a test that failed before dropping it;
        // IF EXISTS covers the run that already did.
        execProdutos("DROP TRIGGER IF EXISTS recusa_pedido");
        StorePricesTest::TearDown();
    }
    static int lines() { return rowsProdutos("SELECT idpedidos FROM pedidos").size(); }

    TempProgramFolder folder;
    ScriptedUi ui;
};

} // namespace

// The server refuses the request line (a trigger): the clerk reads why, nothing is written, and the
// same screen adds the line once the server takes it.
TEST_F(RefusedUnderAnOpenScreen_, TheActionEndsWithItsMessageAndTheScreenGoesOn)
{
    Pedido list;
    list.show();
    // Declared after the list, so it is destroyed before the window and grid it was given.
    Pedido_Incluir add(&list, list.grid());
    add.show();
    auto* produto = child<QLineEdit>(&add, "txt_PRODUTO");
    auto* quantidade = child<QLineEdit>(&add, "txt_QUANTIDADE");
    produto->setFocus();
    typeKeys(produto, "RACAO");
    pressReturnIn(produto);
    quantidade->setFocus();
    replaceTextIn(quantidade, "4");
    // Return in the quantity box sends the line, and here the insert meets the trigger.
    pressReturnIn(quantidade);

    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().startsWith("O banco de dados recusou a operação.\nPedidos bloqueados para inventario"))
        << ui.lastPrompt().toStdString();
    EXPECT_TRUE(ui.lastPrompt().contains("A tela continua aberta")) << ui.lastPrompt().toStdString();
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(add.isVisible());

    // Only the quantity is typed again after this, so the open screen must have kept the chosen
    // product through the refusal.
    execProdutos("DROP TRIGGER recusa_pedido");
    replaceTextIn(quantidade, "4");
    pressReturnIn(quantidade);
    // One line, not two: the refused attempt left nothing behind to be written later.
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(ui.msgBoxes().size(), 1);
}
