// Reading an NF-e into the invoice grid's texts: the header labels, one row per item with the
// values the check computes with, the files that are refused and those that are not checked.
#include "NfeFixtures.h"
#include "receiving/NfeReader.h"
#include "receiving/NotaGrid.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

NfeLida leNota(const Nfe& nota, NotaRotulos& rotulos, const NfeIgnoradas& ignoradas = {})
{
    return lerNfe(nfeXml(nota), rotulos, ignoradas);
}

QStringList umaLinha(const ItemNfe& item)
{
    Nfe nota;
    nota.itens = {item};
    NotaRotulos rotulos;
    const NfeLida lida = leNota(nota, rotulos);
    EXPECT_EQ(lida.resultado, NfeResultado::Lida) << lida.motivo.toStdString();
    return lida.linhas.value(0);
}

TEST(NfeReader, LabelsAndOneRowPerItemWithTheLabelColumns)
{
    Nfe nota;
    nota.itens = {ItemNfe{}, ItemNfe{}, ItemNfe{}};
    nota.itens[1].cProd = "F-2";
    NotaRotulos rotulos;
    const NfeLida lida = leNota(nota, rotulos);
    ASSERT_EQ(lida.resultado, NfeResultado::Lida);
    EXPECT_EQ(rotulos.chave, nota.chave);
    EXPECT_EQ(rotulos.numero, "1234");
    EXPECT_EQ(rotulos.cnpj, "12345678000190");
    EXPECT_EQ(rotulos.razaoSocial, "DISTRIBUIDORA TESTE LTDA");
    EXPECT_EQ(rotulos.destCnpj, "11222333000101");
    EXPECT_EQ(rotulos.destRazaoSocial, "FAUNORA PET CENTRO");
    EXPECT_EQ(rotulos.destEndereco, "RUA DAS FLORES");
    ASSERT_EQ(lida.linhas.size(), 3);
    const QStringList& l = lida.linhas[1];
    ASSERT_EQ(l.size(), kNotaColunas);
    EXPECT_EQ(l[kCodNota], "F-2");
    EXPECT_EQ(l.mid(kOrigem, 6), QStringList({"DISTRIBUIDORA TESTE LTDA", "12345678000190", "FAUNORA PET CENTRO",
                                               "11222333000101", "1234", nota.chave}));
    EXPECT_EQ(l[kCodLive], "0,0") << "the catalogue's side is the check's";
    EXPECT_EQ(l[kTotLive], "0,0");
    EXPECT_EQ(l[kPedido], "0,0");
    EXPECT_EQ(l[kDesconto], "");
    EXPECT_EQ(l[kIdPedido], "0");
    EXPECT_EQ(l[kTotNota], "40,00");
    EXPECT_EQ(l[kUnNota], "CX");
    EXPECT_EQ(l[kCfop], "5102");
}

