// The salesperson report driven as staff drive it (typed boxes, a click on "Processar") over receipts
// of the test chain: who is listed past the cut-off, each period's figures against the store's, the
// newcomers, and what a bad date, a typed store or cut-off, or a store without an address do.
#include "ReportFixture.h"
#include "reports/GradeQuadrante.h"
#include "reports/MetaAcompanhamento.h"
#include "support/Controls.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Days of the four weeks ending 11/12/2026, one in each.
const QDate kSemana1(2026, 11, 16), kSemana4(2026, 12, 8);

class SalespersonReport : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (IsSkipped())
            return;
        loja(1, "CENTRO", 11, "centro@lojas.test");
        loja(2, "JARDIM", 12, "jardim@lojas.test");
    }
    // The screen of store 1 as the menu opens it, shown.
    MetaAcompanhamento* abre()
    {
        tela = new MetaAcompanhamento;
        tela->setAttribute(Qt::WA_DeleteOnClose);
        tela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tela));
        return tela;
    }
    void digita(const char* caixa, const QString& texto)
    {
        auto* box = child<QLineEdit>(tela, caixa);
        clickAt(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeKeys(box, texto);
    }
    void processa() { clickAt(child<QPushButton>(tela, "CMD_Processar")); }
    QStringList nomes() const
    {
        QStringList lista;
        for (int l = GradeQuadrante::kPrimeiraLinha; l < tela->grade().linhas(); ++l)
            lista << tela->grade().texto(l, 0);
        return lista;
    }
    // The five cells of period k in a row, joined by "|".
    QString bloco(int linha, int k) const
    {
        QStringList celulas;
        for (int c = GradeQuadrante::bloco(k); c < GradeQuadrante::bloco(k) + 5; ++c)
            celulas << tela->grade().texto(linha, c);
        return celulas.join(u'|');
    }
    int linhaDe(const QString& nome) const { return int(nomes().indexOf(nome)) + GradeQuadrante::kPrimeiraLinha; }

    QPointer<MetaAcompanhamento> tela;
    ScriptedUi ui;
};

} // namespace

TEST_F(SalespersonReport, OnlySalespeoplePastTheCutOffAreListedAndAPeriodBelowItStaysEmpty)
{
    vendedor("11111111111", "ana dez", QDate(2020, 1, 1));
    vendedor("22222222222", "Beto Onze", QDate(2020, 1, 1));
    vendedor("33333333333", "CARLA", QDate(2020, 1, 1));
    vendas(11, kSemana4, "11111111111", 10, 1, 20);  // 10 lines: not more than the cut-off
    vendas(11, kSemana4, "22222222222", 5, 1, 20);   // 11 lines in 8 receipts
    vendas(11, kSemana4, "22222222222", 3, 2, 20);
    vendas(11, kSemana1, "33333333333", 11, 1, 20);  // 11 receipts in the first week
    vendas(12, kSemana4, "11111111111", 30, 1, 20);  // another store's sales do not count here
    abre();
    EXPECT_EQ(child<QComboBox>(tela, "Combo1")->currentText(), "01-CENTRO" + QString(100, ' ') + "centro@lojas.test");
    EXPECT_EQ(child<QLineEdit>(tela, "txt_DataFinal")->text(), "11/12/2026");
    processa();

    EXPECT_EQ(nomes(), QStringList({"BETO ONZE", "CARLA"}));
    const int beto = linhaDe("BETO ONZE"), carla = linhaDe("CARLA");
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(bloco(beto, k), "||||") << "8 receipts in the period are not more than 10: period " << k;
    EXPECT_EQ(bloco(carla, 1), "20,00|1,0|11|220|+");
    EXPECT_EQ(tela->grade().frente(beto, GradeQuadrante::bloco(4) + 4), QColor(255, 0, 0)) << "no mark: red";
    EXPECT_EQ(child<QLabel>(tela, "lbl_periodo(1)")->text(), "14/11/2026 - 20/11/2026");
    EXPECT_EQ(child<QLabel>(tela, "lbl_periodo(4)")->text(), "05/12/2026 - 11/12/2026");

    digita("txt_corte", "dez"); // letters: a cut-off of 0
    processa();
    EXPECT_EQ(nomes(), QStringList({"ANA DEZ", "BETO ONZE", "CARLA"}));
    EXPECT_EQ(bloco(linhaDe("BETO ONZE"), 4), "27,50|1,4|8|220|+");

    QComboBox* lojas = child<QComboBox>(tela, "Combo1");
    clickAt(lojas);
    QTest::keyClick(lojas, Qt::Key_A, Qt::ControlModifier);
    typeKeys(lojas, "xy-CENTRO"); // a typed store that makes no number: store 0, an empty report
    processa();
    EXPECT_TRUE(nomes().isEmpty());
    EXPECT_EQ(bloco(GradeQuadrante::kLinhaReferencia, 4), "||||");
}

