#include "batch/Firebird.h"

#include "batch/BatchDispatch.h"
#include "core/CommandLine.h"
#include "core/Version.h"
#include "core/screens/ScreenParts.h"
#include "core/startup/EndRun.h"
#include "platform/KeepOpen.h"

#include <QListWidget>
#include <QTimer>

namespace faunora {

QString legendaDoLote(const ProgramVersion& versao)
{
    return QString::number(versao.major) + QString::number(versao.minor) + QString::number(versao.revision);
}

Firebird::Firebird(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Firebird"));
    setWindowTitle(legendaDoLote(kProgramVersion));
    setFixedSize(420, 250);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(10, 10, 400, 190);
    // The button of an old local-file update that nothing runs any more: shown, and does nothing.
    QPushButton* atualiza = makeButton(this, QStringLiteral("Atualiza_PRODUTOS_MDB"), QStringLiteral("Atualiza MDB"));
    atualiza->setGeometry(10, 210, 120, 30);
    atualiza->setEnabled(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Firebird::Timer1_Timer);
    Timer1->start();
    // Esc and the close box would drop the run, before it starts too.
    keepOpen(this, QStringLiteral("Lote"));
}

void Firebird::Timer1_Timer()
{
    Timer1->stop();
    const QString comando = Command();
    if (comando.mid(1, 1).toUpper() != QLatin1String("C")) {
        despachaLote(comando, this);
        EndRun();
        return;
    }
    try {
        despachaLote(comando, this);
    } catch (...) {
        m_falha = std::current_exception();
    }
    accept(); // the scheduler's modal call returns
}

} // namespace faunora
