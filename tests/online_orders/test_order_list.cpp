// The store order list as a store uses it: what each store sees, the shading and the counter, the
// ten-minute refresh of the count, the answers written back from the order dialog, and the window's
// own keys and buttons.
#include "OrderScreensTest.h"
#include "online_orders/EcommercePedidos.h"
#include "platform/FileDialog.h"
#include "platform/FormHelpers.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QPushButton>
#include <QStyle>

using namespace faunora;
using namespace faunora::test;

namespace {

// Fixture that seeds the same seven orders before each test, opens the list as a chosen store and
// finds its grid and counter by object name. Tests add or truncate orders on top of this seed, so
// the row and order counts they expect follow from it.
class OrderList : public OrderScreensTest {
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp only leaves that function, so IsSkipped has to be asked
        // here or the seeding below would still run.
        OrderScreensTest::SetUp();
        if (IsSkipped())
            return;
        // For store 5, A1 gives two grid rows and A2 one. C1 (ENVIADO) and D1 (Cancelado) are left
        // out, B1 belongs to store 3 and E1 to none. F1 has no lines, so it adds to the counter
        // but not to the grid.
        pedidoGravado("A1", "5", "NOVO", {{2001, 2, 10.0}, {2002, 1, 5.5}});
        pedidoGravado("A2", "5", "ACEITO", {{2001, 1, 10.0}});
        pedidoGravado("B1", "3", "NOVO", {{2002, 1, 5.5}});
        pedidoGravado("C1", "5", "ENVIADO", {{2001, 1, 10.0}});
        pedidoGravado("D1", "5", "NOVO", {{2001, 1, 10.0}}, QString(), "Cancelado");
        pedidoGravado("E1", "", "NOVO", {{2001, 1, 10.0}}); // no store yet
        execClientes("INSERT INTO eCommercePedido (codigo, passo, passoPET, CodigoLojaResponsavel) VALUES"
                     " ('F1', 'Pagamento Aprovado', 'NOVO', '5')"); // no receipt lines
    }

    // The list as store `loja` opens it.
    std::unique_ptr<EcommercePedidos> abre(int loja)
    {
        // Both globals are set before the window is built, and they keep this store until the next
        // call. A test that opens a second window therefore changes them while the first is still
        // alive.
        numLoja = lojaSelecionada = short(loja);
        auto tela = std::make_unique<EcommercePedidos>();
        tela->show();
        return tela;
    }
    static QTableWidget* grade(QWidget* tela) { return child<QTableWidget>(tela, "Flex_Pedidos"); }
    static QLabel* contador(QWidget* tela) { return child<QLabel>(tela, "lbl_Pedidos"); }
    static bool sobreTodas(QWidget* tela) { return tela->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
};

} // namespace

TEST_F(OrderList, EachStoreSeesItsOpenOrdersAndTheHeadOfficeEveryStores)
{
    auto loja5 = abre(5);
    EXPECT_EQ(contador(loja5.get())->text(), "00") << "nothing is read on opening";
    EXPECT_EQ(grade(loja5.get())->rowCount(), 0);
    EXPECT_TRUE(sobreTodas(loja5.get()));
    EXPECT_TRUE(loja5->windowFlags().testFlag(Qt::FramelessWindowHint));
    clica(loja5.get(), "CMD_ATUALIZAR");
    QTableWidget* g = grade(loja5.get());
    ASSERT_EQ(g->rowCount(), 3);
    // The column positions the other tests rely on: 0 order code, 1 product, 2 quantity, 3
    // description, 7 date, 8 store label, 9 state.
    EXPECT_EQ(cells(g, 0), (QStringList{"A1", "2001", "2", "RACAO X 15KG", "NÃO", "Sao Paulo", "Avenida Paulista, 900",
                                        "12/03/2024", "LJ5", "NOVO"}));
    EXPECT_EQ(cells(g, 1).mid(0, 4), (QStringList{"A1", "2002", "1", "AREIA GATO 4KG"}));
    EXPECT_EQ(cells(g, 2).value(9), "ACEITO");
    // The 3 here is A1, A2 and F1, while the 3 rows above are A1 twice and A2; the two numbers
    // agree only by chance.
    EXPECT_EQ(contador(loja5.get())->text(), "3") << "orders, not lines; one without lines counts too";
    EXPECT_FALSE(child<QPushButton>(loja5.get(), "cmd_Importar")->isVisible());

    auto matriz = abre(99);
    clica(matriz.get(), "CMD_ATUALIZAR");
    // Store 99 gets store 3's B1 as well, but not E1, which has no store. The counter below
    // reaches 4 with A1, A2, B1 and F1.
    EXPECT_EQ(column(grade(matriz.get()), 0), (QStringList{"A1", "A1", "A2", "B1"}));
    EXPECT_EQ(column(grade(matriz.get()), 8), (QStringList{"LJ5", "LJ5", "LJ5", "LJ3"}));
    EXPECT_EQ(contador(matriz.get())->text(), "4");
    EXPECT_TRUE(child<QPushButton>(matriz.get(), "cmd_Importar")->isVisible());
    // The temporary window lives until the end of this statement, long enough for its button to be
    // examined.
    EXPECT_TRUE(child<QPushButton>(abre(17).get(), "cmd_Importar")->isVisible());
}

