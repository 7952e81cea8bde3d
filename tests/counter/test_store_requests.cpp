/*
 * Runs a store's request list against a test database: showing, editing and clearing lines,
 * searching products, and adding units as a new line or onto the open one. Rows are set up by
 * direct SQL, the real windows are driven through their widgets, and the outcome is read back from
 * the pedidos table. A screen hook receives the modal dialogs, and message box answers are queued,
 * so both must be in place before the action that needs them. The dialogs exchange values through
 * the global Parametro slots, which some tests preset or read.
 */
#include "core/ProcessContext.h"
#include "counter/Pedido.h"
#include "counter/Pedido_Altera_Quantidade.h"
#include "counter/Pedido_Atualiza_Quantidade.h"
#include "counter/Pedido_Editar_Item.h"
#include "counter/Pedido_Incluir.h"
#include "counter/StoreRequests.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "support/CoreDbTest.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "support/SilentLink.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace {

// Fixture that starts from empty request, product and store tables, with store 3 as the current
// store and store 12 as a neighbour whose lines must stay out of sight and untouched.
class StoreRequests_ : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.pedidos", "faunoradb2.produtos", "faunoradb2.nomeLoja",
                        "faunoradb2.pedidosModelosDiretos"});
        // The short name in nomeLive, here CENTRO, is what an added request line stores as its
        // loja, so it differs from nomeLoja on purpose of the check in the add test.
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja) VALUES "
                     "(3, 3, 'LOJA CENTRO', 'CENTRO', 'C'), (12, 12, 'LOJA PRAIA', 'PRAIA', 'P')");
        numLoja = 3;
        // The user text that an added line stores in usuario. Its apostrophe shows that the value
        // reaches the database as data and does not end an SQL literal.
        Acesso[3] = "005 - MARIA D'AVILA";
    }
    // The hook is global while its callbacks refer to local variables of the test that set it, so
    // it has to be removed before the next test opens a window.
    void TearDown() override { setScreenShowHook(nullptr); }

    // Inserts a request line with the fixed product code 1. Tests that add units to such a line
    // therefore give their product the code 1 as well, or the add would not find it.
    static void line(const QString& codigoloja, const QString& produto, const QString& status,
                     const QVariant& urgente = QString(), double quantidade = 1)
    {
        execProdutos("INSERT INTO pedidos (quantidade, produto, codigo, codigobarra, status, loja, codigoloja, urgente) "
                     "VALUES (?, ?, '1', '789', ?, 'X', ?, ?)",
                     {quantidade, produto, status, codigoloja, urgente});
    }
    // Inserts a product whose config1 to config3 become the departamento, grupo and modelo of a
    // request line. The unit and the inactive flag decide whether the search may offer it.
    static void product(int codigo, const QString& descr, const QString& codAlt, const QString& unidade = "UN",
                        const QString& modelo = "MOD", int inativo = 0)
    {
        execProdutos("INSERT INTO produtos (codigo, descr, cod_alt, preco, unidade, config1, config2, config3, inativo) "
                     "VALUES (?, ?, ?, 12.5, ?, 'DEP', 'GRU', ?, ?)",
                     {codigo, descr, codAlt, unidade, modelo, inativo});
    }
    // The condition is pasted into the statement as it stands, so callers pass fixed SQL text
    // there and can hand over values through params.
    static int count(const QString& where, const QVariantList& params = {})
    {
        CentralDb db(testCnStringProdutos());
        return db.scalar("SELECT COUNT(*) FROM pedidos WHERE " + where, params).toInt();
    }
    // Adds up all lines of the product, so two lines of 1 and one line of 2 both read "2". Tests
    // that care about the number of lines check count as well. The text has a decimal point, as in
    // "0.5", unlike the comma on screen.
    static QString quantityOf(const QString& produto)
    {
        CentralDb db(testCnStringProdutos());
        return QString::number(db.scalar("SELECT SUM(quantidade) FROM pedidos WHERE produto = ?", {produto}).toDouble());
    }

    TempProgramFolder folder;
};

// Delivers the key straight to the widget and returns once it has been handled, including any
// dialog it opened. A line edit inserts the event's text and not its key code, so typed characters
// need the text argument.
void press(QWidget* target, int key, const QString& text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}

// Shows `w` as the active window with `focus` in it, as a modal dialog would be.
void activate(QWidget* w, QWidget* focus)
{
    // The window has to be shown and active first: a widget in an inactive window does not really
    // get the focus, and hasFocus would stay false.
    w->show();
    QApplication::setActiveWindow(w);
    focus->setFocus();
}

