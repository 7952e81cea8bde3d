// The check of the sign-up's personal data before the pets: the fifteen rules in their order, each
// refusal told under "CARTÃO FIDELIDADE" with its field highlighted and focused.
#include "signup_fixture.h"

#include <functional>

using namespace faunora;
using namespace faunora::test;

namespace {

// highlighted() compares with this colour exactly, so another shade on the form would leave its
// list empty and fail the cases that expect a marked field.
const QColor kRefusedColour(255, 128, 128);

// Each test fills a whole valid form first and then breaks or varies a field, so a refusal can be
// put down to that change alone.
class SignUpValidation_ : public SignUpTest {
protected:
    // A step 1 that passes every rule.
    static void fillValid(TOTEM_CADASTRO* s)
    {
        // Telefone is not among these, so a case about it sets it itself. The mobile is area code
        // and number in one string: 19991112222 is 19 followed by 991112222.
        const std::pair<Dados::Campo, const char*> values[] = {
            {Dados::Nome, "MARIA DA SILVA"}, {Dados::Nasc, "15031990"},      {Dados::Cep, "13010100"},
            {Dados::Endereco, "RUA A"},      {Dados::Numero, "1"},           {Dados::Bairro, "CENTRO"},
            {Dados::Cidade, "CAMPINAS"},     {Dados::Uf, "SP"},              {Dados::Celular, "19991112222"},
            {Dados::Email, "MARIA@EXEMPLO.COM"},
        };
        for (auto [c, value] : values)
            field(s, c)->setText(value);
        // Without a choice here the ''SEXO'' rule would refuse the form, and the rules after it
        // would not be reached.
        s->passo1()->feminino()->setChecked(true);
    }
    // What one touch on AVANÇAR gives: whether step 2 opened, and the messages.
    bool advance(TOTEM_CADASTRO* s)
    {
        // Drops the messages of earlier touches, so that msgBoxes() and lastPrompt() afterwards
        // speak of this touch alone.
        ui.clear();
        tap(s->passo1(), "Image1");
        return s->passo2()->isVisible();
    }
    // Reads the marks from the widgets' palettes: a line edit is painted with its Base colour,
    // other widgets with their background role. The names are sorted, so the result does not
    // depend on the order of the children.
    static QStringList highlighted(TOTEM_CADASTRO* s)
    {
        QStringList names;
        for (QWidget* w : s->passo1()->findChildren<QWidget*>())
            if (w->palette().color(qobject_cast<QLineEdit*>(w) ? QPalette::Base : w->backgroundRole()) == kRefusedColour)
                names << w->objectName();
        names.sort();
        return names;
    }
};

// Runs each case on a form of its own, because a highlight outlives the refusal that set it and
// would show up in the next case's list.
TEST_F(SignUpValidation_, TheFirstRuleThatFailsIsToldHighlightedAndFocused)
{
    using Change = std::function<void(TOTEM_CADASTRO*)>;
    auto set = [](Dados::Campo c, const char* value) -> Change {
        // Captures by value, because the function runs in the loop below, long after set() has
        // returned.
        return [c, value](TOTEM_CADASTRO* s) { field(s, c)->setText(QString::fromUtf8(value)); };
    };
    struct Case {
        Change change;
        // Either the whole prompt or, when it begins with two single quotes, the part that follows
        // the common text in erro.
        const char* message;
        // Must be in alphabetical order, as highlighted() returns it: OPT_FEMININO comes before
        // OPT_MASCULINO.
        QStringList marked;
        const char* focus;
    };
    const QString erro = "ERRO NO PRENCHIMENTO DO CAMPO ";
    const Case cases[] = {
        {set(Dados::Nome, "MARIA"), "NECESSÁRIO NOME COMPLETO", {"TXT_NOME"}, "TXT_NOME"},
        {set(Dados::Nome, "  MARIA  "), "NECESSÁRIO NOME COMPLETO", {"TXT_NOME"}, "TXT_NOME"},
        {set(Dados::Nome, "   "), "NECESSÁRIO NOME COMPLETO", {"TXT_NOME"}, "TXT_NOME"},
        {[](TOTEM_CADASTRO* s) { // the first failure wins
             // Both the name and the birth date are wrong here; one message and one marked field
             // prove that the check stops at the name.
             field(s, Dados::Nome)->setText("MARIA");
             field(s, Dados::Nasc)->setText("");
         },
         "NECESSÁRIO NOME COMPLETO", {"TXT_NOME"}, "TXT_NOME"},
        {set(Dados::Email, "A@B.COM.BR"), "''EMAIL''", {"TXT_EMAIL"}, "TXT_EMAIL"}, // ten characters
        {set(Dados::Email, "MARIAEXEMPLO.COM"), "''EMAIL''", {"TXT_EMAIL"}, "TXT_EMAIL"},
        {set(Dados::Email, "MARIA@EXEMPLOCOM"), "''EMAIL''", {"TXT_EMAIL"}, "TXT_EMAIL"},
        {set(Dados::Nasc, "31022000"), "''NASCIMENTO''", {"TXT_NASC"}, "TXT_NASC"},
        {set(Dados::Nasc, "1503"), "''NASCIMENTO''", {"TXT_NASC"}, "TXT_NASC"},
        {[](TOTEM_CADASTRO* s) {
             // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so
             // exclusivity is lifted for the moment it takes to leave both options off.
             s->passo1()->feminino()->setAutoExclusive(false);
             s->passo1()->feminino()->setChecked(false);
             s->passo1()->feminino()->setAutoExclusive(true);
         },
         "''SEXO''", {"OPT_FEMININO", "OPT_MASCULINO"}, "OPT_MASCULINO"},
        {set(Dados::Endereco, "  "), "''ENDERECO''", {"TXT_ENDERECO"}, "TXT_ENDERECO"},
        {set(Dados::Bairro, ""), "''BAIRRO''", {"TXT_BAIRRO"}, "TXT_BAIRRO"},
        {set(Dados::Cidade, " "), "''CIDADE''", {"TXT_CIDADE"}, "TXT_CIDADE"},
        {set(Dados::Cidade, "GOTHAM"), "Verifique o nome da Cidade e tente novamete", {"TXT_CIDADE"}, "TXT_CIDADE"},
        {set(Dados::Uf, ""), "''UF''", {"TXT_UF"}, "TXT_UF"},
        {set(Dados::Cep, "13010"), "''CEP''", {"TXT_CEP"}, "TXT_CEP"},
        {set(Dados::Celular, ""), "''CELULAR'' - NÚMERO INVALIDO", {"TXT_CELULAR"}, "TXT_CELULAR"},
        {set(Dados::Celular, "19891112222"), "''CELULAR'' - NÚMERO INVALIDO", {"TXT_CELULAR"}, "TXT_CELULAR"},
        {set(Dados::Celular, "199"), "''CELULAR''", {"TXT_CELULAR"}, "TXT_CELULAR"},
        {set(Dados::Telefone, "19"), "''TELEFONE''", {"TXT_TELEFONE"}, "TXT_TELEFONE"},
        {set(Dados::Telefone, "193333"), "''TELEFONE''", {"TXT_TELEFONE"}, "TXT_TELEFONE"},
    };
    for (const Case& c : cases) {
        auto s = openSignUp();
        fillValid(s.get());
        // Comes after fillValid(), which would otherwise write the valid value back over the
        // broken one.
        c.change(s.get());
        // For example ''UF'' is expected as "ERRO NO PRENCHIMENTO DO CAMPO ''UF''", while
        // "NECESSÁRIO NOME COMPLETO" is expected as it stands.
        const QString expected = QString::fromUtf8(c.message).startsWith("''") ? erro + QString::fromUtf8(c.message)
                                                                                 : QString::fromUtf8(c.message);
        EXPECT_FALSE(advance(s.get())) << qPrintable(expected);
        // An ASSERT, because at(0) below needs an element; a failure here also ends the test
        // without running the remaining cases.
        ASSERT_EQ(ui.msgBoxes().size(), 1) << qPrintable(expected);
        EXPECT_EQ(ui.msgBoxes().at(0).prompt, expected);
        EXPECT_EQ(highlighted(s.get()), c.marked) << qPrintable(expected);
        EXPECT_EQ(focusedName(s.get()), QString::fromLatin1(c.focus)) << qPrintable(expected);
        EXPECT_TRUE(s->passo1()->isVisible());
    }
}

TEST_F(SignUpValidation_, RefusalsAreToldUnderTheCardsTitleAndTheHighlightStays)
{
    auto s = openSignUp();
    fillValid(s.get());
    field(s.get(), Dados::Nome)->setText("MARIA");
    EXPECT_FALSE(advance(s.get()));
    EXPECT_EQ(ui.msgBoxes().at(0).title.toStdU16String(), u"CARTÃO FIDELIDADE");
    EXPECT_EQ(ui.msgBoxes().at(0).buttons, vbInformation + vbOKOnly);
    field(s.get(), Dados::Nome)->setText("MARIA DA SILVA");
    EXPECT_TRUE(advance(s.get()));
    // The name is valid now and step 2 is open, yet the mark of the earlier refusal is still on
    // the field: passing the check does not repaint it.
    EXPECT_EQ(highlighted(s.get()), QStringList{"TXT_NOME"});
}

TEST_F(SignUpValidation_, BorderCasesThatPass)
{
    // These sit just across the border from refused values: ten characters of e-mail fail above
    // and eleven pass, 31022000 fails and 29022000 passes. The blanks around a name do not make it
    // complete, but do no harm to one that is.
    const std::pair<Dados::Campo, const char*> passing[] = {
        {Dados::Email, "AB@C.COM.BR"},     // eleven characters
        {Dados::Telefone, "1933334444"},   // eight digits: one blank left at the end
        {Dados::Telefone, "19333344445"},  // nine digits
        {Dados::Nasc, "29022000"},         // a leap day
        {Dados::Nasc, "01012100"},         // a date in the future
        {Dados::Nome, "  MARIA SILVA "},
    };
    for (auto [c, value] : passing) {
        auto s = openSignUp();
        fillValid(s.get());
        field(s.get(), c)->setText(value);
        EXPECT_TRUE(advance(s.get())) << value << ": " << ui.lastPrompt().toStdString();
    }
}

TEST_F(SignUpValidation_, AMobileOrEmailOfAnyCustomerIsRefused)
{
    // The first row holds the form's mobile, split into 19 and 991112222. The second holds its
    // e-mail in small letters, so the match has to hold across letter case.
    execClientes("INSERT INTO clientes (nome, cpf, ddd_celular, celular, email) VALUES"
                 " ('OUTRA', '11122233344', '19', '991112222', 'outra@exemplo.com'),"
                 " ('ELA MESMA', '52998224725', '11', '987654321', 'maria@exemplo.com')");
    auto s = openSignUp();
    fillValid(s.get());
    // Mobile and e-mail both clash at this point; the mobile is told first.
    EXPECT_FALSE(advance(s.get()));
    EXPECT_EQ(ui.lastPrompt(), "ERRO NO PRENCHIMENTO DO CAMPO ''CELULAR'' - NÚMERO JÁ CADASTRADO EM OUTRO CPF");
    EXPECT_EQ(focusedName(s.get()), "TXT_CELULAR");
    // A number that neither row has, so the refusal moves on to the e-mail.
    field(s.get(), Dados::Celular)->setText("19990000000");
    EXPECT_FALSE(advance(s.get())); // the customer's own row counts too
    EXPECT_EQ(ui.lastPrompt(), "ERRO NO PRENCHIMENTO DO CAMPO ''EMAIL'' - EMAIL JÁ CADASTRADO EM OUTRO CPF");
    EXPECT_EQ(focusedName(s.get()), "TXT_EMAIL");
    // The apostrophe would end the string early in a query that pasted the address between quotes;
    // it has to be looked up like any other new address.
    field(s.get(), Dados::Email)->setText("O'BRIEN@EXEMPLO.COM");
    EXPECT_TRUE(advance(s.get()));
}

} // namespace
