// Editing an order's lines by hand: typing quantities, the line marks, the quantity dialog, the sums
// and the searches.
#include "PurchasingTest.h"

#include "platform/ScreenRegistry.h"
#include "purchasing/GridEditing.h"
#include "purchasing/OrderLines.h"
#include "support/Controls.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace faunora;
using namespace faunora::test;

namespace {

// Drives the grid-editing functions straight on an order of three products for store LJ01, with no
// order screen open, and reads back cell texts, colours and fonts. SetUp inserts the products
// before it builds the order, so rows 1 to 3 are the lines the tests work on, while row 0 holds
// the headings. The quantity dialog is answered through a show hook that a test installs before it
// calls alteraQuantidade. The hook outlives a single call, so TearDown takes it away.
class OrderEditingTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for again here
        // before products are inserted.
        if (IsSkipped())
            return;
        produto(1, "A RACAO");
        produto(2, "B PETISCO");
        produto(3, "C AREIA");
        p = linhas(QStringLiteral("LJ01"));
    }
    void TearDown() override
    {
        // The hook may hold references to locals of the test that has just ended, so it must not
        // stay installed for the next one.
        setScreenShowHook(nullptr);
        PurchasingTest::TearDown();
    }
    OrderRows& rows() { return p->rows(); }
    // Keys typed into the quantity of line 1, entered afresh; the cell's text after each.
    QStringList digita(const QString& inicial, const QString& teclas)
    {
        rows().setText(Grid::Flex1, 1, kPedido, inicial);
        // The colour is put back to Window so that a test can tell whether the keys painted the
        // cell or left it alone.
        rows().setBack(Grid::Flex1, 1, kPedido, CellColour::Window);
        // One flag serves all the keys of a call: the first digit typed replaces the text and the
        // following ones are appended to it.
        bool nova = true;
        QStringList depois;
        for (QChar k : teclas) {
            // '<' in the key string stands for Backspace, character 8.
            digitaQuantidade(rows(), 1, k == QLatin1Char('<') ? QChar(8) : k, nova);
            depois << rows().text(Grid::Flex1, 1, kPedido);
        }
        return depois;
    }
    // Every main-grid cell of columns 0 to 17 of a row in one background (the columns a mark leaves
    // keep `resto`).
    void linhaEm(int r, CellColour marcada, CellColour resto = CellColour::Window)
    {
        // A mark covers columns 0 to 13; from 14 to kUN the cells must still have the colour they
        // had before.
        for (int c = 0; c <= kUN; ++c)
            EXPECT_EQ(rows().back(Grid::Flex1, r, c), c <= 13 ? marcada : resto) << "row " << r << " column " << c;
    }
    // The dialog driven by `acao` when it is shown.
    void dialogo(const std::function<void(QDialog*)>& acao)
    {
        // The hook keeps its own copy of `acao`, but whatever `acao` captured by reference must
        // live until the dialog has been shown. The name is checked first, which is what makes the
        // cast to QDialog below valid.
        setScreenShowHook([acao](QWidget* tela, bool) {
            if (tela->objectName() != QLatin1String("Pedido_Valida_Altera_Quantidade"))
                return false;
            acao(static_cast<QDialog*>(tela));
            return true;
        });
    }
    static void responde(QDialog* d, const QString& quantidade, const QString& justificativa, const char* botao = "cmd_Confirmar")
    {
        // Both boxes are filled before the click, because click() runs the button's handler at
        // once.
        child<QLineEdit>(d, QStringLiteral("txt_NovaQuantidade"))->setText(quantidade);
        child<QLineEdit>(d, QStringLiteral("txt_Justificativa"))->setText(justificativa);
        child<QPushButton>(d, QLatin1String(botao))->click();
    }

    // Null until SetUp has inserted the products, so rows() can be used only after that.
    std::unique_ptr<OrderPreview> p;
};

