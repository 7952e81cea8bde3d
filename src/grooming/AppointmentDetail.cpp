/*
 * Supplies the rules behind an appointment's dialog and sends the message that the pet is ready.
 * Lookups and sums turn a status, a store number or box texts into control names, a balance, a
 * phone or a closing hour, and answer out-of-range input with an empty result or zero.
 * EnviaSmsPronto joins the parts: it picks a campaign text with a coupon or a standard one, fills
 * it in, sends it, and gives the coupon back when the message did not go.
 */
#include "grooming/AppointmentDetail.h"
#include "core/ProcessContext.h"
#include "core/messaging/CampaignCoupons.h"
#include "core/messaging/TextMessages.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>
#include <array>
#include <cmath>
#include <optional>

namespace faunora {

RegraDeStatus regraDoStatus(const QVariant& status, int loja)
{
    bool numero = false;
    const int codigo = status.toInt(&numero);
    // A null or non-numeric status yields the empty rule, as does a code without a case below. The
    // null test matters because it must not pass for status 0.
    if (status.isNull() || !numero)
        return {};
    const QStringList fechados = {QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command3"),
                                  QStringLiteral("Command4"), QStringLiteral("Command6"), QStringLiteral("Command7")};
    switch (codigo) {
    case 0:
        return {{QStringLiteral("Command2"), QStringLiteral("Command3"), QStringLiteral("Command6")}, {}, false};
    case 1:
        return {{QStringLiteral("Command1"), QStringLiteral("Command3"), QStringLiteral("Command6")}, {}, false};
    case 2: {
        RegraDeStatus regra{{QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command4"),
                             QStringLiteral("Command6"), QStringLiteral("Command7")},
                            {},
                            false};
        // This is the one status whose rule depends on the store.
        if (loja == 6)
            regra.desabilita << QStringLiteral("cmd_AltFone") << QStringLiteral("cmd_AltCelular");
        return regra;
    }
    case 3:
        return {{QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command3"),
                 QStringLiteral("Command4"), QStringLiteral("Command7"), QStringLiteral("cmd_ALTservico")},
                {QStringLiteral("Command8")},
                false};
    case 6:
        return {fechados + QStringList{QStringLiteral("cmd_ALTservico")}, {QStringLiteral("Command8")}, false};
    case 7:
        return {fechados + QStringList{QStringLiteral("Command8"), QStringLiteral("Command9"), QStringLiteral("Command10"),
                                       QStringLiteral("cmd_ALTservico")},
                {QStringLiteral("Command11")},
                true};
    default:
        return {};
    }
}

double numeroDaCaixa(const QString& texto)
{
    double numero = 0;
    // A text that does not read as a number counts as 0, so one bad box does not stop the sum.
    return parseNumberBR(texto, &numero) ? numero : 0.0;
}

// Summed in cents: 10,10 + 20,20 paid with 30,30 leaves 0, not a trace of a cent that would keep the
// pet from being marked gone.
double saldoDoAgendamento(const QString& frete, const QString& servico, const QString& no, const QString& hidratacao,
                          const QString& outros, const QString& pago)
{
    const auto centavos = [](const QString& caixa) { return std::llround(numeroDaCaixa(caixa) * 100); };
    const qint64 saldo = centavos(frete) + centavos(servico) + centavos(no) + centavos(hidratacao) + centavos(outros) -
                         centavos(pago);
    // The balance goes negative when more was paid than is due: 4950 less 5000 cents gives -0.5.
    return double(saldo) / 100;
}

QString numeroParaAviso(const QString& fone, const QString& celular, const QString& digitos)
{
    for (const QString& numero : {fone, celular}) {
        // The third character decides, and the length test keeps at(2) within the text. With
        // digitos "89", a number starting "119" is taken and one starting "113" is not; fone is
        // tried before celular.
        if (numero.size() >= 3 && digitos.contains(numero.at(2)))
            return numero;
    }
    return QString();
}

QString horarioDeFechamento(int loja, const QDate& dia)
{
    // Sunday, Monday to Friday, Saturday.
    static const std::array<std::array<const char*, 3>, 15> horarios = {{
        {"14", "20", "20"}, {"13", "20", "18"}, {"16", "18", "13"},    {"16", "19", "15"}, {"13", "19:30", "18"},
        {"16", "20", "18"}, {"13", "20:00", "20"}, {"13", "20", "20"}, {"13", "19", "17"}, {"13", "19", "17"},
        {"13", "19", "18"}, {"14", "20", "20"}, {"14", "20", "18"},    {"14", "20", "20"}, {"14", "20", "20"},
    }};
    if (loja < 0 || loja >= int(horarios.size()))
        return QString();
    const int dia7 = dia.dayOfWeek(); // Monday 1 ... Sunday 7
    // Store 4 closes at "13" on Sunday, "19:30" on Wednesday and "18" on Saturday. An invalid date
    // has day 0 and falls in the Monday to Friday column.
    const size_t coluna = dia7 == 7 ? 0 : (dia7 == 6 ? 2 : 1);
    return QString::fromLatin1(horarios[size_t(loja)][coluna]);
}

QString telefoneDaLoja(int loja)
{
    // The same range as the rows of horarios above; a store added there needs this bound raised
    // too.
    if (loja < 0 || loja > 14)
        return QString();
    return setting(QStringLiteral("TELEFONE_LOJA_%1").arg(loja));
}

QString textoProntoPadrao(int qual)
{
    // The bars stand for line breaks until preencheMensagemPronto replaces them. Text 1 puts "as "
    // before the closing hour, and any other `qual` leaves it out.
    return QStringLiteral("Bom dia <NOME_CLIENTE>, <NOME_PET> ja esta pronto(a) no ZaradIdod.|Funcionamos ate %1"
                          "<HORARIO_FECHAMENTO>hrs.|Faunora <TELEFONE_LOJA>")
        .arg(qual == 1 ? QStringLiteral("as ") : QString());
}

QString preencheMensagemPronto(QString texto, const QString& cliente, const QString& pet, const QString& fechamento,
                               const QString& telefone, const QString& cupom)
{
    // `texto` is the function's own copy, so the caller's template is unchanged. An empty cupom
    // simply removes the coupon mark. Bars are replaced last, so one inside a filled-in value
    // becomes a line break too.
    return texto.replace(QStringLiteral("<NOME_CLIENTE>"), cliente)
        .replace(QStringLiteral("<NOME_PET>"), pet)
        .replace(QStringLiteral("<HORARIO_FECHAMENTO>"), fechamento)
        .replace(QStringLiteral("<TELEFONE_LOJA>"), telefone)
        .replace(QStringLiteral("XXX.XXX.XXX-X"), cupom)
        .replace(QLatin1Char('|'), QStringLiteral("\r\n"));
}

namespace {

struct Campanha {
    QVariant id;
    QString mensagem;
};

// The breed's campaign first, then the store's own "SMS_TOSA" campaign before a chain-wide one.
std::optional<Campanha> campanhaPronto(const QString& raca, int loja)
{
    CentralDb db = dbClientes();
    // Store numbers such as 7 or 14 sort before 999 both as text and as numbers, so the first row
    // is the store's own campaign when it has one.
    const QString comum = QStringLiteral(" AND ativo = 1 AND (loja = '999' OR loja = ?) ORDER BY loja LIMIT 1");
    // The backslash makes the underscore a literal character; bare, it would match any single
    // character in LIKE.
    QSqlQuery q = db.query(QStringLiteral("SELECT idcampanha, mensagem FROM campanha WHERE TipoCampanha LIKE '%SMS\\_TOSA%' "
                                          "AND TipoCampanha LIKE ?") + comum,
                           {likeContains(raca), QString::number(loja)});
    if (!q.next()) {
        q = db.query(QStringLiteral("SELECT idcampanha, mensagem FROM campanha WHERE TipoCampanha = 'SMS_TOSA'") + comum,
                     {QString::number(loja)});
        if (!q.next())
            return std::nullopt;
    }
    return Campanha{q.value(0), q.value(1).toString()};
}

} // namespace

ResultadoPronto EnviaSmsPronto(const QString& celular, const QString& cliente, const QString& pet, const QString& raca,
                               int loja)
{
    // The coupon is claimed under this text and must be returned under the very same one.
    const QString cpf = QStringLiteral("BT ") + celular;
    QString texto = textoProntoPadrao(1);
    std::optional<ClaimedCoupon> cupom;
    try {
        if (const std::optional<Campanha> campanha = campanhaPronto(raca, loja)) {
            texto = campanha->mensagem;
            cupom = claimCoupon(campanha->id, cpf);
            // A campaign text is used with its coupon or not at all: when none can be claimed,
            // standard text 2 takes its place.
            if (!cupom)
                texto = textoProntoPadrao(2);
        }
    } catch (const std::exception&) {
        // What was chosen before the failure stands; a server that cannot be read leaves text 1.
    }
    ResultadoPronto resultado;
    resultado.texto = preencheMensagemPronto(texto, cliente, pet, horarioDeFechamento(loja, Hoje()), telefoneDaLoja(loja),
                                             cupom ? cupom->cupom : QString());
    SendResult envio = EnviaSMS(celular, resultado.texto, envioImediato(), QStringLiteral("00:00"));
    // Tried again only when the gateway surely did not take it: a second copy must never go out.
    if (!envio && !envio.uncertain)
        envio = EnviaSMS(celular, resultado.texto, envioImediato(), QStringLiteral("00:00"));
    // These describe the last attempt, which is the second one if the first was surely refused.
    resultado.enviado = envio.ok;
    resultado.motivo = envio.reason;
    if (envio)
        return resultado;
    resultado.naoConfirmado =
        settleFailedSend(envio, QStringLiteral("Mensagem de animal pronto para %1").arg(celular)) == FailedSend::MayHaveGone;
    // If the message may have gone out, the client may already hold the code, so the coupon stays
    // claimed. Returning it could hand the same code to someone else.
    if (cupom && !resultado.naoConfirmado) {
        // A failed return is swallowed so that the caller still learns how the sending ended.
        try {
            returnCoupon(*cupom, cpf);
        } catch (const std::exception&) {
        }
    }
    return resultado;
}

} // namespace faunora
