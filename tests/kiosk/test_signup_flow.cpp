// A whole loyalty sign-up at the kiosk as a new customer makes it: CPF, personal data on the on-screen
// keyboard, two pets, the save with its text message and mail, the interest survey and the thank-you
// screen, and the kiosk home again; and how the save goes on when the gateway or the mail server fail.
#include "core/messaging/CampaignCoupons.h"
#include "customer_flow_fixture.h"
#include "kiosk/TOTEM.h"
#include "kiosk/SignUpSave.h"
#include "kiosk/TOTEM_CADASTRO_PRE.h"
#include "support/CpfKeyWaiting.h"

#include <QLabel>
#include <QListWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

class SignUpFlow_ : public CustomerFlowTest {
protected:
    void SetUp() override
    {
        CustomerFlowTest::SetUp();
        if (IsSkipped())
            return;
        answerCep(cepAnswer());
        ASSERT_TRUE(smtp.isRunning()) << smtp.startError().toStdString();
        pointMailAccountAt(smtp);
    }
    void TearDown() override
    {
        if (serverStopped)
            controlTestServer("start");
        CustomerFlowTest::TearDown();
    }
    // A new customer's CPF on the keypad, step 1 on the keyboard, and a fish as the first pet.
    static QList<PassoDoCliente> upToTheFirstPet()
    {
        return {
            {"TOTEM_CADASTRO_PRE",
             [](QWidget* s) {
                 keypad(s, "52998224725");
                 tap(s, "img_AVANCA");
             }},
            {"TOTEM_CADASTRO",
             [](QWidget* s) {
                 passo1(s);
                 tap(s, "Image5(3)");
                 onScreen(s, "\nNEMO\n01012024\n");
             }},
        };
    }
    // A sign-up with one pet and the survey confirmed as it stands, from the kiosk home to the home again.
    void signUpWithOnePet()
    {
        showForReal();
        TOTEM home;
        showActive(&home);
        walk(upToTheFirstPet() + QList<PassoDoCliente>{
            {"FIDELIDADE_PET_MSGBOX", [](QWidget* box) { clickAt(child<QWidget>(box, "Command1")); }},
            {"TOTEM_CELULAR_AREA", [](QWidget* s) { tap(s, "img_AVANCA"); }},
            {"TOTEM_CELULAR_PRODUTOS", [](QWidget* s) { tap(s, "img_AVANCA"); }},
            {"TOTEM_CELULAR_MARCAS", [](QWidget* s) { tap(s, "img_AVANCA"); }},
            {"TOTEM_CADASTRO_CONCLUIDO", [this](QWidget* s) { endWaitOf(s); }},
        });
        tap(&home, "Image1");
        EXPECT_TRUE(flowEnds(7)) << stepsDone << " steps";
        EXPECT_EQ(openScreens(), QStringList{"TOTEM"});
    }

    // The run-log lines of the sign-up's save.
    QStringList saveLog() const
    {
        return runLog().split('\n').filter("Cadastro fidelidade");
    }

