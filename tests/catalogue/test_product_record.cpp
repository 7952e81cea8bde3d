/*
 * Tests the product record screen and the cost figures behind it: loading, saving, price and
 * loyalty changes, inactivation, navigation and release. The first test calls the calculation
 * directly, without a database; the others open CadastroProduto through the fixture, type into its
 * boxes, queue answers for the dialogs and press its buttons. What was saved is then read from the
 * tables and compared row by row. Dates rest on the base class clock, 13 March 2024, whose
 * automatic price day is 19 March. Queued answers are used up in order, so they have to be given
 * before the click that asks for them.
 */
#include "catalogue/CadastroProduto.h"
#include "catalogue/ProductCost.h"
#include "core/gallery/ScreenGallery.h"
#include "core/screens/GridRowSource.h"
#include "platform/ScreenRegistry.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "support/SilentLink.h"
#include "CatalogueTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
// Declared in faunora, since inside the unnamed namespace it would be another function.
void registerScreens_catalogue();
}

namespace {

// A plain TEST: the figures are text going in and out, so it runs without the test database.
TEST(CalculaCusto, WorkedExampleAndItsStops)
{
    FigurasCusto f{"100,00", "10", "5", "40", "2,00", "150,00", "1,10", "", "", "", ""};
    CalculaCusto(f);
    // 100 less 10% is 90, plus 5% is 94.50, plus 2 is 96.50; the margin of 40 adds a further 7.61
    // and gives 104.11.
    EXPECT_EQ(f.compra, "104,11");
    // The mark-up is taken on the rounded cost: 150 / 104.11 gives 44.08%, while the unrounded
    // 104.114 would give 44.07%.
    EXPECT_EQ(f.mkup, "44,08");
    EXPECT_EQ(f.vendaEcommerce, "165,00");
    // 150 x 1.10 is 165, and 165 / 104.11 is 58.49% above cost.
    EXPECT_EQ(f.mkupEcommerce, "58,49");
    FigurasFidelidade fid{f.venda, f.compra, "", ""};
    CalculaFidelidade(fid, 0.95);
    // 150 x 0.95 is 142.50, which is 36.87% above the cost of 104.11.
    EXPECT_EQ(fid.vendaFidelidade, "142,50");
    EXPECT_EQ(fid.mkupFidelidade, "36,87");

    // Zero and a negative margin both drop the extra part, which leaves the 96.50 worked out
    // above.
    for (const char* mva : {"0", "-1"}) {
        FigurasCusto semSt{"100,00", "10", "5", mva, "2,00", "150,00", "1,10", "", "", "", ""};
        CalculaCusto(semSt);
        EXPECT_EQ(semSt.compra, "96,50") << mva;
    }

    // An empty base stops at once: every figure keeps its text.
    FigurasCusto vazio{"", "10", "5", "40", "2", "150", "1", "7,00", "8,00", "9,00", "10,00"};
    CalculaCusto(vazio);
    EXPECT_EQ(vazio.compra, "7,00");
    EXPECT_EQ(vazio.mkup, "8,00");
    EXPECT_EQ(vazio.vendaEcommerce, "9,00");
    // A zero cost stops at the mark-up; the loyalty mark-up keeps its text, the loyalty price follows.
    FigurasCusto zero{"0", "0", "0", "0", "0", "150", "1", "", "8,00", "9,00", "10,00"};
    CalculaCusto(zero);
    EXPECT_EQ(zero.compra, "0,00");
    EXPECT_EQ(zero.mkup, "8,00");
    EXPECT_EQ(zero.vendaEcommerce, "9,00");
    FigurasFidelidade semCusto{"150", "0,00", "", "5,00"};
    CalculaFidelidade(semCusto, 0);
    // The factor is 0 here, so the price becomes 0,00, while the mark-up would need a division by
    // the zero cost and is left alone.
    EXPECT_EQ(semCusto.vendaFidelidade, "0,00");
    EXPECT_EQ(semCusto.mkupFidelidade, "5,00");
}

// Opens the product screen on two products of the same model: 101 has its figures filled in, and
// 102 is inactive and has no photo. The short helpers act on the screen held in m_tela, so abre()
// has to come before them.
class CadastroProdutoTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        if (IsSkipped())
            return;
        registerScreens_catalogue();
        execProdutos("INSERT INTO categoriasOpa VALUES (7, 'RACOES'), (12, 'BRINQUEDOS')");
        execProdutos("INSERT INTO classificadoresFidelidade VALUES ('FID-05'), ('FID-02')");
        // The stored cost of 104.114 agrees with what the components give, so loading and saving
        // the product does not count as a price change by itself.
        produto(101, "7890101", "Racao Caes 15kg",
                {{"preco", 150}, {"prcompra_base", 100}, {"prcompra_DESCONTO", 10}, {"prcompra_IPI", 5},
                 {"prcompra_MVA", 40}, {"prcompra_FRETE", 2}, {"PRCOMPRA", 104.114}, {"PRECO_ECOMMERCE_FATOR", 1.1},
                 {"CONFIG4", "FID-05"}, {"config2", "RACAO"}, {"config3", "PREMIER"}, {"categoriaOpa", 7},
                 {"urlFoto", "http://fotos.faunora.com.br/7890101.png"}, {"peso", 15},
                 {"peso_liquido", 1.25}, {"QTDMULTCPR", 12}});
        // The unit is written "in" in lower case to check that it is still read as inactive.
        produto(102, "7890102", "Bolinha", {{"config3", "PREMIER"}, {"unidade", "in"}});
    }
    void TearDown() override
    {
        // A hook left in place would also act on the screens of later tests.
        setScreenShowHook({});
        m_tela.reset();
        CatalogueTest::TearDown();
    }
    // The code is a QVariant so that a test can also pass a null or a text that is no number. The
    // previous screen is destroyed once the new one has been built.
    CadastroProduto* abre(const QVariant& codigo, const QString& origem = QString())
    {
        Parametro[0] = codigo;
        Parametro[1] = origem;
        m_tela = std::make_unique<CadastroProduto>();
        m_tela->show();
        return m_tela.get();
    }
    QString caixa(const char* nome) { return child<QLineEdit>(m_tela.get(), nome)->text(); }
    void digita(const char* nome, const QString& texto) { child<QLineEdit>(m_tela.get(), nome)->setText(texto); }
    QComboBox* combo(const char* nome) { return child<QComboBox>(m_tela.get(), nome); }
    QCheckBox* marca(const char* nome) { return child<QCheckBox>(m_tela.get(), nome); }

    ScriptedUi m_ui;
    std::unique_ptr<CadastroProduto> m_tela;
};

