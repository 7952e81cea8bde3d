// Two computers of one store on one program folder doing the same thing at the same moment: a booking
// of one slot, a move into one slot, the payment of one appointment. Each claim on the shared grooming
// file is one step, so exactly one computer wins and the other is told and shown the book as it is.
// Each computer is a thread with its own connection to the file.
#include "grooming/AgendaRepository.h"
#include "grooming/Form1.h"
#include "grooming/Form3.h"
#include "grooming/GroomingBook.h"
#include "platform/Outage.h"
#include "GroomingServiceTest.h"
#include "support/EndedRun.h"
#include "support/ReceiptMoney.h"
#include "support/SilentLink.h"
#include "support/TwoComputers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <optional>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kDay = "05/03/2024";

class TwoComputers_ : public GroomingFileTest {
protected:
    void SetUp() override
    {
        GroomingFileTest::SetUp();
        countRows("AGENDA"); // the file exists before the computers open it
    }
};

TEST_F(TwoComputers_, OneSlotIsBookedOnceWhoeverDoubleClicksIt)
{
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        const int slot = 100 + round;
        std::optional<Agendamento> booked[2];
        atTheSameMoment([&](int c) {
            booked[c] = criaAgendamento({6, kDay, slot, QStringLiteral("00%1 - CAIXA").arg(c), "JOAO BA HI"});
        });
        EXPECT_EQ(rowsInSlot(6, slot, kDay), 1) << "slot " << slot;
        EXPECT_NE(booked[0].has_value(), booked[1].has_value()) << "slot " << slot;
    }
    // Another store's slot of the same key and another day's are no claim on it.
    EXPECT_TRUE(criaAgendamento({3, kDay, 100, "001 - CAIXA", "JOAO"}));
    EXPECT_TRUE(criaAgendamento({6, "06/03/2024", 100, "001 - CAIXA", "JOAO"}));
    EXPECT_FALSE(criaAgendamento({6, kDay, 100, "001 - CAIXA", "JOAO"}));
}

TEST_F(TwoComputers_, TwoMovesIntoOneSlotLeaveOneThereAndTheOtherWhereItWas)
{
    const qint64 rows[2] = {detailAppointment({{"LOJA", 6}, {"INDICE", 101}}),
                            detailAppointment({{"LOJA", 6}, {"INDICE", 102}, {"NOME", "TOBY"}})};
    Agendamento moving[2] = {openedRow(rows[0]), openedRow(rows[1])};
    Gravacao moved[2];
    atTheSameMoment([&](int c) { moved[c] = transfereAgendamento(moving[c], "06/03/2024", 305); });
    EXPECT_EQ(std::count(std::begin(moved), std::end(moved), Gravacao::Feita), 1);
    EXPECT_EQ(std::count(std::begin(moved), std::end(moved), Gravacao::Ocupado), 1);
    const int loser = moved[0] == Gravacao::Feita ? 1 : 0;
    EXPECT_EQ(storedColumn(rows[loser], "INDICE").toInt(), 101 + loser);
    EXPECT_EQ(storedColumn(rows[loser], "DATA").toString(), kDay);
    EXPECT_EQ(LocalDb("AGENDA_TOSA").scalar("SELECT count(*) FROM AGENDA WHERE INDICE = 305").toInt(), 1);
    // A row moved within its own slot keeps it; a row that is gone is said to be gone.
    EXPECT_EQ(transfereAgendamento(moving[1 - loser], "06/03/2024", 305), Gravacao::Feita);
    apagaAgendamento(moving[loser]);
    EXPECT_EQ(transfereAgendamento(moving[loser], "06/03/2024", 306), Gravacao::Sumiu);
}

