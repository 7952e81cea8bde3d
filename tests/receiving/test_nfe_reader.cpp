// Reading an NF-e into the invoice grid's texts: the header labels, one row per item with the
// values the check computes with, the files that are refused and those that are not checked.
#include "NfeFixtures.h"
#include "fuzz/repeats/NfeRepeats.h"
#include "platform/XmlDepth.h"
#include "receiving/NfeReader.h"
#include "receiving/NotaGrid.h"
#include "support/ReadBudget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kComDoctype = QStringLiteral(
    "o arquivo tem uma declaração de tipo de documento (DOCTYPE), que uma NF-e não tem, e não foi lido");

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
    naoNumero.chave = chaveDe("999");
    naoNumero.itens[0].qCom = "quatro";
    const NfeLida recusada = leNota(naoNumero, rotulos);
    EXPECT_EQ(recusada.resultado, NfeResultado::Recusada);
    EXPECT_EQ(recusada.motivo, "Item 1: o valor \"quatro\" de qCom não é um número válido.");
    EXPECT_TRUE(recusada.linhas.isEmpty());
    EXPECT_EQ(rotulos.chave, chave);
}

// Each invoice is read from empty labels: an NFC-e without addressee names no other invoice's store.
TEST(NfeReader, LabelsOfElementsAFileLacksAreEmpty)
{
    NotaRotulos rotulos;
    ASSERT_EQ(leNota(Nfe{}, rotulos).resultado, NfeResultado::Lida);
    // The number stands where the layout does not look for it (after the eighth child of ide).
    QByteArray nfce = semDestinatario(nfeXml(Nfe{}));
    nfce.replace("<nNF>1234</nNF>", "<a/><b/><c/><nNF>999</nNF>");
    const NfeLida lida = lerNfe(nfce, rotulos, {});
    ASSERT_EQ(lida.resultado, NfeResultado::Lida);
    for (const QString& rotulo : {rotulos.numero, rotulos.destCnpj, rotulos.destRazaoSocial, rotulos.destEndereco})
        EXPECT_EQ(rotulo, "");
    EXPECT_EQ(rotulos.razaoSocial, "DISTRIBUIDORA TESTE LTDA");
    ASSERT_EQ(lida.linhas.size(), 1);
    EXPECT_EQ(lida.linhas[0].mid(kOrigem, 6),
              QStringList({"DISTRIBUIDORA TESTE LTDA", "12345678000190", "", "", "", Nfe{}.chave}));

    NotaRotulos daTela;
    ASSERT_EQ(lerNfe(nfce, daTela, {}).resultado, NfeResultado::Lida);
    EXPECT_EQ(daTela.destCnpj, "") << "nor the screen's design caption";
}

