// The promotion register (mode "P"): the list and its filters, new promotions for one or several
// products with the online-shop offer, editing, deleting, the poster mark and the type captions.
#include "core/gallery/ScreenGallery.h"
#include "platform/ScreenRegistry.h"
#include "promotions/PROMOCAO.h"
#include "promotions/PromotionTypes.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "support/SilentLink.h"
#include "PromotionsTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

// Drives a real PROMOCAO window through its named widgets and checks three things: what it shows,
// what it prompts and what it left in the promocoes and produtos tables. The fixture seeds
// products, and a test may seed promotions before opening the window. It then fills the boxes with
// nova() or loads a listed row, presses a button, and reads the tables back as text joined by "|".
// The prompts are read from the fixture's ScriptedUi. Store boxes are reached by number through
// this name pattern, so store 5 is "CHK_LOJA(5)".
const QString kCaixasDaLoja = QStringLiteral("CHK_LOJA(%1)");

// Holds one open register per test. The helpers reach its widgets through m_tela, so abre() has to
// run before them; produto(), promocao(), linhas() and valor() come from the base fixture and work
// without a window.
class PromocaoTest : public PromotionsTest {
protected:
    // A skip raised in the base SetUp only returns from that function, so it is tested here before
    // products are inserted. Product 101 is the one given a price, 49.9, which the DE_POR
    // repricing is worked out from.
    void SetUp() override
    {
        PromotionsTest::SetUp();
        if (IsSkipped())
            return;
        produto(101, "RACAO GATO 1KG", 49.9);
        produto(102, "AREIA 4KG");
        produto(103, "PETISCO 60G");
    }
    // Runs even when SetUp skipped, with m_tela still empty. The show hook is global and would
    // otherwise carry over into later tests, and the window is destroyed before the base fixture
    // is taken down.
    void TearDown() override
    {
        setScreenShowHook({});
        m_tela.reset();
        PromotionsTest::TearDown();
    }
    // The fixture keeps ownership and the returned pointer is only borrowed; another call replaces
    // the window and destroys the earlier one.
    PROMOCAO* abre()
    {
        m_tela = std::make_unique<PROMOCAO>();
        m_tela->show();
        return m_tela.get();
    }
    QLineEdit* caixa(const char* nome) { return child<QLineEdit>(m_tela.get(), QString::fromLatin1(nome)); }
    QCheckBox* marca(const QString& nome) { return child<QCheckBox>(m_tela.get(), nome); }
    QComboBox* tipo() { return child<QComboBox>(m_tela.get(), QStringLiteral("Combo1")); }
    QTableWidget* lista() { return child<QTableWidget>(m_tela.get(), QStringLiteral("Flex1")); }
    void clica(const char* botao) { child<QPushButton>(m_tela.get(), QString::fromLatin1(botao))->click(); }
    QString legenda(const char* nome) { return child<QLabel>(m_tela.get(), QString::fromLatin1(nome))->text(); }

    // A new promotion with only the given stores ticked.
    void nova(const QString& codigos, const QString& tipoTexto, const QList<int>& lojas, const QString& arg2 = "3")
    {
        // Pressing CMD_NOVO first puts the screen in its new state; typing before that would meet
        // locked boxes. The type is chosen before ARG1 and ARG2 are filled, because choosing one
        // such as DE_POR can rewrite those boxes.
        clica("CMD_NOVO");
        caixa("TXT_CODIGO")->setText(codigos);
        // A marker text: if "DIGITADA" turns up in a saved row, the typed description was kept
        // instead of the product's own.
        caixa("TXT_DESCRICAO")->setText(QStringLiteral("DIGITADA"));
        tipo()->setCurrentText(tipoTexto);
        caixa("TXT_ARG1")->setText("2");
        caixa("TXT_ARG2")->setText(arg2);
        caixa("TXT_INICIO")->setText("20/03/2026");
        caixa("TXT_FINAL")->setText("31/03/2026");
        // Goes through the whole range and unticks as well as ticks, so stores left over from an
        // earlier promotion in the same test cannot leak into this one.
        for (int n = 0; n < kRegisterStores; ++n)
            marca(kCaixasDaLoja.arg(n))->setChecked(lojas.contains(n));
    }
    // Reads column 2, the description, from top to bottom, so comparing the result checks both
    // which promotions are listed and their order.
    QStringList linhasDaLista()
    {
        QStringList l;
        for (int r = 0; r < lista()->rowCount(); ++r)
            l << lista()->item(r, 2)->text();
        return l;
    }
    // A double-click on a cell of the list, as the mouse gives it.
    void duploClique(int linha, int coluna)
    {
        // A table view takes its mouse input on the viewport, and visualItemRect() answers in
        // viewport coordinates, so both the position and the receiver have to be the viewport.
        QWidget* area = lista()->viewport();
        const QPoint at = lista()->visualItemRect(lista()->item(linha, coluna)).center();
        // Qt delivers a double-click as press, release, double-click, release; the second press is
        // replaced by the double-click event.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease}) {
            // buttons() tells what is still held after the event, so a release carries none while
            // the press and the double-click carry the left button.
            const Qt::MouseButtons down = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(t, at, area->mapToGlobal(at), Qt::LeftButton, down, Qt::NoModifier);
            QApplication::sendEvent(area, &e);
        }
    }
    // Yellow is the list's sign for a promotion whose poster is registered; column 0 stands for
    // the row.
    bool amarela(int linha) { return lista()->item(linha, 0)->background().color() == QColor(255, 255, 0); }

    ScriptedUi m_ui;
    std::unique_ptr<PROMOCAO> m_tela;
};

