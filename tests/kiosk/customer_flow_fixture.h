#pragma once
// What the tests of the sign-up's second half and of the opt-in share: breeds, pets, answers,
// campaigns and coupons emptied, a text-message gateway and a mail server on loopback, the run log in
// a file of the test's own, and a customer who walks through stacked modal screens: each step acts once
// its screen is the active modal window, as a person acts on what is in front of them.
#include "core/ProcessContext.h"
#include "platform/SqlSession.h"
#include "platform/Text1252.h"
#include "signup_fixture.h"
#include "support/SmtpPeer.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <memory>

namespace faunora::test {

// One step of a customer: what they do on the screen of that name once it is the one in front.
struct PassoDoCliente {
    QString tela;
    std::function<void(QWidget*)> faz;
};

class CustomerFlowTest : public SignUpTest {
protected:
    void SetUp() override
    {
        SignUpTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.pet_racas", "faunoradb4.pet_cadastro", "faunoradb4.interesses",
                        "faunoradb4.campanha", "faunoradb4.cupons"});
        execClientes("INSERT INTO pet_racas (raca, tipo) VALUES ('POODLE', 'CACHORRO'), ('LABRADOR', 'CACHORRO'),"
                     " ('SRD', 'CACHORRO'), ('SIAMES', 'GATO'), ('PERSA', 'GATO'), ('BETTA', 'PEIXE')");
        urlSMS = gateway.url("/sms?to=<CELULAR>&msg=<MSG>");
        qputenv("FAUNORA_RUN_LOG", logFolder.filePath("run.log").toUtf8());
        Acesso[3] = QStringLiteral("000 - TOTEM");
    }
    void TearDown() override
    {
        for (QTimer* t : std::as_const(pollers))
            delete t;
        urlSMS = QVariant();
        qunsetenv("FAUNORA_RUN_LOG");
        qunsetenv("FAUNORA_SMS_TIMEOUT");
        clearMailAccountSettings();
        SignUpTest::TearDown();
    }

    // The customer's steps, in order: step i acts once it finds its screen in front; the steps after
    // it wait for theirs meanwhile (also while step i waits inside a screen it opened).
    void walk(QList<PassoDoCliente> passos, int from = 0, QPointer<QWidget> previous = nullptr)
    {
        if (from >= passos.size())
            return;
        auto* poll = new QTimer;
        pollers << poll;
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, passos, from, previous] {
            QWidget* front = QApplication::activeModalWidget();
            // Two steps on screens of one name act on two showings of it, not twice on one.
            if (!front || front == previous || front->objectName() != passos[from].tela || !front->isActiveWindow())
                return;
            poll->stop();
            ++stepsDone;
            walk(passos, from + 1, front);
            passos[from].faz(front);
        });
        poll->start(10);
    }
    // Waits until the customer has taken `steps` steps and no modal screen is left in front.
    bool flowEnds(int steps, int ms = 20000)
    {
        return QTest::qWaitFor([&] { return stepsDone >= steps && QApplication::activeModalWidget() == nullptr; }, ms);
    }
    // Screens shown for real; the mail window's two one-second waits shortened (after they were read).
    void showForReal()
    {
        whenShown = [this](QWidget* w, bool) {
            if (w->objectName() == QLatin1String("TOTEM_EnviaEmail"))
                for (QTimer* t : w->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
                    waits[t->objectName()] = t->interval();
                    t->setInterval(10);
                }
            return false;
        };
    }
    // The thank-you screen's wait, read and then let run out at once.
    void endWaitOf(QWidget* thankYou)
    {
        auto* timer = child<QTimer>(thankYou, "Timer1");
        waits[thankYou->objectName()] = timer->isActive() ? timer->interval() : -1;
        timer->start(1);
    }
    // The box that asks for another pet answers as the test says ("NAO" once nothing is left); every
    // other screen is only noted.
    void answerPetBoxes()
    {
        whenShown = [this](QWidget* w, bool) {
            if (w->objectName() == QLatin1String("FIDELIDADE_PET_MSGBOX"))
                Parametro[10] = boxAnswers.isEmpty() ? QStringLiteral("NAO") : boxAnswers.takeFirst();
            return true;
        };
    }
    // The sign-up with step 1 passed, on the pets step.
    std::unique_ptr<TOTEM_CADASTRO> openPetsStep()
    {
        auto s = openSignUp();
        fillStepOne(s.get());
        tap(s->passo1(), "Image1");
        EXPECT_TRUE(s->passo2()->isVisible()) << ui.lastPrompt().toStdString();
        return s;
    }
    // The open kiosk screens (windows shown), by name.
    static QStringList openScreens()
    {
        QStringList names;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith(QLatin1String("TOTEM")))
                names << w->objectName();
        names.sort();
        return names;
    }
    // Step 1 filled as a customer does on the keyboard, then on to the pets.
    static void passo1(QWidget* s)
    {
        onScreen(s, "MARIA DA SILVA\n15031990\n");
        tap(s, "OPT_FEMININO");
        onScreen(s, "\n01001000\n100\nAP 3\n11987654321\n\nMARIA@EXEMPLO.COM\n");
    }

    static int campaign(const QString& tipo, const QString& mensagem, const QString& loja = QStringLiteral("999"))
    {
        execClientes("INSERT INTO campanha (TipoCampanha, mensagem, MsgExibe, datainicio, datafinal, loja, ativo)"
                     " VALUES (?, ?, '', '2026-03-01', '2026-03-31', ?, 1)",
                     {tipo, mensagem, loja});
        return dbClientes().scalar("SELECT max(idcampanha) FROM campanha").toInt();
    }
    static void coupon(const QString& code, int campaignId)
    {
        execClientes("INSERT INTO cupons (cupom, idcampanha, enviado) VALUES (?, ?, 0)", {code, campaignId});
    }
    static QVariantList couponRow(const QString& code)
    {
        QSqlQuery q = dbClientes().query("SELECT enviado, cpf FROM cupons WHERE cupom = ?", {code});
        return q.next() ? QVariantList{q.value(0).toInt(), q.value(1).toString()} : QVariantList{};
    }
    // The texts and numbers the gateway got.
    QStringList sentTexts() const
    {
        QStringList texts;
        for (const HttpStubRequest& r : gateway.requests())
            texts << fromWindows1252(QByteArray::fromPercentEncoding(r.query().mid(r.query().indexOf("msg=") + 4)));
        return texts;
    }
    QStringList sentNumbers() const
    {
        QStringList numbers;
        for (const HttpStubRequest& r : gateway.requests())
            numbers << QString::fromLatin1(r.query().mid(3, r.query().indexOf('&') - 3));
        return numbers;
    }
    static QList<QStringList> answers()
    {
        QSqlQuery q = dbClientes().query("SELECT celular, tipo, valor FROM interesses");
        QList<QStringList> rows;
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        return rows;
    }
    // The text of a received mail (its first part, decoded).
    static QString mailText(const ReceivedMail& mail)
    {
        const QByteArray marker = "Content-Transfer-Encoding: base64\r\n\r\n";
        const qsizetype start = mail.content.indexOf(marker) + marker.size();
        const qsizetype end = mail.content.indexOf("\r\n--", start);
        return QString::fromUtf8(QByteArray::fromBase64(mail.content.mid(start, end - start).replace("\r\n", "")));
    }
    QString runLog() const { return QString::fromUtf8(fileContents(logFolder.filePath("run.log"))); }

    HttpStub gateway;
    QTemporaryDir logFolder;
    QList<QTimer*> pollers;
    int stepsDone = 0;
    QMap<QString, int> waits; // the waits as the screens set them, by timer or screen
    QStringList boxAnswers;   // the answers of the box that asks for another pet
};

// Tests on the pets step: the box that asks for another pet answers as the test says.
class PetsStepTest : public CustomerFlowTest {
protected:
    void SetUp() override
    {
        CustomerFlowTest::SetUp();
        if (IsSkipped())
            return;
        answerPetBoxes();
    }
};

} // namespace faunora::test