    // Another kiosk signs the CPF up while this customer is on the pets step (and, where `shared`, a
    // second customer of the CPF stands beside it); this sign-up's save then finds the CPF registered.
    void cpfRegisteredDuringTheSignUp(bool shared)
    {
        coupon("FID-1", campaign("FIDELIDADE", "Cupom XXX.XXX.XXX-X"));
        showForReal();
        TOTEM home;
        showActive(&home);
        walk(upToTheFirstPet() + QList<PassoDoCliente>{
            {"FIDELIDADE_PET_MSGBOX", [shared](QWidget* box) {
                 FichaDoCadastro outra;
                 outra.nome = "JOAO PRIMEIRO";
                 outra.cpf = "529.982.247-25";
                 outra.nascimento = "01/01/1980";
                 outra.cep = "01001-000";
                 outra.celular = "(21)912345678";
                 outra.telefone = "(__)_________";
                 outra.email = "joao@exemplo.com";
                 EXPECT_EQ(gravaCadastro(outra, {}), ResultadoDoCadastro::Gravado);
                 if (shared)
                     execClientes("INSERT INTO clientes (nome, cpf) VALUES ('JOAO REPETIDO', '52998224725')");
                 clickAt(child<QWidget>(box, "Command1"));
             }},
            // Reached only by a save that went in all the same: the customer leaves, and the test tells.
            {"TOTEM_CELULAR_AREA", [](QWidget* s) { tap(s, "IMG_SAIR"); }}});
        // Back on the CPF entry once the sign-up has closed: what it shows, then the exit.
        QString mark, refusal;
        bool refusalShown = false;
        QTimer backOnTheEntry;
        QObject::connect(&backOnTheEntry, &QTimer::timeout, [&] {
            QWidget* front = QApplication::activeModalWidget();
            if (stepsDone < 3 || !front || front->objectName() != QLatin1String("TOTEM_CADASTRO_PRE") || findOpenScreen("TOTEM_CADASTRO"))
                return;
            backOnTheEntry.stop();
            mark = child<QLabel>(front, "lbl_check(0)")->text();
            refusal = child<QLabel>(front, "lbl_jaCadastrado")->text();
            refusalShown = child<QLabel>(front, "lbl_jaCadastrado")->isVisible();
            tap(front, "IMG_SAIR");
        });
        backOnTheEntry.start(10);
        tap(&home, "Image1");
        ASSERT_TRUE(flowEnds(3)) << stepsDone << " steps; in front: "
                                 << (QApplication::activeModalWidget() ? qPrintable(QApplication::activeModalWidget()->objectName()) : "");
        EXPECT_EQ(ui.prompts(), QStringList{"Este CPF acabou de ser cadastrado em outro totem. Este cadastro não foi gravado."});
        EXPECT_EQ(ui.msgBoxes().value(0).title, QStringLiteral("CARTÃO FIDELIDADE"));
        EXPECT_EQ(mark, TOTEM_CADASTRO_PRE::kMarcaRecusado);
        EXPECT_EQ(refusal, "CPF Já Cadastrado");
        EXPECT_TRUE(refusalShown);
        EXPECT_EQ(dbClientes().column("SELECT nome FROM clientes WHERE cpf = '52998224725' ORDER BY idcliente"),
                  shared ? QStringList({"JOAO PRIMEIRO", "JOAO REPETIDO"}) : QStringList{"JOAO PRIMEIRO"});
        EXPECT_EQ(dbClientes().scalar("SELECT count(*) FROM pet_cadastro").toInt(), 0);
        EXPECT_TRUE(gateway.requests().isEmpty());
        EXPECT_EQ(couponRow("FID-1").value(0).toInt(), 0);
        EXPECT_FALSE(shown.contains("TOTEM_EnviaEmail"));
        EXPECT_FALSE(shown.contains("TOTEM_CELULAR_AREA"));
        EXPECT_EQ(openScreens(), QStringList{"TOTEM"});
    }

    SmtpPeer smtp;
    bool serverStopped = false;
};

