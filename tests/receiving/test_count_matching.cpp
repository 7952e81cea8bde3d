// Matching a collector count: box codes, the catalogue's first barcode that ends with the code, the
// transfer markup, the colours, counters and total, the destination store's pending requests, and a
// count file the reader refuses.
#include "CollectorTest.h"

using namespace faunora;
using namespace faunora::test;

namespace {

class CountMatching : public CollectorTest {};

// A default QColor is invalid and equals any other default one, so a match proves that the cell
// was never painted; an explicit white would not match.
const QColor kSemCor;

// Rows come out in text order of the code as scanned. The two scans of 17891000000019 merge into
// the first row, 2 boxes x 12 = 24 units, and the loose unit of the same item stays in a row of
// its own at the end, because boxes and units are grouped by what was scanned and not by the item
// they lead to.
TEST_F(CountMatching, BoxCodesBecomeTheirItemAndUnitsAndStayLinesOfTheirOwn)
{
    produto("7891000000012", "RACAO 1KG");
    caixa("17891000000019", "7891000000012", 12);
    caixa("27891000000016", "", 6); // registered without its item
    const GradeContagem g = carrega(escolhas(TipoOperacao::Inventario, kLoja1, kLoja1,
                                             contagem({"17891000000019", "7891000000012", "17891000000019", "27891000000016"}),
                                             CountFileLayout::Code));
    ASSERT_EQ(g.linhas.size(), 3);
    EXPECT_EQ(textos(g.linhas[0]).mid(0, 4), (QStringList{"24", "", "7891000000012", "RACAO 1KG"}));
    // With no item to turn into, the box keeps its own code and counts as 1 scan: its 6 units are
    // not applied, and it adds nothing to the total.
    EXPECT_EQ(textos(g.linhas[1]).mid(0, 4), (QStringList{"1", "", "27891000000016", kNaoEncontrado}));
    EXPECT_EQ(g.linhas[1].fundo[kQtdade], kCorSemCadastro);
    EXPECT_EQ(textos(g.linhas[2]).mid(0, 4), (QStringList{"1", "", "7891000000012", "RACAO 1KG"}));
    EXPECT_EQ(g.semCadastro, 1);
    EXPECT_DOUBLE_EQ(g.total, 250); // 25 units at 10,00
}

TEST_F(CountMatching, ColoursCountersAndTotalTellEachProblem)
{
    produto("1000000000001", "BOM");
    // Two problems in one product: it counts in both precoTribut and semNcm, but the row has a
    // single colour and the NCM one wins.
    produto("1000000000002", "SEM PRECO SEM NCM", {{"preco", 0}, {"CL_FISCAL", "0"}});
    produto("1000000000003", "NCM EM TEXTO", {{"CL_FISCAL", "ABC"}});
    produto("1000000000004", "SEM TRIBUTO", {{"TRIBUT", "  "}});
    // NULL is treated apart from blank or zero: the cells show empty, yet the row stays unpainted
    // and no problem counter moves.
    produto("1000000000005", "NADA NULO E PROBLEMA", {{"TRIBUT", QVariant()}, {"CL_FISCAL", QVariant()}});
    const GradeContagem g = carrega(escolhas(TipoOperacao::Venda, kLoja1, kOutroFornecedor,
                                             contagem({"1000000000001;2", "1000000000002;1", "1000000000003;1", "1000000000004;1",
                                                       "1000000000005;3", "9999999999999;5"})));
    ASSERT_EQ(g.linhas.size(), 6);
    EXPECT_EQ(textos(g.linhas[0]), (QStringList{"2", "", "1000000000001", "BOM", "20,00", "18", "10,00", "23091000", "", ""}));
    const QList<QColor> cores = {kSemCor, kCorSemNcm, kCorSemNcm, kCorPrecoTribut, kSemCor, kCorSemCadastro};
    for (int i = 0; i < cores.size(); ++i)
        for (int c = 0; c < kContagemColunas; ++c)
            EXPECT_EQ(g.linhas[i].fundo[c], cores[i]) << "line " << i << " column " << c;
    EXPECT_EQ(textos(g.linhas[4]).mid(3, 5), (QStringList{"NADA NULO E PROBLEMA", "20,00", "", "10,00", ""}));
    EXPECT_EQ(textos(g.linhas[5]).mid(2, 6), (QStringList{"9999999999999", kNaoEncontrado, "", "", "", ""}));
    EXPECT_EQ(g.semCadastro, 1);
    EXPECT_EQ(g.precoTribut, 2);
    EXPECT_EQ(g.semNcm, 2);
    EXPECT_DOUBLE_EQ(g.total, 80); // 8 units found at 10,00; the unknown 5 add nothing
}

TEST_F(CountMatching, TheMarkupOfTheOriginAndDestinationRaisesTheCost)
{
    produto("7891000000012", "RACAO 1KG");
    // A markup holds for one direction. From kLoja1 to kLoja2 the cost is 10,00 x 1.3 = 13,00, and
    // three units make 39; the way back has no markup registered and keeps 10,00.
    markup(kLoja1, kLoja2, 1.3);
    const QString arquivo = contagem({"7891000000012;3"});
    const GradeContagem ida = carrega(escolhas(TipoOperacao::Venda, kLoja1, kLoja2, arquivo));
    EXPECT_EQ(ida.linhas[0].texto[kCusto], "13,00");
    EXPECT_DOUBLE_EQ(ida.total, 39);
    const GradeContagem volta = carrega(escolhas(TipoOperacao::Venda, kLoja2, kLoja1, arquivo));
    EXPECT_EQ(volta.linhas[0].texto[kCusto], "10,00");
}

TEST_F(CountMatching, ACodeMatchesTheFirstBarcodeEndingWithItTakenLiterally)
{
    // The higher barcode is registered first, so finding PRIMEIRO for 00103 shows that the lowest
    // barcode wins, whatever the order of registration.
    produto("2780000000103", "SEGUNDO");
    produto("1780000000103", "PRIMEIRO");
    produto("999PET'S", "APOSTROFO");
    // If % and _ acted as wildcards, both 1%3 and 1_3 would accept this barcode, which ends in
    // 123. Taken literally, 1%3 finds the next product and 1_3 finds none.
    produto("7000123", "NAO TERMINA COM 1%3");
    produto("70001%3", "TERMINA COM 1%3");
    const GradeContagem g = carrega(escolhas(TipoOperacao::Inventario, kLoja1, kLoja1,
                                             contagem({"00103", "PET'S", "1%3", "1_3"}), CountFileLayout::Code));
    QStringList achados;
    for (const LinhaContagem& l : g.linhas)
        achados << l.texto[kCodigo] + " " + l.texto[kProduto];
    EXPECT_EQ(achados, (QStringList{"00103 PRIMEIRO", "1%3 TERMINA COM 1%3", "1_3 " + kNaoEncontrado, "PET'S APOSTROFO"}));
}

TEST_F(CountMatching, ATransferShowsTheDestinationsPendingRequests)
{
    produto("7891000000012", "PEDIDO BASTANTE");
    produto("7891000000029", "PEDIDO DE MENOS");
    produto("7891000000036", "NUNCA PEDIDO");
    // Pending requests for one item are added up: 4 + 2 = 6. The delivered 9 and the other store's
    // 9 must stay out, as either would raise the cell to 15.
    pedidoDaLoja(2, "7891000000012", 4);
    pedidoDaLoja(2, "07891000000012", 2); // ends with the code too
    pedidoDaLoja(2, "7891000000012", 9, "3-ENTREGUE");
    pedidoDaLoja(1, "7891000000012", 9); // another store's
    pedidoDaLoja(2, "7891000000029", 1);
    const QString arquivo = contagem({"7891000000012;6", "7891000000029;2", "7891000000036;1", "5550000000001;1"});
    const GradeContagem g = carrega(escolhas(TipoOperacao::Transferencia, "Deposito", kLoja2, arquivo));
    ASSERT_EQ(g.numLojaDestino, 2);
    QStringList pedidos;
    QList<bool> amarelas;
    for (const LinhaContagem& l : g.linhas) {
        pedidos << l.texto[kPedidoLoja];
        // A row counts as yellow when both cells are painted, which happens if the store asked for
        // less than was counted: 6 against 6 stays plain, while 1 against 2 and 0 against 1 are
        // marked.
        amarelas << (l.fundo[kQtdade] == kCorPedidoMenor && l.fundo[kPedidoLoja] == kCorPedidoMenor);
    }
    EXPECT_EQ(pedidos, (QStringList{"0", "6", "1", "0"}));
    EXPECT_EQ(amarelas, (QList<bool>{false, false, true, true})); // not found: red, never yellow

    // To anyone outside the chain there is no store whose requests count.
    const GradeContagem fora = carrega(escolhas(TipoOperacao::Transferencia, "Deposito", kOutroFornecedor, arquivo));
    EXPECT_FALSE(fora.numLojaDestino);
    // Blank is not the "0" seen above: 0 says the store asked for none, blank that there was no
    // store to look up.
    for (const LinhaContagem& l : fora.linhas)
        EXPECT_EQ(l.texto[kPedidoLoja], "");
}

TEST_F(CountMatching, OnlyATransferAsksForRequestsAndOnlyASupplierEntryForTheInvoice)
{
    produto("7891000000012", "RACAO 1KG");
    pedidoDaLoja(2, "7891000000012", 4);
    itemGravado("CHAVE-DA-NOTA-0001", "7891000000012", 1, "RACAO");
    const QString arquivo = contagem({"7891000000012;1"});
    struct Caso {
        TipoOperacao tipo;
        QString origem;
        QString pedido, qtdNF;
    };
    const Caso casos[] = {
        {TipoOperacao::Inventario, kLoja1, "", ""},         {TipoOperacao::Venda, kLoja1, "", ""},
        {TipoOperacao::Entrada, kLoja1, "", ""},            {TipoOperacao::Transferencia, kLoja1, "4", ""},
        {TipoOperacao::Entrada, kOutroFornecedor, "", "1"},
    };
    // The request and the invoice item exist in every case, so an empty cell comes from the
    // operation and its origin alone. Entrada appears twice: from a store of the chain it leaves
    // the invoice out, from an outside supplier it shows the recorded 1. Part of the recorded key
    // is enough to find it.
    for (const Caso& c : casos) {
        const GradeContagem g = carrega(escolhas(c.tipo, c.origem, kLoja2, arquivo, CountFileLayout::CodeQuantity, "CHAVE-DA-NOTA"));
        EXPECT_EQ(g.linhas[0].texto[kPedidoLoja], c.pedido) << int(c.tipo) << " " << c.origem.toStdString();
        EXPECT_EQ(g.linhas[0].texto[kQtdNF], c.qtdNF) << int(c.tipo) << " " << c.origem.toStdString();
    }
}

TEST_F(CountMatching, AFileTheReaderRefusesGivesItsMessageAndNoGrid)
{
    produto("7891000000012", "RACAO 1KG");
    const QString arquivo = contagem({"CODIGO;QTD", "7891000000012;2"});
    // carrega returns just a grid, so the refusal is read from carregaContagem itself. QTD stands
    // where this layout needs a quantity, and that one line discards the whole file, the good
    // second line included.
    const CargaContagem recusada = carregaContagem(escolhas(TipoOperacao::Inventario, kLoja1, kLoja1, arquivo));
    EXPECT_FALSE(recusada.ok);
    EXPECT_TRUE(recusada.erro.contains("linha 1")) << recusada.erro.toStdString();
    EXPECT_TRUE(recusada.grade.linhas.isEmpty());

    // Under "Código" the same first line is just one more code, unknown to the catalogue.
    const GradeContagem g = carrega(escolhas(TipoOperacao::Inventario, kLoja1, kLoja1, arquivo, CountFileLayout::Code));
    ASSERT_EQ(g.linhas.size(), 2);
    // Digits sort before letters, so the header's code comes second, and the ";QTD" after it is
    // not kept.
    EXPECT_EQ(textos(g.linhas[1]).mid(2, 2), (QStringList{"CODIGO", kNaoEncontrado}));

    EXPECT_FALSE(carregaContagem(escolhas(TipoOperacao::Inventario, kLoja1, kLoja1, home.filePath("nao-existe.csv"))).ok);
}

} // namespace