TEST_F(OrderList, OrdersAreShadedInTurnAndStatesColoured)
{
    auto tela = abre(5);
    pressAndReleaseOn(contador(tela.get())); // the counter loads the list too
    QTableWidget* g = grade(tela.get());
    ASSERT_EQ(g->rowCount(), 3);
    // Looks the item up by position at each call, so the same lambda reads the new layout after
    // the sort below.
    const auto fundo = [g](int r, int c) { return g->item(r, c)->background().color(); };
    const QColor branco(255, 255, 255), cinza(224, 224, 224), vermelho(255, 0, 0), verde(0, 255, 0);
    // Both lines of A1 are white and A2 is grey. Column 8 is checked along with column 0 because
    // the shade runs across the row up to the state column, which has its own colour.
    EXPECT_EQ(QList<QColor>({fundo(0, 0), fundo(1, 8), fundo(2, 0), fundo(2, 8)}), QList<QColor>({branco, branco, cinza, cinza}));
    EXPECT_EQ(QList<QColor>({fundo(0, 9), fundo(1, 9), fundo(2, 9)}), QList<QColor>({vermelho, vermelho, verde}));

    // F6 on the product column: the lines of one order part, and the shade follows each change of order.
    clickCell(g, 0, 1);
    // The click before this makes column 1 current, and F6 sorts by it. The shade then flips
    // whenever the code differs from the row above: A1 white, A2 grey, A1 white again.
    pressKey(g, Qt::Key_F6);
    EXPECT_EQ(column(g, 1), (QStringList{"2001", "2001", "2002"}));
    EXPECT_EQ(column(g, 0), (QStringList{"A1", "A2", "A1"}));
    EXPECT_EQ(QList<QColor>({fundo(0, 0), fundo(1, 0), fundo(2, 0)}), QList<QColor>({branco, cinza, branco}));
    // The state colour moves with its order: A2 was in row 2 and is now in row 1, still green.
    EXPECT_EQ(fundo(1, 9), verde);
}

TEST_F(OrderList, OrderCodesAndDatesAreNotCut)
{
    pedidoGravado("1002315", "5", "NOVO", {{2001, 1, 10.0}});
    auto tela = abre(5);
    clica(tela.get(), "CMD_ATUALIZAR");
    QTableWidget* g = grade(tela.get());
    // The cell's text and the item's margins on either side.
    const int margens = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    // Column 0 holds the order code and column 7 the date. Each must be at least as wide as its
    // text in the grid's font plus both margins.
    for (const int c : {0, 7})
        EXPECT_GE(g->columnWidth(c), g->fontMetrics().horizontalAdvance(g->item(0, c)->text()) + margens)
            << g->item(0, c)->text().toStdString();
    // At 15 twips to the pixel, 5000 twips come to about 333 pixels.
    EXPECT_EQ(g->columnWidth(3), twips(5000)) << "the other columns keep their widths";
}

TEST_F(OrderList, TheCounterIsRedWhenOrdersWait)
{
    truncateTables({"faunoradb4.eCommercePedido"});
    auto tela = abre(5);
    clica(tela.get(), "CMD_ATUALIZAR");
    // A count that was read and found nothing shows "0", unlike the "00" of a window that has not
    // counted yet.
    EXPECT_EQ(contador(tela.get())->text(), "0");
    EXPECT_EQ(background(contador(tela.get())), QColor(255, 255, 255));
    pedidoGravado("A7", "5", "NOVO", {{2001, 1, 10.0}});
    pedidoGravado("A8", "5", "ACEITO", {{2001, 1, 10.0}});
    clica(tela.get(), "CMD_ATUALIZAR");
    EXPECT_EQ(contador(tela.get())->text(), "2");
    EXPECT_EQ(background(contador(tela.get())), QColor(255, 0, 0));
}