TEST_F(TwoComputers_, OnePaymentIsRecordedOnceAndAGivenBackOneLeavesTheRowAsItWas)
{
    const Agendamento row = openedRow(detailAppointment());
    const PagamentoVisto seen = *pagamentoDoAgendamento(row);
    Gravacao paid[2] = {};
    atTheSameMoment([&](int c) { paid[c] = registraPagamento(row, seen, 75, QStringLiteral("00%1 - CAIXA").arg(c)); });
    EXPECT_EQ(std::count(std::begin(paid), std::end(paid), Gravacao::Feita), 1);
    EXPECT_EQ(std::count(std::begin(paid), std::end(paid), Gravacao::JaPaga), 1);
    const QVariantMap after = lerAgendamento(row, {"PAGO", "PAGO_VALOR", "USUARIO_PAGO", "DATA_PAGO", "HORA_PAGO"});
    EXPECT_EQ(after.value("PAGO").toString(), "S");
    EXPECT_EQ(after.value("PAGO_VALOR").toDouble(), 75);
    EXPECT_EQ(after.value("USUARIO_PAGO").toString(), paid[0] == Gravacao::Feita ? "000 - CAIXA" : "001 - CAIXA");
    EXPECT_EQ(after.value("HORA_PAGO").toString(), "10:15:00");

    // A payment taken on what was then paid (75) goes in; given back, the row is as before it.
    const PagamentoVisto now = *pagamentoDoAgendamento(row);
    ASSERT_EQ(registraPagamento(row, now, 10, "002 - CAIXA"), Gravacao::Feita);
    EXPECT_EQ(lerColunaAgendamento(row, "PAGO_VALOR").toDouble(), 85);
    desfazPagamento(row, now, 10);
    EXPECT_EQ(lerAgendamento(row, {"PAGO", "PAGO_VALOR", "USUARIO_PAGO", "DATA_PAGO", "HORA_PAGO"}), after);
    desfazPagamento(row, seen, 75);
    EXPECT_EQ(lerColunaAgendamento(row, "PAGO").toString(), "N");
    EXPECT_EQ(lerColunaAgendamento(row, "PAGO_VALOR").toDouble(), 0);
    EXPECT_TRUE(lerColunaAgendamento(row, "USUARIO_PAGO").isNull());
}

// STALEDOG, the newest row of the book, as a screen read it; then another computer changes it, and the
// screen writes by the key it read. Deleted and booked again (the file gives OTHERDOG the same key),
// the appointment no longer exists; renamed or moved, it was changed on the other computer. Either
// way the write changes nothing.
TEST_F(TwoComputers_, AWriteByAKeyThatNoLongerNamesTheAppointmentShownChangesNothing)
{
    const QStringList columns{"LOJA", "DATA", "INDICE", "NOME", "STATUS", "OBS", "PAGO", "PAGO_VALOR", "USUARIO_PAGO"};
    const std::pair<const char*, std::function<Gravacao(Agendamento&)>> writes[] = {
        {"status", [](Agendamento& a) { return gravaAgendamento(a, {{"STATUS", 1}, {"OBS", "CHEGOU"}}); }},
        {"delete", [](Agendamento& a) { return apagaAgendamento(a); }},
        {"payment", [](Agendamento& a) { return registraPagamento(a, PagamentoVisto{}, 55, "001 - CAIXA"); }},
        {"move", [](Agendamento& a) { return transfereAgendamento(a, "06/03/2024", 305); }},
    };
    const struct {
        const char* meanwhile;
        std::function<void(Agendamento)> act;
        Gravacao told;
    } cases[] = {
        {"booked again",
         [](Agendamento stale) {
             apagaAgendamento(stale);
             Agendamento other = *criaAgendamento({6, kDay, 101, "002 - JOAO", "JOAO BA HI"});
             EXPECT_EQ(other.id, stale.id) << "the file gives the key again";
             gravaAgendamento(other, {{"NOME", "OTHERDOG"}});
         },
         Gravacao::Sumiu},
        {"renamed", [](Agendamento stale) { gravaAgendamento(stale, {{"NOME", "STALEDOGGY"}}); }, Gravacao::Alterada},
        {"moved", [](Agendamento stale) { transfereAgendamento(stale, kDay, 102); }, Gravacao::Alterada},
    };
    for (const auto& c : cases) {
        for (const auto& [what, write] : writes) {
            LocalDb("AGENDA_TOSA").execute("DELETE FROM AGENDA");
            setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 15, 0)));
            Agendamento shown = *criaAgendamento({6, kDay, 101, "001 - CAIXA", "JOAO BA HI"});
            gravaAgendamento(shown, {{"NOME", "STALEDOG"}});
            setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 0)));
            onAnotherComputer([&] { c.act(shown); });
            const QVariantMap before = storedRow(shown.id, columns);
            EXPECT_EQ(write(shown), c.told) << c.meanwhile << ", " << what;
            EXPECT_EQ(storedRow(shown.id, columns), before) << c.meanwhile << ", " << what;
            EXPECT_TRUE(lerAgendamento(shown, {"ID"}).isEmpty()) << c.meanwhile << ", " << what;
        }
    }
    EXPECT_EQ(avisoDaGravacao(Gravacao::Sumiu), "Este agendamento não existe mais.");
    EXPECT_EQ(avisoDaGravacao(Gravacao::Alterada), "Este agendamento acabou de ser alterado em outro computador.");
}