TEST_F(SignUpFlow_, ANewCustomerSignsUpWithTwoPetsAnswersTheSurveyAndTheKioskIsHomeAgain)
{
    coupon("FID-0042", campaign("FIDELIDADE", "Bem vindo! Seu cupom: XXX.XXX.XXX-X|Faunora", ",3,5,"));
    showForReal();
    TOTEM home;
    showActive(&home);
    int levelOfCpf = -1;
    int levelOfSurvey = -1;
    QStringList atThankYou;
    bool thankYouStayed = false;
    walk({
        {"TOTEM_CADASTRO_PRE",
         [&](QWidget* s) {
             levelOfCpf = QThread::currentThread()->loopLevel();
             EXPECT_GT(levelOfCpf, 0);
             keypad(s, "52998224725");
             tap(s, "img_AVANCA");
         }},
        {"TOTEM_CADASTRO",
         [&](QWidget* s) {
             passo1(s);
             tap(s, "Image5(0)"); // CACHORRO: LABRADOR, POODLE, SRD, the first chosen
             tap(s, "Image2");    // the arrow moves the choice down
             onScreen(s, "\nREX\n01022020\n");
             tap(s, "Image5(1)"); // GATO: PERSA, SIAMES
             auto* racas = child<QListWidget>(s, "LIST_PET_RACA");
             doubleClickAt(racas->viewport(), racas->visualItemRect(racas->item(1)).center());
             onScreen(s, " MIMI \n29022024\n");
         }},
        {"FIDELIDADE_PET_MSGBOX", [](QWidget* box) { clickAt(child<QWidget>(box, "Command2")); }}, // another pet
        {"FIDELIDADE_PET_MSGBOX", [](QWidget* box) { clickAt(child<QWidget>(box, "Command1")); }}, // no more
        {"TOTEM_CELULAR_AREA",
         [&](QWidget* s) {
             levelOfSurvey = QThread::currentThread()->loopLevel();
             for (int tile : {0, 1, 3, 1}) // touched twice, a tile is unchosen again
                 tap(s, QStringLiteral("img_AREA(%1)").arg(tile));
             tap(s, "img_AVANCA");
         }},
        {"TOTEM_CELULAR_PRODUTOS", [](QWidget* s) { tap(s, "img_AVANCA"); }},
        {"TOTEM_CELULAR_MARCAS",
         [](QWidget* s) {
             tap(s, "img_AREA(13)");
             tap(s, "img_AREA(0)");
             tap(s, "img_AVANCA");
         }},
        {"TOTEM_CADASTRO_CONCLUIDO",
         [&](QWidget* s) {
             atThankYou = openScreens();
             QTest::keyClick(s, Qt::Key_Escape); // neither a key nor a touch ends it early
             clickAt(s);
             thankYouStayed = s->isVisible();
             endWaitOf(s);
         }},
    });
    tap(&home, "Image1");
    ASSERT_TRUE(flowEnds(8)) << stepsDone << " steps; in front: "
                             << (QApplication::activeModalWidget() ? qPrintable(QApplication::activeModalWidget()->objectName()) : "");

    // The customer and the pets, in the order entered.
    QSqlQuery c = dbClientes().query("SELECT nome, sexo, email, classificador, usuario, loja, ddd_celular, celular FROM clientes WHERE cpf = '52998224725'");
    ASSERT_TRUE(c.next());
    for (auto [i, value] : {std::pair{0, "MARIA DA SILVA"}, {1, "1"}, {2, "MARIA@EXEMPLO.COM"}, {3, "UPA"},
                            {4, "000 - TOTEM"}, {5, "5"}, {6, "11"}, {7, "987654321"}})
        EXPECT_EQ(c.value(i).toString(), QString::fromUtf8(value)) << i;
    QSqlQuery p = dbClientes().query("SELECT cpf_cliente, tipo, raca, nome, DATE_FORMAT(nascimento, '%d/%m/%Y') FROM pet_cadastro ORDER BY idpet_cadastro");
    QStringList pets;
    while (p.next())
        pets << QStringList{p.value(0).toString(), p.value(1).toString(), p.value(2).toString(), p.value(3).toString(),
                            p.value(4).toString()}.join(' ');
    EXPECT_EQ(pets, QStringList({"52998224725 CACHORRO POODLE REX 01/02/2020", "52998224725 GATO SIAMES MIMI 29/02/2024"}));

    // One text message, with the coupon, which is marked with the CPF; no second one from the survey.
    EXPECT_EQ(sentNumbers(), QStringList{"11987654321"});
    EXPECT_EQ(sentTexts(), QStringList{"Bem vindo! Seu cupom: FID-0042\rFaunora"});
    EXPECT_EQ(couponRow("FID-0042"), (QVariantList{1, "52998224725"}));

    // The welcome mail, sent one second after its window opened and closed one second later.
    ASSERT_TRUE(smtp.waitForMessages(1, 5000));
    const ReceivedMail mail = smtp.messages().value(0);
    EXPECT_EQ(mail.rcptTos, QStringList{"MARIA@EXEMPLO.COM"});
    EXPECT_TRUE(mail.content.contains("Subject: Fidelidade Faunora - Cupom Desconto"));
    EXPECT_TRUE(mail.content.contains("From: Faunora - LOJA5 <")) << mail.content.left(400).toStdString();
    EXPECT_TRUE(mailText(mail).contains("Use o código FID-0042 para ativar seu desconto Fidelidade"));
    EXPECT_EQ(waits.value("Timer1"), 1000);
    EXPECT_EQ(waits.value("Timer2"), 1000);

    // The survey's answers under the mobile number.
    EXPECT_EQ(answers(), (QList<QStringList>{{"11987654321", "AREA", "A00,A03,"},
                                             {"11987654321", "PRODUTOS", ""},
                                             {"11987654321", "MARCAS", "M00,M13,"}}));

    // The survey opened where the sign-up began, not inside the sign-up's screens; the thank-you
    // screen found the sign-up and CPF screens closed, stayed five seconds and closed the survey.
    EXPECT_EQ(levelOfSurvey, levelOfCpf);
    EXPECT_EQ(atThankYou, QStringList({"TOTEM", "TOTEM_CADASTRO_CONCLUIDO", "TOTEM_CELULAR_AREA", "TOTEM_CELULAR_MARCAS",
                                       "TOTEM_CELULAR_PRODUTOS"}));
    EXPECT_TRUE(thankYouStayed);
    EXPECT_EQ(waits.value("TOTEM_CADASTRO_CONCLUIDO"), 5000);
    EXPECT_EQ(openScreens(), QStringList{"TOTEM"});
    EXPECT_TRUE(runLog().isEmpty()) << runLog().toStdString();

    // The next customer finds the CPF keypad empty.
    QString display;
    walk({{"TOTEM_CADASTRO_PRE", [&](QWidget* s) {
               display = child<QLabel>(s, "LBL_CELULAR")->text();
               tap(s, "IMG_SAIR");
           }}});
    stepsDone = 0;
    tap(&home, "Image1");
    ASSERT_TRUE(flowEnds(1));
    EXPECT_EQ(display, "___.___.___-__");
}