TEST_F(OrderEditingTest, TypingAQuantity)
{
    // The 1 replaces the 5, the 2 makes it 12, the first Backspace leaves 1 and the second leaves
    // 0, not an empty cell.
    EXPECT_EQ(digita("5", "12<<"), (QStringList{"1", "12", "1", "0"}));
    EXPECT_EQ(rows().back(Grid::Flex1, 1, kPedido), CellColour::Orange);
    // Backspace alone leaves the colour; a digit replaces only the first time; leading zeros go.
    EXPECT_EQ(digita("25", "<"), (QStringList{"2"}));
    EXPECT_EQ(rows().back(Grid::Flex1, 1, kPedido), CellColour::Window);
    EXPECT_EQ(digita("7", "34"), (QStringList{"3", "34"}));
    EXPECT_EQ(digita("9", "05"), (QStringList{"0", "5"}));
    bool nova = false;
    // A letter is refused with false and the 5 of the previous entry stays.
    EXPECT_FALSE(digitaQuantidade(rows(), 1, QLatin1Char('a'), nova));
    EXPECT_EQ(rows().text(Grid::Flex1, 1, kPedido), "5");
    // No more digits than the order's quantity holds; in boxes the units still count, past a 32-bit number.
    EXPECT_EQ(digita("0", "1234567890").last(), "123456789");
    // The line's own box size is kept here and put back at the end.
    const QString porCaixa = rows().text(Grid::Flex1, 1, kCX);
    rows().setText(Grid::Flex1, 1, kCX, QStringLiteral("12"));
    // With the last argument true the cell counts boxes: 123456789 boxes of 12 are 1481481468
    // units.
    EXPECT_EQ(quantidadeEmUnidades(rows(), 1, true), 123456789.0 * 12);
    rows().setText(Grid::Flex1, 1, kCX, porCaixa);
}

TEST_F(OrderEditingTest, OneLineMarkTogglesAndRespectsTheOrdersOwnMarks)
{
    // Columns 14 to 17 get a colour of their own, so that linhaEm can prove the toggle does not
    // touch them.
    rows().paint(Grid::Flex1, 1, 14, 17, CellColour::LightYellow, CellColour::WindowText);
    ASSERT_TRUE(alternaLinha(*p, 1, 3, false));
    linhaEm(1, CellColour::Yellow, CellColour::LightYellow);
    EXPECT_EQ(rows().cell(Grid::Flex1, 1, 5).fore, CellColour::Magenta);
    ASSERT_TRUE(alternaLinha(*p, 1, 3, false));
    // Taking the mark off paints the line White, not the Window colour it started with; only the
    // text colour returns to what it was.
    linhaEm(1, CellColour::White, CellColour::LightYellow);
    EXPECT_EQ(rows().cell(Grid::Flex1, 1, 5).fore, CellColour::WindowText);

    for (CellColour marca : {CellColour::Red, CellColour::Orange, CellColour::LightYellow}) {
        rows().setBack(Grid::Flex1, 2, 1, marca);
        // Each of these colours in the clicked column blocks the toggle while the last argument is
        // false, and not even column 0 is painted. With true the same line turns yellow.
        EXPECT_FALSE(alternaLinha(*p, 2, 1, false));
        EXPECT_EQ(rows().back(Grid::Flex1, 2, 0), CellColour::Window);
        EXPECT_TRUE(alternaLinha(*p, 2, 1, true));
        EXPECT_EQ(rows().back(Grid::Flex1, 2, 0), CellColour::Yellow);
        // The row is wiped so that the next colour is tried on an unmarked line.
        rows().paint(Grid::Flex1, 2, 0, 17, CellColour::Window, CellColour::WindowText);
    }
    rows().setBack(Grid::Flex1, 2, 1, CellColour::Red);
    p->loja = kLojaVerdalia;
    // For kLojaVerdalia a red mark does not block the line, even with the last argument false.
    EXPECT_TRUE(alternaLinha(*p, 2, 1, false));
    // A quantity marked orange only in its column: from another column the line changes, and the
    // quantity's mark goes with it.
    rows().setBack(Grid::Flex1, 3, kPedido, CellColour::Orange);
    // The store goes back to LJ01 first; under kLojaVerdalia the line would change anyway and the
    // next check would prove nothing.
    p->loja = QStringLiteral("LJ01");
    // Only the clicked column's colour decides: column 1 is unmarked, so the orange in kPedido
    // does not stop the toggle.
    EXPECT_TRUE(alternaLinha(*p, 3, 1, false));
    EXPECT_EQ(rows().back(Grid::Flex1, 3, kPedido), CellColour::Yellow);
}

TEST_F(OrderEditingTest, MarkingEveryLine)
{
    // For LJ01 marking every line for the supplier needs the last argument true; the refused call
    // paints nothing. Marking for the centre has no such argument.
    EXPECT_FALSE(marcaTodasParaFornecedor(*p, false));
    EXPECT_EQ(rows().back(Grid::Flex1, 1, 0), CellColour::Window);
    ASSERT_TRUE(marcaTodasParaCD(*p));
    for (int r = 1; r <= 3; ++r)
        linhaEm(r, CellColour::Yellow);
    ASSERT_TRUE(marcaTodasParaFornecedor(*p, true));
    for (int r = 1; r <= 3; ++r)
        linhaEm(r, CellColour::White);
    p->loja = kLojaVerdalia;
    // kLojaVerdalia may mark every line for the supplier without the unlock.
    EXPECT_TRUE(marcaTodasParaFornecedor(*p, false));
    // A sent order keeps its marks, unlocked or not.
    p->estado = QStringLiteral("ENVIADO");
    EXPECT_FALSE(marcaTodasParaCD(*p));
    EXPECT_FALSE(marcaTodasParaFornecedor(*p, true));
    EXPECT_FALSE(alternaLinha(*p, 1, 0, true));
    linhaEm(1, CellColour::White);
    bool nova = true;
    // Typing still works on the sent order: digitaQuantidade is handed only the rows, so the
    // order's state cannot stop it.
    EXPECT_TRUE(digitaQuantidade(rows(), 1, QLatin1Char('4'), nova));
    EXPECT_EQ(rows().text(Grid::Flex1, 1, kPedido), "4");
}

