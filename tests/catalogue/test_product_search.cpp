/*
 * Checks how the product search reads what is typed: first the functions that split pasted codes,
 * then the query, then the dialog itself. The dialog is driven by key presses and hands its answer
 * back through the global Parametro slots, which are read after each window finishes. Those slots
 * outlive a dialog, so the order of the windows in the last test matters.
 */
#include "catalogue/Pesquisa_Produto.h"
#include "catalogue/ProductSearch.h"
#include "platform/ScreenRegistry.h"
#include "CatalogueTest.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QApplication>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// sendEvent handles the key before it returns, so the event can live on the stack and its effect
// can be checked on the next line.
void tecla(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(SeparaListaCodigos, SeparatorsAndTrailingText)
{
    // A leading or doubled separator yields an empty item, so ";7;8" gives three items with the
    // first one blank, while a trailing line break adds none. "abc," still counts as a list
    // although no code comes out of it.
    const struct {
        const char* texto;
        const char* caixa;
        QStringList itens;
    } casos[] = {{"101\n102\n103\n", "101,102,103", {"101", "102", "103"}},
                 {"101\r\n102;103", "101,102,103", {"101", "102", "103"}},
                 {";7;8", ",7,8", {"", "7", "8"}},
                 {"7 , ; 8", "7,,8", {"7", "", "8"}}, // five separators leave two commas
                 {"abc,", "", {""}},
                 {"5,6 fim", "5,6", {"5", "6"}}};
    for (const auto& c : casos) {
        EXPECT_TRUE(ehListaDeCodigos(c.texto)) << c.texto;
        EXPECT_EQ(normalizaListaCodigos(c.texto), c.caixa) << c.texto;
        EXPECT_EQ(SeparaListaCodigos(c.texto), c.itens) << c.texto;
    }
    // One blank between digits does not make a list, which is what lets "12 34" find a description
    // in the next test.
    EXPECT_FALSE(ehListaDeCodigos("12 34"));
}

class PesquisaTest : public CatalogueTest {};

TEST_F(PesquisaTest, UnitFilterAndExactKeys)
{
    const char* unidades[] = {"IN", "CR", "OB", "UN"};
    for (int i = 0; i < 4; ++i)
        produto(10 + i, QString("78900%1").arg(i), QString("PET'S %1").arg(unidades[i]), {{"unidade", unidades[i]}});
    produto(20, "7890020", "PET'S INATIVO", {{"inativo", 1}});
    produto(21, "12", "AREIA", {{"preco", 12.5}});
    produto(30, "7890099", "12 34 COLEIRA");

    const auto codigos = [](const QString& texto, bool inativos) {
        QStringList l;
        for (const QStringList& linha : pesquisaProdutos(texto, inativos))
            l << linha.first();
        return l;
    };
    // The flag swaps units instead of adding them: false gives OB and UN, true gives CR, IN and
    // OB. Product 20, marked inactive, is in neither result.
    EXPECT_EQ(codigos("PET'S", false), (QStringList{"12", "13"}));
    EXPECT_EQ(codigos("PET'S", true), (QStringList{"11", "10", "12"})); // by description
    EXPECT_EQ(codigos("12", false), (QStringList{"30", "21", "12"})); // description, barcode, code
    EXPECT_EQ(codigos("7890099", false), QStringList{"30"});
    EXPECT_EQ(codigos("12 34", false), QStringList{"30"});
    EXPECT_EQ(codigos("%COLEIRA", false), QStringList{"30"});
    EXPECT_EQ(pesquisaProdutos("AREIA", false).first(),
              (QStringList{"21", "AREIA", "12", "12,50", "", "", ""}));
}

TEST_F(PesquisaTest, DialogPicksListsAndEsc)
{
    produto(101, "7890101", "RACAO A");
    produto(102, "7890102", "RACAO B");
    Pesquisa_Produto d;
    d.show();
    auto* texto = child<QPlainTextEdit>(&d, "txt_PRODUTO");
    auto* grade = child<QTableWidget>(&d, "Flex1");
    texto->setFocus();
    texto->setPlainText("RACAO");
    tecla(texto, Qt::Key_Return);
    // One heading row plus two products, so row 2 below is product 102.
    ASSERT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(d.focusWidget(), grade);
    grade->setCurrentCell(2, 0);
    tecla(grade, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Parametro[0].toString(), "102");
    EXPECT_EQ(Parametro[2].toString(), "7890102");

    // List mode: pasted lines, one pick added, Esc hands back the list.
    Pesquisa_Produto lista;
    lista.show();
    auto* t2 = child<QPlainTextEdit>(&lista, "txt_PRODUTO");
    t2->setFocus();
    t2->setPlainText("101\n102\n103\n");
    tecla(t2, Qt::Key_Return);
    // 103 stays in the list although the test inserts no such product.
    EXPECT_EQ(t2->toPlainText(), "101,102,103");
    EXPECT_TRUE(child<QCheckBox>(&lista, "Check1")->isChecked());
    t2->setPlainText("RACAO A");
    t2->setFocus();
    tecla(t2, Qt::Key_Return);
    // The pick goes to the end of the list even when its code is already there, and the window
    // stays open for more.
    lista.SelecionaProduto();
    EXPECT_TRUE(lista.isVisible());
    tecla(t2, Qt::Key_Escape);
    EXPECT_EQ(Parametro[0].toString(), "101,102,103,101");
    EXPECT_EQ(Parametro[1].toString(), "RACAO A");

    // Esc outside list mode empties the seven slots.
    Pesquisa_Produto vazio;
    vazio.show();
    // The slots still hold the previous window's list here, so they read empty only if Esc
    // overwrites them.
    tecla(child<QPlainTextEdit>(&vazio, "txt_PRODUTO"), Qt::Key_Escape);
    for (int i = 0; i <= 6; ++i)
        EXPECT_EQ(Parametro[i].toString(), "") << i;

    // Closed by the window (Alt+F4) in list mode: the list is handed back as Esc hands it.
    Pesquisa_Produto fechada;
    fechada.show();
    auto* t3 = child<QPlainTextEdit>(&fechada, "txt_PRODUTO");
    t3->setFocus();
    t3->setPlainText("101\n102\n");
    tecla(t3, Qt::Key_Return);
    EXPECT_TRUE(fechada.close());
    EXPECT_EQ(Parametro[0].toString(), "101,102");
}

} // namespace