// Drives each modal dialog the request screens show: the callback gets the dialog.
void driveDialogs(std::function<void(QWidget*)> drive)
{
    // The callback runs in place of the dialog's own modal loop, and true reports the dialog as
    // dealt with. It is called for whichever modal dialog comes up, so it has to recognise them by
    // object name or by a child widget.
    setScreenShowHook([drive](QWidget* w, bool modal) {
        if (!modal)
            return false;
        drive(w);
        return true;
    });
}

} // namespace

TEST_F(StoreRequests_, ListHidesDeliveredLinesAndShowsStatusColours)
{
    line("3", "B RACAO", "1-PENDENTE", "S");
    line("3", "A AREIA", "1-pendente", QVariant());
    line("3", "C COLEIRA", "2-SEPARACAO", "S");
    line("3", "D OSSO", "3-ENTREGUE");
    line("12", "E OUTRA LOJA", "1-PENDENTE");

    Pedido list;
    auto* grid = list.findChild<QTableWidget*>("FlexGrid1");
    // Of the five lines, the delivered one and the one of store 12 are left out. The check stops
    // the test here because the cells read next would be null pointers if rows were missing. The
    // rows are sorted by description, so A comes before B although it was inserted later.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 1)->text(), "A AREIA");
    EXPECT_EQ(grid->item(0, 6)->text(), "1-PENDENTE");
    EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(255, 255, 255)) << "null urgency is not urgent";
    EXPECT_EQ(grid->item(1, 0)->background().color(), QColor(255, 255, 0)) << "urgent open line is yellow";
    EXPECT_EQ(grid->item(2, 0)->background().color(), QColor(200, 220, 255))
        << "an urgent line of another status takes its status colour";
    EXPECT_TRUE(grid->isColumnHidden(7));
}

TEST_F(StoreRequests_, EditActionsOfOneLine)
{
    // One row per button of the chooser: 0 changes the quantity, 1 deletes after a question, 2
    // marks the line urgent, 3 removes the mark and 4 leaves it alone. quantity, urgente, lines
    // and boxes are what is expected afterwards.
    struct Case {
        int acao;
        QString typed;   // quantity typed in the quantity dialog
        int answer;      // answer to the delete confirmation
        QString quantity;
        QString urgente;
        int lines;
        int boxes;
    } cases[] = {
        {0, "7", vbYes, "7", "", 1, 0},
        {0, "5", vbYes, "5", "", 1, 0},    // same text: nothing written
        {0, "05", vbYes, "5", "", 1, 0},   // another text of the same number is written
        {1, "", vbNo, "5", "", 1, 1},
        {1, "", vbYes, "", "", 0, 1},
        {2, "", vbYes, "5", "S", 1, 0},
        {3, "", vbYes, "5", "", 1, 0},
        {4, "", vbYes, "5", "", 1, 0},
    };
    for (const Case& c : cases) {
        truncateTables({"faunoradb2.pedidos"});
        // The line is rebuilt for each case with quantity 5. Action 3 needs one that is already
        // urgent, or removing the mark would prove nothing.
        line("3", "RACAO", "1-PENDENTE", c.acao == 3 ? "S" : "", 5);
        ScriptedUi ui;
        // An answer is queued even for actions that ask nothing. The scripted interface is created
        // anew in each round, so an unused answer does not reach the next case.
        ui.answerMsgBox(c.answer);
        int quantityDialogs = 0;
        driveDialogs([&](QWidget* w) {
            if (w->objectName() == "Pedido_Editar_Item")
                w->findChild<QPushButton*>(QString("Acao(%1)").arg(c.acao))->click();
            if (w->objectName() == "Pedido_Altera_Quantidade") {
                ++quantityDialogs;
                auto* box = w->findChild<QLineEdit*>("Text1");
                EXPECT_EQ(box->text(), "5");
                box->setText(c.typed);
                emit box->returnPressed();
            }
        });
        Pedido list;
        auto* grid = list.findChild<QTableWidget*>("FlexGrid1");
        // Emitting the signal does not move the selection as a real double click would, so the
        // current cell is set first.
        grid->setCurrentCell(0, 1);
        emit grid->cellDoubleClicked(0, 1);
        EXPECT_EQ(count("1=1"), c.lines) << c.acao;
        // After a confirmed delete there is no row left whose quantity or urgency could be read.
        if (c.lines) {
            EXPECT_EQ(quantityOf("RACAO"), c.quantity) << c.acao << " " << c.typed.toStdString();
            CentralDb db(testCnStringProdutos());
            EXPECT_EQ(db.scalar("SELECT urgente FROM pedidos").toString(), c.urgente) << c.acao;
        }
        EXPECT_EQ(ui.msgBoxes().size(), c.boxes) << c.acao;
        EXPECT_EQ(quantityDialogs, c.acao == 0 ? 1 : 0);
    }
}