TEST_F(SignUpFlow_, WithoutACampaignTheCustomerGetsThePlainWelcomeAndAMailWithoutCode)
{
    campaign("CELULAR", "Oferta XXX.XXX.XXX-X", "4"); // another store's: not this kiosk's
    signUpWithOnePet();
    EXPECT_EQ(sentTexts(), QStringList{QString::fromUtf16(kBoasVindas) + "\r\r" + QString::fromUtf16(kAssinatura)});
    ASSERT_TRUE(smtp.waitForMessages(1, 5000));
    EXPECT_TRUE(mailText(smtp.messages().value(0)).contains("Use o código  para ativar seu desconto Fidelidade"));
    EXPECT_EQ(dbClientes().scalar("SELECT count(*) FROM pet_cadastro WHERE nome = 'NEMO' AND tipo = 'PEIXE'").toInt(), 1);
}

TEST_F(SignUpFlow_, AGatewayThatRefusesOrAnswersLateAndAMailServerThatIsDownStopNoSignUp)
{
    struct Case {
        const char* gateway;
        int enviado; // the coupon afterwards
        const char* logged;
    };
    const Case cases[] = {
        {"refuses", 0, "devolvido ao estoque"}, // neither message carried it: the code goes back to stock
        {"answers late", 1, "não confirmada"}, // it may have gone: the code stays handed out
    };
    qputenv("FAUNORA_SMTP_PORT", QByteArray::number(closedLoopbackPort()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gateway);
        truncateTables({"faunoradb4.clientes", "faunoradb4.pet_cadastro", "faunoradb4.campanha", "faunoradb4.cupons"});
        coupon("FID-1", campaign("FIDELIDADE", "Cupom XXX.XXX.XXX-X"));
        HttpStubReply reply;
        if (c.enviado == 0) {
            reply.status = 500;
        } else {
            qputenv("FAUNORA_SMS_TIMEOUT", "1");
            reply.delayMs = 2500;
        }
        gateway.respond(reply);
        stepsDone = 0;
        signUpWithOnePet();
        EXPECT_EQ(dbClientes().scalar("SELECT count(*) FROM clientes WHERE cpf = '52998224725'").toInt(), 1);
        EXPECT_EQ(couponRow("FID-1").value(0).toInt(), c.enviado);
        EXPECT_TRUE(runLog().contains(QString::fromUtf8(c.logged))) << runLog().toStdString();
        EXPECT_TRUE(runLog().contains("E-mail de boas-vindas para MARIA@EXEMPLO.COM não enviado")) << runLog().toStdString();
        EXPECT_EQ(shown.count("TOTEM_CELULAR_AREA"), 1);
        shown.clear();
    }
}