TEST_F(OrderEditingTest, SumsOfTheQuantitiesAndOfAColumn)
{
    // The comma is the decimal sign and a text that is no number counts as 0, so the sum is 2 + 0
    // + 3,5 = 5,5.
    const QStringList quantidades{"2", "abc", "3,5"};
    for (int r = 1; r <= 3; ++r)
        rows().setText(Grid::Flex1, r, kPedido, quantidades[r - 1]);
    EXPECT_EQ(mensagemSomaQuantidades(rows()), "Soma da Coluna = 5,5");
    // The column's name in the message comes from its heading in row 0.
    EXPECT_EQ(mensagemSomaColuna(rows(), kPedido), "Soma da Coluna " + rows().text(Grid::Flex1, 0, kPedido) + " = 5,5");
    EXPECT_EQ(somaColuna(rows(), kDescricao), 0);
    // An order without lines sums to 0 and still gives a complete message.
    OrderPreview vazio;
    EXPECT_EQ(mensagemSomaQuantidades(vazio.rows()), "Soma da Coluna = 0");
}

TEST_F(OrderEditingTest, QuantityDialogProposesAndApplies)
{
    rows().setText(Grid::Flex1, 2, kSugestaoOriginal, QStringLiteral("30"));
    rows().setText(Grid::Flex1, 2, kCX, QStringLiteral("12"));
    rows().setText(Grid::Flex1, 2, kPedido, QStringLiteral("30"));
    EXPECT_EQ(quantidadeSugerida(*p, 2), "30");
    p->modoCaixa = true;
    // In box mode the suggestion is divided by the box size: 30 units in boxes of 12 are 2,5.
    EXPECT_EQ(quantidadeSugerida(*p, 2), "2,5");
    rows().setText(Grid::Flex1, 3, kCX, QStringLiteral("0"));
    rows().setText(Grid::Flex1, 3, kSugestaoOriginal, QStringLiteral("7"));
    // A box size of 0 is not divided by; the 7 units are proposed as they are, even in box mode.
    EXPECT_EQ(quantidadeSugerida(*p, 3), "7");

    QString proposta;
    QString sugerida;
    dialogo([&](QDialog* d) {
        proposta = child<QLineEdit>(d, QStringLiteral("txt_NovaQuantidade"))->text();
        sugerida = child<QLabel>(d, QStringLiteral("lbl_Quantidade"))->text();
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("lbl_produto"))->text(), "B PETISCO");
        // The answer comes last, since it overwrites the proposed quantity and confirming ends the
        // dialog; the proposal has to be read before it.
        responde(d, QStringLiteral("7"), QStringLiteral("promoção"));
    });
    const QString totalAntes = p->total;
    ASSERT_TRUE(alteraQuantidade(*p, 2));
    // The proposal is the suggestion in boxes, not the 30 that stood in the quantity cell.
    EXPECT_EQ(proposta, "2,5");
    EXPECT_EQ(sugerida, "Quantidade Sugerida:  2,5");
    EXPECT_EQ(rows().text(Grid::Flex1, 2, kPedido), "7");
    EXPECT_EQ(rows().text(Grid::Flex1, 2, kJustificativa), "promoção");
    EXPECT_EQ(rows().back(Grid::Flex1, 2, kPedido), CellColour::Orange);
    // Applying the quantity also recomputes the order's total, with no further call from the test.
    EXPECT_NE(p->total, totalAntes);
}