// The book's screens with the real payment dialog and the central receipts.
const char* const kPagamentoPendente =
    "Ainda não se sabe se este atendimento foi pago: outro pagamento dele aguarda a resposta do servidor central ou está "
    "sendo feito em outro computador. Nada foi gravado: tente de novo quando o servidor responder ou o outro computador "
    "concluir.";

class TwoBooks_ : public GroomingServiceTest {
protected:
    void SetUp() override
    {
        GroomingServiceTest::SetUp();
        if (!IsSkipped())
            truncateTables({"faunoradb4.recebimentoAntigo"});
    }
    static QString cell(Form1& grid, int slot) { return child<QLabel>(&grid, QStringLiteral("Label1(%1)").arg(slot))->text(); }
};

// What the other computer left in the slot, and what this clerk is told of it.
TEST_F(TwoBooks_, ASlotTakenSinceTheGridWasPaintedIsNotBookedAgain)
{
    const struct {
        bool petTyped;
        const char* told;
    } cases[] = {
        {true, "O horário acabou de ser ocupado por REX (ANA)."},
        {false, "O horário acabou de ser ocupado por um agendamento de 002 - JOAO."},
    };
    for (const auto& c : cases) {
        LocalDb("AGENDA_TOSA").execute("DELETE FROM AGENDA");
        setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 15, 0)));
        Form1 grid;
        grid.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(cell(grid, 101).isEmpty());
        onAnotherComputer([&] {
            std::optional<Agendamento> row = criaAgendamento({6, kDay, 101, "002 - JOAO", "JOAO BA HI"});
            ASSERT_TRUE(row);
            if (c.petTyped)
                gravaAgendamento(*row, {{"TIPO", "BANHO"}, {"NOME", "REX"}, {"RACA", "POODLE"}, {"CLIENTE", "ANA"},
                                        {"MEMO", "BANHO<>REX-POODLE"}});
        });
        ASSERT_TRUE(cell(grid, 101).isEmpty()) << "the grid still shows the slot free";
        shown.clear();
        ui.clear();
        doubleClickAt(child(&grid, "Label1(101)"));
        EXPECT_EQ(codes.back(), 7);
        EXPECT_FALSE(shown.contains("Form2")) << "no pet form for a slot already taken";
        EXPECT_EQ(ui.lastPrompt(), c.told);
        EXPECT_EQ(rowsInSlot(6, 101, kDay), 1);
        EXPECT_FALSE(cell(grid, 101).isEmpty()) << "the book shows the slot as it is now";
        if (c.petTyped) {
            EXPECT_TRUE(cell(grid, 101).contains("REX")) << cell(grid, 101).toStdString();
        }
    }
}