// The access key is what an invoice's record is known by: an invoice to check whose `Id` is not "NFe"
// and the key's 44 characters is refused with why, and changes no label. The key is digits but for
// the issuer's CNPJ, whose first 12 characters may be capital letters (CNPJs issued since July 2026);
// a letter anywhere else, or a small one, is no key. Its check digit is not computed (the fixtures'
// keys carry a 5 where the computed digit is 1). An invoice that is not checked needs none.
TEST(NfeReader, AnInvoiceWithoutAnAccessKeyIsRefused)
{
    const QString digitos = Nfe{}.chave.mid(3);
    const auto naoE = [](const QString& id) {
        return "a chave de acesso \"" + id + "\" (o atributo Id de infNFe) não é NFe seguido dos 44 caracteres da chave: "
               "só dígitos, fora as letras maiúsculas que o CNPJ do emitente pode ter, e a nota não foi lida";
    };
    // State and month, the issuer's CNPJ, the rest: "NFe" + 6 + 14 + 24.
    const auto chave = [](const QString& cnpj, const QString& uf = "352612") {
        return "NFe" + uf + cnpj + "550010000070041401130047";
    };
    const struct {
        const char* caso;
        QString id;
        QString motivo; // empty: read
        NfeIgnoradas ignoradas = {};
    } casos[] = {
        {"no Id", QString(), "a nota não tem chave de acesso (o atributo Id de infNFe) e não foi lida"},
        {"an empty Id", "", "a nota não tem chave de acesso (o atributo Id de infNFe) e não foi lida"},
        {"43 digits", "NFe" + digitos.chopped(1), naoE("NFe" + digitos.chopped(1))},
        {"45 digits", "NFe" + digitos + "0", naoE("NFe" + digitos + "0")},
        {"a letter among the last digits", "NFe" + digitos.left(43) + "X", naoE("NFe" + digitos.left(43) + "X")},
        {"the digits without NFe", digitos, naoE(digitos)},
        {"a line break after the key", "NFe" + digitos + "\n", naoE("NFe" + digitos + "\n")},
        {"a key whose check digit is not the computed one", "NFe" + digitos, {}},
        {"letters in the issuer's CNPJ", chave("12ABC345000188"), {}},
        {"letters in the whole of the CNPJ's root and branch", chave("ABCDEFGHIJKL80"), {}},
        {"small letters in the issuer's CNPJ", chave("12abc345000188"), naoE(chave("12abc345000188"))},
        {"a letter in the CNPJ's check digits", chave("12ABC3450001A8"), naoE(chave("12ABC3450001A8"))},
        {"a letter before the CNPJ", chave("12ABC345000188", "3526A2"), naoE(chave("12ABC345000188", "3526A2"))},
        {"a letter after the CNPJ", "NFe35261212ABC34500018855001000007004140113004A",
         naoE("NFe35261212ABC34500018855001000007004140113004A")},
        {"the CNPJ a character short, the key too", chave("12ABC34500018"), naoE(chave("12ABC34500018"))},
        {"no Id on an invoice that is not checked", QString(), {}, {QString(), {"12345678"}}},
    };
    for (const auto& c : casos) {
        NotaRotulos rotulos;
        ASSERT_EQ(leNota(Nfe{}, rotulos).resultado, NfeResultado::Lida);
        rotulos.chave = "anterior";
        const QByteArray id = c.id.isNull() ? QByteArray() : " Id=\"" + c.id.toUtf8().replace("\n", "&#10;") + "\"";
        const NfeLida lida = lerNfe(comId(nfeXml(Nfe{}), id), rotulos, c.ignoradas);
        if (c.motivo.isEmpty()) {
            EXPECT_NE(lida.resultado, NfeResultado::Recusada) << c.caso << ": " << lida.motivo.toStdString();
            if (!c.id.isNull()) {
                EXPECT_EQ(rotulos.chave, c.id) << c.caso;
                EXPECT_EQ(lida.linhas.value(0).value(kChave), c.id) << c.caso;
            }
            continue;
        }
        EXPECT_EQ(lida.resultado, NfeResultado::Recusada) << c.caso;
        EXPECT_EQ(lida.motivo, c.motivo) << c.caso;
        EXPECT_TRUE(lida.linhas.isEmpty()) << c.caso;
        EXPECT_EQ(rotulos.chave, "anterior") << c.caso;
        EXPECT_EQ(rotulos.numero, "1234") << c.caso;
    }
}

