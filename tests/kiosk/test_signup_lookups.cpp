// The sign-up's look-ups: the postal-code service on loopback (found, unknown, incomplete, not XML,
// late, down) and the city's IBGE code from `cidades_ibge`.
#include "signup_fixture.h"

#include <QLabel>
#include <QTimer>

using namespace faunora;
using namespace faunora::test;

namespace {

// Drives the sign-up form against a stub HTTP service and checks what a postal-code or city
// look-up leaves on the screen. The helpers write a marker into the address fields and read them
// back in a fixed order, so a test can tell an untouched field from an overwritten one. Two tests
// call BuscaCEP directly and check its result; the other two go through taps and keys, because
// there the look-up starts from leaving a field or pressing ENTER. The stub's reply has to be set
// before the look-up that should receive it.
class SignUpLookups_ : public SignUpTest {
protected:
    // Every field the answer may fill, with a value of before.
    void markBefore(TOTEM_CADASTRO* s)
    {
        for (Dados::Campo c : {Dados::Endereco, Dados::Bairro, Dados::Cidade, Dados::Uf})
            field(s, c)->setText("ANTES");
        s->passo1()->lblCep()->setText("ANTES");
        s->passo1()->lblIbge()->setText("ANTES");
    }
    static QStringList filled(TOTEM_CADASTRO* s)
    {
        // The order is code, street, district, city, state, IBGE; the expected lists in the cases
        // follow it position by position.
        return {s->passo1()->lblCep()->text(), text(s, Dados::Endereco), text(s, Dados::Bairro),
                text(s, Dados::Cidade),        text(s, Dados::Uf),       s->passo1()->lblIbge()->text()};
    }
};

// BuscaCEP's result and the filling of fields are checked separately: an answer without an IBGE
// code fills the other five fields and still counts as not found.
TEST_F(SignUpLookups_, TheAnswerFillsTheAddressUpToWhatItLacks)
{
    const QStringList before(6, "ANTES");
    struct Case {
        const char* what;
        HttpStubReply reply;
        bool found;
        QStringList fields;
    };
    // Apostrophes are dropped from street, district and city but kept in the state, so "M'T" stays
    // whole. Of the two ibge elements the first wins, giving 5100201 and not 9.
    const QByteArray withApostrophes =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><xmlcep><endereco><cep>78280-000</cep>"
        "<logradouro>Rua D'Ajuda</logradouro><bairro>Jardim D'Oeste</bairro></endereco>"
        "<localidade>MIRASSOL D'OESTE</localidade><uf>M'T</uf><ibge>5100201</ibge><ibge>9</ibge></xmlcep>";
    // The valid cep element must not reach the screen either: the document is refused whole, not
    // just the entity.
    const QByteArray entity = "<?xml version=\"1.0\"?><!DOCTYPE xmlcep [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                              "<xmlcep><cep>01001-000</cep><logradouro>&x;</logradouro></xmlcep>";
    const Case cases[] = {
        {"found", {200, cepAnswer()}, true, {"01001-000", "Praça da Sé", "Sé", "SAO PAULO", "SP", "3550308"}},
        {"apostrophes, elements anywhere, the first of a name",
         {200, withApostrophes},
         true,
         {"78280-000", "Rua DAjuda", "Jardim DOeste", "MIRASSOL DOESTE", "M'T", "5100201"}},
        {"unknown code", {200, "<?xml version=\"1.0\"?><xmlcep><erro>true</erro></xmlcep>"}, false, before},
        {"no ibge", {200, cepAnswer("Praça da Sé", QString())}, false,
         {"01001-000", "Praça da Sé", "Sé", "SAO PAULO", "SP", "ANTES"}},
        {"not XML", {200, "<html><body>erro interno"}, false, before},
        {"external entity", {200, entity}, false, before},
        {"error status", {500, cepAnswer()}, false, before},
        {"later than the time-out", {200, cepAnswer(), "application/xml", 2500}, false, before},
    };
    for (const Case& c : cases) {
        // The stub outlives the loop pass, so its count starts again here and exactly one request
        // can be expected per case.
        cep.clearRequests();
        cep.respond(c.reply);
        auto s = openSignUp();
        markBefore(s.get());
        // The same code is asked in every case, yet the apostrophes case expects 78280-000: the
        // label shows the code from the answer, not the one requested.
        EXPECT_EQ(s->passo1()->BuscaCEP("01001000"), c.found) << c.what;
        EXPECT_EQ(filled(s.get()), c.fields) << c.what;
        // Stops the test here on a wrong count, since the next lines read the request at index 0.
        ASSERT_EQ(cep.requestCount(), 1) << c.what;
        EXPECT_EQ(cep.requests().at(0).method, "GET");
        EXPECT_EQ(cep.requests().at(0).target, "/ws/01001000/xml/");
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << c.what;
    }
}

TEST_F(SignUpLookups_, NoRequestForAnIncompleteCodeAndNoneAnsweredWhenTheServiceIsDown)
{
    // A good answer stands ready, so a request sent by mistake would change the marked fields.
    answerCep(cepAnswer());
    auto s = openSignUp();
    markBefore(s.get());
    EXPECT_FALSE(s->passo1()->BuscaCEP("01001___"));
    EXPECT_EQ(cep.requestCount(), 0);
    // The address changes after the form was opened, so the look-up has to read the variable when
    // it runs; with the earlier address the good answer would fill the fields.
    qputenv("FAUNORA_CEP_URL", closedLoopbackUrl(QString()).toLatin1());
    EXPECT_FALSE(s->passo1()->BuscaCEP("01001000"));
    EXPECT_EQ(filled(s.get()), QStringList(6, "ANTES"));
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(SignUpLookups_, LeavingTheCityLooksItsCodeUpAndRefusesACityTheTableLacks)
{
    auto s = openSignUp();
    QLabel* ibge = s->passo1()->lblIbge();
    ibge->setText("1111111"); // as a postal-code answer may have left it
    tap(s->passo1(), "TXT_CIDADE");
    tap(s->passo1(), "TXT_NOME"); // an empty city asks nothing
    EXPECT_EQ(ibge->text(), "1111111");

    tap(s->passo1(), "TXT_CIDADE");
    onScreen(s.get(), "CAMPINAS");
    tap(s->passo1(), "TXT_NOME");
    EXPECT_EQ(ibge->text(), "3509502"); // the table's code replaces the service's

    tap(s->passo1(), "TXT_CIDADE");
    typeKeys(field(s.get(), Dados::Cidade), "Mirassol D'Oeste"); // a physical keyboard has the apostrophe
    tap(s->passo1(), "TXT_NOME");
    EXPECT_EQ(ibge->text(), "5100201");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());

    tap(s->passo1(), "TXT_CIDADE");
    onScreen(s.get(), "GOTHAM");
    tap(s->passo1(), "TXT_NOME");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes().at(0).prompt, "Verifique o nome da Cidade e tente novamete");
    EXPECT_EQ(ui.msgBoxes().at(0).title, "Cidade não encontrada");
    EXPECT_EQ(ui.msgBoxes().at(0).buttons, vbCritical + vbOKOnly);
    EXPECT_EQ(text(s.get(), Dados::Cidade), "");
    EXPECT_EQ(focusedName(s.get()), "TXT_CIDADE");
    // A refused city is cleared and gets the focus back, but the label keeps the code of the last
    // city found.
    EXPECT_EQ(ibge->text(), "5100201");
}

