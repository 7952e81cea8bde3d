// The order preview's keys and mouse: the unlock code, the catalogue corrections, the function keys,
// the double-click rules, the grids kept in step and the live searches, on the open screen.
#include "PurchasingTest.h"

#include "core/screens/GridRowSource.h"
#include "platform/ScreenRegistry.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "support/Controls.h"
#include "support/RealEvents.h"
#include "platform/FormHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWindow>

using namespace faunora;
using namespace faunora::test;

namespace {

// Each test works on one open Pedido_Valida_Grid over three seeded products of the model MODELO.
// Opening another screen only writes a log entry, and the answers to input and message boxes are
// queued in ui before the key or click that asks for them. Tests call the screen's handlers
// directly, or send Qt events where the route from the widget matters, then compare the grids, the
// database and the recorded prompts.
class OrderKeysTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the inserts
        // below would still run.
        if (IsSkipped())
            return;
        execProdutos("INSERT INTO pedidosModelosDiretos (modelo, TempoEstoqueSugerido, obrigaAprovacao) VALUES ('MODELO', 30, 0)");
        // The flags start opposite to what the "I" key writes (blocked 0, Rappi 1, code F1), so
        // each change can be seen.
        produto(1, "A RACAO", QStringLiteral("MODELO"), {{"codigo_fornecedor", "F1"}, {"BloqueadoEcommerce", 0}, {"Rappi", 1}});
        produto(2, "B PETISCO");
        produto(3, "C AREIA");
        // Another product whose barcode differs only by a leading zero.
        produto(91, "OUTRO", QStringLiteral("OUTRO"));
        // A comparison that turned barcodes into numbers would take 07891 and 7891 for the same
        // product, and a correction of product 1 would also land here.
        execProdutos("UPDATE produtos SET cod_alt = '07891' WHERE codigo = 91");
        // Stand-ins for the catalogue's screens, which this subsystem opens by name.
        for (const char* nome : {"CadastroProduto", "EstoqueRapido", "GiroRapido"})
            registerScreen(QLatin1String(nome), [nome](QWidget* pai) {
                // nome is captured by value and points to a string literal, so it stays valid
                // after the loop. The dialog belongs to its parent.
                auto* d = new QDialog(pai);
                d->setObjectName(QLatin1String(nome));
                return d;
            });
        setScreenShowHook([this](QWidget* tela, bool) {
            // The parameters are read at the moment of opening, because the array is shared and
            // the next call overwrites it. An entry looks like "EstoqueRapido:2:B PETISCO".
            abertas << tela->objectName() + ":" + Parametro[0].toString() + ":" + Parametro[1].toString();
            // Runs while the key handler that opened the screen is still waiting, so a test can
            // act as the user inside that screen.
            if (aoAbrir)
                aoAbrir(tela);
            return true;
        });
        Parametro[0] = QStringLiteral("PEDIDO");
        Parametro[3] = QString();
        Parametro[4] = QStringLiteral("MODELO");
        // The cast is unchecked: the name must stay registered to exactly this class. The pointer
        // owns the screen until TearDown.
        tela.reset(static_cast<Pedido_Valida_Grid*>(createScreen(QStringLiteral("Pedido_Valida_Grid"))));
        ASSERT_TRUE(tela);
        // Cleared once the screen exists, so what the hook logs later comes from the screen's own
        // calls and not from these opening values.
        Parametro.clear();
    }
    // Also runs after a skipped SetUp, when tela is null and the reset does nothing. The screen
    // goes before the base fixture takes down what it was built on.
    void TearDown() override
    {
        tela.reset();
        // The hook holds this fixture's address. Left in place, a screen opened by a later test
        // would call into a destroyed object.
        setScreenShowHook(nullptr);
        // The environment belongs to the whole process: a code set by one test would otherwise
        // make desbloqueia() fail in the next.
        qunsetenv("FAUNORA_CODIGO_LIBERACAO_PEDIDO");
        PurchasingTest::TearDown();
    }
    OrderPreview& p() { return tela->pedido(); }
    OrderRows& rows() { return p().rows(); }
    QTableView* grade(Grid g = Grid::Flex1) { return tela->grade(g); }
    void celula(int linha, int coluna, Grid g = Grid::Flex1) { grade(g)->setCurrentIndex(grade(g)->model()->index(linha - 1, coluna)); }
    // With no current cell the index row is -1, so this gives 0, the header line.
    int linhaAtual(Grid g = Grid::Flex1) { return grade(g)->currentIndex().row() + 1; }
    // A key pressed and released on a grid, as the keyboard sends it.
    void tecla(Grid g, int key)
    {
        // sendEvent delivers at once and needs no focus, so the grid has handled both halves of
        // the key by the time this returns.
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent evento(tipo, key, Qt::NoModifier);
            QCoreApplication::sendEvent(grade(g), &evento);
        }
    }
    // Works only while the environment sets no code of its own. A failed assertion here leaves
    // just this helper, and the calling test goes on.
    void desbloqueia()
    {
        ui.answerInputBox(QStringLiteral("1795"));
        tela->Form_KeyDown(Qt::Key_F10);
        ASSERT_TRUE(tela->liberado());
    }
    // Keys typed into the main grid.
    void digita(const QString& teclas)
    {
        // "<" stands for Backspace, sent with no text. Other characters keep their typed text but
        // use the upper-case code as key, since Qt numbers its letter keys that way: "t" arrives
        // as Key_T with the text "t".
        for (QChar k : teclas)
            tela->Flex1_Tecla(k == QLatin1Char('<') ? int(Qt::Key_Backspace) : int(k.toUpper().unicode()), k == QLatin1Char('<') ? QString() : QString(k));
    }
    QVariant produtoCampo(const char* campo, int codigo)
    {
        // A column name cannot be bound, so it goes into the statement text and must be a literal
        // from the test. The product code is bound.
        return valor(QStringLiteral("SELECT %1 FROM produtos WHERE codigo = ?").arg(QLatin1String(campo)), {codigo});
    }
    // More lines, so the grids scroll.
    void muitasLinhas(int n)
    {
        for (int i = 0; i < n; ++i) {
            const int r = rows().appendRow();
            rows().setText(Grid::Flex1, r, kDescricao, QStringLiteral("LINHA %1").arg(r));
        }
        // A scroll bar gets its range only when the shown window is laid out. Before that, a value
        // of 20 would be cut back to the old maximum.
        tela->show();
        QApplication::processEvents();
    }

    std::unique_ptr<Pedido_Valida_Grid> tela;
    QStringList abertas;
    // Empty unless a test sets it. It may refer to that test's locals, so it must not be called
    // once the test body has ended.
    std::function<void(QWidget*)> aoAbrir;
};

