#pragma once
// What the loyalty sign-up's tests share: empty customer and city tables (with a few cities), the
// postal-code service on loopback (answering in a second), windows shown and active as on the kiosk,
// and touches and keyboard keys as a customer makes them.
#include "kiosk/SignUpKeyboard.h"
#include "kiosk/SignUpPersonalData.h"
#include "kiosk/SignUpPets.h"
#include "kiosk/TOTEM_CADASTRO.h"
#include "kiosk_fixture.h"
#include "support/HttpStub.h"
#include "support/RealEvents.h"

#include <QLineEdit>
#include <QRadioButton>
#include <memory>

namespace faunora::test {

class SignUpTest : public KioskTest {
protected:
    using Dados = SignUpPersonalData;

    void SetUp() override
    {
        KioskTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.clientes", "faunoradb4.cidades_ibge"});
        execClientes("INSERT INTO cidades_ibge (idIBGE, cidade) VALUES ('3550308', 'SAO PAULO'),"
                     " ('3509502', 'CAMPINAS'), ('5100201', 'MIRASSOL D''OESTE')");
        qputenv("FAUNORA_CEP_URL", cep.url(QString()).toLatin1());
        qputenv("FAUNORA_CEP_TIMEOUT", "1");
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_CEP_URL");
        qunsetenv("FAUNORA_CEP_TIMEOUT");
        KioskTest::TearDown();
    }

    // A window on the kiosk's display, active, as the customer meets it.
    static void showActive(QWidget* window)
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QCoreApplication::processEvents(); // what the window does once it has the focus
    }
    // The sign-up as the CPF entry opens it.
    std::unique_ptr<TOTEM_CADASTRO> openSignUp(const QString& cpf = QStringLiteral("529.982.247-25"))
    {
        Parametro[14] = cpf;
        auto screen = std::make_unique<TOTEM_CADASTRO>();
        showActive(screen.get());
        return screen;
    }
    // Step 1 filled in by hand, whole and valid, with the postal code `cep`; the sex chosen.
    static void fillStepOne(TOTEM_CADASTRO* s, const char* cep = "13010100")
    {
        const std::pair<Dados::Campo, const char*> typed[] = {
            {Dados::Nome, "ANA COSTA"},      {Dados::Nasc, "01022003"}, {Dados::Cep, cep},
            {Dados::Endereco, "RUA B"},      {Dados::Bairro, "CENTRO"}, {Dados::Cidade, "CAMPINAS"},
            {Dados::Celular, "19988887777"}, {Dados::Email, "ANA@EXEMPLO.COM"},
        };
        for (auto [c, value] : typed)
            field(s, c)->setText(value);
        s->passo1()->masculino()->setChecked(true);
    }
    // A touch on a named zone or control of the screen, and what the screen does at once after it.
    static void tap(QWidget* screen, const QString& name)
    {
        clickAt(child<QWidget>(screen, name));
        QCoreApplication::processEvents();
    }
    // Touches a keypad screen's keys: digits, "<" the erase arrow, "E" ENTRA, "A" AVANÇAR.
    static void keypad(QWidget* screen, const QString& keys)
    {
        for (QChar k : keys)
            tap(screen, k == u'<'   ? QStringLiteral("img_TECLA(10)")
                        : k == u'E' ? QStringLiteral("img_TECLA(11)")
                        : k == u'A' ? QStringLiteral("img_AVANCA")
                                    : QStringLiteral("img_TECLA(%1)").arg(k.digitValue()));
    }
    // Types `text` on the on-screen keyboard ("\n" Enter, "\b" Backspace); a character it lacks fails.
    static void onScreen(QWidget* screen, const QString& text)
    {
        for (QChar c : text) {
            int index = -1;
            for (const TeclaTotem& t : teclasTotem())
                if ((c == u'\n' && t.key == Qt::Key_Return) || (c == u'\b' && t.key == Qt::Key_Backspace)
                    || (!t.text.isEmpty() && t.text == QString(c)))
                    index = t.index;
            ASSERT_GE(index, 0) << "no key for " << QString(c).toStdString();
            tap(screen, QStringLiteral("TECLADO(%1)").arg(index));
        }
    }
    // The postal-code service's answer for a known code.
    static QByteArray cepAnswer(const QString& logradouro = QStringLiteral("Praça da Sé"),
                                const QString& ibge = QStringLiteral("3550308"))
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmlcep>\n <cep>01001-000</cep>\n"
                                     " <logradouro>%1</logradouro>\n <complemento>lado ímpar</complemento>\n"
                                     " <bairro>Sé</bairro>\n <localidade>SAO PAULO</localidade>\n <uf>SP</uf>\n")
                          .arg(logradouro);
        if (!ibge.isEmpty())
            xml += QStringLiteral(" <ibge>%1</ibge>\n").arg(ibge);
        return (xml + QStringLiteral("</xmlcep>\n")).toUtf8();
    }
    void answerCep(const QByteArray& body) { cep.respond(200, body, "application/xml; charset=utf-8"); }
    static QLineEdit* field(TOTEM_CADASTRO* screen, Dados::Campo c) { return screen->passo1()->campo(c); }
    static QString text(TOTEM_CADASTRO* screen, Dados::Campo c) { return screen->passo1()->texto(c); }
    static QWidget* focused(QWidget* screen) { return screen->focusWidget(); }
    static QString focusedName(QWidget* screen)
    {
        return screen->focusWidget() ? screen->focusWidget()->objectName() : QStringLiteral("(none)");
    }

    HttpStub cep;
};

} // namespace faunora::test
