// The write-off of the destination store's requests after a transfer: which lines are delivered,
// with what, the marks on the grid, a second run, a transfer outside the chain, the manual write-off
// and a quantity the request cannot hold.
#include "CollectorTest.h"
#include "core/screens/RefusedInput.h"
#include "receiving/BaixaPedidos.h"

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kEntregueAgora = QStringLiteral("3-ENTREGUE|%1|2026-03-15 10:07:30|");

class RequestWriteOff : public CollectorTest {
protected:
    void SetUp() override
    {
        CollectorTest::SetUp();
        if (IsSkipped())
            return;
        produto("7891000000012", "PEDIDA");
        produto("7891000000029", "NAO PEDIDA");
        pedidoDaLoja(2, "7891000000012", 5);
        pedidoDaLoja(2, "07891000000012", 3, "2-SEPARANDO");
        pedidoDaLoja(2, "7891000000012", 4, "3-ENTREGUE");
        pedidoDaLoja(1, "7891000000012", 7);
        pedidoDaLoja(2, "7891000000036", 2);
    }
    GradeContagem transferida(const QString& destino = kLoja2)
    {
        return carrega(escolhas(TipoOperacao::Transferencia, "Deposito", destino,
                                contagem({"7891000000012;6", "7891000000029;2"})));
    }
};

TEST_F(RequestWriteOff, OnlyTheDestinationsOpenLinesAreDelivered)
{
    GradeContagem g = transferida();
    BaixaPedidosTransferencia(g);
    EXPECT_EQ(linhaDePedidos("TRUE"),
              (QStringList{"2|7891000000012|" + kEntregueAgora.arg("6.000"), "2|07891000000012|" + kEntregueAgora.arg("6.000"),
                           "2|7891000000012|3-ENTREGUE|||", "1|7891000000012|1-PENDENTE|||", "2|7891000000036|1-PENDENTE|||"}));
    EXPECT_EQ(g.linhas[0].texto[kPedidoLoja], "OK");
    EXPECT_FALSE(g.linhas[0].fundo[kBaixa].isValid());
    EXPECT_EQ(g.linhas[1].texto[kPedidoLoja], "0");
    EXPECT_EQ(g.linhas[1].fundo[kBaixa], kCorBaixaManual);
    EXPECT_EQ(baixasManuaisPendentes(g), 1);

    // A second "Gerar": the row written off stays so; a line pending since is not taken by it.
    pedidoDaLoja(2, "7891000000012", 1);
    BaixaPedidosTransferencia(g);
    EXPECT_EQ(linhaDePedidos("idpedidos = 6"), QStringList{"2|7891000000012|1-PENDENTE|||"});
    EXPECT_EQ(g.linhas[0].texto[kPedidoLoja], "OK");
    EXPECT_FALSE(g.linhas[0].fundo[kBaixa].isValid());
}

TEST_F(RequestWriteOff, ATransferOutsideTheChainWritesNothingOff)
{
    GradeContagem g = transferida(kOutroFornecedor);
    BaixaPedidosTransferencia(g);
    EXPECT_EQ(linhaDePedidos("status LIKE '3%'").size(), 1);
    EXPECT_EQ(baixasManuaisPendentes(g), 0);
}

TEST_F(RequestWriteOff, TheManualWriteOffDeliversTheChosenProductsLines)
{
    GradeContagem g = transferida();
    BaixaPedidosTransferencia(g);
    baixaManualDePedidos(2, g.linhas[1], "7891000000036");
    EXPECT_EQ(linhaDePedidos("codigobarra = '7891000000036'"),
              QStringList{"2|7891000000036|" + kEntregueAgora.arg("2.000") + "Baixa Realizada Pelo Produto 7891000000029"});
    baixaManualDePedidos(2, g.linhas[1], QString()); // no barcode chosen: nothing, not every line
    EXPECT_EQ(linhaDePedidos("status LIKE '1%'").size(), 1);
}

TEST_F(RequestWriteOff, AQuantityTheRequestCannotHoldWritesNothing)
{
    GradeContagem g = transferida();
    g.linhas[1].texto[kQtdade] = "2000000000";
    EXPECT_THROW(BaixaPedidosTransferencia(g), RefusedInput);
    EXPECT_EQ(linhaDePedidos("status LIKE '3%'").size(), 1);
    EXPECT_EQ(g.linhas[0].texto[kPedidoLoja], "5");
}

} // namespace