// Several codes in one save give one row per product, each with that product's description in
// place of the typed one. Stores are kept as two-digit numbers, each followed by a comma, so boxes
// 0, 5 and 17 become "00,05,17,".
TEST_F(PromocaoTest, SeveralCodesTakeTheirDescriptionsAndTheTickedStores)
{
    abre();
    nova("101, 102;103", "PAGLEV", {0, 5, 17});
    clica("CMD_SALVAR");
    EXPECT_EQ(m_ui.lastPrompt(), QStringLiteral("PROMOÇÃO INCLUIDA COM SUCESSO!"));
    // The box is rewritten in one form: the comma, the space and the semicolon typed between codes
    // end as plain semicolons.
    EXPECT_EQ(caixa("TXT_CODIGO")->text(), "101;102;103");
    EXPECT_EQ(linhas("SELECT CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, DataInicio, DataFinal, Exibe, loja"
                     " FROM promocoes ORDER BY CodigoProduto"),
              (QStringList{"101|RACAO GATO 1KG|PAGLEV|2|3|2026-03-20|2026-03-31|1|00,05,17,",
                           "102|AREIA 4KG|PAGLEV|2|3|2026-03-20|2026-03-31|1|00,05,17,",
                           "103|PETISCO 60G|PAGLEV|2|3|2026-03-20|2026-03-31|1|00,05,17,"}));
    // Back to Browse with the record locked; the list shows ended promotions only.
    EXPECT_EQ(m_tela->windowTitle(), QStringLiteral("Cadastro Promoção"));
    EXPECT_TRUE(caixa("TXT_CODIGO")->isReadOnly());
    EXPECT_FALSE(marca(kCaixasDaLoja.arg(5))->isEnabled());
    EXPECT_EQ(lista()->rowCount(), 0);
    // A new promotion's id is not kept: the poster mark and delete do nothing.
    clica("CMD_EXCLUIR");
    // The three rows just written are still there after the delete button.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM promocoes").toInt(), 3);
}

