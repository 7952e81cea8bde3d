// A store's purchase order on the demo chain, from the store's preview to the distribution centre's
// approval: store C orders MORDIDA (approval required, through the centre), the centre finds it among
// the pending orders, reads it beside the other stores' in the batch approval and approves it in the
// preview; quantities, stock, sales rate and costs agree at every step, and the order adds up to the
// same total on every screen that shows it.
#include "ChainSupport.h"
#include "core/routines/DecimalText.h"
#include "purchasing/OrderColumns.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kLojaC = QStringLiteral("LJ03 VILA NOVA");
// The product the buyer types a quantity for: a MORDIDA product of cost with four places.
const QString kProdutoDigitado = QStringLiteral("2009");

// A number as a grid shows it (pt-BR), written one way for comparisons.
QString daGrade(const QString& texto)
{
    const std::optional<DecimalText> n = readNumberBR(texto);
    return n ? QString::number(n->value, 'g', 12) : QStringLiteral("?") + texto;
}
QString centavos(const QString& texto)
{
    const std::optional<DecimalText> n = readNumberBR(texto);
    return n ? QString::number(n->value, 'f', 2) : QStringLiteral("?") + texto;
}

// What a preview shows of the order: each line as code, quantity, store stock, sales rate and cost
// (sorted by code), and the total under the grids.
struct Previa {
    QStringList linhas;
    QString total;
};

Previa lePrevia(QWidget* previa)
{
    auto* grade = child<QTableView>(previa, "Flex1");
    Previa p;
    for (int r = 0; r < grade->model()->rowCount(); ++r) {
        QStringList l{shownText(grade, r, kCodLive)};
        for (int c : {kPedido, kEstoq, kGiro1Mes, kCusto})
            l << daGrade(shownText(grade, r, c));
        p.linhas << l.join(u'|');
    }
    p.linhas.sort();
    p.total = child<QLabel>(previa, "lbl_custo")->text();
    return p;
}

// The lines of store C's MORDIDA order saved with `status`, as lePrevia writes them.
QStringList linhasSalvas(const QString& status)
{
    QStringList linhas;
    for (const QString& linha : rowsProdutos("SELECT CodLive, Pedido, Estoq, Giro1Mes, Prcompra FROM TelaPedido"
                                             " WHERE Modelo = 'MORDIDA' AND Loja = ? AND status = ?",
                                             {kLojaC, status})) {
        QStringList campos = linha.split(u'|');
        for (int i = 1; i < campos.size(); ++i)
            campos[i] = QString::number(campos[i].toDouble(), 'g', 12);
        linhas << campos.join(u'|');
    }
    linhas.sort();
    return linhas;
}

// The lines of an order the way the batch approval shows them: code, quantity, stock, sales rate and
// the cost to the cent, for the lines with a quantity.
QStringList comoNoLote(const QStringList& linhas)
{
    QStringList lote;
    for (const QString& linha : linhas) {
        const QStringList c = linha.split(u'|');
        if (c[1] != "0")
            lote << QStringList{c[0], c[1], c[2], c[3], QString::number(c[4].toDouble(), 'f', 2)}.join(u'|');
    }
    return lote;
}

class PurchasingChain : public ChainTest {
protected:
    // "FECHAR PEDIDO", then "CONFIRMAR" with the send option the preview chose.
    static void fechaEConfirma(QWidget* previa)
    {
        clickAt(child<QPushButton>(previa, "CMD_FECHA_PEDIDO"));
        clickAt(child<QPushButton>(previa, "CMD_CONFIRMA"));
    }
    // A person's click on the first row of a panel's grid whose store is `loja`; false without one.
    static bool clicaLoja(QTableWidget* grade, const QString& loja)
    {
        for (int r = 0; r < grade->rowCount(); ++r) {
            if (grade->item(r, 2)->text() != loja)
                continue;
            clickAt(grade->viewport(), grade->visualItemRect(grade->item(r, 0)).center());
            return true;
        }
        return false;
    }
    static QStringList lojasPendentes(const QTableWidget* grade)
    {
        QStringList lojas;
        for (int r = 0; r < grade->rowCount(); ++r)
            lojas << grade->item(r, 4)->text() + ' ' + grade->item(r, 2)->text();
        return lojas;
    }
};

