// A grooming job through a store's day on the demo chain: a bath booked in store A's book on a Monday
// (ten percent off: R$ 49,50), the pet's arrival, the groomer's report when it is ready, the payment
// at the service till, the pet gone home, the groomer's totals, the book's day closing and the
// cashier's service cash closing, every screen showing the booked price to the cent.
#include "ChainSupport.h"
#include "platform/Printing.h"
#include "support/HttpStub.h"
#include "support/PdfPages.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace faunora;
using namespace faunora::test;

namespace {

// Store A's book is agenda 6; slot 105 is 10:00 in ANA's column, which bathes.
constexpr int kSlot = 105;
const QString kJoao = QStringLiteral("2222");  // JOAO ATENDENTE: the book
const QString kPaula = QStringLiteral("3333"); // PAULA CAIXA: payments

class GroomingChain : public ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        if (IsSkipped())
            return;
        // Monday 4 March 2024, away from the demo's bookings around the load day.
        setClockForTests(QDateTime(QDate(2024, 3, 4), QTime(10, 15)));
        qputenv("FAUNORA_PRINT_DIR", prints.path().toUtf8());
        setInstalledPrintersForTests(QStringList{"LA_L1_GONDOLAS", "LA_L1_TOSA"});
    }
    void TearDown() override
    {
        setInstalledPrintersForTests(std::nullopt);
        qunsetenv("FAUNORA_PRINT_DIR");
        ChainTest::TearDown();
    }

    // The book's staff log in: JOAO has a message he leaves unread.
    void logIn(const QString& password)
    {
        acts.on("Senha", [this, password](QWidget* prompt) {
            if (password == kJoao)
                ui.answerMsgBox(vbNo); // "VOCE TEM MENSAGENS PENDENTES, DESEJA LER AGORA?"
            typePassword(prompt, password);
        });
    }
    // The booking's slot of the book double-clicked: an empty slot books, a taken one opens the detail
    // screen, whose `act` presses one of its buttons.
    static void doubleClickSlot(QWidget* book) { doubleClickAt(child<QWidget>(book, QString("Label1(%1)").arg(kSlot))); }
    void openBooking(QWidget* book, std::function<void(QWidget*)> act)
    {
        acts.on("Form3", std::move(act));
        doubleClickSlot(book);
    }
    // The text messages the gateway took, as sent.
    QStringList messages() const
    {
        QStringList sent;
        for (const HttpStubRequest& r : gateway.requests()) {
            QByteArray text = r.query().mid(r.query().indexOf("msg=") + 4);
            sent << QString::fromLatin1(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
        }
        return sent;
    }
    static QString box(QWidget* screen, const QString& name) { return child<QLineEdit>(screen, name)->text(); }
    static QString label(QWidget* screen, const QString& name) { return child<QLabel>(screen, name)->text(); }

    ModalActs acts;
    HttpStub gateway;
    QTemporaryDir prints;
};