TEST_F(OrderList, TheCountRefreshesOnceAfterEachTenMinuteMark)
{
    auto tela = abre(5);
    QLabel* n = contador(tela.get());
    // Sets the clock and calls the tick handler directly, so the real timer's interval plays no
    // part. The calls run in clock order because each result depends on which mark the earlier
    // ones have used up.
    const auto aos = [&](int h, int m, int s) {
        setClockForTests(QDateTime(QDate(2024, 3, 13), QTime(h, m, s)));
        tela->Timer1_Timer();
        return n->text();
    };
    EXPECT_EQ(aos(10, 4, 59), "00");
    EXPECT_EQ(aos(10, 5, 2), "3") << "a tick that missed second 00 still refreshes";
    // With A9 stored, a fresh read would give 4. The 3 at 10:06:00 and 10:14:59 thus shows that no
    // read took place, and the marks fall at minutes 5 and 15.
    pedidoGravado("A9", "5", "NOVO", {{2001, 1, 10.0}});
    EXPECT_EQ(aos(10, 6, 0), "3") << "once per mark";
    EXPECT_EQ(aos(10, 14, 59), "3");
    EXPECT_EQ(aos(10, 15, 0), "4");
    EXPECT_EQ(grade(tela.get())->rowCount(), 0) << "the timer never loads the list";
    EXPECT_TRUE(child<QTimer>(tela.get(), "Timer1")->isActive());
}

TEST_F(OrderList, ACountTheServerCannotGiveIsNoticedOnceAndTriedAgainAtTheNextTick)
{
    auto tela = abre(5);
    auto* timer = child<QTimer>(tela.get(), "Timer1");
    // The connection string is a global, so it is kept here and put back before the last tick. The
    // checks in between are EXPECTs, which let the test go on to that line when one fails.
    const QString servidor = CnStringClientes;
    CnStringClientes = "Server=localhost;Socket=" + folder.filePath("nenhum.sock") + ";Database=faunoradb4;User=root;Password=;Option=3;";
    // The clock stays at 10:05:00 for all three ticks. The last one can only fetch the count if
    // the failed reads did not mark 10:05 as done.
    setClockForTests(QDateTime(QDate(2024, 3, 13), QTime(10, 5, 0)));
    deliverTick(timer);
    deliverTick(timer);
    EXPECT_EQ(ui.msgBoxes().size(), 1) << "one notice for the outage";
    EXPECT_EQ(contador(tela.get())->text(), "00");
    EXPECT_TRUE(timer->isActive());
    CnStringClientes = servidor;
    deliverTick(timer);
    EXPECT_EQ(contador(tela.get())->text(), "3") << "the mark missed stays due";
}