TEST_F(OrderKeysTest, UnlockCodeFromTheSettingShowsTheMarkAndTheLockedButtons)
{
    // The screen is already open here, so the test also requires the code to be read when F10 is
    // pressed and not when the screen is created.
    qputenv("FAUNORA_CODIGO_LIBERACAO_PEDIDO", "4242");
    p().HabilitaEdicao(false); // as a sent order opens
    QWidget* fecha = child(tela.get(), QStringLiteral("CMD_FECHA_PEDIDO"));
    ASSERT_FALSE(fecha->isEnabled());
    // The first wrong code is the one that unlocks when nothing is set: a configured code replaces
    // it and does not add to it.
    for (const char* errado : {"1795", "999"}) {
        ui.answerInputBox(QLatin1String(errado));
        EXPECT_TRUE(tela->Form_KeyDown(Qt::Key_F10));
        EXPECT_FALSE(tela->liberado());
    }
    EXPECT_TRUE(child(tela.get(), QStringLiteral("Shape_Liberado"))->isHidden());
    // A wrong code is refused without a message. Only the missing mark shows it.
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    ui.answerInputBox(QStringLiteral("4242"));
    tela->Form_KeyDown(Qt::Key_F10);
    EXPECT_TRUE(tela->liberado());
    EXPECT_FALSE(child(tela.get(), QStringLiteral("Shape_Liberado"))->isHidden());
    EXPECT_FALSE(child(tela.get(), QStringLiteral("cmd_formula_giro"))->isHidden());
    EXPECT_TRUE(fecha->isEnabled());
    // Once unlocked, locking the editing again must not take the button away.
    p().HabilitaEdicao(false);
    EXPECT_TRUE(fecha->isEnabled());
    // Two wrong codes and the right one: each press of F10 asks exactly once.
    ASSERT_EQ(ui.inputBoxes().size(), 3);
    EXPECT_EQ(ui.inputBoxes().last().prompt, "Acesso");
    EXPECT_EQ(ui.inputBoxes().last().title, "Acesso");
    EXPECT_TRUE(ui.inputBoxes().last().masked);
}