// The gateway refuses the welcome text while the mail server works: the code stays the customer's and
// the mail carries it.
TEST_F(SignUpFlow_, ACodeTheTextMessageDidNotCarryGoesInTheMailAndStaysTheCustomers)
{
    coupon("FID-1", campaign("FIDELIDADE", "Cupom XXX.XXX.XXX-X"));
    HttpStubReply reply;
    reply.status = 500;
    gateway.respond(reply);
    signUpWithOnePet();
    ASSERT_TRUE(smtp.waitForMessages(1, 5000));
    EXPECT_TRUE(mailText(smtp.messages().value(0)).contains("Use o código FID-1 para ativar seu desconto Fidelidade"));
    EXPECT_EQ(couponRow("FID-1"), (QVariantList{1, "52998224725"}));
    EXPECT_FALSE(runLog().contains("devolvido ao estoque")) << runLog().toStdString();
}

// The gateway is unavailable (503) and the mail server takes the whole welcome mail but never answers
// its end: the mail may have brought the customer the code, so the code stays the customer's, no
// later sign-up can get it, and the mail is not sent a second time.
TEST_F(SignUpFlow_, ACodeWhoseMailMayHaveGoneStaysTheCustomers)
{
    coupon("FID-1", campaign("FIDELIDADE", "Cupom XXX.XXX.XXX-X"));
    HttpStubReply unavailable;
    unavailable.status = 503;
    gateway.respond(unavailable);
    SmtpPeer swallowing(SmtpPeerEnd::Swallow);
    ASSERT_TRUE(swallowing.isRunning()) << swallowing.startError().toStdString();
    pointMailAccountAt(swallowing);
    qputenv("FAUNORA_SMTP_TIMEOUT", "2");
    struct TimeOutBack {
        ~TimeOutBack() { qunsetenv("FAUNORA_SMTP_TIMEOUT"); }
    } timeOutBack;
    signUpWithOnePet();
    ASSERT_TRUE(swallowing.waitForMessages(1, 5000));
    EXPECT_TRUE(mailText(swallowing.messages().value(0)).contains("Use o código FID-1 para ativar seu desconto Fidelidade"));
    EXPECT_EQ(couponRow("FID-1"), (QVariantList{1, "52998224725"}));
    EXPECT_FALSE(runLog().contains("devolvido ao estoque")) << runLog().toStdString();
    EXPECT_TRUE(runLog().contains(QString::fromUtf8("E-mail de boas-vindas para MARIA@EXEMPLO.COM não confirmado: o servidor"
                                                    " de e-mail recebeu a mensagem inteira")))
        << runLog().toStdString();
    EXPECT_EQ(shown.count("TOTEM_EnviaEmail"), 1);
    EXPECT_EQ(swallowing.messages().size(), 1);
}

// The central server stops while the box that asks for another pet is open and the customer touches
// "Não": the kiosk asks the customer to wait, in words without the server's text and with no box to
// answer, tries again once a second, logs the outage once when it starts and once when it ends, and
// once the server is back the sign-up is saved, greeted and mailed once and the survey opens by itself.
TEST_F(SignUpFlow_, TheKioskRidesOutAnOutageOfTheServerWithoutStaff)
{
    if (qEnvironmentVariableIsEmpty("FAUNORA_TEST_DB_DIR"))
        GTEST_SKIP() << "no test server of this run to stop";
    showForReal();
    TOTEM home;
    showActive(&home);
    QString waitMessage;
    int retryMs = 0;
    QStringList logWhileDown;
    bool surveyWhileDown = true;
    walk(upToTheFirstPet() + QList<PassoDoCliente>{
        {"FIDELIDADE_PET_MSGBOX",
         [this](QWidget* box) {
             serverStopped = controlTestServer("stop");
             clickAt(child<QWidget>(box, "Command1"));
         }},
        {"TOTEM_CELULAR_AREA", [](QWidget* s) { tap(s, "IMG_SAIR"); }},
    });
    // While the sign-up waits for the server: what the customer sees, and the log, for a few tries.
    QTimer whileDown;
    int ticksDown = 0;
    QObject::connect(&whileDown, &QTimer::timeout, [&] {
        QWidget* s = findOpenScreen("TOTEM_CADASTRO");
        if (!serverStopped || !s || s->isHidden() || ++ticksDown < 25)
            return;
        whileDown.stop();
        QTest::qWait(2500); // the kiosk keeps trying meanwhile
        auto* wait = s->findChild<QLabel*>("lbl_AGUARDE");
        waitMessage = wait && wait->isVisible() ? wait->text() : QString();
        retryMs = child<QTimer>(s, "Timer1")->interval();
        logWhileDown = saveLog();
        surveyWhileDown = shown.contains("TOTEM_CELULAR_AREA");
        serverStopped = !controlTestServer("start");
    });
    whileDown.start(20);
    tap(&home, "Image1");
    ASSERT_TRUE(flowEnds(4, 60000)) << stepsDone << " steps; in front: "
                                    << (QApplication::activeModalWidget() ? qPrintable(QApplication::activeModalWidget()->objectName()) : "");
    EXPECT_EQ(waitMessage, QStringLiteral("Aguarde um instante: estamos concluindo o seu cadastro…"));
    EXPECT_EQ(retryMs, 1000);
    ASSERT_EQ(logWhileDown.size(), 1) << logWhileDown.join('\n').toStdString();
    EXPECT_TRUE(logWhileDown.at(0).contains("servidor central fora do ar")) << logWhileDown.at(0).toStdString();
    EXPECT_FALSE(surveyWhileDown);
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();

    const QStringList log = saveLog();
    ASSERT_EQ(log.size(), 2) << log.join('\n').toStdString();
    EXPECT_TRUE(log.at(1).contains("respondeu de novo")) << log.at(1).toStdString();
    EXPECT_FALSE(runLog().contains(qEnvironmentVariable("FAUNORA_TEST_DB_DIR"))) << runLog().toStdString();
    EXPECT_EQ(dbClientes().scalar("SELECT count(*) FROM clientes").toInt(), 1);
    EXPECT_EQ(dbClientes().scalar("SELECT count(*) FROM pet_cadastro").toInt(), 1);
    EXPECT_EQ(sentTexts().size(), 1);
    ASSERT_TRUE(smtp.waitForMessages(1, 5000));
    QTest::qWait(200);
    EXPECT_EQ(smtp.messages().size(), 1);
    EXPECT_EQ(shown.count("TOTEM_CELULAR_AREA"), 1);
    EXPECT_EQ(openScreens(), QStringList{"TOTEM"});
}

