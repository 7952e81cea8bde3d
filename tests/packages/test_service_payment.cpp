// The service payment dialog against the central database: splits over card, cash and coupon, the
// coupon checks and claim, the authorization checks, the hand-over in Parametro and the contingency
// store when the central database cannot be reached (PaymentDbTest over CoreDbTest).
#include "PaymentTestSupport.h"

#include "core/screens/PaymentClaim.h"
#include "packages/RECEBIMENTO.h"
#include "packages/ServicePayment.h"
#include "platform/LocalDb.h"
#include "support/RealEvents.h"
#include "support/OrdinaryUser.h"
#include "support/SilentLink.h"

#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace faunora;
using namespace faunora::test;

namespace {

class ServicePayment : public PaymentDbTest {
protected:
    void SetUp() override
    {
        PaymentDbTest::SetUp();
        Parametro[1] = QStringLiteral("1 - 15/03/2026 - 7 - REX");
        Parametro[3] = QStringLiteral("TOSA AVULSO");
    }
    std::unique_ptr<RECEBIMENTO> openPayment(double due)
    {
        Parametro[2] = due;
        return std::make_unique<RECEBIMENTO>();
    }
    static void coupon(const QString& code, double valor, const QVariant& validade, const QString& tipo = "SERVICO",
                       int utilizado = 0)
    {
        execClientes("INSERT INTO cupons (cupom, idcampanha, utilizado, Validade, VALOR, TIPO, TEXTO) VALUES (?, 1, ?, ?, ?, ?, ?)",
                     {code, utilizado, validade, valor, tipo, "Desconto " + code});
    }
    // Types the code and presses Enter; an accepted coupon is confirmed with the CPF given.
    void enterCoupon(RECEBIMENTO* dialog, const QString& code, bool accept = true)
    {
        if (accept) {
            ui.answerMsgBox(vbYes);
            ui.answerInputBox(QStringLiteral("12345678909"));
        }
        type(dialog, "TXT_CODIGO", code);
        enter(box(dialog, "TXT_CODIGO"));
    }
    static QString couponUse(const QString& code)
    {
        CentralDb db(testCnStringClientes());
        QSqlQuery q = db.query("SELECT utilizado, IFNULL(cpf_utilizado, ''), IFNULL(lojautilizado, 0) FROM cupons WHERE cupom = ?",
                               {code});
        q.next();
        return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join('|');
    }
};

} // namespace

TEST_F(ServicePayment, SplitsWriteOneRowPerTypeAndHandBackTheTotal)
{
    const struct {
        double due;
        const char *credit, *debit, *cash;
        const char *troco, *total;
        QStringList rows;
    } cases[] = {
        {100, "50,00", "0,00", "70,00", "20,00", "100,00", {"CREDITO 50 423360-8 777001", "DINHEIRO 50"}},
        // The change never exceeds the cash: the card's overpayment stays in the total.
        {100, "150,00", "0,00", "10,00", "10,00", "150,00", {"CREDITO 150 423360-8 777001", "DINHEIRO 0"}},
        {35.5, "0,00", "0,00", "50", "14,50", "35,50", {"DINHEIRO 35.5"}},
        {80, "30,00", "50,00", "0,00", "0,00", "80,00", {"CREDITO 30 423360-8 777001", "DEBITO 50 423360-8 888002"}},
    };
    for (const auto& c : cases) {
        truncateTables({"faunoradb4.recebimentoAntigo"});
        Parametro[8] = QStringLiteral("999999-9"); // an earlier payment's code
        auto dialog = openPayment(c.due);
        EXPECT_FALSE(box(dialog.get(), "TXT_RECEBER")->isEnabled());
        type(dialog.get(), "TXT_CREDITO", c.credit);
        type(dialog.get(), "TXT_CREDITO_AUTORIZACAO", "777001");
        type(dialog.get(), "TXT_DEBITO", c.debit);
        type(dialog.get(), "TXT_DEBITO_AUTORIZACAO", "888002");
        type(dialog.get(), "TXT_DINHEIRO", c.cash);
        click(dialog.get(), "CMD_CONFIRMA");
        EXPECT_EQ(box(dialog.get(), "TXT_TROCO")->text(), c.troco) << c.credit;
        EXPECT_EQ(Parametro[0].toString(), c.total) << c.credit;
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(paymentRows(), c.rows) << c.credit;
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << qPrintable(ui.lastPrompt());
    }
    // Two cards: the hand-over describes the later row, the debit; cash alone leaves no code behind.
    EXPECT_EQ(Parametro[8].toString(), "423360-8");
    EXPECT_EQ(Parametro[9].toString(), "50,00 - DEBITO");
    auto cashOnly = openPayment(10);
    type(cashOnly.get(), "TXT_DINHEIRO", "10,00");
    click(cashOnly.get(), "CMD_CONFIRMA");
    EXPECT_EQ(Parametro[8].toString(), "");
    EXPECT_EQ(Parametro[9].toString(), "");
}