// Two books open one appointment and confirm R$ 75 in cash on both.
TEST_F(TwoBooks_, AnAppointmentPaidInTwoBooksIsPaidOnceAndTheSecondIsTold)
{
    lojaSelecionada = 3;
    linhaAgendamento = openedRow(detailAppointment({{"VALOR", 75}, {"VALOR_NO", 0}, {"BUSCAR_VALOR", 0}}));
    Form3 first;
    Form3 second;
    ASSERT_EQ(text(&first, "Text13"), "75,00");
    ASSERT_EQ(text(&second, "Text13"), "75,00");
    onShow["RECEBIMENTO"] = [](QWidget* payment) {
        showActive(payment);
        clickAt(child(payment, "CMD_DINHEIRO"));
        typeKeys(QApplication::focusWidget(), "75");
        clickAt(child(payment, "CMD_CONFIRMA"));
    };
    showActive(&first);
    clickAt(child(&first, "Command10")); // PAG&O R$
    EXPECT_EQ(first.result(), QDialog::Accepted);
    EXPECT_EQ(lerColunaAgendamento(linhaAgendamento, "PAGO_VALOR").toDouble(), 75);

    ui.clear();
    showActive(&second);
    clickAt(child(&second, "Command10"));
    EXPECT_EQ(ui.lastPrompt(), "Este atendimento acabou de ser pago em outro computador.");
    EXPECT_EQ(second.result(), 0) << "the book stays on the appointment";
    EXPECT_EQ(text(&second, "txt_PAGOvalor"), "75,00");
    EXPECT_EQ(text(&second, "Text13"), "0,00");
    EXPECT_EQ(text(&second, "txt_USUARIOpago"), "005 - PAULA CAIXA");

    const QVariantMap row = lerAgendamento(linhaAgendamento, {"PAGO", "PAGO_VALOR"});
    EXPECT_EQ(row.value("PAGO").toString(), "S");
    EXPECT_EQ(row.value("PAGO_VALOR").toDouble(), 75);
    CentralDb central(testCnStringClientes());
    EXPECT_EQ(central.scalar("SELECT count(*) FROM recebimentoAntigo").toInt(), 1);
    EXPECT_DOUBLE_EQ(central.scalar("SELECT sum(valor) FROM recebimentoAntigo").toDouble(), 75);
}

