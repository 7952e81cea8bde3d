// The unattended invoice check ("XA") run by the real executable: it checks the whole incoming
// folder without a question, tells the buyers, moves what it recorded, writes the tax columns of
// the invoice read last, leaves what is no invoice in place and names it, and ends by itself; "AxA"
// is an interactive run.
#include "NfeFixtures.h"
#include "support/ProgramRun.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace faunora::test;

namespace {

class UnattendedInvoiceRun : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos", "faunoradb2.TelaPedido", "faunoradb2.nfeRecebida"});
        execProdutos("UPDATE nomeLoja SET cnpj = '11222333000101'");
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, unidade, cadastroLiberado, prcompra_base, TRIBUT,"
                     " CL_FISCAL, cnpj_fornecedor, codigo_fornecedor) VALUES"
                     " (1, '7891000000001', 'RACAO', 'UN', 1, 10, '18', '23091000', '12345678000190', 'F-1')");
        execProdutos("INSERT INTO urlSMS (url, ativo) VALUES (?, 1)", {gateway.url("/sms?fone=<CELULAR>&texto=<MSG>")});
        extraEnvironment.insert("FAUNORA_NFE_BUYER_PHONE_1", "11911110001");
        extraEnvironment.insert("FAUNORA_NFE_BUYER_PHONE_2", "11922220002");
    }
    // An invoice of the supplier to store A: one item F-1 at the unit price.
    static QByteArray nota(const QString& numero, const QString& preco)
    {
        Nfe n;
        n.nNF = numero;
        n.chave = "NFe" + numero;
        n.itens[0].cProd = "F-1";
        n.itens[0].vUnCom = preco;
        return nfeXml(n);
    }
    QStringList arquivos(const QString& pasta) const { return QDir(home.filePath(pasta)).entryList(QDir::Files); }

    HttpStub gateway;
};

TEST_F(UnattendedInvoiceRun, ChecksTheFolderWithoutAQuestionAndEndsByItself)
{
    // One tree whatever the case of its names: the incoming folder and the processed one in it.
    gravaArquivo(home.filePath("Nfe/aprovada.xml"), nota("501", "10.00"));
    gravaArquivo(home.filePath("Nfe/diferenca.XML"), nota("502", "11.00"));
    gravaArquivo(home.filePath("Nfe/0-quebrada.xml"), "<nfeProc><NFe>");
    gravaArquivo(home.filePath("Nfe/evento.xml"), "<procEventoNFe><evento><infEvento/></evento></procEventoNFe>");
    gravaArquivo(home.filePath("Nfe/nfce.xml"), semDestinatario(nota("503", "10.00")));
    QDir().mkpath(home.filePath("Nfe/PROCESSADO"));

    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(run(FAUNORA_EXECUTABLE, "AXA"), 0) << output.toStdString();
    EXPECT_GE(relogio.elapsed(), 4900) << "the screen stays five seconds";

    const QString log = QString::fromUtf8(output);
    EXPECT_EQ(log.count("0-quebrada.xml"), 1) << log.toStdString();
    for (const char* pergunta : {"Processar todas", "Envia SMS?", "Deseja Mover"})
        EXPECT_FALSE(log.contains(pergunta)) << pergunta;
    EXPECT_TRUE(log.contains(QString::fromUtf8("evento.xml: não é uma NF-e"))) << log.toStdString();
    EXPECT_EQ(rowsProdutos("SELECT numeroNota, status, DestinoCNPJ FROM nfeRecebida ORDER BY idNFE"),
              QStringList({"501|Aprovada Automatica|11222333000101", "502|ComErros - Aguardando Analise|11222333000101",
                           "503|Aprovada Automatica|"}));
    EXPECT_EQ(gateway.requestCount(), 2);
    EXPECT_EQ(rowsProdutos("SELECT CAST(PIS_P AS CHAR), COFINS_CST FROM produtos"), QStringList({"1.6500|1"}))
        << "the tax columns of the invoice read last";
    EXPECT_EQ(arquivos("Nfe/PROCESSADO"), QStringList({"aprovada.xml", "diferenca.XML", "nfce.xml"}));
    EXPECT_EQ(arquivos("Nfe"), QStringList({"0-quebrada.xml", "evento.xml"}));
    EXPECT_EQ(QDir(home.path()).entryList({"nfe"}, QDir::Dirs), QStringList({"Nfe"})) << "no second tree";
}

TEST_F(UnattendedInvoiceRun, ALowerCaseModeIsAnInteractiveRun)
{
    gravaArquivo(home.filePath("nfe/aprovada.xml"), nota("601", "10.00"));
    extraEnvironment.insert("FAUNORA_STARTUP_PROBE", "1");
    ASSERT_EQ(run(FAUNORA_EXECUTABLE, "AxA"), 0) << output.toStdString();
    EXPECT_TRUE(standardOutput.startsWith("first window: ValidaXML")) << standardOutput.toStdString();
    EXPECT_EQ(arquivos("nfe"), QStringList({"aprovada.xml"}));
    EXPECT_TRUE(rowsProdutos("SELECT idNFE FROM nfeRecebida").isEmpty());
}

} // namespace
