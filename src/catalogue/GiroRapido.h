#pragma once
#include "catalogue/VistaLojas.h"

#include <QDate>

namespace faunora {

// "Giro Rapido": one product's units sold per store in the current month and the six before it,
// beside each store's stock, with totals per store ("G.TOTAL") and per month ("TOTAL/MES").
// Slot 0 the product code, slot 1 its description; nothing is handed back.
class GiroRapido : public VistaLojas {
    Q_OBJECT
public:
    explicit GiroRapido(QWidget* parent = nullptr);

private:
    void carrega() override;
    void totais();
};

// The first days of the current month (program clock) and the six months before it, newest first.
QList<QDate> mesesDoGiro(const QDate& hoje);

} // namespace faunora