// New promotions whose COMMIT reached the server as it stopped answering, past the window's answer
// bound, and landed once it went on: the clerk is told they may be in and where to look, not that
// nothing was written; SALVAR again, as the clerk then does, writes none of them twice and says that
// they were in.
TEST_F(PromocaoTest, NewPromotionsWhoseCommitAnswerWasLostAreWrittenOnceWhenSavedAgain)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    // Set before the window opens and saves, so that its COMMIT passes through the link that can
    // be silenced.
    CnStringProdutos = link.connectionText(testCnStringProdutos());
    abre();
    nova("101;102", "PAGLEV", {0, 5});
    QWidget* salvar = child<QPushButton>(m_tela.get(), QStringLiteral("CMD_SALVAR"));
    // Armed just before the click, so the window opens and the boxes are filled over a link that
    // still answers.
    link.silenceAt("COMMIT", 10000);
    clickAt(salvar);
    link.speak();
    EXPECT_TRUE(m_ui.lastPrompt().startsWith(QString::fromUtf8(
        "O servidor central não respondeu a tempo: a promoção pode ter sido gravada. Confira na lista de promoções; SALVAR "
        "de novo não grava duas vezes.")))
        << m_ui.lastPrompt().toStdString();
    EXPECT_EQ(m_tela->windowTitle(), QString::fromUtf8("NOVA PROMOÇÃO")) << "still the new promotions being typed";
    // Asks the table afresh at each call, which lets the wait below poll it. Product and stores
    // are enough to show a doubled row.
    const auto gravadas = [this] {
        return linhas("SELECT CodigoProduto, loja FROM promocoes ORDER BY CodigoProduto");
    };
    const QStringList umaVez{"101|00,05,", "102|00,05,"};
    // The first COMMIT lands some time after the link speaks again, so the table is polled for up
    // to five seconds. It has to be in before the second click, or that click would not be meeting
    // an already written promotion.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gravadas() == umaVez; }, 5000)) << "the COMMIT sent never landed";

    clickAt(salvar);
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("A promoção já estava gravada: a tentativa anterior chegou ao servidor. "
                                                   "A lista mostra como ela ficou."));
    // Still one row per product after the second save, and the screen has left the new state as
    // after an ordinary success.
    EXPECT_EQ(gravadas(), umaVez);
    EXPECT_EQ(m_tela->windowTitle(), QStringLiteral("Cadastro Promoção"));
}

// With a single code the typed description wins over the product's "AREIA 4KG", the opposite of a
// save with several codes. The apostrophe would end a quoted SQL text early if it were pasted into
// the statement.
TEST_F(PromocaoTest, OneCodeKeepsTheTypedDescriptionApostropheIncluded)
{
    abre();
    nova("102", "BRINDE", {1});
    caixa("TXT_DESCRICAO")->setText(QStringLiteral("PET'S BOLINHA"));
    clica("CMD_SALVAR");
    EXPECT_EQ(linhas("SELECT CodigoProduto, DescricaoProduto, loja FROM promocoes"),
              QStringList{"102|PET'S BOLINHA|01,"});
}

TEST_F(PromocaoTest, RefusedSavesWriteNothingAndSayWhy)
{
    abre();
    // In the first case 104 stands between two registered products, so a save that wrote as it
    // went would leave 101 behind. The third has an empty code before the semicolon, which is
    // refused and not skipped.
    const struct {
        const char* codigos;
        const char* inicio;
        const char* mensagem;
    } casos[] = {
        {"101;104;102", "20/03/2026", "Produto não cadastrado: 104"},
        {"10A", "20/03/2026", "Código de produto inválido: \"10A\""},
        {";101", "20/03/2026", "Código de produto inválido: \";101\""},
        {"101", "32/03/2026", "Data de início inválida: \"32/03/2026\""},
        {"101", "10:30", "Data de início inválida: \"10:30\""}, // a time is no day
    };
    for (const auto& c : casos) {
        // Fills the boxes afresh for each case, then overwrites the start date, so a case differs
        // from a good promotion only in its code or its date.
        nova(QString::fromUtf8(c.codigos), "PAGLEV", {1});
        caixa("TXT_INICIO")->setText(QString::fromUtf8(c.inicio));
        clica("CMD_SALVAR");
        EXPECT_TRUE(m_ui.lastPrompt().contains(QString::fromUtf8(c.mensagem))) << m_ui.lastPrompt().toStdString();
        // Still the new promotion, to be mended.
        EXPECT_EQ(m_tela->windowTitle(), QStringLiteral("NOVA PROMOÇÃO"));
    }
    // Counted once after the loop, so a row written by any of the cases would show here.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM promocoes").toInt(), 0);
}

