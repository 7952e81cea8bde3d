#pragma once
// Controls the appointment details and the service launch share: the header captions.
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace faunora {

struct AppointmentHeader;

// `lbl_agenda(index)` with its initial caption, in bold.
QLabel* headerCaption(QWidget* parent, int index, const QString& caption, const QRect& where);
// Store, professional, service and day of the header into lbl_agenda(0) to (3).
void showHeaderCaptions(QLabel* const captions[4], const AppointmentHeader& header);

} // namespace faunora
