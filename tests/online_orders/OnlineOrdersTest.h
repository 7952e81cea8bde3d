/*
 * Gives each online-order test the same starting point: empty tables, fixed settings, a fixed
 * clock and a local stub that answers address look-ups. A test then takes one of two paths: it
 * builds rows with linhaPedido and saves them through planilha for the import to read, or it skips
 * the import and stores a finished order with pedidoGravado. Stores and products come from loja
 * and produto, and have to be added by the test because SetUp leaves those tables empty. The
 * environment and the clock belong to the whole process, so TearDown puts them back for the tests
 * that follow.
 */
#pragma once
// Rig of the online-order tests: the order, receipt, customer and store tables emptied, the online
// sale's settings, a geocoding peer on loopback, workbooks of the shop platform's layout made with
// any cell changed, and orders written straight into the tables for the screens.
#include "online_orders/ShopWorkbook.h"
#include "platform/Clock.h"
#include "support/CoreDbTest.h"
#include "support/HttpStub.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUi.h"
#include "support/Workbooks.h"

#include <QHash>
#include <QTemporaryDir>

namespace faunora::test {

// An answer of the geocoding service placing the address at (lat, lng).
inline QByteArray geocodeAnswer(const char* lat, const char* lng)
{
    // The first piece is made a QByteArray so that + joins text; two plain char pointers cannot be
    // added. The coordinates go in exactly as written, and the status is fixed at OK, so this only
    // describes an address that was found.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>OK</status>\n"
                      " <result>\n  <type>street_address</type>\n  <formatted_address>Rua</formatted_address>\n"
                      "  <geometry>\n   <location>\n    <lat>")
        + lat + "</lat>\n    <lng>" + lng + "</lng>\n   </location>\n  </geometry>\n </result>\n</GeocodeResponse>\n";
}
inline HttpStubReply geocodeReply(const char* lat, const char* lng)
{
    return HttpStubReply{200, geocodeAnswer(lat, lng), "application/xml; charset=UTF-8"};
}

// One order of the sheet "pedidos": every column filled as the platform fills it, `changes` by name.
using Celulas = QHash<QString, QVariant>;
// The cells have no names of their own: a row is right only under a header in the order of
// colunasPedido().
inline QVariantList linhaPedido(const QString& codigo, const Celulas& changes = {})
{
    // The types are mixed on purpose of the layout: dates are QDate, most amounts are numbers, and
    // valorFrete is text with a comma. The total agrees with the parts, 149.9 + 12.50 = 162.4, but
    // nothing recalculates it, so a test that changes one amount must change the total too if it
    // matters.
    const Celulas padrao = {
        {"tipo", "PEDIDO"}, {"codigo", codigo}, {"codigoMarketplace", ""}, {"passo", "Pagamento Aprovado"},
        {"nome", "Ana Souza"}, {"codigoCliente", "C77"}, {"metodoPagamento", "Cartao"},
        {"mensagemDeStatus", "ok"}, {"dataPedido", QDate(2024, 3, 12)}, {"usouCupom", "Nao"},
        {"codigoCupom", "BEMVINDO"}, {"dataEntrega", QDate(2024, 3, 15)}, {"email", "ana@exemplo.com"},
        {"nomeDestinatario", "Ana"}, {"endereco", "Rua Augusta"}, {"numeroEndereco", "100"},
        {"bairro", "Consolacao"}, {"cidade", "Sao Paulo"}, {"estado", "SP"}, {"cep", "01305000"},
        {"pais", "Brasil"}, {"complementoEndereco", "ap 3"}, {"dddTelefone", "11"}, {"telefone", "987654321"},
        {"transportadora", "Propria"}, {"retiradaLoja", QVariant()}, {"subtotal", 149.9}, {"descontoaVista", 0.0},
        {"valorFrete", "12,50"}, {"seguroFrete", 0.0}, {"valorPacote", 0.0}, {"taxaJuros", 0.0}, {"total", 162.4},
        {"bonusutilizado", 0.0}, {"parcelas", 3.0}, {"dadosTransacao1", "T1"}, {"canalOrigem", "site"},
        {"urlOrigem", "https://loja"}, {"dataFaturamento", QVariant()}, {"cpf", "12345678909"},
        {"valorJuros", 0.0}, {"valorDescontoParcela", 0.0}, {"TabelaPrecoId", "1"}, {"TabelaPrecoErpId", "9"},
        {"TabelaPrecoNome", "Padrao"}, {"DescontosExternos", 0.0}, {"dataEnvio", QVariant()}, {"armazemId", "2"},
        {"metodoPagamentoId", "4"}, {"transportadoraId", "5"}, {"qtdeProdutosUnicos", 2.0}, {"qtdeProdutos", 3.0},
        {"tipoPgto", "credito"}, {"metodoPgto", "visa"}, {"horaPedido", "14:35"},
    };
    QVariantList row;
    // Walks the column list and not the hash, because QHash keeps no order and the cells must line
    // up with cabecalhoPedidos().
    for (const ColunaPedido& c : colunasPedido()) {
        const QString name = QString::fromLatin1(c.nome);
        // Testing contains() first lets a change to an empty QVariant blank a cell instead of
        // falling back to the default. Names are case-sensitive: a misspelt one in `changes` is
        // ignored without notice, and a column missing from both hashes gives an empty cell.
        row << (changes.contains(name) ? changes.value(name) : padrao.value(name));
    }
    return row;
}
inline QVariantList cabecalhoPedidos()
{
    QVariantList header;
    for (const ColunaPedido& c : colunasPedido())
        header << QString::fromLatin1(c.nome);
    return header;
}
inline QVariantList cabecalhoItens()
{
    // Lines passed to planilha must give their six values in this order.
    return {"codigoPedido", "codigoVariante", "passoPedido", "Quantidade", "Subtotal", "PRECO"};
}

class OnlineOrdersTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.eCommercePedido", "faunoradb4.cupomFiscal", "faunoradb4.cupomFiscalItens",
                        "faunoradb4.clientes", "faunoradb4.cidades_ibge", "faunoradb4.produtos",
                        "faunoradb4.relacaoLojaServico"});
        qputenv("FAUNORA_CNPJ_ECOMMERCE", "11222333000951");
        qputenv("FAUNORA_NUMERO_LOJA_ECOMMERCE", "000000017");
        // The stub is a member and so already exists when SetUp runs; its address is only known at
        // run time and cannot be a constant.
        qputenv("FAUNORA_GEOCODING_URL", geocoder.url(QString()).toLatin1());
        qputenv("FAUNORA_GEOCODING_TIMEOUT", "2");
        // Until a test sets another answer, every address lands on this one point, so distances to
        // stores vary only with the coordinates given to loja.
        geocoder.respond(geocodeReply("-23.5500", "-46.6300"));
        // One day after the default dataPedido and two days before the default dataEntrega.
        setClockForTests(QDateTime(QDate(2024, 3, 13), QTime(10, 0, 0)));
        // These globals keep their values from one test to the next, so they are reset here.
        Parametro.clear();
        numLoja = lojaSelecionada = 99;
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a skipped SetUp; resetting the clock and unsetting
        // variables that were never set does no harm.
        resetClockForTests();
        for (const char* name : {"FAUNORA_CNPJ_ECOMMERCE", "FAUNORA_NUMERO_LOJA_ECOMMERCE", "FAUNORA_GEOCODING_URL",
                                 "FAUNORA_GEOCODING_TIMEOUT"})
            qunsetenv(name);
        CoreDbTest::TearDown();
    }

    // The workbook file with these orders and lines (.xlsx, as the platform writes it).
    QString planilha(const QList<QVariantList>& pedidos, const QList<QVariantList>& itens = {},
                     const QVariantList& cabecalho = cabecalhoPedidos())
    {
        // The header can be replaced to try a renamed or moved column; the order rows are not
        // adjusted to it.
        QList<QVariantList> sheet{cabecalho};
        sheet << pedidos;
        QList<QVariantList> lines{cabecalhoItens()};
        lines << itens;
        // The counter gives each call its own file, ending in 1.xlsx, then 2.xlsx, so a second
        // workbook in a test does not overwrite the first.
        const QString path = folder.filePath(QStringLiteral("PlanilhaPedidosEcommerce%1.xlsx").arg(++m_files));
        // The sheet "Itens" is written even without lines, holding just its header.
        writeXlsx(path, {{"pedidos", sheet}, {"Itens", lines}});
        return path;
    }

    // The coordinates are QVariant so that a store can be stored without a position, as NULL.
    // IdLive is derived from the number: store 5 gets 105.
    static void loja(int numero, const QString& nome, const QVariant& lat, const QVariant& lng, double raio)
    {
        execClientes("INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive, Latitude, Longitude,"
                     " RaioEcommerce) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {numero, nome, nome, 100 + numero, lat, lng, raio});
    }
    static void produto(int codigo, const QString& barra, const QString& descr)
    {
        execClientes("INSERT INTO produtos (CODIGO, COD_ALT, DESCR) VALUES (?, ?, ?)", {codigo, barra, descr});
    }
    // An order already routed (to no store: ""), with its receipt and lines (code, quantity, unit price).
    static void pedidoGravado(const QString& codigo, const QString& loja, const QString& passoPET,
                              const QList<std::tuple<int, double, double>>& itens, const QString& retirada = QString(),
                              const QString& passo = QStringLiteral("Pagamento Aprovado"))
    {
        // The bound values must follow the order of the six placeholders, where retirada comes
        // before passoPET. An empty loja stores NULL in both store columns; "17" is named
        // LJ-ECOMMERCE, and any other gets the prefix, so "5" becomes LJ5.
        execClientes("INSERT INTO eCommercePedido (codigo, passo, Nome, cpf, dddTelefone, telefone, endereco,"
                     " numeroEndereco, bairro, cidade, estado, cep, codigoCupom, subtotal, parcelas, dataPedido,"
                     " retiradaLoja, passoPET, CodigoLojaResponsavel, LojaResponsavel) VALUES (?, ?, 'Ana Souza',"
                     " '12345678909', '11', '987654321', 'Avenida Paulista', '900', 'Bela Vista', 'Sao Paulo', 'SP',"
                     " '01310100', 'BEMVINDO', 149.9, '3', '2024-03-12', ?, ?, ?, ?)",
                     {codigo, passo, retirada, passoPET, loja.isEmpty() ? QVariant() : QVariant(loja),
                      loja.isEmpty() ? QVariant() : QVariant(loja == "17" ? QStringLiteral("LJ-ECOMMERCE") : "LJ" + loja)});
        // The receipt is under store 17 whichever store handles the order; what ties it to the
        // order is Numero, which holds the order's code.
        execClientes("INSERT INTO cupomFiscal (NumeroLoja, DataHora, Numero, DescricaoTipoDocumento) VALUES"
                     " (17, '2024-03-12', ?, 'ECOMMERCE')",
                     {codigo});
        // Each line attaches to the receipt with the highest id, so the receipt has to be inserted
        // just before. Gross and net prices are equal, as there is no discount, and 2 units at
        // 19.90 total 39.80. numeroItem is 1 on every line, so it cannot tell the lines apart.
        for (const auto& [produto, quantidade, preco] : itens)
            execClientes("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, DescricaoTipoOperacao,"
                         " numeroItem, Quantidade, ValorUnitarioBruto, ValorUnitarioLiquido, ValorTotalLiquido)"
                         " SELECT MAX(idcupomFiscal), ?, 'ECOMMERCE', 1, ?, ?, ?, ? FROM cupomFiscal",
                         {produto, quantidade, preco, preco, preco * quantidade});
    }
    // Each row comes back as one text, with its columns joined by "|".
    static QStringList rows(const QString& sql, const QVariantList& params = {}) { return rowsProdutos(sql, params); }

    HttpStub geocoder;
    ScriptedUi ui;
    QTemporaryDir folder;

private:
    int m_files = 0;
};

} // namespace faunora::test