TEST_F(StoreRequests_, DecimalQuantityIsRefusedAndNothingIsWritten)
{
    // A line stored as 5 takes whole numbers only, so "1,5" is refused with a message. On a line
    // that already holds a fraction a decimal comma is accepted, as the test of fractional lines
    // shows.
    line("3", "RACAO", "1-PENDENTE", "", 5);
    ScriptedUi ui;
    driveDialogs([&](QWidget* w) {
        if (w->objectName() == "Pedido_Editar_Item")
            w->findChild<QPushButton*>("Acao(0)")->click();
        if (w->objectName() == "Pedido_Altera_Quantidade") {
            auto* box = w->findChild<QLineEdit*>("Text1");
            box->setText("1,5");
            emit box->returnPressed();
        }
    });
    Pedido list;
    auto* grid = list.findChild<QTableWidget*>("FlexGrid1");
    grid->setCurrentCell(0, 0);
    emit grid->cellDoubleClicked(0, 0);
    EXPECT_EQ(quantityOf("RACAO"), "5");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().startsWith("QUANTIDADE INVÁLIDA"));
}

TEST_F(StoreRequests_, LinesOfOtherStatusesCannotBeEdited)
{
    line("3", "RACAO", "2-SEPARACAO");
    bool shown = false;
    // The callback merely notes that a dialog came up. A line in 2-SEPARACAO has to be turned away
    // before the chooser opens, not after a button is chosen.
    driveDialogs([&](QWidget*) { shown = true; });
    Pedido list;
    auto* grid = list.findChild<QTableWidget*>("FlexGrid1");
    grid->setCurrentCell(0, 0);
    emit grid->cellDoubleClicked(0, 0);
    EXPECT_FALSE(shown);
}

TEST_F(StoreRequests_, ClearRemovesOnlyThisStoresPendingLines)
{
    line("3", "A", "1-PENDENTE");
    // There is no WHERE clause, so the order matters: only line A exists yet and becomes an
    // automatic request. The clear has to remove it together with B, which was entered by hand.
    execProdutos("UPDATE pedidos SET usuario = 'PEDIDO_AUTOMATICO'");
    line("3", "B", "1-PENDENTE");
    line("3", "C", "3-ENTREGUE");
    line("3", "D", "2-SEPARACAO");
    line("12", "E", "1-PENDENTE");
    ScriptedUi ui;
    // The two answers are used in order, one for each click below: the first keeps the five lines,
    // the second clears.
    ui.answerMsgBox(vbNo);
    ui.answerMsgBox(vbYes);
    Pedido list;
    list.findChild<QPushButton*>("Cmd_LimparF9")->click();
    EXPECT_EQ(count("1=1"), 5) << "No keeps everything";
    list.findChild<QPushButton*>("Cmd_LimparF9")->click();
    // Store 3 had four lines. A and B were pending and are gone, while C and D stay because of
    // their status.
    EXPECT_EQ(count("codigoloja = '3'"), 2);
    EXPECT_EQ(count("codigoloja = '12'"), 1);
    EXPECT_EQ(ui.msgBoxes()[0].title, "Atenção");
    EXPECT_EQ(list.result(), int(QDialog::Accepted)) << "the list closes after the clear";
}