TEST_F(OrderList, TheAnswerOfTheDialogIsWrittenAndTheListReloaded)
{
    struct Case {
        const char* what;
        std::function<void(QWidget*)> answer;
        const char* stored; // passoPET|store|label of A2 afterwards
        int rowsAfter;      // the store's list afterwards
    } cases[] = {
        {"Aceitar", [](QWidget* d) { pressAndReleaseOn(child<QPushButton>(d, "CMD_ACEITAR")); },
         "ACEITO|5|LJ5", 3},
        {"Voltar", [](QWidget* d) { pressAndReleaseOn(child<QPushButton>(d, "cmd_Voltar")); },
         "ACEITO|5|LJ5", 3},
        {"the close box", [](QWidget* d) { d->close(); }, "ACEITO|5|LJ5", 3},
        {"Enviado", [](QWidget* d) { pressAndReleaseOn(child<QPushButton>(d, "CMD_ENVIADO")); },
         "ENVIADO|5|LJ5", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Enviado case leaves A2 as ENVIADO, which would drop it from the list; resetting it
        // keeps each case independent of the one before.
        execClientes("UPDATE eCommercePedido SET passoPET = 'ACEITO' WHERE codigo = 'A2'");
        auto tela = abre(5);
        clica(tela.get(), "CMD_ATUALIZAR");
        bool pausado = false;
        // Runs when the dialog is about to be shown and answers it on the spot. It captures this
        // pass's locals by reference, so each pass installs its own handler before the click.
        onShow["EcommercePedidoAceitaRecusa"] = [&](QWidget* d) {
            pausado = !child<QTimer>(tela.get(), "Timer1")->isActive() && !sobreTodas(tela.get());
            d->show();
            c.answer(d);
            return true;
        };
        // Row 2 is A2, after the two lines of A1. The dialog is answered inside this call, so the
        // stored values and the reloaded grid can be checked straight after it.
        clickCell(grade(tela.get()), 2, 3, true);
        EXPECT_TRUE(pausado) << "the timer and the top-most band wait for the dialog";
        EXPECT_EQ(slot0.last(), "A2");
        EXPECT_EQ(rows("SELECT passoPET, CodigoLojaResponsavel, LojaResponsavel FROM faunoradb4.eCommercePedido"
                       " WHERE codigo = 'A2'"),
                  QStringList{c.stored});
        // Once A2 is ENVIADO it is no longer open, which leaves only the two lines of A1.
        EXPECT_EQ(grade(tela.get())->rowCount(), c.rowsAfter);
        EXPECT_TRUE(child<QTimer>(tela.get(), "Timer1")->isActive());
        EXPECT_TRUE(sobreTodas(tela.get()));
    }
}

TEST_F(OrderList, ARefusedOrderGoesToStore17AsNew)
{
    auto tela = abre(5);
    clica(tela.get(), "CMD_ATUALIZAR");
    onShow["EcommercePedidoAceitaRecusa"] = [](QWidget* d) {
        d->show();
        pressAndReleaseOn(child<QPushButton>(d, "CMD_RECUSAR"));
        return true;
    };
    clickCell(grade(tela.get()), 2, 0, true);
    // A2 has left store 5 without another press of CMD_ATUALIZAR, so the refusal itself reloaded
    // the list.
    EXPECT_EQ(column(grade(tela.get()), 0), (QStringList{"A1", "A1"}));
    auto loja17 = abre(17);
    clica(loja17.get(), "CMD_ATUALIZAR");
    // From column 8 on come the store label and the state. A2 was ACEITO at store 5, so NOVO shows
    // that the refusal reset its state too.
    EXPECT_EQ(cells(grade(loja17.get()), 0).mid(8), (QStringList{"LJ-ECOMMERCE", "NOVO"}));
    EXPECT_EQ(cells(grade(loja17.get()), 0).value(0), "A2");
}

TEST_F(OrderList, TheWindowShrinksToItsBadgeAndClosesOnItsKeys)
{
    auto tela = abre(5);
    clica(tela.get(), "cmd_Reduzir");
    EXPECT_EQ(tela->size(), QSize(33, 23)) << "500 by 350 twips";
    doubleClickAt(contador(tela.get()));
    EXPECT_EQ(tela->size(), QSize(1104, 539)) << "16560 by 8085 twips";
    EXPECT_EQ(grade(tela.get())->rowCount(), 3) << "its first click loaded the list";

    // A double-click on an empty list opens nothing.
    truncateTables({"faunoradb4.eCommercePedido"});
    // The grid still holds the three rows loaded earlier; only this reload empties it for the
    // double-click.
    clica(tela.get(), "CMD_ATUALIZAR");
    doubleClickAt(grade(tela.get())->viewport(), QPoint(20, 20));
    EXPECT_FALSE(shown.contains("EcommercePedidoAceitaRecusa"));
    EXPECT_TRUE(sobreTodas(tela.get()));

    // The answer has to be set before the key is pressed, because the question is asked while F12
    // is being handled.
    ui.answerMsgBox(vbNo);
    pressKey(grade(tela.get()), Qt::Key_F12);
    EXPECT_EQ(ui.lastPrompt(), "Conforma fechar o Controle de Entregas?");
    EXPECT_EQ(ui.msgBoxes().last().title, "Sair");
    EXPECT_TRUE(tela->isVisible());
    EXPECT_TRUE(sobreTodas(tela.get()));
    ui.answerMsgBox(vbYes);
    // F12 went to the grid the first time and goes to the window itself here, so the key is
    // covered from both.
    pressKey(tela.get(), Qt::Key_F12);
    EXPECT_FALSE(tela->isVisible());

    auto outra = abre(5);
    clica(outra.get(), "CMD_Sair");
    EXPECT_FALSE(outra->isVisible()) << "Sair asks nothing";
    // The two boxes are the two F12 questions; CMD_Sair added none.
    EXPECT_EQ(ui.msgBoxes().size(), 2);
}

TEST_F(OrderList, AbrePedidosEcommerceShowsTheListModally)
{
    AbrePedidosEcommerce(nullptr);
    EXPECT_EQ(shown, QStringList{"EcommercePedidos"});
}

TEST_F(OrderList, ImportarOpensItsFileDialogWhereTheShopWorkbookLies)
{
    TempProgramFolder home;
    QStringList pastas;
    setFileChooser([&pastas](const FileDialogCall& c) {
        pastas << c.folder;
        return QString(); // cancelled
    });
    // The chooser holds a reference to pastas. Being declared after it, the guard is destroyed
    // first and removes the chooser while the list still exists.
    const auto semEscolha = qScopeGuard([] { setFileChooser(nullptr); });
    auto matriz = abre(99);
    clica(matriz.get(), "cmd_Importar"); // no such folder yet: the program folder
    QDir(home.path()).mkpath("PEDIDOS_ECOMMERCE");
    clica(matriz.get(), "cmd_Importar");
    // The folder is looked for at each click: the first falls back to the program folder, the
    // second finds the one created in between.
    EXPECT_EQ(pastas, (QStringList{home.path(), home.filePath("PEDIDOS_ECOMMERCE")}));
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "a cancelled dialog says nothing";
}
