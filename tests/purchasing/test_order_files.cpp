// Quantities imported from a sheet, the grid exported, the price frame and the box switch as the
// screen's controls drive them.
#include "PurchasingTest.h"

#include "core/CommandLine.h"
#include "platform/FileDialog.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "support/RealEvents.h"
#include "support/Workbooks.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace faunora;
using namespace faunora::test;

namespace {

// Runs imports, exports, box mode and the price frame on an order of three products, partly on the
// order itself and partly through the screen's controls. The file dialog is replaced by a chooser
// that records each call in `chamadas` and answers with whatever `resposta` holds at that moment,
// an empty text being a cancel. A test therefore sets `resposta` before each import or export.
// Products changed by SQL must be changed before the screen is built, as it loads them then.
class OrderFilesTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped())
            return;
        // The chooser captures the fixture and reads `resposta` on each call, so a test can change
        // the answer between two calls.
        setFileChooser([this](const FileDialogCall& call) {
            chamadas << call;
            return resposta;
        });
        // The 3.5 is what the expected cost forecasts are worked out from; product 3 is given no
        // supplier code.
        produto(1, "A RACAO", "MODELO", {{"codigo_fornecedor", "F-1"}, {"PRCOMPRA", 3.5}});
        produto(2, "B PETISCO", "MODELO", {{"codigo_fornecedor", "F-2"}});
        produto(3, "C AREIA", "MODELO");
    }
    void TearDown() override
    {
        // The chooser points into this fixture, so it has to go before the fixture is destroyed.
        setFileChooser({});
        PurchasingTest::TearDown();
    }
    QString planilha(const QList<QVariantList>& linhas, const QString& folha = QStringLiteral("Sheet1"))
    {
        // Each sheet is written to the same path, so a test has one sheet at a time and must
        // import it before making the next.
        const QString path = dir.filePath(QStringLiteral("pedido.xls"));
        writeXls(path, {{folha, linhas}});
        return path;
    }
    std::unique_ptr<Pedido_Valida_Grid> tela()
    {
        // The constructor takes no arguments: the kind of order and the model are handed over in
        // Parametro and must be there before the screen is made.
        Parametro[0] = QStringLiteral("PEDIDO");
        Parametro[4] = QStringLiteral("MODELO");
        return std::make_unique<Pedido_Valida_Grid>();
    }
    QTemporaryDir dir;
    QString resposta;
    QList<FileDialogCall> chamadas;
};

TEST_F(OrderFilesTest, ImportMatchesBarcodeSupplierCodeOrErpCodeLaterRowWinning)
{
    auto p = linhas("LJ01");
    for (int r = 1; r <= 3; ++r)
        p->rows().setText(Grid::Flex1, r, kPedido, "9");
    // The number 7891 matches product 1 by barcode and gives 4, then F-1 matches the same product
    // and its 6 wins. The code 2 gives product 2 its 2,5, and the later F-2 row leaves that alone
    // because its quantity is blank.
    ASSERT_TRUE(p->ImportaQuantidades(planilha({{"CODIGO", "QUANTIDADE"},
                                                 {7891.0, 4.0},
                                                 {"F-1", 6.0},
                                                 {"2", 2.5},
                                                 {"F-2", QVariant()}})));
    // Product 3 is not in the sheet and drops from 9 to 0: an import replaces the whole column,
    // not only the lines it finds.
    EXPECT_EQ(coluna(*p, kPedido), (QStringList{"6", "2,5", "0"}));
}

TEST_F(OrderFilesTest, FailingSheetKeepsEveryQuantity)
{
    auto p = linhas("LJ01");
    p->rows().setText(Grid::Flex1, 1, kPedido, "9");
    // Three failures follow: a sheet without the QUANTIDADE column, a sheet with another name than
    // Sheet1, and a file that does not exist.
    EXPECT_FALSE(p->ImportaQuantidades(planilha({{"CODIGO", "QTD"}, {"7891", 4.0}})));
    EXPECT_TRUE(ui.lastPrompt().contains("QUANTIDADE"));
    EXPECT_FALSE(p->ImportaQuantidades(planilha({{"CODIGO", "QUANTIDADE"}, {"7891", 4.0}}, "Plan1")));
    EXPECT_FALSE(p->ImportaQuantidades(dir.filePath("nao-existe.xls")));
    // The 9 survives, so the old quantities may be zeroed only once the sheet has been read
    // successfully.
    EXPECT_EQ(coluna(*p, kPedido), (QStringList{"9", "0", "0"}));
}

