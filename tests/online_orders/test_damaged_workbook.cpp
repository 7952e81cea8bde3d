// The shop's order workbook picked at the import screen as a damaged .xls (one row record's length
// changed from 0x0010 to 0x0200): the screen says the file cannot be read and imports nothing, and the
// program goes on to import the sound copy.
#include "OnlineOrdersTest.h"
#include "platform/FileDialog.h"
#include "platform/ScreenRegistry.h"
#include "support/ProgramFolder.h"

#include <QFile>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerScreens_online_orders();
}

namespace {

class DamagedOrderWorkbook : public OnlineOrdersTest {
protected:
    void SetUp() override
    {
        OnlineOrdersTest::SetUp();
        if (IsSkipped())
            return;
        loja(5, "LJ05 PAULISTA", -23.5613, -46.6565, 5);
        execClientes("INSERT INTO cidades_ibge (idIBGE, cidade) VALUES ('3550308', 'Sao Paulo')");
    }
    void TearDown() override
    {
        setFileChooser(nullptr);
        OnlineOrdersTest::TearDown();
    }

    // As the staff picks it at the screen.
    void importaPelaTela(const QString& arquivo)
    {
        setFileChooser([arquivo](const FileDialogCall&) { return arquivo; });
        registerScreens_online_orders();
        EXPECT_EQ(createScreen("ImportaPedidosEcommerce"), nullptr);
    }
    static int contaLinhas(const char* table)
    {
        return rows(QStringLiteral("SELECT COUNT(*) FROM faunoradb4.") + table)[0].toInt();
    }
};

} // namespace

TEST_F(DamagedOrderWorkbook, ADamagedXlsIsRefusedWithTheMessageAndNothingIsWritten)
{
    const QString sao = folder.filePath("PlanilhaPedidosEcommerce.xls");
    writeXls(sao, {{"pedidos", {cabecalhoPedidos(), linhaPedido("100901")}}, {"Itens", {cabecalhoItens()}}});
    QByteArray bytes = fileContents(sao);
    const qsizetype linha = bytes.indexOf(QByteArray("\x08\x02\x10\x00", 4));
    ASSERT_GE(linha, 0);
    bytes.replace(linha + 2, 2, QByteArray("\x00\x02", 2));
    const QString danificado = folder.filePath("PlanilhaDanificada.xls");
    QFile f(danificado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    importaPelaTela(danificado);
    EXPECT_EQ(ui.prompts(), QStringList{QString::fromUtf8("Não foi possível ler a planilha %1.\r\n\r\nNenhum pedido foi importado.")
                                            .arg(danificado)});
    EXPECT_EQ(contaLinhas("cupomFiscal") + contaLinhas("eCommercePedido") + contaLinhas("clientes"), 0);
    EXPECT_EQ(geocoder.requestCount(), 0);

    ui.clear();
    importaPelaTela(sao);
    EXPECT_EQ(rows("SELECT Numero FROM faunoradb4.cupomFiscal"), QStringList{"100901"});
    EXPECT_EQ(ui.prompts(), QStringList{});
}