// Box 17 is the online shop. A new DE_POR with it ticked also writes the product's offer: ARG2
// "19,90" becomes 19.90, from the first second of the start day to the last second of the final
// day.
TEST_F(PromocaoTest, NewDePorWithTheOnlineShopSetsItsOfferAndEditingLeavesIt)
{
    abre();
    nova("101", "DE_POR", {3, 17}, "19,90");
    clica("CMD_SALVAR");
    EXPECT_EQ(linhas("SELECT CAST(oferta_ecommerce AS CHAR), inicio_oferta, final_oferta FROM produtos WHERE codigo = 101"),
              QStringList{"19.90|2026-03-20T00:00:00.000|2026-03-31T23:59:59.000"});

    // Without box 17 no offer; with an ARG2 that is no price nothing at all.
    nova("102", "DE_POR", {3}, "9,90");
    clica("CMD_SALVAR");
    nova("103", "DE_POR", {17}, "");
    clica("CMD_SALVAR");
    // The empty ARG2 stops the whole save, not just the offer: 103 gets no promotion either, which
    // leaves the two rows of 101 and 102.
    EXPECT_TRUE(m_ui.lastPrompt().contains(QStringLiteral("oferta do ecommerce")));
    EXPECT_EQ(linhas("SELECT codigo FROM produtos WHERE oferta_ecommerce IS NOT NULL"), QStringList{"101"});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM promocoes").toInt(), 2);

    // Editing the promotion: the row changes, the product's offer does not.
    execProdutos("UPDATE produtos SET oferta_ecommerce = NULL");
    child<QCheckBox>(m_tela.get(), "chk_ativa")->click();
    ASSERT_EQ(lista()->rowCount(), 2);
    // Row 0 is the promotion of 101, as the check on ARG2 below confirms. Loading it switches the
    // window from browsing to editing.
    m_tela->CarregaLinha(0, 2);
    EXPECT_EQ(m_tela->windowTitle(), QStringLiteral("EDITA PROMOÇÃO"));
    caixa("TXT_ARG2")->setText("18,90");
    clica("CMD_SALVAR");
    EXPECT_EQ(m_ui.lastPrompt(), QStringLiteral("PROMOÇÃO ATUALIZADA COM SUCESSO!"));
    EXPECT_EQ(valor("SELECT ARG2 FROM promocoes WHERE CodigoProduto = 101").toString(), "18,90");
    EXPECT_TRUE(valor("SELECT oferta_ecommerce FROM produtos WHERE codigo = 101").isNull());
}

TEST_F(PromocaoTest, TheListsByTheirFilters)
{
    // The two numbers are the start and final day counted from today. A and B sit on either side
    // of the limit for ended promotions: a start 250 days back is listed, 251 is not. C and F have
    // stores beginning with INAUGURA and appear in neither list. D and E differ in their last
    // argument, the poster mark that turns a row yellow.
    promocao(101, "A ENCERRADA ONTEM", "PAGLEV", -250, -1);
    promocao(101, "B COMECOU CEDO DEMAIS", "PAGLEV", -251, -1);
    promocao(102, "C INAUGURACAO", "PAGLEV", -10, -1, "INAUGURA 05,");
    promocao(102, "D EM VIGOR", "DE_POR", -2, 3, "01,", 1);
    promocao(103, "E FUTURA", "BRINDE", 5, 9, "01,", 0);
    promocao(103, "F INAUGURA FUTURA", "BRINDE", 1, 9, "INAUGURA");
    abre();
    EXPECT_EQ(linhasDaLista(), QStringList{"A ENCERRADA ONTEM"});
    EXPECT_FALSE(amarela(0));
    EXPECT_EQ(lista()->item(0, 7)->text(), kToday.addDays(-250).toString("dd/MM/yyyy"));

    // chk_ativa swaps the ended promotions for those in force or still to come: D began two days
    // ago, E starts in five.
    child<QCheckBox>(m_tela.get(), "chk_ativa")->click();
    EXPECT_EQ(linhasDaLista(), (QStringList{"D EM VIGOR", "E FUTURA"}));
    EXPECT_TRUE(amarela(0));
    EXPECT_FALSE(amarela(1));
    // chk_data turns the order round, putting E, with the later dates, before D.
    child<QCheckBox>(m_tela.get(), "chk_data")->click();
    EXPECT_EQ(linhasDaLista(), (QStringList{"E FUTURA", "D EM VIGOR"}));
    // A refresh ends the new state without locking: a save right after it writes nothing.
    clica("CMD_NOVO");
    child<QCheckBox>(m_tela.get(), "chk_data")->click();
    EXPECT_FALSE(caixa("TXT_CODIGO")->isReadOnly());
    clica("CMD_SALVAR");
    // The six seeded promotions and no seventh, although CMD_NOVO had been pressed before the
    // refresh.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM promocoes").toInt(), 6);
    EXPECT_TRUE(caixa("TXT_CODIGO")->isReadOnly());
}