// What each element of an item becomes in its cell.
TEST(NfeReader, ItemValuesAsTheGridHoldsThem)
{
    struct Case {
        const char* what;
        std::function<void(ItemNfe&)> item;
        int column;
        const char* cell;
    };
    const Case cases[] = {
        {"quantity rounds half away from zero", [](ItemNfe& i) { i.qCom = "2.5000"; }, kQtdNota, "3"},
        {"whole quantity", [](ItemNfe& i) { i.qCom = "10.0000"; }, kQtdNota, "10"},
        {"unit price to two decimals", [](ItemNfe& i) { i.vUnCom = "12.3456789000"; }, kCustoNota, "12,35"},
        {"discount per unit off the rounded price",
         [](ItemNfe& i) { i.vUnCom = "12.3456789"; i.vDesc = "2.00"; }, kCustoNota, "11,85"},
        {"freight per unit", [](ItemNfe& i) { i.vFrete = "10.00"; }, kFreteNota, "2,50"},
        {"MVA as written, point kept", [](ItemNfe& i) { i.pMVAST = "40.00"; }, kMvaNota, "40.00"},
        {"ST per unit", [](ItemNfe& i) { i.icmsGrupo = "ICMS10"; i.cst = "10"; i.vICMSST = "6.00"; }, kStNota, "1,50"},
        {"no CEST keeps its initial text", [](ItemNfe&) {}, kCest, "0,0"},
        {"CEST as written", [](ItemNfe& i) { i.cest = "2300300"; }, kCest, "2300300"},
        {"ICMS CST as written", [](ItemNfe& i) { i.icmsGrupo = "ICMS60"; i.cst = "60"; }, kCstNota, "60"},
        {"credit rate with comma, not rounded",
         [](ItemNfe& i) { i.icmsGrupo = "ICMSSN101"; i.cst = ""; i.csosn = "101"; i.pCredSN = "1.2500"; }, kPCredSN, "1,2500"},
        {"CSOSN is not read into the CST",
         [](ItemNfe& i) { i.icmsGrupo = "ICMSSN101"; i.cst = ""; i.csosn = "101"; }, kCstNota, "0,0"},
        {"credit value per unit",
         [](ItemNfe& i) { i.icmsGrupo = "ICMSSN101"; i.cst = ""; i.csosn = "101"; i.vCredICMSSN = "1.00"; },
         kVCredICMSSN, "0,25"},
        {"IPI rate to two decimals", [](ItemNfe& i) { i.ipiGrupo = "IPITrib"; i.pIPI = "9.7500"; }, kIpiNota, "9,75"},
        {"IPI rate with comma, not rounded", [](ItemNfe& i) { i.ipiGrupo = "IPITrib"; i.pIPI = "9.7500"; }, kIpiP, "9,7500"},
        {"IPI code", [](ItemNfe& i) { i.ipiGrupo = "IPINT"; i.ipiCst = "53"; }, kIpiCst, "53"},
        {"IPI without a tax group ends and keeps its cells", [](ItemNfe& i) { i.ipiGrupo = "cEnq"; }, kIpiCst, "0"},
        {"PIS rate", [](ItemNfe&) {}, kPisP, "1,65"},
        {"PIS by quantity ends and keeps its cells", [](ItemNfe& i) { i.pisGrupo = "PISQtde"; }, kPisP, "0"},
        {"COFINS code", [](ItemNfe& i) { i.cofinsGrupo = "COFINSNT"; i.cofinsCst = "06"; i.pCOFINS = ""; }, kCofinsCst, "06"},
        {"a quantity that rounds to 0 leaves the freight per unit",
         [](ItemNfe& i) { i.qCom = "0.4000"; i.vFrete = "10.00"; }, kFreteNota, "0,0"},
        {"and the price without the discount",
         [](ItemNfe& i) { i.qCom = "0.4000"; i.vDesc = "1.00"; }, kCustoNota, "10,00"},
    };
    for (const Case& c : cases) {
        ItemNfe item;
        c.item(item);
        EXPECT_EQ(umaLinha(item).value(c.column), c.cell) << c.what;
    }
}

TEST(NfeReader, ElementsWithANamespacePrefixAreRead)
{
    Nfe nota;
    nota.prefixo = "nfe:";
    NotaRotulos rotulos;
    const NfeLida lida = leNota(nota, rotulos);
    ASSERT_EQ(lida.resultado, NfeResultado::Lida) << lida.motivo.toStdString();
    EXPECT_EQ(rotulos.numero, "1234");
    ASSERT_EQ(lida.linhas.size(), 1);
    EXPECT_EQ(lida.linhas[0][kCodNota], "F-1");
    EXPECT_EQ(lida.linhas[0][kPisP], "1,65");
}

TEST(NfeReader, RefusedFilesChangeNoLabel)
{
    Nfe primeira;
    NotaRotulos rotulos;
    ASSERT_EQ(leNota(primeira, rotulos).resultado, NfeResultado::Lida);
    const QString chave = rotulos.chave;

    NfeLida quebrada = lerNfe(nfeXml(Nfe{}).chopped(20), rotulos, {});
    EXPECT_EQ(quebrada.resultado, NfeResultado::Recusada);
    EXPECT_TRUE(quebrada.motivo.contains("linha")) << quebrada.motivo.toStdString();

    Nfe naoNumero;
    naoNumero.chave = "NFe999";
    naoNumero.itens[0].qCom = "quatro";
    const NfeLida recusada = leNota(naoNumero, rotulos);
    EXPECT_EQ(recusada.resultado, NfeResultado::Recusada);
    EXPECT_EQ(recusada.motivo, "Item 1: o valor \"quatro\" de qCom não é um número válido.");
    EXPECT_TRUE(recusada.linhas.isEmpty());
    EXPECT_EQ(rotulos.chave, chave);
}