TEST_F(StoreRequests_, SearchFiltersAndMarksDirectModels)
{
    product(10, "RACAO PET'S 1KG", "7891000");
    product(11, "RACAO GATO", "7892000", "UN", "DIRETO");
    product(12, "RACAO VELHA", "7893000", "IN");
    product(13, "RACAO CAIXA", "7894000", "CR");
    product(14, "RACAO INATIVA", "7895000", "UN", "MOD", 1);
    product(7891, "AREIA", "1234");
    // An entry with ativo 0 does not mark its model as direct, so the MOD products come back
    // without the asterisk that the names helper adds.
    execProdutos("INSERT INTO pedidosModelosDiretos (modelo, ativo) VALUES ('DIRETO', 1), ('MOD', 0)");

    auto names = [](const QList<RequestProduct>& ps) {
        QStringList out;
        for (const auto& p : ps)
            out << p.descr + (p.modeloDireto ? "*" : "");
        return out;
    };
    // The second argument chooses the set: false leaves out the units IN and CR, and true returns
    // the product with unit IN. The inactive product appears in neither.
    EXPECT_EQ(names(BuscaProdutosPedido("RACAO", false)), QStringList({"RACAO GATO*", "RACAO PET'S 1KG"}));
    EXPECT_EQ(names(BuscaProdutosPedido("RACAO", true)), QStringList({"RACAO VELHA"}));
    EXPECT_EQ(names(BuscaProdutosPedido("789", false)), QStringList({"RACAO GATO*", "RACAO PET'S 1KG"}));
    // AREIA has the barcode 1234 and is found by its code 7891. The search for 789 above does not
    // return it, because a code has to match whole while a barcode may match by its beginning.
    EXPECT_EQ(names(BuscaProdutosPedido("7891", false)), QStringList({"AREIA", "RACAO PET'S 1KG"}))
        << "barcode prefix or the whole code";
    // The text stands in the middle of the description, and descriptions are matched from their
    // beginning only, so this finds nothing while the next search does.
    EXPECT_EQ(names(BuscaProdutosPedido("PET'S", false)), QStringList());
    EXPECT_EQ(names(BuscaProdutosPedido("RACAO PET'S", false)), QStringList({"RACAO PET'S 1KG"}));
    EXPECT_EQ(names(BuscaProdutosPedido("%", false)), QStringList()) << "typed % is literal";
    EXPECT_EQ(BuscaProdutosPedido("", false).size(), 3);
}

TEST_F(StoreRequests_, AddInsertsOrAddsToTheOpenLine)
{
    product(10, "RACAO PET'S 1KG", "7891000");
    ScriptedUi ui;
    Pedido list;
    // The add dialog is given the list's grid so that it can put the new line on show there at
    // once, which the check for an interim row relies on.
    Pedido_Incluir add(&list, list.grid());
    add.findChild<QLineEdit*>("txt_PRODUTO")->setText("RACAO");
    add.Pesquisa();
    auto* qty = add.findChild<QLineEdit*>("txt_QUANTIDADE");
    qty->setText("4");
    emit qty->returnPressed();
    ASSERT_EQ(count("status = '1-PENDENTE' AND codigoloja = '3'"), 1);
    {
        CentralDb db(testCnStringProdutos());
        QSqlQuery q = db.query("SELECT usuario, loja, departamento, grupo, modelo, urgente, peso FROM pedidos");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "005 - MARIA D'AVILA");
        // The store's nomeLive is saved here, and the next three values are the product's config1
        // to config3.
        EXPECT_EQ(q.value(1).toString(), "CENTRO");
        EXPECT_EQ(q.value(2).toString(), "DEP");
        EXPECT_EQ(q.value(3).toString(), "GRU");
        EXPECT_EQ(q.value(4).toString(), "MOD");
        EXPECT_EQ(q.value(5).toString(), "");
        EXPECT_EQ(q.value(6).toString(), "0");
    }
    EXPECT_EQ(list.grid()->item(0, 1)->text(), "RACAO PET'S 1KG") << "interim row at the top";
    EXPECT_EQ(qty->text(), "0");

    // Again: the open line gets the added units through the sum dialog.
    ui.answerMsgBox(vbYes);
    // The sum dialog starts from the stored 4, takes the 3 just typed and shows 7 before anything
    // is confirmed. Return in the added units accepts the sum.
    driveDialogs([](QWidget* w) {
        auto* added = w->findChild<QLineEdit*>("txt_quantidade2");
        EXPECT_EQ(w->findChild<QLineEdit*>("Txt_quantidade")->text(), "4");
        EXPECT_EQ(added->text(), "3");
        EXPECT_EQ(w->findChild<QLineEdit*>("txt_total")->text(), "7");
        emit added->returnPressed();
    });
    qty->setText("3");
    emit qty->returnPressed();
    EXPECT_EQ(count("1=1"), 1);
    EXPECT_EQ(quantityOf("RACAO PET'S 1KG"), "7");

    // No to the question writes nothing.
    ui.answerMsgBox(vbNo);
    qty->setText("3");
    emit qty->returnPressed();
    EXPECT_EQ(quantityOf("RACAO PET'S 1KG"), "7");
}