// Every type's wording and the prices of the list are read whole.
TEST_F(PromocaoTest, TypeWordingsAndListedPricesAreShownWhole)
{
    // Made to strain the column widths with a price in the thousands. It starts 250 days back and
    // ended yesterday, so the list shows it as soon as the window opens.
    insertPromotion({.codigo = 101, .descr = "CAMA PET REDONDA M", .tipo = "DE_POR", .arg1 = "1.129,90", .arg2 = "999,90",
                     .inicio = kToday.addDays(-250), .fim = kToday.addDays(-1), .exibe = 1, .loja = "01,", .cartaz = 0});
    abre();
    clickAt(child<QPushButton>(m_tela.get(), "CMD_NOVO"));
    // Walks the program's own table of types, so a type added there is checked here too, both for
    // its caption and for the layout of the whole window with that caption in place.
    for (const PromotionType& t : promotionTypes()) {
        tipo()->setCurrentText(QString::fromLatin1(t.code));
        EXPECT_EQ(legenda("LBL_PROMOCAO"), QString::fromUtf8(t.caption));
        const QStringList faults = geometryFaults(m_tela.get());
        EXPECT_TRUE(faults.isEmpty()) << t.code << ":\n" << faults.join('\n').toStdString();
    }
    // The bar shows when the columns together are wider than the view, which would hide part of a
    // row.
    EXPECT_FALSE(lista()->horizontalScrollBar()->isVisible()) << "the list fits its grid's width";
}

TEST_F(PromocaoTest, TypesSetCaptionsBoxesAndPrices)
{
    abre();
    clica("CMD_NOVO");
    // The product search answers code, description and price.
    setScreenShowHook([](QWidget* tela, bool) {
        // Answers only for the product search; returning false leaves other screens to be shown as
        // usual. The picked product is handed over in the global Parametro: code in 0, description
        // in 1, price in 3.
        if (tela->objectName() != QLatin1String("Pesquisa_Produto"))
            return false;
        Parametro[0] = "101";
        Parametro[1] = "RACAO GATO 1KG";
        Parametro[3] = 49.9;
        return true;
    });
    // A bare widget stands in for the real search screen. Its object name matters, since the hook
    // above recognises the screen by it.
    registerScreen("Pesquisa_Produto", [](QWidget* p) { auto* w = new QWidget(p); w->setObjectName("Pesquisa_Produto"); return w; });
    caixa("TXT_FATOR")->setText("0,9");
    tipo()->setCurrentText("DE_POR");
    // No product picked yet: ARG1 empty, ARG2 as it was.
    caixa("TXT_ARG2")->setText("7");
    // Choosing the type already selected would change nothing, so the test goes to another type
    // and back to make the DE_POR rule run again with 7 in ARG2.
    tipo()->setCurrentText("PAGLEV");
    tipo()->setCurrentText("DE_POR");
    EXPECT_EQ(caixa("TXT_ARG1")->text(), "");
    EXPECT_EQ(caixa("TXT_ARG2")->text(), "7");

    // The search button brings in 101 at 49,90. DE_POR puts that price in ARG1 and the price times
    // the factor in ARG2: 49.90 x 0.9 = 44.91.
    clica("Command1");
    EXPECT_EQ(caixa("TXT_CODIGO")->text(), "101");
    EXPECT_EQ(caixa("TXT_PRECO")->text(), "49,90");
    EXPECT_EQ(caixa("TXT_ARG1")->text(), "49,90");
    EXPECT_EQ(caixa("TXT_ARG2")->text(), "44,91");
    EXPECT_EQ(legenda("LBL_PROMOCAO"), "DE X POR Y");
    EXPECT_EQ(legenda("LBL_ARG2"), "POR:");
    EXPECT_FALSE(caixa("TXT_ARG3")->isVisible());
    // A new factor reprices ARG2 alone: a former price typed over the sale price stays.
    caixa("TXT_ARG1")->setText("59,90");
    caixa("TXT_FATOR")->setText("0,8");
    // QLineEdit sends textEdited only for typing by the user, not for setText(), so the signal is
    // emitted by hand. ARG2 follows the product's price, not the 59,90 now in ARG1: 49.90 x 0.8 =
    // 39.92.
    emit caixa("TXT_FATOR")->textEdited("0,8");
    EXPECT_EQ(caixa("TXT_ARG1")->text(), "59,90");
    EXPECT_EQ(caixa("TXT_ARG2")->text(), "39,92");

    tipo()->setCurrentText("OUTRA_D");
    EXPECT_EQ(legenda("LBL_ARG3"), "EXTENSO ");
    EXPECT_TRUE(caixa("TXT_ARG3")->isVisible());
    // A typed type: the template caption empties, the boxes stay, and it is saved as typed.
    tipo()->setCurrentText("LEVE_MAIS");
    EXPECT_EQ(legenda("LBL_PROMOCAO"), " ");
    EXPECT_TRUE(caixa("TXT_ARG3")->isVisible());
    // Start and final on the same day make a valid promotion of one day.
    caixa("TXT_INICIO")->setText("18/03/2026");
    caixa("TXT_FINAL")->setText("18/03/2026");
    clica("CMD_SALVAR");
    EXPECT_EQ(valor("SELECT Tipo FROM promocoes").toString(), "LEVE_MAIS");
}

