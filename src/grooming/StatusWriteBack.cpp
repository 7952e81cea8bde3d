#include "grooming/StatusWriteBack.h"
#include "core/ProcessContext.h"
#include "grooming/AgendaRepository.h"
#include "grooming/AppointmentDetail.h"
#include "grooming/GroomingBook.h"
#include "grooming/GroomingGlobals.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"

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
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Int || valor.typeId() == QMetaType::LongLong)
        return valor.toDouble();
    return numeroDaCaixa(valor.toString());
}

bool comBusca()
{
    return buscarPet.toString() == QLatin1String("S");
}

// The pick-up state a status moves the row to, with the car's picture.
void avancaBusca(Colunas& colunas, MudancaNaCelula& celula, int estado)
{
    colunas << qMakePair(QStringLiteral("BUSCAR_STATUS"), QVariant(estado));
    celula.figura = arquivoDoCarro(estado);
}

void chegou(qint64 linha, MudancaNaCelula& celula, const std::function<void()>& mostraValores)
{
    celula.cor = corDoStatus(Chegou);
    Parametro[10] = lerColunaAgendamento(linha, QStringLiteral("VALOR"));
    Parametro[11] = 0;
    Parametro[12] = 0;
    Parametro[13] = 0;
    mostraValores();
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
    gravaAgendamento(linha, colunas);
}

void andamento(qint64 linha, MudancaNaCelula& celula)
{
    celula.cor = corDoStatus(Andamento);
    Colunas colunas;
    if (comBusca())
        avancaBusca(colunas, celula, 2);
    colunas << qMakePair(QStringLiteral("STATUS"), QVariant(int(Andamento)))
            << qMakePair(QStringLiteral("H_INICIO"), QVariant(agora()));
    gravaAgendamento(linha, colunas);
}

void pronto(qint64 linha, MudancaNaCelula& celula)
{
    celula.cor = corDoStatus(Pronto);
    // A customer told by text message counts as told at once, unless that message failed to go.
    if (lerColunaAgendamento(linha, QStringLiteral("AVISO_SMS")).toString() == QLatin1String("S") && !avisoProntoFalhou)
        statusEscolhido = Avisado;
    Colunas colunas;
    if (comBusca())
        avancaBusca(colunas, celula, 3);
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
    gravaAgendamento(linha, colunas);
}

void avisado(qint64 linha, MudancaNaCelula& celula)
{
    celula.cor = corDoStatus(Avisado);
    gravaAgendamento(linha, {{QStringLiteral("STATUS"), int(Avisado)}, {QStringLiteral("LIGOU"), agora()}});
}

void foiEmbora(qint64 linha, MudancaNaCelula& celula)
{
    celula.cor = corDoStatus(FoiEmbora);
    Colunas colunas;
    if (comBusca()) {
        avancaBusca(colunas, celula, 4);
        colunas << qMakePair(QStringLiteral("MOTORISTA_LEVAR"), QVariant());
    }
    colunas << qMakePair(QStringLiteral("STATUS"), QVariant(int(FoiEmbora)))
            << qMakePair(QStringLiteral("H_EMBORA"), QVariant(agora()));
    gravaAgendamento(linha, colunas);
}

void apaga(qint64 linha, MudancaNaCelula& celula)
{
    celula.apagada = true;
    const bool pacotePago = lerColunaAgendamento(linha, QStringLiteral("PACOTE")).toString() == QLatin1String("S");
    // A paid package visit is looked for again by its exact row before it goes.
    if (!apagaAgendamento(linha) && pacotePago)
        MsgBox(QStringLiteral("NAO ACHOU"));
}

void marcaBusca(qint64 linha, MudancaNaCelula& celula)
{
    celula.mostraCarro = true;
    celula.figura = arquivoDoCarro(3);
    const int estado = lerColunaAgendamento(linha, QStringLiteral("BUSCAR_STATUS")).toInt();
    if (estado <= 1)
        gravaAgendamento(linha, {{QStringLiteral("BUSCAR"), QStringLiteral("S")}, {QStringLiteral("BUSCAR_STATUS"), 1}});
}

} // namespace

MudancaNaCelula AtualizaStatus(qint64 linha, const std::function<void()>& mostraValores)
{
    MudancaNaCelula celula;
    if (!lerAgendamento(linha, {QStringLiteral("ID")}).isEmpty()) {
        // Tested in this order, so that ready becoming told (3 to 6) is applied in the same call.
        if (statusEscolhido == Chegou)
            chegou(linha, celula, mostraValores);
        if (statusEscolhido == Andamento)
            andamento(linha, celula);
        if (statusEscolhido == Pronto)
            pronto(linha, celula);
        if (statusEscolhido == Avisado)
            avisado(linha, celula);
        if (statusEscolhido == FoiEmbora)
            foiEmbora(linha, celula);
        if (statusEscolhido == Apagar)
            apaga(linha, celula);
        if (statusEscolhido == Agendado && comBusca())
            marcaBusca(linha, celula);
    }
    statusEscolhido = 0;
    avisoProntoFalhou = false;
    return celula;
}

} // namespace faunora
