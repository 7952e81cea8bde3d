#pragma once
// The grooming store chooser of the counter and the kiosk: picks the store whose grooming book opens.
#include "core/startup/ServiceStoreChooser.h"

namespace faunora {

class frm_AgendaLoja : public ServiceStoreChooser {
    Q_OBJECT
public:
    explicit frm_AgendaLoja(QWidget* parent = nullptr)
        : ServiceStoreChooser(parent, QStringLiteral("frm_AgendaLoja"), ServiceBook::Grooming)
    {
    }
};

} // namespace faunora