TEST_F(ServicePayment, RowsCarryTheStoreUserNoteAndKind)
{
    auto dialog = openPayment(80.5);
    EXPECT_EQ(box(dialog.get(), "TXT_RECEBER")->text(), "80,50");
    EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text(), "007 - ATENDENTE");
    type(dialog.get(), "TXT_CREDITO", "80,50");
    type(dialog.get(), "TXT_CREDITO_AUTORIZACAO", "A1");
    click(dialog.get(), "CMD_CONFIRMA");
    CentralDb db(testCnStringClientes());
    QSqlQuery q = db.query("SELECT loja, funcionario, valor, baixado, responsavel, obs, TIPOSERVICO, data IS NOT NULL"
                           " FROM recebimentoAntigo");
    ASSERT_TRUE(q.next());
    QStringList row;
    for (int i = 0; i < 8; ++i)
        row << q.value(i).toString();
    EXPECT_EQ(row, (QStringList{"12", "007 - ATENDENTE", "80.5", "0", "", "1 - 15/03/2026 - 7 - REX", "TOSA AVULSO", "1"}));
}

TEST_F(ServicePayment, NothingEnteredOnNothingDueWritesNothing)
{
    auto dialog = openPayment(0);
    EXPECT_TRUE(box(dialog.get(), "TXT_RECEBER")->isEnabled()) << "the amount due is typed";
    click(dialog.get(), "CMD_CONFIRMA");
    EXPECT_EQ(Parametro[0].toString(), "0,00");
    EXPECT_TRUE(paymentRows().isEmpty());
}

TEST_F(ServicePayment, AmountsMustBeNumbersOfZeroOrMore)
{
    const struct {
        const char *box, *text;
    } cases[] = {
        {"TXT_CREDITO", "-50,00"}, // with 150 cash on 100 due this once wrote a cash row of 150
        {"TXT_DINHEIRO", "abc"},
        {"TXT_RECEBER", "-10"},
    };
    for (const auto& c : cases) {
        ui.clear();
        auto dialog = openPayment(0);
        type(dialog.get(), "TXT_RECEBER", "100,00");
        type(dialog.get(), "TXT_CREDITO_AUTORIZACAO", "1");
        type(dialog.get(), "TXT_DINHEIRO", "150,00");
        type(dialog.get(), c.box, c.text);
        click(dialog.get(), "CMD_CONFIRMA");
        ASSERT_EQ(ui.msgBoxes().size(), 1) << c.box;
        EXPECT_EQ(ui.lastPrompt(), "VALOR INVALIDO: DIGITE UM VALOR DE ZERO OU MAIS");
        EXPECT_EQ(Parametro[0].toInt(), 0);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(paymentRows().isEmpty());
}

TEST_F(ServicePayment, ShortPaymentsAndMissingAuthorizationsKeepTheDialogOpen)
{
    const struct {
        const char *credit, *creditAuth, *debit, *debitAuth;
        const char* message;
        const char* focus;
    } cases[] = {
        {"50,00", "1", "0,00", "", "VALOR RECEBIDO E MENOR QUE SALDO", nullptr},
        {"100,00", "   ", "0,00", "", "Prencher o numero da Autorização do Cartão", "TXT_CREDITO_AUTORIZACAO"},
        {"60,00", "", "40,00", "", "Prencher o numero da Autorização do Cartão", "TXT_CREDITO_AUTORIZACAO"},
        {"60,00", "1", "40,00", " ", "Prencher o numero da Autorização do Cartão", "TXT_DEBITO_AUTORIZACAO"},
    };
    for (const auto& c : cases) {
        ui.clear();
        auto dialog = openPayment(100);
        type(dialog.get(), "TXT_CREDITO", c.credit);
        type(dialog.get(), "TXT_CREDITO_AUTORIZACAO", c.creditAuth);
        type(dialog.get(), "TXT_DEBITO", c.debit);
        type(dialog.get(), "TXT_DEBITO_AUTORIZACAO", c.debitAuth);
        click(dialog.get(), "CMD_CONFIRMA");
        ASSERT_EQ(ui.msgBoxes().size(), 1) << c.credit;
        EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui.msgBoxes()[0].buttons, int(vbCritical));
        EXPECT_EQ(ui.msgBoxes()[0].title, "ATENCAO");
        if (c.focus) {
            EXPECT_EQ(dialog->focusWidget(), box(dialog.get(), c.focus));
        }
    }
    EXPECT_TRUE(paymentRows().isEmpty());
}