// Cancel at the code never unlocks, and an unlock code set empty refuses every unlock, saying so.
TEST_F(OrderKeysTest, CancelNeverUnlocksAndAnEmptyCodeSettingRefusesTheUnlock)
{
    // The count of input boxes separates the two refusals: Cancel comes after the question, while
    // an empty setting is refused before anything is asked.
    const struct {
        const char* setting; // nullptr: the built-in code
        int inputBoxes;
        const char* message;
    } cases[] = {
        {nullptr, 1, ""},
        {"", 0, "O código de liberação não está configurado (FAUNORA_CODIGO_LIBERACAO_PEDIDO vazio): a tela continua bloqueada."},
    };
    // The order matters: the variable is not unset between cases, so the case without a setting
    // has to run first.
    for (const auto& c : cases) {
        if (c.setting)
            qputenv("FAUNORA_CODIGO_LIBERACAO_PEDIDO", c.setting);
        // The counts below are totals, so the first case's input box must not be carried into the
        // second.
        ui.clear();
        ui.answerInputBox(QString()); // Cancel
        // Sent to the grid as a real key event, which also checks that F10 reaches the form while
        // the grid has the keyboard.
        tecla(Grid::Flex1, Qt::Key_F10);
        EXPECT_FALSE(tela->liberado()) << c.setting;
        EXPECT_EQ(ui.inputBoxes().size(), c.inputBoxes);
        EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8(c.message));
        EXPECT_TRUE(child(tela.get(), QStringLiteral("Shape_Liberado"))->isHidden());
    }
}

