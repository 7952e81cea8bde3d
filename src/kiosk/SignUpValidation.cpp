/*
 * Decides whether step 1 may close by running the form through a table of rules and stopping at
 * the first that refuses. A rule joins a predicate, true when the value is bad, to the field to
 * mark and the message to tell; regraPassa turns the rule's kind into the reaction on the screen.
 * Two predicates query the customers' database, so a pass holds only for that moment. The save
 * comes back through recusaContatoDeOutroCpf, which replays one of those two refusals from the
 * same table without querying again.
 */
#include "kiosk/SignUpValidation.h"

#include "core/ProcessContext.h"
#include "kiosk/SignUpPersonalData.h"
#include "kiosk/SignUpSave.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QLineEdit>
#include <QRadioButton>

namespace faunora {

namespace {

using Dados = SignUpPersonalData;

const QString kTelefoneVazio = QStringLiteral("(__)_________");

// Trimming first keeps a trailing blank from counting: "ANA " is refused, "ANA LIMA" passes.
bool nomeIncompleto(const Dados& d) { return !d.texto(Dados::Nome).trimmed().contains(QLatin1Char(' ')); }

bool emailMalFeito(const Dados& d)
{
    const QString email = d.texto(Dados::Email);
    return email.trimmed().size() <= 10 || !email.contains(QLatin1Char('.')) || !email.contains(QLatin1Char('@'));
}

// Day, month and year as typed, strictly: a half-typed date or a 31st of February is no date.
bool dataInvalida(const Dados& d)
{
    return !dataDoCadastro(d.texto(Dados::Nasc)).isValid();
}

bool semSexo(const Dados& d) { return !d.masculino()->isChecked() && !d.feminino()->isChecked(); }

template <Dados::Campo campo>
bool campoVazio(const Dados& d)
{
    return d.texto(campo).trimmed().isEmpty();
}

template <Dados::Campo campo>
bool campoIncompleto(const Dados& d)
{
    // An underscore is a mask position not yet typed, so "01001-___" is refused.
    return d.texto(campo).contains(QLatin1Char('_'));
}

// The mobile number's first digit (character 5 of "(11)9________").
bool celularInvalido(const Dados& d) { return d.texto(Dados::Celular).mid(4, 1) != QLatin1String("9"); }

bool celularDeOutro(const Dados& d)
{
    const QString celular = d.texto(Dados::Celular);
    CentralDb db = dbClientes();
    // "(11)987654321" gives "11" and "987654321"; no CPF is left out, so a match on the customer's
    // own row refuses too.
    return celularJaCadastrado(db, celular.mid(1, 2), celular.mid(4, 9));
}

bool emailDeOutro(const Dados& d)
{
    CentralDb db = dbClientes();
    return emailJaCadastrado(db, d.texto(Dados::Email));
}

// Another phone may be left untouched, or typed with its area code and at least eight digits.
bool telefoneIncompleto(const Dados& d)
{
    const QString telefone = d.texto(Dados::Telefone);
    // One blank position is allowed, for an eight-digit number: "(11)33334444_" passes,
    // "(11)3333444__" is refused.
    return telefone != kTelefoneVazio && telefone.contains(QStringLiteral("__"));
}

enum class TipoDeRegra { Campo, Sexo, Cidade };

struct RegraDoPasso1 {
    TipoDeRegra tipo;
    Dados::Campo campo;
    // Null for the Cidade kind, where buscaCidade decides instead; it must not be called there.
    bool (*recusada)(const Dados&);
    const char* mensagem; // UTF-8
};

// The order counts. The city must be filled in before it is looked up, and an untouched mobile
// mask or a malformed e-mail is refused before the rule that would query the database for it.
const RegraDoPasso1 kRegras[] = {
    {TipoDeRegra::Campo, Dados::Nome, nomeIncompleto, "NECESSÁRIO NOME COMPLETO"},
    {TipoDeRegra::Campo, Dados::Email, emailMalFeito, "ERRO NO PRENCHIMENTO DO CAMPO ''EMAIL''"},
    {TipoDeRegra::Campo, Dados::Nasc, dataInvalida, "ERRO NO PRENCHIMENTO DO CAMPO ''NASCIMENTO''"},
    {TipoDeRegra::Sexo, Dados::Nome, semSexo, "ERRO NO PRENCHIMENTO DO CAMPO ''SEXO''"},
    {TipoDeRegra::Campo, Dados::Endereco, campoVazio<Dados::Endereco>, "ERRO NO PRENCHIMENTO DO CAMPO ''ENDERECO''"},
    {TipoDeRegra::Campo, Dados::Bairro, campoVazio<Dados::Bairro>, "ERRO NO PRENCHIMENTO DO CAMPO ''BAIRRO''"},
    {TipoDeRegra::Campo, Dados::Cidade, campoVazio<Dados::Cidade>, "ERRO NO PRENCHIMENTO DO CAMPO ''CIDADE''"},
    {TipoDeRegra::Cidade, Dados::Cidade, nullptr, nullptr},
    {TipoDeRegra::Campo, Dados::Uf, campoVazio<Dados::Uf>, "ERRO NO PRENCHIMENTO DO CAMPO ''UF''"},
    {TipoDeRegra::Campo, Dados::Cep, campoIncompleto<Dados::Cep>, "ERRO NO PRENCHIMENTO DO CAMPO ''CEP''"},
    {TipoDeRegra::Campo, Dados::Celular, celularInvalido, "ERRO NO PRENCHIMENTO DO CAMPO ''CELULAR'' - NÚMERO INVALIDO"},
    {TipoDeRegra::Campo, Dados::Celular, celularDeOutro, "ERRO NO PRENCHIMENTO DO CAMPO ''CELULAR'' - NÚMERO JÁ CADASTRADO EM OUTRO CPF"},
    {TipoDeRegra::Campo, Dados::Email, emailDeOutro, "ERRO NO PRENCHIMENTO DO CAMPO ''EMAIL'' - EMAIL JÁ CADASTRADO EM OUTRO CPF"},
    {TipoDeRegra::Campo, Dados::Celular, campoIncompleto<Dados::Celular>, "ERRO NO PRENCHIMENTO DO CAMPO ''CELULAR''"},
    {TipoDeRegra::Campo, Dados::Telefone, telefoneIncompleto, "ERRO NO PRENCHIMENTO DO CAMPO ''TELEFONE''"},
};

// Marks the rule's field, gives it the focus and tells the rule's message.
void recusaCampo(Dados& d, const RegraDoPasso1& regra)
{
    Dados::destaca(d.campo(regra.campo));
    moveFocusAfterKey(d.campo(regra.campo));
    avisaRecusaDoCadastro(QString::fromUtf8(regra.mensagem));
}

// Applies one rule; false when it refuses, after marking, focusing and telling.
bool regraPassa(Dados& d, const RegraDoPasso1& regra)
{
    switch (regra.tipo) {
    case TipoDeRegra::Cidade:
        // A city the table does not know was told and emptied by the look-up: step 1 stays open.
        if (d.buscaCidade())
            return true;
        Dados::destaca(d.campo(Dados::Cidade));
        return false;
    case TipoDeRegra::Sexo:
        if (!regra.recusada(d))
            return true;
        // Either button would satisfy the rule, so both are marked; the focus can go to only one.
        Dados::destaca(d.masculino());
        Dados::destaca(d.feminino());
        avisaRecusaDoCadastro(QString::fromUtf8(regra.mensagem));
        moveFocusAfterKey(d.masculino());
        return false;
    case TipoDeRegra::Campo:
        if (!regra.recusada(d))
            return true;
        recusaCampo(d, regra);
        return false;
    }
    return false;
}

} // namespace

void avisaRecusaDoCadastro(const QString& mensagem)
{
    MsgBox(mensagem, vbInformation + vbOKOnly, QStringLiteral("CARTÃO FIDELIDADE"));
}

void recusaContatoDeOutroCpf(SignUpPersonalData& dados, SignUpPersonalData::Campo campo)
{
    // The rule is found by its predicate because the field is not enough: Celular has three rules,
    // and the first would tell of an invalid number. A field other than Celular counts as the
    // e-mail.
    for (const RegraDoPasso1& regra : kRegras)
        if (regra.recusada == (campo == Dados::Celular ? celularDeOutro : emailDeOutro)) {
            recusaCampo(dados, regra);
            return;
        }
}

bool VALIDA_DADOS(SignUpPersonalData& dados)
{
    for (const RegraDoPasso1& regra : kRegras)
        if (!regraPassa(dados, regra))
            return false;
    return true;
}

} // namespace faunora