// A service that answers late, within its time or after it: meanwhile the screen is not frozen (its
// timers tick), "Aguarde…" stands under the postal code with the wait cursor, and a touch on a key
// is put aside; then the focus follows the answer and the hint is back.
TEST_F(SignUpLookups_, ALateAnswerIsWaitedForWithoutFreezingTheScreen)
{
    struct Case {
        const char* what;
        int delayMs;
        const char* focusAfter;
    } const cases[] = {{"late, within the time-out", 700, "TXT_NUMERO"}, {"after the time-out", 2500, "TXT_ENDERECO"}};
    for (const Case& c : cases) {
        cep.respond({200, cepAnswer(), "application/xml", c.delayMs});
        auto s = openSignUp();
        auto* hint = child<QLabel>(s->passo1(), "lbl_ENTER(0)");
        tap(s->passo1(), "TXT_CEP");
        onScreen(s.get(), "01001000");
        int ticks = 0;
        bool waitShown = false;
        bool waitCursor = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // The second tick comes about 100 ms into the wait, well before either delay ends. The
            // "5" must then show up neither in the postal code nor in the number field.
            if (++ticks == 2)
                onScreen(s.get(), "5"); // a customer tapping while the screen waits
            // Or-ing keeps a single sighting, as the hint has changed back by the time the flags
            // are checked.
            waitShown |= hint->text() == QStringLiteral("Aguarde…") && hint->isVisible()
                         && hint->pos() == QPoint(16, 158); // under the postal code
            waitCursor |= QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        watch.start(50);
        // Returns only once the look-up has ended, so the timer can tick only if the wait itself
        // processes events. A 700 ms delay leaves room for about 14 ticks of 50 ms; asking for 5
        // tolerates a slow machine.
        onScreen(s.get(), "\n");
        watch.stop();
        EXPECT_GE(ticks, 5) << c.what;
        EXPECT_TRUE(waitShown) << c.what;
        EXPECT_TRUE(waitCursor) << c.what;
        EXPECT_EQ(focusedName(s.get()), c.focusAfter) << c.what;
        EXPECT_EQ(hint->text(), "[ENTER] para confirmar") << c.what;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
        EXPECT_EQ(text(s.get(), Dados::Cep), "01001-000") << c.what;
        EXPECT_EQ(text(s.get(), Dados::Numero), "") << c.what;
        EXPECT_EQ(cep.requestCount(), 1) << c.what;
        cep.clearRequests();
    }
}

} // namespace