TEST_F(OrderKeysTest, CorrectionsWriteOnlyTheProductOfTheExactBarcode)
{
    const int r = linha(p(), 1);
    celula(r, kDescricao);
    // Locked: a double-click on the description copies it.
    tela->Flex1_DblClick();
    EXPECT_EQ(QApplication::clipboard()->text(), "A RACAO");
    desbloqueia();
    ui.clear();
    // Each word gets a capital on saving. The apostrophe checks that the text reaches the database
    // as a value and does not end a quoted string.
    ui.answerInputBox(QStringLiteral("ração d'ouro"));
    tela->Flex1_DblClick();
    EXPECT_EQ(ui.inputBoxes().last().prompt, "Digite a descrição");
    EXPECT_EQ(rows().text(Grid::Flex1, r, kDescricao), "Ração D'ouro");
    EXPECT_EQ(produtoCampo("descr", 1), "Ração D'ouro");
    EXPECT_EQ(produtoCampo("descr", 91), "OUTRO");
    // Cancel writes nothing.
    ui.answerInputBox(QString());
    tela->Flex1_DblClick();
    EXPECT_EQ(produtoCampo("descr", 1), "Ração D'ouro");
    // Longer than the column holds: refused with a message, product and line untouched.
    ui.answerInputBox(QString(121, QLatin1Char('X')));
    tela->Flex1_DblClick();
    // Counted since the clear before the first correction, so this also shows that neither the
    // accepted text nor Cancel raised a message.
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes().last().title, "Alterar Descrição");
    EXPECT_EQ(produtoCampo("descr", 1), "Ração D'ouro");
    EXPECT_EQ(rows().text(Grid::Flex1, r, kDescricao), "Ração D'ouro");
    ui.clear();

    // The quantity per box starts at 12. A text that is no number gives one message and leaves
    // both product and cell at 12.
    celula(r, kCX);
    ui.answerInputBox(QStringLiteral("abc"));
    tela->Flex1_DblClick();
    EXPECT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(produtoCampo("QTDMULTCPR", 1).toDouble(), 12);
    EXPECT_EQ(rows().text(Grid::Flex1, r, kCX), "12");
    ui.answerInputBox(QStringLiteral("6"));
    tela->Flex1_DblClick();
    EXPECT_EQ(produtoCampo("QTDMULTCPR", 1).toDouble(), 6);
    // The detail field follows the correction at once, without a move to another line and back.
    EXPECT_EQ(child<QLineEdit>(tela.get(), QStringLiteral("txt_qtd"))->text(), "6");

    celula(r, kPeso);
    ui.answerInputBox(QStringLiteral("um kilo"));
    tela->Flex1_DblClick();
    EXPECT_EQ(produtoCampo("peso", 1).toDouble(), 1);
    // The comma is the decimal mark: 1,25 is stored as 1.25, in the net weight as well as the
    // weight.
    ui.answerInputBox(QStringLiteral("1,25"));
    tela->Flex1_DblClick();
    EXPECT_EQ(produtoCampo("peso", 1).toDouble(), 1.25);
    EXPECT_EQ(produtoCampo("peso_liquido", 1).toDouble(), 1.25);
    EXPECT_EQ(rows().text(Grid::Flex1, r, kPeso), "1,25");
    // Typed with a point, the cell still shows the comma the weight total reads.
    ui.answerInputBox(QStringLiteral("1.5"));
    tela->Flex1_DblClick();
    EXPECT_EQ(produtoCampo("peso", 1).toDouble(), 1.5);
    EXPECT_EQ(rows().text(Grid::Flex1, r, kPeso), "1,5");

    celula(r, kEstoq);
    // One key takes the product out of use: unit IN, blocked for e-commerce, off Rappi, and "_"
    // added to the supplier's code. Product 91 keeps its unit.
    tela->Flex1_Tecla(Qt::Key_I, QStringLiteral("i"));
    EXPECT_EQ(produtoCampo("unidade", 1), "IN");
    EXPECT_EQ(produtoCampo("BloqueadoEcommerce", 1).toInt(), 1);
    EXPECT_EQ(produtoCampo("Rappi", 1).toInt(), 0);
    EXPECT_EQ(produtoCampo("codigo_fornecedor", 1), "F1_");
    EXPECT_EQ(produtoCampo("unidade", 91), "UN");
    // Background and text swap colours, so the line reads inverted.
    EXPECT_EQ(rows().back(Grid::Flex1, r, 0), CellColour::ButtonText);
    EXPECT_EQ(rows().cell(Grid::Flex1, r, 13).fore, CellColour::Window);
    EXPECT_EQ(grade()->currentIndex().column(), kEstoq);
}

