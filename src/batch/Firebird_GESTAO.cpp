/*
 * Runs the partner copy once the window has been activated and drawn: customers, then the month's
 * sales, then stock, each wrapped as a named step and logged when it returns. The caption callback
 * and the day are taken once and shared by the steps. Only after the last one does the timer start
 * that ends the run.
 */
#include "batch/Firebird_GESTAO.h"

#include "batch/EtapaDoLote.h"
#include "batch/LegendaDoProgresso.h"
#include "batch/SincroniaParceiro.h"
#include "core/screens/EventHook.h"
#include "core/startup/EndRun.h"
#include "platform/Clock.h"
#include "platform/KeepOpen.h"
#include "platform/MsgBox.h"

#include <QTimer>

namespace faunora {

Firebird_GESTAO::Firebird_GESTAO(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Firebird_GESTAO"));
    setWindowTitle(QStringLiteral("Firebird_Cliente"));
    setFixedSize(360, 60);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    // Connected here but not started; the run ends by this timer only after sincroniza() has gone
    // through.
    connect(Timer1, &QTimer::timeout, this, [] { EndRun(); });
    // The steps start once the activated window has been drawn, so it is seen while they work.
    aoAtivar(this, 500, [this] { QTimer::singleShot(0, this, [this] { sincroniza(); }); });
    // Esc and the close box would drop the run before its steps.
    keepOpen(this, QStringLiteral("Cópia dos dados do parceiro"));
}

void Firebird_GESTAO::sincroniza()
{
    // The flag is set before the work starts, so a second activation returns at once, even while
    // the steps are still running.
    if (std::exchange(m_sincronizado, true))
        return;
    const auto legenda = progressoNaLegenda(this);
    const QDate hoje = Hoje();
    const ClientesDoParceiro clientes =
        emEtapa(QStringLiteral("Parceiro, clientes"), [&] { return ImportaClientesParceiro(hoje, legenda); });
    writeRunLog(QStringLiteral("Parceiro: %1 clientes lidos, %2 novos gravados")
                    .arg(clientes.lidos)
                    .arg(clientes.novos));
    const int vendas = emEtapa(QStringLiteral("Parceiro, vendas do mês"), [&] { return ImportaGiroParceiro(hoje, legenda); });
    writeRunLog(QStringLiteral("Parceiro: vendas do mês de %1 produtos gravadas").arg(vendas));
    const int estoque = emEtapa(QStringLiteral("Parceiro, estoque"), [&] { return ImportaEstoqueParceiro(legenda); });
    writeRunLog(QStringLiteral("Parceiro: estoque de %1 produtos gravado").arg(estoque));
    // A step that throws skips this line, so the timer never starts after a failure.
    Timer1->start();
}

} // namespace faunora