TEST_F(ServicePayment, CancelAsksAndHandsBackZero)
{
    auto dialog = openPayment(50);
    type(dialog.get(), "TXT_DINHEIRO", "50,00");
    ui.answerMsgBox(vbNo);
    click(dialog.get(), "CMD_CANCELA");
    EXPECT_EQ(dialog->result(), 0);
    ui.answerMsgBox(vbYes);
    click(dialog.get(), "CMD_CANCELA");
    ASSERT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "CONFIRMA CANCELAMENTO DO RECEBIMENTO?");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Cancelar");
    EXPECT_EQ(Parametro[0].toInt(), 0);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(paymentRows().isEmpty());
}

TEST_F(ServicePayment, EscAndTheWindowCloseDoNotLeave)
{
    auto dialog = openPayment(50);
    dialog->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box(dialog.get(), "TXT_CREDITO"), &esc);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Parametro[0].toInt(), 0);
    dialog->hide();
}

TEST_F(ServicePayment, CouponChecks)
{
    const QDate today = kPaymentMoment.date();
    coupon("SERV10", 10, today, QString::fromUtf8("serviço"));
    coupon("SEMTIPO", 10, today.addDays(3), "");
    coupon("ONTEM", 10, today.addDays(-1));
    coupon("SEMDATA", 10, QVariant());
    coupon("ZERADA", 10, "0000-00-00");
    coupon("USADO", 10, today.addDays(3), "SERVICO", 1);
    coupon("BRINDE1", 10, today.addDays(3), "BRINDE");
    const struct {
        const char* typed;
        const char* message; // empty: accepted
    } cases[] = {
        {"serv10", ""},
        {"SEMTIPO", ""},
        {"NADA", "CODIGO INVALIDO"},
        {"ONTEM", "CODIGO VENCIDO"},
        {"SEMDATA", "CODIGO VENCIDO"},
        {"ZERADA", "CODIGO VENCIDO"},
        {"USADO", "CODIGO JA FOI UTILIZADO"},
        {"BRINDE1", "Esse Cupom não é aceito para Serviços!\r\nUtilize a Função de Cupom de Brinde na Tela principal"},
    };
    for (const auto& c : cases) {
        ui.clear();
        auto dialog = openPayment(80);
        const bool accepted = *c.message == 0;
        enterCoupon(dialog.get(), c.typed, accepted);
        if (accepted) {
            ASSERT_EQ(ui.msgBoxes().size(), 1) << c.typed;
            EXPECT_EQ(ui.msgBoxes()[0].title, "Confirma?");
            EXPECT_TRUE(ui.lastPrompt().startsWith("CONFIRMA UTILIZACAO DO CUPOM\r\n\r\nDesconto ")) << c.typed;
            EXPECT_EQ(ui.inputBoxes().value(0).prompt, "Digite o CPF do Cliente");
            EXPECT_TRUE(box(dialog.get(), "TXT_CODIGO")->isHidden());
            EXPECT_EQ(box(dialog.get(), "TXT_VALE")->text(), "10,00");
        } else {
            ASSERT_EQ(ui.msgBoxes().size(), 1) << c.typed;
            EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8(c.message));
            EXPECT_FALSE(box(dialog.get(), "TXT_CODIGO")->isHidden());
            EXPECT_EQ(box(dialog.get(), "TXT_VALE")->text(), "0,00");
        }
    }
    EXPECT_EQ(couponUse("SERV10"), "0||0") << "a coupon is only used once the payment is confirmed";
}