TEST(NfeReader, LabelsOfElementsAFileLacksKeepThePreviousFile)
{
    NotaRotulos rotulos;
    ASSERT_EQ(leNota(Nfe{}, rotulos).resultado, NfeResultado::Lida);
    // The number stands where the layout does not look for it (after the eighth child of ide).
    QByteArray semNumero = nfeXml(Nfe{});
    semNumero.replace("<nNF>1234</nNF>", "<a/><b/><c/><nNF>999</nNF>");
    semNumero.replace("Id=\"NFe", "Outro=\"NFe");
    ASSERT_EQ(lerNfe(semNumero, rotulos, {}).resultado, NfeResultado::Lida);
    EXPECT_EQ(rotulos.numero, "1234");
    EXPECT_EQ(rotulos.chave, Nfe{}.chave);
}

TEST(NfeReader, InvoicesThatAreNotCheckedGiveTheirLabelsAndNoRow)
{
    struct Case {
        const char* what;
        NfeIgnoradas ignoradas;
        NfeResultado resultado;
    };
    const Case cases[] = {
        {"recipient", {"11222333000101", {}}, NfeResultado::Ignorada},
        {"issuer root", {QString(), {"", "12345678", ""}}, NfeResultado::Ignorada},
        {"other CNPJs", {"99888777000166", {"99888777"}}, NfeResultado::Lida},
        {"empty settings match nothing", {QString(), {"", "", ""}}, NfeResultado::Lida},
    };
    for (const Case& c : cases) {
        NotaRotulos rotulos;
        const NfeLida lida = leNota(Nfe{}, rotulos, c.ignoradas);
        EXPECT_EQ(lida.resultado, c.resultado) << c.what;
        EXPECT_EQ(rotulos.numero, "1234") << c.what;
        if (c.resultado == NfeResultado::Ignorada) {
            EXPECT_TRUE(lida.linhas.isEmpty()) << c.what;
        }
    }
}

TEST(NfeReader, AnExternalEntityReadsNothingOutsideTheFile)
{
    QTemporaryDir dir;
    const QString segredo = dir.filePath("segredo.txt");
    QFile f(segredo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SEGREDO-DO-SERVIDOR");
    f.close();
    Nfe nota;
    nota.doctype = QStringLiteral("<!DOCTYPE nfeProc [<!ENTITY xxe SYSTEM \"file://%1\">]>\n").arg(segredo);
    nota.itens[0].xProd = "RACAO &xxe; FIM";
    NotaRotulos rotulos;
    const NfeLida lida = leNota(nota, rotulos);
    for (const QStringList& l : lida.linhas)
        for (const QString& cell : l)
            EXPECT_FALSE(cell.contains("SEGREDO")) << cell.toStdString();
    EXPECT_FALSE(lida.motivo.contains("SEGREDO"));
}

// The fuzz target's seeds (fuzz/corpus/nfe) are files of the kinds the reader meets: the demo's
// invoices, the same with a namespace prefix, Simples Nacional and quantity-based groups, and a file
// with entities and a value that is no number.
TEST(NfeReader, SeedFilesOfTheFuzzTargetReadAsTheyShould)
{
    const auto le = [](const char* nome, NotaRotulos& rotulos) {
        QFile f(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/fuzz/corpus/nfe/") + nome);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
        return lerNfe(f.readAll(), rotulos, {});
    };
    NotaRotulos r;
    const NfeLida aprovada = le("approved.xml", r);
    ASSERT_EQ(aprovada.resultado, NfeResultado::Lida);
    EXPECT_EQ(aprovada.linhas.size(), 2);
    EXPECT_EQ(r.numero, "7001");
    const NfeLida diferencas = le("differences.xml", r);
    const NfeLida prefixada = le("prefixed.xml", r);
    ASSERT_EQ(prefixada.resultado, NfeResultado::Lida);
    EXPECT_EQ(prefixada.linhas, diferencas.linhas);
    EXPECT_EQ(diferencas.linhas.value(0).value(kIpiNota), "5,00");
    const NfeLida simples = le("simples.xml", r);
    ASSERT_EQ(simples.resultado, NfeResultado::Lida);
    EXPECT_EQ(simples.linhas[0].mid(kPCredSN, 6), QStringList({"1,2500", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(simples.linhas[0][kCstNota], "0,0") << "CSOSN is not the CST; a quantity of 0 leaves the per-unit credit";
    const NfeLida entidades = le("entity.xml", r);
    EXPECT_EQ(entidades.resultado, NfeResultado::Recusada);
    EXPECT_EQ(entidades.motivo, "Item 1: o valor \"abc\" de vFrete não é um número válido.");
}

} // namespace
