/*
 * Carries out the package clean-up once from a small window and then ends the run. The single-shot
 * timer and the button share one slot, so whichever comes first does the work, with today's date
 * as the limit.
 */
#include "packages/Form_LimpaPacotes.h"

#include "core/screens/ScreenParts.h"
#include "core/startup/EndRun.h"
#include "packages/PackagePayments.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/KeepOpen.h"

#include <QTimer>

namespace faunora {

Form_LimpaPacotes::Form_LimpaPacotes(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form_LimpaPacotes"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(twips(4680), twips(3090));
    QPushButton* botao = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Command1"));
    botao->setGeometry(twipsRect(1200, 1200, 2175, 615));
    connect(botao, &QPushButton::clicked, this, &Form_LimpaPacotes::executa);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(3000);
    connect(m_timer, &QTimer::timeout, this, &Form_LimpaPacotes::executa);
    m_timer->start();
    // Esc and the close box would drop the run before its clean-up.
    keepOpen(this, QStringLiteral("Limpeza dos pacotes não pagos"));
}

void Form_LimpaPacotes::executa()
{
    // When the button came first the timer is still counting; stopping it keeps a later timeout
    // from starting the clean-up again.
    m_timer->stop();
    LimpaPacotes(Hoje());
    EndRun();
}

} // namespace faunora