// A coupon checked while the coupons table cannot be read (renamed away) is told and stays typed; once
// the table is back, the same Enter or Tab checks it again, and the payment takes it once.
TEST_F(ServicePayment, ACouponCheckThatFailedRunsAgainWhenAskedAgain)
{
    coupon("SERV20", 20, kPaymentMoment.date());
    const struct {
        const char* way;
        Qt::Key key;
    } ways[] = {{"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}};
    for (const auto& w : ways) {
        execClientes("UPDATE cupons SET utilizado = 0, cpf_utilizado = NULL, lojautilizado = NULL");
        truncateTables({"faunoradb4.recebimentoAntigo"});
        ui.clear();
        auto dialog = openPayment(80);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QLineEdit* code = box(dialog.get(), "TXT_CODIGO");
        clickAt(code);
        typeKeys(code, "SERV20");
        execClientes("RENAME TABLE cupons TO cupons_fora");
        {
            const auto back = qScopeGuard([] { execClientes("RENAME TABLE cupons_fora TO cupons"); });
            QTest::keyClick(code, w.key);
        }
        EXPECT_TRUE(!ui.msgBoxes().isEmpty() && ui.lastPrompt().contains("A tela continua aberta"))
            << w.way << ": " << ui.lastPrompt().toStdString();
        EXPECT_TRUE(code->isVisible()) << w.way;
        EXPECT_EQ(code->text(), "SERV20");

        ui.clear();
        ui.answerMsgBox(vbYes);
        ui.answerInputBox(QStringLiteral("12345678909"));
        clickAt(code);
        QTest::keyClick(code, w.key);
        ASSERT_EQ(ui.msgBoxes().size(), 1) << w.way;
        EXPECT_EQ(ui.msgBoxes()[0].title, "Confirma?");
        EXPECT_EQ(box(dialog.get(), "TXT_VALE")->text(), "20,00") << w.way;
        type(dialog.get(), "TXT_DINHEIRO", "60,00");
        click(dialog.get(), "CMD_CONFIRMA");
        EXPECT_EQ(paymentRows(), (QStringList{"DINHEIRO 60", "VALE 20"})) << w.way;
        EXPECT_EQ(couponUse("SERV20"), "1|12345678909|12") << w.way;
    }
}

TEST_F(ServicePayment, CouponsAsAmountOrFraction)
{
    const QDate today = kPaymentMoment.date();
    coupon("DEZPORCENTO", 0.1, today);
    coupon("CINQUENTA", 50, today);

    auto fraction = openPayment(80);
    enterCoupon(fraction.get(), "DEZPORCENTO");
    EXPECT_EQ(box(fraction.get(), "TXT_VALE")->text(), "8,00");
    type(fraction.get(), "TXT_DINHEIRO", "72,00");
    click(fraction.get(), "CMD_CONFIRMA");
    EXPECT_EQ(paymentRows(), (QStringList{"DINHEIRO 72", "VALE 8"}));
    EXPECT_EQ(ui.lastPrompt(), "Código baixado com sucesso. Pode inutilizar o cupom!");
    EXPECT_EQ(couponUse("DEZPORCENTO"), "1|12345678909|12");

    truncateTables({"faunoradb4.recebimentoAntigo"});
    auto amount = openPayment(30);
    enterCoupon(amount.get(), "cinquenta");
    click(amount.get(), "CMD_CONFIRMA");
    EXPECT_EQ(box(amount.get(), "TXT_TROCO")->text(), "0,00");
    EXPECT_EQ(Parametro[0].toString(), "50,00");
    EXPECT_EQ(paymentRows(), QStringList{"VALE 50"});
    EXPECT_EQ(couponUse("CINQUENTA"), "1|12345678909|12") << "claimed by its stored code, whatever the case typed";
}

TEST_F(ServicePayment, FractionCouponTakenBeforeTheAmountDueIsWorthNothing)
{
    coupon("DEZPORCENTO", 0.1, kPaymentMoment.date());
    auto dialog = openPayment(0);
    enterCoupon(dialog.get(), "DEZPORCENTO");
    EXPECT_EQ(box(dialog.get(), "TXT_VALE")->text(), "0,00");
    type(dialog.get(), "TXT_RECEBER", "80,00");
    type(dialog.get(), "TXT_DINHEIRO", "80,00");
    click(dialog.get(), "CMD_CONFIRMA");
    EXPECT_EQ(paymentRows(), QStringList{"DINHEIRO 80"});
    EXPECT_EQ(couponUse("DEZPORCENTO"), "0||0");
}

TEST_F(ServicePayment, TwoCountersConfirmingOneCouponOnlyOneGetsIt)
{
    coupon("UNICO", 20, kPaymentMoment.date());
    auto first = openPayment(20);
    auto second = openPayment(20);
    enterCoupon(first.get(), "UNICO");
    enterCoupon(second.get(), "UNICO");
    click(first.get(), "CMD_CONFIRMA");
    ui.clear();
    click(second.get(), "CMD_CONFIRMA");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), "CODIGO JA FOI UTILIZADO");
    EXPECT_EQ(paymentRows(), QStringList{"VALE 20"}) << "the lost claim writes nothing";
    EXPECT_NE(second->result(), QDialog::Accepted);
    // The second counter takes the money instead.
    EXPECT_FALSE(box(second.get(), "TXT_CODIGO")->isHidden());
    type(second.get(), "TXT_DINHEIRO", "20,00");
    click(second.get(), "CMD_CONFIRMA");
    EXPECT_EQ(paymentRows(), (QStringList{"VALE 20", "DINHEIRO 20"}));

    // Only one of two concurrent claims passes the single conditional statement.
    coupon("CORRIDA", 20, kPaymentMoment.date());
    EXPECT_EQ(claimServiceCoupon("CORRIDA", "1", 12, kPaymentMoment.date()), CouponClaim::Claimed);
    EXPECT_EQ(claimServiceCoupon("CORRIDA", "2", 13, kPaymentMoment.date()), CouponClaim::AlreadyUsed);
    EXPECT_EQ(couponUse("CORRIDA"), "1|1|12");
}

