#pragma once
// How the clinic prints its documents drawn on screen (the payment guide, prescriptions): the
// printer chooser first, then the window as it shows, scaled to fit the page.
#include <QString>

class QWidget;

namespace faunora {

// Shows the printer chooser; true when it answered "OK" (its printer is then the current one).
bool chooseClinicPrinter(QWidget* parent);

// The number of copies the chooser asked for (Parametro(18)), at least 1.
int chosenCopies();

// Prints the window (its children included) on the current printer, scaled to fit the page; text
// stays text. Returns the PDF written when printing goes to files.
QString printClinicWindow(QWidget* window, const QString& documentName, int copies);

} // namespace faunora
