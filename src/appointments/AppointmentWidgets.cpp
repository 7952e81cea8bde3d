/*
 * Creates the bold header labels and later replaces their texts with an appointment's data.
 */
#include "appointments/AppointmentWidgets.h"

#include "appointments/AppointmentDetails.h"
#include "core/screens/ScreenParts.h"

#include <QLabel>

namespace faunora {

QLabel* headerCaption(QWidget* parent, int index, const QString& caption, const QRect& where)
{
    QLabel* label = makeLabel(parent, caption, QStringLiteral("lbl_agenda(%1)").arg(index));
    label->setGeometry(where);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

// The 4 is not enforced by C++: a longer array is accepted and its further labels stay untouched.
void showHeaderCaptions(QLabel* const captions[4], const AppointmentHeader& header)
{
    captions[0]->setText(header.nomeFantasia.toUpper());
    captions[1]->setText(header.nomeProfissional.toUpper());
    // Agenda_Lancamento strips exactly this prefix to get the service name back, so change both
    // together.
    captions[2]->setText(QStringLiteral("Serviço: ") + header.servico);
    captions[3]->setText(headerDateText(header));
}

} // namespace faunora