// A book's payment reserved by a run whose CONFIRMA sent the money (R$ 75,00 received by PAULA), and
// which then ended (a kill, a power cut): the next book that opens the appointment shows it as its
// money made it. Money on the server or kept in contingency: paid, by PAULA. None: unpaid, and the
// book takes its payment. A reservation whose run still lives keeps the payment that run's: another
// book that confirms one is told that its payment is not known yet, and records nothing.
TEST_F(TwoBooks_, APaymentARunReservedReadsAsWhatItsMoneyMade)
{
    RunHoldingAMark counter(folder.path());
    const QString ended = markOfARunThatEnded(folder.path());
    moneyOnTheServer("recibo-servidor", 6, "005 - PAULA CAIXA", 75);
    moneyKeptInContingency("recibo-contingencia", 6);
    const struct {
        const char* receipt;
        bool live;
        const char* paidShown;
        const char* dueShown;
        const char* byShown;
        const char* toldAtPayment;
    } cases[] = {
        {"recibo-servidor", false, "75,00", "0,00", "005 - PAULA CAIXA", nullptr},
        {"recibo-contingencia", false, "75,00", "0,00", "005 - PAULA CAIXA", nullptr},
        {"recibo-sem-dinheiro", false, "0,00", "75,00", "", ""},
        {"recibo-no-caixa", true, "0,00", "75,00", "", kPagamentoPendente},
    };
    onShow["RECEBIMENTO"] = [](QWidget* payment) {
        showActive(payment);
        clickAt(child(payment, "CMD_DINHEIRO"));
        typeKeys(QApplication::focusWidget(), "75");
        clickAt(child(payment, "CMD_CONFIRMA"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receipt);
        linhaAgendamento = openedRow(detailAppointment({{"VALOR", 75}, {"VALOR_NO", 0}, {"BUSCAR_VALOR", 0}}));
        const MarcaDeRecebimento reserva{c.live ? counter.mark() : ended, c.receipt, "75.00|005 - PAULA CAIXA"};
        LocalDb("AGENDA_TOSA").execute("UPDATE AGENDA SET PAGO_RECEBENDO = ? WHERE ID = ?", {reserva.texto(), linhaAgendamento.id});
        Form3 book;
        EXPECT_EQ(text(&book, "txt_PAGOvalor"), c.paidShown);
        EXPECT_EQ(text(&book, "Text13"), c.dueShown);
        EXPECT_EQ(text(&book, "txt_USUARIOpago"), c.byShown);
        if (!c.toldAtPayment)
            continue;
        truncateTables({"faunoradb4.recebimentoAntigo"});
        ui.clear();
        showActive(&book);
        clickAt(child(&book, "Command10")); // PAG&O R$
        EXPECT_EQ(ui.lastPrompt(), c.toldAtPayment);
        CentralDb central(testCnStringClientes());
        EXPECT_EQ(central.scalar("SELECT count(*) FROM recebimentoAntigo").toInt(), c.live ? 0 : 1);
        EXPECT_EQ(lerColunaAgendamento(linhaAgendamento, "PAGO_VALOR").toDouble(), c.live ? 0 : 75);
        EXPECT_EQ(lerColunaAgendamento(linhaAgendamento, "PAGO_RECEBENDO").toString(), c.live ? reserva.texto() : QString())
            << "a payment recorded takes its reservation off";
    }
}

// `A5`, the central server paused: a booking whose payment (R$ 75,00, whose money did reach the server)
// was reserved by a run that ended while the server did not answer. The book opens it with one wait at
// most for the silent server, not one at every open, and shows it as it stands, unpaid. PAGO R$ →
// CONFIRMA is told that the payment is not known yet, not that it was paid on another computer, and
// records nothing; once the server answers again, the book shows it paid by what its money made.
TEST_F(TwoBooks_, APaymentNotYetKnownIsToldSoAndWaitsForTheServerOnce)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    const QString ended = markOfARunThatEnded(folder.path());
    moneyOnTheServer("recibo-calado", 6, "005 - PAULA CAIXA", 75);
    linhaAgendamento = openedRow(detailAppointment({{"VALOR", 75}, {"VALOR_NO", 0}, {"BUSCAR_VALOR", 0}}));
    const QString reserva = MarcaDeRecebimento{ended, "recibo-calado", "75.00|005 - PAULA CAIXA"}.texto();
    LocalDb("AGENDA_TOSA").execute("UPDATE AGENDA SET PAGO_RECEBENDO = ? WHERE ID = ?", {reserva, linhaAgendamento.id});
    onShow["RECEBIMENTO"] = [](QWidget* payment) {
        showActive(payment);
        clickAt(child(payment, "CMD_DINHEIRO"));
        typeKeys(QApplication::focusWidget(), "75");
        clickAt(child(payment, "CMD_CONFIRMA"));
    };
    CnStringClientes = link.connectionText(testCnStringClientes());
    link.silence(60000);

    QElapsedTimer opening;
    opening.start();
    std::optional<Form3> earlier;
    earlier.emplace();
    earlier.reset();
    const qint64 firstOpenMs = opening.restart();
    Form3 book;
    EXPECT_LT(opening.elapsed(), 1000) << "the first open waited " << firstOpenMs << " ms; the next waits again";
    EXPECT_EQ(text(&book, "txt_PAGOvalor"), "0,00");
    EXPECT_EQ(text(&book, "Text13"), "75,00");

    ui.clear();
    showActive(&book);
    opening.restart();
    clickAt(child(&book, "Command10")); // PAG&O R$
    EXPECT_LT(opening.elapsed(), 1000) << "the payment waited for the silent server";
    EXPECT_EQ(ui.lastPrompt(), kPagamentoPendente);
    EXPECT_EQ(lerColunaAgendamento(linhaAgendamento, "PAGO_VALOR").toDouble(), 0);
    EXPECT_EQ(lerColunaAgendamento(linhaAgendamento, "PAGO_RECEBENDO").toString(), reserva);

    const quint64 reached = centralServerReachedCount();
    link.speak();
    ASSERT_TRUE(QTest::qWaitFor([reached] { return centralServerReachedCount() != reached; }, 20000))
        << "nothing found that the server answers again";
    Form3 answered;
    EXPECT_EQ(text(&answered, "txt_PAGOvalor"), "75,00");
    EXPECT_EQ(text(&answered, "Text13"), "0,00");
    CentralDb central(testCnStringClientes());
    EXPECT_EQ(central.scalar("SELECT count(*) FROM recebimentoAntigo").toInt(), 1) << "the money once";
}

