#pragma once
// The clinic diary's store chooser of the counter (F5) and the clinic main screen ("AGENDA"): picks
// the store whose clinic diary opens.
#include "core/startup/ServiceStoreChooser.h"

namespace faunora {

class frm_AgendaLoja_Vet : public ServiceStoreChooser {
    Q_OBJECT
public:
    explicit frm_AgendaLoja_Vet(QWidget* parent = nullptr)
        : ServiceStoreChooser(parent, QStringLiteral("frm_AgendaLoja_Vet"), ServiceBook::ClinicDiary)
    {
    }
};

} // namespace faunora