TEST_F(PurchasingChain, AStoresOrderAgreesFromItsPreviewToTheCentresApproval)
{
    // Store C's buyer starts a MORDIDA order, types 12 for one product (found by its code) and
    // refreshes the total; the model requires approval, so the order goes for it.
    startRun("CE");
    Previa daLoja;
    bool paraAprovacao = false;
    {
        OpenScreen gerente("Pedido_Valida_Arquivo");
        ASSERT_TRUE(clickEntry(gerente.control<QListWidget>("List_Origem"), "MORDIDA"));
        whenModalShows([&](QWidget* previa) {
            EXPECT_EQ(previa->objectName(), "Pedido_Valida_Grid");
            auto* busca = child<QLineEdit>(previa, "TXT_BUSCA_COD_LIVE");
            clickAt(busca);
            typeKeys(busca, kProdutoDigitado);
            pressEnter(busca);
            // The search shows the product found first; the buyer clicks its quantity and types.
            auto* grade = child<QTableView>(previa, "Flex1");
            const QModelIndex topo = grade->indexAt(QPoint(2, 2));
            ASSERT_EQ(shownText(grade, topo.row(), kCodLive), kProdutoDigitado);
            clickAt(grade->viewport(), grade->visualRect(grade->model()->index(topo.row(), kPedido)).center());
            typeKeys(grade, "12");
            clickAt(child<QLabel>(previa, "lbl_custo"));
            daLoja = lePrevia(previa);
            paraAprovacao = child<QRadioButton>(previa, "opt_aprova")->isChecked();
            fechaEConfirma(previa);
        });
        gerente.click("cmd_Pedido");
    }
    ASSERT_FALSE(daLoja.linhas.isEmpty());
    EXPECT_TRUE(paraAprovacao);
    EXPECT_TRUE(daLoja.linhas.filter(QRegularExpression('^' + kProdutoDigitado + "\\|12\\|")).size() == 1)
        << daLoja.linhas.join("\n").toStdString();
    EXPECT_EQ(ui.lastPrompt().left(45), "Seu pedido foi salvo e enviado para Aprovação") << ui.prompts().join("\n").toStdString();
    // Saved line by line as the preview showed it, the costs unrounded.
    EXPECT_EQ(linhasSalvas("APROVAR"), daLoja.linhas);

    // The distribution centre: the order waits beside stores A's and B's.
    startRun("YE");
    OpenScreen centro("Pedido_Valida_Arquivo");
    auto* pendentes = centro.control<QTableWidget>("FlexAprovar");
    ASSERT_TRUE(centro.control<QWidget>("frm_Aprovar")->isVisible());
    EXPECT_EQ(lojasPendentes(pendentes), (QStringList{"MORDIDA LJ01 CENTRO", "MORDIDA LJ02 JARDIM", "MORDIDA " + kLojaC}));
    ASSERT_TRUE(clicaLoja(pendentes, kLojaC));

    // "Lote": the store's column of the batch approval holds the order's quantities, stock and rate,
    // each product with its cost.
    QStringList noLote;
    whenModalShows([&noLote](QWidget* lote) {
        EXPECT_EQ(lote->objectName(), "Pedido_Valida_Grid_Lote");
        const QAbstractItemModel* m = child<QTableView>(lote, "Flex1")->model();
        int coluna = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == kLojaC + '%')
                coluna = c;
        ASSERT_GE(coluna, 0);
        for (int r = 0; r < m->rowCount(); ++r) {
            const auto texto = [&](int c) { return m->index(r, c).data().toString(); };
            if (!texto(coluna).isEmpty() && texto(coluna) != "0")
                noLote << QStringList{texto(0), daGrade(texto(coluna)), daGrade(texto(coluna + 1)), daGrade(texto(coluna + 2)),
                                      centavos(texto(3))}
                              .join(u'|');
        }
        noLote.sort();
        QTest::keyClick(lote, Qt::Key_Escape);
    });
    centro.click("cmd_Lote");
    EXPECT_EQ(noLote, comoNoLote(daLoja.linhas));

    // "Visualizar Selecionado": the saved lines as they are ("Não" to both questions), approved as
    // they stand; the store's lines are the centre's to send (all of MORDIDA's go through it).
    Previa noCentro;
    whenModalShows([&noCentro](QWidget* previa) {
        noCentro = lePrevia(previa);
        fechaEConfirma(previa);
    });
    ui.clear();
    centro.click("cmd_visualizar_aprovar");
    EXPECT_EQ(ui.msgBoxes().value(0).prompt, "Atualiza os produtos da lista?");
    EXPECT_EQ(noCentro.linhas, daLoja.linhas);
    EXPECT_EQ(noCentro.total, daLoja.total) << "the order adds up to what the store's buyer saw";
    EXPECT_EQ(lojasPendentes(pendentes), (QStringList{"MORDIDA LJ01 CENTRO", "MORDIDA LJ02 JARDIM"}));
    EXPECT_EQ(linhasSalvas("APROVAR"), QStringList());
    EXPECT_EQ(linhasSalvas("ENVIADO"), daLoja.linhas);
    // The store's request list to the centre gets every line with a quantity.
    QStringList pedidas;
    for (const QString& linha : comoNoLote(daLoja.linhas))
        pedidas << linha.section(u'|', 0, 1);
    QStringList naLista;
    for (const QString& linha : rowsProdutos("SELECT codigo, quantidade FROM pedidos WHERE loja = ? AND usuario = 'PEDIDO_AUTOMATICO'"
                                             " AND status = '1-PENDENTE' ORDER BY codigo",
                                             {kLojaC}))
        naLista << linha.section(u'|', 0, 0) + '|' + QString::number(linha.section(u'|', 1).toDouble(), 'g', 12);
    EXPECT_EQ(naLista, pedidas);

    // Back at store C, the order sent shows among its last orders with the same lines and total.
    startRun("CE");
    OpenScreen gerente("Pedido_Valida_Arquivo");
    auto* lista = gerente.control<QListWidget>("List_Origem");
    for (int i = 0; i < lista->count(); ++i) {
        const QRect r = lista->visualItemRect(lista->item(i));
        if (lista->item(i)->text().left(50).trimmed() == "MORDIDA")
            doubleClickAt(lista->viewport(), QPoint(r.left() + 8, r.center().y()));
    }
    auto* ultimos = gerente.control<QTableWidget>("FlexPedidos");
    ASSERT_GE(ultimos->rowCount(), 1);
    EXPECT_EQ(ultimos->item(0, 3)->text(), "ENVIADO");
    Previa enviado;
    whenModalShows([&enviado](QWidget* previa) {
        enviado = lePrevia(previa);
        pressKeyIn(previa, Qt::Key_Escape);
    });
    ui.answerMsgBox(vbYes); // "CONFIRMA CANCELAMENTO DO PEDIDO?": the view only closes
    gerente.click("cmd_visualizar");
    EXPECT_EQ(enviado.linhas, daLoja.linhas);
    EXPECT_EQ(enviado.total, daLoja.total);
}

} // namespace