// A request line, and units added to it, whose COMMIT reached the server as it stopped answering, past
// the window's answer bound, and landed once it went on: each time the clerk is told it may be in and
// where to look before adding again, and the next add starts from the line as it stands.
TEST_F(StoreRequests_, AnAddWhoseCommitAnswerWasLostIsToldAsMaybeInAndTheNextAddSeesIt)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    product(10, "RACAO PET'S 1KG", "7891000");
    // The screens now reach the database through the pausable link, while count and quantityOf use
    // the direct connection. The checks can therefore read the table while the link is silent.
    CnStringProdutos = link.connectionText(testCnStringProdutos());
    ScriptedUi ui;
    Pedido list;
    Pedido_Incluir add(&list, list.grid());
    add.show();
    QTest::keyClicks(add.findChild<QLineEdit*>("txt_PRODUTO"), "RACAO");
    add.Pesquisa();
    auto* qty = add.findChild<QLineEdit*>("txt_QUANTIDADE");
    QString shownLine;
    driveDialogs([&](QWidget* w) {
        shownLine = w->findChild<QLineEdit*>("Txt_quantidade")->text();
        QTest::keyClick(w->findChild<QLineEdit*>("txt_quantidade2"), Qt::Key_Return);
    });
    // Performs one add with real keys. The silence has to be set before Return, which sends the
    // COMMIT, and speak afterwards lets the server answer again for the following steps.
    const auto addUnits = [&](const char* units, bool silent) {
        ui.answerMsgBox(vbYes); // "Atualiza Quantidade?"
        if (silent)
            link.silenceAt("COMMIT", 10000);
        qty->selectAll();
        QTest::keyClicks(qty, units);
        QTest::keyClick(qty, Qt::Key_Return);
        link.speak();
    };
    const QString maybeIn = QString::fromUtf8("O servidor não respondeu a tempo e pode ter gravado este item no pedido. Feche "
                                              "esta tela e confira a quantidade do produto na lista do pedido antes de "
                                              "incluí-lo de novo.");
    addUnits("4", true); // a new line
    EXPECT_EQ(ui.lastPrompt(), maybeIn);
    // The COMMIT may land a little after the link resumes, so the table is polled for up to five
    // seconds. The next add must not begin earlier, or it would start from a line that is not
    // there yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quantityOf("RACAO PET'S 1KG") == "4"; }, 5000)) << "the COMMIT sent never landed";

    addUnits("3", true); // units added to it
    EXPECT_EQ(shownLine, "4") << "the add started from the line as it stands";
    EXPECT_EQ(ui.lastPrompt(), maybeIn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quantityOf("RACAO PET'S 1KG") == "7"; }, 5000)) << "the COMMIT sent never landed";

    // With the link answering normally, the add starts from 4 + 3 = 7 and ends at 9, still on a
    // single line. Neither of the earlier adds was lost or counted twice.
    addUnits("2", false);
    EXPECT_EQ(shownLine, "7");
    EXPECT_EQ(quantityOf("RACAO PET'S 1KG"), "9");
    EXPECT_EQ(count("1=1"), 1);
}

TEST_F(StoreRequests_, AddRefusesBadInputAndWarnsForDirectModels)
{
    product(11, "RACAO GATO", "7892000", "UN", "DIRETO");
    execProdutos("INSERT INTO pedidosModelosDiretos (modelo, ativo) VALUES ('DIRETO', 1)");
    ScriptedUi ui;
    // The dialog also works without a list behind it. Before a search there is no picked product,
    // so Return on a valid quantity writes nothing.
    Pedido_Incluir add;
    auto* qty = add.findChild<QLineEdit*>("txt_QUANTIDADE");
    // Nothing searched yet: Enter adds nothing.
    qty->setText("2");
    emit qty->returnPressed();
    EXPECT_EQ(count("1=1"), 0);

    add.findChild<QLineEdit*>("txt_PRODUTO")->setText("RACAO");
    add.Pesquisa();
    // The red background marks a product of a direct model. Adding it asks a question first, and
    // here the first attempt is declined and the second one accepted.
    EXPECT_EQ(add.findChild<QTableWidget*>("Flex1")->item(0, 0)->background().color(), QColor(220, 100, 100));
    qty->setText("1,5");
    emit qty->returnPressed();
    EXPECT_EQ(count("1=1"), 0) << "decimal quantity refused";
    EXPECT_TRUE(ui.lastPrompt().startsWith("QUANTIDADE INVÁLIDA"));

    qty->setText("2");
    emit qty->returnPressed();  // warning answered with its default: No
    EXPECT_EQ(count("1=1"), 0);
    EXPECT_EQ(ui.msgBoxes().last().title, "Sistema de Pedidos");
    ui.answerMsgBox(vbYes);
    qty->setText("2");
    emit qty->returnPressed();
    EXPECT_EQ(count("1=1"), 1);
}