// Neither the text message (the gateway refuses it) nor the mail (its server is down) carries the code,
// so it goes back to stock; the central server stops as the mail window shows, so that putting it back
// meets no server. The kiosk waits the outage out and, once the server is back, puts the code back:
// until then it stayed the sign-up's, and the mail is not tried a second time.
TEST_F(SignUpFlow_, ACodeGoingBackWhenTheServerStopsGoesBackOnceTheServerReturns)
{
    if (qEnvironmentVariableIsEmpty("FAUNORA_TEST_DB_DIR"))
        GTEST_SKIP() << "no test server of this run to stop";
    coupon("FID-1", campaign("FIDELIDADE", "Cupom XXX.XXX.XXX-X"));
    HttpStubReply refused;
    refused.status = 500;
    gateway.respond(refused);
    qputenv("FAUNORA_SMTP_PORT", QByteArray::number(closedLoopbackPort()));
    showForReal();
    QTimer restart;
    restart.setSingleShot(true);
    QObject::connect(&restart, &QTimer::timeout, [this] { serverStopped = !controlTestServer("start"); });
    const auto shortenMailWaits = whenShown;
    whenShown = [&](QWidget* w, bool modal) {
        if (w->objectName() == QLatin1String("TOTEM_EnviaEmail") && !restart.isActive()) {
            serverStopped = controlTestServer("stop");
            restart.start(2500);
        }
        return shortenMailWaits(w, modal);
    };
    TOTEM home;
    showActive(&home);
    walk(upToTheFirstPet() + QList<PassoDoCliente>{
        {"FIDELIDADE_PET_MSGBOX", [](QWidget* box) { clickAt(child<QWidget>(box, "Command1")); }},
        {"TOTEM_CELULAR_AREA", [](QWidget* s) { tap(s, "IMG_SAIR"); }},
    });
    tap(&home, "Image1");
    ASSERT_TRUE(flowEnds(4, 60000)) << stepsDone << " steps";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !serverStopped; }, 10000)) << "the server is back";

    const QStringList log = saveLog();
    ASSERT_EQ(log.size(), 2) << log.join('\n').toStdString();
    EXPECT_TRUE(log.at(0).contains("servidor central fora do ar")) << log.at(0).toStdString();
    EXPECT_EQ(couponRow("FID-1"), (QVariantList{0, ""}));
    EXPECT_EQ(runLog().count("Cupom FID-1 devolvido ao estoque"), 1) << runLog().toStdString();
    EXPECT_EQ(shown.count("TOTEM_EnviaEmail"), 1);
    EXPECT_EQ(sentTexts().size(), 1);
    EXPECT_EQ(dbClientes().scalar("SELECT count(*) FROM clientes").toInt(), 1);
}

