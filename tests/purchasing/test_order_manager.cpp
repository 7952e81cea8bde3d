// The order manager: its lists of models and groups, the choices the preview reads, the filters'
// defaults around a new order, a model typed with F10, the count file and, at the distribution
// centre, the new registrations of a supplier.
#include "OrderManagerRig.h"

#include "purchasing/OrderManagerData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

using namespace faunora;
using namespace faunora::test;

namespace {

// Seeds four models and gives the tests short ways to the window's controls. The third and fourth
// arguments of modelo() decide where a model shows: MORDIDA and the centre's entry go to
// List_Origem, RACAO to List_Origem_Grupo and PARADO to neither. A test sets what differs for it,
// such as numLoja, calls abre() and then drives the buttons. What a click opened is read from
// abertas, and what it asked from ui.
class OrderManagerScreen : public OrderManagerRig {
protected:
    void SetUp() override
    {
        OrderManagerRig::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked about
        // here before any model is written.
        if (IsSkipped())
            return;
        modelo(QStringLiteral("MORDIDA"), QStringLiteral("vendas@mordida.example"));
        modelo(QStringLiteral("**CD FAUNORA**"), QStringLiteral("cd@faunora.example"));
        // The 1 puts this model in the group list. Its missing address leaves an entry that ends
        // in the 100 blanks.
        modelo(QStringLiteral("RACAO"), QString(), 1);
        modelo(QStringLiteral("PARADO"), QStringLiteral("x@parado.example"), 0, 0);
    }
    QListWidget* fornecedores() { return controle<QListWidget>("List_Origem"); }
    QLineEdit* caixa(const char* nome) { return controle<QLineEdit>(nome); }
    void filtros(const QString& t1, const QString& t2, const QString& peso)
    {
        caixa("txt_Filtro")->setText(t1);
        caixa("txt_Filtro2")->setText(t2);
        caixa("txt_Filtro3")->setText(peso);
    }
    // Same order as filtros() writes: first text, second text, weight.
    QStringList filtrosMostrados()
    {
        return {caixa("txt_Filtro")->text(), caixa("txt_Filtro2")->text(), caixa("txt_Filtro3")->text()};
    }
};

TEST(OrderManagerEntries, TheKeyIsTheTrimmedFirstFiftyCharacters)
{
    const QString longo(60, u'M');
    const struct {
        QString modelo, email, chave;
    } casos[] = {
        {"**CD FAUNORA**", "cd@faunora.example", "**CD FAUNORA**"},
        {"  MORDIDA ", "", "MORDIDA"},
        {longo, "x@y", QString(50, u'M')},
        {"", "so@endereco", ""},
    };
    for (const auto& c : casos) {
        const QString entrada = modelEntryText(c.modelo, c.email);
        // The 100 blanks keep the address out of the fifty characters the key is cut from. With an
        // empty model those fifty are all blanks, so the key is empty although the entry holds an
        // address.
        EXPECT_EQ(entrada, c.modelo + QString(100, u' ') + c.email);
        EXPECT_EQ(modelEntryKey(entrada), c.chave) << c.modelo.toStdString();
    }
}

TEST(OrderManagerEntries, FilterDefaultsAndWhatTheBoxesKeepAfter)
{
    const struct {
        OrderFilters digitados, preview, depois;
    } casos[] = {
        {{"", "", ""}, {"%", "%", " >= 0 "}, {"", "", ""}},
        {{"RAC", "RAC", ">= 1,5"}, {"RAC", "RAC", ">= 1.5"}, {"RAC", "", ">= 1.5"}},
        {{"RAC", "", "  "}, {"RAC", "RAC", " >= 0 "}, {"RAC", "", ""}},
        {{"", "PET", "<2"}, {"%", "PET", "<2"}, {"", "PET", "<2"}},
    };
    for (const auto& c : casos) {
        // Each row runs through both steps. In the third, "RAC", "" and "  " become "RAC", "RAC"
        // and " >= 0 " for the preview, and then the repeated second text and the default weight
        // are emptied again.
        const OrderFilters preview = filtersWithDefaults(c.digitados);
        EXPECT_EQ(preview, c.preview) << c.digitados.texto1.toStdString() << "|" << c.digitados.texto2.toStdString();
        // Takes the preview's filters, not the typed ones, which is why ">= 1,5" stays behind as
        // ">= 1.5".
        EXPECT_EQ(filtersAfterOrder(preview), c.depois);
    }
}

TEST_F(OrderManagerScreen, ListsTitleAndTheCentresFrame)
{
    abre();
    EXPECT_TRUE(tela->windowTitle().startsWith(" - Versão: "));
    EXPECT_TRUE(tela->windowTitle().endsWith("  -  Gerenciador de Pedidos  - Loja: LJ01"));
    ASSERT_EQ(fornecedores()->count(), 2);
    // The centre's entry comes first although SetUp saved MORDIDA before it, so the list does not
    // follow the order of saving.
    EXPECT_EQ(fornecedores()->item(0)->text(), "**CD FAUNORA**" + QString(100, u' ') + "cd@faunora.example");
    EXPECT_EQ(modelEntryKey(fornecedores()->item(1)->text()), "MORDIDA");
    auto* grupos = controle<QListWidget>("List_Origem_Grupo");
    ASSERT_EQ(grupos->count(), 1);
    EXPECT_EQ(grupos->item(0)->text(), "RACAO" + QString(100, u' '));

    auto* frameCD = controle<QGroupBox>("Opt_CD");
    clicaEntrada(fornecedores(), "**CD FAUNORA**");
    EXPECT_TRUE(frameCD->isVisible());
    clicaEntrada(fornecedores(), "MORDIDA");
    EXPECT_FALSE(frameCD->isVisible());
    EXPECT_TRUE(grupos->isHidden());
    clica("Opt_Grupo");
    EXPECT_TRUE(grupos->isVisible());
    clica("Opt_Fornecedor");
    EXPECT_TRUE(grupos->isHidden());

    // An ordinary store orders with the ERP's stock and never sees the reviewing options.
    EXPECT_TRUE(controle<QRadioButton>("opt_Live")->isChecked());
    EXPECT_FALSE(controle<QGroupBox>("Frame1")->isEnabled());
    EXPECT_TRUE(controle<QCheckBox>("chk_lista")->isHidden());
    EXPECT_TRUE(controle("frm_Aprovar")->isHidden());
}

TEST_F(OrderManagerScreen, NewOrderHandsTheModelAndShowsTheDefaultsMeanwhile)
{
    abre();
    QStringList mostradosDurante;
    // Runs while the preview is being shown, the moment at which the boxes hold the defaults. Once
    // clica() returns they have been reset, so the texts are copied here. The lambda writes to a
    // local, so that local must outlive each click that can call it.
    aoMostrar = [&](const TelaAberta&) { mostradosDurante = filtrosMostrados(); };
    clicaEntrada(fornecedores(), "MORDIDA");
    clica("cmd_Pedido");
    ASSERT_EQ(nomesAbertos(), QStringList{"Pedido_Valida_Grid"});
    // Read before the next click only. The later checks call abertas.last() again because another
    // order has joined the list by then.
    const TelaAberta& pedido = abertas.last();
    EXPECT_EQ(pedido.parametros.mid(0, 1), QStringList{"PEDIDO"});
    EXPECT_EQ(pedido.parametros[3], "");
    EXPECT_EQ(pedido.parametros[4], "MORDIDA");
    EXPECT_EQ((QStringList{pedido.gerente.filtro1, pedido.gerente.filtro2, pedido.gerente.filtroPeso}), (QStringList{"%", "%", " >= 0 "}));
    EXPECT_EQ(mostradosDurante, (QStringList{"%", "%", " >= 0 "}));
    // "%" and " >= 0 " were filled in by the program, not typed, so the boxes go back to empty.
    EXPECT_EQ(filtrosMostrados(), (QStringList{"", "", ""}));

    // A decimal comma reaches the preview as a point and stays so; equal patterns leave the first.
    filtros("RAC", "RAC", ">= 1,5");
    clica("cmd_Pedido");
    EXPECT_EQ(abertas.last().gerente.filtroPeso, ">= 1.5");
    EXPECT_EQ(filtrosMostrados(), (QStringList{"RAC", "", ">= 1.5"}));
}

TEST_F(OrderManagerScreen, AWeightConditionThatIsNoComparisonOpensNothing)
{
    abre();
    clicaEntrada(fornecedores(), "MORDIDA");
    // The first has no operator and goes on after the number, the second adds a further condition
    // to a good comparison, and the third has no number at all.
    for (const char* recusado : {"1; drop table produtos", ">= 1 or 1=1", "peso"}) {
        filtros("RAC", "", QString::fromLatin1(recusado));
        clica("cmd_Pedido");
        EXPECT_TRUE(abertas.isEmpty()) << recusado;
        EXPECT_TRUE(ui.lastPrompt().startsWith("Filtro de Peso inválido")) << recusado;
        // The boxes keep the texts as typed, with the second one still empty, so the defaults are
        // not left in them when the order is refused.
        EXPECT_EQ(filtrosMostrados(), (QStringList{"RAC", "", QString::fromLatin1(recusado)}));
    }
}

TEST_F(OrderManagerScreen, F10AddsATypedModelToTheListInUse)
{
    abre();
    // A null string is the answer of a cancelled box. It still adds a row, so the count goes from
    // 2 to 3, the new row is current and an order made from it carries an empty model.
    ui.answerInputBox(QString());
    QTest::keyClick(controle("txt_Filtro"), Qt::Key_F10);
    ASSERT_EQ(ui.inputBoxes().size(), 1);
    EXPECT_EQ(ui.inputBoxes()[0].prompt, "Digite o Modelo:");
    ASSERT_EQ(fornecedores()->count(), 3);
    EXPECT_EQ(fornecedores()->currentRow(), 2);
    EXPECT_EQ(fornecedores()->item(2)->text(), "");
    clica("cmd_Pedido");
    EXPECT_EQ(abertas.last().parametros[4], "");

    clica("Opt_Grupo");
    ui.answerInputBox(QStringLiteral("**CD FAUNORA**"));
    // Sent to the window this time, not to a filter box as before: F10 has to work from either.
    // Opt_Grupo is on, so the name goes to the group list.
    QTest::keyClick(tela.get(), Qt::Key_F10);
    auto* grupos = controle<QListWidget>("List_Origem_Grupo");
    // A typed entry is the bare name, without the blanks and address of a loaded one.
    EXPECT_EQ(grupos->currentItem()->text(), "**CD FAUNORA**");
    EXPECT_TRUE(controle("Opt_CD")->isVisible()) << "the effects of a click";
    clica("cmd_Pedido");
    EXPECT_EQ(abertas.last().parametros[4], "**CD FAUNORA**");
    EXPECT_TRUE(abertas.last().gerente.origemGrupo);
}

TEST_F(OrderManagerScreen, TheCountFileStaysChosenUntilChosenAgain)
{
    abre();
    QString resposta = QStringLiteral("/contagens/loja01.csv");
    QString filtro;
    // Both locals are captured by reference, so changing resposta later changes what the next
    // choice of a file returns.
    setFileChooser([&](const FileDialogCall& chamada) {
        filtro = chamada.filter;
        return resposta;
    });
    clica("Command1");
    EXPECT_EQ(filtro, "*.csv");
    EXPECT_EQ(caixa("txt_URL")->text(), resposta);
    clicaEntrada(fornecedores(), "MORDIDA");
    clica("cmd_Pedido");
    // The second order shows that the file stays chosen even though txt_URL is already empty after
    // the first.
    clica("cmd_Pedido");
    EXPECT_EQ(caixa("txt_URL")->text(), "");
    EXPECT_EQ(abertas.last().gerente.arquivoContagem, "/contagens/loja01.csv");
    EXPECT_TRUE(abertas.last().gerente.estoquePelaTabela) << "a store never reads the count file";
    // The chooser now answers with nothing, and that replaces the earlier path instead of leaving
    // it.
    resposta.clear();
    clica("Command1");
    clica("cmd_Pedido");
    EXPECT_EQ(abertas.last().gerente.arquivoContagem, "");
}

TEST_F(OrderManagerScreen, TheCentreReviewsAndOffersNewRegistrationsFirst)
{
    // Set before abre(), because the window opens as the centre: its title ends in CD instead of
    // LJ01.
    numLoja = 50;
    produto(7, "NOVO PETISCO", "MORDIDA", {{"cadastroLiberado", 0}, {"urlFoto", "http://fotos.faunora.com.br/500x500/7897.png"}});
    // Also waiting for release, but its photo is on another host. Only product 7 is offered below.
    produto(8, "NOVO SEM FOTO NOSSA", "MORDIDA", {{"cadastroLiberado", 0}, {"urlFoto", "http://outro.example/8.png"}});
    abre();
    EXPECT_TRUE(tela->windowTitle().endsWith(" - Loja: CD"));
    EXPECT_TRUE(controle<QCheckBox>("chk_lista")->isVisible());
    EXPECT_TRUE(controle<QCheckBox>("chk_VERDALIA")->isVisible());
    EXPECT_TRUE(controle<QRadioButton>("Opt_Cod")->isChecked());

    clicaEntrada(fornecedores(), "MORDIDA");
    // Queued before the click, since the question is asked and answered inside it.
    ui.answerMsgBox(vbYes);
    clica("cmd_Pedido");
    EXPECT_EQ(ui.lastPrompt(), "Esse fornecedor possui produtos novos pendente de aprovação.\r\nDeseja aprovar os cadastros agora?");
    // The registration opens before the preview, and the order still goes ahead after it.
    ASSERT_EQ(nomesAbertos(), (QStringList{"CadastroProduto", "Pedido_Valida_Grid"}));
    EXPECT_EQ(abertas[0].parametros[0], "7");
    EXPECT_EQ(abertas[1].parametros[0], "PEDIDO");
    EXPECT_FALSE(abertas[1].gerente.estoquePelaTabela);

    ui.answerMsgBox(vbNo);
    clica("cmd_Pedido");
    // Skips the two windows of the first click. After a No, only the preview opens.
    EXPECT_EQ(nomesAbertos().mid(2), QStringList{"Pedido_Valida_Grid"});
    // Released, the supplier asks nothing.
    execProdutos("UPDATE produtos SET cadastroLiberado = 1");
    // Drops the earlier questions, so the check below speaks for the last click alone.
    ui.clear();
    clica("cmd_Pedido");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

} // namespace