TEST_F(OrderKeysTest, TypingMarksAndTheDialogOfASentOrder)
{
    celula(1, kPedido);
    // Deleting both digits leaves 0 and not an empty cell. The cell stays orange even at 0,
    // because it was edited.
    digita(QStringLiteral("12<<"));
    EXPECT_EQ(rows().text(Grid::Flex1, 1, kPedido), "0");
    EXPECT_EQ(rows().back(Grid::Flex1, 1, kPedido), CellColour::Orange);
    // Tab moves on to the supplier's code.
    tela->Flex1_Tecla(Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(grade()->currentIndex().column(), kCodFornecedor);

    // A sent order refuses the line mark, by key and by the label's double-click, yet still takes
    // a typed quantity.
    p().estado = QStringLiteral("ENVIADO");
    celula(2, kDescricao);
    digita(QStringLiteral("t"));
    EXPECT_EQ(rows().back(Grid::Flex1, 2, 0), CellColour::Window);
    tela->Label9_DblClick();
    EXPECT_EQ(rows().back(Grid::Flex1, 2, 0), CellColour::Window);
    celula(2, kPedido);
    digita(QStringLiteral("5"));
    EXPECT_EQ(rows().text(Grid::Flex1, 2, kPedido), "5");
    // On the quantity of a sent order the double-click only copies the value and says so. It opens
    // no screen.
    tela->Flex1_DblClick();
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), "5");
    EXPECT_EQ(ui.msgBoxes().last().title, "Copiado para área de transferencia");

    p().estado = QStringLiteral("PEDIDO");
    // The orange quantity refuses the mark while locked; from another column the line changes.
    digita(QStringLiteral("T"));
    EXPECT_EQ(rows().back(Grid::Flex1, 2, 0), CellColour::Window);
    celula(2, kEstoq);
    digita(QStringLiteral("T"));
    EXPECT_EQ(rows().back(Grid::Flex1, 2, 0), CellColour::Yellow);
    EXPECT_EQ(grade()->currentIndex().column(), kEstoq);
    tela->Label4_Click();
    EXPECT_EQ(rows().back(Grid::Flex1, 2, 0), CellColour::Yellow);
    // A name longer than any store's is refused: the store stays, so the save still works.
    const QString lojaAntes = child<QLabel>(tela.get(), QStringLiteral("lbl_NomeLoja"))->text();
    ui.clear();
    ui.answerInputBox(QString(41, QLatin1Char('L')));
    tela->lbl_NomeLoja_Click();
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes().last().title, "TROCA LOJA");
    EXPECT_EQ(child<QLabel>(tela.get(), QStringLiteral("lbl_NomeLoja"))->text(), lojaAntes);
    // The label and the order each hold the store's name, and a refusal must leave both as they
    // were.
    EXPECT_EQ(p().loja, lojaAntes);
    ui.answerInputBox(QStringLiteral("VERDALIA"));
    tela->lbl_NomeLoja_Click();
    EXPECT_EQ(child<QLabel>(tela.get(), QStringLiteral("lbl_NomeLoja"))->text(), "VERDALIA");
    // "Pedir pelo F9" acts on its click: another button, or a press dragged off the label and released
    // elsewhere, marks nothing.
    tela->show();
    QLabel* pedir = child<QLabel>(tela.get(), QStringLiteral("Label4"));
    // The window handle exists only after show(), and events sent to it need the label's centre in
    // the screen's own coordinates.
    QWindow* janela = tela->windowHandle();
    const QPoint sobre = pedir->mapTo(tela.get(), pedir->rect().center());
    QTest::mouseClick(janela, Qt::RightButton, {}, sobre);
    // The delay keeps this press well apart from the click before it, so the two cannot be taken
    // as one gesture.
    QTest::mousePress(janela, Qt::LeftButton, {}, sobre, 600);
    QTest::mouseMove(janela, sobre + QPoint(0, -300));
    QTest::mouseRelease(janela, Qt::LeftButton, {}, sobre + QPoint(0, -300));
    EXPECT_EQ(rows().back(Grid::Flex1, 2, 0), CellColour::Yellow);
    clickAt(pedir);
    EXPECT_EQ(rows().back(Grid::Flex1, 1, 0), CellColour::White);
    EXPECT_EQ(rows().back(Grid::Flex1, 2, 0), CellColour::White);
    // Marking the lines leaves the cursor where it was.
    EXPECT_EQ(linhaAtual(), 2);
}