// Another kiosk registers the CPF while this customer is on the pets step: the save tells the
// customer in a plain sentence, writes no pet and sends no welcome, the sign-up closes and the CPF
// entry shows the CPF as registered; the customer leaves it for the kiosk home. So too on a chain
// whose customers already share that CPF, where the upgrade left the unique key on it waiting: no
// third customer of the CPF.
TEST_F(SignUpFlow_, ACpfAnotherKioskRegistersDuringTheSignUpIsToldAndNothingIsWrittenOverIt)
{
    cpfRegisteredDuringTheSignUp(false);
}

TEST_F(SignUpFlow_, ACpfCustomersShareWhileItsKeyWaitsIsToldAndNoCustomerIsAdded)
{
    CpfKeyWaiting older;
    cpfRegisteredDuringTheSignUp(true);
}

// A customer at a keypad fixed to the kiosk advances with its Enter key (pressed twice in a hurry):
// one sign-up opens, and on it a refused field takes the focus as after a touch on AVANÇAR.
TEST_F(SignUpFlow_, AnEnterOnTheKeypadOpensOneSignUpThatStillMovesTheFocus)
{
    showForReal();
    QString focusAfterRefusal;
    walk({{"TOTEM_CADASTRO", [&](QWidget* s) {
               tap(s, "TXT_EMAIL");
               tap(s, "Image1"); // a name of one word: refused
               focusAfterRefusal = focusedName(s);
               tap(s, "Image9");
           }}});
    TOTEM_CADASTRO_PRE pre;
    showActive(&pre);
    keypad(&pre, "52998224725");
    pressEnter(&pre);
    pressEnter(&pre, true);
    ASSERT_TRUE(flowEnds(1));
    EXPECT_EQ(focusAfterRefusal, "TXT_NOME");
    EXPECT_EQ(shown.count("TOTEM_CADASTRO"), 1);
}

class SignUpSaveOnScreen_ : public PetsStepTest {
protected:
    // One pet entered, and the step ended by the box's "Não": the save is due 100 ms later.
    static void onePetAndNoMore(TOTEM_CADASTRO* s)
    {
        tap(s, "Image5(0)");
        onScreen(s, "\nREX\n01022020\n");
    }
    static int customers() { return dbClientes().scalar("SELECT count(*) FROM clientes").toInt(); }
    static int pets() { return dbClientes().scalar("SELECT count(*) FROM pet_cadastro").toInt(); }
};

TEST_F(SignUpSaveOnScreen_, AValueTheRowCannotHoldIsToldAndTheCustomerIsBackOnStepOneWithEverythingKept)
{
    auto s = openPetsStep();
    field(s.get(), Dados::Bairro)->setText(QString(81, u'B')); // as a postal-code service might fill it
    onePetAndNoMore(s.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.msgBoxes().isEmpty(); }, 2000));
    EXPECT_EQ(ui.lastPrompt(), "Bairro: texto acima do limite de 80 caracteres");
    EXPECT_EQ(ui.msgBoxes().at(0).title, QStringLiteral("CARTÃO FIDELIDADE"));
    EXPECT_TRUE(s->passo1()->isVisible());
    EXPECT_TRUE(child<QWidget>(s.get(), "Image_TECLADO")->isVisible());
    EXPECT_FALSE(child<QTimer>(s.get(), "Timer1")->isActive());
    EXPECT_EQ(customers(), 0);
    EXPECT_EQ(pets(), 0);

    field(s.get(), Dados::Bairro)->setText("CENTRO");
    tap(s->passo1(), "Image1");
    EXPECT_EQ(s->passo2()->pets().size(), 1); // the pet is still listed
    tap(s.get(), "Image10");
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->isHidden(); }, 2000));
    EXPECT_EQ(customers(), 1);
    EXPECT_EQ(pets(), 1);
}