// Computer A opens STALEDOG, the newest row of the book. While A is on it, computer B cancels it and
// books OTHERDOG in the same slot, and the file gives OTHERDOG the key STALEDOG had. What A then
// confirms (the arrival, a move to the next day, R$ 55 received in cash) writes nothing on OTHERDOG
// and records no money: A is told, and the book shows OTHERDOG.
TEST_F(TwoBooks_, WhatTheFirstBookConfirmsForACancelledAppointmentIsNotWrittenOnTheBookingThatGotItsKey)
{
    const QStringList columns{"DATA", "INDICE", "NOME", "STATUS", "OBS", "MEMO", "BUSCAR", "VALOR", "PAGO", "PAGO_VALOR"};
    qint64 stale = 0;
    QVariantMap other;
    // What computer B does, and the row it leaves.
    const auto cancelAndBookAgain = [&] {
        onAnotherComputer([&] {
            setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 0)));
            apagaAgendamento(*acharAgendamento(6, kDay, 101));
            Agendamento booked = *criaAgendamento({6, kDay, 101, "003 - BETO", "JOAO BA HI"});
            EXPECT_EQ(booked.id, stale) << "the file gives the key again";
            gravaAgendamento(booked, {{"TIPO", "BANHO"}, {"NOME", "OTHERDOG"}, {"RACA", "BEAGLE"}, {"VALOR", 55},
                                      {"MEMO", "BANHO<>OTHERDOG-BEAGLE"}});
        });
        other = storedRow(stale, columns);
    };
    const std::pair<const char*, std::function<void(QWidget*)>> cases[] = {
        {"arrival",
         [&](QWidget* detail) {
             cancelAndBookAgain();
             clickAt(child(detail, "Command1")); // &CHEGOU
         }},
        {"move",
         [&](QWidget* detail) {
             onShow["Form7"] = [&](QWidget* move) {
                 showActive(move);
                 clickAt(child(move, "Ontem")); // "&Amanha"
                 cancelAndBookAgain();
                 clickAt(child(move, "Command1")); // &CONFIRMA
             };
             clickAt(child(detail, "Command7"));
         }},
        {"payment",
         [&](QWidget* detail) {
             onShow["RECEBIMENTO"] = [&](QWidget* payment) {
                 showActive(payment);
                 clickAt(child(payment, "CMD_DINHEIRO"));
                 typeKeys(QApplication::focusWidget(), "55");
                 cancelAndBookAgain();
                 clickAt(child(payment, "CMD_CONFIRMA"));
             };
             clickAt(child(detail, "Command10")); // PAG&O R$
         }},
    };
    for (const auto& [what, confirm] : cases) {
        LocalDb("AGENDA_TOSA").execute("DELETE FROM AGENDA");
        setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 15, 0)));
        Agendamento booked = *criaAgendamento({6, kDay, 101, "002 - JOAO", "JOAO BA HI"});
        gravaAgendamento(booked, {{"TIPO", "BANHO"}, {"NOME", "STALEDOG"}, {"RACA", "POODLE"}, {"VALOR", 55},
                                  {"MEMO", "BANHO<>STALEDOG-POODLE"}, {"BUSCAR", "N"}, {"AVISO_SMS", "N"}});
        stale = booked.id;
        Form1 grid;
        showActive(&grid);
        ASSERT_TRUE(cell(grid, 101).contains("STALEDO")) << what; // a slot shows 7 letters of the name
        onShow["Form3"] = [&](QWidget* detail) {
            showActive(detail);
            ASSERT_EQ(text(detail, "txt_NOME"), "STALEDOG");
            confirm(detail);
        };
        ui.clear();
        shown.clear();
        doubleClickAt(child(&grid, "Label1(101)"));
        EXPECT_EQ(ui.prompts().count("Este agendamento não existe mais."), 1) << what << ": " << ui.prompts().join(" | ").toStdString();
        EXPECT_EQ(storedRow(stale, columns), other) << what;
        EXPECT_EQ(countRows("AGENDA"), 1) << what;
        EXPECT_TRUE(cell(grid, 101).contains("OTHERDO")) << what << ": the book shows the slot as it is now";
        EXPECT_FALSE(shown.contains("Recebimento_Codigo")) << what << ": no receipt";
        EXPECT_EQ(CentralDb(testCnStringClientes()).scalar("SELECT count(*) FROM recebimentoAntigo").toInt(), 0) << what;
    }
}

} // namespace