TEST_F(SalespersonReport, EachPeriodAgainstTheStoreWithNewcomersInactiveAndUnknownSellers)
{
    vendedor("10000000001", "FABI", QDate(2018, 3, 1));
    vendedor("10000000002", "DANI", QDate(2026, 11, 12)); // 29 days before the last week's end
    vendedor("10000000003", "EDU", QDate(2026, 11, 11));  // 30 days before it
    vendedor("10000000004", "GUGA", QDate(2015, 1, 1), 1); // inactive
    vendedor("10000000005", "HUGO", QVariant(), 0, QVariant()); // no admission or birth date
    vendas(11, kSemana4, "10000000001", 11, 1, 100);
    vendas(11, kSemana4, "10000000002", 11, 1, 50);
    vendas(11, kSemana4, "10000000003", 11, 1, 50);
    vendas(11, kSemana4, "10000000004", 11, 2, 100);
    vendas(11, kSemana1, "10000000005", 11, 1, 10);
    vendas(11, kSemana4, QVariant(), 5, 1, 1000);       // nobody known
    vendas(11, kSemana4, "10000000001", 3, 1, 5000, 1, "C"); // cancelled receipts count nowhere
    abre();
    processa();

    EXPECT_EQ(nomes(), QStringList({"DANI", "EDU", "FABI", "HUGO"})) << "the inactive salesperson has no row";
    const int ref = GradeQuadrante::kLinhaReferencia;
    EXPECT_EQ(tela->grade().texto(ref, 0), "CENTRO");
    // Ticket and items over the identified lines (the inactive one's too); customers and takings over all.
    EXPECT_EQ(bloco(ref, 4), "100,00|1,3|49|9.400|");
    const int fabi = linhaDe("FABI"), dani = linhaDe("DANI"), edu = linhaDe("EDU"), hugo = linhaDe("HUGO");
    EXPECT_EQ(bloco(fabi, 4), "100,00|1,0|11|1.100|+");
    const int tm = GradeQuadrante::bloco(4), pa = tm + 1;
    const QColor azul(0, 0, 255), vermelho(255, 0, 0);
    EXPECT_EQ(tela->grade().frente(fabi, tm), azul) << "equal to the store";
    EXPECT_EQ(tela->grade().fundo(fabi, pa), QColor(255, 200, 200));
    EXPECT_EQ(tela->grade().texto(dani, GradeQuadrante::colunaNovato(4)), "SIM");
    EXPECT_EQ(tela->grade().fundo(dani, tm), QColor(192, 255, 192));
    EXPECT_EQ(tela->grade().frente(dani, tm), vermelho);
    EXPECT_EQ(tela->grade().texto(edu, GradeQuadrante::colunaNovato(4)), "NÃO");
    EXPECT_EQ(tela->grade().fundo(edu, tm), QColor(255, 200, 200));
    EXPECT_EQ(tela->grade().texto(hugo, 1) + tela->grade().texto(hugo, 2), "") << "no dates: the run goes on";
    EXPECT_EQ(tela->grade().texto(hugo, GradeQuadrante::colunaNovato(1)), "NÃO");
    EXPECT_EQ(tela->grade().texto(fabi, 1), "01/03/2018");
    EXPECT_TRUE(tela->grade().negrito(fabi, tm + 3)) << "the top takings of the week";

    // A week without sales: the store row shows no figure of the earlier processing.
    digita("txt_DataFinal", "11122025");
    processa();
    EXPECT_TRUE(nomes().isEmpty());
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(bloco(ref, k), "||||") << k;
    EXPECT_EQ(child<QLabel>(tela, "lbl_periodo(4)")->text(), "05/12/2025 - 11/12/2025");
}

TEST_F(SalespersonReport, AMonthlyProcessingCoversTheFourCalendarMonths)
{
    vendedor("10000000001", "FABI", QDate(2018, 3, 1));
    vendas(11, QDate(2026, 9, 1), "10000000001", 11, 1, 10);
    vendas(11, QDate(2026, 12, 31), "10000000001", 11, 1, 30); // in the future, inside the final month
    vendas(11, QDate(2026, 8, 31), "10000000001", 20, 1, 10);  // before the span
    abre();
    clickAt(child<QRadioButton>(tela, "opt_Mes"));
    processa();
    EXPECT_EQ(tela->dataInicialRelatorio(), QDate(2026, 9, 1));
    EXPECT_EQ(tela->dataFinalRelatorio(), QDate(2026, 12, 31));
    const int fabi = linhaDe("FABI");
    EXPECT_EQ(bloco(fabi, 1), "10,00|1,0|11|110|+");
    EXPECT_EQ(bloco(fabi, 2), "||||");
    EXPECT_EQ(bloco(fabi, 4), "30,00|1,0|11|330|+");
}

TEST_F(SalespersonReport, ABadFinalDateIsSaidAndChangesNothing)
{
    vendedor("10000000001", "FABI", QDate(2018, 3, 1));
    vendas(11, kSemana4, "10000000001", 11, 1, 10);
    abre();
    processa();
    ASSERT_EQ(nomes(), QStringList({"FABI"}));
    digita("txt_DataFinal", "31022026");
    processa();
    EXPECT_EQ(ui.lastPrompt(), "Data Final inválida: digite dia, mês e ano (dd/mm/aaaa).");
    EXPECT_EQ(nomes(), QStringList({"FABI"}));
    EXPECT_EQ(tela->dataFinalRelatorio(), QDate(2026, 12, 11));
}

TEST_F(SalespersonReport, AStoreWithoutAnAddressIsSaidAndTheReportCloses)
{
    execClientes("UPDATE relacaoLojaServico SET email = '' WHERE idServico = 1");
    tela = new MetaAcompanhamento;
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.isNull(); }, 5000));
    EXPECT_EQ(ui.lastPrompt(), "A loja 1 não tem e-mail na relação de lojas: o Relatório Quadrante não pode ser aberto.");
}
