/*
 * Builds both closing dialogs from one table. registerThankYouScreens() registers a factory for
 * each row, and the constructor looks its row up again by name to get the picture and the screens
 * to close. A single-shot timer, started as the last step of construction, ends the dialog
 * together with those screens.
 */
#include "kiosk/KioskThankYou.h"

#include "kiosk/KioskFlow.h"
#include "kiosk/KioskKit.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"

#include <QTimer>

namespace faunora {

namespace {

constexpr int kAgradecimentoMs = 5000;

struct Agradecimento {
    const char* nome;
    const char* fundo;
    const char* fecha; // the flow's screens below this one, top first
};

// The sign-up's own screens were closed by its save; the opt-in's screen is still open below the survey.
const Agradecimento kAgradecimentos[] = {
    {"TOTEM_CADASTRO_CONCLUIDO", ":/kiosk/TOTEM_CADASTRO_CONCLUIDO.jpg",
     "TOTEM_CELULAR_MARCAS TOTEM_CELULAR_PRODUTOS TOTEM_CELULAR_AREA"},
    {"TOTEM_CELULAR_CONFIRMACAO", ":/kiosk/TOTEM_CELULAR_CONFIRMACAO.jpg",
     "TOTEM_CELULAR_MARCAS TOTEM_CELULAR_PRODUTOS TOTEM_CELULAR_AREA TOTEM_CELULAR"},
};

const Agradecimento& agradecimento(const QString& nome)
{
    for (const Agradecimento& a : kAgradecimentos)
        if (nome == QLatin1String(a.nome))
            return a;
    // An unknown name falls back to the first row, so the dialog gets the sign-up's picture and
    // closing list.
    return kAgradecimentos[0];
}

} // namespace

KioskThankYou::KioskThankYou(const QString& nome, QWidget* parent) : QDialog(parent)
{
    const Agradecimento& a = agradecimento(nome);
    makeKioskScreen(this, QString::fromLatin1(a.nome), QStringLiteral(" "), QString::fromLatin1(a.fundo));
    // No key leaves it early, Esc included.
    installKeyPreview(this, [](QKeyEvent*) { return true; });
    auto* timer1 = new QTimer(this);
    timer1->setObjectName(QStringLiteral("Timer1"));
    timer1->setInterval(kAgradecimentoMs);
    timer1->setSingleShot(true);
    // The dialog's own name goes first, then the row's names from the top down. The lambda below
    // holds its own copy, since this local list is gone when the timer fires.
    const QStringList telas = QStringList{objectName()} + QString::fromLatin1(a.fecha).split(QLatin1Char(' '));
    connect(timer1, &QTimer::timeout, this, [telas] { fechaTelas(telas); });
    timer1->start();
}

void registerThankYouScreens()
{
    for (const Agradecimento& a : kAgradecimentos) {
        const QString nome = QString::fromLatin1(a.nome);
        registerScreen(nome, [nome](QWidget* parent) { return new KioskThankYou(nome, parent); });
    }
}

} // namespace faunora
