#pragma once
// A grooming amount as the book's dialogs show it: the whole units in one box and the cents in the
// box beside the comma ("49,50" is "49" and "50"), so that a price booked with cents keeps them from
// the booking to the payment.
#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;

namespace faunora {

struct PartesDoValor {
    QString inteiros;
    QString centavos; // two digits
};

// A number, or a text that reads as one ("49,50", "49,5"); a text that is no number goes whole into
// the units box with "00" beside it.
PartesDoValor partesDoValor(const QVariant& valor);

// The amount the two boxes say, as the store writes it: the units as typed when there are no cents
// ("45" and "00" give "45"), else units, "," and cents ("49" and "50" give "49,50"). An empty units
// box stays empty.
QString valorDasPartes(const QString& inteiros, const QString& centavos);

// The cents box beside the comma: "00" at first, two digits at most and nothing else, its text
// selected when it gets the focus.
QLineEdit* caixaDeCentavos(QWidget* pai, const QString& nome);

} // namespace faunora
