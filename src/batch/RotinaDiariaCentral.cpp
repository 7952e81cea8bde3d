/*
 * Runs the daily steps one after another and logs the outcome of each. The command line decides
 * between a normal run and a reprocessing run, which changes both the period rebuilt and the
 * ranking condition. The batch window serves only for display; the steps pass their results on
 * through the database.
 */
#include "batch/RotinaDiariaCentral.h"

#include "batch/CopiaProdutos.h"
#include "batch/CuponsDuplicados.h"
#include "batch/GiroMensal.h"
#include "batch/LegendaDoProgresso.h"
#include "batch/RankingVendas.h"
#include "core/CommandLine.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QListWidget>
#include <QWidget>
#include <stdexcept>

namespace faunora {

namespace {

constexpr int kDiasDosDuplicados = 10;

// The month of a reprocessing run, asked of a person even when nobody else watches the run. A
// wrong answer ends the run before anything is changed.
QDate perguntaMesDoGiro()
{
    QString resposta;
    {
        // The inner block limits this scope to the one question.
        const AskPersonScope pessoa;
        resposta = InputBox(QStringLiteral("Digite o mes do giro para atualizar, com formato YYYY-MM-DD"),
                            QStringLiteral("Data Giro"), QStringLiteral("yyyy-mm-dd"));
    }
    const QDate mes = mesDaResposta(resposta);
    if (!mes.isValid())
        throw std::runtime_error(QStringLiteral("Data Giro: \"%1\" não é uma data no formato AAAA-MM-DD. "
                                                "Nada foi atualizado.")
                                     .arg(resposta)
                                     .toStdString());
    return mes;
}

void removeDuplicados(QWidget* janela)
{
    const QStringList ids = cuponsDuplicados(Agora().addDays(-kDiasDosDuplicados));
    // Without a window or without the list in it, only the display is skipped; the removal below
    // still runs.
    if (auto* lista = janela ? janela->findChild<QListWidget*>(QStringLiteral("List1")) : nullptr) {
        lista->clear();
        lista->addItems(ids);
    }
    removeCupons(ids);
    writeRunLog(QStringLiteral("Rotina diária: %1 cupons duplicados removidos%2")
                    .arg(ids.size())
                    .arg(ids.isEmpty() ? QString() : QStringLiteral(" (") + ids.join(QStringLiteral(", ")) + u')'));
}

} // namespace

QDate mesDaResposta(const QString& resposta)
{
    // Any day names its month: "2024-05-15" gives 1 May 2024. Years before 1900 are refused like
    // an unreadable answer.
    const QDateTime lida = parseDateBR(resposta);
    if (!lida.isValid() || lida.date().year() < 1900)
        return QDate();
    return QDate(lida.date().year(), lida.date().month(), 1);
}

void RotinaDiariaCentral(QWidget* janelaDoLote)
{
    // A command line shorter than four characters yields an empty string here, hence a normal run.
    const bool reprocessa = Command().mid(3, 1) == QLatin1String("R");
    // Read once, so a run that crosses midnight keeps the same month and the same ranking
    // decision.
    const QDate hoje = Hoje();
    const PeriodoDoGiro periodo = reprocessa ? periodoDoMes(perguntaMesDoGiro()) : periodoDoMesCorrente(hoje);
    // Duplicates go before the ranking, which sums the receipts and would count them twice.
    removeDuplicados(janelaDoLote);

    const int figuras = atualizaGiroLoja(periodo, progressoNaLegenda(janelaDoLote));
    writeRunLog(QStringLiteral("Rotina diária: giroLoja desde %1: %2 figuras gravadas")
                    .arg(periodo.inicio.toString(QStringLiteral("yyyy-MM-dd")))
                    .arg(figuras));

    writeRunLog(QStringLiteral("Rotina diária: cópia de produtos do faunoradb4: %1 produtos").arg(copiaProdutos()));

    // The ranking window ends today even when an older month was reprocessed.
    if (rankeiaHoje(hoje, reprocessa))
        writeRunLog(QStringLiteral("Rotina diária: rankings de 90 dias: %1 produtos vendidos").arg(atualizaRankings(hoje)));
}

} // namespace faunora