TEST_F(CadastroProdutoTest, LoadShowsTheProductWithItsFigures)
{
    abre(101);
    EXPECT_EQ(caixa("txt_Descr"), "Racao Caes 15kg");
    EXPECT_EQ(caixa("TXT_COMPRA"), "104,11");
    EXPECT_EQ(caixa("TXT_MKUP"), "44,08");
    EXPECT_EQ(caixa("txt_venda_ecommerce"), "165,00");
    // Class FID-05 takes 5% off: 150 x 0.95.
    EXPECT_EQ(caixa("txt_VendaFidelidade"), "142,50");
    EXPECT_EQ(caixa("TXT_MKUPFIDELIDADE"), "36,87");
    // The category code is padded to three digits in front of its name.
    EXPECT_EQ(combo("combo_RappiCorredor")->currentText(), "007-RACOES");
    // Measures in the regional form: "1.250" would read as a thousand and more.
    EXPECT_EQ(caixa("txt_PesoBruto"), "15");
    EXPECT_EQ(caixa("txt_PesoLiquido"), "1,25");
    EXPECT_EQ(caixa("txt_MultiploCompra"), "12");
    EXPECT_EQ(caixa("txt_Altura"), "");
    EXPECT_EQ(combo("combo_fidelidade")->count(), 2);
    EXPECT_EQ(child<QLabel>(m_tela.get(), "LBL_COMPRA")->text(), "104,11");
    EXPECT_FALSE(marca("chk_Inativo")->isChecked());
    EXPECT_TRUE(child<QPushButton>(m_tela.get(), "cmd_proximo")->isVisible());

    // A forcing rule of the product's code takes its own factor plus 0.002.
    execProdutos("INSERT INTO tabelaFidelidade (classificador, numLoja, fatorDesconto, Layout, FORCA_FATOR)"
                 " VALUES ('101', 99, 0.9, 'ESPECIAL', 1)");
    // Cancelar loads the product again, and with it the rule just inserted: 150 x (0.9 + 0.002) is
    // 135.30.
    child<QPushButton>(m_tela.get(), "CMD_Cancelar")->click();
    EXPECT_EQ(caixa("txt_VendaFidelidade"), "135,30");

    // The second product: inactive in lower case, no category, no photo; awaiting release counted
    // only for published photos not yet released.
    execProdutos("UPDATE produtos SET cadastroLiberado = 0 WHERE codigo IN (101, 102)");
    abre(102);
    EXPECT_TRUE(marca("chk_Inativo")->isChecked());
    EXPECT_EQ(combo("combo_RappiCorredor")->currentText(), "-");
    EXPECT_EQ(caixa("txt_UrlFoto"), "");
    EXPECT_EQ(child<QLabel>(m_tela.get(), "lbl_cadastroNovo")->text(),
              QString::fromUtf8("Fornecedor possui 1 produtos aguardando liberação"));
    EXPECT_TRUE(child<QLabel>(m_tela.get(), "lbl_cadastroNovo")->isVisible());
    EXPECT_TRUE(child<QPushButton>(m_tela.get(), "cmd_liberarCadastro")->isVisible());
    // Measured with the notice showing, since its text is what could be cut off.
    const QStringList faults = geometryFaults(m_tela.get());
    EXPECT_TRUE(faults.isEmpty()) << "the notice is read whole:\n" << faults.join('\n').toStdString();
}

