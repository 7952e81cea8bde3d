// The order manager's panels: the last orders of a model, the orders waiting for approval at the
// distribution centre and at a store before its opening, reopening an order in the preview, its link
// and the batch approval of a model.
#include "OrderManagerRig.h"

#include "purchasing/SavedOrderKey.h"
#include "purchasing/SavedOrderLists.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>

using namespace faunora;
using namespace faunora::test;

namespace {

// Seeds two models and a web host, and reads the two order tables, FlexPedidos and FlexAprovar.
// Tests save order lines with linhaSalva(), set numLoja where the shop matters and then call
// abre(). From there rows are picked, buttons clicked, and the parameters handed to the preview
// compared with the saved key. Three tests share the orders of pendentesDeTresLojas(), so a change
// to those dates, models or shops moves their expected rows.
class OrderManagerPanels : public OrderManagerRig {
protected:
    void SetUp() override
    {
        OrderManagerRig::SetUp();
        if (IsSkipped())
            return;
        modelo(QStringLiteral("MORDIDA"), QStringLiteral("vendas@mordida.example"));
        modelo(QStringLiteral("BANHOBOM"), QString());
        qputenv("FAUNORA_WEB_HOST", "web.teste:8080");
    }
    // Also runs after a skipped SetUp, when the variable was never set; unsetting it then does
    // nothing.
    void TearDown() override
    {
        qunsetenv("FAUNORA_WEB_HOST");
        OrderManagerRig::TearDown();
    }
    QTableWidget* ultimos() { return controle<QTableWidget>("FlexPedidos"); }
    QTableWidget* pendentes() { return controle<QTableWidget>("FlexAprovar"); }
    static QStringList coluna(const QList<QStringList>& linhas, int c)
    {
        // value() gives an empty string for a row that is too short, so a missing column fails the
        // comparison instead of stopping the program.
        QStringList l;
        for (const QStringList& linha : linhas)
            l << linha.value(c);
        return l;
    }
    // Pending orders of three stores; LJ12 is being prepared for opening.
    static void pendentesDeTresLojas()
    {
        execProdutos("UPDATE nomeLoja SET preInaugura = 1 WHERE nomeLive = 'LJ12'");
        linhaSalva("2026/03/01 09:00:00", "MORDIDA", "LJ03", "APROVAR");
        // A second line of the order above, with the same date, model and shop. The lists show one
        // row for both.
        linhaSalva("2026/03/01 09:00:00", "MORDIDA", "LJ03", "APROVAR", 2);
        linhaSalva("2026/03/02 09:00:00", "BANHOBOM", "LJ01", "APROVAR");
        linhaSalva("2026/03/03 09:00:00", "MORDIDA", "LJ01", "APROVAR");
        linhaSalva("2026/03/04 09:00:00", "MORDIDA", "LJ12", "APROVAR");
        linhaSalva("2026/03/05 09:00:00", "BANHOBOM", "LJ12", "APROVAR");
        // Already sent, so it is absent from the pending lists, but it is the newest order of
        // MORDIDA among these.
        linhaSalva("2026/03/06 09:00:00", "MORDIDA", "LJ03", "ENVIADO");
    }
};

TEST_F(OrderManagerPanels, LastOrdersOfAModelNewestFirstAndTheStoresOwn)
{
    linhaSalva("2026/03/01 10:00:00", "MORDIDA", "LJ01", "ENVIADO", 1, 1, "111");
    // Second line of the first order, which must still give a single row.
    linhaSalva("2026/03/01 10:00:00", "MORDIDA", "LJ01", "ENVIADO", 2, 1, "111");
    linhaSalva("2026/03/05 08:00:00", "MORDIDA", "LJ01", "RASCUNHO", 1, 1, "");
    linhaSalva("2026/03/06 08:00:00", "MORDIDA", "LJ03", "ENVIADO");
    // The shop's name is longer than LJ01 but contains it, so this order is listed for LJ01, and
    // as the newest.
    linhaSalva("2026/03/07 08:00:00", "MORDIDA", "LJ01X", "CANCELADO", 1, 1, "777");
    // A different model whose name starts with MORDIDA. It would slip in if the model were matched
    // as a pattern.
    linhaSalva("2026/03/08 08:00:00", "MORDIDA%", "LJ01", "ENVIADO");
    linhaSalva("2026/03/09 08:00:00", "BANHOBOM", "LJ01", "ENVIADO");
    abre();
    auto* painel = controle<QGroupBox>("frm_UltimosPedidos");
    EXPECT_TRUE(painel->isHidden());
    // With true the click opens the panel of last orders; the plain click on BANHOBOM further down
    // closes it.
    clicaEntrada(controle<QListWidget>("List_Origem"), "MORDIDA", true);
    ASSERT_TRUE(painel->isVisible());
    EXPECT_EQ(painel->title(), "Ultimos Pedidos - MORDIDA" + QString(100, u' ') + "vendas@mordida.example");
    // The model by equality; the store's name contained in the order's store.
    EXPECT_EQ(linhasDa(ultimos()), (QList<QStringList>{{"2026/03/07 08:00:00", "30", "LJ01X", "CANCELADO", "777"},
                                                        {"2026/03/05 08:00:00", "30", "LJ01", "RASCUNHO", ""},
                                                        {"2026/03/01 10:00:00", "30", "LJ01", "ENVIADO", "111"}}));
    // A click on a list closes the panel.
    clicaEntrada(controle<QListWidget>("List_Origem"), "BANHOBOM");
    EXPECT_TRUE(painel->isHidden());

    // The centre sees every store's; a name with a pattern's characters matches only itself.
    EXPECT_EQ(lastOrders("MORDIDA", ManagerStore{"CD", "150", 0}).size(), 4);
    // Read as a pattern, "LJ_1" would match LJ01, and "MORD_DA" below would match MORDIDA. Both
    // must find nothing.
    EXPECT_TRUE(lastOrders("MORDIDA", ManagerStore{"LJ_1", "", 0}).isEmpty());
    EXPECT_TRUE(lastOrders("MORD_DA", ManagerStore{"CD", "", 0}).isEmpty());
    // At most the 50 newest.
    execProdutos("INSERT INTO TelaPedido (idTelaPedido, Modelo, Loja, status, CodLive) SELECT CONCAT('2025/01/01 00:00:', LPAD(seq, 2, '0')),"
                 " 'MORDIDA', 'LJ01', 'ENVIADO', 1 FROM seq_10_to_59");
    // The 50 orders added have the seconds 10 to 59, and LJ01 already had three newer rows, which
    // makes 53. The limit drops the three oldest, 10, 11 and 12, so the last one kept is 13.
    const QList<QStringList> cinquenta = lastOrders("MORDIDA", ManagerStore{"LJ01", "101", 0});
    ASSERT_EQ(cinquenta.size(), 50);
    EXPECT_EQ(cinquenta.last()[0], "2025/01/01 00:00:13");
}

TEST_F(OrderManagerPanels, ViewingAnOrderHandsItsKeyStatusAndNotice)
{
    linhaSalva("2026/03/01 10:00:00", "MORDIDA", "LJ01", "ENVIADO");
    // The apostrophe is there to test the condition text: the shop's name must come back whole
    // when the key is read from it. The name contains LJ01, so the order is listed for this shop.
    linhaSalva("2026/03/02 10:00:00", "MORDIDA", "LJ01 O'BRIEN", "RASCUNHO");
    abre();
    clicaEntrada(controle<QListWidget>("List_Origem"), "MORDIDA", true);
    // Row 0 is the newest order, the draft of March 2.
    clicaLinha(ultimos(), 0);
    clica("cmd_visualizar");
    ASSERT_EQ(nomesAbertos(), QStringList{"Pedido_Valida_Grid"});
    QStringList parametros = abertas.last().parametros;
    EXPECT_EQ(parametros[0], "RASCUNHO");
    // The condition is compared through its reader, so the test depends on the key it carries and
    // not on how the text is written.
    EXPECT_EQ(readSavedOrderCondition(parametros[1]), (SavedOrderKey{"2026/03/02 10:00:00", "MORDIDA", "LJ01 O'BRIEN"}));
    EXPECT_EQ(parametros[2], QStringLiteral("RASCUNHO-AGUARDANDO CONCLUSÃO\r\nDATA DO RASCUNHO: \r\n2026/03/02 10:00:00"));
    EXPECT_EQ(parametros[3], "2026/03/02 10:00:00");
    EXPECT_EQ(parametros[4], "MORDIDA");
    EXPECT_TRUE(controle("frm_UltimosPedidos")->isHidden()) << "closed after the order was viewed";

    const struct {
        const char* status;
        const char* aviso;
    } avisos[] = {
        {"ENVIADO", "VISUALIZAÇÃO-BLOQUEADO P/ EDIÇÃO\r\nDATA DO PEDIDO: \r\nK"},
        {"APROVAR", "AGUARDANDO APROVAÇÃO\r\nDATA DO PEDIDO: \r\nK"},
        {"CANCELADO", "PEDIDO CANCELADO - NÃO É POSSIVEL EDITAR\r\nDATA DO PEDIDO: \r\nK"},
        {"OUTRO", ""},
    };
    // The second argument ends up as the last line of the notice. A status without a notice of its
    // own gives an empty text.
    for (const auto& a : avisos)
        EXPECT_EQ(savedOrderNotice(QLatin1String(a.status), "K"), QString::fromUtf8(a.aviso)) << a.status;
}

TEST_F(OrderManagerPanels, TheOrderLinkIsCopied)
{
    linhaSalva("2026/03/01 10:00:00", "MORDIDA", "LJ01", "ENVIADO", 1, 1, "98765");
    linhaSalva("2026/03/02 10:00:00", "MORDIDA", "LJ01", "ENVIADO", 1, 1, "");
    abre();
    clicaEntrada(controle<QListWidget>("List_Origem"), "MORDIDA", true);
    // The newest order is row 0, so row 1 is the older one, with code 98765. The true makes this
    // the click that copies the link.
    clicaLinha(ultimos(), 1, true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://web.teste:8080/pedido.php?id=98765");
    ASSERT_FALSE(ui.msgBoxes().isEmpty());
    EXPECT_EQ(ui.msgBoxes().last().title, "ChaveURL");
    EXPECT_EQ(ui.msgBoxes().last().buttons, vbOKOnly);
    EXPECT_EQ(ui.lastPrompt(), "ChavelURL Copiada para Area de Transferencia\n\rhttp://web.teste:8080/pedido.php?id=98765");
    // The newest order has no code, and its link is copied all the same, ending at "id=".
    clicaLinha(ultimos(), 0, true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://web.teste:8080/pedido.php?id=");
}

TEST_F(OrderManagerPanels, PendingOrdersAtTheCentre)
{
    pendentesDeTresLojas();
    numLoja = 50;
    abre();
    ASSERT_TRUE(controle("frm_Aprovar")->isVisible());
    // By model, then store ascending; the store before its opening approves its own.
    const QList<QStringList> porFornecedor = linhasDa(pendentes());
    // Three of the five pending orders are left: the two of LJ12 are that shop's own to approve.
    // The two orders of MORDIDA are then told apart by shop, LJ01 before LJ03.
    EXPECT_EQ(coluna(porFornecedor, 4), (QStringList{"BANHOBOM", "MORDIDA", "MORDIDA"}));
    EXPECT_EQ(coluna(porFornecedor, 2), (QStringList{"LJ01", "LJ01", "LJ03"}));
    EXPECT_EQ(porFornecedor[2], (QStringList{"2026/03/01 09:00:00", "30", "LJ03", "APROVAR", "MORDIDA"}));
    clica("opt_OrderData");
    // By date the newest comes first, the reverse of what the shops' ascending order might
    // suggest.
    EXPECT_EQ(coluna(linhasDa(pendentes()), 0), (QStringList{"2026/03/03 09:00:00", "2026/03/02 09:00:00", "2026/03/01 09:00:00"}));
    clica("opt_OrderFornecedor");
    EXPECT_EQ(coluna(linhasDa(pendentes()), 4), coluna(porFornecedor, 4));

    // Viewed and approved in the preview, the order drops out; the last one takes the panel away.
    aoMostrar = [](const TelaAberta& a) {
        // Takes the key from the condition the preview was given, so the approval hits the order
        // that was really handed over. The result is dereferenced unchecked, so each window opened
        // under this hook needs a readable condition in parametros[1].
        const SavedOrderKey k = *readSavedOrderCondition(a.parametros[1]);
        execProdutos("UPDATE TelaPedido SET status = 'ENVIADO' WHERE idTelaPedido = ? AND Modelo = ? AND Loja = ?", {k.chave, k.modelo, k.loja});
    };
    // Three orders wait, so 2, 1 and 0 are left after each round. Row 0 can be clicked every time
    // because the list is filled again once the preview closes.
    for (int restantes = 2; restantes >= 0; --restantes) {
        clicaLinha(pendentes(), 0);
        clica("cmd_visualizar_aprovar");
        EXPECT_EQ(abertas.last().parametros[0], "APROVAR");
        EXPECT_EQ(abertas.last().parametros[2].section("\r\n", 0, 0), QStringLiteral("AGUARDANDO APROVAÇÃO"));
        EXPECT_EQ(pendentes()->rowCount(), restantes);
    }
    EXPECT_TRUE(controle("frm_Aprovar")->isHidden());
}

TEST_F(OrderManagerPanels, PendingOrdersOfAStoreBeforeItsOpeningAndNoneElsewhere)
{
    pendentesDeTresLojas();
    numLoja = 12;
    abre();
    EXPECT_EQ(linhasDa(pendentes()), (QList<QStringList>{{"2026/03/05 09:00:00", "30", "LJ12", "APROVAR", "BANHOBOM"},
                                                          {"2026/03/04 09:00:00", "30", "LJ12", "APROVAR", "MORDIDA"}}));
    // The first window goes before the shop number changes, and abre() builds a new one for shop
    // 1.
    tela.reset();
    numLoja = 1;
    abre();
    EXPECT_TRUE(controle("frm_Aprovar")->isHidden());
    // LJ01 has two orders waiting, yet gets none: it is not marked as being before its opening.
    EXPECT_TRUE(pendingApprovals(tela->loja(), false).isEmpty());
}

TEST_F(OrderManagerPanels, LoteAndViewActOnTheFirstRowOfAListJustFilled)
{
    pendentesDeTresLojas();
    numLoja = 50;
    abre();
    // No click yet: the first order of the list is the current one.
    clica("cmd_Lote");
    ASSERT_EQ(nomesAbertos(), QStringList{"Pedido_Valida_Grid_Lote"});
    // Sorted by model, the first row is the BANHOBOM order of LJ01.
    EXPECT_EQ(abertas.last().parametros[4], "BANHOBOM");
    EXPECT_EQ(pendentes()->rowCount(), 3) << "nothing reloaded";
    // Another row chosen with the arrow key.
    pendentes()->setFocus();
    // Moves the current row from 0 to 1, the MORDIDA order of LJ01, with no mouse click involved.
    QTest::keyClick(pendentes(), Qt::Key_Down);
    clica("cmd_Lote");
    EXPECT_EQ(abertas.last().parametros[4], "MORDIDA");

    // Filled again in another order, the list's new first row is current.
    clica("opt_OrderData");
    clica("cmd_visualizar_aprovar");
    // By date the first row is the order of March 3. Had the row chosen with the arrow key stayed
    // current, it would be the one of March 2.
    EXPECT_EQ(abertas.last().parametros[3], "2026/03/03 09:00:00");
    // The last orders of a model: the newest is viewed without a click.
    clicaEntrada(controle<QListWidget>("List_Origem"), "MORDIDA", true);
    clica("cmd_visualizar");
    // The centre sees the orders of every shop, so the newest is the one LJ03 already sent.
    EXPECT_EQ(abertas.last().parametros[3], "2026/03/06 09:00:00");
    // Two batch windows and two previews, one for each button clicked.
    EXPECT_EQ(abertas.size(), 4);
}

} // namespace