TEST_F(StoreRequests_, ConcurrentAddsLeaveOneOpenLine)
{
    product(10, "RACAO", "7891000");
    const RequestProduct p = BuscaProdutosPedido("RACAO", false).first();
    for (int round = 0; round < 5; ++round) {
        truncateTables({"faunoradb2.pedidos"});
        auto add = [&] {
            // InsereLinhaPedido returns nothing when it has inserted the line, and returns the
            // open line when one exists already. The thread that comes second then adds its unit
            // to that line, giving 1 + 1 = 2 on one line whichever thread is first.
            if (auto open = InsereLinhaPedido(3, p, 1, "T"))
                AcrescentaNaLinha(3, open->idpedidos, p, 1, "T");
        };
        std::thread a(add), b(add);
        // Both threads use local variables by reference and write to the table that is read next,
        // so they have to end before the checks and before the next round empties it.
        a.join();
        b.join();
        EXPECT_EQ(count("status = '1-PENDENTE'"), 1);
        EXPECT_EQ(quantityOf("RACAO"), "2");
    }
}

// Esc: the list and the add dialog close, the chooser answers "VOLTAR", the quantity dialogs stay open.
TEST_F(StoreRequests_, EscapeKeyOfEachWindow)
{
    // The dialogs built below work with these slots, so they are filled before the first one is
    // made. Slot 20 starts at 0, which shows that the 4 found at the end came from Esc.
    Parametro[17] = "2";
    Parametro[18] = "RACAO";
    Parametro[19] = "5";
    Parametro[20] = short(0);
    auto escape = [](QDialog& dialog, const char* box) {
        dialog.show();
        // Without a named box the key goes to the dialog itself. Otherwise it goes to the field
        // that would have the focus, so the field's own key handling is tested too.
        QWidget* target = box ? dialog.findChild<QWidget*>(box) : &dialog;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &esc);
        return dialog.isVisible();
    };
    const struct {
        std::function<QDialog*()> make;
        const char* box;
        bool staysOpen;
    } cases[] = {
        {[] { return new Pedido; }, "FlexGrid1", false},
        {[] { return new Pedido_Incluir; }, "txt_PRODUTO", false},
        {[] { return new Pedido_Editar_Item; }, nullptr, false},
        {[] { return new Pedido_Altera_Quantidade; }, "Text1", true},
        {[] { return new Pedido_Atualiza_Quantidade; }, "txt_quantidade2", true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QDialog> dialog(c.make());
        EXPECT_EQ(escape(*dialog, c.box), c.staysOpen) << dialog->objectName().toStdString();
    }
    // 4 is the number of the chooser button that changes nothing, so closing with Esc leaves the
    // line as it was.
    EXPECT_EQ(Parametro[20].toInt(), 4) << "Esc in the chooser answers VOLTAR";
    EXPECT_EQ(Parametro[19].toString(), "5") << "the quantity dialogs answer nothing on Esc";
}