TEST_F(CadastroProdutoTest, UnknownOrInvalidCodeClearsTheScreenAndSavesNothing)
{
    // A null, a zero and a text each open an empty screen without a message; a numeric code that
    // finds no product, as below, is reported.
    for (const QVariant& nada : {QVariant(), QVariant(0), QVariant("abc")}) {
        abre(nada);
        EXPECT_EQ(caixa("txt_codigoLive"), "");
        EXPECT_TRUE(m_ui.msgBoxes().isEmpty());
    }
    abre(101);
    digita("txt_codigoLive", "999");
    child<QPushButton>(m_tela.get(), "CMD_Cancelar")->click();
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Produto não encontrado"));
    EXPECT_EQ(caixa("txt_Descr"), "");
    EXPECT_EQ(caixa("TXT_VENDA"), "");
    EXPECT_EQ(child<QLabel>(m_tela.get(), "LBL_VENDA")->text(), "");
    // Clears the earlier message, so the empty list after Salvar shows that saving a cleared
    // screen does nothing, not even speak.
    m_ui.clear();
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    EXPECT_TRUE(m_ui.msgBoxes().isEmpty());
    EXPECT_EQ(contagem("Precos"), 0);
    EXPECT_EQ(valor("SELECT descr FROM produtos WHERE codigo = 101").toString(), "Racao Caes 15kg");
}

TEST_F(CadastroProdutoTest, GroupOnlyWritesTheProductTwiceSavingRepeatsNothing)
{
    abre(101);
    combo("combo_Config2")->setEditText("BRINQUEDO");
    // The double space is reduced to one, the words get a capital and "15KG" becomes "15kg".
    digita("txt_Descr", "RAÇÃO  cães 15KG");
    digita("txt_Altura", "12,5");
    // An emptied measure is stored as null, not as 0.
    digita("txt_MultiploCompra", "");
    // The e-commerce price follows the factor: 150 x 1.2 is 180. The shop price has not moved, so
    // no price row is written.
    digita("txt_fator_ecommerce", "1,2");
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Alterações Salvas com Sucesso"));
    EXPECT_EQ(contagem("Precos") + contagem("PrecosLog") + contagem("promocoes"), 0);
    EXPECT_EQ(linhas("SELECT config2, descr, altura, QTDMULTCPR IS NULL, PRECO_ECOMMERCE_FATOR, PRECO_ECOMMERCE,"
                     " categoriaOpa, RappiCorredor FROM produtos WHERE codigo = 101"),
              QStringList{QString::fromUtf8("BRINQUEDO|Ração Cães 15kg|12.5|1|1.2|180|7|007-RACOES")});

    // A price change, saved twice: the second save finds nothing new.
    digita("TXT_VENDA", "160,00");
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    // A price change writes a pair of rows: the cost, type 0, from today, and the sale price, type
    // 1, from the price day.
    EXPECT_EQ(linhas("SELECT tipopreco, InicioVigencia, Preco FROM Precos ORDER BY idPrecos"),
              (QStringList{"0|2024-03-13|104.11", "1|2024-03-19|160"}));

    // A group typed longer than the column holds is cut at its length, not refused by the database.
    combo("combo_Config2")->setEditText(QString(45, u'G'));
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    EXPECT_EQ(valor("SELECT config2 FROM produtos WHERE codigo = 101").toString(), QString(40, u'G'));
}

