#pragma once
// "Etiqueta de Entrega": the delivery labels of one online-shop order, one page per volume with the
// order code, the volume out of the count and the recipient's name and address. The order comes from
// the online-order dialog (slot 1, its code; slot 20, the printer chosen).
#include "labels/LabelWindow.h"

class QTimer;

namespace faunora {

class ecommerceGondolas : public LabelWindow {
    Q_OBJECT
public:
    explicit ecommerceGondolas(QWidget* parent = nullptr);

    // What Timer1 runs, once: the order's texts, the volume count, one page per volume, unload.
    void Timer1_Timer();

protected:
    // The order is read from the database, not from the slots alone: filled by the timer.
    void fillFromSlots() override {}
    void showEvent(QShowEvent* event) override;

private:
    bool fillFromOrder();
    void printVolumes(const QString& answer);

    QTimer* Timer1;
};

} // namespace faunora