namespace {

// What a payment pays for, as its opener claims it: always free, its state written where the test reads it.
class WatchedClaim : public PaymentClaim {
public:
    explicit WatchedClaim(QString* state) : m_state(state) {}
    bool claim(double, const QString&) override
    {
        *m_state = "claimed";
        return true;
    }
    void giveBack(double) override { *m_state = "given back"; }
    void settle(double) override { *m_state = "settled"; }

private:
    QString* m_state;
};

int keptInContingency() { return LocalDb("CADASTRO_97").scalar("SELECT COUNT(*) FROM CONTINGENCIA").toInt(); }

} // namespace

// Nothing waits for the clerk between a claim and its money, so a run ended while a message waits (a
// kill, a power cut) leaves nothing half-made: what is paid for goes back before the clerk is told the
// coupon was taken by another counter.
TEST_F(ServicePayment, NoMessageWaitsBetweenAClaimAndItsMoney)
{
    QStringList seen;
    coupon("UNICO", 20, kPaymentMoment.date());
    auto first = openPayment(20);
    auto second = openPayment(20);
    QString claimed;
    handPaymentClaim(second.get(), new WatchedClaim(&claimed));
    enterCoupon(first.get(), "UNICO");
    enterCoupon(second.get(), "UNICO");
    click(first.get(), "CMD_CONFIRMA");
    ui.atEachBox = [&](const MsgBoxCall& box) { seen << box.prompt + " <" + claimed + ">"; };
    click(second.get(), "CMD_CONFIRMA");
    EXPECT_EQ(seen, QStringList{"CODIGO JA FOI UTILIZADO <given back>"});
}

TEST_F(ServicePayment, ACouponTypedBeforeMidnightThatExpiresIsNotTakenAfterIt)
{
    coupon("MEIANOITE", 20, kPaymentMoment.date());
    setClockForTests(QDateTime(kPaymentMoment.date(), QTime(23, 59)));
    auto dialog = openPayment(20);
    enterCoupon(dialog.get(), "MEIANOITE");
    EXPECT_EQ(box(dialog.get(), "TXT_VALE")->text(), "20,00");
    setClockForTests(QDateTime(kPaymentMoment.date().addDays(1), QTime(0, 1)));
    ui.clear();
    click(dialog.get(), "CMD_CONFIRMA");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), "CODIGO VENCIDO");
    EXPECT_TRUE(paymentRows().isEmpty());
    EXPECT_EQ(couponUse("MEIANOITE"), "0||0");
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST_F(ServicePayment, UnreachableServerKeepsEachRowInContingency)
{
    Acesso[3] = QStringLiteral("007 - D'ÁVILA");
    Parametro[1] = QStringLiteral("PET'S \\ 50%");
    const QString reachable = CnStringClientes;
    CnStringClientes.replace(QRegularExpression("Socket=[^;]*"), "Socket=/nonexistent/faunora.sock");
    auto dialog = openPayment(100.5);
    type(dialog.get(), "TXT_CREDITO", "80,50");
    type(dialog.get(), "TXT_CREDITO_AUTORIZACAO", "A'1\\");
    type(dialog.get(), "TXT_DINHEIRO", "20,00");
    QStringList keptWhenTold;
    ui.atEachBox = [&keptWhenTold](const MsgBoxCall&) { keptWhenTold << QString::number(keptInContingency()); };
    click(dialog.get(), "CMD_CONFIRMA");
    ui.atEachBox = nullptr;
    CnStringClientes = reachable;
    EXPECT_EQ(keptWhenTold, (QStringList{"2", "2"})) << "told once every row of the payment is kept";

    const QString message = "Por instabilidade de sistema, a baixa do pagamento foi realizada em Contingencia";
    EXPECT_EQ(ui.prompts(), (QStringList{message, message}));
    EXPECT_EQ(Parametro[0].toString(), "100,50");
    EXPECT_EQ(Parametro[8].toString(), "423360-8");
    EXPECT_TRUE(paymentRows().isEmpty());

    QStringList statements;
    {
        LocalDb local("CADASTRO_97");
        QSqlQuery q = local.query("SELECT SQL, DATA_HORA FROM CONTINGENCIA ORDER BY ID");
        while (q.next()) {
            statements << q.value(0).toString();
            EXPECT_EQ(q.value(1).toString(), "2026-03-15 14:32:09");
        }
    }
    ASSERT_EQ(statements.size(), 2);
    EXPECT_TRUE(statements[0].startsWith("INSERT INTO `recebimentoAntigo` (`loja`, `funcionario`, `valor`, `tipo`, "
                                         "`baixado`, `responsavel`, `obs`, `codigoFinal`, `Autorizacao`, `TIPOSERVICO`, "
                                         "`chaveRecebimento`) VALUES  ('12', "));
    EXPECT_TRUE(statements[0].contains(QRegularExpression("','TOSA AVULSO','[0-9a-f-]{36}:CREDITO'\\) ON DUPLICATE KEY UPDATE "
                                                          "`chaveRecebimento` = `chaveRecebimento`;$")))
        << statements[0].toStdString();
    // Run later against the central schema, each inserts exactly the row it stands for, once however
    // often it is run.
    CentralDb db(testCnStringClientes());
    for (int run = 0; run < 2; ++run)
        for (const QString& statement : statements)
            db.execute(statement);
    QSqlQuery q = db.query("SELECT loja, funcionario, valor, tipo, baixado, obs, codigoFinal, Autorizacao, TIPOSERVICO"
                           " FROM recebimentoAntigo ORDER BY idrecebimento");
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 9; ++i)
            row << q.value(i).toString();
        rows << row;
    }
    EXPECT_EQ(rows, (QList<QStringList>{
                        {"12", "007 - D'ÁVILA", "80.5", "CREDITO", "0", "PET'S \\ 50%", "423360-8", "A'1\\", "TOSA AVULSO"},
                        {"12", "007 - D'ÁVILA", "20", "DINHEIRO", "0", "PET'S \\ 50%", "", " ", "TOSA AVULSO"},
                    }));
}

