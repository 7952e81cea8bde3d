#pragma once
// How the clinic prints its documents drawn on screen (the payment guide, prescriptions): the
// printer chooser first, then the window as it shows, scaled to fit the page.
#include <QString>

class QWidget;

namespace faunora {

// Shows the printer chooser; true when it answered "OK" (its printer is then the current one).
bool chooseClinicPrinter(QWidget* parent);

// Prints the window (its children included) on the current printer, as many copies as the chooser
// asked (Parametro(18)); text stays text. Returns the PDF written when printing goes to files.
QString printClinicWindow(QWidget* window, const QString& documentName);

} // namespace faunora