TEST_F(OrderKeysTest, DoubleClickRules)
{
    const int r = linha(p(), 2);
    // Both shortcuts work while the screen is locked and hand over the product's code and
    // description as the first two parameters.
    celula(r, kCD);
    tela->Flex1_DblClick();
    celula(r, kCodLive);
    tela->Flex1_Tecla(Qt::Key_F4, QString());
    EXPECT_EQ(abertas, (QStringList{"EstoqueRapido:2:B PETISCO", "GiroRapido:2:B PETISCO"}));
    // With the photo shown, the description gives the barcode.
    child(tela.get(), QStringLiteral("Frame_FOTO"))->show();
    celula(r, kDescricao);
    tela->Flex1_DblClick();
    EXPECT_EQ(QApplication::clipboard()->text(), "7892");
    // Hidden again, because the visible photo changes what a double-click on the description
    // copies.
    child(tela.get(), QStringLiteral("Frame_FOTO"))->hide();

    desbloqueia();
    rows().setText(Grid::Flex1, r, kGiro1Mes, QStringLiteral("4"));
    celula(r, kGiro1Mes);
    ui.clear();
    // The new rate stays as typed, with its comma, and is also left on the clipboard.
    ui.answerInputBox(QStringLiteral("7,5"));
    tela->Flex1_DblClick();
    EXPECT_EQ(ui.inputBoxes().last().title, "Alterar Giro");
    EXPECT_EQ(rows().text(Grid::Flex1, r, kGiro1Mes), "7,5");
    EXPECT_EQ(QApplication::clipboard()->text(), "7,5");
    // Cancel keeps the rate; a text that is no number is refused.
    ui.answerInputBox(QString());
    tela->Flex1_DblClick();
    ui.answerInputBox(QStringLiteral("muito"));
    tela->Flex1_DblClick();
    EXPECT_EQ(rows().text(Grid::Flex1, r, kGiro1Mes), "7,5");
    EXPECT_EQ(ui.msgBoxes().last().prompt, "Giro inválido: digite um número.");

    // The classifier grid copies from its own current cell, so the cursor is set in that grid and
    // not in the main one.
    rows().setText(Grid::Flex_Classificadores, r, kGrupoLive, QStringLiteral("GRUPO X"));
    celula(r, kGrupoLive, Grid::Flex_Classificadores);
    tela->Flex_Classificadores_DblClick();
    EXPECT_EQ(QApplication::clipboard()->text(), "GRUPO X");
}

TEST_F(OrderKeysTest, SumsAndLeavingTheScreen)
{
    // A text that is no number counts as nothing: 2 + 0 + 3,5 gives 5,5.
    const QStringList quantidades{"2", "abc", "3,5"};
    for (int r = 1; r <= 3; ++r)
        rows().setText(Grid::Flex1, r, kPedido, quantidades[r - 1]);
    tela->Form_KeyDown(Qt::Key_F9);
    celula(1, kDescricao);
    tela->Form_KeyDown(Qt::Key_F8);
    ASSERT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Soma da Coluna = 5,5");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Pedido");
    EXPECT_EQ(ui.msgBoxes()[1].prompt, "Soma da Coluna " + rows().text(Grid::Flex1, 0, kDescricao) + " = 0");

    bool saiu = false;
    QObject::connect(tela.get(), &QDialog::rejected, [&saiu] { saiu = true; });
    ui.answerMsgBox(vbNo);
    tela->Form_KeyDown(Qt::Key_Escape);
    EXPECT_FALSE(saiu);
    EXPECT_EQ(ui.msgBoxes().last().prompt, "CONFIRMA CANCELAMENTO DO PEDIDO?");
    // The second button is the default, so an Enter pressed by reflex answers No and keeps the
    // order.
    EXPECT_EQ(ui.msgBoxes().last().buttons, vbYesNo + vbQuestion + vbDefaultButton2);
    ui.answerMsgBox(vbYes);
    tela->Form_KeyDown(Qt::Key_Escape);
    EXPECT_TRUE(saiu);
}