// A price change whose COMMIT reached the server as it stopped answering, past the screen's answer
// bound, and landed once it went on: the clerk is told that the changes may be in, not that nothing
// was written; Salvar again, as the clerk then does, even after another computer saved the product,
// writes no price row twice, says the changes were in and shows the product as stored.
TEST_F(CadastroProdutoTest, AChangeWhoseCommitAnswerWasLostIsSavedOnceWhenSavedAgain)
{
    // Stands between the screen and the database server, so that the test can hold back the
    // answers.
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    // The screen now connects through the link, while valor() keeps its direct connection and can
    // look at the tables in the meantime.
    CnStringProdutos = link.connectionText(testCnStringProdutos());
    abre(101);
    // The price is typed and the button clicked with real events, for which the window should be
    // the active one.
    QApplication::setActiveWindow(m_tela.get());
    replaceTextIn(child<QLineEdit>(m_tela.get(), "TXT_VENDA"), "160,00");
    QWidget* salvar = child<QPushButton>(m_tela.get(), "CMD_Salvar");
    // Set after the screen has loaded, so the silence falls on the COMMIT of the save and not on
    // an earlier statement.
    link.silenceAt("COMMIT", 10000);
    clickAt(salvar);
    link.speak();
    EXPECT_TRUE(m_ui.lastPrompt().startsWith(QString::fromUtf8(
        "O servidor central não respondeu a tempo: a alteração pode ter sido gravada. Confira o produto (Desfazer "
        "Alterações mostra como ele está gravado); Salvar de novo não grava duas vezes.")))
        << m_ui.lastPrompt().toStdString();
    const QStringList umaVez{"0|2024-03-13|104.11", "1|2024-03-19|160"};
    const auto precos = [this] { return linhas("SELECT tipopreco, InicioVigencia, Preco FROM Precos ORDER BY idPrecos"); };
    // The held COMMIT may land after the message was shown. Going on before it has would let the
    // second save run while the first is still open, which is another case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return precos() == umaVez; }, 5000)) << "the COMMIT sent never landed";
    {
        // Another computer saves the product meanwhile (its group): its save does not hide this one's.
        Parametro[0] = 101;
        // A second screen on the same product, closed at the end of the block. It changes the
        // group, so the stored product no longer equals what the first screen loaded or tried to
        // write.
        CadastroProduto outro;
        outro.show();
        child<QComboBox>(&outro, "combo_Config2")->setEditText("BRINQUEDO");
        child<QPushButton>(&outro, "CMD_Salvar")->click();
        ASSERT_EQ(valor("SELECT config2 FROM produtos WHERE codigo = 101").toString(), "BRINQUEDO");
    }

    // Same screen, same typed price: the save has to recognise its earlier attempt in spite of the
    // other computer's change.
    clickAt(salvar);
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("As alterações já estavam salvas: a tentativa anterior chegou ao servidor. "
                                                   "A tela mostra o produto como ficou gravado."));
    EXPECT_EQ(precos(), umaVez);

    // The product as stored is the one the next save starts from: a change of it is saved at once.
    replaceTextIn(child<QLineEdit>(m_tela.get(), "TXT_VENDA"), "170,00");
    clickAt(salvar);
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Alterações Salvas com Sucesso"));
    // The new pair comes on top of the first one; the cost row is written again although the cost
    // has not moved.
    const QStringList depois = umaVez + QStringList{"0|2024-03-13|104.11", "1|2024-03-19|170"};
    EXPECT_EQ(precos(), depois);
}

