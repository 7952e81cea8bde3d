// The buyer's catalogue updates from a checked invoice: the supplier's base cost and the purchase cost
// the components give (with dated prices that keep the markup on request), the IPI rate, the NCM and
// the tax columns, each over the grid as the check left it; then the screen's buttons as a buyer
// presses them.
#include "InvoiceScreenTest.h"
#include "core/routines/ScheduledPrices.h"
#include "receiving/AtualizaCadastro.h"

using namespace faunora;
using namespace faunora::test;

namespace {

QStringList textosDe(const QList<LinhaRecusada>& recusadas)
{
    QStringList textos;
    for (const LinhaRecusada& r : recusadas)
        textos << r.texto();
    return textos;
}

QString doProduto(int codigo, const QString& coluna)
{
    return rowsProdutos("SELECT CAST(" + coluna + " AS CHAR) FROM produtos WHERE codigo = ?", {codigo}).value(0);
}

QStringList linhasDePreco()
{
    return rowsProdutos("SELECT CodigoProduto, tipopreco, InicioVigencia, CAST(Preco AS CHAR) FROM Precos ORDER BY idPrecos");
}

class CatalogueUpdates : public ReceivingTest {
protected:
    void SetUp() override
    {
        ReceivingTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.Precos"});
    }
};

// The base cost that gives the invoice's net cost, and the cost the components then give.
TEST_F(CatalogueUpdates, CostTakesTheBaseThatGivesTheInvoiceCostAndTheCostItsComponentsGive)
{
    produto(1, "F-1", {{"prcompra_DESCONTO", 10}});
    produto(2, "F-2", {{"prcompra_IPI", 10}, {"prcompra_MVA", 40}, {"prcompra_FRETE", 2}});
    produto(3, "F-3", {{"prcompra_IPI", 10}, {"prcompra_FRETE", 2}});
    produto(4, "F-4", {{"PRCOMPRA", 7}});
    confere(notaCom({itemDe("F-1", "90.00"), itemDe("F-2", "100.00"), itemDe("F-3", "100.00"), itemDe("F-4", "10.004")}),
            false);
    ASSERT_EQ(grade.text(1, kDesconto), "10");
    EXPECT_TRUE(atualizaCusto(grade, false).isEmpty());
    const QStringList esperado[] = {
        {"1", "100.0000", "90.0000"},  // 90,00 with a discount of 10
        {"2", "100.0000", "121.7200"}, // IPI 10, MVA 40, freight 2
        {"3", "100.0000", "112.0000"}, // the same without MVA
        {"4", "10.0000", "7.0000"},    // 10,00 shown on both sides: not touched
    };
    for (const QStringList& e : esperado) {
        const int codigo = e[0].toInt();
        EXPECT_EQ(doProduto(codigo, "prcompra_base"), e[1]) << codigo;
        EXPECT_EQ(doProduto(codigo, "PRCOMPRA"), e[2]) << codigo;
    }
    EXPECT_TRUE(linhasDePreco().isEmpty()) << "no price rows without the sale price";
}

// Answered Yes, the sale price keeps the markup: sold at 30 for a cost of 20, a cost of 22 sells at 33.
// A row the update cannot write is named and leaves its product as it was; the rest are written.
TEST_F(CatalogueUpdates, CostWithTheSalePriceRecordsDatedPricesAndNamesTheRowsLeftOut)
{
    const QList<QPair<QString, QVariant>> vendido = {{"preco", 30}, {"prcompra_base", 20}, {"PRCOMPRA", 20},
                                                     {"dataCadastro", "2025-01-10"}};
    produto(1, "F-1", vendido);
    produto(2, "F-2", {{"preco", 30}, {"dataCadastro", "2025-01-10"}}); // no purchase cost: no markup
    produto(3, "F-3", {{"preco", 30}, {"PRCOMPRA", 10}});               // no registration date
    produto(4, "F-4", {{"preco", 30}, {"PRCOMPRA", 10}, {"prcompra_DESCONTO", 100}, {"dataCadastro", "2025-01-10"}});
    confere(notaCom({itemDe("F-1", "22.00"), itemDe("F-2", "12.00"), itemDe("F-3", "12.00"), itemDe("F-4", "12.00"),
                     itemDe("NAO-CADASTRADO", "12.00")}),
            false);

    EXPECT_EQ(textosDe(atualizaCusto(grade, true)),
              QStringList({"Linha 2 (produto 2): custo zero, sem markup",
                           "Linha 3 (produto 3): Produto 3 sem data de cadastro.",
                           "Linha 4 (produto 4): desconto de 100%: não há custo base"}));
    EXPECT_EQ(doProduto(1, "PRCOMPRA"), "22.0000");
    EXPECT_EQ(linhasDePreco(), QStringList({"1|0|2026-03-15|22.00",
                                            "1|1|" + CalculaInicioVigencia().toString(Qt::ISODate) + "|33.00"}));
    for (int codigo : {2, 3, 4})
        EXPECT_EQ(doProduto(codigo, "prcompra_base"), "10.0000") << codigo << " left as it was";
}

// The IPI rate is written wherever its texts differ (one decimal against two), and the cost follows.
TEST_F(CatalogueUpdates, IpiRateIsWrittenWhereItsTextsDifferAndTheCostFollows)
{
    produto(1, "F-1", {{"prcompra_IPI", 10}});
    produto(2, "F-2", {{"PRCOMPRA", 7}});
    produto(3, "F-3", {{"prcompra_IPI", 5}});
    ItemNfe comIpi = itemDe("F-1");
    comIpi.ipiGrupo = "IPITrib";
    comIpi.ipiCst = "50";
    comIpi.pIPI = "10.00";
    confere(notaCom({comIpi, itemDe("F-2"), itemDe("F-3")}), false);
    ASSERT_EQ(grade.text(1, kIpiLive) + " " + grade.text(1, kIpiNota), "10,0 10,00");

    EXPECT_TRUE(atualizaIpi(grade).isEmpty());
    EXPECT_EQ(doProduto(1, "prcompra_IPI") + " " + doProduto(1, "PRCOMPRA"), "10.0000 11.0000");
    EXPECT_EQ(doProduto(2, "PRCOMPRA"), "7.0000") << "no IPI on either side: not touched";
    EXPECT_EQ(doProduto(3, "prcompra_IPI") + " " + doProduto(3, "PRCOMPRA"), "0.0000 10.0000")
        << "an invoice without IPI sets the rate to 0";
}

// The invoice's NCM replaces the catalogue's in both columns and marks the product for the ERP; an
// item whose invoice has no NCM keeps the catalogue's.
TEST_F(CatalogueUpdates, NcmGoesIntoBothColumnsAsTheInvoiceWritesIt)
{
    produto(1, "F-1", {{"CL_FISCAL", "2309.10.00"}, {"CODIGONCM", "2309.10.00"}, {"DataModificacao", "2020-01-01"}});
    produto(2, "F-2", {{"CODIGONCM", "OUTRO"}});
    produto(3, "F-3");
    ItemNfe semNcm = itemDe("F-3");
    semNcm.ncm = QString();
    confere(notaCom({itemDe("F-1"), itemDe("F-2"), semNcm}), false);

    EXPECT_EQ(textosDe(atualizaNcm(grade)), QStringList({"Linha 3 (produto 3): a nota não traz o NCM"}));
    EXPECT_EQ(doProduto(1, "CL_FISCAL") + " " + doProduto(1, "CODIGONCM"), "23091000 23091000");
    EXPECT_GT(doProduto(1, "DataModificacao"), "2021") << "marked for the ERP connector";
    EXPECT_EQ(doProduto(2, "CODIGONCM"), "OUTRO") << "the same NCM on both sides: not touched";
    EXPECT_EQ(doProduto(3, "CL_FISCAL"), "23091000");
}

// Every row with a product is written, without marking it for the ERP; no CEST keeps the catalogue's,
// a tax the invoice does not carry writes 0, and a row whose value is no number is left out.
TEST_F(CatalogueUpdates, TaxColumnsAreWrittenWithoutAResync)
{
    produto(1, "F-1");
    execProdutos("UPDATE produtos SET DataModificacao = '2020-01-01 08:00:00', DataSincronia = '2020-01-02 09:00:00'"
                 " WHERE codigo = 1");
    produto(2, "F-2", {{"CEST", "8888888"}});
    produto(3, "F-3");
    ItemNfe simples = itemDe("F-1");
    simples.cest = "2300100";
    simples.icmsGrupo = "ICMSSN900";
    simples.cst = QString();
    simples.csosn = "900";
    simples.pCredSN = "1.2500";
    simples.vCredICMSSN = "2.00";
    simples.ipiGrupo = "IPITrib";
    simples.ipiCst = "50";
    simples.pIPI = "5.00";
    ItemNfe semPis = itemDe("F-2");
    semPis.pisGrupo = "PISQtde";
    ItemNfe cstRuim = itemDe("F-3");
    cstRuim.ipiGrupo = "IPINT";
    cstRuim.ipiCst = "5O";
    confere(notaCom({simples, semPis, itemDe("NAO-CADASTRADO"), cstRuim}), false);

    EXPECT_EQ(textosDe(atualizaTributos(grade)), QStringList({"Linha 4 (produto 3): IPI_CST: não é um número"}));
    const QString colunas = "CONCAT_WS('|', CEST, pCredSN, vCredICMSSN, IPI_P, IPI_CST, PIS_P, PIS_CST, COFINS_P,"
                            " COFINS_CST)";
    EXPECT_EQ(doProduto(1, colunas), "2300100|1.2500|0.50|5.0000|50|1.6500|1|7.6000|1");
    EXPECT_EQ(doProduto(1, "CONCAT(DataModificacao, ' ', DataSincronia)"), "2020-01-01 08:00:00 2020-01-02 09:00:00");
    EXPECT_EQ(doProduto(2, colunas), "8888888|0.0000|0.00|0.0000|0|0.0000|0|7.6000|1");
    EXPECT_EQ(doProduto(3, "COALESCE(IPI_CST, 'nada')"), "nada");
}

class CatalogueButtons : public InvoiceScreenTest {
protected:
    void SetUp() override
    {
        InvoiceScreenTest::SetUp();
        if (!IsSkipped())
            truncateTables({"faunoradb2.Precos"});
    }
    // Reads the file through "Abrir Arquivo".
    void abreArquivo(const QString& arquivo)
    {
        escolhas << arquivo;
        clica("cmd_Avulso");
    }
};

TEST_F(CatalogueButtons, CostAnsweredYesChangesTheCostQueuesPricesAndNamesWhatItLeftOut)
{
    execProdutos("UPDATE produtos SET preco = 15, PRCOMPRA = 10, dataCadastro = '2025-01-10' WHERE codigo = 1");
    Nfe nota = comDiferenca();
    nota.itens << itemDe("F-2", "12.00");
    abre();
    abreArquivo(InvoiceScreenTest::nota("cara.xml", nota));
    ASSERT_EQ(tela->grade().rows(), 3);
    ui.clear();
    ui.answerMsgBox(vbYes);
    clica("CMD_ATUALIZA_CUSTO");
    ASSERT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Atualiza preço de venda também?");
    EXPECT_EQ(ui.msgBoxes()[0].title, "AtualizaCusto");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(ui.msgBoxes()[1].prompt, "Custos Atualizados com Sucesso\r\n\r\nNão atualizados:\r\n"
                                       "Linha 2 (produto 2): custo zero, sem markup");
    EXPECT_EQ(ui.msgBoxes()[1].title, "Atualiza Custo");
    EXPECT_EQ(doProduto(1, "PRCOMPRA"), "11.0000");
    EXPECT_EQ(rowsProdutos("SELECT tipopreco, CAST(Preco AS CHAR) FROM Precos ORDER BY idPrecos"),
              QStringList({"0|11.00", "1|16.50"}));
}

// An invoice that agrees with the catalogue: each button still tells its message and writes nothing.
TEST_F(CatalogueButtons, NothingToChangeStillTellsEachMessage)
{
    abre();
    abreArquivo(nota("igual.xml", aprovada()));
    execProdutos("UPDATE produtos SET DataModificacao = '2020-01-01'"); // after the tax update of the reading
    const struct {
        const char* botao;
        QStringList caixas;
    } casos[] = {
        {"CMD_ATUALIZA_CUSTO", {"Atualiza preço de venda também?", "Custos Atualizados com Sucesso"}},
        {"CMD_ATUALIZA_IPI", {"Aliq. IPI Atualizados com Sucesso"}},
        {"CMD_ATUALIZA_NCM", {"NCM Atualizados com Sucesso"}},
        {"cmd_PISCOFINS", {}},
    };
    for (const auto& c : casos) {
        ui.clear();
        clica(c.botao);
        EXPECT_EQ(ui.prompts(), c.caixas) << c.botao;
    }
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM produtos WHERE DataModificacao > '2020-01-01'"), QStringList({"0"}));
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM Precos"), QStringList({"0"}));
}

// The tax columns follow every reading while "GRAVA PIS / COFINS / ICMS" is ticked, and only then.
TEST_F(CatalogueButtons, TaxUpdateFollowsAReadingOnlyWhileTicked)
{
    const QString arquivo = nota("a.xml", aprovada());
    abre();
    abreArquivo(arquivo);
    EXPECT_EQ(dialogos.value(0).folder, programFolder());
    EXPECT_EQ(doProduto(1, "PIS_P"), "1.6500");

    execProdutos("UPDATE produtos SET PIS_P = NULL");
    marca("CHK_PISCOFINS");
    ASSERT_FALSE(child<QCheckBox>(tela.get(), "CHK_PISCOFINS")->isChecked());
    abreArquivo(arquivo);
    EXPECT_EQ(tela->grade().rows(), 2);
    EXPECT_EQ(doProduto(1, "COALESCE(PIS_P, 'nada')"), "nada");
    EXPECT_TRUE(ui.prompts().isEmpty()) << ui.prompts().join(" | ").toStdString();
}

} // namespace
