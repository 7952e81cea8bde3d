/*
 * Applies the status chosen for the open appointment to its AGENDA row and collects the matching
 * change of its slot cell. AtualizaStatus tries the step functions in a fixed order; a step that
 * saves gathers its columns and hands them to gravaAgendamento, and its Gravacao decides whether
 * later steps may run. The input comes from the book's shared variables, which must be filled
 * before the call, and for an arrival also from Parametro 10 to 13. gravaRetornoDoDetalhe is a
 * separate path that leaves the status alone.
 */
#include "grooming/StatusWriteBack.h"
#include "core/ProcessContext.h"
#include "grooming/AgendaRepository.h"
#include "grooming/AppointmentDetail.h"
#include "grooming/GroomingBook.h"
#include "grooming/GroomingGlobals.h"
#include "platform/Clock.h"

namespace faunora {

namespace {

using Colunas = QList<QPair<QString, QVariant>>;

QString agora()
{
    return Agora().time().toString(QStringLiteral("HH:mm:ss"));
}

// An amount handed over as typed text or as a number; anything else counts as 0.
double valorDe(const QVariant& valor)
{
    // Parametro entries can still hold the integer 0 set before the dialog, while the groomers'
    // report hands over text, so both forms have to be read.
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Int || valor.typeId() == QMetaType::LongLong)
        return valor.toDouble();
    return numeroDaCaixa(valor.toString());
}

bool comBusca()
{
    // An unset buscarPet reads as empty text and counts as no pick-up; the comparison is exact, so
    // "s" does not count either.
    return buscarPet.toString() == QLatin1String("S");
}

// The pick-up state a status moves the row to, with the car's picture.
void avancaBusca(Colunas& colunas, MudancaNaCelula& celula, int estado)
{
    // The row and the picture take the same state number, which keeps the cell in step with what
    // is stored.
    colunas << qMakePair(QStringLiteral("BUSCAR_STATUS"), QVariant(estado));
    celula.figura = arquivoDoCarro(estado);
}

// Works in three stages: read the stored price, let the dialog change the amounts, then write them
// with the status. An empty read ends the step before the dialog appears, and the answer of
// confereAgendamento is passed on as the reason.
Gravacao chegou(Agendamento& linha, MudancaNaCelula& celula, const std::function<void()>& mostraValores)
{
    celula.cor = corDoStatus(Chegou);
    // The values dialog asks only about the appointment the book shows.
    const QVariantMap valor = lerAgendamento(linha, {QStringLiteral("VALOR")});
    if (valor.isEmpty())
        return confereAgendamento(linha);
    // The same four places carry the amounts into the dialog and back, so they are filled before
    // mostraValores and read only after it. With a stored price of 80 and a dialog that changes
    // nothing, the row gets 80, 0, 0 and 0.
    Parametro[10] = valor.value(QStringLiteral("VALOR"));
    Parametro[11] = 0;
    Parametro[12] = 0;
    Parametro[13] = 0;
    mostraValores();
    // Built after the dialog has returned, so H_CHEGADA is the time it was closed, not the time it
    // opened.
    Colunas colunas{{QStringLiteral("VALOR"), valorDe(Parametro[10])},
                    {QStringLiteral("VALOR_NO"), valorDe(Parametro[11])},
                    {QStringLiteral("VALOR_HIDR"), valorDe(Parametro[12])},
                    {QStringLiteral("VALOR_OUTROS"), valorDe(Parametro[13])},
                    {QStringLiteral("STATUS"), int(Chegou)},
                    {QStringLiteral("H_CHEGADA"), agora()}};
    if (comBusca()) {
        // No step of the book records a driver: the column holds no value.
        colunas << qMakePair(QStringLiteral("MOTORISTA_BUSCAR"), QVariant());
        celula.mostraCarro = true;
        avancaBusca(colunas, celula, 2);
    }
    // The dialog may have stood open for a while since the read above, so the outcome of this
    // write is what counts.
    return gravaAgendamento(linha, colunas);
}

Gravacao andamento(Agendamento& linha, MudancaNaCelula& celula)
{
    celula.cor = corDoStatus(Andamento);
    Colunas colunas;
    // The same state as on arrival; a pick-up asked for only after the arrival gets it here.
    if (comBusca())
        avancaBusca(colunas, celula, 2);
    colunas << qMakePair(QStringLiteral("STATUS"), QVariant(int(Andamento)))
            << qMakePair(QStringLiteral("H_INICIO"), QVariant(agora()));
    return gravaAgendamento(linha, colunas);
}

// Stores the groomers' report with the status and may lead on to a second step: setting
// statusEscolhido to Avisado makes the next test in AtualizaStatus true. When avisoProntoFalhou is
// set that does not happen, and the row stays at Pronto.
Gravacao pronto(Agendamento& linha, MudancaNaCelula& celula)
{
    celula.cor = corDoStatus(Pronto);
    // A customer told by text message counts as told at once, unless that message failed to go.
    if (lerColunaAgendamento(linha, QStringLiteral("AVISO_SMS")).toString() == QLatin1String("S") && !avisoProntoFalhou)
        statusEscolhido = Avisado;
    Colunas colunas;
    if (comBusca())
        avancaBusca(colunas, celula, 3);
    // Pronto is written even when Avisado follows, so H_FIM and LIGOU are stamped by two separate
    // writes, and the second is tried only if this one succeeds.
    colunas << qMakePair(QStringLiteral("STATUS"), QVariant(int(Pronto)))
            << qMakePair(QStringLiteral("H_FIM"), QVariant(agora()))
            << qMakePair(QStringLiteral("IDENT"), QVariant(identTosador1))
            << qMakePair(QStringLiteral("IDENT2"), QVariant(identTosador2))
            << qMakePair(QStringLiteral("AV_PULGA"), QVariant(avaliacaoPet[0]))
            << qMakePair(QStringLiteral("AV_CARRAPATO"), QVariant(avaliacaoPet[1]))
            << qMakePair(QStringLiteral("AV_PELE"), QVariant(avaliacaoPet[2]))
            << qMakePair(QStringLiteral("AV_OUVIDO"), QVariant(avaliacaoPet[3]))
            << qMakePair(QStringLiteral("AV_VETERINARIO"), QVariant(avaliacaoPet[4]))
            << qMakePair(QStringLiteral("VALOR"), QVariant(valorDe(valorServico)))
            << qMakePair(QStringLiteral("VALOR_HIDR"), QVariant(valorDe(valorHidratacao)))
            << qMakePair(QStringLiteral("VALOR_OUTROS"), QVariant(valorDe(valorAdicional)))
            << qMakePair(QStringLiteral("VALOR_NO"), QVariant(valorDe(valorNo)));
    return gravaAgendamento(linha, colunas);
}

Gravacao avisado(Agendamento& linha, MudancaNaCelula& celula)
{
    // When this follows pronto in the same call, the colour replaces the one set there, while a
    // car picture already chosen is kept.
    celula.cor = corDoStatus(Avisado);
    return gravaAgendamento(linha, {{QStringLiteral("STATUS"), int(Avisado)}, {QStringLiteral("LIGOU"), agora()}});
}

Gravacao foiEmbora(Agendamento& linha, MudancaNaCelula& celula)
{
    celula.cor = corDoStatus(FoiEmbora);
    Colunas colunas;
    // Without a wanted pick-up the car columns are left as they are, and only the status and the
    // leaving time are written.
    if (comBusca()) {
        avancaBusca(colunas, celula, 4);
        colunas << qMakePair(QStringLiteral("MOTORISTA_LEVAR"), QVariant());
    }
    colunas << qMakePair(QStringLiteral("STATUS"), QVariant(int(FoiEmbora)))
            << qMakePair(QStringLiteral("H_EMBORA"), QVariant(agora()));
    return gravaAgendamento(linha, colunas);
}

// The row goes only while it is still the appointment the book shows (a paid package visit too).
Gravacao apaga(Agendamento& linha, MudancaNaCelula& celula)
{
    // Set before the delete is tried; if the delete fails, AtualizaStatus discards this object, so
    // the cell is not emptied.
    celula.apagada = true;
    return apagaAgendamento(linha);
}

Gravacao marcaBusca(Agendamento& linha, MudancaNaCelula& celula)
{
    celula.mostraCarro = true;
    celula.figura = arquivoDoCarro(3);
    const QVariantMap estado = lerAgendamento(linha, {QStringLiteral("BUSCAR_STATUS")});
    if (estado.isEmpty())
        return confereAgendamento(linha);
    // The pick-up state only moves forward here: a row already at 2 is left alone and counts as
    // done, while one at 0 or 1, or without a value, is written as 1.
    if (estado.value(QStringLiteral("BUSCAR_STATUS")).toInt() > 1)
        return Gravacao::Feita;
    return gravaAgendamento(linha, {{QStringLiteral("BUSCAR"), QStringLiteral("S")}, {QStringLiteral("BUSCAR_STATUS"), 1}});
}

} // namespace

