// The shop platform's workbook read as the import takes it: columns by name in any case and place,
// each cell converted for its column, and what keeps a new order or a line from being written.
#include "OnlineOrdersTest.h"
#include "platform/Workbook.h"

#include <QTemporaryDir>

using namespace faunora;
using namespace faunora::test;

namespace {

// Writes two-sheet xlsx files into a temporary folder, opens them through Workbook and checks what
// lePlanilhaPedidos makes of them. Orders and item lines come back as separate lists. A cell that
// cannot be converted does not stop the read: its row is still returned, with the reason added to
// that row's falhas. Missing columns do stop it, with a WorkbookError.
class ShopWorkbookRead : public ::testing::Test {
protected:
    // Header and rows are matched by position as they are written, so a test that reorders the
    // header must reorder its rows the same way.
    PlanilhaPedidos read(const QList<QVariantList>& pedidos, const QList<QVariantList>& itens,
                         QVariantList cabecalho = cabecalhoPedidos())
    {
        QList<QVariantList> sheet{cabecalho};
        sheet << pedidos;
        QList<QVariantList> lines{cabecalhoItens()};
        lines << itens;
        // The counter gives each call its own file, so the cases of a loop never reopen or
        // overwrite an earlier one.
        const QString path = dir.filePath(QStringLiteral("p%1.xlsx").arg(++n));
        writeXlsx(path, {{"Pedidos", sheet}, {"ITENS", lines}});
        return lePlanilhaPedidos(Workbook::open(path));
    }

    QTemporaryDir dir;
    int n = 0;
};

} // namespace

TEST_F(ShopWorkbookRead, CellsBecomeTheValuesOfTheirColumns)
{
    struct Case {
        const char* column;
        QVariant cell;
        QVariant expected; // invalid: NULL
    };
    // A text keeps its decimals ("12,50" gives "12.50") while the number 12.5 gives "12.5". What
    // an empty cell becomes depends on the column: a fixed date for dataEntrega, an empty text for
    // codigoCupom, NULL for dataFaturamento and qtdeProdutos.
    const Case cases[] = {
        {"subtotal", "12,50", "12.50"},
        {"subtotal", 12.5, "12.5"},
        {"total", "7.25", "7.25"},
        {"nome", "Ana D'Avila", "Ana DAvila"},
        {"endereco", "Rua D'Ouro", "Rua DOuro"},
        {"email", "o'hara@x.com", "o'hara@x.com"}, // a text as read keeps its apostrophe
        {"dataPedido", QDate(2024, 3, 12), "2024-03-12"},
        {"dataPedido", "12/03/2024", "2024-03-12"},
        {"dataEntrega", QVariant(), "2000-01-01"},
        {"dataFaturamento", QVariant(), QVariant()},
        {"codigoCupom", QVariant(), ""},
        {"retiradaLoja", QVariant(), ""},
        {"pais", QVariant(), ""},
        {"parcelas", 3.0, "3"},
        {"qtdeProdutos", 3.0, 3},
        {"qtdeProdutos", QVariant(), QVariant()},
        {"codigo", 100234.0, "100234"},
    };
    for (const Case& c : cases) {
        const PlanilhaPedidos p = read({linhaPedido("A1", {{c.column, c.cell}})}, {});
        ASSERT_EQ(p.pedidos.size(), 1);
        const QVariant got = p.pedidos[0].valor(c.column);
        // NULL and an empty text both turn into "" below, so this check alone tells
        // dataFaturamento's NULL from codigoCupom's "".
        EXPECT_EQ(got.isNull(), c.expected.isNull()) << c.column;
        EXPECT_EQ(got.toString(), c.expected.toString()) << c.column << " " << c.cell.toString().toStdString();
        EXPECT_TRUE(p.pedidos[0].falhas.isEmpty()) << p.pedidos[0].falhas.join("; ").toStdString();
    }
}

TEST_F(ShopWorkbookRead, WhatKeepsANewOrderOutIsNamed)
{
    const PlanilhaPedidos p = read({linhaPedido("A1", {{"subtotal", QVariant()},
                                                      {"valorFrete", "R$ 12"},
                                                      {"cidade", QVariant()},
                                                      {"dataPedido", "ontem"},
                                                      {"qtdeProdutos", 2.5}})},
                                   {});
    // The read gathers all five faults of the row instead of stopping at the first, in an order
    // that is not the one the cells were given in. The number 2.5 is quoted with a decimal comma.
    EXPECT_EQ(p.pedidos[0].falhas,
              (QStringList{"dataPedido não é uma data (\"ontem\")", "cidade em branco", "subtotal em branco",
                           "valorFrete não é um valor (\"R$ 12\")", "qtdeProdutos não é um número inteiro (\"2,5\")"}));
}