namespace {

// The counter's payments over a link to the server that falls silent: the first payment of the pool's
// connection prepares the statements (the ordinary case: a counter's next payment sends them already
// prepared), and the next one is confirmed with the link silent past the answer wait; the link speaks
// again once the dialog has answered, and what it held lands then.
class ServicePaymentAnswerLost : public ServicePayment {
protected:
    void SetUp() override
    {
        ServicePayment::SetUp();
        if (IsSkipped())
            return;
        link = std::make_unique<SilentLink>();
        if (!link->ready())
            GTEST_SKIP() << "no test server socket to link to";
        CnStringClientes = link->connectionText(testCnStringClientes());
        coupon("AQUECE", 5, kPaymentMoment.date());
        auto first = openPayment(10);
        enterCoupon(first.get(), "AQUECE");
        type(first.get(), "TXT_DINHEIRO", "5,00");
        click(first.get(), "CMD_CONFIRMA");
        ASSERT_EQ(first->result(), QDialog::Accepted) << qPrintable(ui.prompts().join('\n'));
        truncateTables({"faunoradb4.recebimentoAntigo"});
        ui.clear();
    }
    void TearDown() override
    {
        if (link)
            link->speak();
        ServicePayment::TearDown();
    }
    // The dialog shown as at the counter, the amount boxes typed and CONFIRMA clicked while the link
    // is silent; it speaks again once the click was handled.
    std::unique_ptr<RECEBIMENTO> shownPayment(double due)
    {
        auto dialog = openPayment(due);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }
    static void typeInto(RECEBIMENTO* dialog, const char* name, const QString& text)
    {
        QLineEdit* target = box(dialog, name);
        clickAt(target);
        typeKeys(target, text);
    }
    void confirmWhileSilent(RECEBIMENTO* dialog)
    {
        link->silence(30000);
        clickAt(dialog->findChild<QPushButton*>("CMD_CONFIRMA"));
        link->speak();
    }
    static QStringList contingency() { return LocalDb("CADASTRO_97").column("SELECT SQL FROM CONTINGENCIA ORDER BY ID"); }

    const ShortStatementBounds bounds{1, 3};
    std::unique_ptr<SilentLink> link;
};

} // namespace

