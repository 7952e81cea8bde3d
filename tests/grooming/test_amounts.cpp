// A grooming service priced with cents (the Monday-to-Wednesday price, 49,50) keeps them on every
// screen and in every stored amount, from the booking on the grid through arrival, the groomers'
// report and the payment to the cash closing, driven as the store's staff drive the screens.
#include "core/messaging/TextMessages.h"
#include "grooming/AgendaRepository.h"
#include "grooming/AmountBoxes.h"
#include "grooming/AppointmentDetail.h"
#include "grooming/Form1.h"
#include "grooming/GroomingBook.h"
#include "GroomingServiceTest.h"
#include "support/RealEvents.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

const QDate kBookingDay(2024, 3, 6);

class Amounts_ : public GroomingServiceTest {
protected:
    void SetUp() override
    {
        GroomingServiceTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.recebimentoAntigo", "faunoradb4.campanha", "faunoradb4.cupons"});
        execClientes("INSERT INTO tabelaPreco (idraca, idservico, PRECO, preco_promo, ativo) VALUES (1, 1, 55, 49.5, 1)");
        setClockForTests(QDateTime(kBookingDay, QTime(10, 0)));
    }

    // Enter pressed `times` times, each in the box that has the focus then.
    static void enterTimes(int times)
    {
        for (int i = 0; i < times; ++i)
            pressEnter(QApplication::focusWidget());
    }
    // The detail screen of the slot, opened by a double-click on it, where `act` presses its button.
    void openSlot(Form1& grid, const std::function<void(QWidget*)>& act)
    {
        onShow["Form3"] = [act](QWidget* detail) {
            showActive(detail);
            act(detail);
        };
        doubleClickAt(child(&grid, "Label1(101)"));
    }
    static QVariant column(const QString& name) { return lerColunaAgendamento(linhaAgendamento, name); }
};