TEST_F(CadastroProdutoTest, ComponentChangeIsSavedEvenWhenTheFinalCostStays)
{
    abre(101);
    // 90 without a discount is the same net price as 100 less 10%, so the cost stays at 104.11
    // while two of its components change.
    digita("TXT_BASE", "90,00");
    digita("TXT_DESC", "0");
    EXPECT_EQ(caixa("TXT_COMPRA"), "104,11");
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    EXPECT_EQ(valor("SELECT CAST(prcompra_base AS CHAR) FROM produtos WHERE codigo = 101").toString(), "90.0000");
    // The change of components alone is enough for the pair of cost and sale rows.
    EXPECT_EQ(contagem("Precos"), 2);
}

TEST_F(CadastroProdutoTest, LoyaltyClassChange)
{
    abre(101);
    combo("combo_fidelidade")->setEditText("FID-02");
    // The first answer is the start and the second the return date. Both are in the past: the
    // start moves to the price day, 19 March, and no return row is written.
    m_ui.answerInputBox("01/01/2000");
    m_ui.answerInputBox("01/01/2000");
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    // FID-05 gives 142.50 on the price of 150, FID-02 gives 147.
    EXPECT_EQ(linhas("SELECT idProduto, Config4Atual, Config4Novo, PrecoAtual, PrecoNovo, DataVigencia FROM PrecosLog"),
              QStringList{"101|FID-05|FID-02|142.5|147|2024-03-19"});
    EXPECT_EQ(m_ui.msgBoxes().size(), 2); // the notice and the closing message: no promotion question
    EXPECT_EQ(contagem("promocoes"), 0);

    // With a return date and Yes: two rows and the loyalty promotion.
    truncateTables({"faunoradb2.PrecosLog"});
    // The first save scheduled the change in PrecosLog and left the product in its class, so
    // choosing FID-02 is a change once more.
    abre(101);
    combo("combo_fidelidade")->setEditText("FID-02");
    m_ui.answerInputBox("20/03/2024");
    m_ui.answerInputBox("30/03/2024");
    // Answers the notice; the Yes after it goes to the promotion question.
    m_ui.answerMsgBox(vbOK);
    m_ui.answerMsgBox(vbYes);
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    EXPECT_EQ(contagem("PrecosLog"), 2);
    EXPECT_EQ(linhas("SELECT Tipo, DataInicio, DataFinal FROM promocoes"), QStringList{"FIDELIDADE|2024-03-20|2024-03-30"});

    // A date that is no date: told, nothing written.
    truncateTables({"faunoradb2.PrecosLog", "faunoradb2.promocoes"});
    m_ui.clear();
    abre(101);
    combo("combo_fidelidade")->setEditText("FID-02");
    // There is no 32nd day and no 13th month, and the refusal comes at this first question, before
    // any row is written.
    m_ui.answerInputBox("32/13/2024");
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    EXPECT_EQ(m_ui.lastPrompt(), "Data de Vigencia Invalida");
    EXPECT_EQ(contagem("PrecosLog"), 0);
}

TEST_F(CadastroProdutoTest, ScheduledPromotionPriceLeavesSalePurchaseAndDePorRows)
{
    abre(101);
    digita("TXT_VENDA", "129,90");
    // Ticking the box asks nothing yet: the dates are requested by the save, so the answers can be
    // queued afterwards.
    marca("chk_dataAlteracao")->setChecked(true);
    m_ui.answerInputBox("11/03/2024"); // in the past: the sale row moves to the price day
    m_ui.answerMsgBox(vbYes);
    m_ui.answerInputBox("31/03/2024");
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    // Two pairs: the new price of 129.90 from the price day, then the old 150 from the end of the
    // promotion, each with its cost row.
    EXPECT_EQ(linhas("SELECT tipopreco, InicioVigencia, Preco FROM Precos ORDER BY idPrecos"),
              (QStringList{"0|2024-03-13|104.11", "1|2024-03-19|129.9", "0|2024-03-13|104.11", "1|2024-03-31|150"}));
    // The promotion keeps the typed start of 11 March, although the sale row was moved to the
    // 19th. The two prices are kept as regional text, old before new, and the promotion is given
    // to stores 00 to 30.
    EXPECT_EQ(linhas("SELECT CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3 IS NULL, DataInicio, DataFinal, loja"
                     " FROM promocoes"),
              QStringList{"101|Racao Caes 15kg|DE_POR|150,00|129,90|1|2024-03-11|2024-03-31|00,01,02,03,04,05,06,07,08,09,"
                          "10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30"});

    // A promotion end that is no date is refused before anything is written.
    truncateTables({"faunoradb2.Precos", "faunoradb2.promocoes"});
    abre(101);
    digita("TXT_VENDA", "120,00");
    marca("chk_dataAlteracao")->setChecked(true);
    m_ui.answerInputBox("20/03/2024");
    m_ui.answerMsgBox(vbYes);
    // An empty answer is no date. It comes after a valid start and a Yes, so the save has to
    // gather all its answers before it writes.
    m_ui.answerInputBox("");
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    EXPECT_EQ(m_ui.lastPrompt(), "Data de Fim de Vigencia Invalida");
    EXPECT_EQ(contagem("Precos") + contagem("promocoes"), 0);
}