// Keys typed in a dialog opened from the list (or from the add dialog) are that dialog's own: Esc and
// Insert there never close or open anything behind it.
TEST_F(StoreRequests_, KeysOfEachDialogStayInIt)
{
    line("3", "RACAO", "1-PENDENTE", "", 5);
    product(1, "RACAO", "7891000"); // the product of the open line
    Pedido list;
    activate(&list, list.grid());
    QStringList shown;
    ScriptedUi ui;
    ui.answerMsgBox(vbYes); // the product is in the list already: add to it
    // The hook tells the dialogs apart by their fields and is entered again while "Incluir Item"
    // is still being driven, because its last Return opens the add-to-pending dialog. Names are
    // noted on entry, so shown lists the dialogs in the order they opened.
    setScreenShowHook([&](QWidget* w, bool) {
        shown << w->objectName();
        if (auto* quantity = w->findChild<QLineEdit*>("Text1")) { // "Alterar Quantidade"
            activate(w, quantity);
            press(quantity, Qt::Key_Escape);
            EXPECT_TRUE(w->isVisible()) << "Esc does nothing in the quantity dialog";
            press(quantity, Qt::Key_Return, "\r"); // the unchanged quantity
        } else if (auto* added = w->findChild<QLineEdit*>("txt_quantidade2")) {
            activate(w, added);
            press(added, Qt::Key_Escape);
            EXPECT_TRUE(w->isVisible()) << "Esc does nothing in the add-to-pending dialog";
            press(added, Qt::Key_Return, "\r");
        } else if (auto* search = w->findChild<QLineEdit*>("txt_PRODUTO")) { // "Incluir Item"
            activate(w, search);
            press(search, Qt::Key_Insert);
            search->setText("RACAO");
            press(search, Qt::Key_Return, "\r");
            auto* quantity = w->findChild<QLineEdit*>("txt_QUANTIDADE");
            // Return in the results picks the product and moves on to the quantity, where the 2
            // typed next replaces the selected 0.
            press(w->findChild<QTableWidget*>("Flex1"), Qt::Key_Return, "\r");
            press(quantity, Qt::Key_2, "2");
            press(quantity, Qt::Key_Return, "\r"); // opens the add-to-pending dialog
            EXPECT_TRUE(w->isVisible()) << "Esc in the add-to-pending dialog leaves this one open";
            press(quantity, Qt::Key_Escape);
            EXPECT_FALSE(w->isVisible());
        } else if (w->objectName() == "Pedido_Editar_Item") {
            w->findChild<QPushButton*>("Acao(0)")->click();
        }
        EXPECT_TRUE(list.isVisible()) << w->objectName().toStdString();
        return true;
    });
    list.grid()->setCurrentCell(0, 1);
    emit list.grid()->cellDoubleClicked(0, 1);
    EXPECT_EQ(quantityOf("RACAO"), "5");
    press(list.grid(), Qt::Key_Insert);
    EXPECT_EQ(shown, QStringList({"Pedido_Editar_Item", "Pedido_Altera_Quantidade", "Pedido_Incluir",
                                  "Pedido_Atualiza_Quantidade"}))
        << "Insert inside \"Incluir Item\" opens no second one";
    // The edit left the 5 unchanged, and the add brought 2 more onto the same line, which is why
    // there is still one line.
    EXPECT_EQ(quantityOf("RACAO"), "7");
    EXPECT_EQ(count("1=1"), 1);
    EXPECT_TRUE(list.isVisible());
}

// Real Return keys: the search moves to the results and stays there, arrows pick a row, Return
// moves to the quantity and Return there adds the picked row.
TEST_F(StoreRequests_, ReturnKeysSearchPickAndAdd)
{
    product(10, "RACAO A", "7891000");
    product(11, "RACAO B", "7892000");
    ScriptedUi ui;
    Pedido_Incluir add;
    auto* search = add.findChild<QLineEdit*>("txt_PRODUTO");
    auto* flex = add.findChild<QTableWidget*>("Flex1");
    auto* quantity = add.findChild<QLineEdit*>("txt_QUANTIDADE");
    activate(&add, search);
    // The key code is irrelevant here, since the line edit takes the character from the event's
    // text.
    for (QChar c : QString("RACAO"))
        press(search, Qt::Key_unknown, c);
    press(search, Qt::Key_Return, "\r");
    ASSERT_EQ(flex->rowCount(), 2);
    EXPECT_TRUE(flex->hasFocus()) << "the same Return does not go on to the quantity";
    EXPECT_EQ(count("1=1"), 0);
    press(flex, Qt::Key_Down);
    // Down moves from the first result to the second, so the line written at the end must be for
    // RACAO B and not for the row the search selected.
    EXPECT_EQ(flex->currentRow(), 1);
    press(flex, Qt::Key_Return, "\r");
    ASSERT_TRUE(quantity->hasFocus());
    // The 0 is selected so that the first digit typed replaces it: typing 3 gives "3" and not
    // "03".
    EXPECT_EQ(quantity->selectedText(), "0");
    press(quantity, Qt::Key_3, "3");
    press(quantity, Qt::Key_Return, "\r");
    EXPECT_EQ(quantityOf("RACAO B"), "3");
    EXPECT_EQ(count("1=1"), 1);
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(quantity->text(), "0");
}