TEST_F(Amounts_, ABookingOfFortyNineFiftyIsPaidAndClosedAtFortyNineFifty)
{
    Form1 grid;
    grid.show();
    onShow["Form2"] = [](QWidget* form) {
        showActive(form);
        typeInto(form, "Text4", "987654321");
        typeInto(form, "Text1", "rex");
        pressEnter(QApplication::focusWidget()); // on to the breed
        typeKeys(QApplication::focusWidget(), "poodle");
        pressEnter(QApplication::focusWidget()); // leaving the breed loads its prices
        typeKeys(QApplication::focusWidget(), "ana");
        clickAt(child(form, "Command1")); // BANHO
    };
    doubleClickAt(child(&grid, "Label1(101)"));
    ASSERT_EQ(shown.first(), "Form2");
    EXPECT_DOUBLE_EQ(column("VALOR").toDouble(), 49.5);
    ASSERT_TRUE(stub.waitForRequests(1, 2000));
    EXPECT_TRUE(stub.requests().first().target.contains("ValorMinimo%3A49%2C50"));

    // Arrival: the values dialog shows the price's units and cents and hands them back whole.
    QStringList arrival;
    onShow["frm_Valor"] = [&](QWidget* dialog) {
        showActive(dialog);
        arrival << text(dialog, "Text2") << text(dialog, "Text3");
        enterTimes(4);
    };
    openSlot(grid, [](QWidget* detail) {
        EXPECT_EQ(text(detail, "txt_VALORservico"), "49,50");
        EXPECT_EQ(text(detail, "Text13"), "49,50");
        clickAt(child(detail, "Command1")); // &CHEGOU
    });
    EXPECT_EQ(arrival, (QStringList{"49", "50"}));
    EXPECT_EQ(column("STATUS").toInt(), 1);
    EXPECT_DOUBLE_EQ(column("VALOR").toDouble(), 49.5);

    openSlot(grid, [](QWidget* detail) { clickAt(child(detail, "Command2")); }); // &ANDAMENTO
    EXPECT_EQ(column("STATUS").toInt(), 2);

    // Ready: the groomers' report starts from the detail's amounts, cents included.
    QStringList report;
    onShow["Form4"] = [&](QWidget* form) {
        showActive(form);
        report << text(form, "Text2") << text(form, "Text3");
        typeInto(form, "Text1", "a");
        pressEnter(QApplication::focusWidget());
        typeKeys(QApplication::focusWidget(), "a");
        enterTimes(6); // ID2, then the five answers as they stand
    };
    openSlot(grid, [](QWidget* detail) { clickAt(child(detail, "Command3")); }); // &PRONTO
    EXPECT_EQ(report, (QStringList{"49", "50"}));
    EXPECT_EQ(column("STATUS").toInt(), Avisado);
    EXPECT_DOUBLE_EQ(column("VALOR").toDouble(), 49.5);

    // Payment of exactly what is open.
    QString due;
    onShow["RECEBIMENTO"] = [&](QWidget* payment) {
        showActive(payment);
        due = text(payment, "TXT_RECEBER");
        clickAt(child(payment, "CMD_DINHEIRO"));
        typeKeys(QApplication::focusWidget(), "49,50");
        clickAt(child(payment, "CMD_CONFIRMA"));
    };
    openSlot(grid, [](QWidget* detail) { clickAt(child(detail, "Command10")); }); // PAG&O R$
    EXPECT_EQ(due, "49,50");
    EXPECT_DOUBLE_EQ(column("PAGO_VALOR").toDouble(), 49.5);
    CentralDb central(testCnStringClientes());
    EXPECT_DOUBLE_EQ(central.scalar("SELECT sum(valor) FROM recebimentoAntigo WHERE tipo = 'DINHEIRO'").toDouble(), 49.5);

    // Nothing is left open, so the pet may go home.
    openSlot(grid, [](QWidget* detail) {
        EXPECT_EQ(text(detail, "txt_PAGOvalor"), "49,50");
        EXPECT_EQ(text(detail, "Text13"), "0,00");
        clickAt(child(detail, "Command8")); // &FOI EMBORA
    });
    EXPECT_EQ(column("STATUS").toInt(), FoiEmbora);

    // The cash closing lists and totals the 49,50 taken, and closes it.
    std::unique_ptr<QWidget> closing(createScreen("RECEBIMENTO_CAIXA"));
    showActive(closing.get());
    auto* rows = child<QTableWidget>(closing.get(), "Flex1");
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->item(0, 3)->text(), "49,50");
    EXPECT_EQ(child<QLabel>(closing.get(), "LBL_DINHEIRO")->text(), "49,50");
    clickAt(child(closing.get(), "CMD_FECHAR"));
    EXPECT_EQ(central.scalar("SELECT count(*) FROM recebimentoAntigo WHERE baixado = 1").toInt(), 1);
}

TEST(GroomingAmounts, SplitIntoUnitsAndCentsAndBack)
{
    const struct {
        QVariant valor;
        const char *inteiros, *centavos, *devolvido;
    } cases[] = {
        {49.5, "49", "50", "49,50"}, {"49,50", "49", "50", "49,50"}, {"49,5", "49", "50", "49,50"},
        {45, "45", "00", "45"},      {"12.5", "12", "50", "12,50"},  {-0.5, "-0", "50", "-0,50"},
        {0.05, "0", "05", "0,05"},   {"abc", "abc", "00", "abc"},    {"", "", "00", ""},
    };
    for (const auto& c : cases) {
        const PartesDoValor partes = partesDoValor(c.valor);
        EXPECT_EQ(partes.inteiros, c.inteiros) << c.valor.toString().toStdString();
        EXPECT_EQ(partes.centavos, c.centavos) << c.valor.toString().toStdString();
        EXPECT_EQ(valorDasPartes(partes.inteiros, partes.centavos), c.devolvido) << c.valor.toString().toStdString();
    }
    EXPECT_EQ(valorDasPartes("49", "5"), "49,5");
    // The balance is summed in cents: no trace of a cent is left open.
    EXPECT_EQ(saldoDoAgendamento("0", "10,10", "20,20", "0", "0", "30,30"), 0);
    EXPECT_EQ(saldoDoAgendamento("", "49,50", "0", "0", "0", "49"), 0.5);
}

} // namespace
