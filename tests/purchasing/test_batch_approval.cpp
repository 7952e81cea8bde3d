// The batch approval of a model: the matrix of every store's pending lines, quantities retyped and
// marked for the distribution centre with real keys, and the export "BASE_VENDA.CSV".
#include "OrderManagerRig.h"

#include "platform/Text1252.h"
#include "purchasing/Pedido_Valida_Grid_Lote.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

// Drives the batch approval screen over a small catalogue and a few saved order lines that SetUp
// writes before each test. A test opens the screen with abreLote, which hands it the model in
// Parametro[4], then clicks and types in the grid. Results are read from two sides: m() gives the
// matrix's texts and marks, grade() the colours, hidden columns and cursor. Products count from
// row 1 in the matrix but from row 0 in the grid's model, and indice converts between the two.
// Both accessors go through lote, so abreLote must come first.
class BatchApprovalScreen : public OrderManagerRig {
protected:
    void SetUp() override
    {
        OrderManagerRig::SetUp();
        // A skip raised in the base's SetUp returns only from that function, so this one has to
        // stop by itself before it saves products.
        if (IsSkipped())
            return;
        // Markups: 18 over 10 is 100, 14 over 10 is 0, 4 over 10 is -100, no cost none.
        produto(1, "A RACAO", "MORDIDA", {{"preco", 18}, {"PRCOMPRA", 10}});
        produto(2, "B PETISCO", "MORDIDA", {{"preco", 14}, {"PRCOMPRA", 10}});
        produto(3, "C AREIA", "MORDIDA", {{"preco", 4}, {"PRCOMPRA", 10}});
        // A cost of 0 leaves nothing to divide by: the markup cell is expected empty, not 0.
        produto(4, "D BRINQUEDO", "MORDIDA", {{"preco", 9}, {"PRCOMPRA", 0}});
        produto(5, "E INATIVO", "MORDIDA", {{"unidade", "IN"}});
        produto(6, "F OUTRO", "BANHOBOM");
        linhaSalva("2026/03/01 09:00:00", "MORDIDA", "A1", "APROVAR", 1, 3, "1", "FORNECEDOR", 7, 2.5);
        linhaSalva("2026/03/01 09:00:00", "MORDIDA", "A1", "APROVAR", 2, 4, "1", "CD", 1, 1);
        linhaSalva("2026/03/01 09:00:00", "MORDIDA", "A1", "APROVAR", 5, 9); // inactive: shown nowhere
        linhaSalva("2026/03/02 09:00:00", "MORDIDA", "A10", "APROVAR", 1, 10, "2", "FORNECEDOR", 4, 3);
        // A second pending order of A10 for product 1: quantities add up, 10 + 5 = 15, but the
        // stock shown is this line's 6, not 4 + 6.
        linhaSalva("2026/03/03 09:00:00", "MORDIDA", "A10", "APROVAR", 1, 5, "3", "FORNECEDOR", 6, 3);
        // Already sent, so B2 must get no columns at all.
        linhaSalva("2026/03/02 09:00:00", "MORDIDA", "B2", "ENVIADO", 1, 50);
        // A model whose name merely begins with MORDIDA: if it matched, A1 would show 63 instead
        // of 3.
        linhaSalva("2026/03/02 09:00:00", "MORDIDAS", "A1", "APROVAR", 1, 60);
    }
    void TearDown() override
    {
        // The screen goes first, while what the base set up for it still stands.
        lote.reset();
        OrderManagerRig::TearDown();
    }
    void abreLote(const QString& modelo = QStringLiteral("MORDIDA"))
    {
        // Set before the screen is built, since the model reaches it only through this shared
        // slot.
        Parametro[4] = modelo;
        lote = std::make_unique<Pedido_Valida_Grid_Lote>();
        lote->show();
    }
    const LoteMatriz& m() { return lote->matriz(); }
    // A row of the matrix from the description on: markup, cost, then each store's three cells and TOTAL.
    QStringList linha(int r)
    {
        QStringList l{m().texto(r, 2), m().texto(r, 3)};
        // The nine columns before the first store are the product's own; with two stores this adds
        // 2 * 3 cells and TOTAL, so a row has nine texts.
        for (int c = LoteMatriz::kPrimeiraLoja; c < m().colunas(); ++c)
            l << m().texto(r, c);
        return l;
    }
    QTableView* grade() { return lote->grade(); }
    QModelIndex indice(int linha, int coluna) { return grade()->model()->index(linha - 1, coluna); }
    // A person's click on a cell of the matrix, then keys typed there.
    void clicaCelula(int linha, int coluna) { clickAt(grade()->viewport(), grade()->visualRect(indice(linha, coluna)).center()); }
    void digita(const QString& teclas) { QTest::keyClicks(grade(), teclas); }
    QColor fundo(int linha, int coluna) { return grade()->model()->data(indice(linha, coluna), Qt::BackgroundRole).value<QColor>(); }
    // What the screen shows inside a cell, clear of its text (left) and of its edges.
    QColor corNaTela(int linha, int coluna)
    {
        // Near the right edge and at mid-height the pixel is the cell's background, not a digit or
        // a grid line.
        const QRect r = grade()->visualRect(indice(linha, coluna));
        return grade()->viewport()->grab().toImage().pixelColor(r.right() - 5, r.center().y());
    }