// Weighed goods: a line stored with a fraction shows it with the decimal comma, can be left as it is,
// and takes a decimal comma again; the add-to-pending dialog adds to what is stored.
TEST_F(StoreRequests_, FractionalLinesKeepTheirFraction)
{
    line("3", "RACAO A GRANEL", "1-PENDENTE", "", 0.5);
    product(1, "RACAO A GRANEL", "7891000");
    ScriptedUi ui;
    // What the quantity dialog should be given. Empty means the text it opened with is confirmed
    // unchanged.
    QString typed;
    QStringList shownQuantities;
    driveDialogs([&](QWidget* w) {
        if (w->objectName() == "Pedido_Editar_Item") {
            shownQuantities << w->findChild<QLabel*>("lbl_QUANTIDADE")->text();
            w->findChild<QPushButton*>("Acao(0)")->click();
        } else if (auto* box = w->findChild<QLineEdit*>("Text1")) {
            shownQuantities << box->text();
            if (!typed.isEmpty())
                box->setText(typed);
            activate(w, box);
            press(box, Qt::Key_Return, "\r");
        } else if (auto* added = w->findChild<QLineEdit*>("txt_quantidade2")) {
            shownQuantities << w->findChild<QLineEdit*>("Txt_quantidade")->text()
                            << w->findChild<QLineEdit*>("txt_total")->text();
            emit added->returnPressed();
        }
    });
    Pedido list;
    EXPECT_EQ(list.grid()->item(0, 0)->text(), "0,5");
    auto edit = [&](const QString& text) {
        typed = text;
        list.grid()->setCurrentCell(0, 1);
        emit list.grid()->cellDoubleClicked(0, 1);
    };
    edit("");
    // The chooser's label and the quantity box both show the stored 0.5 with a comma, so
    // confirming it untouched has to be accepted although it is not a whole number.
    EXPECT_EQ(shownQuantities, QStringList({"0,5", "0,5"}));
    EXPECT_EQ(quantityOf("RACAO A GRANEL"), "0.5");
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "the unchanged fraction is no error";
    edit("0,75");
    EXPECT_EQ(quantityOf("RACAO A GRANEL"), "0.75");
    EXPECT_EQ(list.grid()->item(0, 0)->text(), "0,75");
    // A decimal point is refused even on a fractional line, where the comma is the one accepted
    // separator. The stored 0.75 stays and one message is shown.
    edit("1.5");
    EXPECT_EQ(quantityOf("RACAO A GRANEL"), "0.75") << "refused";
    ASSERT_EQ(ui.msgBoxes().size(), 1);

    // Changed directly in the table, so the open list still shows the old quantity. The sum dialog
    // has to read the stored value, and it shows 2,5 and then 2,5 + 2 = 4,5.
    execProdutos("UPDATE pedidos SET quantidade = 2.5");
    shownQuantities.clear();
    ui.answerMsgBox(vbYes); // the product is in the list already: add to it
    Pedido_Incluir add(&list, list.grid());
    add.findChild<QLineEdit*>("txt_PRODUTO")->setText("RACAO");
    add.Pesquisa();
    auto* qty = add.findChild<QLineEdit*>("txt_QUANTIDADE");
    qty->setText("2");
    emit qty->returnPressed();
    EXPECT_EQ(shownQuantities, QStringList({"2,5", "4,5"}));
    EXPECT_EQ(quantityOf("RACAO A GRANEL"), "4.5");
}

// Three conversions with different strictness. TextoQuantidade writes a number with a decimal
// comma and no padding zeros. ValorQuantidade is lenient: it reads the leading number of " 7 un"
// and gives 0 for text without one. QuantidadePedido checks typed input and returns no value when
// it is refused.
TEST(StoreRequestQuantities, TextsAndValues)
{
    EXPECT_EQ(TextoQuantidade(3), "3");
    EXPECT_EQ(TextoQuantidade(0.5), "0,5");
    EXPECT_EQ(TextoQuantidade(2.125), "2,125");
    EXPECT_EQ(TextoQuantidade(-1.5), "-1,5");
    EXPECT_EQ(ValorQuantidade("2,5"), 2.5);
    EXPECT_EQ(ValorQuantidade(" 7 un"), 7);
    EXPECT_EQ(ValorQuantidade("x"), 0);
    EXPECT_EQ(QuantidadePedido(" 05 ", false), 5);
    EXPECT_EQ(QuantidadePedido("0,5", true), 0.5);
    // The second argument says whether a fraction is allowed, and the same "0,5" passes with true.
    // Four decimals and an empty text are refused even then.
    EXPECT_EQ(QuantidadePedido("0,5", false), std::nullopt);
    EXPECT_EQ(QuantidadePedido("1,2345", true), std::nullopt);
    EXPECT_EQ(QuantidadePedido("", true), std::nullopt);
}