TEST_F(CadastroProdutoTest, InactivationAndReactivation)
{
    abre(101);
    marca("chk_Inativo")->setChecked(true);
    // Both boxes are set against the inactivation, which wins: the product is stored as blocked
    // for e-commerce and without Rappi.
    marca("chk_BloqueadoEcommerce")->setChecked(false);
    marca("chk_Rappi")->setChecked(true);
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    EXPECT_EQ(linhas("SELECT unidade, BloqueadoEcommerce, Rappi FROM produtos WHERE codigo = 101"), QStringList{"IN|1|0"});
    marca("chk_Inativo")->setChecked(false);
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    // The unit was overwritten with IN by the first save, and the reactivation puts UN in its
    // place.
    EXPECT_EQ(valor("SELECT unidade FROM produtos WHERE codigo = 101").toString(), "UN");

    // Stored in lower case: unticking writes the unit box as it stands.
    abre(102);
    marca("chk_Inativo")->setChecked(false);
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    EXPECT_EQ(valor("SELECT unidade FROM produtos WHERE codigo = 102").toString(), "in");
}

TEST_F(CadastroProdutoTest, FailureInTheProductUpdateLeavesNoPriceRow)
{
    abre(101);
    digita("TXT_VENDA", "155,00");
    // Makes the database refuse the product update for this one group name, which is a way to fail
    // a save that has passed the screen's own checks.
    execProdutos("CREATE TRIGGER faunoradb2.produtos_falha BEFORE UPDATE ON faunoradb2.produtos FOR EACH ROW"
                 " BEGIN IF NEW.config2 = 'FALHA' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha'; END IF; END");
    combo("combo_Config2")->setEditText("FALHA");
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    // Dropped at once, since emptying the tables would leave the trigger in place for the tests
    // that follow.
    execProdutos("DROP TRIGGER faunoradb2.produtos_falha");
    // The refusal is said, the whole save rolled back, and the typed values stay on the screen.
    EXPECT_TRUE(m_ui.lastPrompt().startsWith(QString::fromUtf8("Nada foi gravado: o banco de dados recusou a alteração")))
        << m_ui.lastPrompt().toStdString();
    EXPECT_EQ(contagem("Precos"), 0);
    EXPECT_EQ(caixa("TXT_VENDA"), "155,00");
    // A measure that is no number is refused before anything is written.
    combo("combo_Config2")->setEditText("RACAO");
    digita("txt_PesoBruto", "quinze");
    child<QPushButton>(m_tela.get(), "CMD_Salvar")->click();
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Peso Bruto: não é um número"));
    EXPECT_EQ(contagem("Precos"), 0);
}