    std::unique_ptr<Pedido_Valida_Grid_Lote> lote;
};

TEST_F(BatchApprovalScreen, EachStoresPendingLinesInItsOwnColumns)
{
    abreLote();
    EXPECT_EQ(child<QLabel>(lote.get(), "LBL_TITULO")->text(), QStringLiteral("APROVAÇÃO DE PEDIDOS EM LOTES - MORDIDA"));
    // 9 product columns + 2 stores * 3 + TOTAL = 16.
    ASSERT_EQ(m().colunas(), 16);
    QStringList titulos;
    for (int c = 0; c < m().colunas(); ++c)
        titulos << m().titulo(c);
    EXPECT_EQ(titulos, (QStringList{"CodLive", "Descrição", "Mkup", "Custo", "Venda", "Peso", "Modelo", "CodigoBarra", "QtdMultCompr",
                                    "A1%", "EST A1", "GIR A1", "A10%", "EST A10", "GIR A10", "TOTAL"}));
    ASSERT_EQ(m().linhas(), 5) << "the model's four active products";
    // A1 takes only its own lines; two pending orders of A10 add up; the inactive product is left out.
    EXPECT_EQ(linha(1), (QStringList{"100", "10,00", "3", "7", "2,5", "15", "6", "3", "18"}));
    EXPECT_EQ(linha(2), (QStringList{"0", "10,00", "4", "1", "1", "", "", "", "4"}));
    EXPECT_EQ(linha(3), (QStringList{"-100", "10,00", "", "", "", "", "", "", "0"}));
    // A store without a line leaves its cells empty, while TOTAL still reads 0.
    EXPECT_EQ(linha(4), (QStringList{"", "0,00", "", "", "", "", "", "", "0"}));
    EXPECT_EQ(m().texto(1, 7), "7891");
    // The mark comes from the saved line: product 2 was saved with CD.
    EXPECT_EQ(m().marca(2, 9), MarcaLote::CD);
    EXPECT_EQ(fundo(2, 9), QColor(255, 255, 0));
    EXPECT_EQ(grade()->model()->data(indice(2, 9), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 255));
    EXPECT_EQ(fundo(3, 10), QColor(192, 255, 255));
    EXPECT_EQ(fundo(3, 11), QColor(192, 192, 255));
    for (int c : {0, 4, 5, 6, 7, 8})
        EXPECT_TRUE(grade()->isColumnHidden(c)) << c;
    EXPECT_FALSE(grade()->isColumnHidden(9));
}

TEST_F(BatchApprovalScreen, QuantitiesTypedAsTheBuyerTypesThem)
{
    abreLote();
    clicaCelula(3, 9);
    // Within one visit to the cell digits append: 1, then 12.
    digita("12");
    EXPECT_EQ(m().texto(3, 9), "12");
    EXPECT_EQ(m().texto(3, 15), "12");
    // Left and entered again, the first digit replaces the text.
    QTest::keyClick(grade(), Qt::Key_Down);
    QTest::keyClick(grade(), Qt::Key_Up);
    digita("7");
    EXPECT_EQ(m().texto(3, 9), "7");
    // Deleting the only digit leaves 0, not an empty cell, and the 5 typed next replaces that 0
    // instead of making 05.
    QTest::keyClick(grade(), Qt::Key_Backspace);
    EXPECT_EQ(m().texto(3, 9), "0");
    digita("5");
    EXPECT_EQ(m().texto(3, 9), "5");
    // Backspace on a cell just entered leaves the next digit replacing: 15 -> 1 -> 4.
    clicaCelula(1, 12);
    QTest::keyClick(grade(), Qt::Key_Backspace);
    EXPECT_EQ(m().texto(1, 12), "1");
    digita("4");
    EXPECT_EQ(m().texto(1, 12), "4");
    EXPECT_EQ(m().texto(1, 15), "7") << "3 + 4";
    // Letters, the minus sign and the comma are ignored, so only whole, non-negative quantities
    // can be typed.
    digita("a-,");
    EXPECT_EQ(m().texto(1, 12), "4");
    // The cell holds 4, so eight of the ten zeros fit and the last two are dropped.
    digita("0000000000");
    EXPECT_EQ(m().texto(1, 12), "400000000") << "nine whole digits at most";

    // Enter moves to the store's stock, which takes no key.
    clicaCelula(3, 9);
    QTest::keyClick(grade(), Qt::Key_Return);
    EXPECT_EQ(grade()->currentIndex().column(), 10);
    digita("9");
    EXPECT_EQ(m().texto(3, 10), "");
    // The ignored 9 reached neither the stock cell nor the total, which is still the 5 typed in
    // A1.
    EXPECT_EQ(m().texto(3, 15), "5");
}