// Two kiosks, one CPF, two names and mobile numbers: both pass step 1 before either saves. The first
// save creates the customer, its pet and one welcome message; the second is told and closes, writing
// nothing.
TEST_F(SignUpSaveOnScreen_, TwoKiosksSignUpOneCpfAndTheSecondIsTold)
{
    auto primeiro = openPetsStep();
    auto segundo = openSignUp();
    fillStepOne(segundo.get());
    field(segundo.get(), Dados::Nome)->setText("BIA LIMA");
    field(segundo.get(), Dados::Celular)->setText("11977776666");
    field(segundo.get(), Dados::Email)->setText("BIA@EXEMPLO.COM");
    tap(segundo->passo1(), "Image1");
    ASSERT_TRUE(segundo->passo2()->isVisible()) << ui.lastPrompt().toStdString();

    showActive(primeiro.get());
    onePetAndNoMore(primeiro.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return primeiro->isHidden(); }, 3000));
    EXPECT_EQ(sentNumbers(), QStringList{"19988887777"});

    showActive(segundo.get());
    onePetAndNoMore(segundo.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return segundo->isHidden(); }, 3000));
    EXPECT_EQ(segundo->result(), TOTEM_CADASTRO::kCpfAcabouDeSerCadastrado);
    EXPECT_EQ(ui.lastPrompt(), "Este CPF acabou de ser cadastrado em outro totem. Este cadastro não foi gravado.");
    EXPECT_EQ(customers(), 1);
    EXPECT_EQ(dbClientes().scalar("SELECT concat(nome, ' ', ddd_celular, celular) FROM clientes").toString(), "ANA COSTA 19988887777");
    EXPECT_EQ(pets(), 1);
    EXPECT_EQ(sentNumbers(), QStringList{"19988887777"});
    EXPECT_EQ(shown.count("TOTEM_EnviaEmail"), 1);
}

// The mobile number passed step 1, and another CPF took it before the save: the customer is told as
// step 1 tells it, back on step 1 with the number marked and focused, and nothing is written.
TEST_F(SignUpSaveOnScreen_, AMobileNumberTakenSinceStepOneSendsTheCustomerBackToIt)
{
    auto s = openPetsStep();
    execClientes("INSERT INTO clientes (nome, cpf, ddd_celular, celular) VALUES ('OUTRO', '11144477735', '19', '988887777')");
    onePetAndNoMore(s.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.msgBoxes().isEmpty(); }, 2000));
    EXPECT_EQ(ui.lastPrompt(), "ERRO NO PRENCHIMENTO DO CAMPO ''CELULAR'' - NÚMERO JÁ CADASTRADO EM OUTRO CPF");
    EXPECT_TRUE(s->passo1()->isVisible());
    EXPECT_EQ(focusedName(s.get()), "TXT_CELULAR");
    EXPECT_EQ(customers(), 1);
    EXPECT_EQ(pets(), 0);
    EXPECT_TRUE(gateway.requests().isEmpty());
}

TEST_F(SignUpSaveOnScreen_, ASaveTheServerCannotTakeIsTriedAgainAndTheCustomerWrittenOnce)
{
    auto s = openPetsStep();
    onePetAndNoMore(s.get());
    // The server stops answering before the save's tick, 100 ms after the step ended.
    const QString server = CnStringClientes;
    CnStringClientes = QStringLiteral("Driver={x};Server=127.0.0.1;Port=%1;Database=faunoradb4;User=u;Password=p;Option=3;")
                           .arg(closedLoopbackPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QLabel>(s.get(), "lbl_AGUARDE")->isVisible(); }, 3000));
    EXPECT_TRUE(child<QTimer>(s.get(), "Timer1")->isActive()); // the next tick tries again
    EXPECT_TRUE(s->isVisible());

    CnStringClientes = server;
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->isHidden(); }, 3000));
    EXPECT_EQ(customers(), 1);
    EXPECT_EQ(pets(), 1);
    EXPECT_EQ(shown.count("TOTEM_EnviaEmail"), 1);
    EXPECT_EQ(sentTexts().size(), 1);
    EXPECT_FALSE(child<QTimer>(s.get(), "Timer1")->isActive());
    EXPECT_TRUE(child<QLabel>(s.get(), "lbl_AGUARDE")->isHidden());
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    // Once the sign-up screen is let go, the survey opens.
    s.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.contains("TOTEM_CELULAR_AREA"); }, 2000));
    EXPECT_EQ(Parametro[12].toString(), "FIDELIDADE");
}

} // namespace
