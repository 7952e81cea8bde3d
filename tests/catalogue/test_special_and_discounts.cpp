/*
 * Covers the special price of a campaign and the discount request that claims a coupon, each
 * through its functions and then through its screen. A request looks up the type and percentage,
 * takes a free coupon of that campaign and logs it, so the tests compare the cupons and
 * descontoLog tables after each step. Screens get their input from Parametro, Acesso and nomeLive
 * and their answers from ScriptedUi or the screen hook, all of which must be set before the call
 * that uses them. The last test breaks the link during COMMIT to check that a repeated request
 * does not use up a second coupon.
 */
#include "catalogue/DescontosEspeciais.h"
#include "catalogue/DiscountRequests.h"
#include "catalogue/PrecosEspeciais.h"
#include "catalogue/SpecialPrices.h"
#include "core/ProcessContext.h"
#include "platform/ScreenRegistry.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "support/SilentLink.h"
#include "support/TestDatabase.h"
#include "CatalogueTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

class SpecialTest : public CatalogueTest {
protected:
    // Given with their schema because the tables are spread over two of them.
    QStringList extraTables() const override
    {
        return {"faunoradb2.tabelaAtacado", "faunoradb4.descontoTipo", "faunoradb4.descontoLog", "faunoradb4.cupons"};
    }
    ScriptedUi m_ui;
};

TEST_F(SpecialTest, FactorByProductModelClassOrTheWholeCampaign)
{
    produto(10, "7890010", "Racao", {{"config3", "PRE-MIUM"}, {"CONFIG4", "FID-05"}});
    produto(11, "7890011", "Areia", {{"config3", "LIM"}, {"CONFIG4", "FID-02"}});
    produto(12, "7890012", "Bola", {{"config3", "XYZ"}, {"CONFIG4", "ABC"}});
    execProdutos("INSERT INTO tabelaAtacado (idCampanha, codigoClassificador, fator) VALUES"
                 " ('0001', '10', 0.85), ('0001', 'TODOS', 0.95), ('0001', 'FID', 0.9), ('0001', 'LIM', 0.8),"
                 " ('0002', 'FID', 0.7), ('0000', 'PRE', 0.5)");
    const auto fator = [](const char* campanha, int codigo) { return calculaPrecoEspecial(campanha, codigo).fator; };
    EXPECT_DOUBLE_EQ(fator("0001", 10), 0.85); // the product beats "TODOS"
    EXPECT_DOUBLE_EQ(fator("0001", 11), 0.8);  // the model beats the class
    EXPECT_DOUBLE_EQ(fator("0001", 12), 0.95);
    EXPECT_DOUBLE_EQ(fator("0002", 12), 1);    // nothing applies
    EXPECT_DOUBLE_EQ(fator("0000", 10), 0.5);  // "0000" is a prefix like any other
    // A campaign with no rows and an unknown product are reported as separate situations, not as a
    // factor of 1.
    EXPECT_EQ(calculaPrecoEspecial("9999", 10).situacao, PrecoEspecial::Situacao::SemTabela);
    EXPECT_EQ(calculaPrecoEspecial("0001", 99).situacao, PrecoEspecial::Situacao::SemProduto);

    // The trailing blank must not stop the product from being found. The campaign is asked for in
    // an input box, so its answer is queued before calcula runs.
    Parametro[0] = "10 ";
    m_ui.answerInputBox("0001");
    PrecosEspeciais tela;
    tela.calcula();
    EXPECT_EQ(tela.findChild<QLabel*>("lbl_descr")->text(), "Racao");
    EXPECT_EQ(tela.findChild<QLabel*>("lbl_preco")->text(), "10");
    // 10 x 0.85 = 8.50, shown with a decimal comma.
    EXPECT_EQ(tela.findChild<QLabel*>("lbl_precoEspecial")->text(), QString::fromUtf8("Preço Especial: 8,50"));

    m_ui.answerInputBox("7777");
    PrecosEspeciais semTabela;
    semTabela.calcula();
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Essa campanha não tem tabela"));
}