TEST_F(BatchApprovalScreen, TMarksACellForTheCentreAndBack)
{
    abreLote();
    clicaCelula(1, 9);
    // An invalid colour means the cell has no background of its own, although its line was saved
    // with FORNECEDOR.
    EXPECT_EQ(fundo(1, 9), QColor());
    QTest::keyClick(grade(), Qt::Key_T);
    EXPECT_EQ(m().marca(1, 9), MarcaLote::CD);
    EXPECT_EQ(fundo(1, 9), QColor(255, 255, 0));
    // The current cell shows the mark (the style's focus tint over it), not the cursor's highlight.
    const QColor atual = corNaTela(1, 9);
    EXPECT_TRUE(atual.red() > 200 && atual.green() > 200 && atual.blue() < 64) << atual.name().toStdString();
    // Shift+T toggles just as T does. The way back ends in Fornecedor with a white background,
    // which differs from the untouched cell at the start.
    QTest::keyClick(grade(), Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(m().marca(1, 9), MarcaLote::Fornecedor);
    EXPECT_EQ(fundo(1, 9), QColor(255, 255, 255));
    // Marking changes where the goods come from, never how many: quantity and total stay 3 and 18.
    EXPECT_EQ(m().texto(1, 9), "3");
    EXPECT_EQ(m().texto(1, 15), "18");
    // Elsewhere T does nothing; Esc closes the screen.
    clicaCelula(1, 10);
    QTest::keyClick(grade(), Qt::Key_T);
    EXPECT_EQ(m().marca(1, 10), MarcaLote::Intocada);
    QTest::keyClick(grade(), Qt::Key_Escape);
    EXPECT_FALSE(lote->isVisible());
}

TEST_F(BatchApprovalScreen, ExportWritesFourteenFieldsWhateverTheStores)
{
    TempProgramFolder pasta;
    // A third store for MORDIDA, which makes its matrix wider than the file.
    linhaSalva("2026/03/04 09:00:00", "MORDIDA", "C3", "APROVAR", 3, 2);
    linhaSalva("2026/03/04 09:00:00", "TRES", "T1", "APROVAR", 6, 1);
    // config3 is what ties a product to its model, so product 6 now belongs to TRES.
    execProdutos("UPDATE produtos SET config3 = 'TRES' WHERE codigo = 6");
    QString proposta;
    QString resposta = pasta.filePath("base");
    // The chooser captures by reference: it records each proposal, and changing resposta later
    // changes the next answer.
    setFileChooser([&](const FileDialogCall& c) {
        proposta = c.proposedName + "|" + c.filter + "|" + c.folder;
        return resposta;
    });
    // MORDIDA has 9 + 3 * 3 + 1 = 19 columns and is cut after EST A10, losing C3 and TOTAL. TRES
    // has 9 + 3 + 1 = 13 and gains one empty field. NENHUM has no store, 9 + 1 = 10, and gains
    // four; having no product either, it expects no first line.
    const struct {
        const char* modelo;
        const char* titulos;
        const char* primeira;
    } casos[] = {
        {"MORDIDA", "CodLive;Descrição;Mkup;Custo;Venda;Peso;Modelo;CodigoBarra;QtdMultCompr;A1%;EST A1;GIR A1;A10%;EST A10",
         "1;A RACAO;100;10,00;18,00;1;MORDIDA;7891;12;3;7;2,5;15;6"},
        {"TRES", "CodLive;Descrição;Mkup;Custo;Venda;Peso;Modelo;CodigoBarra;QtdMultCompr;T1%;EST T1;GIR T1;TOTAL;",
         "6;F OUTRO;100;5,00;10,00;1;TRES;7896;12;1;0;0;1;"},
        {"NENHUM", "CodLive;Descrição;Mkup;Custo;Venda;Peso;Modelo;CodigoBarra;QtdMultCompr;TOTAL;;;;", nullptr},
    };
    for (const auto& c : casos) {
        abreLote(QLatin1String(c.modelo));
        clickAt(child<QWidget>(lote.get(), "cmd_exporta"));
        EXPECT_EQ(proposta, "BASE_VENDA.CSV|*.CSV|" + pasta.path());
        // The answer had no extension, so the screen must have added it.
        QFile f(resposta + ".CSV");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.modelo;
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        const QStringList linhas = textLines1252(bytes);
        EXPECT_EQ(linhas.value(0), QString::fromUtf8(c.titulos));
        // One byte for each accented letter; UTF-8 would take two.
        EXPECT_TRUE(bytes.contains("Descri\xe7\xe3o")) << "Windows-1252";
        if (c.primeira) {
            EXPECT_EQ(linhas.value(1), QString::fromUtf8(c.primeira));
        }
        // Thirteen separators make fourteen fields, in the title line as well as in the products'
        // lines.
        for (const QString& l : linhas)
            EXPECT_EQ(l.count(u';'), 13) << c.modelo;
        // Removed so that the next model cannot pass on this file, and so that the folder is empty
        // for the cancelled export.
        f.remove();
    }
    // Cancelled, nothing is written.
    resposta.clear();
    clickAt(child<QWidget>(lote.get(), "cmd_exporta"));
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