// Takes service, pet and breed from the row itself, so the label matches what is stored: "BANHO",
// "REX" and "POODLE" give "BANHO<>REX-POODLE". If the row cannot be read as the open appointment,
// nothing is written and the answer of confereAgendamento is returned.
Gravacao gravaRetornoDoDetalhe(Agendamento& linha, const QVariant& buscar, const QString& obs)
{
    const QVariantMap pet = lerAgendamento(linha, {QStringLiteral("TIPO"), QStringLiteral("NOME"), QStringLiteral("RACA")});
    if (pet.isEmpty())
        return confereAgendamento(linha);
    Colunas colunas;
    // Only "N" sets the fee to 0; with any other text the column is left out of the update and
    // keeps its amount.
    if (buscar.toString() == QLatin1String("N"))
        colunas << qMakePair(QStringLiteral("BUSCAR_VALOR"), QVariant(0));
    colunas << qMakePair(QStringLiteral("BUSCAR"), QVariant(buscar.toString()))
            << qMakePair(QStringLiteral("MEMO"), QVariant(pet.value(QStringLiteral("TIPO")).toString() + QStringLiteral("<>") +
                                                          pet.value(QStringLiteral("NOME")).toString() + QLatin1Char('-') +
                                                          pet.value(QStringLiteral("RACA")).toString()))
            << qMakePair(QStringLiteral("OBS"), QVariant(obs));
    return gravaAgendamento(linha, colunas);
}