// `A5` → PAGO R$, a split payment confirmed while the server is silent: the first row's insert was
// sent and its answer never came, the second could not reach the server. Each is kept in contingency
// under its key; the clerk is told that the first may be on the server already. The first lands once
// the server goes on, and replaying the contingency then books the second alone: the money once.
TEST_F(ServicePaymentAnswerLost, ASplitPaymentWhoseAnswerIsLostIsBookedOnceWhateverTheContingencyReplays)
{
    auto dialog = shownPayment(100);
    typeInto(dialog.get(), "TXT_CREDITO", "40");
    typeInto(dialog.get(), "TXT_CREDITO_AUTORIZACAO", "777001");
    typeInto(dialog.get(), "TXT_DINHEIRO", "60");
    confirmWhileSilent(dialog.get());

    const QString kept = "Por instabilidade de sistema, a baixa do pagamento foi realizada em Contingencia";
    EXPECT_EQ(ui.prompts(), (QStringList{kept + ". O servidor não respondeu a tempo e pode já ter gravado este pagamento: "
                                                "a Contingencia não o grava duas vezes. Não receba de novo.",
                                         kept}));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Parametro[0].toString(), "100,00");
    EXPECT_TRUE(QTest::qWaitFor([] { return paymentRows() == QStringList{"CREDITO 40 423360-8 777001"}; }, 5000))
        << qPrintable(paymentRows().join('\n'));

    const QStringList statements = contingency();
    ASSERT_EQ(statements.size(), 2);
    CentralDb db(testCnStringClientes());
    for (int run = 0; run < 2; ++run)
        for (const QString& statement : statements)
            db.execute(statement);
    EXPECT_EQ(paymentRows(), (QStringList{"CREDITO 40 423360-8 777001", "DINHEIRO 60"}));
}