TEST_F(SpecialTest, DiscountRequestClaimsACouponAndLogsIt)
{
    // A fixed clock lets the logged date and time be compared exactly.
    setClockForTests(QDateTime(QDate(2024, 1, 2), QTime(14, 5, 9)));
    produto(10, "7890010", "Racao Premium");
    // Four backslashes here become two in the SQL text and one in the table, so the column holds a
    // backslash and the letter n. opcoesDoTipo turns that pair into a real line break.
    execClientes("INSERT INTO descontoTipo (tipo, PORCENTAGEM, JUSTIFICATIVA, idcampanha) VALUES"
                 " ('VENCIMENTO', '10', 'Produto perto do vencimento\\\\nLote:', 7), ('VENCIMENTO', '20', 'x', 8),"
                 " ('AVARIA', '15', 'Embalagem', 9)");
    // Campaign 7 has two free coupons and one already sent, so exactly two requests can succeed.
    execClientes("INSERT INTO cupons (cupom, idcampanha, enviado) VALUES ('C1', 7, 0), ('C2', 7, 0), ('C3', 7, 1)");
    // Three rows but two types: VENCIMENTO is listed once for both of its percentages.
    EXPECT_EQ(tiposDesconto().size(), 2);
    const auto o = opcoesDoTipo("VENCIMENTO");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->porcentagens, (QStringList{"10", "20"}));
    EXPECT_EQ(o->justificativa, "Produto perto do vencimento\r\nLote:");
    // With false the text is looked up as a barcode alone; with true the product code 10 is
    // accepted as well.
    EXPECT_FALSE(descricaoDoProduto("10", false));
    EXPECT_EQ(descricaoDoProduto("10", true).value_or(""), "Racao Premium");

    PedidoDesconto p{"VENCIMENTO", "10", "motivo", "7890010", "L1", "31/01/2024", "PET CENTRO", "005 - MARIA",
                     "Racao Premium", "12345678909"};
    QString motivo;
    const auto primeiro = solicitaDesconto(p, &motivo);
    const auto segundo = solicitaDesconto(p, &motivo);
    ASSERT_TRUE(primeiro && segundo);
    // The same request made twice must not receive the same coupon, as the first call has already
    // marked its own as sent.
    EXPECT_NE(*primeiro, *segundo);
    EXPECT_FALSE(solicitaDesconto(p, &motivo)); // none left
    EXPECT_EQ(motivo, QString::fromUtf8("Não há cupom disponível para este desconto. Avise o escritório."));
    p.desconto = "30";
    EXPECT_FALSE(solicitaDesconto(p, &motivo));
    EXPECT_EQ(motivo, QString::fromUtf8("O tipo \"VENCIMENTO\" não oferece 30% de desconto."));
    p.desconto = "15";
    p.tipo = "AVARIA";
    // The 31st of February is not a real date. Campaign 9 has no coupons either, so getting the
    // date message shows that the date is checked before the lack of coupons is reported.
    p.vencimento = "31/02/2024";
    EXPECT_FALSE(solicitaDesconto(p, &motivo));
    EXPECT_TRUE(motivo.startsWith(QString::fromUtf8("Data de vencimento inválida")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM faunoradb4.descontoLog").toInt(), 2);
    // The expiry typed as 31/01/2024 is stored as a date, and linhas joins the columns with a bar.
    EXPECT_EQ(linhas("SELECT tipo, desconto, codigo, lote, vencimento, loja, funcionario, data, descricao, CPF"
                     " FROM faunoradb4.descontoLog ORDER BY idDesconto LIMIT 1"),
              QStringList{"VENCIMENTO|10|7890010|L1|2024-01-31|PET CENTRO|005 - MARIA|2024-01-02T14:05:09.000|Racao Premium|12345678909"});
    // C3 was sent from the start and the two granted requests add C1 and C2; the refused ones took
    // nothing.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM faunoradb4.cupons WHERE enviado = 1").toInt(), 3);

    // The fiscal coupon number must be made of digits and not be empty.
    EXPECT_FALSE(registraCupomFiscal(*primeiro, "12a"));
    EXPECT_FALSE(registraCupomFiscal(*primeiro, ""));
    EXPECT_TRUE(registraCupomFiscal(*primeiro, "123"));
    EXPECT_EQ(valor("SELECT cupomFiscal FROM faunoradb4.descontoLog WHERE cupom = ?", {*primeiro}).toString(), "123");
}

TEST_F(SpecialTest, DiscountScreenFillsTypeAndProductAndNeedsIdentification)
{
    produto(10, "7890010", "Racao Premium");
    execClientes("INSERT INTO descontoTipo (tipo, PORCENTAGEM, JUSTIFICATIVA, idcampanha) VALUES"
                 " ('VENCIMENTO', '10', 'Perto\\\\nLote', 7), ('VENCIMENTO', '20', 'x', 7)");
    execClientes("INSERT INTO cupons (cupom, idcampanha, enviado) VALUES ('C1', 7, 0)");
    // Set before the screen is built, because the store label is checked right after construction.
    nomeLive = "PET CENTRO";
    DescontosEspeciais tela;
    EXPECT_EQ(tela.findChild<QLabel*>("LBL_LOJA")->text(), "PET CENTRO");
    auto* tipo = tela.findChild<QComboBox*>("COMBO_TIPO");
    auto* justificativa = tela.findChild<QPlainTextEdit*>("TXT_JUSTIFICATIVA");
    tipo->setEditText("VENCIMENTO");
    tela.saiDoTipo();
    EXPECT_EQ(tela.findChild<QComboBox*>("COMBO_DESCONTO")->count(), 2);
    // The text box turns the line break into a single newline, unlike the carriage return and
    // newline that opcoesDoTipo returns.
    EXPECT_EQ(justificativa->toPlainText(), "Perto\nLote");
    // Going through the type again replaces whatever was edited in the justification.
    justificativa->setPlainText("editado");
    tela.saiDoTipo();
    EXPECT_EQ(justificativa->toPlainText(), "Perto\nLote");
    tipo->setEditText("DESCONHECIDO");
    tela.saiDoTipo();
    EXPECT_EQ(tipo->currentText(), "");

    auto* codBar = tela.findChild<QLineEdit*>("TXT_CODBAR");
    codBar->setText("10");
    tela.procuraProduto(false); // Enter: barcodes only
    // A failed lookup empties the box, so the code has to be set again for the second attempt.
    EXPECT_EQ(codBar->text(), "");
    codBar->setText("10");
    tela.procuraProduto(true); // leaving: barcode or code
    EXPECT_EQ(tela.findChild<QLabel*>("lbl_descr")->text(), "Racao Premium");

    // Nobody identified (the password prompt is answered with a refusal): nothing is claimed or written.
    QString mostrada;
    // The hook keeps a reference to the local mostrada, so it must be removed before this test
    // returns.
    setScreenShowHook([&](QWidget* s, bool) {
        mostrada = s->objectName();
        Acesso[1] = 0;
        return true;
    });
    tipo->setEditText("VENCIMENTO");
    tela.saiDoTipo();
    tela.findChild<QLineEdit*>("TXT_VENCIMENTO")->setText("31/01/2030");
    tela.solicitar();
    EXPECT_EQ(valor("SELECT enviado FROM faunoradb4.cupons").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM faunoradb4.descontoLog").toInt(), 0);
    // Seeing the password screen proves the request got as far as asking who the clerk is, instead
    // of stopping at an earlier check.
    EXPECT_EQ(mostrada, "Senha");
    setScreenShowHook({});
}

// A discount whose COMMIT reached the server as it stopped answering, past the window's answer bound,
// and landed once it went on: the clerk is told the code may have been made, not that nothing was, and
// SOLICITAR again shows the code that was logged, claiming no other.
TEST_F(SpecialTest, ADiscountWhoseCommitAnswerWasLostShowsItsOwnCodeWhenAskedAgain)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    produto(10, "7890010", "Racao Premium");
    execClientes("INSERT INTO descontoTipo (tipo, PORCENTAGEM, JUSTIFICATIVA, idcampanha) VALUES ('VENCIMENTO', '10', 'x', 7)");
    // Three free coupons, so a second claim would show up as C2 instead of failing for lack of
    // stock.
    execClientes("INSERT INTO cupons (cupom, idcampanha, enviado) VALUES ('C1', 7, 0), ('C2', 7, 0), ('C3', 7, 0)");
    nomeLive = "PET CENTRO";
    // Sends the client database traffic through the link that can be paused.
    CnStringClientes = link.connectionText(testCnStringClientes());
    // Emptied so that the code found there at the end can only come from this screen.
    Parametro[0] = QVariant();
    setScreenShowHook([&](QWidget*, bool) {
        Acesso[1] = true; // the password prompt: the clerk identified
        Acesso[3] = "005 - MARIA";
        return true;
    });
    // A failed ASSERT leaves the test early, and the guard removes the hook on that path too.
    const auto unhook = qScopeGuard([] { setScreenShowHook({}); });
    DescontosEspeciais tela;
    tela.show();
    tela.findChild<QComboBox*>("COMBO_TIPO")->setEditText("VENCIMENTO");
    tela.saiDoTipo();
    QTest::keyClicks(tela.findChild<QLineEdit*>("TXT_VENCIMENTO"), "31/01/2030");
    QTest::keyClicks(tela.findChild<QLineEdit*>("TXT_CPF"), "12345678909");
    auto* solicitar = tela.findChild<QPushButton*>("CMD_SOLICITAR");

    link.silenceAt("COMMIT", 10000);
    clickAt(solicitar);
    link.speak();
    EXPECT_TRUE(m_ui.lastPrompt().startsWith(QString::fromUtf8("O servidor central não respondeu a tempo: o desconto pode ter "
                                                               "sido gerado.")))
        << m_ui.lastPrompt().toStdString();
    EXPECT_TRUE(tela.isVisible());
    const auto registrados = [this] { return linhas("SELECT cupom, CPF FROM faunoradb4.descontoLog ORDER BY idDesconto"); };
    // The COMMIT goes through only after the link speaks again, so the log is polled for up to
    // five seconds. Asking again before the row is there would test a different case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return registrados() == QStringList{"C1|12345678909"}; }, 5000))
        << "the COMMIT sent never landed";

    // The boxes are left as they were, so this is the same request for the same customer.
    clickAt(solicitar);
    EXPECT_EQ(Parametro[0].toString(), "C1") << m_ui.lastPrompt().toStdString(); // the code the next window shows
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_EQ(registrados(), QStringList{"C1|12345678909"});
    EXPECT_EQ(linhas("SELECT cupom FROM faunoradb4.cupons WHERE enviado = 1 ORDER BY cupom"), QStringList{"C1"});
}

} // namespace