TEST_F(GroomingChain, ABathBookedAtR4950IsPaidClosedAndTotalledAtR4950)
{
    startRun("A5");
    urlSMS = gateway.url("/sms?cel=<CELULAR>&msg=<MSG>");
    {
        OpenScreen book("Form1");

        // The booking: a mobile, the pet, its breed and the customer, then the bath the form prices.
        QString shownPrice;
        logIn(kJoao);
        acts.on("Form2", [&](QWidget* form) {
            const auto typeAndEnter = [form](const QString& text) {
                typeKeys(form->focusWidget(), text);
                pressKeyIn(form, Qt::Key_Return);
            };
            clickAt(child<QLineEdit>(form, "Text4"));
            typeAndEnter("987654321");
            typeAndEnter("BIDU");
            typeAndEnter("SHIH TZU");
            typeAndEnter("ANA LIMA");
            pressKeyIn(form, Qt::Key_Tab); // from the remark to "BANHO"
            shownPrice = label(form, "lbl_Preco");
            pressKeyIn(form, Qt::Key_Return);
        });
        doubleClickSlot(book.get());
        EXPECT_EQ(shownPrice, "R$\r49,50");
        EXPECT_EQ(label(book.get(), QString("Label1(%1)").arg(kSlot)), "BANHO<>BIDU-SHIH TZU");
        ASSERT_EQ(messages().size(), 1) << ui.prompts().join("\n").toStdString();
        EXPECT_TRUE(messages()[0].contains("ValorMinimo:49,50")) << messages()[0].toStdString();

        // The pet arrives: the values dialog offers the booked price, units and cents.
        QString detailPrice, arrivalPrice;
        acts.on("frm_Valor", [&](QWidget* values) {
            arrivalPrice = box(values, "Text2") + ',' + box(values, "Text3");
            for (int row = 0; row < 4; ++row)
                pressKeyIn(values, Qt::Key_Return);
        });
        openBooking(book.get(), [&](QWidget* detail) {
            detailPrice = box(detail, "txt_VALORservico");
            clickAt(child<QWidget>(detail, "Command1")); // "&CHEGOU"
        });
        EXPECT_EQ(detailPrice, "49,50");
        EXPECT_EQ(arrivalPrice, "49,50");

        // In progress, then ready: the groomer's report starts from the same value, ANA (A) reports.
        openBooking(book.get(), [](QWidget* detail) { clickAt(child<QWidget>(detail, "Command2")); });
        QString reportedPrice;
        logIn(kJoao);
        acts.on("Form4", [&](QWidget* report) {
            reportedPrice = box(report, "Text2") + ',' + box(report, "Text3");
            for (const char* ident : {"A", "A"}) {
                typeKeys(report->focusWidget(), ident);
                pressKeyIn(report, Qt::Key_Return);
            }
            for (int answer = 0; answer < 5; ++answer)
                pressKeyIn(report, Qt::Key_Return); // every question "N"
        });
        openBooking(book.get(), [](QWidget* detail) { clickAt(child<QWidget>(detail, "Command3")); }); // "&PRONTO"
        EXPECT_EQ(reportedPrice, "49,50");
        EXPECT_EQ(messages().size(), 2) << "the pet-ready message";

        // Paid at the service till in cash: R$ 50,00 handed over, R$ 0,50 back.
        QString balance, due, change;
        logIn(kPaula);
        acts.on("RECEBIMENTO", [&](QWidget* payment) {
            due = box(payment, "TXT_RECEBER");
            auto* cash = child<QLineEdit>(payment, "TXT_DINHEIRO");
            clickAt(cash);
            typeKeys(cash, "50");
            clickAt(child<QWidget>(payment, "CMD_CONFIRMA"));
            change = box(payment, "TXT_TROCO");
        });
        acts.on("Recebimento_Codigo", [](QWidget* code) { pressKeyIn(code, Qt::Key_Escape); });
        openBooking(book.get(), [&](QWidget* detail) {
            balance = box(detail, "Text13");
            clickAt(child<QWidget>(detail, "Command10")); // "PAG&O   R$"
        });
        EXPECT_EQ(balance, "49,50");
        EXPECT_EQ(due, "49,50");
        EXPECT_EQ(change, "0,50");

        // Nothing left to pay: the pet goes home.
        QString left;
        openBooking(book.get(), [&](QWidget* detail) {
            left = box(detail, "Text13");
            clickAt(child<QWidget>(detail, "Command8")); // "&FOI EMBORA"
        });
        EXPECT_EQ(left, "0,00");

        // ANA's totals of the day (F12), behind her own password.
        QString day, month;
        acts.on("Form8", [&](QWidget* totals) {
            for (const char* typed : {"A", "1111"}) {
                typeKeys(totals->focusWidget(), typed);
                pressKeyIn(totals, Qt::Key_Return);
            }
            day = label(totals, "Label3");
            month = label(totals, "Label4");
            clickAt(child<QWidget>(totals, "Sair"));
        });
        pressKeyIn(book.get(), Qt::Key_F12);
        EXPECT_EQ(day, "Total no dia 04/03/2024: R$ 49,50  (1)");
        // 15 % of 49,50 is 7,425: whichever way its half cent goes.
        EXPECT_TRUE(QRegularExpression(R"(^Total Acumulado no mes 3/2024: R\$ 7,4[23]  \(1\)$)").match(month).hasMatch())
            << month.toStdString();

        // The book's day closing, printed on the store's grooming printer.
        acts.on("Impressora", [](QWidget* chooser) {
            EXPECT_TRUE(clickEntry(child<QListWidget>(chooser, "List1"), "LA_L1_TOSA"));
            clickAt(child<QWidget>(chooser, "cmd_IMP_OK"));
        });
        book.click("CMD_Fecha");
    }
    const QStringList printed = QDir(prints.path()).entryList(QDir::Files);
    ASSERT_EQ(printed.size(), 1) << ui.prompts().join("\n").toStdString();
    const QList<PdfPage> closing = readPdfPages(prints.filePath(printed[0]));
    ASSERT_EQ(closing.size(), 1);
    for (const char* line : {"04/03/2024 - 06-TARVINA", "BIDU - 49,50", "TOTAL DIA: 49,50"})
        EXPECT_TRUE(closing[0].find(line)) << line << "\n" << qPrintable(closing[0].text());

    // PAULA's service cash closing at the counter: her cash of the demo morning and the bath.
    startRun("A3");
    OpenScreen counter("CONSULTA");
    QStringList ownRows;
    QString cash, cashCount;
    logIn(kPaula);
    acts.on("RECEBIMENTO_CAIXA", [&](QWidget* closingScreen) {
        auto* rows = child<QTableWidget>(closingScreen, "Flex1");
        for (int r = 0; r < rows->rowCount(); ++r)
            ownRows << rows->item(r, 3)->text() + ' ' + rows->item(r, 4)->text();
        cash = label(closingScreen, "LBL_DINHEIRO");
        cashCount = label(closingScreen, "LBL_QTD_DINHEIRO");
        clickAt(child<QWidget>(closingScreen, "CMD_FECHAR")); // "CONFERIDO"
    });
    counter.click("CMD_FECHA_CAIXA");
    EXPECT_TRUE(ownRows.contains("49,50 DINHEIRO")) << ownRows.join(" | ").toStdString();
    EXPECT_EQ(cash, "95,00");
    EXPECT_EQ(cashCount, "(2)");
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM faunoradb4.recebimentoAntigo WHERE funcionario = '003 - PAULA CAIXA'"
                           " AND baixado = 0"),
              QStringList{"0"});
    EXPECT_EQ(acts.shown(), (QStringList{"Senha", "Form2", "Form3", "frm_Valor", "Form3", "Form3", "Senha", "Form4",
                                         "Form3", "Senha", "RECEBIMENTO", "Recebimento_Codigo", "Form3", "Form8",
                                         "Impressora", "Senha", "RECEBIMENTO_CAIXA"}));
}

} // namespace