TEST_F(ShopWorkbookRead, HeadersInAnyCaseAndPlaceWithExtraColumns)
{
    QVariantList header = cabecalhoPedidos();
    QVariantList row = linhaPedido("A7");
    std::reverse(header.begin(), header.end());
    std::reverse(row.begin(), row.end());
    header[header.indexOf("codigo")] = "CODIGO";
    header[header.indexOf("dataPedido")] = "datapedido";
    header.prepend("Observacoes internas");
    row.prepend("qualquer coisa");
    const PlanilhaPedidos p = read({{}, row}, {{"A7", 2001.0, "Pagamento Aprovado", 2.0, "19,90", 9.95}}, header);
    ASSERT_EQ(p.pedidos.size(), 1) << "an empty row is no order";
    EXPECT_EQ(p.pedidos[0].codigo(), "A7");
    // Counted as in the sheet, from 1: the header is row 1 and the empty row is 2, so skipping
    // that row must not shift the number.
    EXPECT_EQ(p.pedidos[0].linha, 3);
    EXPECT_EQ(p.pedidos[0].texto("dataPedido"), "2024-03-12");
    ASSERT_EQ(p.itens.size(), 1);
    const ItemPlanilha& i = p.itens[0];
    EXPECT_EQ(i.linha, 2);
    EXPECT_EQ(i.codigoPedido, "A7");
    EXPECT_EQ(i.codigoVariante.toInt(), 2001);
    EXPECT_EQ(QStringList({i.quantidade, i.subtotal, i.preco}), QStringList({"2", "19.90", "9.95"}));
    EXPECT_TRUE(i.falhas.isEmpty());
}

TEST_F(ShopWorkbookRead, MissingColumnsAreNamedBeforeAnythingIsRead)
{
    QVariantList header = cabecalhoPedidos();
    // Case is ignored but the rest of a name must match whole: an inner space or added words make
    // it another column.
    header[header.indexOf("subtotal")] = "sub total";
    header[header.indexOf("cep")] = "CEP do cliente";
    try {
        read({linhaPedido("A1")}, {}, header);
        FAIL() << "read a sheet without its columns";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), "As colunas \"cep\", \"subtotal\" não foram encontradas na planilha \"Pedidos\".");
    }
}

TEST_F(ShopWorkbookRead, SituacaoAndPostalCode)
{
    // "C" comes from a passo of "cancelado" in any case, or from a retiradaLoja that is not empty,
    // where even one space counts. "Ca" is not the whole word and stays "A".
    const struct {
        const char* passo;
        QVariant retirada;
        const char* situacao;
    } cases[] = {{"Pagamento Aprovado", QVariant(), "A"}, {"cancelado", QVariant(), "C"}, {"CANCELADO", "", "C"},
                 {"Ca", QVariant(), "A"}, {"", QVariant(), "A"}, {"Pagamento Aprovado", " ", "C"},
                 {"Pagamento Aprovado", "Loja 5", "C"}};
    for (const auto& c : cases) {
        const PlanilhaPedidos p = read({linhaPedido("A1", {{"passo", c.passo}, {"retiradaLoja", c.retirada}})}, {});
        EXPECT_EQ(p.pedidos[0].situacao(), c.situacao) << c.passo;
    }
    // Seven digits get a leading zero; a code with its dash and an empty one are left as they are,
    // not filled up to eight.
    EXPECT_EQ(cepComOitoDigitos("1310100"), "01310100");
    EXPECT_EQ(cepComOitoDigitos("13010-000"), "13010-000");
    EXPECT_EQ(cepComOitoDigitos(""), "");
}

TEST_F(ShopWorkbookRead, LinesWithoutNumbersAreRefused)
{
    // The line is still returned with its three faults; the price of 5.0 converts and adds none.
    const PlanilhaPedidos p = read({linhaPedido("A1")}, {{"A1", "RACAO", "x", QVariant(), "1,2,3", 5.0}});
    EXPECT_EQ(p.itens[0].falhas, (QStringList{"codigoVariante não é um código de produto (\"RACAO\")",
                                             "Quantidade em branco", "Subtotal não é um valor (\"1,2,3\")"}));
}