TEST_F(PromocaoTest, ColumnZeroCopiesTheIdAndLoadsThenPosterMarkAndDelete)
{
    // Stores 00 to 30, more than the register has boxes for, and with no comma after the last.
    const QString todas = QStringLiteral("00,01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,"
                                         "25,26,27,28,29,30");
    const int id = promocao(103, "PETISCO 60G", "PARTIR_P", -3, 4, todas);
    abre();
    child<QCheckBox>(m_tela.get(), "chk_ativa")->click();
    // A click in column 0 does two things: it copies the id to the clipboard with a message, and
    // it loads the row like the other columns.
    m_tela->CarregaLinha(0, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::number(id));
    EXPECT_EQ(m_ui.msgBoxes().first().prompt, QStringLiteral("Codigo %1 Copiado para Area de Transferencia").arg(id));
    EXPECT_EQ(m_ui.msgBoxes().first().title, "CTRL+C");
    EXPECT_EQ(caixa("TXT_DESCRICAO")->text(), "PETISCO 60G");
    EXPECT_EQ(caixa("TXT_INICIO")->text(), kToday.addDays(-3).toString("dd/MM/yyyy"));
    EXPECT_EQ(caixa("TXT_ARG2")->text(), "3,00"); // the stored price, not filled in while editing
    EXPECT_EQ(legenda("LBL_ARG1"), "A PARTIR DE:");
    EXPECT_TRUE(marca(kCaixasDaLoja.arg(21))->isChecked());
    EXPECT_FALSE(child<QPushButton>(m_tela.get(), "Command1")->isEnabled());

    // Saved back: only the boxes of stores 0 to 21.
    clica("CMD_SALVAR");
    // Boxes 0 to 21 are 22 stores of three characters each, so the first 66 characters, down to
    // "21,", remain and stores 22 to 30 are dropped from the row.
    EXPECT_EQ(valor("SELECT loja FROM promocoes").toString(), todas.left(66));
    // The save ended the editing, so the row is loaded again to give the poster mark and the
    // delete a promotion to act on.
    m_tela->CarregaLinha(0, 3);
    clica("CMD_CARTAZ");
    EXPECT_EQ(valor("SELECT Cartaz FROM promocoes").toInt(), 1);
    EXPECT_EQ(m_ui.lastPrompt(), "Cartaz Registrado com Sucesso");
    EXPECT_TRUE(amarela(0));

    clica("CMD_EXCLUIR");
    EXPECT_EQ(m_ui.lastPrompt(), "Registro Excluido");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM promocoes").toInt(), 0);
    EXPECT_EQ(lista()->rowCount(), 0);
    // Deleting puts the form back to its starting state: type PAGLEV with its caption, no id and
    // the store boxes unticked.
    EXPECT_EQ(tipo()->currentText(), "PAGLEV");
    EXPECT_EQ(legenda("LBL_PROMOCAO"), "PAGUE X LEVE Y");
    EXPECT_EQ(caixa("txt_id")->text(), "");
    EXPECT_FALSE(marca(kCaixasDaLoja.arg(0))->isChecked());
}

