#pragma once
// The two screens that end the kiosk's customer flows: `TOTEM_CADASTRO_CONCLUIDO` after a loyalty
// sign-up and `TOTEM_CELULAR_CONFIRMACAO` after a mobile-number opt-in. Each shows its picture for
// five seconds (`Timer1`), taking no touch and no key, then closes itself and the flow's screens below
// it, so the kiosk is back on the screen that started the flow, ready for the next customer.
#include <QDialog>

namespace faunora {

class KioskThankYou : public QDialog {
    Q_OBJECT
public:
    KioskThankYou(const QString& nome, QWidget* parent = nullptr);
};

void registerThankYouScreens();

} // namespace faunora