TEST_F(OrderKeysTest, ProductRecordStepsThroughThisGridAndPaintsItsLine)
{
    celula(1, kCD);
    tela->Form_KeyDown(Qt::Key_F7);
    EXPECT_TRUE(abertas.isEmpty()); // locked, and not the centre
    ui.answerInputBox(QStringLiteral("CD"));
    tela->lbl_NomeLoja_Click();
    QList<int> passos;
    // Runs inside the F7 call below, playing the user who steps through the product record.
    aoAbrir = [&](QWidget* cadastro) {
        GridRowSource* fonte = handedRowSource(cadastro);
        ASSERT_NE(fonte, nullptr);
        passos << fonte->currentRow();
        // "<< Anterior" from line 1 wraps to the last line.
        fonte->setCurrentRow(fonte->currentRow() > 1 ? fonte->currentRow() - 1 : fonte->rowCount() - 1);
        passos << fonte->currentRow();
        EXPECT_EQ(fonte->cellText(fonte->currentRow(), kCodLive), "3");
        // The record passes real palette colours, and the grid has to turn them back into its
        // named ones, as the last two checks show.
        const QPalette cores = QApplication::palette();
        fonte->paintRow(fonte->currentRow(), 0, 13, cores.color(QPalette::ButtonText), cores.color(QPalette::Window));
    };
    tela->Form_KeyDown(Qt::Key_F7);
    EXPECT_EQ(abertas, (QStringList{"CadastroProduto:1:PEDIDOS"}));
    EXPECT_EQ(passos, (QList<int>{1, 3}));
    // The row source moves this grid's own cursor, so the buyer returns to the product last looked
    // at.
    EXPECT_EQ(linhaAtual(), 3);
    EXPECT_EQ(rows().back(Grid::Flex1, 3, 0), CellColour::ButtonText);
    EXPECT_EQ(rows().cell(Grid::Flex1, 3, 13).fore, CellColour::Window);
}

