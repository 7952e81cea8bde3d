#pragma once
// The standard shelf label: description, barcode line, price, price per kilo, the loyalty band and,
// for prices above 150, the instalment box in place of the logo. When its printer is missing it
// offers the store's grooming printer, then its receipt printer.
#include "labels/LabelWindow.h"

namespace faunora {

class GONDOLAS_ZEBRA_4200 : public LabelWindow {
    Q_OBJECT
public:
    explicit GONDOLAS_ZEBRA_4200(QWidget* parent = nullptr);

protected:
    void fillFromSlots() override;
    void printOnce() override;
};

} // namespace faunora