TEST_F(OrderFilesTest, ImportButtonSaysTheSheetAndACancelChangesNothing)
{
    auto t = tela();
    t->pedido().rows().setText(Grid::Flex1, 1, kPedido, "5");
    // Messages from building the screen are dropped, so that index 0 below is the import's own
    // first box.
    ui.clear();
    resposta.clear();
    t->importa();
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "NOME DA PLANILHA: Sheet1\rCOLUNA CODIGO / QUANTIDADE");
    EXPECT_EQ(ui.msgBoxes()[0].title, "IMPORTA PEDIDO");
    EXPECT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_EQ(celula(t->pedido(), 1, kPedido), "5");
    resposta = planilha({{"CODIGO", "QUANTIDADE"}, {"7891", 3.0}});
    t->importa();
    EXPECT_EQ(coluna(t->pedido(), kPedido), (QStringList{"3", "0", "0"}));
    // 3 units at 3,50 make 10,50; the screen's forecast is refreshed by the import itself.
    EXPECT_EQ(t->findChild<QLabel*>("lbl_custo")->text(), "Previsão R$10,50 (3kg)");
}

TEST_F(OrderFilesTest, ExportWritesWindows1252LinesAndACancelWritesNothing)
{
    // The accented letters are there for the encoding check, and are stored before the screen
    // loads its lines.
    execProdutos("UPDATE produtos SET descr = 'A RAÇÃO' WHERE codigo = 1");
    auto t = tela();
    resposta.clear();
    t->exporta();
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].proposedName, "PEDIDO.CSV");
    EXPECT_EQ(celula(t->pedido(), 1, kJustificativa), ""); // nothing done on a cancel
    resposta = dir.filePath("PEDIDO.CSV");
    t->exporta();
    QFile f(resposta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.size(), 5); // header, three lines, the end of the last
    EXPECT_TRUE(linhas[0].startsWith("CodBarra;Descricao;Modelo;CD;Estoq;Giro1Mes;Pedido;"));
    // Sixteen separators mean seventeen fields in a line.
    EXPECT_EQ(linhas[0].count(';'), 16);
    // Ç and Ã are one byte each in Windows-1252; in UTF-8 they would take two each and the
    // comparison would fail.
    EXPECT_TRUE(linhas[1].startsWith("7891;A RA\xC7\xC3O;MODELO;"));
    EXPECT_TRUE(linhas[1].endsWith("\r"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The export also writes into the grid: an empty justification becomes a single space.
    EXPECT_EQ(celula(t->pedido(), 1, kJustificativa), " ");

    // A name typed without an extension is saved with the export's own.
    resposta = dir.filePath("teste_enter");
    // The screen has to be shown here, because clickAt sends a real click to the button.
    t->show();
    clickAt(t->findChild<QPushButton*>("cmd_Exporta"));
    EXPECT_TRUE(QFile::exists(dir.filePath("teste_enter.CSV")));
}

TEST_F(OrderFilesTest, BoxSwitchAndRoundingFromTheControls)
{
    auto t = tela();
    OrderPreview& p = t->pedido();
    p.rows().setText(Grid::Flex1, 1, kPedido, "30");
    t->findChild<QCheckBox*>("Check1")->setChecked(true);
    EXPECT_TRUE(p.modoCaixa);
    // The line holds 30 units in boxes of 12, so the switch turns the cell into 2,5 boxes.
    EXPECT_EQ(celula(p, 1, kPedido), "2,5");
    t->findChild<QPushButton*>("cmd_arredondar")->click();
    // The half goes up to 3, and the cell keeps one decimal.
    EXPECT_EQ(celula(p, 1, kPedido), "3,0");
    // The forecast still counts units: 3 boxes of 12 are 36, and 36 at 3,50 make 126,00.
    EXPECT_EQ(t->findChild<QLabel*>("lbl_custo")->text(), "Previsão R$126,00 (36kg)");
    // Recalcular keeps the box mode: the switch shows it.
    t->findChild<QLineEdit*>("txt_periodo")->setText("45");
    // setText does not emit textEdited, which Qt keeps for a person's typing, so the signal is
    // sent by hand.
    emit t->findChild<QLineEdit*>("txt_periodo")->textEdited("45");
    t->findChild<QPushButton*>("cmd_Calcula")->click();
    EXPECT_TRUE(t->findChild<QCheckBox*>("Check1")->isChecked());
    EXPECT_EQ(p.periodo, "45");
}

TEST_F(OrderFilesTest, PriceFrameComputesAndSavesTheSameProduct)
{
    // The stored PRCOMPRA of 99 differs on purpose from what the other fields give, so a value
    // merely read back would be noticed.
    execProdutos("UPDATE produtos SET preco = 150, prcompra_base = 100, prcompra_DESCONTO = 10, prcompra_IPI = 5,"
                 " prcompra_MVA = 40, prcompra_FRETE = 2, PRCOMPRA = 99 WHERE codigo = 2");
    setCommandForTests("AEXP"); // the run that offers "PREÇOS", which shows the price grid
    auto t = tela();
    // The command is needed only while the screen is built, and is cleared at once so that it does
    // not reach other tests.
    setCommandForTests(QString());
    OrderPreview& p = t->pedido();
    const int b = linha(p, 2);
    // A person's double-click on the product's price line opens the frame; the click that ends the
    // gesture does not close it again.
    t->show();
    clickAt(t->findChild<QPushButton*>("CMD_PRECO"));
    QTableView* gradePrecos = t->grade(Grid::FLEX2);
    ASSERT_TRUE(gradePrecos->isVisible());
    // The view's model counts lines from 0 while the grid has its headings in row 0, hence b - 1.
    doubleClickAt(gradePrecos->viewport(), gradePrecos->visualRect(gradePrecos->model()->index(b - 1, 0)).center());
    auto* quadro = t->findChild<QGroupBox*>("Frame_Preco");
    ASSERT_TRUE(quadro->isVisible());
    EXPECT_EQ(quadro->title(), "B PETISCO");
    EXPECT_EQ(t->findChild<QLineEdit*>("TXT_COMPRA")->text(), "104,11"); // the formula, not the stored 99
    // The markup is the sale price over the computed cost: 150 / 104,11 is 1,4408, or 44,08 per
    // cent.
    EXPECT_EQ(t->findChild<QLineEdit*>("TXT_MKUP")->text(), "44,08");
    EXPECT_EQ(t->findChild<QLabel*>("LBL_CODIGO")->text(), "2");
    auto* ipi = t->findChild<QLineEdit*>("TXT_IPI");
    ipi->selectAll();
    // Backspace on the selected text leaves the box empty, and an empty rate cannot be computed
    // with.
    QTest::keyClick(ipi, Qt::Key_Backspace);
    EXPECT_EQ(t->findChild<QLineEdit*>("TXT_COMPRA")->text(), "104,11"); // a failed computation writes nothing
    // The 5 goes back in, so the save below works with the original rates.
    typeKeys(ipi, "5");
    // A sort between opening and saving cannot move the save to another product.
    p.rows().sortRows(1, p.rows().lastRow(), {kDescricao}, OrderRows::SortKind::NumberDescending);
    // The lines are sorted twice while the frame is open, so the save must find its product by the
    // code in the frame and not by a remembered row.
    p.rows().sortRows(1, p.rows().lastRow(), {kCodLive}, OrderRows::SortKind::NumberDescending);
    clickAt(t->findChild<QPushButton*>("CMD_PRECO_SALVA"));
    EXPECT_TRUE(quadro->isHidden());
    EXPECT_EQ(quadro->title(), "DESCRICAO");
    EXPECT_EQ(t->findChild<QLineEdit*>("TXT_VENDA")->text(), "");
    QStringList precos;
    for (int c = 0; c < 8; ++c)
        precos << celula(p, 2, c, Grid::FLEX2);
    // The grid rounds for display: the markup of 44,08 is shown as 44, while the prices keep two
    // decimals.
    EXPECT_EQ(precos, (QStringList{"150,00", "44", "104,11", "100,00", "10", "5", "40,00", "2,0"}));
    EXPECT_EQ(celula(p, 2, kCusto), "104,11");
    EXPECT_EQ(celula(p, 1, kCusto), "3,5");
    EXPECT_EQ(valor("SELECT CONCAT(prcompra_base, '|', prcompra_DESCONTO, '|', prcompra_IPI, '|', prcompra_MVA, '|',"
                    " prcompra_FRETE, '|', ROUND(PRCOMPRA, 2)) FROM produtos WHERE codigo = 2")
                  .toString(),
              "100.0000|10.0000|5.0000|40.0000|2.0000|104.11");
    // One save leaves two records for the product in Precos.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Precos WHERE CodigoProduto = 2").toInt(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM produtos WHERE codigo = 1 AND PRCOMPRA = 3.5").toInt(), 1);
}

} // namespace
