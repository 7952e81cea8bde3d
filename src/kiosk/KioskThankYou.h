#pragma once
// The two screens that end the kiosk's customer flows: `TOTEM_CADASTRO_CONCLUIDO` after a loyalty
// sign-up and `TOTEM_CELULAR_CONFIRMACAO` after a mobile-number opt-in. Each shows its picture for
// five seconds (`Timer1`), taking no touch and no key, then closes itself and the flow's screens below
// it, so the kiosk is back on the screen that started the flow, ready for the next customer.
#include <QDialog>
#include <QStringList>

class QTimer;

namespace faunora {

class KioskThankYou : public QDialog {
    Q_OBJECT
public:
    KioskThankYou(const QString& nome, QWidget* parent = nullptr);

    // The screens the timer closes, in order (this one first).
    const QStringList& telasDoFluxo() const { return m_telas; }

private:
    QTimer* m_timer1 = nullptr;
    QStringList m_telas;
};

void registerThankYouScreens();

} // namespace faunora