TEST_F(CadastroProdutoTest, NavigationByListAndByTheOrderPreviewsGrid)
{
    produto(103, "7890103", "Coleira");
    // Plays the search screen: it leaves its choice in Parametro[0] as codes joined by commas.
    // They are not in numeric order, so the test can tell that the list keeps the order given.
    setScreenShowHook([](QWidget* s, bool) {
        if (s->objectName() == "Pesquisa_Produto")
            Parametro[0] = "101,103,102";
        return true;
    });
    abre(QVariant());
    m_tela->pesquisa();
    auto* lista = child<QListWidget>(m_tela.get(), "List1");
    EXPECT_EQ(lista->count(), 3);
    EXPECT_EQ(child<QLabel>(m_tela.get(), "LBL_ORIGEM")->text(), "LISTA");
    EXPECT_EQ(caixa("txt_Descr"), "Racao Caes 15kg");
    m_tela->proximo();
    m_tela->proximo();
    EXPECT_EQ(caixa("txt_codigoLive"), "102");
    // An unsaved edit serves as a marker: had the last step loaded the product again, the text
    // would be gone.
    digita("txt_Descr", "editado");
    m_tela->proximo(); // the last item: nothing happens
    EXPECT_EQ(caixa("txt_Descr"), "editado");
    m_tela->anterior();
    EXPECT_EQ(caixa("txt_codigoLive"), "103");

    // The order preview's grid, wrapping both ways; an inactivated line is painted.
    QTableWidget grade(4, 14);
    const char* codigos[] = {"", "101", "102", "103"};
    const char* barras[] = {"EAN", "7890101", "7890102", "7890103"};
    for (int r = 0; r < 4; ++r) {
        grade.setItem(r, 10, new QTableWidgetItem(codigos[r]));
        grade.setItem(r, 0, new QTableWidgetItem(barras[r]));
    }
    grade.setCurrentCell(3, 2);
    Parametro[0] = "103";
    Parametro[1] = "PEDIDOS";
    m_tela = std::make_unique<CadastroProduto>();
    // Handed over before the screen is shown, so the navigation has its grid from the start.
    handRowSource(m_tela.get(), new TableRowSource(&grade));
    m_tela->show();
    m_tela->proximo();
    // From the last line, row 3, the next one is row 1: the heading row is passed over. Going back
    // from row 1 leads to row 3 again.
    EXPECT_EQ(grade.currentRow(), 1);
    EXPECT_EQ(caixa("txt_codigoLive"), "101");
    m_tela->anterior();
    EXPECT_EQ(grade.currentRow(), 3);
    EXPECT_EQ(caixa("txt_codigoLive"), "103");
    marca("chk_Inativo")->setChecked(true);
    m_tela->salvar();
    // Saving the inactivation paints the product's line in the grid that opened the screen.
    EXPECT_EQ(grade.item(3, 13)->background().color(), QApplication::palette().color(QPalette::ButtonText));
    // Moving between rows has kept the column that was current at the start.
    EXPECT_EQ(grade.currentColumn(), 2);
}

TEST_F(CadastroProdutoTest, ReleaseOffersTheNextProductOfTheModel)
{
    // 101 and 102 wait for release with a photo; 104 waits without one and must be neither counted
    // nor offered.
    execProdutos("UPDATE produtos SET cadastroLiberado = 0, urlFoto = 'http://faunora/x.png' WHERE codigo IN (101, 102)");
    produto(104, "7890104", "Sem foto", {{"config3", "PREMIER"}, {"cadastroLiberado", 0}});
    abre(101);
    // A save that is refused releases nothing.
    digita("txt_PesoBruto", "quinze");
    child<QPushButton>(m_tela.get(), "cmd_liberarCadastro")->click();
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Peso Bruto: não é um número"));
    // The sum covers the three products, so nothing else was released by the refused save either.
    EXPECT_EQ(valor("SELECT SUM(cadastroLiberado) FROM produtos").toInt(), 0);
    EXPECT_TRUE(child<QPushButton>(m_tela.get(), "cmd_liberarCadastro")->isVisible());
    // With the weight valid again, the release can save the product and go on to the question
    // about the next one.
    digita("txt_PesoBruto", "15");
    m_ui.clear();
    m_ui.answerMsgBox(vbOK);  // the save's closing message
    m_ui.answerMsgBox(vbYes); // show the next one
    child<QPushButton>(m_tela.get(), "cmd_liberarCadastro")->click();
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Fornecedor possui mais 1 produtos para Analisar o Cadastro.\r\n"
                                                   "Deseja visualizar próximo item?"));
    // The Yes has loaded the other waiting product into the same screen.
    EXPECT_EQ(caixa("txt_codigoLive"), "102");
    m_ui.clear();
    child<QPushButton>(m_tela.get(), "cmd_liberarCadastro")->click();
    EXPECT_EQ(m_ui.msgBoxes().size(), 1); // only the save's message: none is left
    EXPECT_FALSE(child<QPushButton>(m_tela.get(), "cmd_liberarCadastro")->isVisible());
    EXPECT_FALSE(child<QLabel>(m_tela.get(), "lbl_cadastroNovo")->isVisible());
    // 101 and 102 are released; 104 still has its 0.
    EXPECT_EQ(valor("SELECT SUM(cadastroLiberado) FROM produtos").toInt(), 2);
}

} // namespace