TEST_F(OrderEditingTest, QuantityDialogCancelCloseAndBadAnswersChangeNothing)
{
    rows().setText(Grid::Flex1, 1, kPedido, QStringLiteral("4"));
    const auto intacta = [this] {
        EXPECT_EQ(rows().text(Grid::Flex1, 1, kPedido), "4");
        EXPECT_EQ(rows().text(Grid::Flex1, 1, kJustificativa), "");
        EXPECT_EQ(rows().back(Grid::Flex1, 1, kPedido), CellColour::Window);
    };
    // Parametro is shared between screens. A justification left there by another line must not
    // reach this one, which intacta checks by expecting an empty cell.
    Parametro[3] = QStringLiteral("justificativa de outra linha");
    dialogo([](QDialog* d) { responde(d, QStringLiteral("9"), QString(), "cmd_Cancelar"); });
    EXPECT_FALSE(alteraQuantidade(*p, 1));
    // A cancel is left in the first slot as -1.
    EXPECT_EQ(Parametro[0].toInt(), -1);
    intacta();
    // The close box.
    dialogo([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(alteraQuantidade(*p, 1));
    intacta();
    // A quantity that is no number keeps the dialog open; a negative one is not applied.
    bool aberto = false;
    dialogo([&](QDialog* d) {
        responde(d, QStringLiteral("abc"), QString());
        // The result is read before reject(), which would set it to Rejected and hide whether the
        // confirmation had been accepted.
        aberto = d->result() != QDialog::Accepted;
        d->reject();
    });
    EXPECT_FALSE(alteraQuantidade(*p, 1));
    EXPECT_TRUE(aberto);
    // Both texts are numbers, one below zero and one beyond a 32-bit integer. Here the hook does
    // not reject the dialog itself: the confirm click is all it does.
    for (const char* recusada : {"-3", "10000000000"}) {
        dialogo([recusada](QDialog* d) { responde(d, QString::fromLatin1(recusada), QStringLiteral("x")); });
        EXPECT_FALSE(alteraQuantidade(*p, 1)) << recusada;
        intacta();
    }
}

TEST_F(OrderEditingTest, SearchesMarkEachDescription)
{
    const QStringList barras{"7891000", "1237891", "555"};
    for (int r = 1; r <= 3; ++r)
        rows().setText(Grid::Flex1, r, kCodBarra, barras[r - 1]);
    // Row 3 has no supplier code, which shows that a lone % matches an empty cell too.
    rows().setText(Grid::Flex1, 3, kCodFornecedor, QString());
    auto fontes = [this] {
        QList<CellFont> f;
        for (int r = 1; r <= 3; ++r)
            f << rows().cell(Grid::Flex1, r, kDescricao).font;
        return f;
    };
    using F = CellFont;
    // The result is the first matching row, and 0 when none matches; every line's description font
    // is set on the way.
    EXPECT_EQ(buscaLinhas(rows(), kCodFornecedor, QStringLiteral("%"), true), 1);
    EXPECT_EQ(fontes(), (QList<F>{F::Match, F::Match, F::Match}));
    // The text may stand anywhere in the barcode: 7891 is found in 7891000 and in 1237891, but not
    // in 555.
    EXPECT_EQ(buscaLinhas(rows(), kCodBarra, QStringLiteral("7891"), false), 1);
    EXPECT_EQ(fontes(), (QList<F>{F::Match, F::Match, F::Miss}));
    // With the last argument true case is ignored and % stands for any run of characters, so
    // pet%co finds B PETISCO in row 2.
    EXPECT_EQ(buscaLinhas(rows(), kDescricao, QStringLiteral("pet%co"), true), 2);
    EXPECT_EQ(fontes(), (QList<F>{F::Miss, F::Match, F::Miss}));
    // The barcode search compares as typed; an empty box matches nothing.
    rows().setText(Grid::Flex1, 3, kCodBarra, QStringLiteral("abc"));
    EXPECT_EQ(buscaLinhas(rows(), kCodBarra, QStringLiteral("ABC"), false), 0);
    EXPECT_EQ(buscaLinhas(rows(), kDescricao, QString(), true), 0);
    // A search without a match also clears the fonts of the one before, so row 2 is no longer a
    // Match.
    EXPECT_EQ(fontes(), (QList<F>{F::Miss, F::Miss, F::Miss}));
}

TEST_F(OrderEditingTest, UnlockCodeComesFromTheSetting)
{
    EXPECT_TRUE(codigoLiberacaoConfere(QStringLiteral("1795")));
    EXPECT_FALSE(codigoLiberacaoConfere(QStringLiteral("17950")));
    EXPECT_FALSE(codigoLiberacaoConfere(QString()));
    // The environment setting replaces the default code rather than adding a second one.
    qputenv("FAUNORA_CODIGO_LIBERACAO_PEDIDO", "4242");
    EXPECT_FALSE(codigoLiberacaoConfere(QStringLiteral("1795")));
    EXPECT_TRUE(codigoLiberacaoConfere(QStringLiteral("4242")));
    qputenv("FAUNORA_CODIGO_LIBERACAO_PEDIDO", "");
    EXPECT_FALSE(codigoLiberacaoConfere(QString())) << "an empty answer never matches an empty setting";
    // The variable belongs to the whole process and would change the code for later tests. The
    // checks above do not leave the test when they fail, so this line is still reached.
    qunsetenv("FAUNORA_CODIGO_LIBERACAO_PEDIDO");
}

} // namespace