TEST_F(PromocaoTest, APromotionDeletedOnAnotherComputerIsNeitherSavedNorMarked)
{
    const int id = promocao(103, "PETISCO 60G", "PARTIR_P", -3, 4);
    abre();
    child<QCheckBox>(m_tela.get(), "chk_ativa")->click();
    m_tela->CarregaLinha(0, 3);
    // Saved unchanged, it is still saved.
    clica("CMD_SALVAR");
    // A server may count only the rows whose values changed, which is none when the same values
    // are saved back. That count must not be taken for a deleted promotion.
    EXPECT_EQ(m_ui.lastPrompt(), QStringLiteral("PROMOÇÃO ATUALIZADA COM SUCESSO!"));
    m_tela->CarregaLinha(0, 3);
    // Deleted behind the window's back while its boxes still hold the promotion and its id.
    execProdutos("DELETE FROM promocoes WHERE idPromocoes = ?", {id});
    const struct {
        const char* botao;
        const char* mensagem;
    } casos[] = {
        {"CMD_SALVAR", "Nada foi gravado."},
        {"CMD_CARTAZ", "O cartaz não foi registrado."},
    };
    for (const auto& c : casos) {
        // A changed value gives the save something to write, so the refusal is about the missing
        // row and not about an unchanged one.
        caixa("TXT_ARG2")->setText("5");
        clica(c.botao);
        EXPECT_EQ(m_ui.lastPrompt(), QStringLiteral("A promoção %1 não foi encontrada (excluída em outro computador?). ").arg(id)
                                         + QString::fromUtf8(c.mensagem));
        // The window stays in editing with what was typed, and the second button is tried from
        // that same state.
        EXPECT_EQ(m_tela->windowTitle(), QStringLiteral("EDITA PROMOÇÃO"));
    }
    // Neither button brings the deleted promotion back as a new row.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM promocoes").toInt(), 0);
}

// Promotion 12 deleted on another computer while 13 is in the boxes: its row clears them and leaves
// editing, so Salvar cannot write 13 over.
TEST_F(PromocaoTest, ARowDeletedElsewhereClearsTheBoxesAndLeavesEditing)
{
    const int doze = promocao(101, "RACAO GATO 1KG", "PAGLEV", -3, 4);
    const int treze = promocao(103, "PETISCO 60G", "PARTIR_P", -3, 4);
    abre();
    child<QCheckBox>(m_tela.get(), "chk_ativa")->click();
    ASSERT_EQ(lista()->rowCount(), 2);
    // Both promotions have the same dates, so their order in the list is not relied on: the row is
    // found by the id in column 0, and 1 - linhaDoze is the other one.
    const int linhaDoze = lista()->item(0, 0)->text().toInt() == doze ? 0 : 1;
    duploClique(1 - linhaDoze, 3);
    ASSERT_EQ(caixa("txt_id")->text(), QString::number(treze));
    execProdutos("DELETE FROM promocoes WHERE idPromocoes = ?", {doze});

    // The row is still in the list on screen but gone from the table, so it is the loading that
    // discovers the deletion.
    duploClique(linhaDoze, 3);
    EXPECT_EQ(m_ui.lastPrompt(),
              QStringLiteral("A promoção %1 não foi encontrada (excluída em outro computador?). A lista foi atualizada.").arg(doze));
    // Had the window stayed in editing with the old id, the next save would have gone to promotion
    // 13.
    EXPECT_NE(m_tela->windowTitle(), QStringLiteral("EDITA PROMOÇÃO"));
    for (const char* nome : {"txt_id", "TXT_CODIGO", "TXT_DESCRICAO", "TXT_ARG1", "TXT_INICIO"})
        EXPECT_EQ(caixa(nome)->text(), "") << nome;
    EXPECT_TRUE(caixa("TXT_CODIGO")->isReadOnly());
    EXPECT_EQ(linhasDaLista(), QStringList{"PETISCO 60G"});

    // The earlier prompt is cleared so that an empty list of messages proves CMD_SALVAR did
    // nothing at all, neither saving nor complaining.
    m_ui.clear();
    clica("CMD_SALVAR");
    EXPECT_TRUE(m_ui.msgBoxes().isEmpty());
    EXPECT_EQ(valor("SELECT CONCAT(CodigoProduto, '|', DescricaoProduto, '|', Tipo) FROM promocoes").toString(),
              "103|PETISCO 60G|PARTIR_P");
}

} // namespace