TEST_F(OrderKeysTest, SortFromTheScreenKeepsPricesAndClassifiersOnTheirProducts)
{
    // The rates tell a number sort from a text sort: descending numbers give 10, 3, 2 (products 2,
    // 3, 1), while descending text would give 3, 2, 10 (products 3, 1, 2).
    const QStringList giros{"2", "10", "3"};
    for (int r = 1; r <= 3; ++r) {
        rows().setText(Grid::Flex1, r, kGiro1Mes, giros[r - 1]);
        // The other grids' cells carry their product's code, so a line that did not move along
        // with the main grid shows up.
        rows().setText(Grid::FLEX2, r, kVenda, "venda " + rows().text(Grid::Flex1, r, kCodLive));
        rows().setText(Grid::Flex_Classificadores, r, kFot, "fot " + rows().text(Grid::Flex1, r, kCodLive));
    }
    celula(1, kGiro1Mes);
    tela->Form_KeyDown(Qt::Key_F6);
    EXPECT_EQ(coluna(p(), kCodLive), (QStringList{"1", "2", "3"})); // locked
    desbloqueia();
    p().historicoCarregado = true;
    tela->Form_KeyDown(Qt::Key_F6);
    EXPECT_EQ(coluna(p(), kCodLive), (QStringList{"2", "3", "1"}));
    EXPECT_FALSE(p().historicoCarregado); // the history is rebuilt at the next "GIRO"
    EXPECT_EQ(coluna(p(), kVenda, Grid::FLEX2), (QStringList{"venda 2", "venda 3", "venda 1"}));
    EXPECT_EQ(coluna(p(), kFot, Grid::Flex_Classificadores), (QStringList{"fot 2", "fot 3", "fot 1"}));
    EXPECT_EQ(grade()->currentIndex().column(), kGiro1Mes);
    // Descriptions sort ascending, unlike the rates, which brings the products back to 1, 2, 3.
    celula(1, kDescricao);
    tela->Form_KeyDown(Qt::Key_F6);
    EXPECT_EQ(coluna(p(), kCodLive), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(coluna(p(), kVenda, Grid::FLEX2), (QStringList{"venda 1", "venda 2", "venda 3"}));
}

TEST_F(OrderKeysTest, GridsFollowEachOthersLineAndScrolling)
{
    muitasLinhas(60);
    child<QPushButton>(tela.get(), QStringLiteral("cmd_classificadores"))->click();
    EXPECT_FALSE(grade(Grid::Flex_Classificadores)->isHidden());
    EXPECT_EQ(grade()->width(), twips(kLarguraGradeEstreita));
    // The classifier grid has only just appeared and needs its layout before its scroll bar can
    // take a value.
    QApplication::processEvents();
    grade()->verticalScrollBar()->setValue(20);
    EXPECT_EQ(grade(Grid::Flex_Classificadores)->verticalScrollBar()->value(), 20);
    // A different value in the other direction, so the check cannot pass on the 20 left from
    // before.
    grade(Grid::Flex_Classificadores)->verticalScrollBar()->setValue(9);
    EXPECT_EQ(grade()->verticalScrollBar()->value(), 9);

    celula(30, kDescricao);
    // The cursor was set by code, so the step that carries the line to the other grids is called
    // by hand. The key events further down need no such call.
    tela->acompanha(Grid::Flex1);
    EXPECT_EQ(linhaAtual(Grid::FLEX2), 30);
    EXPECT_EQ(linhaAtual(Grid::Flex_Classificadores), 30);
    celula(12, 0, Grid::Flex_Classificadores);
    tela->acompanha(Grid::Flex_Classificadores);
    EXPECT_EQ(linhaAtual(), 12);
    EXPECT_EQ(child<QLineEdit>(tela.get(), QStringLiteral("txt_descr"))->text(), "LINHA 12");
    // The keys move the others as a click does: arrows in the price grid, PageDown in the main one.
    celula(5, 0, Grid::FLEX2);
    tecla(Grid::FLEX2, Qt::Key_Down);
    EXPECT_EQ(linhaAtual(Grid::FLEX2), 6);
    EXPECT_EQ(linhaAtual(), 6);
    EXPECT_EQ(child<QLineEdit>(tela.get(), QStringLiteral("txt_descr"))->text(), "LINHA 6");
    tecla(Grid::Flex1, Qt::Key_PageDown);
    // How far PageDown goes depends on the height of the window, so only the direction is fixed.
    EXPECT_GT(linhaAtual(), 6);
    EXPECT_EQ(linhaAtual(Grid::FLEX2), linhaAtual());
    EXPECT_EQ(linhaAtual(Grid::Flex_Classificadores), linhaAtual());

    child<QPushButton>(tela.get(), QStringLiteral("cmd_classificadores"))->click();
    EXPECT_TRUE(grade(Grid::Flex_Classificadores)->isHidden());
    EXPECT_EQ(grade()->width(), twips(kLarguraGradeCheia));
}

TEST_F(OrderKeysTest, LiveSearchesPutTheFirstMatchOnTop)
{
    muitasLinhas(60);
    rows().setText(Grid::Flex1, 30, kCodFornecedor, QStringLiteral("abx-9"));
    auto* busca = child<QLineEdit>(tela.get(), QStringLiteral("txt_BUSCA_COD_FORNECEDOR"));
    // Setting the text runs the search without Enter. Case is ignored and "%" stands for any text,
    // so "ABX%9" finds "abx-9".
    busca->setText(QStringLiteral("ABX%9"));
    EXPECT_EQ(grade()->verticalScrollBar()->value(), 29);
    EXPECT_EQ(linhaAtual(), rows().lastRow());
    EXPECT_EQ(grade()->currentIndex().column(), kDescricao);
    QAbstractItemModel* m = grade()->model();
    const QFont achou = m->data(m->index(29, kDescricao), Qt::FontRole).value<QFont>();
    const QFont naoAchou = m->data(m->index(0, kDescricao), Qt::FontRole).value<QFont>();
    EXPECT_TRUE(achou.italic() && !achou.bold() && achou.pointSize() == 12);
    EXPECT_TRUE(naoAchou.bold() && !naoAchou.italic() && naoAchou.pointSize() == 10);
    // Enter takes the buyer to the quantity.
    emit busca->returnPressed();
    EXPECT_EQ(grade()->currentIndex().column(), kPedido);
}

} // namespace