// Well-formed documents that travel with invoices but are none: nothing changes, and they say so.
TEST(NfeReader, DocumentsThatAreNoInvoiceChangeNothing)
{
    const char* const documentos[] = {
        "<procEventoNFe><evento><infEvento Id=\"ID1101113526\"><chNFe>35260312345678000190550010000012341000012345</chNFe>"
        "<detEvento><descEvento>Carta de Correcao</descEvento></detEvento></infEvento></evento></procEventoNFe>",
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><retConsStatServ>"
        "<cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo></retConsStatServ></soap:Body></soap:Envelope>",
        "<cteProc><CTe><infCte Id=\"CTe3526\"><ide><nCT>77</nCT></ide><emit><CNPJ>99888777000166</CNPJ>"
        "<xNome>TRANSPORTADORA</xNome></emit><dest><CNPJ>55444333000122</CNPJ><xNome>FAUNORA</xNome></dest>"
        "<det><prod><cProd>FRETE</cProd></prod></det></infCte></CTe></cteProc>",
    };
    for (const char* documento : documentos) {
        NotaRotulos rotulos;
        ASSERT_EQ(leNota(Nfe{}, rotulos).resultado, NfeResultado::Lida);
        const NfeLida lida = lerNfe(QByteArray(documento), rotulos, {});
        EXPECT_EQ(lida.resultado, NfeResultado::NaoENota) << documento;
        EXPECT_EQ(lida.motivo, "não é uma NF-e");
        EXPECT_TRUE(lida.linhas.isEmpty()) << documento;
        EXPECT_EQ(rotulos.destCnpj, "11222333000101") << documento;
        EXPECT_EQ(rotulos.numero, "1234") << documento;
    }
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

// The settings are typed by a person: a root or CNPJ with small letters is taken in the capitals the
// invoice's CNPJ is written in, and blanks around it are dropped.
TEST(NfeReader, TypedSettingsOfInvoicesNotCheckedMatchACnpjWithLetters)
{
    const QList<QByteArray> nomes = {"FAUNORA_NFE_SKIP_RECIPIENT_CNPJ", "FAUNORA_NFE_SKIP_ISSUER_ROOT_1",
                                     "FAUNORA_NFE_SKIP_ISSUER_ROOT_2", "FAUNORA_NFE_SKIP_ISSUER_ROOT_3"};
    const auto limpa = qScopeGuard([&nomes] {
        for (const QByteArray& nome : nomes)
            qunsetenv(nome.constData());
    });
    qputenv("FAUNORA_NFE_SKIP_ISSUER_ROOT_2", " 12abc345 ");
    const NfeIgnoradas ignoradas = NfeIgnoradas::dasConfiguracoes();
    EXPECT_EQ(ignoradas.raizesEmitente, QStringList({"", "12ABC345", ""}));
    Nfe nota;
    nota.emitCnpj = "12ABC345000188";
    nota.chave = "NFe35261212ABC345000188550010000070041401130047";
    NotaRotulos rotulos;
    EXPECT_EQ(leNota(nota, rotulos, ignoradas).resultado, NfeResultado::Ignorada);
    nota.emitCnpj = "12ABD345000188";
    EXPECT_EQ(leNota(nota, rotulos, ignoradas).resultado, NfeResultado::Lida);

    qputenv("FAUNORA_NFE_SKIP_RECIPIENT_CNPJ", "11aaa333000144");
    EXPECT_EQ(NfeIgnoradas::dasConfiguracoes().destinatario, "11AAA333000144");
    nota.destCnpj = "11AAA333000144";
    EXPECT_EQ(leNota(nota, rotulos, NfeIgnoradas::dasConfiguracoes()).resultado, NfeResultado::Ignorada);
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

// The document parser's time grows past linear with the nesting (hours for 1.4 MB nested 200,000 deep):
// a file nested past the limit is refused before it is built, fast, and changes no label.
TEST(NfeReader, AFileNestedTooDeepIsRefusedFastBeforeItIsRead)
{
    NotaRotulos rotulos;
    const NfeLida noLimite = lerNfe(notaAninhada(kXmlDepthLimit - 6), rotulos, {});
    ASSERT_EQ(noLimite.resultado, NfeResultado::Lida) << noLimite.motivo.toStdString();
    EXPECT_EQ(noLimite.linhas.value(0).value(kDescricaoNota), "RACAO");
    const QString chave = rotulos.chave;

    Nfe outra;
    outra.chave = chaveDe("999");
    for (const int niveis : {kXmlDepthLimit - 5, 200000}) {
        const QByteArray xml = notaAninhada(niveis, outra);
        QElapsedTimer relogio;
        relogio.start();
        const NfeLida lida = lerNfe(xml, rotulos, {});
        EXPECT_LT(relogio.elapsed(), 1000) << niveis;
        EXPECT_EQ(lida.resultado, NfeResultado::Recusada) << niveis;
        EXPECT_EQ(lida.motivo, "o arquivo tem elementos aninhados demais (mais de 64 níveis) e não foi lido");
        EXPECT_TRUE(lida.linhas.isEmpty());
        EXPECT_EQ(rotulos.chave, chave);
    }
}

// The guard reads the whole file as the document parser will: elements whose prefix is declared
// nowhere (which stopped a pass with namespaces on at once, so the parser then built 200,000 levels),
// a document type whose entity multiplies a small file, and faults before the depth are all refused,
// fast, the last named as the parser names a file that is no XML.
TEST(NfeReader, AFileTheGuardCannotReadToItsEndIsRefusedBeforeItIsBuilt)
{
    Nfe nota;
    const QByteArray prefixada = notaAninhada(200000, nota, "p:a");
    ASSERT_GT(prefixada.size(), 2000000);
    Nfe comEntidade;
    comEntidade.doctype = "<!DOCTYPE nfeProc [<!ENTITY e \"" + QString("x").repeated(4000) + "\">]>\n";
    comEntidade.itens[0].xProd = QString("&e;").repeated(75000);
    const QByteArray entidade = nfeXml(comEntidade);
    QByteArray caractere = nfeXml(Nfe{});
    caractere.insert(caractere.indexOf("<xProd>") + 7, '\x01');
    QByteArray finalSolto = notaAninhada(kXmlDepthLimit + 1);
    finalSolto.insert(finalSolto.indexOf("<xProd>"), "</solto>");
    const struct {
        const char* caso;
        QByteArray xml;
        QString motivo; // empty: the parser's own words, with line and column
    } casos[] = {
        {"a prefix declared nowhere, 200,000 deep", prefixada,
         "o arquivo tem elementos aninhados demais (mais de 64 níveis) e não foi lido"},
        {"an entity of 4,000 characters 75,000 times", entidade, kComDoctype},
        {"a bad character", caractere, {}},
        {"a stray end tag before the depth", finalSolto, {}},
    };
    for (const auto& c : casos) {
        NotaRotulos rotulos;
        QElapsedTimer relogio;
        relogio.start();
        const NfeLida lida = lerNfe(c.xml, rotulos, {});
        EXPECT_LT(relogio.elapsed(), 2000) << c.caso;
        EXPECT_EQ(lida.resultado, NfeResultado::Recusada) << c.caso;
        EXPECT_TRUE(lida.linhas.isEmpty()) << c.caso;
        if (!c.motivo.isEmpty())
            EXPECT_EQ(lida.motivo, c.motivo) << c.caso;
        else
            EXPECT_TRUE(QRegularExpression(" \\(linha \\d+, coluna \\d+\\)$").match(lida.motivo).hasMatch())
                << c.caso << ": " << lida.motivo.toStdString();
    }
}

// An NF-e holds at most 990 items (nItem 1 to 990): one of 990 reads; one more is refused before its
// document is built, with a reason the run log names as it names the others, and changes no label.
TEST(NfeReader, AnInvoiceOfMoreThan990ItemsIsRefused)
{
    Nfe nota;
    nota.itens = QList<ItemNfe>(990);
    NotaRotulos rotulos;
    const NfeLida lida = leNota(nota, rotulos);
    ASSERT_EQ(lida.resultado, NfeResultado::Lida) << lida.motivo.toStdString();
    EXPECT_EQ(lida.linhas.size(), 990);
    nota.itens << ItemNfe{};
    nota.chave = "NFe991";
    const NfeLida demais = leNota(nota, rotulos);
    EXPECT_EQ(demais.resultado, NfeResultado::Recusada);
    EXPECT_EQ(demais.motivo, "o arquivo tem mais de 990 itens (det), mais do que uma NF-e pode ter, e não foi lido");
    EXPECT_TRUE(demais.linhas.isEmpty());
    EXPECT_NE(rotulos.chave, "NFe991");

    // 365,000 items of one value each, under the 20 MB the invoice check takes: refused in moments.
    const QByteArray item = "<det><prod><qCom>1</qCom></prod></det>";
    const QByteArray muitos = nfeXml(Nfe{}).replace("</infNFe>", item.repeated(365000) + "</infNFe>");
    ASSERT_LT(muitos.size(), 20 * 1024 * 1024);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(lerNfe(muitos, rotulos, {}).motivo, demais.motivo);
    EXPECT_LT(relogio.elapsed(), 5000);
}

// A file past one of the invoice's bounds is refused naming that bound: a text of five megabytes was
// told that the file had more than 100,000 elements, 100,000 attributes or 2,000,000 characters, or
// an element of more than 64 attributes.
TEST(NfeReader, AFilePastABoundIsToldWhichOne)
{
    QByteArray atributos = "<x";
    for (int i = 0; i <= kXmlAttributesPerElement; ++i)
        atributos += " a" + QByteArray::number(i) + "=\"\"";
    const struct {
        const char* caso;
        QByteArray dentro;
        const char* tem;
    } casos[] = {
        {"elementos", QByteArray("<x/>").repeated(100001), "mais de 100.000 elementos"},
        {"caracteres", "<x>" + QByteArray(2000001, 'x') + "</x>", "mais de 2.000.000 caracteres de texto"},
        {"atributos num elemento", atributos + "/>", "um elemento de mais de 64 atributos"},
        {"um texto longo", "<x a=\"" + QByteArray(5 * 1024 * 1024, 'x') + "\"/>", "um texto ou uma marcação de mais de 4.194.304 bytes"},
    };
    for (const auto& c : casos) {
        NotaRotulos rotulos;
        const NfeLida lida = lerNfe(nfeXml(Nfe{}).replace("</infNFe>", c.dentro + "</infNFe>"), rotulos, {});
        EXPECT_EQ(lida.resultado, NfeResultado::Recusada) << c.caso;
        EXPECT_EQ(lida.motivo, QString::fromUtf8("o arquivo é grande demais para uma NF-e (tem %1) e não foi lido").arg(QString::fromUtf8(c.tem)))
            << c.caso;
    }
}

// Every element the reader reads, repeated until the file reaches the 20 MB the invoice check takes
// (365,000 items among them), or holding a text of a million characters: each file is refused with a
// reason or read, within the invoice's budget, in bounded time and memory.
TEST(NfeReader, EveryElementRepeatedOrLongIsRefusedOrReadWithinTheBudget)
{
    for (const repeats::NfeRepeat& r : repeats::nfeRepeats(20 * 1000 * 1000, 1000000)) {
        const QByteArray xml = r.xml();
        NotaRotulos rotulos;
        NfeLida lida;
        const ReadCost custo = measureRead([&] { lida = lerNfe(xml, rotulos, {}); });
        const std::string caso = r.what.toStdString();
        EXPECT_TRUE(lida.resultado == NfeResultado::Lida || (lida.resultado == NfeResultado::Recusada && !lida.motivo.isEmpty()))
            << caso;
        EXPECT_LE(lida.linhas.size(), 990) << caso;
        EXPECT_LT(custo.seconds, 20) << caso;
        EXPECT_LT(custo.peakGrowthMiB, 300 + kSanitizerQuarantineMiB) << caso;
        std::printf("%s (%lld kB): %s, %.2f s, %lld MiB\n", caso.c_str(), static_cast<long long>(xml.size() / 1024),
                    lida.resultado == NfeResultado::Lida ? "lida" : qPrintable(lida.motivo.left(60)), custo.seconds,
                    static_cast<long long>(custo.peakGrowthMiB));
    }
}

// The fuzz target's seeds (fuzz/corpus/nfe): the demo's two invoices, and files made with the
// tests' writer: a prefixed one, one of Simples Nacional and quantity-based groups, one with
// entities and a value that is no number, one without its access key, one of an issuer whose CNPJ
// has letters, and two nested at the depth limit and one past it. With FAUNORA_WRITE_FUZZ_SEEDS set they are made anew in the checkout first.
const QString kSementes = QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/fuzz/corpus/nfe/");

Nfe notaPrefixada()
{
    Nfe n;
    n.prefixo = "nfe:";
    n.itens << ItemNfe{};
    n.itens[1].cProd = "F-2";
    n.itens[1].ipiGrupo = "IPITrib";
    n.itens[1].pIPI = "5.0000";
    return n;
}

Nfe notaSimples()
{
    Nfe n;
    ItemNfe& i = n.itens[0];
    i.icmsGrupo = "ICMSSN101";
    i.cst = "";
    i.csosn = "101";
    i.pCredSN = "1.2500";
    i.vCredICMSSN = "1.00";
    i.qCom = "0.4000";
    i.vFrete = "1.00";
    i.pisGrupo = "PISQtde";
    i.ipiGrupo = "cEnq";
    return n;
}

Nfe notaDeCnpjComLetras()
{
    Nfe n;
    n.emitCnpj = "12ABC345000188";
    n.chave = "NFe35261212ABC345000188550010000070041401130047";
    n.nNF = "7004";
    return n;
}

Nfe notaComEntidades()
{
    Nfe n;
    n.doctype = "<!DOCTYPE nfeProc [<!ENTITY e \"RACAO\"><!ENTITY x SYSTEM \"file:///etc/hostname\">]>\n";
    n.itens[0].xProd = "&e; &x;";
    n.itens[0].vFrete = "abc";
    return n;
}

void escreveSementes()
{
    QDir().mkpath(kSementes);
    const QDir demo(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/db/demo/files/nfe"));
    const QStringList demos = demo.entryList({"*.xml"}, QDir::Files, QDir::Name);
    ASSERT_EQ(demos.size(), 2);
    const QStringList nomes = {"approved.xml", "differences.xml"};
    for (int i = 0; i < 2; ++i) {
        QFile::remove(kSementes + nomes[i]);
        ASSERT_TRUE(QFile::copy(demo.filePath(demos[i]), kSementes + nomes[i]));
    }
    gravaArquivo(kSementes + "prefixed.xml", nfeXml(notaPrefixada()));
    gravaArquivo(kSementes + "simples.xml", nfeXml(notaSimples()));
    gravaArquivo(kSementes + "entities.xml", nfeXml(notaComEntidades()));
    gravaArquivo(kSementes + "no-key.xml", comId(nfeXml(Nfe{})));
    gravaArquivo(kSementes + "alphanumeric-cnpj.xml", nfeXml(notaDeCnpjComLetras()));
    gravaArquivo(kSementes + "nested-limit.xml", notaAninhada(kXmlDepthLimit - 6));
    gravaArquivo(kSementes + "nested-deep.xml", notaAninhada(kXmlDepthLimit - 5));
}

TEST(NfeReader, SeedFilesOfTheFuzzTargetReadAsTheyShould)
{
    if (qEnvironmentVariableIsSet("FAUNORA_WRITE_FUZZ_SEEDS"))
        escreveSementes();
    const auto le = [](const QString& nome, NotaRotulos& rotulos) {
        QFile f(kSementes + nome);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return lerNfe(f.readAll(), rotulos, {});
    };
    NotaRotulos r;
    for (const auto& [nome, numero] : {std::pair{"approved.xml", "7001"}, std::pair{"differences.xml", "7002"}}) {
        const NfeLida demo = le(nome, r);
        EXPECT_EQ(demo.resultado, NfeResultado::Lida) << nome;
        EXPECT_EQ(demo.linhas.size(), 2) << nome;
        EXPECT_EQ(r.numero, numero);
    }
    const NfeLida prefixada = le("prefixed.xml", r);
    ASSERT_EQ(prefixada.resultado, NfeResultado::Lida);
    Nfe semPrefixo = notaPrefixada();
    semPrefixo.prefixo.clear();
    EXPECT_EQ(prefixada.linhas, lerNfe(nfeXml(semPrefixo), r, {}).linhas);
    EXPECT_EQ(prefixada.linhas.value(1).value(kIpiNota), "5,00");
    const NfeLida simples = le("simples.xml", r);
    ASSERT_EQ(simples.resultado, NfeResultado::Lida);
    EXPECT_EQ(simples.linhas[0].mid(kPCredSN, 6), QStringList({"1,2500", "0", "0", "0", "0", "0"}))
        << "a quantity of 0 leaves the per-unit credit; no IPI group, PIS by quantity";
    EXPECT_EQ(simples.linhas[0][kCstNota], "0,0") << "CSOSN is not the CST";
    EXPECT_EQ(simples.linhas[0][kFreteNota], "0,0");
    const NfeLida entidades = le("entities.xml", r);
    EXPECT_EQ(entidades.resultado, NfeResultado::Recusada);
    EXPECT_EQ(entidades.motivo, kComDoctype);
    EXPECT_EQ(le("no-key.xml", r).resultado, NfeResultado::Recusada);
    const NfeLida comLetras = le("alphanumeric-cnpj.xml", r);
    EXPECT_EQ(comLetras.resultado, NfeResultado::Lida) << comLetras.motivo.toStdString();
    EXPECT_EQ(r.chave, notaDeCnpjComLetras().chave);
    EXPECT_EQ(comLetras.linhas.value(0).value(kOrigemCnpj), "12ABC345000188");
    EXPECT_EQ(le("nested-limit.xml", r).resultado, NfeResultado::Lida);
    EXPECT_EQ(le("nested-deep.xml", r).resultado, NfeResultado::Recusada);
}

} // namespace