// A service coupon confirmed while the server is silent: its mark was sent and its answer never came,
// so it may be used. The payment keeps it and says so (never "receive without the coupon"); confirmed
// again once the server answers, it takes its own mark and records the coupon's row once; cancelled
// instead, it puts the coupon back.
TEST_F(ServicePaymentAnswerLost, ACouponWhoseMarkIsLostStaysInThePaymentUntilItIsConfirmedOrCancelled)
{
    const QString told = "O servidor não respondeu à baixa do cupom, que pode ter sido feita. O cupom continua neste "
                         "recebimento: tecle CONFIRMA de novo quando o servidor voltar (ele não é baixado duas vezes) ou "
                         "CANCELA para devolvê-lo.";
    const struct {
        const char* then;
        QStringList rows;
        const char* use;
    } cases[] = {
        {"CMD_CONFIRMA", {"DINHEIRO 60", "VALE 20"}, "1|12345678909|12"},
        {"CMD_CANCELA", {}, "0||0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        truncateTables({"faunoradb4.recebimentoAntigo"});
        execClientes("DELETE FROM cupons WHERE cupom = 'SERV20'");
        coupon("SERV20", 20, kPaymentMoment.date());
        ui.clear();
        auto dialog = shownPayment(80);
        enterCoupon(dialog.get(), "SERV20");
        typeInto(dialog.get(), "TXT_DINHEIRO", "60");
        ui.clear();
        confirmWhileSilent(dialog.get());
        EXPECT_EQ(ui.prompts(), QStringList{told});
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(box(dialog.get(), "TXT_VALE")->text(), "20,00") << "the coupon stays in the payment";
        EXPECT_TRUE(paymentRows().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([] { return couponUse("SERV20") == "1|12345678909|12"; }, 5000))
            << "the mark sent never landed";

        ui.clear();
        ui.answerMsgBox(vbYes); // the cancel's question
        clickAt(dialog->findChild<QPushButton*>(c.then));
        EXPECT_EQ(paymentRows(), c.rows);
        EXPECT_EQ(couponUse("SERV20"), c.use);
        EXPECT_FALSE(dialog->isVisible());
    }
}

namespace {

// The booking the payment is for, as its opener claims it: free at the first CONFIRMA, paid by
// another counter by the next one.
class PaidElsewhereAfterFirstTry : public PaymentClaim {
public:
    bool claim(double, const QString&) override { return m_claims++ == 0; }
    void giveBack(double) override {}
    void settle(double) override {}

private:
    int m_claims = 0;
};

} // namespace

// A booking's payment whose coupon mark was lost, confirmed again once another counter had paid the
// booking: the dialog records nothing and closes, and the coupon this payment may have used goes back
// with it, as CANCELA would have put it back.
TEST_F(ServicePaymentAnswerLost, ACouponWhoseMarkIsLostGoesBackWhenAnotherCounterPaidFirst)
{
    coupon("SERV20", 20, kPaymentMoment.date());
    auto dialog = shownPayment(80);
    handPaymentClaim(dialog.get(), new PaidElsewhereAfterFirstTry);
    enterCoupon(dialog.get(), "SERV20");
    typeInto(dialog.get(), "TXT_DINHEIRO", "60");
    confirmWhileSilent(dialog.get());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([] { return couponUse("SERV20") == "1|12345678909|12"; }, 5000))
        << "the mark sent never landed";

    clickAt(dialog->findChild<QPushButton*>("CMD_CONFIRMA"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(paymentRows().isEmpty());
    EXPECT_EQ(couponUse("SERV20"), "0||0");
}

// `A3` → RECEBER VET/TRANSP → R$ 162,00 in cash → CONFIRMA while the server does not answer, at a
// counter whose contingency file is another clerk's: the row's answer is lost (it may be on the
// server) and its copy cannot be kept. The dialog stays, its claim held under the payment's key,
// and the amounts as they were sent. CONFIRMA again finishes the payment once. CANCELA first finds
// out what the server holds: the money there, it says so and stays for CONFIRMA; the server silent,
// it says it cannot know and stays; nothing there, it cancels and gives the claim back.
TEST_F(ServicePaymentAnswerLost, APaymentThatMayBeOnTheServerIsFinishedOnceOrCancelledOnlyWhenNothingStands)
{
    if (!OrdinaryUser::possible())
        GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
    const QString stands = "O PAGAMENTO DESTE RECEBIMENTO JÁ ESTÁ GRAVADO E NÃO PODE SER CANCELADO. TECLE CONFIRMA PARA "
                           "CONCLUIR O RECEBIMENTO: NADA É GRAVADO DUAS VEZES.";
    const QString unknown = "O SERVIDOR NÃO RESPONDEU E NÃO SE SABE SE O PAGAMENTO FOI GRAVADO: O RECEBIMENTO NÃO PODE SER "
                            "CANCELADO AGORA. TECLE CONFIRMA PARA CONCLUÍ-LO (NADA É GRAVADO DUAS VEZES) OU CANCELA DE NOVO "
                            "QUANDO O SERVIDOR VOLTAR.";
    const struct {
        const char* what;
        bool lands;
        QStringList presses; // "CANCELA*": CANCELA while the server is still silent
        QStringList told;
        const char* claim;
        QStringList rows;
    } cases[] = {
        {"CONFIRMA again", true, {"CMD_CONFIRMA"}, {}, "settled", {"DINHEIRO 162"}},
        {"CANCELA with the money on the server", true, {"CMD_CANCELA", "CMD_CONFIRMA"}, {stands}, "settled", {"DINHEIRO 162"}},
        {"CANCELA with nothing on the server", false, {"CANCELA*", "CMD_CANCELA"}, {unknown}, "given back", {}},
    };
    const QString contingencyFile = LocalDb::pathOf("CADASTRO_97");
    LocalDb{"CADASTRO_97"}; // made as the store's file is, before the clerk comes
    LocalDb::closeAll();
    ASSERT_TRUE(OrdinaryUser::shareWithShop(QFileInfo(contingencyFile).absolutePath()));
    ASSERT_TRUE(OrdinaryUser::give(contingencyFile, OrdinaryUser::kOtherClerk, 0644));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        truncateTables({"faunoradb4.recebimentoAntigo"});
        if (!link) { // the last case dropped it
            link = std::make_unique<SilentLink>();
            CnStringClientes = link->connectionText(testCnStringClientes());
        }
        auto dialog = shownPayment(162);
        QString claim;
        handPaymentClaim(dialog.get(), new WatchedClaim(&claim));
        typeInto(dialog.get(), "TXT_DINHEIRO", "162");
        const OrdinaryUser clerk(OrdinaryUser::kClerk);
        ui.clear();
        link->silenceAt("INSERT INTO recebimentoAntigo", 30000);
        clickAt(dialog->findChild<QPushButton*>("CMD_CONFIRMA"));
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(ui.lastPrompt().contains("pode ter gravado o pagamento de 162,00 em DINHEIRO, que não pôde ser guardado "
                                             "em contingência: Não foi possível gravar no arquivo local CADASTRO_97.db: o "
                                             "arquivo CADASTRO_97.db pertence a outra conta."))
            << ui.lastPrompt().toStdString();
        EXPECT_EQ(claim, "claimed");
        EXPECT_TRUE(box(dialog.get(), "TXT_DINHEIRO")->isReadOnly()) << "the payment stays as it was sent";
        if (c.lands) {
            link->speak();
            EXPECT_TRUE(QTest::qWaitFor([] { return paymentRows() == QStringList{"DINHEIRO 162"}; }, 5000));
        }
        ui.clear();
        for (const QString& press : c.presses) {
            if (press == "CMD_CANCELA" && !c.lands && link) {
                link.reset(); // what it held never reaches the server
                CnStringClientes = testCnStringClientes();
            }
            if (press.startsWith("CMD_CANCELA") || press == "CANCELA*")
                ui.answerMsgBox(vbYes);
            clickAt(dialog->findChild<QPushButton*>(press == "CANCELA*" ? "CMD_CANCELA" : press));
        }
        QStringList told = ui.prompts();
        told.removeAll("CONFIRMA CANCELAMENTO DO RECEBIMENTO?");
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(claim, c.claim);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(paymentRows(), c.rows);
        EXPECT_EQ(contingency(), QStringList());
    }
}