MudancaNaCelula AtualizaStatus(Agendamento& linha, const std::function<void()>& mostraValores)
{
    MudancaNaCelula celula;
    Gravacao feita = Gravacao::Feita;
    // Each step while the ones before it landed.
    const auto passo = [&feita](bool aplica, const std::function<Gravacao()>& grava) {
        if (aplica && feita == Gravacao::Feita)
            feita = grava();
    };
    // Tested in this order, so that ready becoming told (3 to 6) is applied in the same call.
    passo(statusEscolhido == Chegou, [&] { return chegou(linha, celula, mostraValores); });
    passo(statusEscolhido == Andamento, [&] { return andamento(linha, celula); });
    passo(statusEscolhido == Pronto, [&] { return pronto(linha, celula); });
    // This condition is evaluated after pronto has run and so sees the status it may have changed.
    // Working out the conditions before the first step would lose that.
    passo(statusEscolhido == Avisado, [&] { return avisado(linha, celula); });
    passo(statusEscolhido == FoiEmbora, [&] { return foiEmbora(linha, celula); });
    passo(statusEscolhido == Apagar, [&] { return apaga(linha, celula); });
    // A booking that stays Agendado needs a write only when a pick-up is wanted.
    passo(statusEscolhido == Agendado && comBusca(), [&] { return marcaBusca(linha, celula); });
    // Cleared on failure too, and before agendamentoPerdido shows its message, so that the choice
    // cannot be applied to the next appointment opened.
    statusEscolhido = 0;
    avisoProntoFalhou = false;
    if (feita == Gravacao::Feita)
        return celula;
    agendamentoPerdido(feita);
    // A fresh object is returned because the steps fill in colour, picture or deletion before they
    // write, so `celula` may describe a change the row did not get.
    MudancaNaCelula perdida;
    perdida.perdida = true;
    return perdida;
}

} // namespace faunora
